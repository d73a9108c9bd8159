#ifndef PANELSMITH_LAYOUTCONFIGURATION_H
#define PANELSMITH_LAYOUTCONFIGURATION_H

#include "comiclayout.h"

#include <QGroupBox>
#include <QSharedPointer>

class LayoutConfigurationPrivate;

namespace Ui {
class LayoutConfiguration;
}

// Edits the line strength and the margins of one layout: the spin boxes
// write every value the user enters straight into the bound layout.
class LayoutConfiguration : public QGroupBox
{
    Q_OBJECT
    Q_PROPERTY(QSharedPointer<ComicLayout> comicLayout READ comicLayout WRITE setComicLayout NOTIFY comicLayoutChanged)

public:
    explicit LayoutConfiguration(QWidget *parent = nullptr);
    ~LayoutConfiguration() override;

    QSharedPointer<ComicLayout> comicLayout() const;

signals:
    void comicLayoutChanged(QSharedPointer<ComicLayout> comicLayout);

public slots:
    void setComicLayout(QSharedPointer<ComicLayout> comicLayout);

private:
    Ui::LayoutConfiguration *ui;
    QSharedPointer<LayoutConfigurationPrivate> d;
};

#endif
