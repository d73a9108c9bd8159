/*
 * Drives ComicLayout through QtTest to pin down its meta-object shape, its defaults and how it
 * loads a JSON layout file into a list of frames. Each test function gets a fresh temporary
 * directory from init and writes fixture files into it with writeFixture. It then loads them
 * through the constructor, setFilename or the static load from QSettings. Warnings are either
 * declared up front with QTest::ignoreMessage or collected in order with MessageCapture and
 * compared as a list. Save and load are checked by writing INI files through iniSettings and
 * reading back either the raw text or a second QSettings.
 */
#include "comiclayout.h"
#include "messagecapture.h"
#include "testfiles.h"

#include <QtTest>

#include <cmath>
#include <limits>

// QTest runs each private slot in declaration order and calls init before every one; a slot ending
// in _data supplies rows to the slot of the same name without that suffix.
class TestComicLayout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void metaObjectMethods();
    void metaObjectProperties();
    void defaults();

    void setFilenameLoadsThenEmits();
    void setFilenameSameNameDoesNothing();
    void setFilenameMissingFile();
    void setFilenameEmptyName();
    void constructorLoads();
    void constructorMissingFile();

    void parse_data();
    void parse();
    void failedLoadKeepsFrames();
    void fileReadFailed();
    void failedNameIsReadAgain();

    void floatSetters_data();
    void floatSetters();
    void nanAlwaysEmits_data();
    void nanAlwaysEmits();
    void propertyWriteUsesFloatOverload();
    void doubleSignalsReachReceivers();
    void orientation();

    void copyAndAssign();

    void saveWritesFloatVariants();
    void saveLoadRoundTrip();
    void loadEmptyGroup();
    void warningsOncePerFailedLoad_data();
    void warningsOncePerFailedLoad();

private:
    QSharedPointer<QSettings> iniSettings(const QString &name);

    // Owned per test function; init replaces it, so no file written by one test is seen by the
    // next.
    QScopedPointer<QTemporaryDir> m_dir;
};

namespace {

// Two-frame fixture; tests that need a layout already loaded start from it and expect its two
// frames to survive failed loads.
const QByteArray twoFrames = R"({"layout":[
    {"type":"rect","data":{"x":0,"y":0,"width":1.0,"height":0.49}},
    {"type":"rect","data":{"x":0,"y":.51,"width":1.0,"height":0.49}}]})";

// Three-frame fixture, used where a count different from twoFrames shows whether a file was read
// again and which file was read.
const QByteArray threeFrames = R"({"layout":[
    {"type":"rect","data":{"x":0,"y":0,"width":1,"height":0.3}},
    {"type":"rect","data":{"x":0,"y":0.35,"width":1,"height":0.3}},
    {"type":"rect","data":{"x":0,"y":0.7,"width":1,"height":0.3}}]})";

} // namespace

void TestComicLayout::initTestCase()
{
    // Signal spies look the argument type up by the name in the signature.
    qRegisterMetaType<ComicLayout::Orientation>("Orientation");
}

void TestComicLayout::init()
{
    // Resetting destroys the previous QTemporaryDir, which by default deletes its directory and
    // contents, before a new empty one is made.
    m_dir.reset(new QTemporaryDir);
    QVERIFY(m_dir->isValid());
}

QSharedPointer<QSettings> TestComicLayout::iniSettings(const QString &name)
{
    // Each call opens its own QSettings on the named file; a second object on the same file sees
    // the writes only after sync or after the writer is destroyed, which is why later tests scope
    // or sync the writer.
    return QSharedPointer<QSettings>::create(m_dir->filePath(name), QSettings::IniFormat);
}

