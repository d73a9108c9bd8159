/*
 * Implements ComicPage over a private block that every copy replaces with its own deep copy, so
 * copies never alias each other's geometry or layout. Each setter stores the new value and emits
 * its signal only when the value differs. save() writes the layout into a "Layout" subgroup and
 * the four geometry values beside it, under whatever group the caller has opened. load() reads the
 * same keys back from that position into a new page that has no parent.
 */
#include "comicpage.h"

#include "comicproject.h"

class ComicPagePrivate
{
public:
    QSharedPointer<ComicLayout> layout;
    // Defaults for a new page only; load() overwrites all four even when their keys are missing,
    // which leaves an invalid QSize or 0.
    QSize bindingSize = QSize(182, 257);
    QSize manuscriptSize = QSize(210, 297);
    int bleedWidth = 5;
    int resolution = 300;
};

namespace {

// A copy of a page owns a copy of its layout; a page without a layout copies as one.
QSharedPointer<ComicPagePrivate> deepCopy(const ComicPagePrivate &other)
{
    auto d = QSharedPointer<ComicPagePrivate>::create(other);
    if (other.layout)
        d->layout = QSharedPointer<ComicLayout>::create(*other.layout);
    return d;
}

} // namespace

ComicPage::ComicPage(QObject *parent)
    : QObject(parent)
    , d(QSharedPointer<ComicPagePrivate>::create())
{
}

ComicPage::ComicPage(const QString &layoutFile, ComicLayout::Orientation orientation, QObject *parent)
    : ComicPage(parent)
{
    // The layout is built without a parent, and the layoutChanged emitted here reaches no
    // receiver, since nothing can connect before construction ends.
    setLayout(QSharedPointer<ComicLayout>::create(layoutFile, orientation));
}

ComicPage::ComicPage(const ComicPage &other)
    : QObject(other.parent())
    , d(deepCopy(*other.d))
{
}

ComicPage &ComicPage::operator=(const ComicPage &other)
{
    // The whole private block is replaced, but this object keeps its own parent and no change
    // signal is emitted, so listeners are not told of the new values.
    d = deepCopy(*other.d);
    return *this;
}

ComicPage::~ComicPage() = default;

QSharedPointer<ComicLayout> ComicPage::layout() const
{
    return d->layout;
}

QSize ComicPage::bindingSize() const
{
    return d->bindingSize;
}

QSize ComicPage::manuscriptSize() const
{
    return d->manuscriptSize;
}

int ComicPage::bleedWidth() const
{
    return d->bleedWidth;
}

int ComicPage::resolution() const
{
    return d->resolution;
}

// Only the parent counts: a project does not make the pages in its list its children.
int ComicPage::indexInProject() const
{
    return qobject_cast<ComicProject *>(parent()) ? 0 : -1;
}

void ComicPage::setLayout(QSharedPointer<ComicLayout> layout)
{
    // This compares pointers, not contents: a different layout object with equal settings still
    // counts as a change and emits layoutChanged.
    if (d->layout == layout)
        return;
    d->layout = layout;
    emit layoutChanged(layout);
}

void ComicPage::setBindingSize(QSize bindingSize)
{
    if (d->bindingSize == bindingSize)
        return;
    d->bindingSize = bindingSize;
    emit bindingSizeChanged(bindingSize);
}

void ComicPage::setManuscriptSize(QSize manuscriptSize)
{
    if (d->manuscriptSize == manuscriptSize)
        return;
    d->manuscriptSize = manuscriptSize;
    emit manuscriptSizeChanged(manuscriptSize);
}

void ComicPage::setBleedWidth(int bleedWidth)
{
    if (d->bleedWidth == bleedWidth)
        return;
    d->bleedWidth = bleedWidth;
    emit bleedWidthChanged(bleedWidth);
}

void ComicPage::setResolution(int resolution)
{
    if (d->resolution == resolution)
        return;
    d->resolution = resolution;
    emit resolutionChanged(resolution);
}

void ComicPage::save(QSharedPointer<QSettings> settings)
{
    // A page without a layout writes no layout keys; loading it back gives
    // the layout an empty group makes.
    if (d->layout) {
        settings->beginGroup(QStringLiteral("Layout"));
        d->layout->save(settings);
        settings->endGroup();
    }
    settings->setValue(QStringLiteral("bindingSize"), d->bindingSize);
    settings->setValue(QStringLiteral("manuscriptSize"), d->manuscriptSize);
    settings->setValue(QStringLiteral("bleedWidth"), d->bleedWidth);
    settings->setValue(QStringLiteral("resolution"), d->resolution);
}

QSharedPointer<ComicPage> ComicPage::load(QSharedPointer<QSettings> settings)
{
    QSharedPointer<ComicPage> page(new ComicPage);
    ComicPagePrivate *d = page->d.data();
    // The Layout group is entered whether or not save() wrote it, so the layout of a page saved
    // without one is whatever ComicLayout::load makes of an empty group.
    settings->beginGroup(QStringLiteral("Layout"));
    d->layout = ComicLayout::load(settings);
    settings->endGroup();
    d->bindingSize = settings->value(QStringLiteral("bindingSize")).toSize();
    d->manuscriptSize = settings->value(QStringLiteral("manuscriptSize")).toSize();
    d->bleedWidth = settings->value(QStringLiteral("bleedWidth")).toInt();
    d->resolution = settings->value(QStringLiteral("resolution")).toInt();
    return page;
}
