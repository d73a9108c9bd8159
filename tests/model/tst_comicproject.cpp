#include "comicproject.h"
#include "fixtures.h"

#include <QtTest>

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
    void loadsByTheNamesSaveGives();
    void loadMissingFile();
    void saveFolderChoice();
    void saveClearsTheFile();
    void saveReportsWriteFailure();

    void indexInProject();

private:
    QString readProjectFile(const QString &folder);
    QSharedPointer<ComicPage> page(int number);

    QScopedPointer<QTemporaryDir> m_dir;
    QString m_layout;
};

void TestComicProject::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    m_layout = writeFixture(m_dir->path(), "two.json", rowsLayout(2));
}

QString TestComicProject::readProjectFile(const QString &folder)
{
    QFile file(folder + "/Panelsmith.ini");
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(file.readAll());
}

// A page whose every value tells its number.
QSharedPointer<ComicPage> TestComicProject::page(int number)
{
    auto result = QSharedPointer<ComicPage>::create(m_layout, ComicLayout::Orientation(number % 2));
    result->layout()->setMargins(number * 0.1f);
    result->layout()->setLineStrength(1.0f / (number + 1));
    result->setBindingSize(QSize(100 + number, 200 + number));
    result->setManuscriptSize(QSize(300 + number, 400 + number));
    result->setBleedWidth(number % 7);
    result->setResolution(72 + number);
    return result;
}

void TestComicProject::metaObject()
{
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
    QSignalSpy spy(&project, QByteArray("2" + property + "Changed(QString)").constData());
    QSignalSpy changed(&project, &ComicProject::changed);

    // A null text equals an empty one.
    QVERIFY(project.setProperty(property, QString("")));
    QCOMPARE(spy.count(), 0);
    QVERIFY(project.setProperty(property, QStringLiteral("Tom & Jerry")));
    QVERIFY(project.setProperty(property, QStringLiteral("Tom & Jerry")));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("Tom & Jerry"));
    QCOMPARE(project.property(property).toString(), QStringLiteral("Tom & Jerry"));
    QCOMPARE(changed.count(), 0);
}

void TestComicProject::insertPage_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("order");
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
    QCOMPARE(project.insertPage(inserted, index), inserted);

    QString actual;
    for (const auto &page : project.pages())
        actual += page->objectName();
    QCOMPARE(actual, order);
}

void TestComicProject::insertPageForms()
{
    ComicProject project;
    const QSharedPointer<ComicPage> first = project.insertPage(m_layout, ComicLayout::Landscape, -1);
    QCOMPARE(project.pages().size(), 1);
    QCOMPARE(project.pages().first(), first);
    QCOMPARE(first->parent(), nullptr);
    QCOMPARE(first->layout()->filename(), m_layout);
    QCOMPARE(first->layout()->orientation(), ComicLayout::Landscape);

    // The project takes the raw page over.
    QPointer<ComicPage> raw = new ComicPage;
    const QSharedPointer<ComicPage> wrapped = project.insertPage(raw.data(), 0);
    QCOMPARE(wrapped.data(), raw.data());
    QCOMPARE(project.pages().first(), wrapped);

    // The project shares its pages: a change through the returned pointer shows in it.
    first->setResolution(1200);
    QCOMPARE(project.pages().at(1)->resolution(), 1200);

    QVERIFY(project.insertPage(static_cast<ComicPage *>(nullptr), 1).isNull());
    QCOMPARE(project.pages().size(), 3);
    QVERIFY(project.pages().at(1).isNull());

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

    project.removePage(-1);
    project.removePage(3);
    project.removePage(QSharedPointer<ComicPage>::create());
    QCOMPARE(project.pages(), Pages({a, b, a}));

    // A page listed twice loses only its first entry.
    project.removePage(a);
    QCOMPARE(project.pages(), Pages({b, a}));
    project.removePage(1);
    QCOMPARE(project.pages(), Pages({b}));
    // The page lives on while something else holds it.
    QCOMPARE(a->resolution(), 300);
}

void TestComicProject::copyIsDeep()
{
    QObject parent;
    ComicProject original(&parent);
    original.setFoldername("folder");
    original.setAuthor("author");
    original.setTitle("title");
    original.insertPage(page(1), -1);
    original.insertPage(page(2), -1);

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

    target = source;
    QCOMPARE(author.count(), 0);
    QCOMPARE(target.parent(), &parent);
    QCOMPARE(target.objectName(), QStringLiteral("target"));
    QCOMPARE(target.author(), QStringLiteral("someone"));
    QCOMPARE(target.pages().size(), 1);
    QCOMPARE(target.pages().first()->resolution(), 75);
    QVERIFY(target.pages().first() != source.pages().first());
    // Connections stay.
    target.setTitle("new");
    QCOMPARE(delivered, 1);
}

