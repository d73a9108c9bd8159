/*
 * Tests FlowLayout, which places items left to right and starts a new row when the next item would
 * not fit, each row as tall as its tallest item. The layouts are built as FlowLayout(margin,
 * horizontal gap, vertical gap), or with a parent widget first. Spacer items and Box widgets have
 * fixed hints, so every expected rectangle and height can be reckoned by hand, as the rows of
 * arrangement_data are. The other tests cover measuring without moving, margins, minimum size,
 * where an unset gap comes from, index bounds and who owns a taken item.
 */
#include "flowlayout.h"

#include <QProxyStyle>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest>

namespace {

// A widget whose size hint is fixed, so that rows can be reckoned exactly.
class Box : public QWidget
{
public:
    Box(int width, int height, QWidget *parent = nullptr)
        : QWidget(parent), hint(width, height) {}
    QSize sizeHint() const override { return hint; }
    QSize minimumSizeHint() const override { return hint; }

private:
    QSize hint;
};

// Lets a test decide what the style reports for layout spacing.
class SpacingStyle : public QProxyStyle
{
public:
    // Built on Fusion, so every metric not overridden is a real one.
    SpacingStyle(int metric, int pushButtonSpacing)
        : QProxyStyle("Fusion"), metric(metric), pushButtonSpacing(pushButtonSpacing) {}

    int pixelMetric(PixelMetric pm, const QStyleOption *option, const QWidget *widget) const override
    {
        // Both layout-spacing metrics give the test's value; -1 means the style sets none.
        if (pm == PM_LayoutHorizontalSpacing || pm == PM_LayoutVerticalSpacing)
            return metric;
        return QProxyStyle::pixelMetric(pm, option, widget);
    }

    int layoutSpacing(QSizePolicy::ControlType, QSizePolicy::ControlType, Qt::Orientation orientation,
                      const QStyleOption *, const QWidget *) const override
    {
        // Vertical is one more than horizontal, so a test can tell which direction a gap came
        // from.
        return orientation == Qt::Horizontal ? pushButtonSpacing : pushButtonSpacing + 1;
    }

private:
    int metric;
    int pushButtonSpacing;
};

// Geometries in item order, for comparing a whole arrangement at once.
QList<QRect> geometries(const FlowLayout &layout)
{
    QList<QRect> result;
    for (int i = 0; i < layout.count(); ++i)
        result << layout.itemAt(i)->geometry();
    return result;
}

} // namespace

class TestFlowLayout : public QObject
{
    Q_OBJECT

private slots:
    void arrangement_data();
    void arrangement();
    void measuringMovesNothing();
    void margins();
    void emptyLayout();
    void minimumSizeFromItemMinimums();
    void outOfRangeIndexes();
    void spacingFromParentWidgetStyle();
    void spacingFromParentLayout();
    void takenItemsBelongToCaller();
};

using Sizes = QList<QSize>;
using Rects = QList<QRect>;

