/*
 * Checks LayoutsTableModel, which lays a flat list of file paths out row by row in a grid whose
 * column count follows the size of the table view it is parented to. gridColumns tests the free
 * function that picks the column count from width, height, cell count and scroll bar extent. The
 * other tests build a view and a model over numbered paths, then read back columns, rows, indexes,
 * data and signals. ScrollBarStyle fixes the scroll bar extent so the expected counts do not
 * depend on the platform style.
 */
#include "layoutstablemodel.h"

#include <QProxyStyle>
#include <QTableView>
#include <QtTest>

namespace {

class ScrollBarStyle : public QProxyStyle
{
public:
    explicit ScrollBarStyle(int extent) : QProxyStyle("Fusion"), extent(extent) {}
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        // Only the scroll bar width is overridden; every other metric comes from the Fusion style.
        return metric == PM_ScrollBarExtent ? extent : QProxyStyle::pixelMetric(metric, option, widget);
    }

private:
    int extent;
};

QStringList someFiles(int count)
{
    QStringList files;
    for (int i = 0; i < count; ++i)
        files << QStringLiteral(":/layouts/%1.json").arg(i);
    return files;
}

} // namespace

class TestLayoutsTableModel : public QObject
{
    Q_OBJECT

private slots:
    void gridColumns_data();
    void gridColumns();
    void followsTheView_data();
    void followsTheView();
    void emptyCells();
    void noFiles();
    void setFiles();
    void setItemsPerRow();
    void interface();
};

void TestLayoutsTableModel::gridColumns_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("cells");
    QTest::addColumn<int>("extent");
    QTest::addColumn<int>("columns");

    // 530/128 gives 4 columns; 36 files make 9 rows of 128 = 1152 pixels, which fits the height,
    // so no scroll bar is allowed for.
    QTest::newRow("all rows fit") << 530 << 1152 << 36 << 16 << 4;
    // At 512 wide the 9 rows would not fit into 192, so the 16-pixel scroll bar is subtracted
    // first: (512-16)/128 = 3.
    QTest::newRow("scroll bar takes a column") << 512 << 192 << 36 << 16 << 3;
    // (530-16)/128 still rounds down to 4.
    QTest::newRow("scroll bar leaves the columns") << 530 << 192 << 36 << 16 << 4;
    QTest::newRow("exactly the rows' height") << 512 << 128 << 4 << 16 << 4;
    // One row of 128 no longer fits into 127, so the scroll bar costs a column.
    QTest::newRow("one pixel short") << 512 << 127 << 4 << 16 << 3;
    // A width below one cell still yields one column.
    QTest::newRow("narrower than a cell") << 100 << 1000 << 5 << 16 << 1;
    QTest::newRow("narrower with scroll bar") << 130 << 100 << 5 << 16 << 1;
    // With no cells nothing needs a scroll bar, and 300/128 gives 2.
    QTest::newRow("no cells") << 300 << 0 << 0 << 16 << 2;
    QTest::newRow("no width") << 0 << 0 << 3 << 16 << 1;
}

void TestLayoutsTableModel::gridColumns()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(int, cells);
    QFETCH(int, extent);
    // The leading :: picks the free function, not this test slot of the same name.
    QTEST(::gridColumns(width, height, cells, extent), "columns");
}

void TestLayoutsTableModel::followsTheView_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("rows");

    QTest::newRow("tall") << QSize(530, 1152) << 4 << 9;
    QTest::newRow("short") << QSize(512, 192) << 3 << 12;
    QTest::newRow("narrow") << QSize(90, 192) << 1 << 36;
}

void TestLayoutsTableModel::followsTheView()
{
    QFETCH(QSize, size);
    ScrollBarStyle style(16);
    QTableView view;
    // setStyle does not take ownership; the style is declared before the view, so it is destroyed
    // after it.
    view.setStyle(&style);
    // The model reads its grid from this parent view's size.
    LayoutsTableModel model(someFiles(36), &view);

    view.resize(size);
    QTEST(model.itemsPerRow(), "columns");
    QTEST(model.columnCount(), "columns");
    QTEST(model.rowCount(), "rows");

    // Nothing is cached: the next size gives the next grid.
    view.resize(1024, 2000);
    // 1024/128 = 8 columns, and 36 files need 5 rows of 128, which fit 2000 high.
    QCOMPARE(model.itemsPerRow(), 8);
    QCOMPARE(model.rowCount(), 5);
}

