#pragma once
// The header of the tree and the grid-tree: a plain QHeaderView until bands
// are set; then a second line above the sections carries the bands, each a
// caption drawn over a run of columns (a super header).
#include <QHeaderView>
#include <QString>
#include <vector>

namespace ui {

struct HeaderBand {
    QString Caption;
    int FirstColumn = 0;
    int LastColumn = 0;   // inclusive
};

class BandedHeaderView : public QHeaderView {
    Q_OBJECT
public:
    explicit BandedHeaderView(QWidget* parent = nullptr);

    const std::vector<HeaderBand>& Bands() const { return FBands; }
    // Columns outside every band get an empty piece of the band line.
    void SetBands(const std::vector<HeaderBand>& bands);
    // The band over a column, nullptr for none.
    const HeaderBand* BandOf(int column) const;

    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    std::vector<HeaderBand> FBands;
};

} // namespace ui
