#include "layoutconfiguration.h"
#include "ui_layoutconfiguration.h"

class LayoutConfigurationPrivate
{
public:
    QSharedPointer<ComicLayout> comicLayout;
};

LayoutConfiguration::LayoutConfiguration(QWidget *parent)
    : QGroupBox(parent)
    , ui(new Ui::LayoutConfiguration)
    , d(QSharedPointer<LayoutConfigurationPrivate>::create())
{
    ui->setupUi(this);
}

LayoutConfiguration::~LayoutConfiguration()
{
    delete ui;
}

QSharedPointer<ComicLayout> LayoutConfiguration::comicLayout() const
{
    return d->comicLayout;
}

// The layout only ever emits the float overloads of its change signals, so
// the layout-to-spin-box connections carry nothing: the spin boxes show the
// layout's values as they were when it was bound.
void LayoutConfiguration::setComicLayout(QSharedPointer<ComicLayout> comicLayout)
{
    if (comicLayout == d->comicLayout)
        return;

    if (const ComicLayout *previous = d->comicLayout.data()) {
        disconnect(previous, SIGNAL(marginsChanged(double)), ui->margins_doubleSpinBox, SLOT(setValue(double)));
        disconnect(ui->margins_doubleSpinBox, SIGNAL(valueChanged(double)), previous, SLOT(setMargins(double)));
        disconnect(previous, SIGNAL(lineStrengthChanged(double)), ui->lineStrength_doubleSpinBox,
                   SLOT(setValue(double)));
        disconnect(ui->lineStrength_doubleSpinBox, SIGNAL(valueChanged(double)), previous,
                   SLOT(setLineStrength(double)));
    }

    d->comicLayout = comicLayout;
    // A null layout leaves the widget unbound; the spin boxes keep their values.
    if (const ComicLayout *layout = comicLayout.data()) {
        connect(layout, SIGNAL(marginsChanged(double)), ui->margins_doubleSpinBox, SLOT(setValue(double)));
        connect(ui->margins_doubleSpinBox, SIGNAL(valueChanged(double)), layout, SLOT(setMargins(double)));
        connect(layout, SIGNAL(lineStrengthChanged(double)), ui->lineStrength_doubleSpinBox, SLOT(setValue(double)));
        connect(ui->lineStrength_doubleSpinBox, SIGNAL(valueChanged(double)), layout, SLOT(setLineStrength(double)));

        // A value the spin box clamps or rounds flows back into the layout
        // through the connection just made.
        ui->margins_doubleSpinBox->setValue(layout->margins());
        ui->lineStrength_doubleSpinBox->setValue(layout->lineStrength());
    }

    emit comicLayoutChanged(comicLayout);
}
