/*
 * Exercises ComicPage, which holds a shared ComicLayout together with a binding size, a manuscript
 * size, a bleed width and a resolution. Each test gets a fresh directory holding a three-frame
 * layout file from init. The tests pin down the meta-object shape and the defaults and check that
 * setters signal only on a change. They also check that copying or assigning a page gives it its
 * own copy of the layout without emitting anything. Finally, save and load must carry the page and
 * its layout, stored in a Layout subgroup, through an INI file.
 */
#include "comicpage.h"
#include "fixtures.h"
#include "testfiles.h"

#include <QtTest>

class TestComicPage : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void metaObject();
    void layoutProperty();
    void defaults();
    void secondConstructor();

    void setters_data();
    void setters();
    void setLayout();

    void copy();
    void assign();
    void withoutLayout();

    void saveLoadRoundTrip();
    void saveText();
    void loadEmptyGroup();
    void indexInProject();

private:
    QSharedPointer<QSettings> iniSettings(const QString &name);

    QScopedPointer<QTemporaryDir> m_dir;
    QString m_layoutPath;
};

void TestComicPage::init()
{
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
    // Rewritten for every test so each can load a layout by path; secondConstructor shows it loads
    // as three frames.
    m_layoutPath = writeFixture(m_dir->path(), "three.json", rowsLayout(3));
}

QSharedPointer<QSettings> TestComicPage::iniSettings(const QString &name)
{
    return QSharedPointer<QSettings>::create(m_dir->filePath(name), QSettings::IniFormat);
}

void TestComicPage::metaObject()
{
    const QMetaObject *mo = &ComicPage::staticMetaObject;
    const QList<QPair<QMetaMethod::MethodType, QByteArray>> methods = {
        {QMetaMethod::Signal, "layoutChanged(QSharedPointer<ComicLayout>)"},
        {QMetaMethod::Signal, "bindingSizeChanged(QSize)"},
        {QMetaMethod::Signal, "manuscriptSizeChanged(QSize)"},
        {QMetaMethod::Signal, "bleedWidthChanged(int)"},
        {QMetaMethod::Signal, "resolutionChanged(int)"},
        {QMetaMethod::Slot, "setLayout(QSharedPointer<ComicLayout>)"},
        {QMetaMethod::Slot, "setBindingSize(QSize)"},
        {QMetaMethod::Slot, "setManuscriptSize(QSize)"},
        {QMetaMethod::Slot, "setBleedWidth(int)"},
        {QMetaMethod::Slot, "setResolution(int)"},
    };
    // Only the ten methods ComicPage declares are counted, in this exact order.
    QCOMPARE(mo->methodCount() - mo->methodOffset(), methods.size());
    for (int i = 0; i < methods.size(); ++i) {
        const QMetaMethod method = mo->method(mo->methodOffset() + i);
        QCOMPARE(method.methodSignature(), methods.at(i).second);
        QCOMPARE(method.methodType(), methods.at(i).first);
        QCOMPARE(method.access(), QMetaMethod::Public);
    }

    const QList<QPair<QByteArray, QByteArray>> properties = {
        {"layout", "QSharedPointer<ComicLayout>"},
        {"bindingSize", "QSize"},
        {"manuscriptSize", "QSize"},
        {"bleedWidth", "int"},
        {"resolution", "int"},
    };
    QCOMPARE(mo->propertyCount() - mo->propertyOffset(), properties.size());
    for (int i = 0; i < properties.size(); ++i) {
        const QMetaProperty property = mo->property(mo->propertyOffset() + i);
        QCOMPARE(QByteArray(property.name()), properties.at(i).first);
        QCOMPARE(QByteArray(property.typeName()), properties.at(i).second);
        QVERIFY(property.isWritable());
        QVERIFY(property.isStored());
        QVERIFY(!property.isResettable());
        QVERIFY(!property.isConstant());
        // The property list follows the signal list, so property i is notified by the signal at
        // index i.
        QCOMPARE(property.notifySignal().methodSignature(), methods.at(i).second);
    }
}

void TestComicPage::layoutProperty()
{
    // The shared pointer type registers itself on first demand.
    ComicPage page(m_layoutPath, ComicLayout::Portrait);
    const QVariant value = page.property("layout");
    QCOMPARE(QByteArray(value.typeName()), QByteArray("QSharedPointer<ComicLayout>"));
    QCOMPARE(value.value<QSharedPointer<ComicLayout>>(), page.layout());
    // The variant also converts to the plain QObject pointer of the same layout.
    QCOMPARE(qvariant_cast<QObject *>(value), page.layout().data());

    auto other = QSharedPointer<ComicLayout>::create();
    // setProperty accepts the shared pointer wrapped in a variant and replaces the layout with it.
    QVERIFY(page.setProperty("layout", QVariant::fromValue(other)));
    QCOMPARE(page.layout(), other);
}

