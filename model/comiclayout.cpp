#include "comiclayout.h"

#include "framegeometry.h"
#include "wholefile.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QMetaEnum>
#include <QPainter>
#include <QPixmapCache>
#include <QTextOption>

class ComicLayoutPrivate
{
public:
    QString filename;
    ComicLayout::Orientation orientation = ComicLayout::Portrait;
    QJsonArray frames;
    float margins = 15.0f;
    float lineStrength = 1.0f;
    bool fileReadFailed = false;
};

namespace {

// The registry, filled at start-up and read by the gallery for the rest of the run.
QMap<QString, QStringList> registryByTag;
QStringList registryAll;
int registryMaxFrameCount = 0;

// Layout files are a few kilobytes. Anything past this is not one, and
// reading it would fill memory and stall the gallery at every repaint.
constexpr qint64 MaximumLayoutFileSize = 16 * 1024 * 1024;

// A file that cannot be opened reads as no bytes, like an empty one: both
// then fail to parse. So does anything that is not a regular file, such as a
// link in the user's layouts folder to a device or a pipe, which would block
// the read or never end it. A file above the size limit is not read at all.
QByteArray readLayoutFile(const QString &path, bool *tooLarge = nullptr)
{
    QFile file(path);
    const bool readable = isRegularFile(path) && file.open(QIODevice::ReadOnly);
    // Never more than the size seen here, even of a file that grows meanwhile.
    const qint64 size = readable ? file.size() : 0;
    const bool overLimit = size > MaximumLayoutFileSize;
    if (tooLarge)
        *tooLarge = overLimit;
    return readable && !overLimit ? file.read(size) : QByteArray();
}

void warnTooLarge(const QString &path)
{
    qWarning() << "Warning: layout file" << path << "is larger than" << MaximumLayoutFileSize / (1024 * 1024)
               << "MiB.";
}

void warnParseError(const QJsonParseError &error)
{
    qWarning() << error.errorString();
    qWarning() << error.offset;
}

// What the file system says of a file, to tell whether it changed.
struct FileStamp
{
    explicit FileStamp(const QString &path)
    {
        const QFileInfo info(path);
        exists = info.exists();
        size = info.size();
        modified = info.lastModified();
        statusChanged = info.metadataChangeTime();
    }
    bool operator==(const FileStamp &other) const
    {
        return exists == other.exists && size == other.size && modified == other.modified
            && statusChanged == other.statusChanged;
    }

    bool exists;
    qint64 size;
    QDateTime modified;
    QDateTime statusChanged;
};

// A layout file whose preview could not be drawn, and why.
struct UnreadableFile
{
    void warn(const QString &path) const
    {
        if (tooLarge)
            warnTooLarge(path);
        else
            warnParseError(error);
    }

    FileStamp stamp;
    bool tooLarge;
    QJsonParseError error;
};

QHash<QString, UnreadableFile> unreadablePreviews;

QJsonArray layoutArray(const QJsonDocument &document)
{
    return document.object().value(QLatin1String("layout")).toArray();
}

QString frameCountTag(int frameCount)
{
    return ComicLayout::tr("%n Frames", nullptr, frameCount);
}

QMetaEnum orientationEnum()
{
    return QMetaEnum::fromType<ComicLayout::Orientation>();
}

} // namespace

ComicLayout::ComicLayout(QObject *parent)
    : QObject(parent)
    , d(QSharedPointer<ComicLayoutPrivate>::create())
{
}

ComicLayout::ComicLayout(const QString &filename, Orientation orientation, QObject *parent)
    : QObject(parent)
    , d(QSharedPointer<ComicLayoutPrivate>::create())
{
    setFilename(filename);
    setOrientation(orientation);
}

ComicLayout::ComicLayout(const ComicLayout &other)
    : QObject(other.parent())
    , d(QSharedPointer<ComicLayoutPrivate>::create(*other.d))
{
}

