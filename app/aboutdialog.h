#ifndef PANELSMITH_ABOUTDIALOG_H
#define PANELSMITH_ABOUTDIALOG_H

#include "versioncheck.h"

#include <QDialog>
#include <QUrl>

namespace Ui {
class AboutDialog;
}

// Shows the program's icon, name, version and credit with links to the
// homepage and the licence, and checks once for a newer version.
//
// Links that are not web addresses are help pages; they go to the parent,
// which has to be a HelpProvider.
class AboutDialog : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QString homepage READ homepage WRITE setHomepage NOTIFY homepageChanged)
    Q_PROPERTY(QUrl updateUrl READ updateUrl WRITE setUpdateUrl NOTIFY updateUrlChanged)

public:
    explicit AboutDialog(QWidget *parent = nullptr);
    ~AboutDialog() override;

    QString homepage() const;
    QUrl updateUrl() const;

signals:
    void homepageChanged(QString homepage);
    void updateUrlChanged(QUrl updateUrl);

public slots:
    void setHomepage(QString homepage);
    void setUpdateUrl(QUrl updateUrl);

private slots:
    void on_update_pushButton_clicked();

private:
    // Pages of the stacked widget, one per state of the version check.
    enum Page { CheckPage, CheckingPage, NoUpdatePage, UpdatePage, ErrorPage };

    void openLink(const QString &link);
    void showOutcome(VersionCheck::Outcome outcome);

    Ui::AboutDialog *ui;
    QString m_homepage;
    QUrl m_updateUrl;
    VersionCheck *versionCheck;
};

#endif
