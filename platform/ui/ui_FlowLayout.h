#pragma once
// A layout that places its items left to right and starts a new line when
// the next one does not fit, so a bar of filters stays whole in a narrow
// window and takes one line in a wide one. Hidden items take no room.
#include <QLayout>
#include <QList>

namespace ui {

class FlowLayout : public QLayout {
public:
    explicit FlowLayout(QWidget* parent = nullptr, int horizontalSpacing = 6, int verticalSpacing = 2);
    ~FlowLayout() override;

    void addItem(QLayoutItem* item) override;
    int count() const override { return int(FItems.size()); }
    QLayoutItem* itemAt(int index) const override { return FItems.value(index); }
    QLayoutItem* takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect& rect) override;
    // One line of every item.
    QSize sizeHint() const override;
    // The widest item: any narrower and it would be cut.
    QSize minimumSize() const override;

private:
    // Places the items in Rect (or only measures); the height they need.
    int Arrange(const QRect& rect, bool measureOnly) const;
    QList<QLayoutItem*> FItems;
    int FHorizontalSpacing;
    int FVerticalSpacing;
};

} // namespace ui