void TestFlowLayout::arrangement_data()
{
    QTest::addColumn<int>("gap");
    QTest::addColumn<Sizes>("hints");
    QTest::addColumn<int>("width");
    QTest::addColumn<Rects>("expected");
    QTest::addColumn<int>("height");

    const Sizes twoHalves{QSize(50, 20), QSize(50, 20)};
    // A 100-wide area has its last column at x 99; the second item would end exactly there and
    // still wraps, so an item fits only if it leaves a pixel to spare, as the 101 row shows.
    QTest::newRow("ends on the last column: wraps")
        << 0 << twoHalves << 100 << Rects{QRect(0, 0, 50, 20), QRect(0, 20, 50, 20)} << 40;
    QTest::newRow("one pixel to spare: one row")
        << 0 << twoHalves << 101 << Rects{QRect(0, 0, 50, 20), QRect(50, 0, 50, 20)} << 20;
    // Gap 5 in width 90: items at 0 and 45; the third would reach 125, past column 89, so it wraps
    // to 30 + 5 = 35, 30 being the first row's tallest item, and the height is 35 + 10 = 45.
    QTest::newRow("gaps between items and rows")
        << 5 << Sizes{QSize(40, 10), QSize(40, 30), QSize(40, 10)} << 90
        << Rects{QRect(0, 0, 40, 10), QRect(45, 0, 40, 30), QRect(0, 35, 40, 10)} << 45;
    // The fourth item follows the wrapped third at 40 + 5 = 45, so the gap also applies after the
    // first item of a row.
    QTest::newRow("gap after an item that wrapped")
        << 5 << Sizes{QSize(40, 10), QSize(40, 10), QSize(40, 10), QSize(40, 10)} << 90
        << Rects{QRect(0, 0, 40, 10), QRect(45, 0, 40, 10), QRect(0, 15, 40, 10), QRect(45, 15, 40, 10)} << 25;
    // An item wider than the area stays on an empty row; the 20-wide item wraps below it, and the
    // last 300 wraps again, for 10 + 10 + 15 = 35.
    QTest::newRow("first item of a row never wraps")
        << 0 << Sizes{QSize(300, 10), QSize(20, 10), QSize(300, 15)} << 100
        << Rects{QRect(0, 0, 300, 10), QRect(0, 10, 20, 10), QRect(0, 20, 300, 15)} << 35;
    // A row whose items so far are all zero tall takes more items even past the right edge, the
    // third at x 120; only after that 10-tall item does the fourth wrap, to y 10.
    QTest::newRow("zero-height items stay in the row")
        << 0 << Sizes{QSize(60, 0), QSize(60, 0), QSize(60, 10), QSize(60, 0)} << 100
        << Rects{QRect(0, 0, 60, 0), QRect(60, 0, 60, 0), QRect(120, 0, 60, 10), QRect(0, 10, 60, 0)}
        << 10;
    // Widths of 30 with gap 2 in width 63: the second ends at 62, the last column, and fits; the
    // third wraps to 25 + 2 = 27, and 27 + 15 = 42.
    QTest::newRow("row height is the tallest item")
        << 2 << Sizes{QSize(30, 5), QSize(30, 25), QSize(30, 15)} << 63
        << Rects{QRect(0, 0, 30, 5), QRect(32, 0, 30, 25), QRect(0, 27, 30, 15)} << 42;
}

void TestFlowLayout::arrangement()
{
    QFETCH(int, gap);
    QFETCH(Sizes, hints);
    QFETCH(int, width);
    QFETCH(Rects, expected);
    QFETCH(int, height);

    FlowLayout layout(0, gap, gap);
    for (const QSize &hint : hints)
        layout.addItem(new QSpacerItem(hint.width(), hint.height()));

    // Measured before any placement, so the height comes from heightForWidth alone; the 500 below
    // is simply taller than every row set.
    QCOMPARE(layout.heightForWidth(width), height);
    layout.setGeometry(QRect(0, 0, width, 500));
    QCOMPARE(geometries(layout), expected);
}

void TestFlowLayout::measuringMovesNothing()
{
    FlowLayout layout(0, 0, 0);
    layout.addItem(new QSpacerItem(50, 20));
    layout.addItem(new QSpacerItem(50, 20));
    layout.setGeometry(QRect(0, 0, 101, 100));
    const Rects placed = geometries(layout);

    // At width 60 the two items need two rows, 40 tall, yet they keep the one-row places set for
    // width 101.
    QCOMPARE(layout.heightForWidth(60), 40);
    QCOMPARE(geometries(layout), placed);
}

