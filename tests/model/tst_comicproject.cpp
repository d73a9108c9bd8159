/*
 * Tests ComicProject, which holds an author, a title, a folder name and an ordered list of shared
 * ComicPage pointers, together with its INI-based save and load. init() gives each test a fresh
 * temporary folder and a two-row layout file. The page() and project() helpers build pages whose
 * values are all derived from their number, so a loaded page can be matched with the page that was
 * saved. The tests cover the meta-object shape, setter signals, page insertion and removal, copy
 * and assignment, the project file text, how page groups are named and ordered, and files that are
 * damaged or malformed. Further tests make saving fail through a file-size limit, a full disk, or
 * something that is not a regular file standing where the project file goes, and check that the
 * old file and the folder stay exactly as they were.
 */
#include "comicproject.h"
#include "fileaccesswatch.h"
#include "filesystemlimits.h"
#include "fixtures.h"
#include "sanitizers.h"
#include "testfiles.h"

#include <QtTest>

#include <cmath>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

// Qt Test runs every private slot as a test function and calls init() before each one; a slot
// named foo_data() fills the rows that QFETCH reads in foo(), and foo() runs once per row.
class TestComicProject : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void metaObject();
    void setters_data();
    void setters();

    void insertPage_data();
    void insertPage();
    void insertPageForms();
    void removePage();

    void copyIsDeep();
    void assignKeepsIdentity();
    void copyOfChildPages();
    void nullEntriesAndPagesWithoutLayout();

    void projectFileText();
    void groupNames_data();
    void groupNames();
    void roundTrip_data();
    void roundTrip();
    void pageGroupsInOrder_data();
    void pageGroupsInOrder();
    void loadsThePageGroupsFound_data();
    void loadsThePageGroupsFound();
    void loadDamagedFileThenSave_data();
    void loadDamagedFileThenSave();
    void loadMissingFile();
    void saveFolderChoice();
    void saveClearsTheFile();
    void saveReportsWriteFailure();
    void saveOverMalformedFile_data();
    void saveOverMalformedFile();
    void readWholeIniFileFindsEveryCut();
    void readWholeIniFileFindsDamage_data();
    void readWholeIniFileFindsDamage();
    void saveUnderFileSizeLimit_data();
    void saveUnderFileSizeLimit();
    void saveOnFullDisk_data();
    void saveOnFullDisk();
    void projectFileNotRegular_data();
    void projectFileNotRegular();

    void indexInProject();

private:
    QString readProjectFile(const QString &folder);
    QSharedPointer<ComicPage> page(int number);
    QSharedPointer<ComicProject> project(const QString &author, int pageCount);
    QByteArray savedText(const ComicProject &project);
    static QVariantMap writeIni(ComicProject &project, const QString &fileName);

    // Replaced in init(), so the previous test's folder is deleted and every test starts in an
    // empty one.
    QScopedPointer<QTemporaryDir> m_dir;
    // Full path of two.json inside m_dir; every layout loaded from it has two frames, as roundTrip
    // and loadsThePageGroupsFound check.
    QString m_layout;
};

void TestComicProject::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    // Written fresh for each test, since the folder it lived in was removed along with the old
    // QTemporaryDir.
    m_layout = writeFixture(m_dir->path(), "two.json", rowsLayout(2));
}

QString TestComicProject::readProjectFile(const QString &folder)
{
    // The project file always has this fixed name inside the project folder; every check on saved
    // text reads this path.
    QFile file(folder + "/Panelsmith.ini");
    // A file that is missing or cannot be read gives a null string, so a following contains()
    // check fails instead of the test stopping.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // Latin-1 maps each byte to one character, so escaped INI text such as @Variant(...) can be
    // compared byte for byte.
    return QString::fromLatin1(file.readAll());
}

// A page whose every value tells its number.
QSharedPointer<ComicPage> TestComicProject::page(int number)
{
    // Orientation alternates with parity, taking enum value 1 for odd numbers and 0 for even ones.
    // For page(3): margins 0.3, line strength 0.25, binding 103x203, manuscript 303x403, bleed 3,
    // resolution 75.
    auto result = QSharedPointer<ComicPage>::create(m_layout, ComicLayout::Orientation(number % 2));
    result->layout()->setMargins(number * 0.1f);
    result->layout()->setLineStrength(1.0f / (number + 1));
    result->setBindingSize(QSize(100 + number, 200 + number));
    result->setManuscriptSize(QSize(300 + number, 400 + number));
    // The modulo keeps the bleed between 0 and 6, so page(12) has bleed 5.
    result->setBleedWidth(number % 7);
    result->setResolution(72 + number);
    return result;
}

QSharedPointer<ComicProject> TestComicProject::project(const QString &author, int pageCount)
{
    // Pages are appended in order with index -1, so pages().at(i) is page(i + 1). The title
    // becomes, for example, "Anna and the Night Shift", which the damage tests cut into.
    auto result = QSharedPointer<ComicProject>::create();
    result->setAuthor(author);
    result->setTitle(author + " and the Night Shift");
    for (int i = 1; i <= pageCount; ++i)
        result->insertPage(page(i), -1);
    return result;
}

// The project file that `project` gives where nothing stands in the way.
QByteArray TestComicProject::savedText(const ComicProject &project)
{
    // The save runs on a copy because the argument is const. The result is empty when the
    // temporary folder cannot be made or the save fails, and callers catch that through the size
    // they check.
    QTemporaryDir folder;
    ComicProject copy(project);
    if (!folder.isValid() || !copy.save(folder.path()))
        return QByteArray();
    return fileContents(folder.filePath("Panelsmith.ini"));
}

