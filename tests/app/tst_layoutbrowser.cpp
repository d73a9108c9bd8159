/*
 * Exercises LayoutBrowser, a widget whose row of checkable tag buttons filters the known layout
 * files shown in a table of 128-pixel cells. initTestCase loads the resource layouts and one extra
 * user file into ComicLayout's shared lists, which every test reads back through allLayouts and
 * layoutsByTag. The helpers in the anonymous namespace reach the table, its model and the tag
 * buttons by object name, click cells by their visual rectangle and turn button states into short
 * strings. The tests cover construction, the meta-object interface, filtering, and how the current
 * file and selectionChanged follow clicks, resizes and orientation changes.
 */
#include "layoutbrowser.h"

#include "../model/fixtures.h"
#include "comiclayout.h"
#include "flowlayout.h"
#include "layoutdelegate.h"
#include "layoutstablemodel.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QTableView *tableOf(const LayoutBrowser &browser)
{
    // Returns null when no child has that name, and modelOf dereferences the result, so the table
    // must keep the name "tableView".
    return browser.findChild<QTableView *>(QStringLiteral("tableView"));
}

LayoutsTableModel *modelOf(const LayoutBrowser &browser)
{
    return qobject_cast<LayoutsTableModel *>(tableOf(browser)->model());
}

QList<QPushButton *> buttonsOf(const LayoutBrowser &browser)
{
    // Only buttons under the tags_widget child count; states() and the construction test rely on
    // this list coming in tag order.
    return browser.findChild<QWidget *>(QStringLiteral("tags_widget"))->findChildren<QPushButton *>();
}

QPushButton *button(const LayoutBrowser &browser, const QString &text)
{
    for (QPushButton *button : buttonsOf(browser)) {
        if (button->text() == text)
            return button;
    }
    // qFatal aborts the whole run, so a misspelt tag ends every remaining test, not just the
    // current one.
    qFatal("no tag button %s", qPrintable(text));
    return nullptr;
}

void clickCell(const LayoutBrowser &browser, int row, int column,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTableView *table = tableOf(browser);
    // visualRect is in viewport coordinates, so a cell outside the visible area gives a point the
    // click cannot reach; callers scroll first, as selection() does before row 9.
    const QRect cell = table->visualRect(table->model()->index(row, column));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, modifiers, cell.center());
}

// The tags that each button shows, down or up and enabled or not.
QStringList states(const LayoutBrowser &browser)
{
    // A pressed, disabled Title button gives "Title down disabled"; an unpressed, enabled one
    // gives "Title up".
    QStringList result;
    for (const QPushButton *button : buttonsOf(browser))
        result << QStringLiteral("%1 %2%3").arg(button->text(), button->isChecked() ? "down" : "up",
                                                 button->isEnabled() ? "" : " disabled");
    return result;
}

} // namespace

class TestLayoutBrowser : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void construction();
    void interface();
    void tagButtonsActLikeRadioButtons();
    void equalListKeepsTheCurrentCell();
    void selection();
    void everyResizeResets();
    void orientation();

private:
    // Holds the extra layout file for the whole suite and is removed when the test object is
    // destroyed.
    QTemporaryDir userFolder;
    // Path of that file, which several tests expect to become the selected file.
    QString sevenFrames;
};

void TestLayoutBrowser::initTestCase()
{
    QVERIFY(userFolder.isValid());
    // A file alone under its frame count and its own tag: both lists equal.
    sevenFrames = writeFixture(userFolder.path(), "seven.json", rowsLayout(7, ",\"tags\":[\"Seven\"]"));
    // Resources load first and the user folder second; selection() expects the user file as the
    // 37th entry, at row 9, column 0.
    ComicLayout::loadLayouts(QStringLiteral(":/layouts"));
    ComicLayout::loadLayouts(userFolder.path());
    // 36 files from the resources plus seven.json.
    QCOMPARE(ComicLayout::allLayouts().size(), 37);
}

