#ifndef ABOUTDIALOG_H
#define ABOUTDIALOG_H

#include <QByteArray>
#include <QDialog>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

namespace Ui {
class AboutDialog;
}

// True when the update document names a newer version than currentVersion.
// Versions compare as decimal numbers ("1.10" is 1.1); a document without a
// number under "latest" counts as version 0.
bool isUpdateAvailable(const QByteArray &updateDocument, const QString &currentVersion);

// How far the bytes of an HTTP/1.1 reply that have arrived so far go.
enum class ReplyProgress {
    Incomplete, // more has to arrive
    Complete, // the whole body is there
    Failed, // the reply carries no update document
};

// Reads the reply to the version check's request from the bytes received so
// far; closed tells that the server has closed the connection, which ends a
// body of no stated length and cuts short any other. A reply fails on an
// error status, a head that is not HTTP or longer than any real one, framing
// that does not hold, or a body encoded in any form but as it is. When the
// reply is complete, document receives its body.
ReplyProgress readUpdateReply(const QByteArray &received, bool closed, QByteArray *document);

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
    void sendRequest();
    void readReply(bool closed);
    void endCheck(Page page);

    Ui::AboutDialog *ui;
    QString m_homepage;
    QUrl m_updateUrl;
    // The version check speaks HTTP itself, so that it holds every part of
    // the reply to its limits: the update document is a few bytes, and a
    // server that sends endless headers, an endless body or nothing at all
    // must not cost the program memory, time or a hanging check.
    QTcpSocket socket;
    QTimer deadline;
    QByteArray received;
};

#endif
