#ifndef PANELSMITH_STARTUP_H
#define PANELSMITH_STARTUP_H

class QTranslator;

// Prepares the running application before its main window is built: style,
// window icon, codec, the translator for the system locale (installed
// whether or not a catalogue was found), names and version, and the layout
// registry with the built-in layouts and the "layouts" folder beside the
// executable.
void setUpApplication(QTranslator *translator);

#endif
