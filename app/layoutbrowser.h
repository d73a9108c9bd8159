#ifndef PANELSMITH_LAYOUTBROWSER_H
#define PANELSMITH_LAYOUTBROWSER_H

#include <QList>
#include <QWidget>

class QPushButton;

namespace Ui {
class LayoutBrowser;
}

// The gallery of registered layout files: a grid of previews below a strip
// of tag buttons, exactly one of which is down and filters the grid.
class LayoutBrowser : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int orientation READ orientation WRITE setOrientation NOTIFY orientationChanged)

public:
    explicit LayoutBrowser(QWidget *parent = nullptr);
    ~LayoutBrowser() override;

    int orientation() const;
    QString selectedFile() const;

signals:
    void orientationChanged(int orientation);
    void resized();
    void selectionChanged();

public slots:
    void setOrientation(int orientation);

protected:
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void onTagsChanged(bool checked);

private:
    void addTagButton(const QString &text, bool down);

    Ui::LayoutBrowser *ui;
    int pageOrientation;
    QList<QPushButton *> tagButtons;
};

#endif
