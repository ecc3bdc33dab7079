#pragma once
// Printable objects placed on report bands. Positions are millimetres relative
// to the band (children of a region too).
#include "report_Chart.h"
#include "report_Page.h"
#include "report_Pipeline.h"
#include "platform/rtl/Currency.h"
#include <QByteArray>
#include <functional>
#include <memory>
#include <vector>

namespace report {

class Band;
class Group;
class Pipeline;
class Report;
class Region;

enum class ObjectKind {
    Label, DataText, Memo, DataMemo, RichText, Image, Shape, Line, Region, CheckMark,
    TableGrid, SystemVariable, Calc, Variable, SubReport, Chart
};

// A report value read as money: a currency as it is, a whole number exactly,
// any other number to the nearest ten-thousandth; empty reads as 0.
rtl::Currency MoneyOf(const QVariant& value);
// A report value read as a number: a currency exactly (a QVariant holding one
// would otherwise read as 0), a date as its day count.
double NumberOf(const QVariant& value);

class ReportObject {
public:
    explicit ReportObject(QString objectName = {}) : name(std::move(objectName)) {}
    virtual ~ReportObject() = default;
    ReportObject(const ReportObject&) = delete;
    ReportObject& operator=(const ReportObject&) = delete;
    virtual ObjectKind Kind() const = 0;
    QString KindName() const;

    QString name;
    double left = 0, top = 0, width = 20, height = 4.233;
    bool visible = true;
    FontSpec font;
    int alignment = Qt::AlignLeft | Qt::AlignTop;
    bool transparent = true;          // no background fill
    QColor backColor = Qt::white;
    bool stretchWithBand = false;     // height follows the printed band height
    bool shiftWithStretch = true;     // moves down when an object above it grows
    // Fired before the object is laid out on each print; may hide, move or recolour it.
    std::function<void(ReportObject&)> OnPrint;

    void SetBounds(double l, double t, double w, double h) { left = l; top = t; width = w; height = h; }
    QRectF Bounds() const { return {left, top, width, height}; }
    Band* GetBand() const;
    Region* GetRegion() const { return fRegion; }
    Report* GetReport() const;
    // Visible itself and in every enclosing region.
    bool EffectivelyVisible() const;

private:
    friend class Band;
    friend class Region;
    Band* fBand = nullptr;
    Region* fRegion = nullptr;
};

// Objects that print one text.
class TextObject : public ReportObject {
public:
    using ReportObject::ReportObject;
    bool wordWrap = false;
    bool autoSize = false;            // width follows the text
    bool stretch = false;             // height follows the wrapped text
    QString displayFormat;
    // Fired with the text about to print; may change it.
    std::function<void(QString& text)> OnGetText;
    // Text for the current record and page, after the display format and OnGetText.
    virtual QString Text() const;
    // Text before OnGetText.
    virtual QString RawText() const = 0;
};

class Label : public TextObject {
public:
    using TextObject::TextObject;
    ObjectKind Kind() const override { return ObjectKind::Label; }
    QString caption;
    QString RawText() const override { return caption; }
};

// A field of a pipeline (the report's own when none is set).
class DataText : public TextObject {
public:
    using TextObject::TextObject;
    ObjectKind Kind() const override { return ObjectKind::DataText; }
    QString fieldName;
    Pipeline* pipeline = nullptr;
    bool suppressRepeatedValues = false;
    QVariant Value() const;
    rtl::Currency Money() const { return MoneyOf(Value()); }
    double Number() const { return NumberOf(Value()); }
    QString RawText() const override;
    Pipeline* EffectivePipeline() const;
    QString lastPrinted;              // for repeat suppression; cleared at each page and group start
    bool hasLastPrinted = false;

private:
    // The field's index in the pipeline it was last read from: a line reads it
    // at every record.
    mutable FieldRef fField;
};

class Memo : public TextObject {
public:
    explicit Memo(QString objectName = {}) : TextObject(std::move(objectName)) { wordWrap = true; }
    ObjectKind Kind() const override { return ObjectKind::Memo; }
    QStringList lines;
    QString RawText() const override { return lines.join(u'\n'); }
};

class DataMemo : public TextObject {
public:
    explicit DataMemo(QString objectName = {}) : TextObject(std::move(objectName)) { wordWrap = true; }
    ObjectKind Kind() const override { return ObjectKind::DataMemo; }
    QString fieldName;
    Pipeline* pipeline = nullptr;
    QString RawText() const override;
};

enum class SystemVariableKind { PageNumber, PageNumberDesc, PageCount, PageSetDesc, PrintDate, PrintTime, PrintDateTime };

class SystemVariable : public TextObject {
public:
    using TextObject::TextObject;
    ObjectKind Kind() const override { return ObjectKind::SystemVariable; }
    SystemVariableKind variable = SystemVariableKind::PageNumber;
    QString RawText() const override;
};

enum class CalcKind { Sum, Count, Min, Max, Average };

// Aggregate of a field over the records traversed since its reset.
class Calc : public TextObject {
public:
    using TextObject::TextObject;
    ObjectKind Kind() const override { return ObjectKind::Calc; }
    CalcKind calc = CalcKind::Sum;
    QString fieldName;
    Pipeline* pipeline = nullptr;
    Group* resetGroup = nullptr;      // null: over the whole report
    bool lookAhead = false;           // shows the final value of its reset span (needs two passes)
    QVariant Value() const;           // the value shown now
    rtl::Currency Money() const { return MoneyOf(Value()); }
    double Number() const { return NumberOf(Value()); }
    QString RawText() const override;