ComicLayout &ComicLayout::operator=(const ComicLayout &other)
{
    d = QSharedPointer<ComicLayoutPrivate>::create(*other.d);
    return *this;
}

ComicLayout::~ComicLayout() = default;

QString ComicLayout::filename() const
{
    return d->filename;
}

ComicLayout::Orientation ComicLayout::orientation() const
{
    return d->orientation;
}

float ComicLayout::margins() const
{
    return d->margins;
}

float ComicLayout::lineStrength() const
{
    return d->lineStrength;
}

QJsonArray ComicLayout::frames() const
{
    return d->frames;
}

bool ComicLayout::fileReadFailed() const
{
    return d->fileReadFailed;
}

void ComicLayout::setFilename(QString filename)
{
    if (d->filename == filename) {
        // A file that could not be read is tried again: it may have been mended.
        if (d->fileReadFailed)
            loadFile();
        return;
    }
    d->filename = filename;
    loadFile();
    emit filenameChanged(filename);
}

void ComicLayout::setOrientation(Orientation orientation)
{
    if (d->orientation == orientation)
        return;
    d->orientation = orientation;
    emit orientationChanged(orientation);
}

void ComicLayout::setMargins(float margins)
{
    // NaN compares unequal to everything, so setting NaN always emits.
    if (d->margins == margins)
        return;
    d->margins = margins;
    emit marginsChanged(margins);
}

void ComicLayout::setMargins(double margins)
{
    setMargins(float(margins));
}

void ComicLayout::setLineStrength(float lineStrength)
{
    if (d->lineStrength == lineStrength)
        return;
    d->lineStrength = lineStrength;
    emit lineStrengthChanged(lineStrength);
}

void ComicLayout::setLineStrength(double lineStrength)
{
    setLineStrength(float(lineStrength));
}

bool ComicLayout::loadFile()
{
    d->fileReadFailed = true;
    if (!QFile::exists(d->filename)) {
        qWarning() << "Warning: layout file" << d->filename << "not found.";
        return false;
    }
    bool tooLarge = false;
    const QByteArray json = readLayoutFile(d->filename, &tooLarge);
    if (tooLarge) {
        warnTooLarge(d->filename);
        return false;
    }
    d->fileReadFailed = !parseJson(json);
    return !d->fileReadFailed;
}

bool ComicLayout::parseJson(const QByteArray &json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError) {
        warnParseError(error);
        return false;
    }
    d->frames = layoutArray(document);
    return true;
}

void ComicLayout::save(QSharedPointer<QSettings> settings)
{
    settings->setValue(QStringLiteral("filename"), d->filename);
    settings->setValue(QStringLiteral("orientation"),
                       QString::fromLatin1(orientationEnum().valueToKey(d->orientation)));
    // Handed over as float, so the project file keeps the single-precision value.
    settings->setValue(QStringLiteral("margins"), d->margins);
    settings->setValue(QStringLiteral("lineStrength"), d->lineStrength);
}

QSharedPointer<ComicLayout> ComicLayout::load(QSharedPointer<QSettings> settings)
{
    QSharedPointer<ComicLayout> layout(new ComicLayout);
    ComicLayoutPrivate *d = layout->d.data();
    d->filename = settings->value(QStringLiteral("filename")).toString();
    const QByteArray key = settings->value(QStringLiteral("orientation")).toString().toLatin1();
    d->orientation = Orientation(orientationEnum().keyToValue(key.constData()));
    d->margins = settings->value(QStringLiteral("margins")).toFloat();
    d->lineStrength = settings->value(QStringLiteral("lineStrength")).toFloat();
    layout->loadFile();
    return layout;
}

