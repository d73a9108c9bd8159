#include "pagesetupwidget.h"
#include "ui_pagesetupwidget.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>

namespace {

// The last entry of each size, resolution and bleed box is "Custom…"; an
// empty box counts as custom as well.
bool isCustom(const QComboBox *box)
{
    return box->currentIndex() == box->count() - 1;
}

// "300 ppi" and "5 mm" carry their value in front of the first space.
int leadingNumber(const QString &text)
{
    return text.split(QLatin1Char(' ')).first().toInt();
}

} // namespace

PageSetupWidget::PageSetupWidget(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::PageSetupWidget)
{
    ui->setupUi(this);

    for (QComboBox *box : {ui->comboBox_manuscriptSize, ui->comboBox_finishedSize, ui->comboBox_bleedWidth,
                           ui->comboBox_resolution, ui->comboBox_orientation})
        connect(box, SIGNAL(currentIndexChanged(int)), this, SLOT(paperSize_changed()));
    for (QSpinBox *box : {ui->spinBox_customFinishedWidth, ui->spinBox_customFinishedHeight,
                          ui->spinBox_customManuscriptWidth, ui->spinBox_customManuscriptHeight,
                          ui->spinBox_customBleedWidth})
        connect(box, SIGNAL(valueChanged(int)), this, SLOT(paperSize_changed()));
    // The bleed never changes validity, so it does not report a change.
    for (QComboBox *box : {ui->comboBox_manuscriptSize, ui->comboBox_finishedSize, ui->comboBox_resolution,
                           ui->comboBox_colors, ui->comboBox_orientation})
        connect(box, SIGNAL(currentIndexChanged(int)), this, SIGNAL(changed()));
    for (QSpinBox *box : {ui->spinBox_customFinishedWidth, ui->spinBox_customFinishedHeight,
                          ui->spinBox_customManuscriptWidth, ui->spinBox_customManuscriptHeight})
        connect(box, SIGNAL(valueChanged(int)), this, SIGNAL(changed()));
    connect(ui->comboBox_orientation, SIGNAL(currentIndexChanged(int)), this, SIGNAL(orientationChanged(int)));

    // Without a readable table the boxes offer only the automatic and
    // custom sizes.
    QFile file(QStringLiteral(":/data/papersizes.json"));
    if (file.open(QIODevice::ReadOnly))
        paperSizes = QJsonDocument::fromJson(file.readAll());

    ui->comboBox_manuscriptSize->addItem(tr("Automatic"));
    const QJsonArray rows = paperSizes.array();
    for (int row = 0; row < rows.size(); ++row) {
        const QSize size = paperSize(row);
        const QString name = tr(rows.at(row).toObject().value(QLatin1String("name")).toString().toUtf8().constData());
        // One arg() call, so that markers such as "%1" in a name stay as they are.
        const QString text = QStringLiteral("%1 (%2 mm x %3 mm)")
                                 .arg(name, QString::number(size.width()), QString::number(size.height()));
        ui->comboBox_manuscriptSize->addItem(text);
        ui->comboBox_finishedSize->addItem(text);
    }
    ui->comboBox_manuscriptSize->addItem(tr("Custom…"));
    ui->comboBox_finishedSize->addItem(tr("Custom…"));

    // Colours, author, title and page number are not offered yet; the
    // widgets stay readable but leave the form.
    for (QWidget *widget : unusedWidgets())
        widget->setParent(nullptr);

    paperSize_changed();
}

PageSetupWidget::~PageSetupWidget()
{
    qDeleteAll(unusedWidgets());
    delete ui;
}

QList<QWidget *> PageSetupWidget::unusedWidgets() const
{
    return {ui->label_colors, ui->comboBox_colors, ui->label_author, ui->lineEdit_author,
            ui->label_title, ui->lineEdit_title, ui->label_pageNumber, ui->spinBox_pageNumber};
}

int PageSetupWidget::finishedWidth() const
{
    return finishedSize().width();
}

