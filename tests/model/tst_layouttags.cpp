/*
 * Checks that ComicLayout::loadLayouts files each layout under tags passed through whatever
 * translators are installed while it runs. One case installs a RecordingTranslator, loads two
 * fixture files from a temporary folder, and checks both the resulting groups and the requests the
 * translator received. The other case loads the built-in set under the German catalogue.
 * Translators are removed right after loading, so the tags read back afterwards are the ones fixed
 * at load time.
 */
#include "comiclayout.h"
#include "fixtures.h"
#include "testfiles.h"

#include <QtTest>

// Tags pass through the installed catalogues, so each case here installs
// its own and registers folders that no other case reads.
class TestLayoutTags : public QObject
{
    Q_OBJECT

private slots:
    void tagsGoThroughTranslation();
    void germanCatalogue();
};

namespace {

// Records what the registry asks for and answers with texts of its own.
class RecordingTranslator : public QTranslator
{
public:
    // Each call is logged as context, source text, disambiguation and count. An empty result
    // counts as no translation, so Qt falls back to the source text.
    QString translate(const char *context, const char *sourceText, const char *disambiguation,
                      int n) const override
    {
        requests.append(QStringList{context, sourceText, disambiguation ? disambiguation : "",
                                    QString::number(n)});
        // For n = 3 the returned "%n frames" has its %n filled in by Qt's translation, which gives
        // the "3 frames" key checked below.
        if (QByteArray(sourceText) == "%n Frames")
            return n == 1 ? QStringLiteral("a single frame") : QStringLiteral("%n frames");
        if (QByteArray(sourceText) == "Title")
            return QStringLiteral("Cover");
        return QString();
    }
    // A QTranslator with nothing loaded reports itself empty; this one never does.
    bool isEmpty() const override { return false; }

    mutable QList<QStringList> requests;
};

} // namespace

void TestLayoutTags::tagsGoThroughTranslation()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    writeFixture(dir.path(), "one.json", rowsLayout(1, R"(,"tags":["Title","Action"])"));
    writeFixture(dir.path(), "three.json", rowsLayout(3));

    RecordingTranslator translator;
    QVERIFY(QCoreApplication::installTranslator(&translator));
    ComicLayout::loadLayouts(dir.path());
    QCoreApplication::removeTranslator(&translator);

    const QMap<QString, QStringList> byTag = ComicLayout::layoutsByTag();
    QCOMPARE(byTag.value("a single frame"), QStringList{dir.filePath("one.json")});
    QCOMPARE(byTag.value("3 frames"), QStringList{dir.filePath("three.json")});
    QCOMPARE(byTag.value("Cover"), QStringList{dir.filePath("one.json")});
    // Without a translation the file's own text stays.
    QCOMPARE(byTag.value("Action"), QStringList{dir.filePath("one.json")});
    QCOMPARE(ComicLayout::allLayouts(), QStringList({dir.filePath("one.json"), dir.filePath("three.json")}));

    QVERIFY(translator.requests.contains(QStringList({"ComicLayout", "%n Frames", "", "3"})));
    QVERIFY(translator.requests.contains(QStringList({"ComicLayout", "Title", "", "-1"})));
}

void TestLayoutTags::germanCatalogue()
{
    QTranslator german;
    QVERIFY(german.load(":/l10n/de.qm"));
    QVERIFY(QCoreApplication::installTranslator(&german));
    ComicLayout::loadLayouts(":/layouts");
    QCoreApplication::removeTranslator(&german);

    const QMap<QString, QStringList> byTag = ComicLayout::layoutsByTag();
    // The frame groups add up to 36, the number of layouts.
    const QList<QPair<QString, int>> expected = {
        {"1 Rahmen", 1}, {"2 Rahmen", 3}, {"3 Rahmen", 6}, {"4 Rahmen", 5}, {"5 Rahmen", 14},
        {"6 Rahmen", 7}, {"Titel", 12},
    };
    for (const auto &tag : expected)
        QCOMPARE(byTag.value(tag.first).size(), tag.second);
    // The built-in title tag is filed only under its German text.
    QVERIFY(!byTag.contains("Title"));
    QCOMPARE(ComicLayout::allLayouts().size(), 36);
    QCOMPARE(ComicLayout::allLayouts().last(), QStringLiteral(":/layouts/title02.json"));
}

QTEST_MAIN(TestLayoutTags)
#include "tst_layouttags.moc"
