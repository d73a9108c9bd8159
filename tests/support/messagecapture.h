#ifndef PANELSMITH_TESTS_MESSAGECAPTURE_H
#define PANELSMITH_TESTS_MESSAGECAPTURE_H

#include <QStringList>
#include <QtGlobal>

// While it lives, collects every message written to Qt's debug output instead
// of printing it, so a test can check exactly which ones were written.
class MessageCapture
{
public:
    MessageCapture()
        : previous(qInstallMessageHandler(&MessageCapture::collect))
    {
        current() = this;
    }
    ~MessageCapture()
    {
        qInstallMessageHandler(previous);
        current() = nullptr;
    }
    MessageCapture(const MessageCapture &) = delete;
    MessageCapture &operator=(const MessageCapture &) = delete;

    // The messages since the last call.
    QStringList take()
    {
        const QStringList result = messages;
        messages.clear();
        return result;
    }

private:
    static MessageCapture *&current()
    {
        static MessageCapture *capture = nullptr;
        return capture;
    }
    static void collect(QtMsgType, const QMessageLogContext &, const QString &message)
    {
        current()->messages.append(message);
    }

    QtMessageHandler previous;
    QStringList messages;
};

#endif
