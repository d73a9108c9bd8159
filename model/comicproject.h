#ifndef PANELSMITH_COMICPROJECT_H
#define PANELSMITH_COMICPROJECT_H

#include "comiclayout.h"
#include "comicpage.h"

#include <QList>
#include <QObject>
#include <QSettings>
#include <QSharedPointer>
#include <QString>

class ComicProjectPrivate;

// A comic project: a folder holding the project file "Panelsmith.ini", with
// the project's author and title and its pages in reading order.
class ComicProject : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString foldername READ foldername WRITE setFoldername NOTIFY foldernameChanged)
    Q_PROPERTY(QString author READ author WRITE setAuthor NOTIFY authorChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)

public:
    explicit ComicProject(QObject *parent = nullptr);
    ComicProject(const ComicProject &other);
    ComicProject &operator=(const ComicProject &other);
    ~ComicProject() override;

    QString foldername() const;
    QString author() const;
    QString title() const;

    // The index rule of all three: -1 or anything past the end appends,
    // anything below -1 prepends.
    QSharedPointer<ComicPage> insertPage(QSharedPointer<ComicPage> page, int index);
    QSharedPointer<ComicPage> insertPage(ComicPage *page, int index);
    QSharedPointer<ComicPage> insertPage(const QString &layoutFile, ComicLayout::Orientation orientation, int index);
    QList<QSharedPointer<ComicPage>> pages() const;
    void removePage(const QSharedPointer<ComicPage> &page);
    void removePage(int index);

    void save(QSharedPointer<QSettings> settings);
    bool save(QString folder);
    static QSharedPointer<ComicProject> load(QSharedPointer<QSettings> settings);
    static QSharedPointer<ComicProject> load(const QString &folder);

signals:
    void changed();
    void foldernameChanged(QString foldername);
    void authorChanged(QString author);
    void titleChanged(QString title);

public slots:
    void setFoldername(QString foldername);
    void setAuthor(QString author);
    void setTitle(QString title);

private:
    QSharedPointer<ComicProjectPrivate> copyOf(const ComicProject &other);

    QSharedPointer<ComicProjectPrivate> d;
};

#endif