void TestComicLayout::metaObjectMethods()
{
    const QMetaObject *mo = &ComicLayout::staticMetaObject;
    const QList<QPair<QMetaMethod::MethodType, QByteArray>> expected = {
        {QMetaMethod::Signal, "filenameChanged(QString)"},
        {QMetaMethod::Signal, "orientationChanged(Orientation)"},
        {QMetaMethod::Signal, "marginsChanged(float)"},
        {QMetaMethod::Signal, "marginsChanged(double)"},
        {QMetaMethod::Signal, "lineStrengthChanged(float)"},
        {QMetaMethod::Signal, "lineStrengthChanged(double)"},
        {QMetaMethod::Slot, "setFilename(QString)"},
        {QMetaMethod::Slot, "setOrientation(Orientation)"},
        {QMetaMethod::Slot, "setMargins(float)"},
        {QMetaMethod::Slot, "setMargins(double)"},
        {QMetaMethod::Slot, "setLineStrength(float)"},
        {QMetaMethod::Slot, "setLineStrength(double)"},
    };
    // Subtracting methodOffset leaves only the methods ComicLayout declares itself, so any added,
    // removed or reordered signal or slot fails here, and each float member must keep its double
    // twin.
    QCOMPARE(mo->methodCount() - mo->methodOffset(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        const QMetaMethod method = mo->method(mo->methodOffset() + i);
        QCOMPARE(method.methodSignature(), expected.at(i).second);
        QCOMPARE(method.methodType(), expected.at(i).first);
        QCOMPARE(method.access(), QMetaMethod::Public);
    }
    // The first declared method is filenameChanged, and its single argument must keep the name
    // filename.
    QCOMPARE(mo->method(mo->methodOffset()).parameterNames(), QList<QByteArray>{"filename"});

    const QMetaEnum orientation = mo->enumerator(mo->indexOfEnumerator("Orientation"));
    QVERIFY(orientation.isValid());
    // Orientation has exactly two keys, Portrait as 0 and Landscape as 1, so loadEmptyGroup can
    // take -1 as naming neither.
    QCOMPARE(orientation.keyCount(), 2);
    QCOMPARE(orientation.keyToValue("Portrait"), 0);
    QCOMPARE(orientation.keyToValue("Landscape"), 1);
}

void TestComicLayout::metaObjectProperties()
{
    const QMetaObject *mo = &ComicLayout::staticMetaObject;
    struct Expected {
        const char *name;
        const char *type;
        QByteArray notify;
    };
    const QList<Expected> expected = {
        {"filename", "QString", "filenameChanged(QString)"},
        {"orientation", "Orientation", "orientationChanged(Orientation)"},
        {"margins", "float", "marginsChanged(float)"},
        {"lineStrength", "float", "lineStrengthChanged(float)"},
    };
    // Only the four properties ComicLayout declares are counted; margins and lineStrength are
    // float properties whose notify signals are the float overloads.
    QCOMPARE(mo->propertyCount() - mo->propertyOffset(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        const QMetaProperty property = mo->property(mo->propertyOffset() + i);
        QCOMPARE(property.name(), expected.at(i).name);
        QCOMPARE(property.typeName(), expected.at(i).type);
        QVERIFY(property.isReadable());
        QVERIFY(property.isWritable());
        QVERIFY(property.isStored());
        QVERIFY(property.isDesignable());
        QVERIFY(property.isScriptable());
        QCOMPARE(property.notifySignal().methodSignature(), expected.at(i).notify);
    }
    // Because orientation is an enum property, setProperty accepts the key text, as the
    // orientation test does with "Landscape".
    QVERIFY(mo->property(mo->indexOfProperty("orientation")).isEnumType());
}

void TestComicLayout::defaults()
{
    QObject parent;
    ComicLayout layout(&parent);
    QCOMPARE(layout.parent(), &parent);
    // isNull rather than isEmpty: a default layout has no name at all, unlike one given an empty
    // string.
    QVERIFY(layout.filename().isNull());
    QCOMPARE(layout.orientation(), ComicLayout::Portrait);
    QCOMPARE(layout.margins(), 15.0f);
    QCOMPARE(layout.lineStrength(), 1.0f);
    QVERIFY(layout.frames().isEmpty());
}

void TestComicLayout::setFilenameLoadsThenEmits()
{
    const QString path = writeFixture(m_dir->path(), "two.json", twoFrames);
    ComicLayout layout;
    // Starts at -1 so a lambda that never ran can be told apart from one that saw zero frames.
    int framesAtSignal = -1;
    // The lambda reads frames while filenameChanged is being delivered, which proves the file was
    // loaded before the signal fired.
    connect(&layout, &ComicLayout::filenameChanged, this,
            [&] { framesAtSignal = layout.frames().size(); });
    QSignalSpy spy(&layout, &ComicLayout::filenameChanged);

    layout.setFilename(path);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), path);
    QCOMPARE(framesAtSignal, 2);
    QCOMPARE(layout.filename(), path);
    // ".51" is a number without its integer part.
    QCOMPARE(layout.frames().at(1).toObject().value("data").toObject().value("y").toDouble(), 0.51);
}

