/*
 * Checks PageSetupWidget, a form for choosing a finished size, a manuscript size, resolution,
 * orientation and bleed width. The tests reach its child widgets through their object names and
 * drive its combo and spin boxes as a user would. The helpers at the top find children by name,
 * pick entries with -1 as the last one, and read back the two sizes the widget reports. Each
 * data-driven slot pairs a _data table of choices with a test that applies them to a fresh widget.
 * It then compares the sizes, validity, the cutting-mark group's state and the text of the
 * Automatic entry. Translation and paper-table cases install a Catalogue translator or a resource
 * collection only while the widget is constructed, so the texts and tables the widget reads at
 * that moment are the ones under test.
 */
#include "pagesetupwidget.h"
#include "ui_pagesetupwidget.h"

#include <QResource>
#include <QTranslator>
#include <QtTest>

namespace {

const QString custom = QStringLiteral("Custom\u2026");

template<typename T>
T *part(const PageSetupWidget &setup, const char *name)
{
    // qFatal ends the whole test process, so a renamed or removed child stops the run at once
    // instead of failing one row through a null pointer.
    T *widget = setup.findChild<T *>(QLatin1String(name));
    if (!widget)
        qFatal("no %s in the page setup", name);
    return widget;
}

QComboBox *combo(const PageSetupWidget &setup, const char *name)
{
    return part<QComboBox>(setup, name);
}

QSpinBox *spin(const PageSetupWidget &setup, const char *name)
{
    return part<QSpinBox>(setup, name);
}

// Index -1 stands for the last entry, "Custom…".
void pick(QComboBox *box, int index)
{
    // count() + index turns -1 into count() - 1, for example 12 - 1 = 11 in the initial
    // finished-size box, its Custom entry.
    box->setCurrentIndex(index < 0 ? box->count() + index : index);
}

bool shown(const PageSetupWidget &setup, const char *name)
{
    // isVisibleTo asks whether the widget would be visible once the setup is shown, so the check
    // works on a setup that was never put on screen.
    return part<QWidget>(setup, name)->isVisibleTo(&setup);
}

QString automaticText(const PageSetupWidget &setup)
{
    // Entry 0 of the manuscript box is the Automatic entry, whose text carries the derived size.
    return combo(setup, "comboBox_manuscriptSize")->itemText(0);
}

QSize finished(const PageSetupWidget &setup)
{
    return QSize(setup.finishedWidth(), setup.finishedHeight());
}

QSize manuscript(const PageSetupWidget &setup)
{
    return QSize(setup.manuscriptWidth(), setup.manuscriptHeight());
}

// Stands in for a catalogue: gives its texts in the page setup's context.
class Catalogue : public QTranslator
{
public:
    explicit Catalogue(QHash<QString, QString> texts) : texts(std::move(texts)) {}
    // Reports itself as holding texts, since no file is ever loaded into it.
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        // Only the PageSetupWidget context is answered. For any other context, or for a text
        // missing from the table, the null QString leaves the source text in place.
        if (qstrcmp(context, "PageSetupWidget") != 0)
            return QString();
        return texts.value(QString::fromUtf8(sourceText));
    }

private:
    QHash<QString, QString> texts;
};

} // namespace

using Action = std::function<void(PageSetupWidget &)>;
// Lets userActions_data store callables in a column of type Action.
Q_DECLARE_METATYPE(Action)

class TestPageSetupWidget : public QObject
{
    Q_OBJECT

private slots:
    void form();
    void initialState();
    void unusedWidgetsLeaveTheForm();
    void derivedSizes_data();
    void derivedSizes();
    void customResolution();
    void userActions_data();
    void userActions();
    void refreshComesBeforeTheSignals();
    void shownTextsAreParsed();
    void missingTable();
    void paperTables_data();
    void paperTables();
};