void TestComicPage::defaults()
{
    QObject parent;
    ComicPage page(&parent);
    QCOMPARE(page.parent(), &parent);
    // A page built with only a parent has no layout at all, while its sizes and numbers take their
    // defaults.
    QVERIFY(page.layout().isNull());
    QCOMPARE(page.bindingSize(), QSize(182, 257));
    QCOMPARE(page.manuscriptSize(), QSize(210, 297));
    QCOMPARE(page.bleedWidth(), 5);
    QCOMPARE(page.resolution(), 300);
}

void TestComicPage::secondConstructor()
{
    // Even with an empty name this constructor creates a parentless layout with the given
    // orientation, while the page values keep the same defaults as the first constructor.
    ComicPage unnamed(QString(), ComicLayout::Landscape);
    QVERIFY(unnamed.layout());
    QVERIFY(unnamed.layout()->filename().isEmpty());
    QCOMPARE(unnamed.layout()->orientation(), ComicLayout::Landscape);
    QCOMPARE(unnamed.layout()->parent(), nullptr);
    QCOMPARE(unnamed.bindingSize(), QSize(182, 257));
    QCOMPARE(unnamed.resolution(), 300);

    ComicPage page(m_layoutPath, ComicLayout::Portrait);
    QCOMPARE(page.layout()->frames().size(), 3);
}

// same holds each property's default, so writing it must not emit; changed is any other value.
void TestComicPage::setters_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("same");
    QTest::addColumn<QVariant>("changed");

    QTest::newRow("bindingSize") << QByteArray("bindingSize") << QVariant(QSize(182, 257)) << QVariant(QSize(257, 182));
    // QSize(-1, 0) is accepted and stored as given.
    QTest::newRow("manuscriptSize") << QByteArray("manuscriptSize") << QVariant(QSize(210, 297)) << QVariant(QSize(-1, 0));
    // A bleed width of 0 is accepted as a change.
    QTest::newRow("bleedWidth") << QByteArray("bleedWidth") << QVariant(5) << QVariant(0);
    QTest::newRow("resolution") << QByteArray("resolution") << QVariant(300) << QVariant(600);
}

void TestComicPage::setters()
{
    QFETCH(QByteArray, property);
    QFETCH(QVariant, same);
    QFETCH(QVariant, changed);

    ComicPage page;
    const QMetaProperty meta = page.metaObject()->property(page.metaObject()->indexOfProperty(property));
    // The spy is built from the notify signal found through the meta-object, with the "2" code
    // that SIGNAL() would add.
    QSignalSpy spy(&page, QByteArray("2" + meta.notifySignal().methodSignature()).constData());
    QVERIFY(spy.isValid());

    QVERIFY(page.setProperty(property, same));
    QCOMPARE(spy.count(), 0);
    QVERIFY(page.setProperty(property, changed));
    QCOMPARE(spy.count(), 1);
    // The signal carries the new value as its argument.
    QCOMPARE(spy.at(0).at(0), changed);
    QCOMPARE(page.property(property), changed);
    // Writing the same changed value again emits nothing more.
    QVERIFY(page.setProperty(property, changed));
    QCOMPARE(spy.count(), 1);
}

void TestComicPage::setLayout()
{
    ComicPage page(m_layoutPath, ComicLayout::Portrait);
    QSignalSpy spy(&page, &ComicPage::layoutChanged);
    QWeakPointer<ComicLayout> first = page.layout();

    // Another shared pointer to the same object counts as equal.
    page.setLayout(QSharedPointer<ComicLayout>(page.layout()));
    QCOMPARE(spy.count(), 0);

    auto replacement = QSharedPointer<ComicLayout>::create();
    page.setLayout(replacement);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<QSharedPointer<ComicLayout>>(), replacement);
    // The page held the only strong reference, so replacing it freed the first layout and the weak
    // pointer went null.
    QVERIFY(first.isNull());

    // A null layout counts as a change and is announced too.
    page.setLayout(QSharedPointer<ComicLayout>());
    QCOMPARE(spy.count(), 2);
    QVERIFY(page.layout().isNull());
}

