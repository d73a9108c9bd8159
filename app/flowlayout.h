#ifndef PANELSMITH_FLOWLAYOUT_H
#define PANELSMITH_FLOWLAYOUT_H

#include <QLayout>
#include <QList>
#include <QStyle>

// Places its items left to right and starts a new row whenever the next
// item would reach past the right edge, like words filling the lines of a
// paragraph. Its height follows its width.
class FlowLayout : public QLayout
{
public:
    FlowLayout(QWidget *parent, int margin = -1, int horizontalGap = -1, int verticalGap = -1);
    FlowLayout(int margin = -1, int horizontalGap = -1, int verticalGap = -1);
    ~FlowLayout() override;

    void addItem(QLayoutItem *item) override;
    Qt::Orientations expandingDirections() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    int count() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

    int horizontalSpacing() const;
    int verticalSpacing() const;

private:
    int defaultSpacing(QStyle::PixelMetric metric) const;
    int commonMargin() const;
    int arrangeItems(const QRect &rect, bool measureOnly) const;

    QList<QLayoutItem *> items;
    int horizontalGap;
    int verticalGap;
};

#endif
