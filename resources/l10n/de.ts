<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>AboutDialog</name>
    <message>
        <source>&amp;Check for Updates</source>
        <translation>Auf &amp;Updates überprüfen</translation>
    </message>
    <message>
        <source>About</source>
        <translation>Über</translation>
    </message>
    <message>
        <source>An Update is available</source>
        <translation>Ein Update ist verfügbar</translation>
    </message>
    <message>
        <source>Checking…</source>
        <translation>Überprüfe…</translation>
    </message>
    <message>
        <source>Created by Tollhaven</source>
        <translation>Erstellt von Tollhaven</translation>
    </message>
    <message>
        <source>Error getting update information</source>
        <translation>Fehler beim Abrufen der Update-Informationen</translation>
    </message>
    <message>
        <source>No Updates available</source>
        <translation>Keine Updates verfügbar</translation>
    </message>
</context>
<context>
    <name>ComicLayout</name>
    <message numerus="yes">
        <source>%n Frames</source>
        <translation>
            <numerusform>%n Rahmen</numerusform>
            <numerusform>%n Rahmen</numerusform>
        </translation>
    </message>
    <message>
        <source>Title</source>
        <translation>Titel</translation>
    </message>
</context>
<context>
    <name>KraPageGenerator</name>
    <message>
        <source>Box</source>
        <translation>Box</translation>
    </message>
    <message>
        <source>Cutting Marks</source>
        <translation>Schnitt-Markierungen</translation>
    </message>
    <message>
        <source>Finished Size</source>
        <translation>Beschnitt</translation>
    </message>
    <message>
        <source>Frame</source>
        <translation>Rahmen</translation>
    </message>
    <message>
        <source>Frame %1</source>
        <translation>Rahmen %1</translation>
    </message>
    <message>
        <source>Paper</source>
        <translation>Papier</translation>
    </message>
    <message>
        <source>Cannot write &quot;%1&quot;: %2</source>
        <translation>„%1“ kann nicht geschrieben werden: %2</translation>
    </message>
    <message>
        <source>The page has no panel layout, so there is nothing to write.</source>
        <translation>Die Seite hat kein Layout, es gibt nichts zu schreiben.</translation>
    </message>
    <message>
        <source>There is no page to write.</source>
        <translation>Es gibt keine Seite zum Schreiben.</translation>
    </message>
    <message>
        <source>the archive could not be created</source>
        <translation>das Archiv konnte nicht angelegt werden</translation>
    </message>
    <message>
        <source>The layout file &quot;%1&quot; cannot be read.</source>
        <translation>Die Layout-Datei „%1“ kann nicht gelesen werden.</translation>
    </message>
    <message>
        <source>The resolution %1 ppi is outside %2 to %3 ppi.</source>
        <translation>Die Auflösung von %1 ppi liegt nicht zwischen %2 und %3 ppi.</translation>
    </message>
    <message>
        <source>The manuscript width %1 mm is outside %2 to %3 mm.</source>
        <translation>Die Manuskript-Breite von %1 mm liegt nicht zwischen %2 und %3 mm.</translation>
    </message>
    <message>
        <source>The manuscript height %1 mm is outside %2 to %3 mm.</source>
        <translation>Die Manuskript-Höhe von %1 mm liegt nicht zwischen %2 und %3 mm.</translation>
    </message>
    <message>
        <source>The finished width %1 mm is outside %2 to %3 mm.</source>
        <translation>Die Beschnitt-Breite von %1 mm liegt nicht zwischen %2 und %3 mm.</translation>
    </message>
    <message>
        <source>The finished height %1 mm is outside %2 to %3 mm.</source>
        <translation>Die Beschnitt-Höhe von %1 mm liegt nicht zwischen %2 und %3 mm.</translation>
    </message>
    <message>
        <source>The bleed width %1 mm is outside %2 to %3 mm.</source>
        <translation>Der Fehlerspielraum von %1 mm liegt nicht zwischen %2 und %3 mm.</translation>
    </message>
    <message>
        <source>The margins %1 mm are outside %2 to %3 mm.</source>
        <translation>Die Ränder von %1 mm liegen nicht zwischen %2 und %3 mm.</translation>
    </message>
    <message>
        <source>The line strength %1 mm is outside %2 to %3 mm.</source>
        <translation>Die Linienstärke von %1 mm liegt nicht zwischen %2 und %3 mm.</translation>
    </message>
    <message>
        <source>At %1 ppi the manuscript of %2 × %3 mm gives a canvas of %4 × %5 pixels; Krita needs at least one pixel each way.</source>
        <translation>Bei %1 ppi ergibt das Manuskript von %2 × %3 mm eine Leinwand von %4 × %5 Pixeln; Krita braucht in jeder Richtung mindestens ein Pixel.</translation>
    </message>
    <message>
        <source>The value %1 of &quot;%2&quot; in frame %3 of the layout is outside %4 to %5.</source>
        <translation>Der Wert %1 von „%2“ in Rahmen %3 des Layouts liegt nicht zwischen %4 und %5.</translation>
    </message>
