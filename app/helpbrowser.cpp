#include "helpbrowser.h"

#include <QDir>
#include <QLocale>

QString helpLanguageFolder(const QString &localeName)
{
    const QString help = QStringLiteral(":/help/");
    if (QDir(help + localeName).exists())
        return localeName;
    const QString language = localeName.split(QLatin1Char('_')).first();
    if (QDir(help + language).exists())
        return language;
    return QStringLiteral("en_US");
}

HelpBrowser::HelpBrowser(QWidget *parent)
    : QTextBrowser(parent)
{
    setWindowFlags(Qt::Window);
    setMinimumSize(600, 450);
    // The pages live in the resources; a link to anywhere else, such as the
    // licence's link to the web, goes to the desktop's browser and leaves
    // the shown page in place.
    setOpenExternalLinks(true);
    connect(this, &QTextBrowser::sourceChanged, this, [this] {
        setWindowTitle(document()->metaInformation(QTextDocument::DocumentTitle));
    });
}

HelpBrowser::~HelpBrowser() = default;

void HelpBrowser::showPage(QString page)
{
    if (page.isEmpty())
        page = QStringLiteral("index.html");
    const QString folder = helpLanguageFolder(QLocale::system().name());
    setSource(QUrl(QStringLiteral("qrc:/help/%1/%2").arg(folder, page), QUrl::TolerantMode));
    show();
    raise();
}
