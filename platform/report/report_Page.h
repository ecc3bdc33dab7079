#pragma once
// The page model: what generation produces and every device renders.
// All coordinates are millimetres from the top-left corner of the sheet.
#include <QColor>
#include <QImage>
#include <QByteArray>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace report {

struct FontSpec {
    QString family = QStringLiteral("Arial");
    double sizePt = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    QColor color = QColor(0, 0, 0);   // black, without a call: every text command has one
    bool operator==(const FontSpec&) const = default;
};

enum class DrawKind { Text, Line, Rect, RoundRect, Ellipse, Image, RichText, Picture };

struct DrawCommand {
    DrawKind kind = DrawKind::Text;
    QRectF rect;                 // mm on the sheet
    QString objectName;          // the report object that drew it
    // Text
    QString text;
    FontSpec font;
    int alignment = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = false;
    // Shapes and lines: pen and brush; a line runs from rect.topLeft to rect.bottomRight
    QColor penColor = QColor(0, 0, 0);
    double penWidthMm = 0.0;     // 0 = hairline
    bool penVisible = true;
    QColor brushColor;           // invalid = no fill (transparent)
    double cornerMm = 0.0;       // round rect corner radius
    // Image: drawn into rect; the engine already applied stretch and aspect
    QImage image;
    QString hyperlink;
    // RichText: the document as HTML, laid out at rect.width; clipTop is the
    // offset into the laid-out document where this page's slice starts
    QString html;
    double clipTopMm = 0.0;
    // Picture (charts): an SVG drawing scaled into rect
    QByteArray svg;
    bool operator==(const DrawCommand& o) const;
};

struct Page {
    QSizeF sizeMm{210, 297};
    std::vector<DrawCommand> commands;
    bool operator==(const Page&) const = default;
};

// The generated document: pages plus the typed detail rows the data form of
// the spreadsheet device writes.
class Document {
public:
    std::vector<Page> pages;
    QString title;
    QStringList dataHeader;
    std::vector<QVariantList> dataRows;

    int PageCount() const { return int(pages.size()); }
    // Texts of one page in reading order (top to bottom, left to right).
    QStringList PageTexts(int pageIndex) const;

    // Archive file of the page model.
    void SaveToFile(const QString& fileName) const;   // throws rtl::Exception on I/O failure
    static Document LoadFromFile(const QString& fileName);
    QByteArray ToBytes() const;
    static Document FromBytes(const QByteArray& bytes);
    bool operator==(const Document& o) const;
};

} // namespace report