</context>
<context>
    <name>LayoutBrowser</name>
    <message>
        <source>All</source>
        <translation>Alle</translation>
    </message>
</context>
<context>
    <name>LayoutConfiguration</name>
    <message>
        <source> mm</source>
        <translation></translation>
    </message>
    <message>
        <source>&amp;Line Strength:</source>
        <translation>&amp;Linien Stärke:</translation>
    </message>
    <message>
        <source>&amp;Margins:</source>
        <translation>&amp;Ränder:</translation>
    </message>
    <message>
        <source>Layout</source>
        <translation>Layout</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
    <message>
        <source>&amp;About</source>
        <translation>&amp;Über</translation>
    </message>
    <message>
        <source>&amp;Generate…</source>
        <translation>&amp;Generate…</translation>
    </message>
    <message>
        <source>All files (*.*)</source>
        <translation>Alle Dateien (*.*)</translation>
    </message>
    <message>
        <source>Krita files (*.kra)</source>
        <translation>Krita Dateien (*.kra)</translation>
    </message>
    <message>
        <source>Save file</source>
        <translation>Datei speichern</translation>
    </message>
    <message>
        <source>Generate</source>
        <translation>Generieren</translation>
    </message>
    <message>
        <source>The document could not be written.</source>
        <translation>Das Dokument konnte nicht geschrieben werden.</translation>
    </message>
</context>
<context>
    <name>PageSetupWidget</name>
    <message>
        <source> mm</source>
        <translation></translation>
    </message>
    <message>
        <source> ppi</source>
        <translation></translation>
    </message>
    <message>
        <source>&amp;Author:</source>
        <translation>&amp;Autor:</translation>
    </message>
    <message>
        <source>&amp;Bleed Width:</source>
        <translation>&amp;Fehlerspielraum:</translation>
    </message>
    <message>
        <source>&amp;Colors:</source>
        <translation>&amp;Farben:</translation>
    </message>
    <message>
        <source>&amp;Finished Size:</source>
        <translation>&amp;Beschintt Größe:</translation>
    </message>
    <message>
        <source>&amp;Manuscript Size:</source>
        <translation>&amp;Manuskript Größe:</translation>
    </message>
    <message>
        <source>&amp;Orientation:</source>
        <translation>Ausrich&amp;tung:</translation>
    </message>
    <message>
        <source>&amp;Page Number:</source>
        <translation>&amp;Seitennummer:</translation>
    </message>
    <message>
        <source>&amp;Resolution:</source>
        <translation>&amp;Auflösung:</translation>
    </message>
    <message>
        <source>&amp;Title:</source>
        <translation>&amp;Titel:</translation>
    </message>
    <message>
        <source>1200 ppi</source>
        <translation></translation>
    </message>
    <message>
        <source>150 ppi</source>
        <translation></translation>
    </message>
    <message>
        <source>3 mm</source>
        <translation></translation>
    </message>
    <message>
        <source>300 ppi</source>
        <translation></translation>
    </message>
    <message>
        <source>350 ppi</source>
        <translation></translation>
    </message>
    <message>
        <source>5 mm</source>
        <translation></translation>
    </message>
    <message>
        <source>600 ppi</source>
        <translation></translation>
    </message>
    <message>
        <source>Automatic</source>
        <translation>Automatisch</translation>
    </message>
    <message>
        <source>Commercial</source>
        <translation>Kommerziell</translation>
    </message>
    <message>
        <source>Custom…</source>
        <translation>Eigene…</translation>
    </message>
    <message>
        <source>Cutting Marks</source>
        <translation>Schnitt-Markierungen</translation>
    </message>
    <message>
        <source>Greyscale (8 Bits)</source>
        <translation>Graustufen (8 Bits)</translation>
    </message>
    <message>
        <source>Landscape</source>
        <translation>Landschaft</translation>
    </message>
    <message>
        <source>Paper</source>
        <translation>Papier</translation>
    </message>
    <message>
        <source>Portrait</source>
        <translation>Portrait</translation>
    </message>
    <message>
        <source>Postcard</source>
        <translation>Postkarte</translation>
    </message>
    <message>
        <source>RGB (8 Bits)</source>
        <translation>RGB (8 Bits)</translation>
    </message>
</context>
<context>
    <name>QApplication</name>
    <message>
        <source>Panelsmith for Krita</source>
        <translation>Panelsmith für Krita</translation>
    </message>
</context>
</TS>