void TestComicProject::copyOfChildPages()
{
    QScopedPointer<ComicProject> original(new ComicProject);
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
    QCOMPARE(assigned.pages().first()->resolution(), 300);
}

void TestComicProject::nullEntriesAndPagesWithoutLayout()
{
    ComicProject project;
    project.insertPage(page(1), -1);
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
    QVERIFY(project.save(folder));
    const QString text = readProjectFile(folder);
    QVERIFY(text.contains("1\\Layout\\filename="));
    QVERIFY(!text.contains("2\\Layout"));
    QVERIFY(text.contains("2\\resolution=600"));
    QVERIFY(!text.contains("3\\"));

    QTest::ignoreMessage(QtWarningMsg, "Warning: layout file \"\" not found.");
    const auto loaded = ComicProject::load(folder);
    QCOMPARE(loaded->pages().size(), 2);
    QCOMPARE(loaded->pages().at(0)->resolution(), 73);
    QCOMPARE(loaded->pages().at(1)->resolution(), 600);
    QCOMPARE(int(loaded->pages().at(1)->layout()->orientation()), -1);
}

void TestComicProject::projectFileText()
{
    ComicProject project;
    project.setAuthor("@me");
    project.setTitle("Night Shift");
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
    project.setTitle("Tom & Jerry: %1 \"quoted\"");
    for (int i = 1; i <= count; ++i)
        project.insertPage(page(i), -1);
    QVERIFY(project.save(folder));

    const QSharedPointer<ComicProject> loaded = ComicProject::load(folder);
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
        QCOMPARE(actual->layout()->frames().size(), 2);
    }
}

void TestComicProject::loadsByTheNamesSaveGives()
{
    {
        QSettings settings(m_dir->filePath("Panelsmith.ini"), QSettings::IniFormat);
        for (int k = 1; k <= 10; ++k) {
            settings.setValue(QStringLiteral("Pages/%1/resolution").arg(k), 100 + k);
            settings.setValue(QStringLiteral("Pages/%1/Layout/filename").arg(k), m_layout);
        }
    }
    for (int k = 1; k <= 9; ++k)
        QTest::ignoreMessage(QtWarningMsg, "Warning: layout file \"\" not found.");
    const auto project = ComicProject::load(m_dir->path());
    QCOMPARE(project->pages().size(), 10);
    for (int k = 0; k < 9; ++k) {
        const auto page = project->pages().at(k);
        QCOMPARE(page->bindingSize(), QSize(-1, -1));
        QCOMPARE(page->manuscriptSize(), QSize(-1, -1));
        QCOMPARE(page->bleedWidth(), 0);
        QCOMPARE(page->resolution(), 0);
        QVERIFY(page->layout()->filename().isEmpty());
        QCOMPARE(int(page->layout()->orientation()), -1);
        QCOMPARE(page->layout()->margins(), 0.0f);
        QCOMPARE(page->layout()->lineStrength(), 0.0f);
    }
    QCOMPARE(project->pages().last()->resolution(), 110);
    QCOMPARE(project->pages().last()->layout()->frames().size(), 2);
}

void TestComicProject::loadMissingFile()
{
    const QString folder = m_dir->filePath("nothing here");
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
    QVERIFY(!project.save(QString()));
    QVERIFY(!QFile::exists("/Panelsmith.ini"));

    const QString f = m_dir->filePath("F");
    const QString g = m_dir->filePath("G");
    QVERIFY(QDir().mkpath(f));
    QVERIFY(QDir().mkpath(g));
    project.setFoldername(f);
    QVERIFY(project.save(QString()));
    QVERIFY(readProjectFile(f).contains("author=me"));

    QVERIFY(project.save(g));
    QVERIFY(readProjectFile(g).contains("author=me"));
    QCOMPARE(project.foldername(), f);
}

void TestComicProject::saveClearsTheFile()
{
    {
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
    QVERIFY(!project.save(file + "/project"));
    QVERIFY(!project.save(file));
    project.setFoldername(file);
    QVERIFY(!project.save(QString()));
}

void TestComicProject::indexInProject()
{
    ComicProject project;
    QObject other;
    ComicPage child(&project);
    ComicPage stranger(&other);
    const auto listed = project.insertPage(QSharedPointer<ComicPage>::create(), -1);
    QCOMPARE(child.indexInProject(), 0);
    QCOMPARE(stranger.indexInProject(), -1);
    // A project does not make the pages in its list its children.
    QCOMPARE(listed->indexInProject(), -1);
}

QTEST_MAIN(TestComicProject)
#include "tst_comicproject.moc"
