/*
 * Builds the About box from the application-wide name, version and icon, and walks a stacked
 * widget through the pages of a single update check: the button starts a VersionCheck, and its
 * finished signal picks the page for the outcome. Links in the homepage label either open in the
 * desktop browser or are handed to the parent window as help pages.
 */
#include "aboutdialog.h"
#include "ui_aboutdialog.h"

#include "helpprovider.h"

#include <QApplication>
#include <QDesktopServices>

AboutDialog::AboutDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::AboutDialog)
    , versionCheck(new VersionCheck(this))
{
    ui->setupUi(this);
    // Removes the title bar's context help button.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    ui->icon_label->setPixmap(QApplication::windowIcon().pixmap(64, 64));
    ui->appName_label->setText(QStringLiteral("<b>%1</b>").arg(QApplication::applicationDisplayName()));
    ui->appVersion_label->setText(QStringLiteral("Version %1").arg(QApplication::applicationVersion()));
    connect(ui->homepage_label, &QLabel::linkActivated, this, &AboutDialog::openLink);

    // Pinning the minimum and maximum to the hint after the labels are filled gives a fixed size
    // that fits the texts set above.
    setMinimumSize(sizeHint());
    setMaximumSize(sizeHint());

    connect(versionCheck, &VersionCheck::finished, this, &AboutDialog::showOutcome);
}

AboutDialog::~AboutDialog()
{
    delete ui;
}

QString AboutDialog::homepage() const
{
    return m_homepage;
}

QUrl AboutDialog::updateUrl() const
{
    return m_updateUrl;
}

void AboutDialog::setHomepage(QString homepage)
{
    if (m_homepage == homepage)
        return;
    m_homepage = homepage;
    // The second link is a relative help page name, so openLink routes it to the help window
    // rather than to the web.
    ui->homepage_label->setText(QStringLiteral("<a href=\"%1\">Homepage</a> | <a href=\"license.html\">License</a>").arg(homepage));
    emit homepageChanged(m_homepage);
}

void AboutDialog::setUpdateUrl(QUrl updateUrl)
{
    if (m_updateUrl == updateUrl)
        return;
    m_updateUrl = updateUrl;
    emit updateUrlChanged(m_updateUrl);
}

void AboutDialog::on_update_pushButton_clicked()
{
    // The check runs once: the button's page never comes back.
    if (ui->stackedWidget->currentIndex() != CheckPage)
        return;
    ui->stackedWidget->setCurrentIndex(CheckingPage);
    // The page switch comes first, so a second click while the check runs finds another page and
    // is ignored.
    versionCheck->start(m_updateUrl, QApplication::applicationVersion());
}

void AboutDialog::showOutcome(VersionCheck::Outcome outcome)
{
    switch (outcome) {
    case VersionCheck::NoUpdate:
        ui->stackedWidget->setCurrentIndex(NoUpdatePage);
        break;
    case VersionCheck::UpdateAvailable:
        ui->stackedWidget->setCurrentIndex(UpdatePage);
        break;
    case VersionCheck::Failed:
        ui->stackedWidget->setCurrentIndex(ErrorPage);
        break;
    }
}

void AboutDialog::openLink(const QString &link)
{
    // Both http and https links pass this prefix test.
    if (link.startsWith(QLatin1String("http"))) {
        QDesktopServices::openUrl(QUrl(link, QUrl::TolerantMode));
        return;
    }
    // Without a help window to hand the page to, the link does nothing.
    auto help = dynamic_cast<HelpProvider *>(parentWidget());
    if (!help)
        return;
    hide();
    help->showHelp(link);
}
