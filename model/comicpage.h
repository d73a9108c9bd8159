/*
 * Declares ComicPage, a copyable QObject whose properties each have a getter, a setter slot and a
 * change signal, plus save() and load() for one page's group in a project's QSettings.
 */
#ifndef PANELSMITH_COMICPAGE_H
#define PANELSMITH_COMICPAGE_H

#include "comiclayout.h"

#include <QObject>
#include <QSettings>
#include <QSharedPointer>
#include <QSize>
#include <QString>

class ComicPagePrivate;

// The geometry of one comic page, in whole millimetres: its panel layout, the
// finished (binding) size, the manuscript (canvas) size, the bleed width and
// the resolution in pixels per inch.
class ComicPage : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QSharedPointer<ComicLayout> layout READ layout WRITE setLayout NOTIFY layoutChanged)
    Q_PROPERTY(QSize bindingSize READ bindingSize WRITE setBindingSize NOTIFY bindingSizeChanged)
    Q_PROPERTY(QSize manuscriptSize READ manuscriptSize WRITE setManuscriptSize NOTIFY manuscriptSizeChanged)
    Q_PROPERTY(int bleedWidth READ bleedWidth WRITE setBleedWidth NOTIFY bleedWidthChanged)
    Q_PROPERTY(int resolution READ resolution WRITE setResolution NOTIFY resolutionChanged)

public:
    explicit ComicPage(QObject *parent = nullptr);
    ComicPage(const QString &layoutFile, ComicLayout::Orientation orientation, QObject *parent = nullptr);
    // A copy has the same parent as `other` and its own copy of the layout.
    ComicPage(const ComicPage &other);
    ComicPage &operator=(const ComicPage &other);
    ~ComicPage() override;

    QSharedPointer<ComicLayout> layout() const;
    QSize bindingSize() const;
    QSize manuscriptSize() const;
    int bleedWidth() const;
    int resolution() const;

    // 0 when the page's parent is a ComicProject, -1 otherwise.
    int indexInProject() const;

    // Both work at the group the caller has already opened and leave it open as they found it.
    void save(QSharedPointer<QSettings> settings);
    static QSharedPointer<ComicPage> load(QSharedPointer<QSettings> settings);

signals:
    void layoutChanged(QSharedPointer<ComicLayout> layout);
    void bindingSizeChanged(QSize bindingSize);
    void manuscriptSizeChanged(QSize manuscriptSize);
    void bleedWidthChanged(int bleedWidth);
    void resolutionChanged(int resolution);

public slots:
    void setLayout(QSharedPointer<ComicLayout> layout);
    void setBindingSize(QSize bindingSize);
    void setManuscriptSize(QSize manuscriptSize);
    void setBleedWidth(int bleedWidth);
    void setResolution(int resolution);

private:
    // Each copy gets its own block, so pages never share one.
    QSharedPointer<ComicPagePrivate> d;
};

#endif
