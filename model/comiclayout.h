#ifndef PANELSMITH_COMICLAYOUT_H
#define PANELSMITH_COMICLAYOUT_H

#include <QJsonArray>
#include <QMap>
#include <QObject>
#include <QPixmap>
#include <QSettings>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

class ComicLayoutPrivate;

// One panel layout file in memory: its frames, plus the orientation, margins
// and line strength the document writer needs. The class also carries the
// process-wide registry of layout files and the cached layout previews.
class ComicLayout : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString filename READ filename WRITE setFilename NOTIFY filenameChanged)
    Q_PROPERTY(Orientation orientation READ orientation WRITE setOrientation NOTIFY orientationChanged)
    Q_PROPERTY(float margins READ margins WRITE setMargins NOTIFY marginsChanged)
    Q_PROPERTY(float lineStrength READ lineStrength WRITE setLineStrength NOTIFY lineStrengthChanged)

public:
    // Fixed to int: a loaded project may hold any value here, -1 included.
    enum Orientation : int { Portrait = 0, Landscape = 1 };
    Q_ENUM(Orientation)

    explicit ComicLayout(QObject *parent = nullptr);
    ComicLayout(const QString &filename, Orientation orientation, QObject *parent = nullptr);
    ComicLayout(const ComicLayout &other);
    ComicLayout &operator=(const ComicLayout &other);
    ~ComicLayout() override;

    QString filename() const;
    Orientation orientation() const;
    float margins() const;
    float lineStrength() const;
    QJsonArray frames() const;
    // Whether the last attempt to read the file named by filename() failed:
    // it was missing, too large or not JSON. frames() then still holds the
    // frames of the file read before.
    bool fileReadFailed() const;

    void save(QSharedPointer<QSettings> settings);
    static QSharedPointer<ComicLayout> load(QSharedPointer<QSettings> settings);

    // The registry of layout files, filed by frame count and by their tags.
    static void loadLayouts(const QString &folder);
    static QMap<QString, QStringList> layoutsByTag();
    static const QStringList &allLayouts();

    // Previews drawn from the file itself and kept in QPixmapCache. A file
    // that cannot be read gives a null pixmap, and is read again only once it
    // has changed.
    static QPixmap preview(const QString &fileName, int width, int height);
    static QPixmap nullPixmap();
    QPixmap pixmap();

signals:
    void filenameChanged(QString filename);
    void orientationChanged(Orientation orientation);
    void marginsChanged(float margins);
    void marginsChanged(double margins);
    void lineStrengthChanged(float lineStrength);
    void lineStrengthChanged(double lineStrength);

public slots:
    void setFilename(QString filename);
    void setOrientation(Orientation orientation);
    void setMargins(float margins);
    void setMargins(double margins);
    void setLineStrength(float lineStrength);
    void setLineStrength(double lineStrength);

private:
    bool loadFile();
    bool parseJson(const QByteArray &json);

    QSharedPointer<ComicLayoutPrivate> d;
};

#endif