void TestLayoutBrowser::construction()
{
    LayoutBrowser browser;
    QCOMPARE(browser.objectName(), QStringLiteral("LayoutBrowser"));
    QCOMPARE(browser.size(), QSize(530, 192));
    QCOMPARE(browser.orientation(), 0);

    auto *layout = qobject_cast<QVBoxLayout *>(browser.layout());
    QCOMPARE(layout->objectName(), QStringLiteral("verticalLayout"));
    QCOMPARE(layout->spacing(), 0);
    QCOMPARE(layout->contentsMargins(), QMargins());
    QCOMPARE(layout->itemAt(0)->widget()->objectName(), QStringLiteral("tags_widget"));
    QCOMPARE(layout->itemAt(1)->widget(), tableOf(browser));
    auto *flow = dynamic_cast<FlowLayout *>(layout->itemAt(0)->widget()->layout());
    QVERIFY(flow);
    // Ten buttons: All, the seven frame-count tags, Seven and Title.
    QCOMPARE(flow->count(), 10);

    const QTableView *table = tableOf(browser);
    QCOMPARE(table->minimumSize(), QSize(530, 0));
    QCOMPARE(table->frameShape(), QFrame::NoFrame);
    QCOMPARE(table->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(table->editTriggers(), QAbstractItemView::NoEditTriggers);
    QVERIFY(!table->showDropIndicator());
    QVERIFY(!table->dragDropOverwriteMode());
    QCOMPARE(table->selectionMode(), QAbstractItemView::SingleSelection);
    QVERIFY(table->showGrid());
    QCOMPARE(table->gridStyle(), Qt::DotLine);
    for (const QHeaderView *header : {table->horizontalHeader(), table->verticalHeader()}) {
        QVERIFY(header->isHidden());
        // A fixed section size of 128 on both headers matches the delegate's 128 by 128 size hint,
        // so each cell holds exactly one preview.
        QCOMPARE(header->defaultSectionSize(), 128);
        QCOMPARE(header->minimumSectionSize(), 128);
    }

    // The model is parented to the table, not to the browser.
    QCOMPARE(modelOf(browser)->QObject::parent(), table);
    QCOMPARE(modelOf(browser)->files(), ComicLayout::allLayouts());
    auto *delegate = qobject_cast<LayoutDelegate *>(table->itemDelegate());
    QVERIFY(delegate);
    QCOMPARE(delegate->parent(), table);
    // A fresh browser has no current cell, and selectedFile reports an empty string for that case.
    QVERIFY(!table->currentIndex().isValid());
    QCOMPARE(browser.selectedFile(), QString());

    // Tags come in the map's string order: "7 Frames" and "Seven" after the
    // built-in counts and "Title" last.
    QCOMPARE(states(browser), (QStringList{"All down disabled", "1 Frames up", "2 Frames up", "3 Frames up",
                                           "4 Frames up", "5 Frames up", "6 Frames up", "7 Frames up",
                                           "Seven up", "Title up"}));
    for (const QPushButton *tag : buttonsOf(browser)) {
        QVERIFY(tag->isCheckable());
        QCOMPARE(tag->styleSheet(), QStringLiteral("color:palette(text)"));
        QCOMPARE(tag->sizePolicy().horizontalPolicy(), QSizePolicy::Maximum);
        QCOMPARE(tag->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
    }
}

void TestLayoutBrowser::interface()
{
    const QMetaObject &meta = LayoutBrowser::staticMetaObject;
    for (const char *signal : {"orientationChanged(int)", "resized()", "selectionChanged()"})
        QVERIFY2(meta.indexOfSignal(signal) >= 0, signal);
    for (const char *slot : {"setOrientation(int)", "onTagsChanged(bool)"})
        QVERIFY2(meta.indexOfSlot(slot) >= 0, slot);
    // The tag slot is private, so outside code reaches it only through the buttons' signals or the
    // meta-object.
    QCOMPARE(meta.method(meta.indexOfSlot("onTagsChanged(bool)")).access(), QMetaMethod::Private);
    const QMetaProperty property = meta.property(meta.indexOfProperty("orientation"));
    // Tying the property to its notify signal lets property users watch orientation changes.
    QCOMPARE(property.notifySignal().methodSignature(), QByteArray("orientationChanged(int)"));
}

void TestLayoutBrowser::tagButtonsActLikeRadioButtons()
{
    LayoutBrowser browser;
    browser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&browser));
    QSignalSpy selection(&browser, &LayoutBrowser::selectionChanged);
    // Row 0, column 1 is the second file of allLayouts, counting row by row.
    clickCell(browser, 0, 1);
    QCOMPARE(browser.selectedFile(), ComicLayout::allLayouts().at(1));
    selection.clear();

    // A new filter clears the current file and emits selectionChanged once; the clicked button
    // goes down and disabled, and All comes up enabled.
    button(browser, "Title")->click();
    QCOMPARE(modelOf(browser)->files(), ComicLayout::layoutsByTag().value("Title"));
    // Twelve files carry the Title tag, while fourteen are tagged "5 Frames".
    QCOMPARE(modelOf(browser)->files().size(), 12);
    QCOMPARE(selection.count(), 1);
    QCOMPARE(browser.selectedFile(), QString());
    QVERIFY(states(browser).contains("Title down disabled"));
    QVERIFY(states(browser).contains("All up"));

    button(browser, "5 Frames")->click();
    QCOMPARE(modelOf(browser)->files().size(), 14);
    QVERIFY(states(browser).contains("Title up"));
    QCOMPARE(states(browser).filter("down").size(), 1);

    // The button that is down cannot be clicked up.
    button(browser, "5 Frames")->click();
    // The pressed button is disabled, and click() on a disabled button does nothing, so it stays
    // down and emits no signal.
    QVERIFY(button(browser, "5 Frames")->isChecked());

    button(browser, "All")->click();
    QCOMPARE(modelOf(browser)->files(), ComicLayout::allLayouts());
    QCOMPARE(states(browser).first(), QStringLiteral("All down disabled"));
    QCOMPARE(states(browser).filter("down").size(), 1);
    // Three list changes, Title, 5 Frames and All, give three signals; the ignored click adds
    // none.
    QCOMPARE(selection.count(), 3);
}

