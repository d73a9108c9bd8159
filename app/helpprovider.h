#ifndef HELPPROVIDER_H
#define HELPPROVIDER_H

#include <QString>

// A window that can show a page of the built-in help by its file name,
// such as "license.html"; an empty name stands for the index page.
// The main window provides it to the dialogs it owns.
class HelpProvider
{
public:
    virtual ~HelpProvider() = default;

    virtual void showHelp(const QString &page) = 0;
};

#endif