void ComicLayout::loadLayouts(const QString &folder)
{
    const QStringList entries = QDir(folder).entryList(QStringList{QStringLiteral("*.json")});
    if (entries.isEmpty())
        return;

    const QString pathFormat = QStringLiteral("%1/%2");
    for (const QString &entry : entries) {
        const QString path = pathFormat.arg(folder, entry);
        const int frameCount = layoutArray(QJsonDocument::fromJson(readLayoutFile(path))).size();
        registryMaxFrameCount = qMax(registryMaxFrameCount, frameCount);
        registryByTag[frameCountTag(frameCount)].append(path);
    }

    registryAll.clear();
    for (int frameCount = 0; frameCount <= registryMaxFrameCount; ++frameCount) {
        const auto it = registryByTag.constFind(frameCountTag(frameCount));
        if (it != registryByTag.constEnd())
            registryAll.append(*it);
    }

    // A file's own tags file it in their groups, but never add it to the list of all layouts.
    for (const QString &entry : entries) {
        const QString path = pathFormat.arg(folder, entry);
        const QJsonDocument document = QJsonDocument::fromJson(readLayoutFile(path));
        const QJsonArray tags = document.object().value(QLatin1String("tags")).toArray();
        for (const QJsonValue &tag : tags)
            registryByTag[tr(tag.toString().toUtf8().constData())].append(path);
    }
}

QMap<QString, QStringList> ComicLayout::layoutsByTag()
{
    return registryByTag;
}

const QStringList &ComicLayout::allLayouts()
{
    return registryAll;
}

QPixmap ComicLayout::preview(const QString &fileName, int width, int height)
{
    const int imageWidth = 4 * width;
    const int imageHeight = 4 * height;
    const QString key = QStringLiteral("%1.%2.%3")
                            .arg(fileName, QString::number(imageWidth), QString::number(imageHeight));

    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;

    // The gallery asks at every repaint; a broken file is not read again
    // until it changes, yet every ask writes the warnings of its first read.
    const FileStamp stamp(fileName);
    const auto known = unreadablePreviews.constFind(fileName);
    if (known != unreadablePreviews.constEnd() && known->stamp == stamp) {
        known->warn(fileName);
        return nullPixmap();
    }

    UnreadableFile failure{stamp, false, QJsonParseError()};
    const QJsonDocument document =
        QJsonDocument::fromJson(readLayoutFile(fileName, &failure.tooLarge), &failure.error);
    if (failure.tooLarge || failure.error.error != QJsonParseError::NoError) {
        failure.warn(fileName);
        unreadablePreviews.insert(fileName, failure);
        return nullPixmap();
    }
    unreadablePreviews.remove(fileName);

    // Drawn at four times the size with one-pixel lines, then scaled down smoothly.
    QImage image(imageWidth, imageHeight, QImage::Format_ARGB32);
    QPainter painter(&image);
    painter.fillRect(image.rect(), Qt::white);
    painter.setFont(QFont(QStringLiteral("sans"), 28));

    const int extentWidth = imageWidth - 2 * PreviewBorder;
    const int extentHeight = imageHeight - 2 * PreviewBorder;
    const QTextOption centred(Qt::AlignCenter);
    const QJsonArray frames = layoutArray(document);
    for (int i = 0; i < frames.size(); ++i) {
        const QJsonObject frame = frames.at(i).toObject();
        // Other kinds of frame are skipped but keep their number.
        if (frame.value(QLatin1String("type")).toString() != QLatin1String("rect"))
            continue;
        const QRect rect = previewFrameRect(frame.value(QLatin1String("data")).toObject(),
                                            extentWidth, extentHeight);
        painter.drawRect(rect);
        painter.drawText(QRectF(rect), QString::number(i + 1), centred);
    }
    painter.end();

    pixmap = QPixmap::fromImage(image.scaled(width, height, Qt::IgnoreAspectRatio,
                                             Qt::SmoothTransformation));
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

QPixmap ComicLayout::nullPixmap()
{
    return QPixmap();
}

QPixmap ComicLayout::pixmap()
{
    if (d->orientation == Landscape)
        return preview(d->filename, 120, 84);
    return preview(d->filename, 84, 120);
}
