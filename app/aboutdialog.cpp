#include "aboutdialog.h"
#include "ui_aboutdialog.h"

#include "helpprovider.h"

#include <QApplication>
#include <QDesktopServices>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {

// The update document is a few bytes; a body that grows past this is not one
// and would otherwise be collected in memory without bound.
const qint64 maximumDocumentSize = 32 * 1024 * 1024;

} // namespace

bool isUpdateAvailable(const QByteArray &updateDocument, const QString &currentVersion)
{
    const double latest = QJsonDocument::fromJson(updateDocument).object().value(QLatin1String("latest")).toDouble();
    return latest > currentVersion.toDouble();
}

AboutDialog::AboutDialog(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui::AboutDialog)
{
    ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    ui->icon_label->setPixmap(QApplication::windowIcon().pixmap(64, 64));
    ui->appName_label->setText(QStringLiteral("<b>%1</b>").arg(QApplication::applicationDisplayName()));
    ui->appVersion_label->setText(QStringLiteral("Version %1").arg(QApplication::applicationVersion()));
    connect(ui->homepage_label, &QLabel::linkActivated, this, &AboutDialog::openLink);

    setMinimumSize(sizeHint());
    setMaximumSize(sizeHint());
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
    reply = networkManager.get(QNetworkRequest(m_updateUrl));
    connect(reply, &QNetworkReply::finished, this, &AboutDialog::showCheckResult);
    // An aborted reply reports an error and so ends on the error page.
    QNetworkReply *pending = reply;
    connect(pending, &QNetworkReply::downloadProgress, pending, [pending](qint64 received) {
        if (received > maximumDocumentSize)
            pending->abort();
    });
}

void AboutDialog::showCheckResult()
{
    if (reply->error() != QNetworkReply::NoError)
        ui->stackedWidget->setCurrentIndex(ErrorPage);
    else if (isUpdateAvailable(reply->readAll(), QApplication::applicationVersion()))
        ui->stackedWidget->setCurrentIndex(UpdatePage);
    else
        ui->stackedWidget->setCurrentIndex(NoUpdatePage);
    reply->deleteLater();
    reply = nullptr;
}

void AboutDialog::openLink(const QString &link)
{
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