void TestLayoutBrowser::equalListKeepsTheCurrentCell()
{
    LayoutBrowser browser;
    browser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&browser));
    button(browser, "7 Frames")->click();
    clickCell(browser, 0, 0);
    QCOMPARE(browser.selectedFile(), sevenFrames);
    QSignalSpy selection(&browser, &LayoutBrowser::selectionChanged);

    // "7 Frames" and "Seven" hold the same single file, so switching keeps the current cell and
    // emits nothing, while the buttons still swap states.
    button(browser, "Seven")->click();
    QCOMPARE(selection.count(), 0);
    QCOMPARE(browser.selectedFile(), sevenFrames);
    QVERIFY(states(browser).contains("Seven down disabled"));
    QVERIFY(states(browser).contains("7 Frames up"));
}

void TestLayoutBrowser::selection()
{
    LayoutBrowser browser;
    browser.resize(530, 700);
    browser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&browser));
    // 530 pixels wide leaves room for four 128-pixel columns.
    QCOMPARE(modelOf(browser)->itemsPerRow(), 4);
    QSignalSpy selection(&browser, &LayoutBrowser::selectionChanged);

    // Row 1, column 2 in four columns is file 1*4+2 = 6.
    clickCell(browser, 1, 2);
    QCOMPARE(selection.count(), 1);
    QCOMPARE(browser.selectedFile(), ComicLayout::allLayouts().at(6));

    // Ctrl-click clears the selection but leaves the current cell.
    clickCell(browser, 1, 2, Qt::ControlModifier);
    QCOMPARE(selection.count(), 2);
    QVERIFY(tableOf(browser)->selectionModel()->selectedIndexes().isEmpty());
    // selectedFile follows the current cell rather than the selection, so it still names file 6.
    QCOMPARE(browser.selectedFile(), ComicLayout::allLayouts().at(6));

    // 37 files in 4 columns: the last row holds one file, the rest is empty.
    QTableView *table = tableOf(browser);
    // Row 9 must be in view before clickCell can hit it.
    table->scrollToBottom();
    // 37 files in rows of four need ceil(37/4) = 10 rows, numbered 0 to 9.
    QCOMPARE(modelOf(browser)->rowCount(), 10);
    clickCell(browser, 9, 0);
    QCOMPARE(browser.selectedFile(), sevenFrames);
    // One cell width to the right is row 9, column 1, which holds no file and has no valid index,
    // so the click leaves sevenFrames current.
    const QRect emptyCell = table->visualRect(modelOf(browser)->index(9, 0)).translated(128, 0);
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, emptyCell.center());
    QCOMPARE(browser.selectedFile(), sevenFrames);
}

void TestLayoutBrowser::everyResizeResets()
{
    LayoutBrowser browser;
    QSignalSpy selection(&browser, &LayoutBrowser::selectionChanged);
    QSignalSpy resized(&browser, &LayoutBrowser::resized);
    browser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&browser));
    // Showing is the first resize: listeners learn that nothing is selected.
    QVERIFY(resized.count() >= 1);
    QVERIFY(selection.count() >= 1);

    clickCell(browser, 0, 3);
    QCOMPARE(browser.selectedFile(), ComicLayout::allLayouts().at(3));
    const int columns = modelOf(browser)->itemsPerRow();
    selection.clear();
    QStringList seen;
    // Records selectedFile when each signal arrives, proving the reset is done before listeners
    // are told.
    connect(&browser, &LayoutBrowser::selectionChanged, this, [&] { seen << browser.selectedFile(); });

    // One extra pixel keeps the column count, so the reset comes from the resize itself and not
    // from a changed grid.
    browser.resize(browser.width() + 1, browser.height());
    QCOMPARE(modelOf(browser)->itemsPerRow(), columns);
    QCOMPARE(selection.count(), 1);
    QCOMPARE(seen, QStringList{QString()});
    QVERIFY(!tableOf(browser)->currentIndex().isValid());
}

void TestLayoutBrowser::orientation()
{
    LayoutBrowser browser;
    browser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&browser));
    clickCell(browser, 0, 2);
    QSignalSpy orientation(&browser, &LayoutBrowser::orientationChanged);
    QSignalSpy selection(&browser, &LayoutBrowser::selectionChanged);

    // The first call goes through the meta-object to prove setOrientation is a slot; the second,
    // with the same value, must not signal again.
    QVERIFY(QMetaObject::invokeMethod(&browser, "setOrientation", Q_ARG(int, 1)));
    browser.setOrientation(1);
    QCOMPARE(orientation.count(), 1);
    QCOMPARE(orientation.first().first().toInt(), 1);
    QCOMPARE(browser.property("orientation").toInt(), 1);
    // Orientation changes only the previews; the current cell and its file stay.
    QCOMPARE(selection.count(), 0);
    QCOMPARE(browser.selectedFile(), ComicLayout::allLayouts().at(2));

    // Writing the property goes through the same setter, so the change back to 0 signals too.
    browser.setProperty("orientation", 0);
    QCOMPARE(orientation.count(), 2);
    QCOMPARE(browser.orientation(), 0);
}

QTEST_MAIN(TestLayoutBrowser)
#include "tst_layoutbrowser.moc"
