#ifndef CONFIG_PANELSMITH_H
#define CONFIG_PANELSMITH_H

// Addresses chosen when the program is built (see app/CMakeLists.txt).
#define PANELSMITH_HOMEPAGE_URL "@PANELSMITH_HOMEPAGE_URL@"
#define PANELSMITH_UPDATE_URL "@PANELSMITH_UPDATE_URL@"

#endif
