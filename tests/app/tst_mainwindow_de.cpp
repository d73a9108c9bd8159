/*
 * Runs the main window under a German locale and checks translated texts in the window, the save
 * dialog, the written document's layer names and the failure warning. initTestCase requires the
 * system locale before calling setUpApplication, then requires the translator it passed to be
 * loaded, so every later test can rely on the catalogue. Written documents go to a temporary
 * folder owned by the test object.
 */
#include "mainwindow.h"
#include "mainwindowdriver.h"
#include "startup.h"

#include <QTemporaryDir>
#include <QTranslator>
#include <QtTest>

using namespace MainWindowDriver;

// The program on a German system: the catalogue is found by the locale's
// name and every text of the window and the document follows it. CTest runs
// the suite under de_DE.UTF-8.
class TestMainWindowGerman : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void textsAreGerman();
    void documentLayersAreGerman();
    void failureIsReportedInGerman();

private:
    QTranslator m_translator;
    QTemporaryDir m_output;
};

void TestMainWindowGerman::initTestCase()
{
    // Checked first, since the catalogue is chosen by this name; under any other locale the
    // remaining tests would compare against the wrong texts.
    QCOMPARE(QLocale::system().name(), QStringLiteral("de_DE"));
    setUpApplication(&m_translator);
    // An empty translator means no catalogue was loaded for the locale.
    QVERIFY(!m_translator.isEmpty());
    QVERIFY(m_output.isValid());
}

void TestMainWindowGerman::textsAreGerman()
{
    QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("Panelsmith für Krita"));
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.findChild<QPushButton *>(QStringLiteral("about_pushButton"))->text(), QStringLiteral("&Über"));
    // Generate and Help keep their English texts under the German catalogue, and these checks pin
    // that exactly.
    QCOMPARE(window.findChild<QPushButton *>(QStringLiteral("generate_pushButton"))->text(),
             QStringLiteral("&Generate…"));
    QCOMPARE(window.findChild<QPushButton *>(QStringLiteral("help_pushButton"))->text(), QStringLiteral("&Help"));

    QStringList tags;
    const QList<QPushButton *> buttons = window.findChild<QWidget *>(QStringLiteral("tags_widget"))->findChildren<QPushButton *>();
    for (const QPushButton *button : buttons)
        tags << button->text();
    // Only a few known tags are checked, and the whole list is printed on failure.
    QVERIFY2(tags.contains(QStringLiteral("Alle")) && tags.contains(QStringLiteral("Titel"))
                 && tags.contains(QStringLiteral("6 Rahmen")),
             qPrintable(tags.join(QLatin1Char(','))));
}

void TestMainWindowGerman::documentLayersAreGerman()
{
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(selectLayout(&window, QStringLiteral(":/layouts/2 frames 2 rows 1.json")));

    SaveDialogSeen seen;
    const QString fileName = m_output.filePath(QStringLiteral("Seite.kra"));
    // The answer is prepared before the click, because the save dialog opens from within it.
    answerSaveDialog(fileName, &seen);
    QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("generate_pushButton")), Qt::LeftButton);
    QVERIFY(seen.shown);
    QCOMPARE(seen.windowTitle, QStringLiteral("Datei speichern"));
    QCOMPARE(seen.nameFilters,
             QStringList({QStringLiteral("Krita Dateien (*.kra)"), QStringLiteral("Alle Dateien (*.*)")}));

    const QString maindoc = QString::fromUtf8(readDocument(fileName).value(QStringLiteral("maindoc.xml")));
    for (const QString &layer : {QStringLiteral("Beschnitt"), QStringLiteral("Schnitt-Markierungen"),
                                 QStringLiteral("Rahmen 1"), QStringLiteral("Rahmen 2"), QStringLiteral("Rahmen"),
                                 QStringLiteral("Box"), QStringLiteral("Papier")})
        QVERIFY2(maindoc.contains(QStringLiteral("name=\"%1\"").arg(layer)), qPrintable(layer));
    // The English layer name must be gone, not merely joined by the German one.
    QVERIFY(!maindoc.contains(QStringLiteral("name=\"Paper\"")));
}

void TestMainWindowGerman::failureIsReportedInGerman()
{
    MainWindow window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(selectLayout(&window, QStringLiteral(":/layouts/1 frames 1 rows 1.json")));

    // No file can be made in /proc.
    const QString target = QStringLiteral("/proc/Seite.kra");
    SaveDialogSeen seen;
    WarningSeen warning;
    generateIntoWarning(&window, target, &seen, &warning);
    QVERIFY(seen.shown);
    QTRY_VERIFY(!warning.text.isEmpty());
    QCOMPARE(warning.title, QStringLiteral("Generieren"));
    QCOMPARE(warning.text, QStringLiteral("Das Dokument konnte nicht geschrieben werden."));
    // German quotation marks surround the path, and the reason still follows after the colon.
    QVERIFY2(warning.informativeText.startsWith(QStringLiteral("„/proc/Seite.kra“ kann nicht geschrieben werden: ")),
             qPrintable(warning.informativeText));
}

QTEST_MAIN(TestMainWindowGerman)
#include "tst_mainwindow_de.moc"