// Writes the project into the INI file `fileName` and returns the values written.
QVariantMap TestComicProject::writeIni(ComicProject &project, const QString &fileName)
{
    // The QSettings overload of save writes into this object. Reading every key back gives the
    // values the file text must hold, and readWholeIniFile compares against them. Callers read the
    // file only after this returns.
    const auto settings = QSharedPointer<QSettings>::create(fileName, QSettings::IniFormat);
    project.save(settings);
    QVariantMap values;
    for (const QString &key : settings->allKeys())
        values.insert(key, settings->value(key));
    return values;
}

void TestComicProject::metaObject()
{
    // Methods and properties from the offset onward are ComicProject's own, in declaration order,
    // so the test fixes both their number and their order.
    const QMetaObject *mo = &ComicProject::staticMetaObject;
    const QList<QPair<QMetaMethod::MethodType, QByteArray>> methods = {
        {QMetaMethod::Signal, "changed()"},
        {QMetaMethod::Signal, "foldernameChanged(QString)"},
        {QMetaMethod::Signal, "authorChanged(QString)"},
        {QMetaMethod::Signal, "titleChanged(QString)"},
        {QMetaMethod::Slot, "setFoldername(QString)"},
        {QMetaMethod::Slot, "setAuthor(QString)"},
        {QMetaMethod::Slot, "setTitle(QString)"},
    };
    QCOMPARE(mo->methodCount() - mo->methodOffset(), methods.size());
    for (int i = 0; i < methods.size(); ++i) {
        const QMetaMethod method = mo->method(mo->methodOffset() + i);
        QCOMPARE(method.methodSignature(), methods.at(i).second);
        QCOMPARE(method.methodType(), methods.at(i).first);
    }
    const QList<QByteArray> properties = {"foldername", "author", "title"};
    QCOMPARE(mo->propertyCount() - mo->propertyOffset(), properties.size());
    for (int i = 0; i < properties.size(); ++i) {
        const QMetaProperty property = mo->property(mo->propertyOffset() + i);
        QCOMPARE(QByteArray(property.name()), properties.at(i));
        QCOMPARE(property.type(), QVariant::String);
        QVERIFY(property.isWritable());
        QVERIFY(!property.isResettable());
        // Entry 0 of methods is changed(), so property i is notified by entry i + 1: foldername by
        // foldernameChanged, author by authorChanged, title by titleChanged.
        QCOMPARE(property.notifySignal().methodSignature(), methods.at(i + 1).second);
    }
}

void TestComicProject::setters_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::newRow("foldername") << QByteArray("foldername");
    QTest::newRow("author") << QByteArray("author");
    QTest::newRow("title") << QByteArray("title");
}

void TestComicProject::setters()
{
    QFETCH(QByteArray, property);
    ComicProject project;
    // QSignalSpy takes a signature string in the form the SIGNAL macro produces, with a leading
    // "2"; for the author row this builds "2authorChanged(QString)".
    QSignalSpy spy(&project, QByteArray("2" + property + "Changed(QString)").constData());
    QSignalSpy changed(&project, &ComicProject::changed);

    // A null text equals an empty one.
    QVERIFY(project.setProperty(property, QString("")));
    // Setting an empty string on a new project emits nothing, so the initial value already counts
    // as equal to the empty string.
    QCOMPARE(spy.count(), 0);
    QVERIFY(project.setProperty(property, QStringLiteral("Tom & Jerry")));
    QVERIFY(project.setProperty(property, QStringLiteral("Tom & Jerry")));
    // The same text set twice notifies only once: the setters emit only when the value actually
    // changes.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("Tom & Jerry"));
    QCOMPARE(project.property(property).toString(), QStringLiteral("Tom & Jerry"));
    // The per-property setters do not emit changed().
    QCOMPARE(changed.count(), 0);
}

void TestComicProject::insertPage_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("order");
    // Indexes 0 to size() insert at that position, any index past the end and -1 append, and any
    // other negative index puts the page first; with A and B listed, 7 gives ABP and -5 gives PAB.
    QTest::newRow("0") << 0 << "PAB";
    QTest::newRow("1") << 1 << "APB";
    QTest::newRow("2") << 2 << "ABP";
    QTest::newRow("7") << 7 << "ABP";
    QTest::newRow("-1") << -1 << "ABP";
    QTest::newRow("-5") << -5 << "PAB";
}

void TestComicProject::insertPage()
{
    QFETCH(int, index);
    QFETCH(QString, order);

    ComicProject project;
    for (const char *name : {"A", "B"}) {
        auto page = QSharedPointer<ComicPage>::create();
        page->setObjectName(name);
        project.insertPage(page, -1);
    }
    auto inserted = QSharedPointer<ComicPage>::create();
    inserted->setObjectName("P");
    // The shared pointer that was passed in is returned unchanged, so the caller and the project
    // hold the same page.
    QCOMPARE(project.insertPage(inserted, index), inserted);

    QString actual;
    for (const auto &page : project.pages())
        actual += page->objectName();
    QCOMPARE(actual, order);
}