    // Running state (kept by the engine).
    void Reset();
    void Accumulate(const QVariant& v);
    // The field's value at the current record of `p`.
    QVariant FieldValue(const Pipeline& p) { return fField.Value(p, fieldName); }
    QVariant RunningValue() const;
    QVariant lookAheadValue;
    bool hasLookAheadValue = false;
private:
    long double fSum = 0;
    qint64 fCurrencyRaw = 0;          // exact sum while every value is a currency
    bool fAllCurrency = true;
    int fCount = 0;
    QVariant fMin, fMax;
    FieldRef fField;
};

// A value computed by a hook on each record traversed.
class Variable : public TextObject {
public:
    using TextObject::TextObject;
    ObjectKind Kind() const override { return ObjectKind::Variable; }
    QVariant value;
    QVariant initialValue;
    Group* resetGroup = nullptr;      // null: never reset during the report
    std::function<void(Variable&, QVariant& value)> OnCalc;
    rtl::Currency Money() const { return MoneyOf(value); }
    double Number() const { return NumberOf(value); }
    QString RawText() const override;
};

class RichText : public ReportObject {
public:
    using ReportObject::ReportObject;
    ObjectKind Kind() const override { return ObjectKind::RichText; }
    void SetHtml(const QString& html) { fHtml = html; }
    void SetPlainText(const QString& text);
    // RTF through the rich-text converter; returns false when it cannot be read.
    bool SetRtf(const QByteArray& rtf);
    QString Html() const { return fHtml; }
    QString fieldName;                // RTF or HTML held in a field, read at each print
    Pipeline* pipeline = nullptr;
    bool mergeTags = false;           // "<FieldName>" is replaced by the field's text
    bool stretch = true;
    // HTML for the current record (field read and tags merged).
    QString CurrentHtml() const;
private:
    QString fHtml;
};

enum class ImageAlign { Near, Center, Far };

class Image : public ReportObject {
public:
    using ReportObject::ReportObject;
    ObjectKind Kind() const override { return ObjectKind::Image; }
    QString resourceName;             // loaded through the image resolver
    QImage image;                     // used when no resource name is set
    bool stretch = false;
    bool keepAspect = true;
    ImageAlign hAlign = ImageAlign::Near, vAlign = ImageAlign::Near;
    QString hyperlink;
    // Loads resourceName now; false when no resource of that name exists.
    bool LoadResource();
};

// Finds pictures by resource name; the default looks for ":/<name>" with the
// extensions .bmp, .jpg, .gif and .png, then the name itself.
using ImageResolver = std::function<QImage(const QString& name)>;
// Returns the resolver it replaces.
ImageResolver SetImageResolver(ImageResolver resolver);
QImage ResolveImage(const QString& name);

enum class ShapeKind { Rectangle, RoundRect, Ellipse, Square, Circle };

class Shape : public ReportObject {
public:
    using ReportObject::ReportObject;
    ObjectKind Kind() const override { return ObjectKind::Shape; }
    ShapeKind shape = ShapeKind::Rectangle;
    QColor brushColor;                // invalid: clear brush
    QColor penColor = Qt::black;
    bool penVisible = true;
    double penWidthMm = 0;
    double cornerMm = 2;
};

enum class LinePosition { Top, Bottom, Left, Right };

class Line : public ReportObject {
public:
    using ReportObject::ReportObject;
    ObjectKind Kind() const override { return ObjectKind::Line; }
    LinePosition position = LinePosition::Top;
    QColor penColor = Qt::black;
    double penWidthMm = 0.26;
};

// A container: its visibility applies to its children; it paints a brush and pen behind them.
class Region : public ReportObject {
public:
    using ReportObject::ReportObject;
    ObjectKind Kind() const override { return ObjectKind::Region; }
    QColor brushColor;
    QColor penColor = Qt::black;
    bool penVisible = false;
    double penWidthMm = 0;
    template <class T> T& Add(QString objectName = {}) {
        auto o = std::make_unique<T>(std::move(objectName));
        T& ref = *o;
        Adopt(std::move(o));
        return ref;
    }
    void Adopt(std::unique_ptr<ReportObject> object);
    const std::vector<std::unique_ptr<ReportObject>>& Children() const { return fChildren; }
private:
    std::vector<std::unique_ptr<ReportObject>> fChildren;
};

enum class CheckStyle { Check, Cross, CheckBox };

class CheckMark : public ReportObject {
public:
    using ReportObject::ReportObject;
    ObjectKind Kind() const override { return ObjectKind::CheckMark; }
    bool checked = false;
    QString fieldName;                // when set, the field's truth decides
    Pipeline* pipeline = nullptr;
    CheckStyle style = CheckStyle::Check;
    QColor color = Qt::black;
    bool IsChecked() const;
    QString Symbol() const;           // the Unicode symbol printed
};

struct TableCell {
    QString text;
    FontSpec font;
    int alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QColor brushColor;                // invalid: clear
    bool borderLeft = true, borderTop = true, borderRight = true, borderBottom = true;
    QColor borderColor = Qt::black;
    double borderWidthMm = 0.2;
};

class TableGrid : public ReportObject {
public:
    using ReportObject::ReportObject;
    ObjectKind Kind() const override { return ObjectKind::TableGrid; }
    void SetSize(int rows, int columns, double columnWidthMm = 20, double rowHeightMm = 5);
    int RowCount() const { return int(rowHeights.size()); }
    int ColumnCount() const { return int(columnWidths.size()); }
    TableCell& Cell(int row, int column);
    std::vector<double> columnWidths, rowHeights;
    // Fired for every cell before it prints (cell text from data).
    std::function<void(int row, int column, TableCell& cell)> OnCell;
private:
    std::vector<TableCell> fCells;
};

// A child report printed where it is placed, over its own pipeline.
class SubReport : public ReportObject {
public:
    explicit SubReport(QString objectName = {});
    ~SubReport() override;
    ObjectKind Kind() const override { return ObjectKind::SubReport; }
    Report& Child() { return *fChild; }
    bool newPage = false;             // starts on a new page
    // Fired before each run (to position or filter the child's pipeline).
    std::function<void(SubReport&)> OnStart;
private:
    std::unique_ptr<Report> fChild;
};

// A chart drawn off screen by the chart module (report_Chart.h) and kept as
// vectors.
class Chart : public ReportObject {
public:
    using ReportObject::ReportObject;
    ObjectKind Kind() const override { return ObjectKind::Chart; }
    // Fills the chart (title, series) at each print.
    std::function<void(ChartSpec& chart)> OnBuild;
    // Renders the chart for the current print, as SVG; without the chart
    // module a framed notice that says why.
    QByteArray Render() const;
    // The chart as OnBuild fills it, and a chart so described drawn in this
    // object's box (what Render draws is Render(Build())).
    ChartSpec Build() const;
    QByteArray Render(const ChartSpec& spec) const;
    // The module that draws charts (tests name a missing one).
    static inline QString ModuleName = QStringLiteral("orvo_charts");
};

// Display text of a value with a display format, through the runtime's formats.
QString FormatValue(const QVariant& value, const QString& displayFormat);

} // namespace report
