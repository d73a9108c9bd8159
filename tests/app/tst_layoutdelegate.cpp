/*
 * Checks that LayoutDelegate asks for a fixed 128-pixel square and paints only a layout preview,
 * centred in its cell and shaped by the browser's orientation. The test writes a three-row layout
 * file, puts its path in a one-cell model, paints into an image filled with a known colour and
 * compares the painted area with ComicLayout::preview at the same size.
 */
#include "layoutdelegate.h"

#include "../model/fixtures.h"
#include "comiclayout.h"
#include "layoutbrowser.h"

#include <QPainter>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

class TestLayoutDelegate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void sizeHint();
    void previewInTheMiddleOfTheCell_data();
    void previewInTheMiddleOfTheCell();

private:
    QTemporaryDir folder;
    QString layoutFile;
};

void TestLayoutDelegate::initTestCase()
{
    QVERIFY(folder.isValid());
    layoutFile = writeFixture(folder.path(), "three.json", rowsLayout(3));
}

void TestLayoutDelegate::sizeHint()
{
    LayoutDelegate delegate;
    QStandardItemModel model(1, 1);
    // The size hint ignores the index, valid or not.
    QCOMPARE(delegate.sizeHint(QStyleOptionViewItem(), model.index(0, 0)), QSize(128, 128));
    QCOMPARE(delegate.sizeHint(QStyleOptionViewItem(), QModelIndex()), QSize(128, 128));
}

void TestLayoutDelegate::previewInTheMiddleOfTheCell_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QRect>("place");

    // A portrait preview of 84 by 120 centred in a 128 cell sits (128-84)/2 = 22 across and
    // (128-120)/2 = 4 down from the cell origin at 128, 256.
    QTest::newRow("portrait") << 0 << QRect(128 + 22, 256 + 4, 84, 120);
    QTest::newRow("landscape") << 1 << QRect(128 + 4, 256 + 22, 120, 84);
    // Any orientation other than 0 gives the landscape shape, 120 by 84.
    QTest::newRow("any other orientation") << -1 << QRect(128 + 4, 256 + 22, 120, 84);
}

void TestLayoutDelegate::previewInTheMiddleOfTheCell()
{
    QFETCH(int, orientation);
    QFETCH(QRect, place);

    LayoutBrowser browser;
    browser.setOrientation(orientation);
    LayoutDelegate delegate;
    delegate.setLayoutBrowser(&browser);
    QStandardItemModel model(1, 1);
    model.setData(model.index(0, 0), layoutFile);

    QImage cell(512, 512, QImage::Format_ARGB32);
    const QColor background(Qt::darkCyan);
    cell.fill(background);
    QStyleOptionViewItem option;
    option.rect = QRect(128, 256, 128, 128);
    // Selected and focused states are set so the loop below would catch any highlight or focus
    // mark the delegate drew.
    option.state |= QStyle::State_Selected | QStyle::State_HasFocus;
    QPainter painter(&cell);
    delegate.paint(&painter, option, model.index(0, 0));
    painter.end();

    const QImage preview = ComicLayout::preview(layoutFile, place.width(), place.height()).toImage();
    // Converted to the preview's format, since the two images may hold the same pixels in
    // different formats.
    QCOMPARE(cell.copy(place).convertToFormat(preview.format()), preview);
    // Nothing else is drawn: no background, selection or focus mark.
    for (int y = 0; y < cell.height(); ++y) {
        for (int x = 0; x < cell.width(); ++x) {
            if (!place.contains(x, y) && cell.pixelColor(x, y) != background)
                QFAIL(qPrintable(QStringLiteral("drawn outside the preview at %1, %2").arg(x).arg(y)));
        }
    }
}

QTEST_MAIN(TestLayoutDelegate)
#include "tst_layoutdelegate.moc"