void TestFlowLayout::margins()
{
    FlowLayout layout(0, 3, 4);
    layout.setContentsMargins(10, 20, 5, 7);
    layout.addItem(new QSpacerItem(40, 10));
    layout.addItem(new QSpacerItem(40, 10));
    layout.addItem(new QSpacerItem(40, 12));

    // The area runs from x 110 to the inclusive right edge 200 + 100 - 1 - 5 = 294.
    layout.setGeometry(QRect(100, 50, 200, 80));
    QCOMPARE(geometries(layout),
             (Rects{QRect(110, 70, 40, 10), QRect(153, 70, 40, 10), QRect(196, 70, 40, 12)}));
    // At width 140 the right edge is 234, and the third item, 196 to 236, wraps to 70 + 10 + 4 =
    // 84.
    layout.setGeometry(QRect(100, 50, 140, 80));
    QCOMPARE(geometries(layout),
             (Rects{QRect(110, 70, 40, 10), QRect(153, 70, 40, 10), QRect(110, 84, 40, 12)}));

    // Top margin, first row, vertical gap, second row and bottom margin.
    QCOMPARE(layout.heightForWidth(140), 20 + 10 + 4 + 12 + 7);
    // The margins differ, so there is no common margin to add: -1 twice.
    QCOMPARE(layout.minimumSize(), QSize(40 - 2, 12 - 2));
    // The size hint is the minimum size.
    QCOMPARE(layout.sizeHint(), layout.minimumSize());
}

void TestFlowLayout::emptyLayout()
{
    FlowLayout layout(6, 0, 0);
    QCOMPARE(layout.count(), 0);
    // With no items the height is the top and bottom margins, 6 + 6.
    QCOMPARE(layout.heightForWidth(300), 12);
    // An empty layout starts from the invalid size -1 by -1, and twice the margin of 6 makes 11.
    QCOMPARE(layout.minimumSize(), QSize(11, 11));
    QVERIFY(layout.hasHeightForWidth());
    QCOMPARE(layout.expandingDirections(), Qt::Orientations());

    layout.setContentsMargins(1, 2, 3, 4);
    // The height uses the actual top and bottom margins, 2 + 4.
    QCOMPARE(layout.heightForWidth(300), 6);
    // With unequal margins, -1 is added twice to -1, giving -3.
    QCOMPARE(layout.minimumSize(), QSize(-3, -3));
}

// Each dimension is the largest minimum of any item, not of its size hint.
void TestFlowLayout::minimumSizeFromItemMinimums()
{
    FlowLayout layout(3, 0, 0);
    // Minimum sizes 0 by 10 and 30 by 0 under size hints 50 by 10 and 30 by 40.
    layout.addItem(new QSpacerItem(50, 10, QSizePolicy::Preferred, QSizePolicy::Fixed));
    layout.addItem(new QSpacerItem(30, 40, QSizePolicy::Fixed, QSizePolicy::Preferred));
    // The largest minimum width, 30, and height, 10, each plus twice the margin of 3.
    QCOMPARE(layout.minimumSize(), QSize(30 + 6, 10 + 6));
    QCOMPARE(layout.sizeHint(), layout.minimumSize());
}

void TestFlowLayout::outOfRangeIndexes()
{
    FlowLayout layout(0, 0, 0);
    auto *item = new QSpacerItem(10, 10);
    layout.addItem(item);

    QCOMPARE(layout.itemAt(-1), nullptr);
    QCOMPARE(layout.itemAt(1), nullptr);
    // Taking at an out-of-range index returns null and removes nothing, as the count of 1 shows.
    QCOMPARE(layout.takeAt(-1), nullptr);
    QCOMPARE(layout.takeAt(1), nullptr);
    QCOMPARE(layout.count(), 1);
    QCOMPARE(layout.itemAt(0), item);
}

