#include "comicproject.h"

#include "units.h"

class ComicProjectPrivate
{
public:
    QString foldername;
    QString author;
    QString title;
    QList<QSharedPointer<ComicPage>> pages;
};

namespace {

QString projectFile(const QString &folder)
{
    return QStringLiteral("%1/Panelsmith.ini").arg(folder);
}

QSharedPointer<QSettings> projectSettings(const QString &folder)
{
    return QSharedPointer<QSettings>::create(projectFile(folder), QSettings::IniFormat);
}

} // namespace

ComicProject::ComicProject(QObject *parent)
    : QObject(parent)
    , d(QSharedPointer<ComicProjectPrivate>::create())
{
}

ComicProject::ComicProject(const ComicProject &other)
    : QObject(other.parent())
    , d(copyOf(other))
{
}

ComicProject &ComicProject::operator=(const ComicProject &other)
{
    d = copyOf(other);
    return *this;
}

ComicProject::~ComicProject() = default;

// Every page is copied, so the copy shares no page and no layout with
// `other`. A copied page that was a child of `other` becomes a child of this
// project: left with `other` as its parent it would be deleted along with
// `other` while this project still holds it.
QSharedPointer<ComicProjectPrivate> ComicProject::copyOf(const ComicProject &other)
{
    auto copy = QSharedPointer<ComicProjectPrivate>::create();
    copy->foldername = other.d->foldername;
    copy->author = other.d->author;
    copy->title = other.d->title;
    for (const QSharedPointer<ComicPage> &page : qAsConst(other.d->pages)) {
        QSharedPointer<ComicPage> pageCopy;
        if (page) {
            pageCopy = QSharedPointer<ComicPage>::create(*page);
            if (pageCopy->parent() == &other)
                pageCopy->setParent(this);
        }
        copy->pages.append(pageCopy);
    }
    return copy;
}

QString ComicProject::foldername() const
{
    return d->foldername;
}

QString ComicProject::author() const
{
    return d->author;
}

QString ComicProject::title() const
{
    return d->title;
}

void ComicProject::setFoldername(QString foldername)
{
    if (d->foldername == foldername)
        return;
    d->foldername = foldername;
    emit foldernameChanged(foldername);
}

void ComicProject::setAuthor(QString author)
{
    if (d->author == author)
        return;
    d->author = author;
    emit authorChanged(author);
}

void ComicProject::setTitle(QString title)
{
    if (d->title == title)
        return;
    d->title = title;
    emit titleChanged(title);
}

QSharedPointer<ComicPage> ComicProject::insertPage(QSharedPointer<ComicPage> page, int index)
{
    const int count = d->pages.size();
    if (index == -1 || index > count)
        index = count;
    else if (index < -1)
        index = 0;
    d->pages.insert(index, page);
    return page;
}

QSharedPointer<ComicPage> ComicProject::insertPage(ComicPage *page, int index)
{
    return insertPage(QSharedPointer<ComicPage>(page), index);
}

QSharedPointer<ComicPage> ComicProject::insertPage(const QString &layoutFile, ComicLayout::Orientation orientation,
                                                   int index)
{
    return insertPage(QSharedPointer<ComicPage>::create(layoutFile, orientation), index);
}

QList<QSharedPointer<ComicPage>> ComicProject::pages() const
{
    return d->pages;
}

void ComicProject::removePage(const QSharedPointer<ComicPage> &page)
{
    removePage(d->pages.indexOf(page));
}

void ComicProject::removePage(int index)
{
    if (index >= 0 && index < d->pages.size())
        d->pages.removeAt(index);
}

void ComicProject::save(QSharedPointer<QSettings> settings)
{
    settings->beginGroup(QStringLiteral("Project"));
    settings->setValue(QStringLiteral("author"), d->author);
    settings->setValue(QStringLiteral("title"), d->title);
    settings->endGroup();

    // Page groups are named by their number, zero-padded to the digits of
    // the page count. Null entries are no pages: they are left out, and the
    // groups are numbered without gaps so that loading finds every page written.
    QList<QSharedPointer<ComicPage>> pages = d->pages;
    pages.removeAll(QSharedPointer<ComicPage>());

    settings->beginGroup(QStringLiteral("Pages"));
    for (int k = 1; k <= pages.size(); ++k) {
        settings->beginGroup(zeroPadded(k, pages.size()));
        pages.at(k - 1)->save(settings);
        settings->endGroup();
    }
    settings->endGroup();
}

bool ComicProject::save(QString folder)
{
    if (folder.isEmpty())
        folder = d->foldername;
    if (folder.isEmpty())
        return false;

    const QSharedPointer<QSettings> settings = projectSettings(folder);
    settings->clear();
    save(settings);
    settings->sync();
    return settings->status() == QSettings::NoError;
}

QSharedPointer<ComicProject> ComicProject::load(QSharedPointer<QSettings> settings)
{
    QSharedPointer<ComicProject> project(new ComicProject);
    ComicProjectPrivate *d = project->d.data();

    settings->beginGroup(QStringLiteral("Project"));
    d->author = settings->value(QStringLiteral("author")).toString();
    d->title = settings->value(QStringLiteral("title")).toString();
    settings->endGroup();

    // Pages are looked up by the names saving would give their number, not
    // by the names found.
    settings->beginGroup(QStringLiteral("Pages"));
    const int count = settings->childGroups().size();
    for (int k = 1; k <= count; ++k) {
        settings->beginGroup(zeroPadded(k, count));
        d->pages.append(ComicPage::load(settings));
        settings->endGroup();
    }
    settings->endGroup();
    return project;
}

QSharedPointer<ComicProject> ComicProject::load(const QString &folder)
{
    const QSharedPointer<ComicProject> project = load(projectSettings(folder));
    project->setFoldername(folder);
    return project;
}
