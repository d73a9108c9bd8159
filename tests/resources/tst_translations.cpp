/*
 * Checks the compiled translation catalogues in the resource collection through QTranslator and
 * QCoreApplication. initTestCase loads the German catalogue into one translator that all tests
 * share and installs it for the whole application, so german and germanPlural also see it through
 * QCoreApplication::translate; cleanupTestCase removes it again. german_data lists the expected
 * messages by context and source, and german checks each one both at the translator and as the
 * user would see it. germanCatalogue reads the catalogue's raw sections to count its entries, and
 * japanese checks that the Japanese catalogue is a bare header that translates nothing.
 */
#include <QtTest>

#include <QTranslator>

// The catalogues of the resource collection, loaded as the program loads them.
class TestTranslations : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void german_data();
    void german();
    void germanPlural_data();
    void germanPlural();
    void germanCatalogue();
    void japanese();

private:
    // Loaded and installed in initTestCase and removed in cleanupTestCase; as a member it outlives
    // its installation, which the application only points to.
    QTranslator german_;
};

// The sections of a compiled catalogue after its 16-byte header, by tag.
static QMap<quint8, QByteArray> catalogueSections(const QByteArray &qm)
{
    QMap<quint8, QByteArray> sections;
    // Skips the header, then reads each section as a one-byte tag and a 32-bit length, big-endian
    // as QDataStream reads by default; for example the bytes 42 00 00 00 10 followed by 16 bytes
    // give section 0x42 of 16 bytes.
    QDataStream stream(qm.mid(16));
    while (!stream.atEnd()) {
        quint8 tag;
        quint32 length;
        stream >> tag >> length;
        QByteArray data(int(length), Qt::Uninitialized);
        // A length that runs past the end stops the walk, keeping only the sections read whole; a
        // later section with an equal tag replaces the earlier one in the map.
        if (stream.readRawData(data.data(), data.size()) != data.size())
            break;
        sections.insert(tag, data);
    }
    return sections;
}

