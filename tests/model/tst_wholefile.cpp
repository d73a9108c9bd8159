/*
 * Exercises writeWholeFile and isRegularFile against real files. The cases cover plain writes and
 * replacements, paths that cannot be written, and writes cut short by a per-file size limit or a
 * nearly full file system. Each test slot gets a fresh temporary folder from init. Most checks end
 * by listing that folder, to show that no stray file was left beside the target. On failure, the
 * error text is compared with the system message for the cause.
 */
#include "wholefile.h"
#include "filesystemlimits.h"
#include "testfiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class TestWholeFile : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void writesAndReplaces();
    void regularFiles();
    void unwritableFolder();
    void fileSizeLimitAnywhere();
    void fullDiskAnywhere();

private:
    // A document of some size whose every byte differs from its neighbours'.
    const QByteArray document = [] {
        QByteArray bytes;
        for (int i = 0; i < 100000; ++i)
            bytes += char('a' + i % 23);
        return bytes;
    }();
    std::unique_ptr<QTemporaryDir> folder;
};

void TestWholeFile::init()
{
    // init runs before every test slot. reset deletes the previous QTemporaryDir, which removes
    // its folder.
    folder.reset(new QTemporaryDir);
    QVERIFY(folder->isValid());
}

void TestWholeFile::writesAndReplaces()
{
    const QString path = folder->filePath(QStringLiteral("Page.kra"));
    QString error = QStringLiteral("untouched");
    QVERIFY(writeWholeFile(path, document, &error));
    QCOMPARE(fileContents(path), document);
    // A successful write leaves the error text as it was.
    QCOMPARE(error, QStringLiteral("untouched"));

    // A shorter document and then an empty one replace the content completely, leaving no tail of
    // the longer document.
    QVERIFY(writeWholeFile(path, "shorter"));
    QCOMPARE(fileContents(path), QByteArray("shorter"));
    QVERIFY(writeWholeFile(path, QByteArray()));
    QCOMPARE(fileContents(path), QByteArray());
    QCOMPARE(folderEntries(folder->path()), QStringList{"Page.kra"});
}

void TestWholeFile::regularFiles()
{
    const QString file = writeFixture(folder->path(), QStringLiteral("plain"), "x");
    QVERIFY(isRegularFile(file));
    // A symbolic link is judged by its target: one to a plain file passes, one to a device does
    // not.
    QVERIFY(QFile::link(file, folder->filePath(QStringLiteral("link"))));
    QVERIFY(isRegularFile(folder->filePath(QStringLiteral("link"))));
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), folder->filePath(QStringLiteral("device"))));
    QVERIFY(!isRegularFile(folder->filePath(QStringLiteral("device"))));
    QVERIFY(!isRegularFile(QStringLiteral("/dev/null")));
    QVERIFY(!isRegularFile(folder->path()));
    QVERIFY(!isRegularFile(folder->filePath(QStringLiteral("missing"))));
}

void TestWholeFile::unwritableFolder()
{
    const QString plain = writeFixture(folder->path(), QStringLiteral("plain"), "x");
    QString error;
    QVERIFY(!writeWholeFile(plain + QLatin1String("/Page.kra"), document, &error));
    // The path runs through a regular file, which the system reports as not being a directory.
    QCOMPARE(error, QStringLiteral("Not a directory"));
    QCOMPARE(folderEntries(folder->path()), QStringList{"plain"});
}

// Wherever the disk runs out, the old file stays as it was and no temporary
// file is left; only a limit that leaves room for the whole document writes it.
void TestWholeFile::fileSizeLimitAnywhere()
{
    const QString path = writeFixture(folder->path(), QStringLiteral("Page.kra"), "earlier document");
    for (qint64 limit : fileSizeLimitsToTry(document.size(), 997)) {
        QString error;
        bool written;
        {
            FileSizeLimit limited(limit);
            QVERIFY(limited.isActive());
            written = writeWholeFile(path, document, &error);
        }
        QVERIFY2(!written, qPrintable(QString::number(limit)));
        QCOMPARE(error, QStringLiteral("File too large"));
        QCOMPARE(fileContents(path), QByteArray("earlier document"));
        QCOMPARE(folderEntries(folder->path()), QStringList{"Page.kra"});
    }

    // A limit equal to the document's size stays in place for the rest of the slot and still lets
    // the whole document through.
    FileSizeLimit roomEnough(document.size());
    QVERIFY(writeWholeFile(path, document));
    QCOMPARE(fileContents(path), document);
}

void TestWholeFile::fullDiskAnywhere()
{
    SmallFileSystem disk;
    if (!disk.isMounted())
        QSKIP("no right to mount a file system of the test's own");
    const QString path = disk.filePath(QStringLiteral("Page.kra"));
    QVERIFY(writeWholeFile(path, "earlier document"));

    int fullDisks = 0;
    // Free space grows by 4096 bytes each step, and leaveFree reports what is actually left. The
    // loop stops once that space could hold the document, so at most 25 sizes are tried.
    for (qint64 room = 0; room < document.size(); room += 4096) {
        const qint64 left = disk.leaveFree(room);
        if (left >= document.size())
            break;
        ++fullDisks;
        QString error;
        QVERIFY2(!writeWholeFile(path, document, &error), qPrintable(QString::number(left)));
        QCOMPARE(error, QStringLiteral("No space left on device"));
        QCOMPARE(fileContents(path), QByteArray("earlier document"));
        // Besides the page, only the entry named .filler is expected, so a failed write leaves
        // nothing behind.
        QCOMPARE(folderEntries(disk.path()), (QStringList{".filler", "Page.kra"}));
    }
    QVERIFY(fullDisks > 20);
    // The extra 8192 bytes beyond the document leave room to spare for the final write.
    disk.leaveFree(document.size() + 8192);
    QVERIFY(writeWholeFile(path, document));
    QCOMPARE(fileContents(path), document);
}

QTEST_GUILESS_MAIN(TestWholeFile)
#include "tst_wholefile.moc"
