#ifndef PANELSMITH_PAGEGENERATOR_H
#define PANELSMITH_PAGEGENERATOR_H

#include "comicpage.h"

#include <QObject>
#include <QSharedPointer>
#include <QString>

class PageGeneratorPrivate;

// The base of every writer that turns one comic page into a document file.
//
// Use: set the page (and the author and title as wanted), then call
// generate() with the target file name. generate() returns true when the
// document was written whole; on false, errorString() says why, in words
// for the user. A failed generate leaves an existing file of that name as
// it was.
class PageGenerator : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QSharedPointer<ComicPage> comicPage READ comicPage WRITE setComicPage NOTIFY comicPageChanged)
    Q_PROPERTY(QString author READ author WRITE setAuthor NOTIFY authorChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)

public:
    explicit PageGenerator(QSharedPointer<ComicPage> comicPage, QObject *parent = nullptr);

    QSharedPointer<ComicPage> comicPage() const;
    QString author() const;
    QString title() const;

    // Writes the document of the page to `fileName`.
    virtual bool generate(const QString &fileName) = 0;
    // Why the last generate() failed; empty after one that succeeded.
    QString errorString() const;

signals:
    void comicPageChanged(QSharedPointer<ComicPage> comicPage);
    void authorChanged(QString author);
    void titleChanged(QString title);

public slots:
    void setComicPage(QSharedPointer<ComicPage> comicPage);
    void setAuthor(QString author);
    void setTitle(QString title);

protected:
    void setErrorString(const QString &errorString);

private:
    QSharedPointer<PageGeneratorPrivate> d;
};

#endif