static QByteArray readResource(const QString &path)
{
    QFile file(path);
    // A missing resource gives an empty array, for which catalogueSections finds no sections, so
    // every section then compares as empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void TestTranslations::initTestCase()
{
    // If the catalogue cannot be loaded, the failure here stops the test case before any test
    // function runs.
    QVERIFY(german_.load(QStringLiteral(":/l10n/de.qm")));
    // Installing makes QCoreApplication::translate consult this translator, which german() and
    // germanPlural() rely on.
    QVERIFY(QCoreApplication::installTranslator(&german_));
}

void TestTranslations::cleanupTestCase()
{
    QCoreApplication::removeTranslator(&german_);
}

void TestTranslations::german_data()
{
    // Context and source stay byte arrays because both translate functions take them as UTF-8 C
    // strings.
    QTest::addColumn<QByteArray>("context");
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QString>("german");

    // A null German text: the entry carries no translation and shows its source.
    const QList<std::tuple<const char *, const char *, const char *>> rows = {
        {"AboutDialog", "&Check for Updates", "Auf &Updates überprüfen"},
        {"AboutDialog", "About", "Über"},
        {"AboutDialog", "An Update is available", "Ein Update ist verfügbar"},
        {"AboutDialog", "Checking…", "Überprüfe…"},
        {"AboutDialog", "Created by Tollhaven", "Erstellt von Tollhaven"},
        {"AboutDialog", "Error getting update information", "Fehler beim Abrufen der Update-Informationen"},
        {"AboutDialog", "No Updates available", "Keine Updates verfügbar"},
        {"ComicLayout", "Title", "Titel"},
        {"KraPageGenerator", "Box", "Box"},
        {"KraPageGenerator", "Cutting Marks", "Schnitt-Markierungen"},
        {"KraPageGenerator", "Finished Size", "Beschnitt"},
        {"KraPageGenerator", "Frame", "Rahmen"},
        {"KraPageGenerator", "Frame %1", "Rahmen %1"},
        {"KraPageGenerator", "Paper", "Papier"},
        {"LayoutBrowser", "All", "Alle"},
        {"LayoutConfiguration", " mm", nullptr},
        {"LayoutConfiguration", "&Line Strength:", "&Linien Stärke:"},
        {"LayoutConfiguration", "&Margins:", "&Ränder:"},
        {"LayoutConfiguration", "Layout", "Layout"},
        {"MainWindow", "&About", "&Über"},
        {"MainWindow", "&Generate…", "&Generate…"},
        {"MainWindow", "All files (*.*)", "Alle Dateien (*.*)"},
        {"MainWindow", "Krita files (*.kra)", "Krita Dateien (*.kra)"},
        {"MainWindow", "Save file", "Datei speichern"},
        {"PageSetupWidget", " mm", nullptr},
        {"PageSetupWidget", " ppi", nullptr},
        {"PageSetupWidget", "&Author:", "&Autor:"},
        {"PageSetupWidget", "&Bleed Width:", "&Fehlerspielraum:"},
        {"PageSetupWidget", "&Colors:", "&Farben:"},
        {"PageSetupWidget", "&Finished Size:", "&Beschintt Größe:"},
        {"PageSetupWidget", "&Manuscript Size:", "&Manuskript Größe:"},
        {"PageSetupWidget", "&Orientation:", "Ausrich&tung:"},
        {"PageSetupWidget", "&Page Number:", "&Seitennummer:"},
        {"PageSetupWidget", "&Resolution:", "&Auflösung:"},
        {"PageSetupWidget", "&Title:", "&Titel:"},
        {"PageSetupWidget", "1200 ppi", nullptr},
        {"PageSetupWidget", "150 ppi", nullptr},
        {"PageSetupWidget", "3 mm", nullptr},
        {"PageSetupWidget", "300 ppi", nullptr},
        {"PageSetupWidget", "350 ppi", nullptr},
        {"PageSetupWidget", "5 mm", nullptr},
        {"PageSetupWidget", "600 ppi", nullptr},
        {"PageSetupWidget", "Automatic", "Automatisch"},
        {"PageSetupWidget", "Commercial", "Kommerziell"},
        {"PageSetupWidget", "Custom…", "Eigene…"},
        {"PageSetupWidget", "Cutting Marks", "Schnitt-Markierungen"},
        {"PageSetupWidget", "Greyscale (8 Bits)", "Graustufen (8 Bits)"},
        {"PageSetupWidget", "Landscape", "Landschaft"},
        {"PageSetupWidget", "Paper", "Papier"},
        {"PageSetupWidget", "Portrait", "Portrait"},
        {"PageSetupWidget", "Postcard", "Postkarte"},
        {"PageSetupWidget", "RGB (8 Bits)", "RGB (8 Bits)"},
        {"QApplication", "Panelsmith for Krita", "Panelsmith für Krita"},
        // The report of a document that could not be written.
        {"KraPageGenerator", "Cannot write \"%1\": %2", "„%1“ kann nicht geschrieben werden: %2"},
        {"KraPageGenerator", "The page has no panel layout, so there is nothing to write.",
         "Die Seite hat kein Layout, es gibt nichts zu schreiben."},
        {"KraPageGenerator", "There is no page to write.", "Es gibt keine Seite zum Schreiben."},
        {"KraPageGenerator", "the archive could not be created", "das Archiv konnte nicht angelegt werden"},
        // Why a page cannot be written at all.
        {"KraPageGenerator", "The layout file \"%1\" cannot be read.",
         "Die Layout-Datei „%1“ kann nicht gelesen werden."},
        {"KraPageGenerator", "The resolution %1 ppi is outside %2 to %3 ppi.",
         "Die Auflösung von %1 ppi liegt nicht zwischen %2 und %3 ppi."},
        {"KraPageGenerator", "The manuscript width %1 mm is outside %2 to %3 mm.",
         "Die Manuskript-Breite von %1 mm liegt nicht zwischen %2 und %3 mm."},
        {"KraPageGenerator", "The manuscript height %1 mm is outside %2 to %3 mm.",
         "Die Manuskript-Höhe von %1 mm liegt nicht zwischen %2 und %3 mm."},
        {"KraPageGenerator", "The finished width %1 mm is outside %2 to %3 mm.",
         "Die Beschnitt-Breite von %1 mm liegt nicht zwischen %2 und %3 mm."},
        {"KraPageGenerator", "The finished height %1 mm is outside %2 to %3 mm.",
         "Die Beschnitt-Höhe von %1 mm liegt nicht zwischen %2 und %3 mm."},
        {"KraPageGenerator", "The bleed width %1 mm is outside %2 to %3 mm.",
         "Der Fehlerspielraum von %1 mm liegt nicht zwischen %2 und %3 mm."},
        {"KraPageGenerator", "The margins %1 mm are outside %2 to %3 mm.",
         "Die Ränder von %1 mm liegen nicht zwischen %2 und %3 mm."},
        {"KraPageGenerator", "The line strength %1 mm is outside %2 to %3 mm.",
         "Die Linienstärke von %1 mm liegt nicht zwischen %2 und %3 mm."},
        {"KraPageGenerator",
         "At %1 ppi the manuscript of %2 × %3 mm gives a canvas of %4 × %5 pixels;"
         " Krita needs at least one pixel each way.",
         "Bei %1 ppi ergibt das Manuskript von %2 × %3 mm eine Leinwand von %4 × %5 Pixeln;"
         " Krita braucht in jeder Richtung mindestens ein Pixel."},
        {"KraPageGenerator", "The value %1 of \"%2\" in frame %3 of the layout is outside %4 to %5.",
         "Der Wert %1 von „%2“ in Rahmen %3 des Layouts liegt nicht zwischen %4 und %5."},
        {"MainWindow", "Generate", "Generieren"},
        {"MainWindow", "The document could not be written.", "Das Dokument konnte nicht geschrieben werden."},
        // Without an entry at all.
        {"MainWindow", "&Help", nullptr},
        {"PageSetupWidget", "ISO A4", nullptr},
        {"LayoutBrowser", "Title", nullptr},
    };
    // Each row is named by its context and source, for example "AboutDialog About". A null German
    // text becomes a null QString, so german() can tell "no translation" apart from an empty one.
    for (const auto &row : rows) {
        const char *german = std::get<2>(row);
        QTest::addRow("%s %s", std::get<0>(row), std::get<1>(row))
            << QByteArray(std::get<0>(row)) << QByteArray(std::get<1>(row))
            << (german ? QString::fromUtf8(german) : QString());
    }
}

void TestTranslations::german()
{
    QFETCH(QByteArray, context);
    QFETCH(QByteArray, source);
    QFETCH(QString, german);

    // QTranslator::translate gives a null string for a source it has no translation for, which
    // matches the null expected text of those rows.
    QCOMPARE(german_.translate(context, source), german);
    // With no installed translator to answer, the application shows the source itself; for example
    // " mm" in PageSetupWidget is expected back as " mm".
    const QString shown = german.isNull() ? QString::fromUtf8(source) : german;
    // The source is read as UTF-8 on both sides, so sources such as "Checking…" with a non-ASCII
    // character still match.
    QCOMPARE(QCoreApplication::translate(context, source), shown);
}

void TestTranslations::germanPlural_data()
{
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("text");

    // Every count from 0 to 14 expects the same German word. This catches a missing plural entry,
    // which would show the English source instead, but not which of the plural forms is chosen.
    QTest::newRow("0") << 0 << "0 Rahmen";
    QTest::newRow("1") << 1 << "1 Rahmen";
    QTest::newRow("2") << 2 << "2 Rahmen";
    QTest::newRow("14") << 14 << "14 Rahmen";
}

void TestTranslations::germanPlural()
{
    QFETCH(int, n);
    QFETCH(QString, text);

    // The context is ComicLayout with no disambiguation; n fills in %n in the chosen form, for
    // example 14 gives "14 Rahmen".
    QCOMPARE(QCoreApplication::translate("ComicLayout", "%n Frames", nullptr, n), text);
}

// The 54 messages of the interface, the 10 without a translation among
// them, the 6 of the report of a failed Generate, the 11 of a page that
// cannot be written, and Qt's German plural rule: the first form when n is
// 1, the second otherwise.
void TestTranslations::germanCatalogue()
{
    const QMap<quint8, QByteArray> sections = catalogueSections(readResource(QStringLiteral(":/l10n/de.qm")));
    // The tags of the hash table, plural rule and language sections; a missing section is read as
    // an empty array and fails its comparison.
    const quint8 hashes = 0x42, numerusRules = 0x88, language = 0xa7;
    // Each entry takes 8 bytes of the hash section, so 54 + 6 + 11 = 71 entries give 568 bytes.
    QCOMPARE(sections.value(hashes).size(), (54 + 6 + 11) * 8);
    QCOMPARE(sections.value(language), QByteArray("de_DE"));
    // The rule bytes are compared whole, so an extra or changed rule byte fails the check.
    QCOMPARE(sections.value(numerusRules), QByteArray("\x01\x01", 2));
}

void TestTranslations::japanese()
{
    const QByteArray qm = readResource(QStringLiteral(":/l10n/ja.qm"));
    // Sixteen bytes is exactly the length catalogueSections skips as header, so this catalogue has
    // no sections at all.
    QCOMPARE(qm.size(), 16);

    QTranslator japanese;
    // The test requires that a header-only catalogue still loads and counts as empty.
    QVERIFY(japanese.load(QStringLiteral(":/l10n/ja.qm")));
    QVERIFY(japanese.isEmpty());
    // Untranslated lookups give null rather than empty strings, so the application would fall back
    // to the source text.
    QVERIFY(japanese.translate("ComicLayout", "Title").isNull());
    QVERIFY(japanese.translate("QApplication", "Panelsmith for Krita").isNull());
}

// Runs under QCoreApplication without a GUI, which is all that translators and resources need.
QTEST_GUILESS_MAIN(TestTranslations)
#include "tst_translations.moc"