void TestFlowLayout::spacingFromParentWidgetStyle()
{
    // The style gives no layout spacing (-1), so the push-button spacing
    // of each item's style applies: 7 across, 8 down.
    SpacingStyle style(-1, 7);
    QWidget host;
    host.setStyle(&style);
    // Gaps of -1 leave the spacing to the style.
    auto *layout = new FlowLayout(&host, 0, -1, -1);
    QCOMPARE(host.layout(), layout);
    QCOMPARE(layout->horizontalSpacing(), -1);
    QCOMPARE(layout->verticalSpacing(), -1);

    const QList<Box *> boxes{new Box(40, 10, &host), new Box(40, 10, &host), new Box(40, 10, &host)};
    for (Box *box : boxes) {
        // Each box gets the style too, since the push-button spacing is looked up per item.
        box->setStyle(&style);
        layout->addWidget(box);
    }
    layout->setGeometry(QRect(0, 0, 100, 100));
    // Gaps of 7 across and 8 down: the second item sits at 40 + 7 = 47; the third would end at
    // 134, so it wraps to 10 + 8 = 18.
    QCOMPARE(geometries(*layout), (Rects{QRect(0, 0, 40, 10), QRect(47, 0, 40, 10), QRect(0, 18, 40, 10)}));
    QCOMPARE(layout->heightForWidth(100), 28);

    // A metric of its own is used as it is.
    SpacingStyle metricStyle(4, 7);
    // The layout's spacing follows its parent widget's style when that style changes.
    host.setStyle(&metricStyle);
    QCOMPARE(layout->horizontalSpacing(), 4);
    QCOMPARE(layout->verticalSpacing(), 4);
    layout->setGeometry(QRect(0, 0, 100, 100));
    // Gap 4: the second item sits at 44, and the third wraps to 10 + 4 = 14.
    QCOMPARE(geometries(*layout), (Rects{QRect(0, 0, 40, 10), QRect(44, 0, 40, 10), QRect(0, 14, 40, 10)}));

    // A gap of its own wins over the style.
    FlowLayout fixed(0, 2, 0);
    QCOMPARE(fixed.horizontalSpacing(), 2);
    QCOMPARE(fixed.verticalSpacing(), 0);
}

void TestFlowLayout::spacingFromParentLayout()
{
    // A negative spacing other than -1 is used unchanged, and only -1
    // falls through to the push-button spacing.
    SpacingStyle style(-3, 7);
    QWidget host;
    host.setStyle(&style);
    auto *outer = new QVBoxLayout(&host);
    auto *flow = new FlowLayout(0, -5, -5);
    outer->addLayout(flow);
    // The outer layout takes its spacing, -3, from the host's style metric.
    QCOMPARE(outer->spacing(), -3);
    // With gaps of -5, the flow layout reports the spacing of the layout it sits in.
    QCOMPARE(flow->horizontalSpacing(), -3);
    QCOMPARE(flow->verticalSpacing(), -3);

    flow->addItem(new QSpacerItem(40, 10));
    flow->addItem(new QSpacerItem(40, 10));
    flow->addItem(new QSpacerItem(40, 10));
    flow->setGeometry(QRect(0, 0, 80, 100));
    // A gap of -3 overlaps items: the second starts at 40 - 3 = 37 and ends at 77, within column
    // 79; the third would start at 74, so it wraps to 10 - 3 = 7.
    QCOMPARE(geometries(*flow), (Rects{QRect(0, 0, 40, 10), QRect(37, 0, 40, 10), QRect(0, 7, 40, 10)}));

    FlowLayout orphan(0, -5, -5);
    // Without a parent layout or widget there is nothing to ask, and -1 results.
    QCOMPARE(orphan.horizontalSpacing(), -1);
    QCOMPARE(orphan.verticalSpacing(), -1);
}

void TestFlowLayout::takenItemsBelongToCaller()
{
    QWidget host;
    // The box belongs to host, so it can outlive the layout; QPointer turns null if the box is
    // deleted.
    QPointer<Box> box = new Box(10, 10, &host);
    {
        FlowLayout layout(0, 0, 0);
        layout.addWidget(box);
        // takeAt hands over the item and the layout forgets it, so the caller deletes it.
        QLayoutItem *item = layout.takeAt(0);
        QVERIFY(item);
        QCOMPARE(item->widget(), box.data());
        QCOMPARE(layout.count(), 0);
        // Deleting the item leaves the box, which host still owns.
        delete item;
        // Leaves an item for the layout's destructor to delete.
        layout.addItem(new QSpacerItem(5, 5));
    }
    // Deleting the layout deletes its items, but not the widgets they carried.
    QVERIFY(box);
}

// QTEST_MAIN makes the QApplication that the widgets and styles need.
QTEST_MAIN(TestFlowLayout)
#include "tst_flowlayout.moc"
