#ifndef PANELSMITH_COMICPROJECT_H
#define PANELSMITH_COMICPROJECT_H

#include "comiclayout.h"
#include "comicpage.h"

#include <QList>
#include <QObject>
#include <QSettings>
#include <QSharedPointer>
#include <QString>
#include <QStringList>
#include <QVariantMap>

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

// The page groups among `groups`, the child groups of "Pages" in a project
// file: the names that are page numbers, in the order of their values. A page
// number is a name of ASCII digits only with a value of at least 1 ("1", "01",
// "010"); every other name is left out. Two names of the same value ("1" and
// "01") are two pages, the one with fewer leading zeros first.
QStringList pageGroupsInOrder(QStringList groups);

// Reads the INI file `fileName` whole into `text` and tells whether it holds
// exactly `values`, key for key, and ends with its last line feed; a file cut
// short anywhere does not. The file is parsed by a QSettings of its own, so it
// must not be a file that a QSettings of this process has written: that one
// answers from what it holds in memory, whatever the file holds.
bool readWholeIniFile(const QString &fileName, const QVariantMap &values, QByteArray *text);

#endif
