/*
 * Builds the gallery: a flow of checkable tag buttons above a table view whose model lists layout
 * files and whose delegate draws their previews. Pressing a tag swaps the model's file list for
 * that tag's files, or for all files on the first button. The model then reports a reset, which
 * also refreshes listeners of selectionChanged. The current cell's row and column map back to a
 * file through the model's column count.
 */
#include "layoutbrowser.h"
#include "ui_layoutbrowser.h"

#include "comiclayout.h"
#include "flowlayout.h"
#include "layoutdelegate.h"
#include "layoutstablemodel.h"

#include <QPushButton>

LayoutBrowser::LayoutBrowser(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::LayoutBrowser)
    , pageOrientation(0)
{
    ui->setupUi(this);
    // The flow layout installs itself on the tag strip here, so it must exist before addTagButton
    // asks the strip for its layout.
    new FlowLayout(ui->tags_widget, -1, -1, -1);

    // The All button is added first; onTagsChanged recognises it as tagButtons.first().
    addTagButton(tr("All"), true);
    const QStringList tags = ComicLayout::layoutsByTag().keys();
    for (const QString &tag : tags)
        addTagButton(tr(tag.toUtf8().constData()), false);

    auto *model = new LayoutsTableModel(ComicLayout::allLayouts(), ui->tableView);
    auto *delegate = new LayoutDelegate(ui->tableView);
    // The delegate reads this browser's orientation when painting.
    delegate->setLayoutBrowser(this);
    ui->tableView->setItemDelegate(delegate);
    ui->tableView->setModel(model);

    // The grid follows the width, so every resize and every new file list
    // resets the model; the view has reset by the time listeners hear of it.
    connect(this, SIGNAL(orientationChanged(int)), ui->tableView, SLOT(doItemsLayout()));
    connect(this, SIGNAL(resized()), model, SIGNAL(modelReset()));
    connect(model, SIGNAL(filesChanged(QStringList)), model, SIGNAL(modelReset()));
    connect(ui->tableView->selectionModel(), SIGNAL(selectionChanged(QItemSelection,QItemSelection)), this,
            SIGNAL(selectionChanged()));
    connect(model, SIGNAL(modelReset()), this, SIGNAL(selectionChanged()));
}

LayoutBrowser::~LayoutBrowser()
{
    delete ui;
}

// The button that is down is disabled, so it cannot be clicked up again;
// its style sheet keeps its text readable all the same.
void LayoutBrowser::addTagButton(const QString &text, bool down)
{
    auto *button = new QPushButton(text, ui->tags_widget);
    button->setStyleSheet(QStringLiteral("color:palette(text)"));
    button->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    button->setCheckable(true);
    button->setChecked(down);
    button->setEnabled(!down);
    connect(button, &QPushButton::toggled, this, &LayoutBrowser::onTagsChanged);
    ui->tags_widget->layout()->addWidget(button);
    tagButtons.append(button);
}

int LayoutBrowser::orientation() const
{
    return pageOrientation;
}

void LayoutBrowser::setOrientation(int orientation)
{
    if (orientation == pageOrientation)
        return;
    pageOrientation = orientation;
    emit orientationChanged(orientation);
}

QString LayoutBrowser::selectedFile() const
{
    const auto *model = static_cast<const LayoutsTableModel *>(ui->tableView->model());
    const QModelIndex current = ui->tableView->currentIndex();
    // For an invalid index the row and column are -1, giving a negative position and an empty
    // name. With 3 per row, row 1 column 2 is file 5; positions past the list also give an empty
    // name.
    const int position = current.row() * model->itemsPerRow() + current.column();
    const QStringList files = model->files();
    return position < 0 ? QString() : files.value(position);
}

void LayoutBrowser::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Emitted after the base handling; the constructor turns it into a model reset, so the grid is
    // rebuilt for the new size.
    emit resized();
}

void LayoutBrowser::onTagsChanged(bool checked)
{
    auto *pressed = qobject_cast<QPushButton *>(sender());
    // Unchecking the other buttons below lands here with checked false.
    if (!checked || !pressed)
        return;

    // The pressed button is disabled so it cannot be unchecked, which keeps exactly one tag down.
    pressed->setEnabled(false);
    for (QPushButton *button : qAsConst(tagButtons)) {
        if (button == pressed)
            continue;
        button->setChecked(false);
        button->setEnabled(true);
    }

    auto *model = static_cast<LayoutsTableModel *>(ui->tableView->model());
    // setFiles emits only when the list differs, so pressing a tag with the same files leaves the
    // grid as it is.
    if (pressed == tagButtons.first())
        model->setFiles(ComicLayout::allLayouts());
    else
        model->setFiles(ComicLayout::layoutsByTag().value(pressed->text()));
}