void TestComicLayout::setFilenameSameNameDoesNothing()
{
    const QString path = writeFixture(m_dir->path(), "layout.json", twoFrames);
    ComicLayout layout(path, ComicLayout::Portrait);
    // Changed on disk: the same name is not read again.
    writeFixture(m_dir->path(), "layout.json", threeFrames);
    QSignalSpy spy(&layout, &ComicLayout::filenameChanged);
    layout.setFilename(path);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(layout.frames().size(), 2);
}

void TestComicLayout::setFilenameMissingFile()
{
    const QString missing = m_dir->filePath("missing \"x\".json");
    ComicLayout layout;
    QSignalSpy spy(&layout, &ComicLayout::filenameChanged);
    // The warning quotes the path and escapes each inner double quote with a backslash, so the
    // expected text is built with \" in place of each quote.
    QTest::ignoreMessage(QtWarningMsg,
                         qPrintable(QStringLiteral("Warning: layout file \"%1\" not found.")
                                        .arg(m_dir->filePath("missing \\\"x\\\".json"))));
    layout.setFilename(missing);
    // A missing file still counts as a new name: the signal fires once and filename reports the
    // name even though nothing was loaded.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(layout.filename(), missing);
}

void TestComicLayout::setFilenameEmptyName()
{
    const QString path = writeFixture(m_dir->path(), "two.json", twoFrames);
    ComicLayout layout(path, ComicLayout::Portrait);
    QSignalSpy spy(&layout, &ComicLayout::filenameChanged);
    QTest::ignoreMessage(QtWarningMsg, "Warning: layout file \"\" not found.");
    // An empty but non-null name differs from the loaded path, so it is taken, warned about and
    // announced, while the two frames already loaded stay.
    layout.setFilename(QString(""));
    QCOMPARE(spy.count(), 1);
    // QString comparison treats empty and null alike, so this only checks that the argument is
    // empty.
    QCOMPARE(spy.at(0).at(0).toString(), QString());
    QVERIFY(layout.filename().isEmpty());
    QCOMPARE(layout.frames().size(), 2);
}

void TestComicLayout::constructorLoads()
{
    const QString path = writeFixture(m_dir->path(), "three.json", threeFrames);
    ComicLayout layout(path, ComicLayout::Landscape);
    QCOMPARE(layout.filename(), path);
    QCOMPARE(layout.orientation(), ComicLayout::Landscape);
    QCOMPARE(layout.frames().size(), 3);
    // Without a parent argument the constructor leaves the layout parentless.
    QCOMPARE(layout.parent(), nullptr);
}

void TestComicLayout::constructorMissingFile()
{
    QTest::ignoreMessage(QtWarningMsg, "Warning: layout file \"nowhere.json\" not found.");
    ComicLayout layout(QStringLiteral("nowhere.json"), ComicLayout::Portrait);
    QVERIFY(layout.frames().isEmpty());

    // An empty name loads nothing and so warns nothing.
    ComicLayout unnamed(QString(), ComicLayout::Landscape);
    QCOMPARE(unnamed.orientation(), ComicLayout::Landscape);
}

// Each row is written to case.json and loaded over a layout that already holds two frames; frames
// is the count expected afterwards.
void TestComicLayout::parse_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("frames");

    // Every element of the layout array counts as a frame whatever its type or shape, so a rect,
    // an object of unknown type and a bare number make 3.
    QTest::newRow("three frames, one not rect") << QByteArray(R"({"layout":[
        {"type":"rect","data":{}}, {"type":"oval"}, 7]})") << 3;
    // In this row and the next two the file parses but has no layout array, so the result is zero
    // frames and the old frames are cleared.
    QTest::newRow("top level array") << QByteArray(R"([{"layout":[1,2]}])") << 0;
    QTest::newRow("only tags") << QByteArray(R"({"tags":["Title"]})") << 0;
    QTest::newRow("layout not an array") << QByteArray(R"({"layout":{"a":1}})") << 0;
    // A UTF-8 byte-order mark before the text does not stop parsing.
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF") + twoFrames << 2;
}