void TestComicProject::insertPageForms()
{
    ComicProject project;
    // This overload builds the page from a layout file and an orientation, appends it, and leaves
    // it without a QObject parent.
    const QSharedPointer<ComicPage> first = project.insertPage(m_layout, ComicLayout::Landscape, -1);
    QCOMPARE(project.pages().size(), 1);
    QCOMPARE(project.pages().first(), first);
    QCOMPARE(first->parent(), nullptr);
    QCOMPARE(first->layout()->filename(), m_layout);
    QCOMPARE(first->layout()->orientation(), ComicLayout::Landscape);

    // The project takes the raw page over.
    QPointer<ComicPage> raw = new ComicPage;
    // The raw-pointer overload wraps the page in a shared pointer. The QPointer becomes null if
    // the page object is ever deleted, which the end of the test checks.
    const QSharedPointer<ComicPage> wrapped = project.insertPage(raw.data(), 0);
    QCOMPARE(wrapped.data(), raw.data());
    QCOMPARE(project.pages().first(), wrapped);

    // The project shares its pages: a change through the returned pointer shows in it.
    first->setResolution(1200);
    // The page is now at index 1 because the raw page was inserted at 0.
    QCOMPARE(project.pages().at(1)->resolution(), 1200);

    // A null raw pointer still adds an entry: the list grows to three, with a null entry at index
    // 1, and the call returns a null pointer.
    QVERIFY(project.insertPage(static_cast<ComicPage *>(nullptr), 1).isNull());
    QCOMPARE(project.pages().size(), 3);
    QVERIFY(project.pages().at(1).isNull());

    // Dropping the project's entry must not delete the page while wrapped still shares it; the raw
    // QPointer staying non-null shows the object still exists.
    project.removePage(0);
    QVERIFY(!wrapped.isNull());
    QVERIFY(!raw.isNull());
}

void TestComicProject::removePage()
{
    ComicProject project;
    const auto a = project.insertPage(QSharedPointer<ComicPage>::create(), -1);
    const auto b = project.insertPage(QSharedPointer<ComicPage>::create(), -1);
    project.insertPage(a, -1);
    using Pages = QList<QSharedPointer<ComicPage>>;

    // Out-of-range indexes and a page that is not listed are all ignored, leaving a, b, a.
    project.removePage(-1);
    project.removePage(3);
    project.removePage(QSharedPointer<ComicPage>::create());
    QCOMPARE(project.pages(), Pages({a, b, a}));

    // A page listed twice loses only its first entry.
    project.removePage(a);
    QCOMPARE(project.pages(), Pages({b, a}));
    // Index 1 is now the remaining entry of a. After this only b is listed, while the local a
    // keeps its page alive with the default resolution 300.
    project.removePage(1);
    QCOMPARE(project.pages(), Pages({b}));
    // The page lives on while something else holds it.
    QCOMPARE(a->resolution(), 300);
}

void TestComicProject::copyIsDeep()
{
    QObject parent;
    // The parent is used to check that a copy gets the same QObject parent.
    ComicProject original(&parent);
    original.setFoldername("folder");
    original.setAuthor("author");
    original.setTitle("title");
    original.insertPage(page(1), -1);
    original.insertPage(page(2), -1);

    // The copy constructor makes new pages and new layouts, so the pointers differ but every value
    // is equal.
    ComicProject copy(original);
    QCOMPARE(copy.parent(), &parent);
    QCOMPARE(copy.foldername(), QStringLiteral("folder"));
    QCOMPARE(copy.author(), QStringLiteral("author"));
    QCOMPARE(copy.title(), QStringLiteral("title"));
    QCOMPARE(copy.pages().size(), 2);
    for (int i = 0; i < 2; ++i) {
        const auto source = original.pages().at(i);
        const auto copied = copy.pages().at(i);
        QVERIFY(copied != source);
        QVERIFY(copied->layout() != source->layout());
        QCOMPARE(copied->resolution(), source->resolution());
        QCOMPARE(copied->layout()->margins(), source->layout()->margins());
    }
    // Edits to the copy must not reach the original, which keeps page(1)'s bleed of 1 and margins
    // of 0.1.
    copy.pages().first()->setBleedWidth(42);
    copy.pages().first()->layout()->setMargins(42.0f);
    QCOMPARE(original.pages().first()->bleedWidth(), 1);
    QCOMPARE(original.pages().first()->layout()->margins(), 0.1f);
}

void TestComicProject::assignKeepsIdentity()
{
    ComicProject source;
    source.setAuthor("someone");
    source.insertPage(page(3), -1);

    QObject parent;
    ComicProject target(&parent);
    target.setObjectName("target");
    target.insertPage(page(4), -1);
    QSignalSpy author(&target, &ComicProject::authorChanged);
    int delivered = 0;
    connect(&target, &ComicProject::titleChanged, this, [&] { ++delivered; });

    // Assignment replaces the data but keeps the target's QObject identity: its parent, objectName
    // and connections. The author goes from empty to "someone" without emitting authorChanged.
    target = source;
    QCOMPARE(author.count(), 0);
    QCOMPARE(target.parent(), &parent);
    QCOMPARE(target.objectName(), QStringLiteral("target"));
    QCOMPARE(target.author(), QStringLiteral("someone"));
    QCOMPARE(target.pages().size(), 1);
    // The assigned page is a copy of page(3), whose resolution is 72 + 3 = 75, and it is not the
    // source's own pointer.
    QCOMPARE(target.pages().first()->resolution(), 75);
    QVERIFY(target.pages().first() != source.pages().first());
    // Connections stay.
    target.setTitle("new");
    // The title slot connected before the assignment still fires once afterwards.
    QCOMPARE(delivered, 1);
}

void TestComicProject::copyOfChildPages()
{
    QScopedPointer<ComicProject> original(new ComicProject);
    // This page has the project as its QObject parent, and that is what gives it index 0 in the
    // project.
    original->insertPage(new ComicPage(original.data()), -1);
    QCOMPARE(original->pages().first()->indexInProject(), 0);

    ComicProject copy(*original);
    ComicProject assigned;
    assigned = *original;
    // The copies' pages belong to the copies, and outlive the original.
    original.reset();
    QCOMPARE(copy.pages().first()->parent(), &copy);
    QCOMPARE(copy.pages().first()->indexInProject(), 0);
    QCOMPARE(assigned.pages().first()->parent(), &assigned);
    // 300 is the resolution a default-made page reports.
    QCOMPARE(assigned.pages().first()->resolution(), 300);
}

