/*
 * Paints each gallery cell as a preview pixmap from ComicLayout, sized to the fixed 128 pixel cell
 * that the model's column count also assumes.
 */
#include "layoutdelegate.h"

#include "comiclayout.h"
#include "layoutbrowser.h"

#include <QPainter>

LayoutDelegate::LayoutDelegate(QObject *parent)
    : QAbstractItemDelegate(parent)
    , layoutBrowser(nullptr)
{
}

void LayoutDelegate::setLayoutBrowser(LayoutBrowser *layoutBrowser)
{
    this->layoutBrowser = layoutBrowser;
}

// 4 + 120 + 4 and 22 + 84 + 22 pixels: either shape sits in the middle of
// the 128 pixel cell.
void LayoutDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QString path = index.model() ? index.model()->data(index, Qt::DisplayRole).toString() : QString();
    const QPoint corner = option.rect.topLeft();
    // The browser is read without a check, so setLayoutBrowser has to be called before the view
    // first paints; orientation 0 draws a tall preview, any other value a wide one.
    if (layoutBrowser->orientation() != 0)
        painter->drawPixmap(corner + QPoint(4, 22), ComicLayout::preview(path, 120, 84));
    else
        painter->drawPixmap(corner + QPoint(22, 4), ComicLayout::preview(path, 84, 120));
}

QSize LayoutDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return QSize(128, 128);
}