void TestComicLayout::parse()
{
    QFETCH(QByteArray, json);
    QFETCH(int, frames);
    // The old frames are replaced even by an empty list once a file parses.
    ComicLayout layout(writeFixture(m_dir->path(), "old.json", twoFrames), ComicLayout::Portrait);
    layout.setFilename(writeFixture(m_dir->path(), "case.json", json));
    QCOMPARE(layout.frames().size(), frames);
}

void TestComicLayout::failedLoadKeepsFrames()
{
    ComicLayout layout(writeFixture(m_dir->path(), "two.json", twoFrames), ComicLayout::Portrait);

    // A failed parse logs two warnings in order: the quoted error text, then the offset. An empty
    // file fails with illegal value at offset 0.
    QTest::ignoreMessage(QtWarningMsg, "\"illegal value\"");
    QTest::ignoreMessage(QtWarningMsg, "0");
    layout.setFilename(writeFixture(m_dir->path(), "empty.json", QByteArray()));
    QCOMPARE(layout.frames().size(), 2);

    QTest::ignoreMessage(QtWarningMsg, "\"unterminated object\"");
    // 12 is the length of {"layout":[], so the object is reported as unterminated at the very end
    // of the input.
    QTest::ignoreMessage(QtWarningMsg, "12");
    layout.setFilename(writeFixture(m_dir->path(), "broken.json", R"({"layout":[])"));
    QCOMPARE(layout.frames().size(), 2);

    // A folder exists but reads as no bytes.
    QVERIFY(QDir(m_dir->path()).mkdir("folder.json"));
    QTest::ignoreMessage(QtWarningMsg, "\"illegal value\"");
    QTest::ignoreMessage(QtWarningMsg, "0");
    layout.setFilename(m_dir->filePath("folder.json"));
    QCOMPARE(layout.frames().size(), 2);

    // The path in this warning is matched by a pattern, which leaves how it is quoted or escaped
    // open.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Warning: layout file \".*gone.json\" not found.$"));
    layout.setFilename(m_dir->filePath("gone.json"));
    QCOMPARE(layout.frames().size(), 2);
    // The missing name is still stored while the frames from two.json remain.
    QCOMPARE(layout.filename(), m_dir->filePath("gone.json"));
}

void TestComicLayout::fileReadFailed()
{
    ComicLayout layout;
    // The flag starts false and stays false after a successful read.
    QVERIFY(!layout.fileReadFailed());
    const QString two = writeFixture(m_dir->path(), "two.json", twoFrames);
    layout.setFilename(two);
    QVERIFY(!layout.fileReadFailed());

    // 16 * 1024 * 1024 + 1 = 16777217 bytes, one byte over 16 MiB; for this file only the size
    // warning is logged and no parse error.
    const QString tooLarge =
        writeSparseFixture(m_dir->path(), "too large.json", "{\"layout\": []}", 16 * 1024 * 1024 + 1);
    MessageCapture messages;
    for (const QString &name : {m_dir->filePath("missing.json"), writeFixture(m_dir->path(), "broken.json", "["),
                                tooLarge, QString()}) {
        // Loading two.json first makes each following name a change, so every bad name is really
        // attempted and sets the flag itself instead of leaving it over from the previous round.
        layout.setFilename(two);
        layout.setFilename(name);
        QVERIFY2(layout.fileReadFailed(), qPrintable(name));
        // Whether the file is missing, unparsable or oversized, or the name is empty, the two
        // frames from two.json stay.
        QCOMPARE(layout.frames().size(), 2);
    }
    // The broken file "[" ends after one byte, hence an unterminated array at offset 1; the null
    // name at the end is reported as an empty quoted path.
    QCOMPARE(messages.take(), (QStringList{"Warning: layout file \"" + m_dir->filePath("missing.json") + "\" not found.",
                                           "\"unterminated array\"", "1",
                                           "Warning: layout file \"" + tooLarge + "\" is larger than 16 MiB.",
                                           "Warning: layout file \"\" not found."}));

    // A project names a file that is missing.
    auto settings = iniSettings("p.ini");
    settings->setValue("filename", m_dir->filePath("missing.json"));
    // load reads the filename key and loads that file, and the flag it sets is visible on the
    // returned layout.
    QVERIFY(ComicLayout::load(settings)->fileReadFailed());
    settings->setValue("filename", two);
    QVERIFY(!ComicLayout::load(settings)->fileReadFailed());
    // Discards the not-found warning from the first load so that nothing captured is left over.
    messages.take();
}

