/*
 * Declares the main window, which exposes its comic page as a notifying property and serves
 * built-in help pages to its dialogs through HelpProvider.
 */
#ifndef PANELSMITH_MAINWINDOW_H
#define PANELSMITH_MAINWINDOW_H

// The whole class, not a declaration: moc registers the type of the
// comicPage property only when it can see it.
#include "comicpage.h"
#include "helpprovider.h"

#include <QMainWindow>
#include <QSharedPointer>

class MainWindowPrivate;

namespace Ui {
class MainWindow;
}

class MainWindow : public QMainWindow, public HelpProvider
{
    Q_OBJECT
    Q_PROPERTY(QSharedPointer<ComicPage> comicPage READ comicPage WRITE setComicPage NOTIFY comicPageChanged)

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    QSharedPointer<ComicPage> comicPage() const;

    void showHelp(const QString &page) override;

signals:
    void comicPageChanged(QSharedPointer<ComicPage> comicPage);

public slots:
    void setComicPage(QSharedPointer<ComicPage> comicPage);

private slots:
    // These slot names follow on_<object>_<signal>, so setupUi connects them by name; renaming a
    // widget or a slot drops the connection without a compile error.
    void on_pageSetup_changed();
    void on_generate_pushButton_clicked();
    void on_layoutBrowser_selectionChanged();
    void on_about_pushButton_clicked();
    void on_help_pushButton_clicked();

private:
    Ui::MainWindow *ui;
    QSharedPointer<MainWindowPrivate> d;
};

#endif
