#ifndef PANELSMITH_PAGESETUPWIDGET_H
#define PANELSMITH_PAGESETUPWIDGET_H

#include <QJsonDocument>
#include <QSize>
#include <QWidget>

class QComboBox;

namespace Ui {
class PageSetupWidget;
}

// The paper of the page to generate: finished and manuscript size from the
// paper table or typed in millimetres, resolution, orientation and bleed.
// The getters give whole millimetres and pixels per inch.
class PageSetupWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PageSetupWidget(QWidget *parent = nullptr);
    ~PageSetupWidget() override;

    int finishedWidth() const;
    int finishedHeight() const;
    int manuscriptWidth() const;
    int manuscriptHeight() const;
    int resolution() const;
    int bleedWidth() const;
    bool isValid() const;

    QString author() const;
    QString title() const;
    int pageNumber() const;

signals:
    void changed();
    void orientationChanged(int);

private slots:
    void paperSize_changed();

private:
    QList<QWidget *> unusedWidgets() const;
    bool isLandscape() const;
    QSize paperSize(int row) const;
    QSize finishedSize() const;
    QSize automaticManuscriptSize() const;
    QSize manuscriptSize() const;

    Ui::PageSetupWidget *ui;
    QJsonDocument paperSizes;
};

#endif