int PageSetupWidget::finishedHeight() const
{
    return finishedSize().height();
}

int PageSetupWidget::manuscriptWidth() const
{
    return manuscriptSize().width();
}

int PageSetupWidget::manuscriptHeight() const
{
    return manuscriptSize().height();
}

int PageSetupWidget::resolution() const
{
    if (isCustom(ui->comboBox_resolution))
        return ui->spinBox_customResolution->value();
    return leadingNumber(ui->comboBox_resolution->currentText());
}

int PageSetupWidget::bleedWidth() const
{
    if (isCustom(ui->comboBox_bleedWidth))
        return ui->spinBox_customBleedWidth->value();
    return leadingNumber(ui->comboBox_bleedWidth->currentText());
}

bool PageSetupWidget::isValid() const
{
    return manuscriptWidth() >= finishedWidth() && manuscriptHeight() >= finishedHeight();
}

QString PageSetupWidget::author() const
{
    return ui->lineEdit_author->text();
}

QString PageSetupWidget::title() const
{
    return ui->lineEdit_title->text();
}

int PageSetupWidget::pageNumber() const
{
    return ui->spinBox_pageNumber->value();
}

void PageSetupWidget::paperSize_changed()
{
    ui->widget_customManuscriptSize->setVisible(isCustom(ui->comboBox_manuscriptSize));
    ui->widget_customFinishedSize->setVisible(isCustom(ui->comboBox_finishedSize));
    ui->spinBox_customResolution->setVisible(isCustom(ui->comboBox_resolution));
    ui->spinBox_customBleedWidth->setVisible(isCustom(ui->comboBox_bleedWidth));

    const QSize automatic = automaticManuscriptSize();
    ui->comboBox_manuscriptSize->setItemText(
        0, tr("Automatic") + QStringLiteral(" (%1 mm x %2 mm)").arg(automatic.width()).arg(automatic.height()));

    // The writer draws cutting marks only around a finished size that is
    // strictly smaller than the manuscript.
    const QSize finished = finishedSize();
    const QSize manuscript = manuscriptSize();
    ui->groupBox_cropMarkings->setEnabled(ui->comboBox_manuscriptSize->currentIndex() == 0
                                          || (manuscript.width() > finished.width()
                                              && manuscript.height() > finished.height()));
}

bool PageSetupWidget::isLandscape() const
{
    return ui->comboBox_orientation->currentIndex() != 0;
}

// The portrait size of a table row; missing rows and members read as 0.
QSize PageSetupWidget::paperSize(int row) const
{
    const QJsonObject paper = paperSizes.array().at(row).toObject();
    return QSize(paper.value(QLatin1String("width")).toInt(), paper.value(QLatin1String("height")).toInt());
}

// The custom boxes hold the portrait width and height, like the table.
QSize PageSetupWidget::finishedSize() const
{
    const QSize portrait = isCustom(ui->comboBox_finishedSize)
        ? QSize(ui->spinBox_customFinishedWidth->value(), ui->spinBox_customFinishedHeight->value())
        : paperSize(ui->comboBox_finishedSize->currentIndex());
    return isLandscape() ? portrait.transposed() : portrait;
}

QSize PageSetupWidget::automaticManuscriptSize() const
{
    const int extra = 2 * bleedWidth() + 20;
    return finishedSize() + QSize(extra, extra);
}

// A custom manuscript size is taken as typed, in either orientation.
QSize PageSetupWidget::manuscriptSize() const
{
    const int index = ui->comboBox_manuscriptSize->currentIndex();
    if (index == 0)
        return automaticManuscriptSize();
    if (isCustom(ui->comboBox_manuscriptSize))
        return QSize(ui->spinBox_customManuscriptWidth->value(), ui->spinBox_customManuscriptHeight->value());
    const QSize portrait = paperSize(index - 1);
    return isLandscape() ? portrait.transposed() : portrait;
}
