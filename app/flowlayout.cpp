/*
 * Implements a wrapping layout over a list of layout items that it owns and deletes. Geometry
 * changes and height-for-width queries both go through arrangeItems, which either places the items
 * or only measures the height they need for a given width. Gaps left negative at construction come
 * from the parent widget's style or the parent layout's spacing, and, when still -1, from the
 * item's style.
 */
#include "flowlayout.h"

#include <QApplication>
#include <QWidget>

FlowLayout::FlowLayout(QWidget *parent, int margin, int horizontalGap, int verticalGap)
    : QLayout(parent)
    , horizontalGap(horizontalGap)
    , verticalGap(verticalGap)
{
    setContentsMargins(margin, margin, margin, margin);
}

// Without a parent, the layout only takes effect once it is set on a widget or added to another
// layout.
FlowLayout::FlowLayout(int margin, int horizontalGap, int verticalGap)
    : horizontalGap(horizontalGap)
    , verticalGap(verticalGap)
{
    setContentsMargins(margin, margin, margin, margin);
}

FlowLayout::~FlowLayout()
{
    // Relies on takeAt returning null once the list is empty.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem *item)
{
    items.append(item);
}

Qt::Orientations FlowLayout::expandingDirections() const
{
    // No expanding directions: the layout never asks for more room than its items' hints.
    return {};
}

QSize FlowLayout::minimumSize() const
{
    // Only the widest and tallest single minimum counts, so the layout can shrink to one item per
    // row; with no items the size stays (-1, -1) before the margins are added.
    QSize size(-1, -1);
    for (const QLayoutItem *item : items)
        size = size.expandedTo(item->minimumSize());
    const int margin = commonMargin();
    return size + QSize(2 * margin, 2 * margin);
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrangeItems(rect, false);
}

QLayoutItem *FlowLayout::itemAt(int index) const
{
    // QList::value gives null for an index out of range, which is what QLayout expects from
    // itemAt.
    return items.value(index);
}

QLayoutItem *FlowLayout::takeAt(int index)
{
    if (index < 0 || index >= items.size())
        return nullptr;
    return items.takeAt(index);
}

int FlowLayout::count() const
{
    return items.size();
}

bool FlowLayout::hasHeightForWidth() const
{
    return true;
}

int FlowLayout::heightForWidth(int width) const
{
    return arrangeItems(QRect(0, 0, width, 0), true);
}

QSize FlowLayout::sizeHint() const
{
    return minimumSize();
}

int FlowLayout::horizontalSpacing() const
{
    return horizontalGap >= 0 ? horizontalGap : defaultSpacing(QStyle::PM_LayoutHorizontalSpacing);
}

int FlowLayout::verticalSpacing() const
{
    return verticalGap >= 0 ? verticalGap : defaultSpacing(QStyle::PM_LayoutVerticalSpacing);
}

int FlowLayout::defaultSpacing(QStyle::PixelMetric metric) const
{
    QObject *owner = parent();
    if (!owner)
        return -1;
    if (owner->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(owner);
        return widget->style()->pixelMetric(metric, nullptr, widget);
    }
    // A parent that is not a widget is taken to be a layout.
    return static_cast<QLayout *>(owner)->spacing();
}

// The value QLayout::margin() used to report: the four contents margins
// when they agree, -1 otherwise.
int FlowLayout::commonMargin() const
{
    int left, top, right, bottom;
    getContentsMargins(&left, &top, &right, &bottom);
    return (left == top && top == right && right == bottom) ? left : -1;
}

int FlowLayout::arrangeItems(const QRect &rect, bool measureOnly) const
{
    int left, top, right, bottom;
    getContentsMargins(&left, &top, &right, &bottom);
    const int areaLeft = rect.x() + left;
    const int areaRight = rect.right() - right;
    int x = areaLeft;
    int y = rect.y() + top;
    int rowHeight = 0;

    for (QLayoutItem *item : items) {
        // Only exactly -1 means "ask the style"; an item without a widget
        // asks the application's style.
        const QWidget *widget = item->widget();
        const QStyle *style = widget ? widget->style() : QApplication::style();
        int spaceX = horizontalSpacing();
        if (spaceX == -1)
            spaceX = style->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton, Qt::Horizontal);
        int spaceY = verticalSpacing();
        if (spaceY == -1)
            spaceY = style->layoutSpacing(QSizePolicy::PushButton, QSizePolicy::PushButton, Qt::Vertical);

        const QSize hint = item->sizeHint();
        int nextX = x + hint.width() + spaceX;
        // Example: the area runs from x 0 to 199, hints are 80 wide and the gap is 10. Items start
        // at x 0 and 90; the third would end at 260, past 199, so it wraps to x 0, one row height
        // plus the gap lower. While rowHeight is 0 nothing wraps, so the first item of a row stays
        // even if it is too wide.
        if (x + hint.width() > areaRight && rowHeight > 0) {
            x = areaLeft;
            y = y + rowHeight + spaceY;
            nextX = areaLeft + hint.width() + spaceX;
            rowHeight = 0;
        }
        if (!measureOnly)
            item->setGeometry(QRect(QPoint(x, y), hint));
        x = nextX;
        rowHeight = qMax(rowHeight, hint.height());
    }
    // The height runs from the rect's top through the top margin, all rows and gaps, to the bottom
    // margin.
    return y + rowHeight - rect.y() + bottom;
}