// Choosing a file again that could not be read reads it again, since it may
// have been mended meanwhile; a file that was read is not read again.
void TestComicLayout::failedNameIsReadAgain()
{
    const QString path = writeFixture(m_dir->path(), "mended.json", "[");
    MessageCapture messages;
    ComicLayout layout(path, ComicLayout::Portrait);
    QVERIFY(layout.fileReadFailed());
    QSignalSpy changed(&layout, &ComicLayout::filenameChanged);

    layout.setFilename(path);
    // Four messages: the constructor's error text and offset, then the same pair again from
    // re-reading the still broken file, while filenameChanged stays silent.
    QCOMPARE(messages.take().size(), 4);
    writeFixture(m_dir->path(), "mended.json", twoFrames);
    layout.setFilename(path);
    QVERIFY(!layout.fileReadFailed());
    QCOMPARE(layout.frames().size(), 2);

    writeFixture(m_dir->path(), "mended.json", threeFrames);
    // Now that the last read succeeded, the same name is skipped: the three-frame content on disk
    // is ignored and nothing is logged.
    layout.setFilename(path);
    QCOMPARE(layout.frames().size(), 2);
    QCOMPARE(changed.count(), 0);
    QCOMPARE(messages.take(), QStringList());
}

// asDouble picks which setter overload is called, emitted is how often the float signal fires, and
// stored is the float the property holds afterwards.
void TestComicLayout::floatSetters_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<bool>("asDouble");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("emitted");
    QTest::addColumn<float>("stored");

    QTest::newRow("margins float equal") << QByteArray("margins") << false << 15.0 << 0 << 15.0f;
    QTest::newRow("margins float new") << QByteArray("margins") << false << 12.5 << 1 << 12.5f;
    // 15.0000001 rounds to 15.0f when narrowed to float, so the double setter sees no change from
    // the default and emits nothing.
    QTest::newRow("margins double rounds to equal") << QByteArray("margins") << true << 15.0000001 << 0 << 15.0f;
    QTest::newRow("margins double new") << QByteArray("margins") << true << 12.5 << 1 << 12.5f;
    // 1.51 has no exact float; the expected value is float(1.51), which shows the double setter
    // narrows the value rather than keeping the double.
    QTest::newRow("margins double rounded") << QByteArray("margins") << true << 1.51 << 1 << 1.51f;
    QTest::newRow("line float equal") << QByteArray("lineStrength") << false << 1.0 << 0 << 1.0f;
    QTest::newRow("line float new") << QByteArray("lineStrength") << false << 0.5 << 1 << 0.5f;
    QTest::newRow("line double rounds to equal") << QByteArray("lineStrength") << true << 1.00000001 << 0 << 1.0f;
    QTest::newRow("line double new") << QByteArray("lineStrength") << true << 2.25 << 1 << 2.25f;
}