void TestComicPage::copy()
{
    QObject parent;
    ComicPage original(m_layoutPath, ComicLayout::Landscape, &parent);
    original.layout()->setMargins(8.0f);
    original.layout()->setLineStrength(0.5f);
    original.setBindingSize(QSize(100, 150));
    original.setManuscriptSize(QSize(120, 170));
    original.setBleedWidth(3);
    original.setResolution(600);

    // Spying on the original's layout shows that nothing done to the copy's layout reaches it.
    QSignalSpy layoutSpy(original.layout().data(), SIGNAL(marginsChanged(float)));
    ComicPage copy(original);
    QCOMPARE(copy.parent(), &parent);
    QVERIFY(copy.layout());
    // The copy holds a new layout object with the same state, not another pointer to the
    // original's.
    QVERIFY(copy.layout() != original.layout());
    QCOMPARE(copy.layout()->filename(), m_layoutPath);
    QCOMPARE(copy.layout()->orientation(), ComicLayout::Landscape);
    QCOMPARE(copy.layout()->frames(), original.layout()->frames());
    QCOMPARE(copy.layout()->margins(), 8.0f);
    QCOMPARE(copy.layout()->lineStrength(), 0.5f);
    QCOMPARE(copy.bindingSize(), QSize(100, 150));
    QCOMPARE(copy.manuscriptSize(), QSize(120, 170));
    QCOMPARE(copy.bleedWidth(), 3);
    QCOMPARE(copy.resolution(), 600);

    copy.layout()->setMargins(20.0f);
    copy.setResolution(72);
    QCOMPARE(original.layout()->margins(), 8.0f);
    QCOMPARE(original.resolution(), 600);
    // The copy's setMargins emitted on its own layout only, not on the original's.
    QCOMPARE(layoutSpy.count(), 0);
}

void TestComicPage::assign()
{
    ComicPage source(m_layoutPath, ComicLayout::Portrait);
    source.setBindingSize(QSize(1, 2));
    source.setBleedWidth(9);

    QObject parent;
    ComicPage target(QString(), ComicLayout::Landscape, &parent);
    target.setObjectName("target");
    QList<QSharedPointer<QSignalSpy>> spies;
    const QMetaObject *mo = target.metaObject();
    // Spies on every signal ComicPage itself declares and skips the inherited ones.
    for (int i = mo->methodOffset(); i < mo->methodCount(); ++i) {
        if (mo->method(i).methodType() == QMetaMethod::Signal)
            spies.append(QSharedPointer<QSignalSpy>::create(&target, ("2" + mo->method(i).methodSignature()).constData()));
    }

    // Assignment emits none of them and keeps the target's parent and objectName.
    target = source;
    for (const auto &spy : spies)
        QCOMPARE(spy->count(), 0);
    QCOMPARE(target.parent(), &parent);
    QCOMPARE(target.objectName(), QStringLiteral("target"));
    QCOMPARE(target.bindingSize(), QSize(1, 2));
    QCOMPARE(target.bleedWidth(), 9);
    QCOMPARE(target.layout()->filename(), m_layoutPath);
    // As with copying, assignment gives the target its own layout object.
    QVERIFY(target.layout() != source.layout());

    target.setBleedWidth(1);
    QCOMPARE(source.bleedWidth(), 9);
}

void TestComicPage::withoutLayout()
{
    ComicPage page;
    page.setResolution(150);

    ComicPage copy(page);
    // A page without a layout copies and assigns as one without a layout.
    QVERIFY(copy.layout().isNull());
    QCOMPARE(copy.resolution(), 150);

    ComicPage target(m_layoutPath, ComicLayout::Portrait);
    target = page;
    QVERIFY(target.layout().isNull());

    // No layout keys are written; loading reads the layout of an empty group.
    {
        auto settings = iniSettings("nolayout.ini");
        settings->beginGroup("Page");
        page.save(settings);
        settings->endGroup();
        // Only the four page keys are written, with no Layout subgroup.
        QCOMPARE(settings->allKeys(), QStringList({"Page/bindingSize", "Page/bleedWidth",
                                                   "Page/manuscriptSize", "Page/resolution"}));
    }
    auto settings = iniSettings("nolayout.ini");
    settings->beginGroup("Page");
    QTest::ignoreMessage(QtWarningMsg, "Warning: layout file \"\" not found.");
    const QSharedPointer<ComicPage> loaded = ComicPage::load(settings);
    QCOMPARE(loaded->resolution(), 150);
    QVERIFY(loaded->layout());
    // The absent Layout group loads the way an empty group does for ComicLayout, giving
    // orientation -1.
    QCOMPARE(int(loaded->layout()->orientation()), -1);
}

