#include "aboutdialog.h"
#include "ui_aboutdialog.h"

#include "helpprovider.h"

#include <QApplication>
#include <QDesktopServices>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <chrono>

namespace {

// Limits of the version check. The update document is a few bytes and its
// head a few hundred; everything past these is not an update server's reply
// and would otherwise be collected without bound. The size counts every byte
// that arrives, head and body, before anything reads them; parsing a JSON
// document of that size takes some 25 MB and a tenth of a second.
const int maximumReplySize = 1024 * 1024;
const int maximumHeadSize = 64 * 1024;
// The whole check ends by then, however slowly or steadily the server sends.
constexpr std::chrono::seconds checkTimeout(30);
// The socket takes no more than this from the network at a time, so that
// no single read keeps the window from answering.
const qint64 socketBufferSize = 64 * 1024;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isHexDigit(char c)
{
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

template<typename Predicate>
bool consistsOf(const QByteArray &text, Predicate predicate)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), predicate);
}

// The line of data from start to end, the position of its line feed; lines
// may end in a carriage return and a line feed or in a line feed alone.
QByteArray lineAt(const QByteArray &data, int start, int end)
{
    if (end > start && data.at(end - 1) == '\r')
        --end;
    return data.mid(start, end - start);
}

// The size of the reply's head up to and with its empty line, 0 while it has
// not all arrived, -1 when it is longer than the head of any real reply.
int headSize(const QByteArray &received)
{
    // Looks no further than a head may reach, however much has arrived.
    const QByteArray head = QByteArray::fromRawData(received.constData(), qMin(received.size(), maximumHeadSize));
    int start = head.indexOf('\n') + 1;
    if (start > 0) {
        for (int end = head.indexOf('\n', start); end >= 0; end = head.indexOf('\n', start)) {
            if (lineAt(head, start, end).isEmpty())
                return end + 1;
            start = end + 1;
        }
    }
    return received.size() >= maximumHeadSize ? -1 : 0;
}

// The status code of a line "HTTP/1.x NNN reason", -1 for any other line.
int statusCode(const QByteArray &line)
{
    if (line.size() < 12 || !line.startsWith("HTTP/1.") || !isDigit(line.at(7)) || line.at(8) != ' '
        || (line.size() > 12 && line.at(12) != ' '))
        return -1;
    const QByteArray code = line.mid(9, 3);
    return consistsOf(code, isDigit) ? code.toInt() : -1;
}

// Decodes the chunked body that starts at start; false when it is cut short
// or not well formed.
bool decodeChunked(const QByteArray &received, int start, QByteArray *document)
{
    document->clear();
    for (;;) {
        int end = received.indexOf('\n', start);
        if (end < 0)
            return false;
        // Chunk extensions after a semicolon carry nothing for the check.
        const QByteArray sizeText = lineAt(received, start, end).split(';').first().trimmed();
        if (sizeText.size() > 8 || !consistsOf(sizeText, isHexDigit))
            return false;
        const qint64 size = sizeText.toLongLong(nullptr, 16);
        start = end + 1;
        if (size == 0) {
            // The last chunk: trailer fields follow up to an empty line.
            for (end = received.indexOf('\n', start); end >= 0; end = received.indexOf('\n', start)) {
                if (lineAt(received, start, end).isEmpty())
                    return true;
                start = end + 1;
            }
            return false;
        }
        if (size > received.size() - start)
            return false;
        document->append(received.constData() + start, int(size));
        start += int(size);
        end = received.indexOf('\n', start);
        if (end < 0 || !lineAt(received, start, end).isEmpty())
            return false;
        start = end + 1;
    }
}

} // namespace

bool isUpdateAvailable(const QByteArray &updateDocument, const QString &currentVersion)
{
    const double latest = QJsonDocument::fromJson(updateDocument).object().value(QLatin1String("latest")).toDouble();
    return latest > currentVersion.toDouble();
}