void TestComicLayout::floatSetters()
{
    QFETCH(QByteArray, property);
    QFETCH(bool, asDouble);
    QFETCH(double, value);
    QFETCH(int, emitted);
    QFETCH(float, stored);

    ComicLayout layout;
    // The leading "2" is the code SIGNAL() puts before a signature, which lets the spy be built
    // from a signature assembled at run time.
    QSignalSpy floatSpy(&layout, QByteArray("2" + property + "Changed(float)").constData());
    QSignalSpy doubleSpy(&layout, QByteArray("2" + property + "Changed(double)").constData());
    QVERIFY(floatSpy.isValid());
    QVERIFY(doubleSpy.isValid());

    // Capitalises the first letter, so "margins" becomes setMargins and "lineStrength" becomes
    // setLineStrength.
    const QByteArray setter = "set" + property.left(1).toUpper() + property.mid(1);
    // invokeMethod chooses the overload by the type named in Q_ARG, so double rows reach the
    // double slot and float rows the float one.
    const bool invoked = asDouble
            ? QMetaObject::invokeMethod(&layout, setter.constData(), Q_ARG(double, value))
            : QMetaObject::invokeMethod(&layout, setter.constData(), Q_ARG(float, float(value)));
    QVERIFY(invoked);

    QCOMPARE(floatSpy.count(), emitted);
    // Even the double setter announces the change only through the float signal.
    QCOMPARE(doubleSpy.count(), 0);
    if (emitted)
        QCOMPARE(floatSpy.at(0).at(0).value<float>(), stored);
    QCOMPARE(layout.property(property.constData()).value<float>(), stored);
}

void TestComicLayout::nanAlwaysEmits_data()
{
    QTest::addColumn<bool>("asDouble");
    QTest::newRow("float") << false;
    QTest::newRow("double") << true;
}

void TestComicLayout::nanAlwaysEmits()
{
    QFETCH(bool, asDouble);
    ComicLayout layout;
    QSignalSpy margins(&layout, SIGNAL(marginsChanged(float)));
    QSignalSpy lineStrength(&layout, SIGNAL(lineStrengthChanged(float)));
    // NaN compares unequal to everything, itself included, so each of the three calls is treated
    // as a change and emits again.
    for (int i = 0; i < 3; ++i) {
        if (asDouble) {
            layout.setMargins(std::numeric_limits<double>::quiet_NaN());
            layout.setLineStrength(std::numeric_limits<double>::quiet_NaN());
        } else {
            layout.setMargins(std::numeric_limits<float>::quiet_NaN());
            layout.setLineStrength(std::numeric_limits<float>::quiet_NaN());
        }
    }
    QCOMPARE(margins.count(), 3);
    QCOMPARE(lineStrength.count(), 3);
    QVERIFY(std::isnan(layout.margins()));
    QVERIFY(std::isnan(layout.lineStrength()));
}

void TestComicLayout::propertyWriteUsesFloatOverload()
{
    ComicLayout layout;
    QSignalSpy floatSpy(&layout, SIGNAL(marginsChanged(float)));
    // The double 7.25 is converted to the float property type and goes through the float setter,
    // which emits marginsChanged(float) once.
    QVERIFY(layout.setProperty("margins", 7.25));
    QVERIFY(layout.setProperty("lineStrength", 0.75f));
    QCOMPARE(floatSpy.count(), 1);
    QCOMPARE(layout.margins(), 7.25f);
    QCOMPARE(layout.lineStrength(), 0.75f);
}

void TestComicLayout::doubleSignalsReachReceivers()
{
    // The double signals are never emitted by the layout itself, but a
    // spin box can be connected to them by signature and they deliver.
    ComicLayout layout;
    QSignalSpy spy(&layout, SIGNAL(lineStrengthChanged(double)));
    // invokeMethod on a signal's name emits it like any other method, here choosing the double
    // overload through Q_ARG.
    QVERIFY(QMetaObject::invokeMethod(&layout, "lineStrengthChanged", Q_ARG(double, 2.5)));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toDouble(), 2.5);
}

void TestComicLayout::orientation()
{
    ComicLayout layout;
    QSignalSpy spy(&layout, SIGNAL(orientationChanged(Orientation)));
    QVERIFY(spy.isValid());
    // Setting the current value, Portrait by default, emits nothing.
    layout.setOrientation(ComicLayout::Portrait);
    QCOMPARE(spy.count(), 0);
    // The enum property turns the key text into Landscape, a real change, so one signal follows.
    QVERIFY(layout.setProperty("orientation", "Landscape"));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(layout.orientation(), ComicLayout::Landscape);
}

