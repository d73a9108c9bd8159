#ifndef PANELSMITH_LAYOUTSTABLEMODEL_H
#define PANELSMITH_LAYOUTSTABLEMODEL_H

#include <QAbstractItemModel>
#include <QStringList>

// The number of 128 pixel columns that a view of the given size shows for
// cellCount cells, leaving room for a vertical scroll bar when the rows do
// not fit its height.
int gridColumns(int width, int height, int cellCount, int scrollBarExtent);

// Lays a list of layout files out row by row as a grid whose column count
// follows the width of the table view that is its parent. Cells past the
// last file are empty: they have no index and no data.
class LayoutsTableModel : public QAbstractItemModel
{
    Q_OBJECT
    Q_PROPERTY(int itemsPerRow READ itemsPerRow WRITE setItemsPerRow NOTIFY itemsPerRowChanged)
    Q_PROPERTY(QStringList files READ files WRITE setFiles NOTIFY filesChanged)

public:
    LayoutsTableModel(const QStringList &files, QObject *parent);

    int itemsPerRow() const;
    QStringList files() const;

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

signals:
    void itemsPerRowChanged(int itemsPerRow);
    void filesChanged(QStringList files);

public slots:
    void setItemsPerRow(int itemsPerRow);
    void setFiles(QStringList files);

private:
    int position(int row, int column) const;

    // Only setItemsPerRow reads it: the grid always follows the view.
    int storedItemsPerRow;
    QStringList layoutFiles;
};

#endif