void TestComicPage::saveLoadRoundTrip()
{
    ComicPage page(m_layoutPath, ComicLayout::Landscape);
    page.layout()->setMargins(12.3f);
    page.layout()->setLineStrength(1.51f);
    page.setBindingSize(QSize(148, 210));
    page.setManuscriptSize(QSize(160, 222));
    page.setBleedWidth(3);
    page.setResolution(600);
    {
        auto settings = iniSettings("page.ini");
        // A group path with a slash nests the page under Pages, as saveText shows in the file.
        settings->beginGroup("Pages/1");
        page.save(settings);
        settings->endGroup();
    }
    auto settings = iniSettings("page.ini");
    settings->beginGroup("Pages/1");
    const QSharedPointer<ComicPage> loaded = ComicPage::load(settings);
    settings->endGroup();
    QCOMPARE(loaded->parent(), nullptr);
    QCOMPARE(loaded->bindingSize(), QSize(148, 210));
    QCOMPARE(loaded->manuscriptSize(), QSize(160, 222));
    QCOMPARE(loaded->bleedWidth(), 3);
    QCOMPARE(loaded->resolution(), 600);
    // The layout's own fields, including its float margins and line strength, come back from the
    // nested group, and its frames come from reading three.json again.
    QCOMPARE(loaded->layout()->filename(), m_layoutPath);
    QCOMPARE(loaded->layout()->orientation(), ComicLayout::Landscape);
    QCOMPARE(loaded->layout()->margins(), 12.3f);
    QCOMPARE(loaded->layout()->lineStrength(), 1.51f);
    QCOMPARE(loaded->layout()->frames().size(), 3);
}

void TestComicPage::saveText()
{
    // The warning shows this resource path is not found, yet the name is still saved as given.
    QTest::ignoreMessage(QtWarningMsg, "Warning: layout file \":/layouts/title00.json\" not found.");
    ComicPage page(QStringLiteral(":/layouts/title00.json"), ComicLayout::Portrait);
    {
        auto settings = iniSettings("text.ini");
        settings->beginGroup("Pages/1");
        page.save(settings);
        settings->endGroup();
    }
    // Lines are checked one by one, so other lines the file holds do not matter.
    const QList<QByteArray> lines = fileContents(m_dir->filePath("text.ini")).split('\n');
    QVERIFY(lines.contains("[Pages]"));
    // Sizes are written as @Size(width height); the page keys sit under 1 in [Pages] and the
    // layout's keys under 1\Layout.
    QVERIFY(lines.contains("1\\bindingSize=@Size(182 257)"));
    QVERIFY(lines.contains("1\\manuscriptSize=@Size(210 297)"));
    QVERIFY(lines.contains("1\\bleedWidth=5"));
    QVERIFY(lines.contains("1\\resolution=300"));
    QVERIFY(lines.contains("1\\Layout\\filename=:/layouts/title00.json"));
    QVERIFY(lines.contains("1\\Layout\\orientation=Portrait"));
    // This is the same text as the margins line in the layout's own save test, since both hold the
    // default 15.
    QVERIFY(lines.contains("1\\Layout\\margins=@Variant(\\0\\0\\0\\x87\\x41p\\0\\0)"));
}

void TestComicPage::loadEmptyGroup()
{
    auto settings = iniSettings("empty.ini");
    settings->beginGroup("Nothing");
    QTest::ignoreMessage(QtWarningMsg, "Warning: layout file \"\" not found.");
    const QSharedPointer<ComicPage> loaded = ComicPage::load(settings);
    // Missing keys read as an invalid QSize(-1, -1) and as 0 rather than the constructor defaults,
    // and a layout is still created, with an empty name.
    QCOMPARE(loaded->bindingSize(), QSize(-1, -1));
    QCOMPARE(loaded->manuscriptSize(), QSize(-1, -1));
    QCOMPARE(loaded->bleedWidth(), 0);
    QCOMPARE(loaded->resolution(), 0);
    QVERIFY(loaded->layout());
    QVERIFY(loaded->layout()->filename().isEmpty());
    QCOMPARE(loaded->layout()->margins(), 0.0f);
}

void TestComicPage::indexInProject()
{
    QObject parent;
    ComicPage page(&parent);
    // A page whose parent is a plain QObject reports -1.
    QCOMPARE(page.indexInProject(), -1);
}

QTEST_MAIN(TestComicPage)
#include "tst_comicpage.moc"