void TestComicLayout::copyAndAssign()
{
    QObject parent;
    ComicLayout original(writeFixture(m_dir->path(), "two.json", twoFrames), ComicLayout::Landscape, &parent);
    original.setMargins(9.5f);
    original.setLineStrength(0.25f);

    // The copy constructor also takes the original's parent, unlike assignment below.
    ComicLayout copy(original);
    QCOMPARE(copy.parent(), &parent);
    QCOMPARE(copy.filename(), original.filename());
    QCOMPARE(copy.orientation(), ComicLayout::Landscape);
    QCOMPARE(copy.margins(), 9.5f);
    QCOMPARE(copy.lineStrength(), 0.25f);
    // Frames are copied as they are, with the same contents as the original's.
    QCOMPARE(copy.frames(), original.frames());

    // The copy has its own record.
    copy.setMargins(3.0f);
    QCOMPARE(original.margins(), 9.5f);

    QObject otherParent;
    ComicLayout target(&otherParent);
    target.setObjectName("target");
    QSignalSpy filename(&target, &ComicLayout::filenameChanged);
    QSignalSpy margins(&target, SIGNAL(marginsChanged(float)));
    QSignalSpy orientation(&target, SIGNAL(orientationChanged(Orientation)));
    // Assignment copies the layout data silently: no signal fires, and the parent and objectName
    // stay the target's own.
    target = original;
    QCOMPARE(filename.count() + margins.count() + orientation.count(), 0);
    QCOMPARE(target.parent(), &otherParent);
    QCOMPARE(target.objectName(), QStringLiteral("target"));
    QCOMPARE(target.filename(), original.filename());
    QCOMPARE(target.margins(), 9.5f);
    QCOMPARE(target.frames().size(), 2);
    target.setLineStrength(4.0f);
    // Changing the target afterwards leaves the original untouched.
    QCOMPARE(original.lineStrength(), 0.25f);
}

void TestComicLayout::saveWritesFloatVariants()
{
    {
        auto settings = iniSettings("layout.ini");
        // A text beginning with "@" gets a second one in the file.
        QTest::ignoreMessage(QtWarningMsg, "Warning: layout file \"@home/a b.json\" not found.");
        ComicLayout layout(QStringLiteral("@home/a b.json"), ComicLayout::Landscape);
        settings->beginGroup("Layout");
        layout.save(settings);
        settings->endGroup();
    }
    // Keys come out in sorted order; margins and lineStrength are written as serialised variants,
    // while orientation is written as its key text.
    QCOMPARE(fileContents(m_dir->filePath("layout.ini")),
             QByteArray("[Layout]\n"
                        "filename=@@home/a b.json\n"
                        "lineStrength=@Variant(\\0\\0\\0\\x87?\\x80\\0\\0)\n"
                        "margins=@Variant(\\0\\0\\0\\x87\\x41p\\0\\0)\n"
                        "orientation=Landscape\n"));
}

void TestComicLayout::saveLoadRoundTrip()
{
    const QString path = writeFixture(m_dir->path(), "three.json", threeFrames);
    auto settings = iniSettings("roundtrip.ini");
    ComicLayout original(path, ComicLayout::Landscape);
    original.setMargins(1.51f);
    original.setLineStrength(0.1f);
    settings->beginGroup("Layout");
    original.save(settings);
    settings->endGroup();
    // sync flushes to disk so that the second QSettings below reads what was just written.
    settings->sync();

    auto reread = iniSettings("roundtrip.ini");
    reread->beginGroup("Layout");
    // The margins value comes back typed as Float, not as text or as a double.
    QCOMPARE(reread->value("margins").userType(), int(QMetaType::Float));
    const QSharedPointer<ComicLayout> loaded = ComicLayout::load(reread);
    QVERIFY(loaded);
    QCOMPARE(loaded->parent(), nullptr);
    QCOMPARE(loaded->filename(), path);
    QCOMPARE(loaded->orientation(), ComicLayout::Landscape);
    // 1.51f and 0.1f compare exactly because they are stored and restored as floats.
    QCOMPARE(loaded->margins(), 1.51f);
    QCOMPARE(loaded->lineStrength(), 0.1f);
    // load reads the named file, so the three frames come from three.json and not from the
    // settings.
    QCOMPARE(loaded->frames().size(), 3);
}