void TestComicProject::nullEntriesAndPagesWithoutLayout()
{
    ComicProject project;
    project.insertPage(page(1), -1);
    // The cast selects the raw-pointer overload, which records a null entry between the two pages.
    project.insertPage(static_cast<ComicPage *>(nullptr), -1);
    const auto bare = project.insertPage(QSharedPointer<ComicPage>::create(), -1);
    bare->setResolution(600);

    // Copies keep null entries as null entries and pages without a layout as such.
    ComicProject copy(project);
    QCOMPARE(copy.pages().size(), 3);
    QVERIFY(copy.pages().at(1).isNull());
    QVERIFY(copy.pages().at(2)->layout().isNull());
    ComicProject assigned;
    assigned = project;
    QVERIFY(assigned.pages().at(1).isNull());

    // Saving leaves the null entry out and numbers the other pages without a gap.
    const QString folder = m_dir->path();
    // Of the three entries, the null one is skipped, so the layout page is saved as group 1 and
    // the bare page as group 2, with no Layout keys for group 2. With two pages the group names
    // have one digit.
    QVERIFY(project.save(folder));
    const QString text = readProjectFile(folder);
    QVERIFY(text.contains("1\\Layout\\filename="));
    QVERIFY(!text.contains("2\\Layout"));
    QVERIFY(text.contains("2\\resolution=600"));
    QVERIFY(!text.contains("3\\"));

    // Declares the warning that loading the layout-less page prints for its empty layout filename,
    // so it does not count as unexpected output.
    QTest::ignoreMessage(QtWarningMsg, "Warning: layout file \"\" not found.");
    const auto loaded = ComicProject::load(folder);
    QCOMPARE(loaded->pages().size(), 2);
    // page(1) has resolution 72 + 1 = 73.
    QCOMPARE(loaded->pages().at(0)->resolution(), 73);
    QCOMPARE(loaded->pages().at(1)->resolution(), 600);
    // A page loaded without a layout file reports orientation -1.
    QCOMPARE(int(loaded->pages().at(1)->layout()->orientation()), -1);
}

void TestComicProject::projectFileText()
{
    ComicProject project;
    // QSettings writes a value that starts with @ with the @ doubled, because @ begins typed
    // values such as @Size and @Variant; the expected line is therefore author=@@me.
    project.setAuthor("@me");
    project.setTitle("Night Shift");
    // Ten pages make two-digit group names, 01 to 10, so an unpadded 1\resolution must not appear.
    for (int i = 0; i < 10; ++i)
        project.insertPage(m_layout, ComicLayout::Portrait, -1);
    QVERIFY(project.save(m_dir->path()));

    const QStringList lines = readProjectFile(m_dir->path()).split('\n');
    const QStringList expected = {
        "[Project]",
        "author=@@me",
        "title=Night Shift",
        "[Pages]",
        "01\\Layout\\filename=" + m_layout,
        "01\\Layout\\orientation=Portrait",
        "01\\Layout\\margins=@Variant(\\0\\0\\0\\x87\\x41p\\0\\0)",
        "01\\Layout\\lineStrength=@Variant(\\0\\0\\0\\x87?\\x80\\0\\0)",
        "01\\bindingSize=@Size(182 257)",
        "01\\manuscriptSize=@Size(210 297)",
        "01\\bleedWidth=5",
        "01\\resolution=300",
        "10\\resolution=300",
    };
    for (const QString &line : expected)
        QVERIFY2(lines.contains(line), qPrintable(line));
    QVERIFY(!lines.contains("1\\resolution=300"));
    // The folder is not stored.
    QVERIFY(!readProjectFile(m_dir->path()).contains("foldername"));
}

void TestComicProject::groupNames_data()
{
    // Group names are padded with zeros to the number of digits in the page count: 9 pages give 1
    // to 9, 12 give 01 to 12, and 100 give 001 to 100.
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("first");
    QTest::newRow("none") << 0 << QStringList();
    QTest::newRow("9") << 9 << QStringList({"1", "9"});
    QTest::newRow("12") << 12 << QStringList({"01", "12"});
    QTest::newRow("100") << 100 << QStringList({"001", "100"});
}

void TestComicProject::groupNames()
{
    QFETCH(int, count);
    QFETCH(QStringList, first);
    ComicProject project;
    for (int i = 0; i < count; ++i)
        project.insertPage(QSharedPointer<ComicPage>::create(), -1);
    auto settings = QSharedPointer<QSettings>::create(m_dir->filePath("groups.ini"), QSettings::IniFormat);
    project.save(settings);

    settings->beginGroup("Pages");
    const QStringList groups = settings->childGroups();
    QCOMPARE(groups.size(), count);
    for (const QString &name : first)
        QVERIFY2(groups.contains(name), qPrintable(name));
    // Everything under Pages sits in per-page groups; no key sits directly under it.
    QVERIFY(settings->childKeys().isEmpty());
}

void TestComicProject::roundTrip_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("0") << 0;
    QTest::newRow("9") << 9;
    QTest::newRow("10") << 10;
    QTest::newRow("100") << 100;
}