ReplyProgress readUpdateReply(const QByteArray &received, bool closed, QByteArray *document)
{
    const int head = headSize(received);
    if (head < 0)
        return ReplyProgress::Failed;
    if (head == 0)
        return closed ? ReplyProgress::Failed : ReplyProgress::Incomplete;

    int end = received.indexOf('\n');
    // Redirects are not followed: their body is read like any other.
    const int status = statusCode(lineAt(received, 0, end));
    if (status < 200 || status >= 400)
        return ReplyProgress::Failed;
    qint64 length = -1;
    bool chunked = false;
    // The fields, up to the empty line that ends the head.
    for (int start = end + 1; (end = received.indexOf('\n', start)) < head - 1; start = end + 1) {
        const QByteArray line = lineAt(received, start, end);
        const int colon = line.indexOf(':');
        if (colon <= 0)
            return ReplyProgress::Failed;
        const QByteArray name = line.left(colon).toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "content-length") {
            // A row of digits with no sign or space of its own; repeated, the
            // same each time. No body longer than the limit can arrive.
            if (value.size() > 18 || !consistsOf(value, isDigit) || (length >= 0 && value.toLongLong() != length))
                return ReplyProgress::Failed;
            length = value.toLongLong();
            if (length > maximumReplySize)
                return ReplyProgress::Failed;
        } else if (name == "transfer-encoding") {
            if (value.toLower() != "chunked")
                return ReplyProgress::Failed;
            chunked = true;
        } else if (name == "content-encoding") {
            // The request asked for the document as it is; a server that
            // encodes it anyway has not sent a document we can read.
            if (!value.isEmpty() && value.toLower() != "identity")
                return ReplyProgress::Failed;
        }
    }

    const int bodySize = received.size() - head;
    if (chunked) {
        // The request asked the server to close the connection after the
        // reply, and so the last chunk is looked for once it has.
        if (!closed)
            return ReplyProgress::Incomplete;
        return decodeChunked(received, head, document) ? ReplyProgress::Complete : ReplyProgress::Failed;
    }
    if (length >= 0) {
        if (bodySize < length)
            return closed ? ReplyProgress::Failed : ReplyProgress::Incomplete;
        *document = received.mid(head, int(length));
        return ReplyProgress::Complete;
    }
    if (!closed)
        return ReplyProgress::Incomplete;
    *document = received.mid(head);
    return ReplyProgress::Complete;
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

    socket.setReadBufferSize(socketBufferSize);
    connect(&socket, &QTcpSocket::connected, this, &AboutDialog::sendRequest);
    connect(&socket, &QTcpSocket::readyRead, this, [this] { readReply(false); });
    connect(&socket, &QTcpSocket::disconnected, this, [this] { readReply(true); });
    connect(&socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        // A server that closes the connection may have ended the reply by it.
        if (error != QAbstractSocket::RemoteHostClosedError)
            endCheck(ErrorPage);
    });
    deadline.setSingleShot(true);
    deadline.setInterval(checkTimeout);
    connect(&deadline, &QTimer::timeout, this, [this] { endCheck(ErrorPage); });
}

AboutDialog::~AboutDialog()
{
    // Closing a pending connection reports to the dialog, whose form is gone.
    socket.disconnect(this);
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
    if (m_updateUrl.scheme() != QLatin1String("http") || m_updateUrl.host().isEmpty()) {
        // Like any failed request, reported once the click has been handled.
        QTimer::singleShot(0, this, [this] { endCheck(ErrorPage); });
        return;
    }
    deadline.start();
    socket.connectToHost(m_updateUrl.host(), quint16(m_updateUrl.port(80)));
}

void AboutDialog::sendRequest()
{
    QByteArray target = m_updateUrl.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty())
        target = "/";
    if (m_updateUrl.hasQuery())
        target += '?' + m_updateUrl.query(QUrl::FullyEncoded).toLatin1();
    const QByteArray host = m_updateUrl.adjusted(QUrl::RemoveUserInfo).authority(QUrl::FullyEncoded).toLatin1();
    // Identity: the document as it is, never compressed, so that nothing of
    // it grows after it has arrived. Some servers refuse a request that names
    // no agent; the check names itself as browsers do.
    socket.write("GET " + target + " HTTP/1.1\r\n"
                 "Host: " + host + "\r\n"
                 "User-Agent: Mozilla/5.0\r\n"
                 "Accept-Encoding: identity\r\n"
                 "Connection: close\r\n"
                 "\r\n");
}

void AboutDialog::readReply(bool closed)
{
    const QByteArray data = socket.readAll();
    if (received.size() + qint64(data.size()) > maximumReplySize) {
        endCheck(ErrorPage);
        return;
    }
    received += data;
    QByteArray document;
    switch (readUpdateReply(received, closed, &document)) {
    case ReplyProgress::Incomplete:
        break;
    case ReplyProgress::Failed:
        endCheck(ErrorPage);
        break;
    case ReplyProgress::Complete:
        // The reply's bytes go before the document is parsed.
        received = QByteArray();
        endCheck(isUpdateAvailable(document, QApplication::applicationVersion()) ? UpdatePage : NoUpdatePage);
        break;
    }
}

void AboutDialog::endCheck(Page page)
{
    deadline.stop();
    socket.disconnect(this);
    socket.abort();
    received = QByteArray();
    ui->stackedWidget->setCurrentIndex(page);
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
