#include "comicproject.h"

#include "units.h"
#include "wholefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstring>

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

bool isPageNumber(const QString &name)
{
    bool nonZero = false;
    for (const QChar c : name) {
        if (c.unicode() < '0' || c.unicode() > '9')
            return false;
        nonZero = nonZero || c != QLatin1Char('0');
    }
    return nonZero;
}

int leadingZeros(const QString &number)
{
    int count = 0;
    while (count < number.size() && number.at(count) == QLatin1Char('0'))
        ++count;
    return count;
}

// Compared as digits, so that no page number is too long for an int.
bool pageNumberLess(const QString &a, const QString &b)
{
    const QStringRef x = a.midRef(leadingZeros(a));
    const QStringRef y = b.midRef(leadingZeros(b));
    if (x.size() != y.size())
        return x.size() < y.size();
    if (x != y)
        return x < y;
    return a.size() < b.size();
}

// QSettings keeps sizes and floats with their type; strings and numbers it
// writes as text, and they read back as text.
bool readsBackAs(const QVariant &read, const QVariant &written)
{
    switch (written.userType()) {
    case QMetaType::Float: {
        // Bit for bit, so that a NaN matches itself.
        const float readFloat = read.toFloat();
        const float writtenFloat = written.toFloat();
        return read.userType() == QMetaType::Float && std::memcmp(&readFloat, &writtenFloat, sizeof(float)) == 0;
    }
    case QMetaType::QSize:
        return read.userType() == QMetaType::QSize && read.toSize() == written.toSize();
    default:
        return read.userType() == QMetaType::QString && read.toString() == written.toString();
    }
}

QVariantMap valuesOf(const QSettings &settings)
{
    QVariantMap values;
    for (const QString &key : settings.allKeys())
        values.insert(key, settings.value(key));
    return values;
}

// The text of the project file as QSettings writes it. QSettings writes only
// into files, and a write it makes can be cut short without a word: its save
// file forgets the error of the last flush, and a large block that is written
// short goes unnoticed. So the text goes into a private folder beside the
// project file, where disk space and rights are those of the project file,
// and is read back in full before it is used. The folder goes when this
// returns, with everything in it, the lock file of QSettings included.
bool projectText(ComicProject &project, const QString &folder, QByteArray *text)
{
    const QTemporaryDir scratch(QStringLiteral("%1/.Panelsmith.ini-XXXXXX").arg(folder));
    if (!scratch.isValid())
        return false;
    const QString written = scratch.filePath(QStringLiteral("written.ini"));
    QVariantMap values;
    {
        const auto settings = QSharedPointer<QSettings>::create(written, QSettings::IniFormat);
        project.save(settings);
        values = valuesOf(*settings);
        settings->sync();
        if (settings->status() != QSettings::NoError)
            return false;
    }
    // QSettings keeps what it wrote in a cache under the file's name, and a
    // reader of that name would be answered from the cache; under another
    // name it reads the file.
    const QString readBack = scratch.filePath(QStringLiteral("readback.ini"));
    return QFile::rename(written, readBack) && readWholeIniFile(readBack, values, text);
}

} // namespace

QStringList pageGroupsInOrder(QStringList groups)
{
    groups.erase(std::remove_if(groups.begin(), groups.end(), [](const QString &name) { return !isPageNumber(name); }),
                 groups.end());
    std::sort(groups.begin(), groups.end(), pageNumberLess);
    return groups;
}

bool readWholeIniFile(const QString &fileName, const QVariantMap &values, QByteArray *text)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *text = file.readAll();
    if (file.error() != QFileDevice::NoError || !text->endsWith('\n'))
        return false;

    const QSettings settings(fileName, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return false;
    const QStringList keys = settings.allKeys();
    if (keys.size() != values.size())
        return false;
    return std::all_of(keys.begin(), keys.end(), [&](const QString &key) {
        const auto value = values.constFind(key);
        return value != values.constEnd() && readsBackAs(settings.value(key), *value);
    });
}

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

    // A pipe or a device in the project file's place is no project file, and
    // would block the writer.
    const QString fileName = projectFile(folder);
    if (QFileInfo::exists(fileName) && !isRegularFile(fileName))
        return false;
    // A project may be saved into a folder that does not exist yet.
    if (!QDir().mkpath(QFileInfo(fileName).absolutePath()))
        return false;
    QByteArray text;
    return projectText(*this, folder, &text) && writeWholeFile(fileName, text);
}

QSharedPointer<ComicProject> ComicProject::load(QSharedPointer<QSettings> settings)
{
    QSharedPointer<ComicProject> project(new ComicProject);
    ComicProjectPrivate *d = project->d.data();

    settings->beginGroup(QStringLiteral("Project"));
    d->author = settings->value(QStringLiteral("author")).toString();
    d->title = settings->value(QStringLiteral("title")).toString();
    settings->endGroup();

    // Pages are read from the groups found, whatever the width of their
    // numbers, so that a stray group, a missing one or a file cut short
    // leaves every other page as it was.
    settings->beginGroup(QStringLiteral("Pages"));
    for (const QString &group : pageGroupsInOrder(settings->childGroups())) {
        settings->beginGroup(group);
        d->pages.append(ComicPage::load(settings));
        settings->endGroup();
    }
    settings->endGroup();
    return project;
}

QSharedPointer<ComicProject> ComicProject::load(const QString &folder)
{
    // Only a regular file is read: a pipe or a device would block the reader
    // or never end.
    const QSharedPointer<ComicProject> project = isRegularFile(projectFile(folder))
        ? load(projectSettings(folder))
        : QSharedPointer<ComicProject>(new ComicProject);
    project->setFoldername(folder);
    return project;
}