void TestComicProject::roundTrip()
{
    QFETCH(int, count);
    const QString folder = m_dir->filePath("project");
    QVERIFY(QDir().mkpath(folder));

    ComicProject project;
    project.setAuthor("Anna Ärger");
    // The &, the %1 and the quotes check that text passes through saving unchanged.
    project.setTitle("Tom & Jerry: %1 \"quoted\"");
    for (int i = 1; i <= count; ++i)
        project.insertPage(page(i), -1);
    QVERIFY(project.save(folder));

    const QSharedPointer<ComicProject> loaded = ComicProject::load(folder);
    // The folder name of a loaded project is the folder it was loaded from, since the folder is
    // not stored in the file.
    QCOMPARE(loaded->foldername(), folder);
    QCOMPARE(loaded->author(), project.author());
    QCOMPARE(loaded->title(), project.title());
    QCOMPARE(loaded->pages().size(), count);
    for (int i = 0; i < count; ++i) {
        const auto expected = project.pages().at(i);
        const auto actual = loaded->pages().at(i);
        QCOMPARE(actual->bindingSize(), expected->bindingSize());
        QCOMPARE(actual->manuscriptSize(), expected->manuscriptSize());
        QCOMPARE(actual->bleedWidth(), expected->bleedWidth());
        QCOMPARE(actual->resolution(), expected->resolution());
        QCOMPARE(actual->layout()->filename(), expected->layout()->filename());
        QCOMPARE(actual->layout()->orientation(), expected->layout()->orientation());
        QCOMPARE(actual->layout()->margins(), expected->layout()->margins());
        QCOMPARE(actual->layout()->lineStrength(), expected->layout()->lineStrength());
        // Each loaded page reads two.json again, so its layout has the file's two frames.
        QCOMPARE(actual->layout()->frames().size(), 2);
    }
}

void TestComicProject::pageGroupsInOrder_data()
{
    QTest::addColumn<QStringList>("groups");
    QTest::addColumn<QStringList>("pages");
    // Only names made of ASCII digits with a value above zero count as pages, ordered by numeric
    // value: 10, 9, 0100, 011, 1 become 1, 9, 10, 011, 0100.
    QTest::newRow("as saved") << QStringList({"10", "01", "02", "09"}) << QStringList({"01", "02", "09", "10"});
    QTest::newRow("any width") << QStringList({"10", "9", "0100", "011", "1"})
                               << QStringList({"1", "9", "10", "011", "0100"});
    QTest::newRow("not page numbers")
        << QStringList({"notes", "0", "000", "-1", "+1", "1a", " 1", "1 ", "1.0", "", QString::fromUtf8("\u0661"),
                        QString::fromUtf8("\uff11"), "2"})
        << QStringList({"2"});
    // Names with equal values all stay, and in this row they come out shortest first.
    QTest::newRow("same number") << QStringList({"001", "1", "01", "2"}) << QStringList({"1", "01", "001", "2"});
    // Values beyond the int range still sort by numeric value and are not dropped.
    QTest::newRow("beyond int") << QStringList({"99999999999999999999", "4294967297", "2147483648", "3"})
                                << QStringList({"3", "2147483648", "4294967297", "99999999999999999999"});
}

void TestComicProject::pageGroupsInOrder()
{
    QFETCH(QStringList, groups);
    QFETCH(QStringList, pages);
    // The :: prefix calls the free function rather than this test slot, which has the same name.
    QCOMPARE(::pageGroupsInOrder(groups), pages);
}

// Page groups are read as they are found in the file, whatever the width of
// their numbers and whatever else stands beside them.
void TestComicProject::loadsThePageGroupsFound_data()
{
    QTest::addColumn<QStringList>("groups");
    QTest::addColumn<QStringList>("pages");
    QStringList unpadded;
    // Ten pages without zero padding must still load in numeric order, with 10 last.
    for (int k = 1; k <= 10; ++k)
        unpadded << QString::number(k);
    QTest::newRow("ten without zeros") << unpadded << unpadded;
    QTest::newRow("stray group") << QStringList({"1", "2", "notes", "3"}) << QStringList({"1", "2", "3"});
    QTest::newRow("missing group") << QStringList({"01", "02", "04"}) << QStringList({"01", "02", "04"});
    // Only 2 and 1 are valid page names here, and they load as 1, then 2.
    QTest::newRow("odd names") << QStringList({"0", "-1", "1a", " 1", "2", "1"}) << QStringList({"1", "2"});
}

void TestComicProject::loadsThePageGroupsFound()
{
    QFETCH(QStringList, groups);
    QFETCH(QStringList, pages);
    {
        // The inner block ends the QSettings object, so the file is written before load reads it.
        QSettings settings(m_dir->filePath("Panelsmith.ini"), QSettings::IniFormat);
        for (int i = 0; i < groups.size(); ++i) {
            settings.setValue(QStringLiteral("Pages/%1/resolution").arg(groups.at(i)), 1000 + i);
            settings.setValue(QStringLiteral("Pages/%1/Layout/filename").arg(groups.at(i)), m_layout);
        }
        settings.beginGroup("Pages");
        QCOMPARE(settings.childGroups().size(), groups.size());
    }
    const auto project = ComicProject::load(m_dir->path());
    QStringList loaded;
    for (const auto &page : project->pages()) {
        // A resolution outside the written range maps to "(no group)" and makes the comparison
        // fail.
        loaded << groups.value(page->resolution() - 1000, "(no group)");
        QCOMPARE(page->layout()->frames().size(), 2);
    }
    QCOMPARE(loaded, pages);
}

