/*
 * Holds the state shared by every page writer in a private object: the page, author and title with
 * their change signals, and the error text of the last generate. Each public setter returns early
 * on an unchanged value, so a signal fires only on a real change.
 */
#include "pagegenerator.h"

class PageGeneratorPrivate
{
public:
    explicit PageGeneratorPrivate(QSharedPointer<ComicPage> comicPage)
        : comicPage(comicPage)
    {
    }

    QSharedPointer<ComicPage> comicPage;
    QString author;
    QString title;
    QString errorString;
};

PageGenerator::PageGenerator(QSharedPointer<ComicPage> comicPage, QObject *parent)
    : QObject(parent)
    , d(new PageGeneratorPrivate(comicPage))
{
}

QSharedPointer<ComicPage> PageGenerator::comicPage() const
{
    return d->comicPage;
}

QString PageGenerator::author() const
{
    return d->author;
}

QString PageGenerator::title() const
{
    return d->title;
}

QString PageGenerator::errorString() const
{
    return d->errorString;
}

void PageGenerator::setComicPage(QSharedPointer<ComicPage> comicPage)
{
    // QSharedPointer equality compares the pointed-to object, so a distinct but equal page still
    // counts as a change.
    if (d->comicPage == comicPage)
        return;
    d->comicPage = comicPage;
    emit comicPageChanged(comicPage);
}

void PageGenerator::setAuthor(QString author)
{
    if (d->author == author)
        return;
    d->author = author;
    emit authorChanged(author);
}

void PageGenerator::setTitle(QString title)
{
    if (d->title == title)
        return;
    d->title = title;
    emit titleChanged(title);
}

// Overwrites without comparing and emits nothing, since errorString has no notify signal.
void PageGenerator::setErrorString(const QString &errorString)
{
    d->errorString = errorString;
}
