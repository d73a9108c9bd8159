#ifndef PANELSMITH_TESTS_URLRECORDER_H
#define PANELSMITH_TESTS_URLRECORDER_H

#include <QList>
#include <QObject>
#include <QUrl>

// While it lives, stands in for the desktop's web browser: every http and
// https address that the program opens with the desktop's URL handler is
// recorded instead of shown.
class UrlRecorder : public QObject
{
    Q_OBJECT

public:
    UrlRecorder();
    ~UrlRecorder() override;

    // The addresses opened so far, in order.
    QList<QUrl> opened;

public slots:
    void openUrl(const QUrl &url);
};

#endif