void TestLayoutsTableModel::emptyCells()
{
    QTableView view;
    view.resize(512, 2000);
    LayoutsTableModel model(someFiles(10), &view);
    QCOMPARE(model.itemsPerRow(), 4);
    // 10 files in rows of four give 3 rows, the last holding files 8 and 9.
    QCOMPARE(model.rowCount(), 3);

    const QModelIndex last = model.index(2, 1);
    QVERIFY(last.isValid());
    QCOMPARE(last.internalId(), quintptr(0));
    // Row 2, column 1 is file 2*4+1 = 9.
    QCOMPARE(model.data(last), QVariant(QStringLiteral(":/layouts/9.json")));
    QCOMPARE(model.data(model.index(1, 2)), QVariant(QStringLiteral(":/layouts/6.json")));
    QCOMPARE(model.data(last, Qt::DecorationRole), QVariant());
    QVERIFY(!model.parent(last).isValid());

    // Cells past the last file have no valid index, and data on them is empty.
    QVERIFY(!model.index(2, 2).isValid());
    QVERIFY(!model.index(2, 3).isValid());
    QCOMPARE(model.data(model.index(2, 2)), QVariant());

    // The view cannot make an empty cell current.
    view.setModel(&model);
    view.setCurrentIndex(model.index(2, 3));
    // An invalid index cannot become current, so the view keeps none.
    QVERIFY(!view.currentIndex().isValid());
    view.setCurrentIndex(last);
    QCOMPARE(view.currentIndex(), last);
}

void TestLayoutsTableModel::noFiles()
{
    QTableView view;
    view.resize(300, 300);
    LayoutsTableModel model(QStringList(), &view);
    QCOMPARE(model.rowCount(), 0);
    // No files give no rows, while the column count still follows the width: 300/128 = 2.
    QCOMPARE(model.columnCount(), 2);
    QVERIFY(!model.index(0, 0).isValid());
}

void TestLayoutsTableModel::setFiles()
{
    QTableView view;
    LayoutsTableModel model(someFiles(3), &view);
    QSignalSpy changed(&model, &LayoutsTableModel::filesChanged);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    model.setFiles(someFiles(3));
    // An equal list emits nothing.
    QCOMPARE(changed.count(), 0);

    model.setFiles(someFiles(2));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().first().toStringList(), someFiles(2));
    QCOMPARE(model.files(), someFiles(2));
    QCOMPARE(model.property("files").toStringList(), someFiles(2));
    // Resetting is left to whoever shows the model.
    QCOMPARE(reset.count(), 0);
}

void TestLayoutsTableModel::setItemsPerRow()
{
    QTableView view;
    view.resize(530, 2000);
    LayoutsTableModel model(someFiles(36), &view);
    QSignalSpy changed(&model, &LayoutsTableModel::itemsPerRowChanged);

    model.setItemsPerRow(5);
    // The repeated value emits nothing.
    model.setItemsPerRow(5);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().first().toInt(), 5);
    // The getter still reports the 4 columns the view's width allows, not the 5 that was set.
    QCOMPARE(model.itemsPerRow(), 4);
    QCOMPARE(model.property("itemsPerRow").toInt(), 4);
}

void TestLayoutsTableModel::interface()
{
    const QMetaObject &meta = LayoutsTableModel::staticMetaObject;
    // Derived directly from QAbstractItemModel, not from a table model base.
    QCOMPARE(meta.superClass(), &QAbstractItemModel::staticMetaObject);
    for (const char *signal : {"itemsPerRowChanged(int)", "filesChanged(QStringList)"})
        QVERIFY2(meta.indexOfSignal(signal) >= 0, signal);
    for (const char *slot : {"setItemsPerRow(int)", "setFiles(QStringList)"})
        QVERIFY2(meta.indexOfSlot(slot) >= 0, slot);
}

QTEST_MAIN(TestLayoutsTableModel)
#include "tst_layoutstablemodel.moc"