void TestComicLayout::loadEmptyGroup()
{
    auto settings = iniSettings("empty.ini");
    settings->beginGroup("Nothing");
    // load tries to load even the empty filename it reads here, so the not-found warning is
    // expected.
    QTest::ignoreMessage(QtWarningMsg, "Warning: layout file \"\" not found.");
    const QSharedPointer<ComicLayout> loaded = ComicLayout::load(settings);
    // With no orientation key the loaded value is -1, which names no key; margins and lineStrength
    // read as 0 rather than the constructor defaults of 15 and 1.
    QCOMPARE(int(loaded->orientation()), -1);
    QCOMPARE(loaded->margins(), 0.0f);
    QCOMPARE(loaded->lineStrength(), 0.0f);
    QVERIFY(loaded->filename().isEmpty());
    QVERIFY(loaded->frames().isEmpty());

    settings->setValue("orientation", "Sideways");
    QTest::ignoreMessage(QtWarningMsg, "Warning: layout file \"\" not found.");
    // An unknown key text also gives -1.
    QCOMPARE(int(ComicLayout::load(settings)->orientation()), -1);
    settings->endGroup();

    // An orientation that names no key is written as an empty text.
    settings->beginGroup("Again");
    loaded->save(settings);
    QCOMPARE(settings->value("orientation").toString(), QString(""));
    settings->endGroup();
}

void TestComicLayout::warningsOncePerFailedLoad_data()
{
    // Each row loads one failing file through one route and lists the exact warnings expected, so
    // a route that logged them twice would fail.
    QTest::addColumn<QString>("via");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("messages");

    // %1 stands for the file's path; a null content leaves the file missing.
    const QStringList notFound{QStringLiteral("Warning: layout file \"%1\" not found.")};
    const QByteArray broken = R"({"layout":[])";
    // The same broken text as in failedLoadKeepsFrames, reported as unterminated at offset 12.
    const QStringList parseError{QStringLiteral("\"unterminated object\""), QStringLiteral("12")};
    for (const QString &via : {QStringLiteral("setFilename"), QStringLiteral("constructor"), QStringLiteral("load")}) {
        QTest::addRow("%s, missing", qPrintable(via)) << via << "missing.json" << QByteArray() << notFound;
        QTest::addRow("%s, broken", qPrintable(via)) << via << "broken.json" << broken << parseError;
    }
    // A name that could not be read is read again when it is set again.
    QTest::newRow("setFilename twice, missing")
        << "setFilename twice" << "missing.json" << QByteArray() << notFound + notFound;
    // load looks for the file even under an empty name, which setFilename
    // would take as unchanged and not load.
    QTest::newRow("load, no name") << "load" << QString() << QByteArray() << notFound;
}

void TestComicLayout::warningsOncePerFailedLoad()
{
    QFETCH(QString, via);
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QStringList, messages);

    // An empty name stays a null path, so the no-name row hands load an empty filename.
    const QString path = name.isEmpty() ? QString()
            : content.isNull()          ? m_dir->filePath(name)
                                        : writeFixture(m_dir->path(), name, content);
    auto settings = iniSettings("layout.ini");
    // Only the load route reads the path from these settings; the other routes are given it
    // directly.
    settings->setValue("filename", path);

    // Created after the fixture is written, so only messages from the load itself are captured.
    MessageCapture log;
    if (via == "load") {
        ComicLayout::load(settings);
    } else if (via == "constructor") {
        ComicLayout layout(path, ComicLayout::Portrait);
    } else {
        ComicLayout layout;
        layout.setFilename(path);
        if (via == "setFilename twice")
            layout.setFilename(path);
    }
    // Puts the real path into each expected message before the full list is compared.
    messages.replaceInStrings(QStringLiteral("%1"), path);
    QCOMPARE(log.take(), messages);
}

QTEST_MAIN(TestComicLayout)
#include "tst_comiclayout.moc"
