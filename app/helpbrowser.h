#ifndef HELPBROWSER_H
#define HELPBROWSER_H

#include <QTextBrowser>

// The help folder for a locale name such as "de_AT": the folder named after
// the locale when the resources hold one below /help, else the one named
// after its language ("de"), else "en_US".
QString helpLanguageFolder(const QString &localeName);

// The help window: shows the HTML help pages built into the program and
// follows the links between them; other links open on the desktop.
class HelpBrowser : public QTextBrowser
{
public:
    explicit HelpBrowser(QWidget *parent = nullptr);
    ~HelpBrowser() override;

    // Shows the page with the given file name of the help folder (the index
    // page when the name is empty) and brings the window to the front.
    void showPage(QString page);
};

#endif