void TestPageSetupWidget::form()
{
    // Builds the bare generated form without the PageSetupWidget logic, so these checks see the
    // layout as designed, before the widget fills or removes anything.
    QWidget form;
    Ui::PageSetupWidget ui;
    ui.setupUi(&form);

    QCOMPARE(form.objectName(), QStringLiteral("PageSetupWidget"));
    QCOMPARE(ui.verticalLayout->spacing(), 12);
    QCOMPARE(ui.verticalLayout->contentsMargins(), QMargins());
    QCOMPARE(ui.verticalLayout_2->contentsMargins(), QMargins());
    QCOMPARE(ui.horizontalLayout_2->contentsMargins(), QMargins());
    QCOMPARE(ui.groupBox_paper->title(), QStringLiteral("Paper"));
    QCOMPARE(ui.groupBox_cropMarkings->title(), QStringLiteral("Cutting Marks"));
    QCOMPARE(ui.label->text(), QStringLiteral("x"));
    QCOMPARE(ui.label_2->text(), QStringLiteral("x"));

    // Each label's mnemonic must lead to the field on its row; labels[i] holds the expected text
    // for buddies[i].
    const QList<QPair<QLabel *, QWidget *>> buddies{
        {ui.label_finishedSize, ui.comboBox_finishedSize}, {ui.label_manuscriptSize, ui.comboBox_manuscriptSize},
        {ui.label_resolution, ui.comboBox_resolution},     {ui.label_colors, ui.comboBox_colors},
        {ui.label_orientatation, ui.comboBox_orientation}, {ui.label_bleedWidth, ui.comboBox_bleedWidth},
        {ui.label_author, ui.lineEdit_author},             {ui.label_title, ui.lineEdit_title},
        {ui.label_pageNumber, ui.spinBox_pageNumber}};
    const QStringList labels{"&Finished Size:", "&Manuscript Size:", "&Resolution:", "&Colors:", "&Orientation:",
                             "&Bleed Width:",   "&Author:",          "&Title:",      "&Page Number:"};
    for (int i = 0; i < buddies.size(); ++i) {
        QCOMPARE(buddies[i].first->text(), labels[i]);
        QCOMPARE(buddies[i].first->buddy(), buddies[i].second);
    }

    // minimum, maximum, value, suffix
    const QList<QPair<QSpinBox *, QVariantList>> spinBoxes{
        {ui.spinBox_customFinishedWidth, {1, 9999, 1, " mm"}},
        {ui.spinBox_customFinishedHeight, {1, 9999, 1, " mm"}},
        {ui.spinBox_customManuscriptWidth, {1, 9999, 1, " mm"}},
        {ui.spinBox_customManuscriptHeight, {1, 9999, 1, " mm"}},
        {ui.spinBox_customResolution, {1, 9999, 300, " ppi"}},
        {ui.spinBox_customBleedWidth, {1, 10, 5, " mm"}},
        {ui.spinBox_pageNumber, {0, 99, 0, ""}}};
    for (const auto &box : spinBoxes) {
        // The four values are compared as one list, so a failure prints all of them; the page
        // number box is left out of the size-policy check.
        QCOMPARE((QVariantList{box.first->minimum(), box.first->maximum(), box.first->value(), box.first->suffix()}),
                 box.second);
        if (box.first != ui.spinBox_pageNumber) {
            QCOMPARE(box.first->sizePolicy().horizontalPolicy(), QSizePolicy::MinimumExpanding);
            QCOMPARE(box.first->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
        }
    }

    auto entries = [](const QComboBox *box) {
        QStringList texts;
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
        return texts;
    };
    QCOMPARE(entries(ui.comboBox_resolution),
             (QStringList{"150 ppi", "300 ppi", "350 ppi", "600 ppi", "1200 ppi", custom}));
    QCOMPARE(ui.comboBox_resolution->currentIndex(), 1);
    QCOMPARE(entries(ui.comboBox_colors), (QStringList{"Greyscale (8 Bits)", "RGB (8 Bits)"}));
    QCOMPARE(entries(ui.comboBox_orientation), (QStringList{"Portrait", "Landscape"}));
    QCOMPARE(ui.comboBox_orientation->currentIndex(), 0);
    QCOMPARE(entries(ui.comboBox_bleedWidth), (QStringList{"3 mm", "5 mm", custom}));
    QCOMPARE(ui.comboBox_bleedWidth->currentIndex(), 1);
    // The size boxes are empty in the form; PageSetupWidget fills them from its paper table,
    // giving the 12 and 13 entries seen in initialState.
    QCOMPARE(ui.comboBox_finishedSize->count(), 0);
    QCOMPARE(ui.comboBox_manuscriptSize->count(), 0);

    const QList<QWidget *> tabOrder{ui.comboBox_finishedSize, ui.spinBox_customFinishedWidth,
                                    ui.spinBox_customFinishedHeight, ui.comboBox_colors,
                                    ui.comboBox_orientation, ui.comboBox_bleedWidth,
                                    ui.lineEdit_author, ui.lineEdit_title, ui.spinBox_pageNumber};
    // Follows the focus chain from each listed widget and skips widgets that take no focus, as
    // well as the widget's own children such as a spin box's line edit. The next widget reached
    // must be the next one in the list.
    for (int i = 0; i + 1 < tabOrder.size(); ++i) {
        QWidget *next = tabOrder[i]->nextInFocusChain();
        while (next->focusPolicy() == Qt::NoFocus || tabOrder[i]->isAncestorOf(next))
            next = next->nextInFocusChain();
        QCOMPARE(next, tabOrder[i + 1]);
    }

    // Pins a few widgets to their rows and layout positions.
    QCOMPARE(ui.formLayout->itemAt(3, QFormLayout::LabelRole)->widget(), ui.label_colors);
    QCOMPARE(ui.formLayout->itemAt(4, QFormLayout::FieldRole)->widget(), ui.comboBox_orientation);
    QCOMPARE(ui.formLayout_2->itemAt(0, QFormLayout::FieldRole)->widget(), ui.widget_4);
    QCOMPARE(ui.verticalLayout_3->itemAt(1)->widget(), ui.widget_customManuscriptSize);
    QCOMPARE(ui.horizontalLayout->itemAt(2)->widget(), ui.spinBox_customFinishedHeight);
}

void TestPageSetupWidget::initialState()
{
    PageSetupWidget setup;
    QCOMPARE(finished(setup), QSize(220, 310));
    // The automatic manuscript size is the finished size plus twice the bleed plus 20 mm: 220 +
    // 2·5 + 20 = 250 and 310 + 10 + 20 = 340. Every derivedSizes row follows the same sum.
    QCOMPARE(manuscript(setup), QSize(250, 340));
    QCOMPARE(setup.resolution(), 300);
    QCOMPARE(setup.bleedWidth(), 5);
    QVERIFY(setup.isValid());
    QVERIFY(part<QGroupBox>(setup, "groupBox_cropMarkings")->isEnabled());
    // No custom widget shows while no Custom entry is current.
    for (const char *name : {"widget_customFinishedSize", "widget_customManuscriptSize", "spinBox_customResolution",
                             "spinBox_customBleedWidth"})
        QVERIFY2(!shown(setup, name), name);

    const QComboBox *finishedBox = combo(setup, "comboBox_finishedSize");
    const QComboBox *manuscriptBox = combo(setup, "comboBox_manuscriptSize");
    QCOMPARE(finishedBox->count(), 12);
    // The manuscript box has one entry more than the finished box, the Automatic entry at 0, so
    // its table entries sit one index higher: ISO A4 is 2 in one box and 3 in the other.
    QCOMPARE(manuscriptBox->count(), 13);
    QCOMPARE(finishedBox->currentIndex(), 0);
    QCOMPARE(manuscriptBox->currentIndex(), 0);
    QCOMPARE(finishedBox->itemText(0), QStringLiteral("Commercial (220 mm x 310 mm)"));
    QCOMPARE(finishedBox->itemText(2), QStringLiteral("ISO A4 (210 mm x 297 mm)"));
    QCOMPARE(finishedBox->itemText(10), QStringLiteral("Postcard (100 mm x 148 mm)"));
    QCOMPARE(finishedBox->itemText(11), custom);
    QCOMPARE(manuscriptBox->itemText(0), QStringLiteral("Automatic (250 mm x 340 mm)"));
    QCOMPARE(manuscriptBox->itemText(3), QStringLiteral("ISO A4 (210 mm x 297 mm)"));
    QCOMPARE(manuscriptBox->itemText(12), custom);
}

void TestPageSetupWidget::unusedWidgetsLeaveTheForm()
{
    PageSetupWidget setup;
    // Shown so that visibility is real. The listed widgets must be gone from the widget tree, not
    // merely hidden, yet the getters for author, title and page number still answer empty or 0.
    setup.show();
    for (const char *name : {"label_colors", "comboBox_colors", "label_author", "lineEdit_author", "label_title",
                             "lineEdit_title", "label_pageNumber", "spinBox_pageNumber"})
        QVERIFY2(!setup.findChild<QWidget *>(QLatin1String(name)), name);
    QVERIFY(shown(setup, "comboBox_orientation"));
    QVERIFY(shown(setup, "comboBox_bleedWidth"));
    QCOMPARE(setup.author(), QString());
    QCOMPARE(setup.title(), QString());
    QCOMPARE(setup.pageNumber(), 0);
}

// One row's picks are indices into the finished, manuscript, orientation and bleed boxes, where -1
// selects Custom. A custom size left invalid, or a customBleed of 0, leaves that spin box at its
// form value.
struct Choice
{
    int finished = 0;
    int manuscript = 0;
    int orientation = 0;
    // Index 1 is the 5 mm entry, the form's default.
    int bleed = 1;
    QSize customFinished;
    QSize customManuscript;
    int customBleed = 0;
};
Q_DECLARE_METATYPE(Choice)

void TestPageSetupWidget::derivedSizes_data()
{
    QTest::addColumn<Choice>("choice");
    QTest::addColumn<QSize>("finished");
    QTest::addColumn<QSize>("manuscript");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<bool>("cuttingMarks");
    QTest::addColumn<QString>("automatic");

    Choice choice;
    choice.finished = 2;
    choice.orientation = 1;
    // Landscape swaps the table size, so A4 210 x 297 becomes 297 x 210; the Automatic entry then
    // adds 30 mm to each side, giving 327 x 240.
    QTest::newRow("landscape A4, automatic")
        << choice << QSize(297, 210) << QSize(327, 240) << true << true << "Automatic (327 mm x 240 mm)";

    choice = Choice();
    choice.finished = -1;
    choice.customFinished = QSize(182, 257);
    choice.orientation = 1;
    QTest::newRow("custom finished size trades places in landscape")
        << choice << QSize(257, 182) << QSize(287, 212) << true << true << "Automatic (287 mm x 212 mm)";

    choice = Choice();
    choice.finished = 2;
    choice.orientation = 1;
    choice.manuscript = -1;
    choice.customManuscript = QSize(210, 297);
    // A custom manuscript is taken as typed even in landscape. Being 210 wide against a 297-wide
    // finished size, it is invalid and the cutting marks are off, while the Automatic text still
    // shows the landscape size.
    QTest::newRow("custom manuscript size keeps its places in landscape")
        << choice << QSize(297, 210) << QSize(210, 297) << false << false << "Automatic (327 mm x 240 mm)";

    choice = Choice();
    choice.finished = 2;
    choice.manuscript = 3;
    // Equal sizes are valid, yet the cutting-mark group is disabled; in these rows it is enabled
    // only where the manuscript exceeds the finished size on both sides.
    QTest::newRow("equal sizes are valid without cutting marks")
        << choice << QSize(210, 297) << QSize(210, 297) << true << false << "Automatic (240 mm x 327 mm)";

    choice = Choice();
    choice.bleed = 0;
    QTest::newRow("bleed 3 mm")
        << choice << QSize(220, 310) << QSize(246, 336) << true << true << "Automatic (246 mm x 336 mm)";

    choice = Choice();
    choice.bleed = -1;
    choice.customBleed = 10;
    // customBleed 10 is the spin box's maximum: 220 + 2·10 + 20 = 260.
    QTest::newRow("custom bleed at its maximum")
        << choice << QSize(220, 310) << QSize(260, 350) << true << true << "Automatic (260 mm x 350 mm)";

    choice = Choice();
    choice.manuscript = 6;
    QTest::newRow("automatic entry keeps the automatic size")
        << choice << QSize(220, 310) << QSize(250, 353) << true << true << "Automatic (250 mm x 340 mm)";

    choice = Choice();
    choice.manuscript = 6;
    choice.orientation = 1;
    QTest::newRow("table manuscript trades places in landscape")
        << choice << QSize(310, 220) << QSize(353, 250) << true << true << "Automatic (340 mm x 250 mm)";

    choice = Choice();
    choice.manuscript = 7;
    QTest::newRow("manuscript narrower than the finished size")
        << choice << QSize(220, 310) << QSize(176, 250) << false << false << "Automatic (250 mm x 340 mm)";

    choice = Choice();
    choice.manuscript = -1;
    QTest::newRow("custom manuscript at its minimum")
        << choice << QSize(220, 310) << QSize(1, 1) << false << false << "Automatic (250 mm x 340 mm)";
}

void TestPageSetupWidget::derivedSizes()
{
    QFETCH(Choice, choice);
    PageSetupWidget setup;
    // Spin boxes get their values before any combo changes and the orientation is picked last, so
    // the sizes compared are those with every choice in place.
    if (choice.customFinished.isValid()) {
        spin(setup, "spinBox_customFinishedWidth")->setValue(choice.customFinished.width());
        spin(setup, "spinBox_customFinishedHeight")->setValue(choice.customFinished.height());
    }
    if (choice.customManuscript.isValid()) {
        spin(setup, "spinBox_customManuscriptWidth")->setValue(choice.customManuscript.width());
        spin(setup, "spinBox_customManuscriptHeight")->setValue(choice.customManuscript.height());
    }
    // 0 means no custom bleed, since the spin box's range starts at 1.
    if (choice.customBleed)
        spin(setup, "spinBox_customBleedWidth")->setValue(choice.customBleed);
    pick(combo(setup, "comboBox_finishedSize"), choice.finished);
    pick(combo(setup, "comboBox_manuscriptSize"), choice.manuscript);
    pick(combo(setup, "comboBox_bleedWidth"), choice.bleed);
    pick(combo(setup, "comboBox_orientation"), choice.orientation);

    QTEST(finished(setup), "finished");
    QTEST(manuscript(setup), "manuscript");
    QTEST(setup.isValid(), "valid");
    QTEST(part<QGroupBox>(setup, "groupBox_cropMarkings")->isEnabled(), "cuttingMarks");
    QTEST(automaticText(setup), "automatic");
    // A custom widget shows exactly when its box's Custom entry (-1) is current.
    QCOMPARE(shown(setup, "widget_customFinishedSize"), choice.finished == -1);
    QCOMPARE(shown(setup, "widget_customManuscriptSize"), choice.manuscript == -1);
    QCOMPARE(shown(setup, "spinBox_customBleedWidth"), choice.bleed == -1);
}

void TestPageSetupWidget::customResolution()
{
    PageSetupWidget setup;
    // Entry 4 is 1200 ppi.
    pick(combo(setup, "comboBox_resolution"), 4);
    QCOMPARE(setup.resolution(), 1200);

    pick(combo(setup, "comboBox_resolution"), -1);
    QVERIFY(shown(setup, "spinBox_customResolution"));
    // Custom starts from the spin box's form value of 300.
    QCOMPARE(setup.resolution(), 300);
    spin(setup, "spinBox_customResolution")->setValue(450);
    QCOMPARE(setup.resolution(), 450);

    pick(combo(setup, "comboBox_resolution"), 0);
    QVERIFY(!shown(setup, "spinBox_customResolution"));
    QCOMPARE(setup.resolution(), 150);
    // Leaving Custom hides the spin box but keeps its value.
    QCOMPARE(spin(setup, "spinBox_customResolution")->value(), 450);
}

void TestPageSetupWidget::userActions_data()
{
    QTest::addColumn<Action>("action");
    QTest::addColumn<bool>("refresh");
    QTest::addColumn<int>("changed");
    QTest::addColumn<QVariantList>("orientations");

    // Each helper captures the name and number by value, so the action still works when it runs
    // after userActions_data has returned.
    auto pickEntry = [](const char *name, int index) {
        return Action([=](PageSetupWidget &setup) { pick(combo(setup, name), index); });
    };
    auto setValue = [](const char *name, int value) {
        return Action([=](PageSetupWidget &setup) { spin(setup, name)->setValue(value); });
    };
    // Columns: whether the Automatic text was rewritten, how often changed was emitted, and the
    // arguments of orientationChanged.
    QTest::newRow("finished size") << pickEntry("comboBox_finishedSize", 3) << true << 1 << QVariantList();
    QTest::newRow("manuscript size") << pickEntry("comboBox_manuscriptSize", 2) << true << 1 << QVariantList();
    QTest::newRow("resolution") << pickEntry("comboBox_resolution", 3) << true << 1 << QVariantList();
    QTest::newRow("orientation") << pickEntry("comboBox_orientation", 1) << true << 1 << QVariantList{1};
    // A bleed change is expected to refresh the sizes without emitting changed; the custom bleed
    // row expects the same.
    QTest::newRow("bleed width") << pickEntry("comboBox_bleedWidth", 0) << true << 0 << QVariantList();
    QTest::newRow("custom finished width") << setValue("spinBox_customFinishedWidth", 90) << true << 1 << QVariantList();
    QTest::newRow("custom finished height") << setValue("spinBox_customFinishedHeight", 90) << true << 1 << QVariantList();
    QTest::newRow("custom manuscript width") << setValue("spinBox_customManuscriptWidth", 90) << true << 1 << QVariantList();
    QTest::newRow("custom manuscript height") << setValue("spinBox_customManuscriptHeight", 90) << true << 1 << QVariantList();
    QTest::newRow("custom bleed width") << setValue("spinBox_customBleedWidth", 8) << true << 0 << QVariantList();
    // A custom resolution neither refreshes nor signals.
    QTest::newRow("custom resolution") << setValue("spinBox_customResolution", 72) << false << 0 << QVariantList();
    // Entry 0 is already current, so QComboBox reports no index change and nothing follows.
    QTest::newRow("entry already current") << pickEntry("comboBox_finishedSize", 0) << false << 0 << QVariantList();
}

void TestPageSetupWidget::userActions()
{
    QFETCH(Action, action);
    PageSetupWidget setup;
    // One round trip through landscape ends in portrait; any signals it caused arrive before the
    // spies exist.
    pick(combo(setup, "comboBox_orientation"), 1);
    pick(combo(setup, "comboBox_orientation"), 0);
    // A text the refresh always rewrites, so it shows whether the refresh ran.
    combo(setup, "comboBox_manuscriptSize")->setItemText(0, QStringLiteral("probe"));
    QSignalSpy changed(&setup, &PageSetupWidget::changed);
    QSignalSpy orientation(&setup, &PageSetupWidget::orientationChanged);

    action(setup);

    // A refresh replaces "probe" with the computed Automatic text.
    QTEST(automaticText(setup) != QLatin1String("probe"), "refresh");
    QTEST(int(changed.count()), "changed");
    QVariantList orientations;
    // Each spy entry is one emission's argument list, and its first argument is the new
    // orientation.
    for (const QVariantList &arguments : orientation)
        orientations << arguments.first();
    QTEST(orientations, "orientations");
}

void TestPageSetupWidget::refreshComesBeforeTheSignals()
{
    PageSetupWidget setup;
    QStringList seen;
    // Records the Automatic text at the moment changed arrives, which shows whether the sizes were
    // already recomputed.
    connect(&setup, &PageSetupWidget::changed, this, [&] { seen << "changed " + automaticText(setup); });
    connect(&setup, &PageSetupWidget::orientationChanged, this,
            [&](int orientation) { seen << QStringLiteral("orientation %1").arg(orientation); });

    pick(combo(setup, "comboBox_orientation"), 1);
    // Landscape Commercial: 310 x 220 plus 30 mm gives 340 x 250, and changed comes before
    // orientationChanged.
    QCOMPARE(seen, (QStringList{"changed Automatic (340 mm x 250 mm)", "orientation 1"}));
}

void TestPageSetupWidget::shownTextsAreParsed()
{
    // Translated texts are parsed for their number: "7 Millimeter" gives a bleed of 7, while "ppi:
    // 300", whose number does not lead, gives 0.
    Catalogue catalogue({{"5 mm", "7 Millimeter"},
                         {"300 ppi", "ppi: 300"},
                         {"Commercial", "Handel"},
                         {"Automatic", "Automatisch"}});
    QCoreApplication::installTranslator(&catalogue);
    PageSetupWidget setup;
    // Installed only while the widget is built; removing it afterwards shows that the widget keeps
    // the texts it read at that time.
    QCoreApplication::removeTranslator(&catalogue);

    QCOMPARE(setup.bleedWidth(), 7);
    QCOMPARE(setup.resolution(), 0);
    // Bleed 7: 220 + 14 + 20 = 254 and 310 + 14 + 20 = 344.
    QCOMPARE(manuscript(setup), QSize(254, 344));
    QCOMPARE(automaticText(setup), QStringLiteral("Automatisch (254 mm x 344 mm)"));
    QCOMPARE(combo(setup, "comboBox_finishedSize")->itemText(0), QStringLiteral("Handel (220 mm x 310 mm)"));
}

void TestPageSetupWidget::missingTable()
{
    // Unregisters the compiled-in resources so the widget finds no paper table, then registers
    // them again right after construction for the tests that follow.
    Q_CLEANUP_RESOURCE(panelsmith);
    PageSetupWidget setup;
    Q_INIT_RESOURCE(panelsmith);

    const QComboBox *finishedBox = combo(setup, "comboBox_finishedSize");
    const QComboBox *manuscriptBox = combo(setup, "comboBox_manuscriptSize");
    // Without a table only Custom remains in the finished box, so its spin boxes show their
    // minimum of 1 x 1, and the automatic manuscript is 1 + 10 + 20 = 31 on each side.
    QCOMPARE(finishedBox->count(), 1);
    QCOMPARE(finishedBox->itemText(0), custom);
    QCOMPARE(manuscriptBox->count(), 2);
    QCOMPARE(manuscriptBox->itemText(0), QStringLiteral("Automatic (31 mm x 31 mm)"));
    QCOMPARE(manuscriptBox->itemText(1), custom);
    QVERIFY(shown(setup, "widget_customFinishedSize"));
    QVERIFY(!shown(setup, "widget_customManuscriptSize"));
    QCOMPARE(finished(setup), QSize(1, 1));
    QCOMPARE(manuscript(setup), QSize(31, 31));
    QVERIFY(setup.isValid());

    pick(combo(setup, "comboBox_manuscriptSize"), -1);
    QCOMPARE(manuscript(setup), QSize(1, 1));
    QVERIFY(setup.isValid());
    // A Custom manuscript of 1 x 1 equals the finished size, so it is valid and the cutting marks
    // are disabled.
    QVERIFY(!part<QGroupBox>(setup, "groupBox_cropMarkings")->isEnabled());
}

void TestPageSetupWidget::paperTables_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QList<QSize>>("sizes");

    // "Commercial" is translated to a name with place markers; members that
    // are missing, fractional or text read as 0, and 210.0 is whole.
    QTest::newRow("odd rows") << "oddrows"
                              << QStringList{"Handel %1 %2 (220 mm x 310 mm)", "Trimmed %3 (0 mm x 210 mm)",
                                             "Tall (0 mm x 300 mm)", "Typed (0 mm x 280 mm)", " (90 mm x 120 mm)",
                                             custom}
                              << QList<QSize>{{220, 310}, {0, 210}, {0, 300}, {0, 280}, {90, 120}, {1, 1}};
    // A table that is not JSON, or whose root is an object, leaves only the Custom entry with its
    // 1 x 1 minimum.
    QTest::newRow("not JSON") << "notjson" << QStringList{custom} << QList<QSize>{{1, 1}};
    QTest::newRow("object as root") << "objectroot" << QStringList{custom} << QList<QSize>{{1, 1}};
}

