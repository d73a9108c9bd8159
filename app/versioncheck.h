#ifndef PANELSMITH_VERSIONCHECK_H
#define PANELSMITH_VERSIONCHECK_H

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

// Asks the update server whether a newer version than the running one has
// been released, and reports the outcome once.
//
// The check speaks HTTP itself, so that it holds every part of the reply to
// its limits: the update document is a few bytes, and a server that sends
// endless headers, an endless body or nothing at all must not cost the
// program memory, time or a check that never ends.
class VersionCheck : public QObject
{
    Q_OBJECT

public:
    enum Outcome { NoUpdate, UpdateAvailable, Failed };
    Q_ENUM(Outcome)

    // The whole check ends by then, however slowly or steadily the server sends.
    static constexpr int DefaultTimeout = 30 * 1000;

    explicit VersionCheck(QObject *parent = nullptr);
    ~VersionCheck() override;

    // Milliseconds from the start to the end of a check at the latest.
    int timeout() const;
    void setTimeout(int milliseconds);

    // Fetches the update document at url, an http address, and compares its
    // version with currentVersion. Every check ends in finished(), a failed
    // one too. The report comes from the event loop, never before start()
    // has returned, so that its receiver may start the check again or delete
    // it. Starting again drops a check still running, or a report not yet
    // delivered, without a word.
    void start(const QUrl &url, const QString &currentVersion);

signals:
    void finished(VersionCheck::Outcome outcome);

private:
    void sendRequest();
    void readReply(bool closed);
    void stop();
    void finish(Outcome outcome);

    QUrl m_url;
    QString m_currentVersion;
    int m_timeout = DefaultTimeout;
    QTcpSocket socket;
    QTimer deadline;
    QTimer pendingReport;
    Outcome m_outcome = Failed;
    QByteArray received;
};

#endif
