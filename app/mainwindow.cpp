/*
 * Drives the main window: it owns the comic page, binds the page's layout to the layout
 * configuration box and passes orientation changes from the page setup to the layout browser. The
 * Generate button is enabled only while the page setup is valid and a layout is selected. Pressing
 * it copies the setup into the page and writes a Krita file through KraPageGenerator. The About
 * dialog and the help window are made on first use and kept.
 */
#include "mainwindow.h"
#include "ui_mainwindow.h"

#include "aboutdialog.h"
#include "comiclayout.h"
#include "comicpage.h"
#include "helpbrowser.h"
#include "krapagegenerator.h"
#include "config-panelsmith.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

class MainWindowPrivate
{
public:
    QSharedPointer<AboutDialog> aboutDialog;
    QSharedPointer<HelpBrowser> helpBrowser;
    QSharedPointer<ComicPage> comicPage;
};

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
    , ui(new Ui::MainWindow)
    , d(new MainWindowPrivate)
{
    d->comicPage.reset(new ComicPage(QString(""), ComicLayout::Portrait, nullptr));
    ui->setupUi(this);
    // The configuration box writes into the same layout object that the page returns, so its
    // values reach the generator without copying.
    ui->layoutConfiguration->setComicLayout(d->comicPage->layout());
    connect(ui->pageSetup, SIGNAL(orientationChanged(int)), ui->layoutBrowser, SLOT(setOrientation(int)));
}

MainWindow::~MainWindow()
{
    delete ui;
}

QSharedPointer<ComicPage> MainWindow::comicPage() const
{
    return d->comicPage;
}

void MainWindow::setComicPage(QSharedPointer<ComicPage> comicPage)
{
    if (d->comicPage == comicPage)
        return;
    d->comicPage = comicPage;
    emit comicPageChanged(comicPage);
}

void MainWindow::showHelp(const QString &page)
{
    if (!d->helpBrowser)
        d->helpBrowser.reset(new HelpBrowser(this));
    d->helpBrowser->showPage(page);
}

// Named for setupUi's connect-by-name, this runs on the page setup's changed signal and, through
// the slot below, on each browser selection change.
void MainWindow::on_pageSetup_changed()
{
    const bool enabled = ui->pageSetup->isValid() && !ui->layoutBrowser->selectedFile().isEmpty();
    ui->generate_pushButton->setEnabled(enabled);
}

void MainWindow::on_generate_pushButton_clicked()
{
    QFileDialog dialog(this);
    dialog.setNameFilters({tr("Krita files (*.kra)"), tr("All files (*.*)")});
    dialog.setDefaultSuffix(QStringLiteral("kra"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setWindowTitle(tr("Save file"));
    if (!dialog.exec())
        return;

    const QString fileName = dialog.selectedFiles().value(0);
    // A page or layout replaced from code through the comicPage property may
    // be missing; the generator then reports why nothing was written.
    const QSharedPointer<ComicPage> page = d->comicPage;
    if (page) {
        if (page->layout())
            page->layout()->setFilename(ui->layoutBrowser->selectedFile());
        page->setBindingSize(QSize(ui->pageSetup->finishedWidth(), ui->pageSetup->finishedHeight()));
        page->setManuscriptSize(QSize(ui->pageSetup->manuscriptWidth(), ui->pageSetup->manuscriptHeight()));
        page->setResolution(ui->pageSetup->resolution());
        page->setBleedWidth(ui->pageSetup->bleedWidth());
    }

    KraPageGenerator generator;
    generator.setComicPage(page);
    generator.setAuthor(ui->pageSetup->author());
    generator.setTitle(ui->pageSetup->title());
    if (!generator.generate(fileName)) {
        // The reason names the file where the file is what failed.
        QMessageBox box(QMessageBox::Warning, tr("Generate"), tr("The document could not be written."),
                        QMessageBox::Ok, this);
        box.setInformativeText(generator.errorString());
        box.exec();
    }
}

void MainWindow::on_layoutBrowser_selectionChanged()
{
    on_pageSetup_changed();
}

void MainWindow::on_about_pushButton_clicked()
{
    if (!d->aboutDialog) {
        // Parenting the dialog to this window lets its help links reach showHelp through the
        // HelpProvider cast in AboutDialog::openLink.
        d->aboutDialog.reset(new AboutDialog(this));
        d->aboutDialog->setHomepage(QStringLiteral(PANELSMITH_HOMEPAGE_URL));
        d->aboutDialog->setUpdateUrl(QUrl(QStringLiteral(PANELSMITH_UPDATE_URL), QUrl::TolerantMode));
    }
    // Because the dialog is kept, a finished update check stays on its result page when it is
    // opened again.
    d->aboutDialog->show();
}

void MainWindow::on_help_pushButton_clicked()
{
    showHelp(QString());
}