// Each entry of a paper table in place of the built-in one: its text in
// both size boxes and the size it gives as finished and as manuscript size.
void TestPageSetupWidget::paperTables()
{
    QFETCH(QString, table);
    QFETCH(QStringList, entries);
    QFETCH(QList<QSize>, sizes);

    // The translation carries %1 and %2, and the expected entry shows them unfilled.
    Catalogue catalogue({{"Commercial", "Handel %1 %2"}});
    QCoreApplication::installTranslator(&catalogue);
    const QString collection = QStringLiteral(PAPER_TABLES_DIR "/%1.rcc").arg(table);
    // The built-in resources are swapped for the row's collection only while the widget is built.
    // Both are restored before QVERIFY2, which returns early on failure.
    Q_CLEANUP_RESOURCE(panelsmith);
    const bool registered = QResource::registerResource(collection);
    PageSetupWidget setup;
    QResource::unregisterResource(collection);
    Q_INIT_RESOURCE(panelsmith);
    QCoreApplication::removeTranslator(&catalogue);
    QVERIFY2(registered, qPrintable(collection));

    QComboBox *finishedBox = combo(setup, "comboBox_finishedSize");
    QComboBox *manuscriptBox = combo(setup, "comboBox_manuscriptSize");
    QStringList finishedTexts;
    for (int i = 0; i < finishedBox->count(); ++i)
        finishedTexts << finishedBox->itemText(i);
    QStringList manuscriptTexts;
    // Starts at 1 to skip the Automatic entry, so both lists hold the same table rows.
    for (int i = 1; i < manuscriptBox->count(); ++i)
        manuscriptTexts << manuscriptBox->itemText(i);
    QCOMPARE(finishedTexts, entries);
    QCOMPARE(manuscriptTexts, entries);

    for (int entry = 0; entry < sizes.size(); ++entry) {
        // Finished entry i and manuscript entry i + 1 are the same table row, so both sizes must
        // match; the last row is Custom at 1 x 1.
        pick(finishedBox, entry);
        pick(manuscriptBox, entry + 1);
        QCOMPARE(finished(setup), sizes.at(entry));
        QCOMPARE(manuscript(setup), sizes.at(entry));
    }
}

// Runs each private slot in declaration order, with each _data slot before its test.
QTEST_MAIN(TestPageSetupWidget)
#include "tst_pagesetupwidget.moc"
