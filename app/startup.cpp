#include "startup.h"

#include "comiclayout.h"
#include "config-panelsmith.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>
#include <QTextCodec>
#include <QTranslator>

void setUpApplication(QTranslator *translator)
{
    QApplication::setStyle(QStringLiteral("Fusion"));

    QIcon icon;
    icon.addFile(QStringLiteral(":/icons/Panelsmith.png"), QSize(), QIcon::Normal, QIcon::Off);
    QApplication::setWindowIcon(icon);

    QTextCodec::setCodecForLocale(QTextCodec::codecForName("utf8"));

    // An empty translator leaves every text in English.
    translator->load(QStringLiteral(":/l10n/%1").arg(QLocale::system().name()));
    QCoreApplication::installTranslator(translator);

    QCoreApplication::setOrganizationName(QStringLiteral("Tollhaven"));
    QCoreApplication::setOrganizationDomain(QStringLiteral(PANELSMITH_ORGANIZATION_DOMAIN));
    QCoreApplication::setApplicationVersion(QStringLiteral(PANELSMITH_VERSION));
    QCoreApplication::setApplicationName(QStringLiteral("Panelsmith"));
    QGuiApplication::setApplicationDisplayName(QApplication::tr("Panelsmith for Krita"));

    // The gallery reads the registry when it is built, so both folders are
    // registered before any main window exists.
    ComicLayout::loadLayouts(QStringLiteral(":/layouts"));
    ComicLayout::loadLayouts(QStringLiteral("%1/layouts").arg(QCoreApplication::applicationDirPath()));
}
