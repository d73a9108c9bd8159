/*
 * Maps a flat list of layout files onto a grid: the cell at row r and column c holds file r times
 * the column count plus c. The column count is recomputed from the parent view's size on each
 * call, so index, rowCount, columnCount and data all agree with whatever size the view has when
 * asked.
 */
#include "layoutstablemodel.h"

#include <QStyle>
#include <QTableView>

namespace {

const int cellSize = 128;

int columnsIn(int width)
{
    // At least one column, so the divisions below never divide by zero, even in a view narrower
    // than a cell.
    return qMax(1, width / cellSize);
}

} // namespace

int gridColumns(int width, int height, int cellCount, int scrollBarExtent)
{
    const int columns = columnsIn(width);
    const int rows = (cellCount + columns - 1) / columns;
    // Example with 16 pixel scroll bars, 10 cells and a height of 300: width 520 gives 4 columns
    // and 3 rows of 384 pixels, which is too tall, so the remaining 504 pixels leave 3 columns.
    if (rows * cellSize <= height)
        return columns;
    return columnsIn(width - scrollBarExtent);
}

LayoutsTableModel::LayoutsTableModel(const QStringList &files, QObject *parent)
    : QAbstractItemModel(parent)
    , storedItemsPerRow(0)
    , layoutFiles(files)
{
}

// Asked afresh every time, so that the grid always fits the current size
// of the view.
int LayoutsTableModel::itemsPerRow() const
{
    const auto *view = qobject_cast<const QTableView *>(QObject::parent());
    if (!view)
        return 1;
    return gridColumns(view->width(), view->height(), layoutFiles.size(),
                       view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, nullptr));
}

void LayoutsTableModel::setItemsPerRow(int itemsPerRow)
{
    if (itemsPerRow == storedItemsPerRow)
        return;
    storedItemsPerRow = itemsPerRow;
    emit itemsPerRowChanged(itemsPerRow);
}

QStringList LayoutsTableModel::files() const
{
    return layoutFiles;
}

// The browser turns filesChanged() into a model reset.
void LayoutsTableModel::setFiles(QStringList files)
{
    if (files == layoutFiles)
        return;
    layoutFiles = files;
    emit filesChanged(files);
}

int LayoutsTableModel::position(int row, int column) const
{
    return row * itemsPerRow() + column;
}

QModelIndex LayoutsTableModel::index(int row, int column, const QModelIndex &) const
{
    if (position(row, column) < layoutFiles.size())
        return createIndex(row, column);
    return QModelIndex();
}

QModelIndex LayoutsTableModel::parent(const QModelIndex &) const
{
    return QModelIndex();
}

int LayoutsTableModel::rowCount(const QModelIndex &) const
{
    const int columns = itemsPerRow();
    // Rounds up: 10 files in 3 columns make 4 rows, and an empty list makes none.
    return (layoutFiles.size() + columns - 1) / columns;
}

int LayoutsTableModel::columnCount(const QModelIndex &) const
{
    return itemsPerRow();
}

QVariant LayoutsTableModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    const int at = position(index.row(), index.column());
    if (at < 0 || at >= layoutFiles.size())
        return QVariant();
    return layoutFiles.at(at);
}
