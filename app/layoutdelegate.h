#ifndef PANELSMITH_LAYOUTDELEGATE_H
#define PANELSMITH_LAYOUTDELEGATE_H

#include <QAbstractItemDelegate>

class LayoutBrowser;

// Draws one gallery cell: the preview of its layout file, wide or tall as
// the browser's page orientation asks, in the middle of the cell.
class LayoutDelegate : public QAbstractItemDelegate
{
    Q_OBJECT

public:
    explicit LayoutDelegate(QObject *parent = nullptr);

    void setLayoutBrowser(LayoutBrowser *layoutBrowser);

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    LayoutBrowser *layoutBrowser;
};

#endif