// A file that lost or gained something loads every page that is still there,
// so that saving it again keeps them.
void TestComicProject::loadDamagedFileThenSave_data()
{
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<QList<int>>("pages");
    // An extra group with a non-number name leaves all twelve pages loadable.
    QTest::newRow("stray group") << QByteArray("[Pages]\n") << QByteArray("[Pages]\nnotes\\text=ink first\n")
                                 << QList<int>({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    // Renaming page 3's keys to a notes group loses only that page.
    QTest::newRow("missing group") << QByteArray("03\\") << QByteArray("notes\\")
                                   << QList<int>({1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    // Section Pages comes first; all of Project and the pages from 08 on are gone.
    QTest::newRow("cut short") << QByteArray("08\\") << QByteArray() << QList<int>({1, 2, 3, 4, 5, 6, 7});
}

void TestComicProject::loadDamagedFileThenSave()
{
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(QList<int>, pages);
    const auto original = project("Anna", 12);
    // Text of a clean save of twelve pages, whose group names are two digits wide, 01 to 12.
    QByteArray text = savedText(*original);
    QVERIFY(text.contains(from));
    // A null to, as in the cut-short row, means the text is truncated at from; otherwise from is
    // replaced.
    if (to.isNull())
        text.truncate(text.indexOf(from));
    else
        text.replace(from, to);
    writeFixture(m_dir->path(), "Panelsmith.ini", text);

    // The second round loads what the first round's save wrote, which shows that the surviving
    // pages are kept across a re-save.
    for (int round = 0; round < 2; ++round) {
        const auto loaded = ComicProject::load(m_dir->path());
        QCOMPARE(loaded->pages().size(), pages.size());
        for (int i = 0; i < pages.size(); ++i) {
            // pages lists 1-based page numbers, so page n is original index n - 1.
            const auto expected = original->pages().at(pages.at(i) - 1);
            const auto actual = loaded->pages().at(i);
            QCOMPARE(actual->resolution(), expected->resolution());
            QCOMPARE(actual->bindingSize(), expected->bindingSize());
            QCOMPARE(actual->layout()->lineStrength(), expected->layout()->lineStrength());
        }
        // An empty folder argument saves to the loaded project's own folder name.
        QVERIFY(loaded->save(QString()));
    }
}

void TestComicProject::loadMissingFile()
{
    const QString folder = m_dir->filePath("nothing here");
    // A folder without a project file still gives a project: it is non-null and empty, it has the
    // folder name, and it has no parent.
    const auto project = ComicProject::load(folder);
    QVERIFY(project);
    QCOMPARE(project->foldername(), folder);
    QVERIFY(project->author().isEmpty());
    QVERIFY(project->title().isEmpty());
    QVERIFY(project->pages().isEmpty());
    QCOMPARE(project->parent(), nullptr);
}

void TestComicProject::saveFolderChoice()
{
    ComicProject project;
    project.setAuthor("me");
    // With no folder name and an empty argument the save fails, and no project file appears at the
    // file-system root.
    QVERIFY(!project.save(QString()));
    QVERIFY(!QFile::exists("/Panelsmith.ini"));

    const QString f = m_dir->filePath("F");
    const QString g = m_dir->filePath("G");
    QVERIFY(QDir().mkpath(f));
    QVERIFY(QDir().mkpath(g));
    project.setFoldername(f);
    // An empty argument falls back to the folder name.
    QVERIFY(project.save(QString()));
    QVERIFY(readProjectFile(f).contains("author=me"));

    QVERIFY(project.save(g));
    QVERIFY(readProjectFile(g).contains("author=me"));
    // Saving into another folder leaves the folder name as it was.
    QCOMPARE(project.foldername(), f);

    // A folder that does not exist yet is made.
    const QString h = m_dir->filePath("H/deeper");
    QVERIFY(project.save(h));
    QVERIFY(readProjectFile(h).contains("author=me"));
    // Only the project file is left behind, so no temporary file remains after the save.
    QCOMPARE(folderEntries(h), QStringList{"Panelsmith.ini"});
}

void TestComicProject::saveClearsTheFile()
{
    {
        // The block writes an existing file with keys the project knows nothing of; the save must
        // replace the file, not merge into it.
        QSettings settings(m_dir->filePath("Panelsmith.ini"), QSettings::IniFormat);
        settings.setValue("Unknown/key", 1);
        settings.setValue("Pages/7/resolution", 7);
    }
    ComicProject project;
    QVERIFY(project.save(m_dir->path()));
    const QString text = readProjectFile(m_dir->path());
    QVERIFY(!text.contains("Unknown"));
    QVERIFY(!text.contains("7\\resolution"));
    QVERIFY(text.contains("[Project]"));
}

void TestComicProject::saveReportsWriteFailure()
{
    // Running as root ignores permission bits, but no folder can be made below a regular file.
    const QString file = writeFixture(m_dir->path(), "plain", "not a folder");
    ComicProject project;
    project.insertPage(page(1), -1);
    // Each path either lies below a regular file or is that file, so every save must report
    // failure.
    QVERIFY(!project.save(file + "/project"));
    QVERIFY(!project.save(file));
    project.setFoldername(file);
    QVERIFY(!project.save(QString()));
}

void TestComicProject::saveOverMalformedFile_data()
{
    QTest::addColumn<QByteArray>("content");
    // The rows are an unclosed section header, a key that is only a backslash, and bytes that are
    // not valid text.
    QTest::newRow("unclosed section") << QByteArray("[Project\nauthor=someone else\n");
    QTest::newRow("bad key") << QByteArray("[Project]\n\\=x\n");
    QTest::newRow("not text") << QByteArray("\xff\xfe[x]\n");
}

void TestComicProject::saveOverMalformedFile()
{
    // A file that does not parse is replaced like any other, and the save succeeds.
    QFETCH(QByteArray, content);
    writeFixture(m_dir->path(), "Panelsmith.ini", content);
    ComicProject project;
    project.setAuthor("me");
    project.insertPage(page(1), -1);
    QVERIFY(project.save(m_dir->path()));

    const QStringList lines = readProjectFile(m_dir->path()).split('\n');
    QVERIFY(lines.contains("author=me"));
    // One page means group name 1, and page(1)'s resolution is 73.
    QVERIFY(lines.contains("1\\resolution=73"));
    QCOMPARE(ComicProject::load(m_dir->path())->author(), QStringLiteral("me"));
}

// Any cut of the file, after any byte, is told from the whole file.
void TestComicProject::readWholeIniFileFindsEveryCut()
{
    // The author is empty, so the title is " and the Night Shift".
    const auto project = this->project(QString(), 10);
    project->pages().first()->layout()->setMargins(std::nanf(""));
    // A page without a layout at index 3 adds a group that has no Layout keys.
    project->insertPage(QSharedPointer<ComicPage>::create(), 3);
    const QVariantMap values = writeIni(*project, m_dir->filePath("written.ini"));
    const QByteArray whole = fileContents(m_dir->filePath("written.ini"));
    QVERIFY(whole.contains("\\x7f\\xc0\\0\\0)\n"));

    QByteArray text;
    // Given the expected values, the whole file is accepted and its exact bytes are handed back.
    QVERIFY(readWholeIniFile(writeFixture(m_dir->path(), "whole.ini", whole), values, &text));
    QCOMPARE(text, whole);
    // Every prefix is rejected, from the empty file up to the file missing only its last byte.
    for (int length = 0; length < whole.size(); ++length) {
        const QString cut = writeFixture(m_dir->path(), QStringLiteral("cut%1.ini").arg(length), whole.left(length));
        QVERIFY2(!readWholeIniFile(cut, values, &text), qPrintable(QString::number(length)));
    }
    QVERIFY(!readWholeIniFile(m_dir->filePath("missing.ini"), values, &text));
}

// A write that fails and a later one that succeeds leave a hole inside the
// text rather than a cut at its end.
void TestComicProject::readWholeIniFileFindsDamage_data()
{
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    // Page 5 has resolution 77 and binding 105x205, so each row edits page 5's values or the
    // title.
    QTest::newRow("hole in a number") << QByteArray("05\\resolution=77\n") << QByteArray("05\\resolution=7\n");
    QTest::newRow("hole in a text") << QByteArray("title=Anna and") << QByteArray("title=Anna");
    QTest::newRow("hole in a size") << QByteArray("@Size(105 205)") << QByteArray("@Size(105 20)");
    QTest::newRow("hole in a float") << QByteArray("\\x87?\\0\\0\\0)") << QByteArray("\\x87?\\0\\0)");
    // Removing a line end joins two lines into one key with the wrong value.
    QTest::newRow("hole over a line end") << QByteArray("=77\n06\\") << QByteArray("=706\\");
    QTest::newRow("line lost") << QByteArray("05\\bleedWidth=5\n") << QByteArray();
    QTest::newRow("key more") << QByteArray("[Project]\n") << QByteArray("[Project]\nnotes=x\n");
    // Without the @Size marker the value reads back as text rather than as a size.
    QTest::newRow("other type") << QByteArray("@Size(105 205)") << QByteArray("105 205");
}

void TestComicProject::readWholeIniFileFindsDamage()
{
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    const auto project = this->project("Anna", 10);
    const QVariantMap values = writeIni(*project, m_dir->filePath("written.ini"));
    QByteArray text = fileContents(m_dir->filePath("written.ini"));
    QVERIFY(text.contains(from));
    text.replace(from, to);
    QByteArray read;
    QVERIFY(!readWholeIniFile(writeFixture(m_dir->path(), "damaged.ini", text), values, &read));
}

// Wherever a file-size limit cuts the writing short, the save fails, the old
// project file stays as it was and nothing else is left in the folder.
void TestComicProject::saveUnderFileSizeLimit_data()
{
    QTest::addColumn<int>("pageCount");
    QTest::newRow("10 pages") << 10;
    QTest::newRow("100 pages") << 100;
}

void TestComicProject::saveUnderFileSizeLimit()
{
    QFETCH(int, pageCount);
    const QString folder = m_dir->filePath("project");
    // The old project of three pages is saved first; every failed save must leave this file byte
    // for byte.
    QVERIFY(project("Old Author", 3)->save(folder));
    const QByteArray before = fileContents(folder + "/Panelsmith.ini");
    const auto project = this->project("New Author", pageCount);
    const QByteArray after = savedText(*project);
    const qint64 size = after.size();
    // More than 2000 bytes makes sure there are many cut points to try.
    QVERIFY(size > 2000);

    // Each limit tried here lies below the full size, so every one of them must make the save
    // fail.
    for (qint64 limit : fileSizeLimitsToTry(size, 499)) {
        bool saved;
        {
            // The limit lives only for this block, so it is lifted before the files are checked.
            FileSizeLimit limited(limit);
            QVERIFY(limited.isActive());
            saved = project->save(folder);
        }
        QVERIFY2(!saved, qPrintable(QString::number(limit)));
        QCOMPARE(fileContents(folder + "/Panelsmith.ini"), before);
        // A failed save must not leave a partial or temporary file beside the project file.
        QCOMPARE(folderEntries(folder), QStringList{"Panelsmith.ini"});
    }

    // A limit equal to the text's size is enough for the save to succeed and write exactly the
    // expected text.
    FileSizeLimit roomEnough(size);
    QVERIFY(project->save(folder));
    QCOMPARE(fileContents(folder + "/Panelsmith.ini"), after);
    QCOMPARE(folderEntries(folder), QStringList{"Panelsmith.ini"});
}

void TestComicProject::saveOnFullDisk_data()
{
    saveUnderFileSizeLimit_data();
}

void TestComicProject::saveOnFullDisk()
{
    QFETCH(int, pageCount);
    SmallFileSystem disk;
    // Mounting a file system of the test's own may need rights the runner lacks, so the test is
    // skipped then.
    if (!disk.isMounted())
        QSKIP("no right to mount a file system of the test's own");
    const QString folder = disk.filePath("project");
    QVERIFY(project("Old Author", 3)->save(folder));
    const QByteArray before = fileContents(folder + "/Panelsmith.ini");
    const auto project = this->project("New Author", pageCount);
    const QByteArray after = savedText(*project);

    int fullDisks = 0;
    // Free room grows in 4096-byte steps from zero until a save succeeds, up to three blocks
    // beyond the text's size.
    for (qint64 room = 0; room < after.size() + 3 * 4096; room += 4096) {
        const qint64 left = disk.leaveFree(room);
        const bool saved = project->save(folder);
        QCOMPARE(folderEntries(folder), QStringList{"Panelsmith.ini"});
        if (saved) {
            // A save may only succeed when at least the file's size was free.
            QVERIFY2(left >= after.size(), qPrintable(QString::number(left)));
            break;
        }
        ++fullDisks;
        QCOMPARE(fileContents(folder + "/Panelsmith.ini"), before);
    }
    // There must be at least one failure per whole 4096-byte block of the text: for 9000 bytes,
    // 9000 / 4096 = 2, so more than two failed tries are needed.
    QVERIFY(fullDisks > after.size() / 4096);
    // Ample room at the end shows the same save now writes the full text.
    disk.leaveFree(after.size() + 64 * 1024);
    QVERIFY(project->save(folder));
    QCOMPARE(fileContents(folder + "/Panelsmith.ini"), after);
}

// Something that is not a regular file in the project file's place is
// neither read nor replaced. A regression would block or read without end,
// so the calls run in a child process that a deadline ends. The device is one
// of the test's own: a regression could put a file in place of the device a
// link names.
void TestComicProject::projectFileNotRegular_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("pipe") << "pipe";
    QTest::newRow("link to a pipe") << "link to a pipe";
    QTest::newRow("device") << "device";
    QTest::newRow("link to a device") << "link to a device";
    QTest::newRow("folder") << "folder";
}

void TestComicProject::projectFileNotRegular()
{
    QFETCH(QString, kind);
    const QString folder = m_dir->filePath("project");
    const QString fileName = folder + "/Panelsmith.ini";
    QVERIFY(QDir().mkpath(folder));
    const QString pipe = m_dir->filePath("pipe");
    const QString device = m_dir->filePath("zero");
    // The pipe is always made, since its rows need it; the device is made only for the device
    // rows, and the test is skipped when that is refused.
    QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    if (kind.contains("device") && mknod(QFile::encodeName(device).constData(), S_IFCHR | 0600, makedev(1, 5)) != 0)
        QSKIP("no right to make a device");
    if (kind == "pipe")
        QVERIFY(QFile::rename(pipe, fileName));
    else if (kind == "device")
        QVERIFY(QFile::rename(device, fileName));
    else if (kind == "link to a pipe")
        QVERIFY(QFile::link(pipe, fileName));
    else if (kind == "link to a device")
        QVERIFY(QFile::link(device, fileName));
    else
        QVERIFY(QDir().mkpath(fileName));
    const auto project = this->project("Anna", 2);
    project->setFoldername(folder);
    FileAccessWatch watch(fileName);
    QVERIFY(watch.isWatching());

    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        // Reading a device without end fails at this bound rather than filling memory.
        const rlimit memory = {rlim_t(4) << 30, rlim_t(4) << 30};
        if (!underAddressSanitizer)
            setrlimit(RLIMIT_AS, &memory);
        alarm(10);
        const auto loaded = ComicProject::load(folder);
        const bool empty = loaded->foldername() == folder && loaded->author().isEmpty()
            && loaded->title().isEmpty() && loaded->pages().isEmpty();
        const bool refused = !project->save(folder) && !project->save(QString());
        // _exit ends the forked child without running exit handlers or Qt teardown. Code 0 means
        // the load gave an empty project and both saves were refused.
        _exit(empty && refused ? 0 : 1);
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY2(!WIFSIGNALED(status), "load or save did not return");
    QCOMPARE(WEXITSTATUS(status), 0);
    QCOMPARE(watch.opens(), 0);

    // What stands there is left as it was.
    const auto mode = [](const QString &path) {
        struct stat info;
        return lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & S_IFMT : 0;
    };
    if (kind == "pipe") {
        QCOMPARE(mode(fileName), mode_t(S_IFIFO));
    } else if (kind == "device") {
        QCOMPARE(mode(fileName), mode_t(S_IFCHR));
    } else if (kind == "folder") {
        QCOMPARE(mode(fileName), mode_t(S_IFDIR));
        QVERIFY(folderEntries(fileName).isEmpty());
    } else {
        const QString target = kind == "link to a pipe" ? pipe : device;
        // The link must still name the same target, and the target must keep its type.
        QCOMPARE(QFileInfo(fileName).symLinkTarget(), target);
        QCOMPARE(mode(target), mode_t(kind == "link to a pipe" ? S_IFIFO : S_IFCHR));
    }
    // Nothing else may have been created beside what stands in the project file's place.
    QCOMPARE(folderEntries(folder), QStringList{"Panelsmith.ini"});
}

void TestComicProject::indexInProject()
{
    ComicProject project;
    QObject other;
    // child and stranger are declared after their parents, so they are destroyed first; the other
    // order would have a parent delete a stack object.
    ComicPage child(&project);
    ComicPage stranger(&other);
    const auto listed = project.insertPage(QSharedPointer<ComicPage>::create(), -1);
    // The index comes from the project's QObject children: the child is 0, and a page with another
    // parent is -1.
    QCOMPARE(child.indexInProject(), 0);
    QCOMPARE(stranger.indexInProject(), -1);
    // A project does not make the pages in its list its children.
    QCOMPARE(listed->indexInProject(), -1);
}

// QTEST_MAIN supplies main(), which creates the application object and runs every test slot; the
// moc file is included because this Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestComicProject)
#include "tst_comicproject.moc"
