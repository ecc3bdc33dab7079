/*
 * Supplies what the objects on a report band show: text, rich text, images, check marks, table
 * cells and charts. Data-bound objects read the current row of their own pipeline or, failing
 * that, the report's, which they reach through region and band; past the last row they show no
 * field value. Values become text in FormatValue, which fields, calculations and variables share.
 * Calculations gather values row by row and hand out the running result unless a look-ahead value
 * replaces it. Charts are rendered to SVG by a module loaded on demand.
 */
#include "report_Objects.h"
#include <utility>
#include "report_Report.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Exception.h"
#include "platform/modules/un_ModuleLoader.h"
#include <QBuffer>
#include <QSvgGenerator>
#include <QFile>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#if __has_include("platform/ui/ui_Rtf.h")
#include "platform/ui/ui_Rtf.h"
// Without the header RtfToHtml shrinks to a stub returning false, and the rest of the code builds
// unchanged.
#define REPORT_HAS_RTF 1
#endif

namespace report {

QString ReportObject::KindName() const {
    // Indexed directly by Kind(), so the order must follow the enumerators; a kind added there
    // needs its name at the same position here.
    static const char* names[] = {"Label", "DataText", "Memo", "DataMemo", "RichText", "Image", "Shape", "Line",
                                  "Region", "CheckMark", "TableGrid", "SystemVariable", "Calc", "Variable",
                                  "SubReport", "Chart"};
    return QString::fromLatin1(names[int(Kind())]);
}

// An object inside a region has the region's band, so nested regions are followed outwards until
// one sits on a band itself.
Band* ReportObject::GetBand() const { return fRegion ? fRegion->GetBand() : fBand; }

Report* ReportObject::GetReport() const {
    Band* b = GetBand();
    // Null until the object is placed on a band; callers test for it.
    return b ? &b->GetReport() : nullptr;
}

bool ReportObject::EffectivelyVisible() const {
    // A hidden region hides its contents at whatever depth, though their own visible flags stay
    // set.
    for (const ReportObject* o = this; o; o = o->fRegion)
        if (!o->visible) return false;
    return true;
}

// ---- values and formats

QString FormatValue(const QVariant& value, const QString& displayFormat) {
    // A null number prints as nothing, not as 0.
    if (!value.isValid() || value.isNull()) return {};
    const int type = value.metaType().id();
    // Ids of registered types are assigned at run time and cannot be case labels, so these types
    // are tested ahead of the switch.
    if (type == qMetaTypeId<rtl::Currency>()) {
        const auto c = value.value<rtl::Currency>();
        return displayFormat.isEmpty() ? rtl::CurrToStr(c) : rtl::FormatCurr(displayFormat, c);
    }
    if (type == qMetaTypeId<rtl::TDateTime>() || type == QMetaType::QDateTime || type == QMetaType::QDate) {
        rtl::TDateTime dt = type == qMetaTypeId<rtl::TDateTime>() ? value.value<rtl::TDateTime>()
                          : type == QMetaType::QDate ? rtl::FromQDate(value.toDate())
                                                     : rtl::FromQDateTime(value.toDateTime());
        return displayFormat.isEmpty() ? rtl::DateTimeToStr(dt) : rtl::FormatDateTime(displayFormat, dt);
    }
    switch (type) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::ULongLong:
    case QMetaType::Short: case QMetaType::Long:
        return displayFormat.isEmpty() ? rtl::IntToStr(value.toLongLong()) : rtl::FormatFloat(displayFormat, value.toLongLong());
    case QMetaType::Double: case QMetaType::Float:
        return displayFormat.isEmpty() ? rtl::FloatToStr(value.toDouble()) : rtl::FormatFloat(displayFormat, value.toDouble());
    case QMetaType::Bool:
        // The display format has no effect here, nor on the types that fall to the default branch.
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return value.toString();
    }
}

bool SameFieldName(const QString& a, const QString& b) {
    // Mostly spelt alike: the exact comparison first.
    return a == b || a.compare(b, Qt::CaseInsensitive) == 0;
}

QString TextObject::Text() const {
    QString t = RawText();
    // The handler receives the finished text and may change it in place; what it leaves is what
    // gets printed.
    if (OnGetText) OnGetText(t);
    return t;
}

Pipeline* DataText::EffectivePipeline() const {
    if (pipeline) return pipeline;
    Report* r = GetReport();
    return r ? r->GetPipeline() : nullptr;
}

QVariant DataText::Value() const {
    Pipeline* p = EffectivePipeline();
    if (!p || p->Eof()) return {};
    return fField.Value(*p, fieldName);   // an unknown name raises "Field 'X' not found"
}

QString DataText::RawText() const {
    // A text column as it stands is read without a QVariant: a bill prints several a call.
    if (displayFormat.isEmpty())
        if (const Pipeline* p = EffectivePipeline(); p && !p->Eof())
            if (const int i = fField.Index(*p, fieldName); i >= 0)
                if (QString t; p->Text(i, t)) return t;
    // Reached with a display format, past the last row, or when the pipeline gives no direct text.
    // An unknown field also ends up here, so that Value() raises its error instead of printing a
    // blank.
    return FormatValue(Value(), displayFormat);
}

QString DataMemo::RawText() const {
    Pipeline* p = pipeline;
    if (!p && GetReport()) p = GetReport()->GetPipeline();
    if (!p || p->Eof()) return {};
    return p->Value(fieldName).toString();
}

QString SystemVariable::RawText() const {
    const Report* r = GetReport();
    if (!r) return {};
    const Report& root = r->Root();
    // A negative count means the total is not known yet, so a page may read "Page 3 of ?".
    const QString count = root.PageCount() >= 0 ? QString::number(root.PageCount()) : QStringLiteral("?");
    switch (variable) {
    case SystemVariableKind::PageNumber: return QString::number(root.PageNo());
    case SystemVariableKind::PageNumberDesc: return QStringLiteral("Page %1").arg(root.PageNo());
    case SystemVariableKind::PageCount: return count;
    case SystemVariableKind::PageSetDesc: return QStringLiteral("Page %1 of %2").arg(root.PageNo()).arg(count);
    case SystemVariableKind::PrintDate:
        // Without a format each kind prints its own part of the moment; a display format replaces
        // that choice entirely, so a date variable can be made to print the time.
        return displayFormat.isEmpty() ? rtl::DateToStr(root.PrintDateTime()) : rtl::FormatDateTime(displayFormat, root.PrintDateTime());
    case SystemVariableKind::PrintTime:
        return displayFormat.isEmpty() ? rtl::TimeToStr(root.PrintDateTime()) : rtl::FormatDateTime(displayFormat, root.PrintDateTime());
    case SystemVariableKind::PrintDateTime:
        return displayFormat.isEmpty() ? rtl::DateTimeToStr(root.PrintDateTime()) : rtl::FormatDateTime(displayFormat, root.PrintDateTime());
    }
    return {};
}

// ---- calculations

void Calc::Reset() {
    fSum = 0;
    fCurrencyRaw = 0;
    // Holds until a value of another type arrives, and decides whether a sum is returned as money
    // or as a floating-point number.
    fAllCurrency = true;
    fCount = 0;
    // An invalid variant marks "no value yet", so the first value accumulated is taken without a
    // comparison.
    fMin = fMax = QVariant();
}

static bool LessThan(const QVariant& a, const QVariant& b) {
    // Values that cannot be ordered compare as not less, so they never displace a minimum or
    // maximum already held.
    return QVariant::compare(a, b) == QPartialOrdering::Less;
}

static long double ToNumber(const QVariant& v) {
    if (v.metaType().id() == qMetaTypeId<rtl::Currency>()) return v.value<rtl::Currency>().ToExtended();
    if (v.metaType().id() == qMetaTypeId<rtl::TDateTime>()) return v.value<rtl::TDateTime>().Value;
    return v.toDouble();
}

rtl::Currency MoneyOf(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return {};
    switch (value.metaType().id()) {
    case QMetaType::Int: case QMetaType::LongLong: case QMetaType::UInt: case QMetaType::Short: case QMetaType::Long:
        // Whole numbers enter as integers and skip the detour through floating point. Null has
        // already become zero money above.
        return rtl::Currency(std::int64_t(value.toLongLong()));
    default:
        if (value.metaType().id() == qMetaTypeId<rtl::Currency>()) return value.value<rtl::Currency>();
        return rtl::Currency(ToNumber(value));
    }
}

double NumberOf(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return 0;
    return double(ToNumber(value));
}

void Calc::Accumulate(const QVariant& v) {
    // Count includes rows whose value is null, while the other kinds skip them: 10, null, 20 give
    // a count of 3 but an average of 30 / 2 = 15.
    if (calc == CalcKind::Count) { ++fCount; return; }
    if (!v.isValid() || v.isNull()) return;
    ++fCount;
    // A bill sums money at every row of both passes: read in place, as ToNumber would.
    static const int currencyType = qMetaTypeId<rtl::Currency>();
    if (v.metaType().id() == currencyType) {
        const rtl::Currency& c = *static_cast<const rtl::Currency*>(v.constData());
        // Both sums are kept: the raw integer one is exact for pure money, and fSum is ready
        // should a value of another type follow.
        fCurrencyRaw += c.Raw();
        fSum += c.ToExtended();
    } else {
        fAllCurrency = false;
        fSum += ToNumber(v);
    }
    if (calc == CalcKind::Min && (!fMin.isValid() || LessThan(v, fMin))) fMin = v;
    if (calc == CalcKind::Max && (!fMax.isValid() || LessThan(fMax, v))) fMax = v;
}

QVariant Calc::RunningValue() const {
    switch (calc) {
    case CalcKind::Count: return fCount;
    case CalcKind::Sum:
        // Needs at least one value: an empty sum is a plain 0.0, not a currency amount.
        if (fAllCurrency && fCount > 0) return QVariant::fromValue(rtl::Currency::FromRaw(fCurrencyRaw));
        return double(fSum);
    case CalcKind::Min: return fMin;
    case CalcKind::Max: return fMax;
    // With no values the average is 0.0, which avoids dividing by zero.
    case CalcKind::Average: return fCount ? QVariant(double(fSum / fCount)) : QVariant(0.0);
    }
    return {};
}

QVariant Calc::Value() const {
    // Both flags are needed, so until a look-ahead value has been supplied the running result is
    // shown.
    if (lookAhead && hasLookAheadValue) return lookAheadValue;
    return RunningValue();
}

QString Calc::RawText() const { return FormatValue(Value(), displayFormat); }

QString Variable::RawText() const { return FormatValue(value, displayFormat); }

// ---- rich text

void RichText::SetPlainText(const QString& text) {
    QTextDocument doc;
    // Going through a document escapes characters such as < and &, and turns line breaks into
    // paragraphs.
    doc.setPlainText(text);
    fHtml = doc.toHtml();
}

static bool RtfToHtml(const QByteArray& rtf, QString& html) {
#ifdef REPORT_HAS_RTF
    QTextDocument doc;
    (void)ui::RtfToDocument(rtf, doc);
    html = doc.toHtml();
    return true;
#else
    (void)rtf;
    (void)html;
    return false;
#endif
}

// When RTF support is not built in, this returns false and the current HTML stays as it was.
bool RichText::SetRtf(const QByteArray& rtf) { return RtfToHtml(rtf, fHtml); }

QString RichText::CurrentHtml() const {
    // The object's own HTML is the starting point; a bound field on a current row replaces it,
    // whether it holds RTF, HTML or plain text. RTF that cannot be converted leaves the object's
    // own HTML standing.
    QString html = fHtml;
    Pipeline* p = pipeline;
    if (!p && GetReport()) p = GetReport()->GetPipeline();
    if (!fieldName.isEmpty() && p && !p->Eof()) {
        const QByteArray raw = p->Value(fieldName).toByteArray();
        if (raw.trimmed().startsWith("{\\rtf")) RtfToHtml(raw, html);
        else if (Qt::mightBeRichText(QString::fromUtf8(raw))) html = QString::fromUtf8(raw);
        else { QTextDocument d; d.setPlainText(QString::fromUtf8(raw)); html = d.toHtml(); }
    }
    // Tags typed as text appear escaped in HTML, so without an "&lt;" the costly parsing is
    // skipped.
    if (mergeTags && p && !p->Eof() && html.contains(u"&lt;")) {
        QTextDocument doc;
        doc.setHtml(html);
        for (int i = 0; i < p->FieldCount(); ++i) {
            const QString tag = u'<' + p->FieldName(i) + u'>';
            QTextCursor c(&doc);
            // Tags are sought in the document, not in the HTML, because formatting may split a tag
            // there. With a field Name holding "Ada", "Dear <Name>" becomes "Dear Ada"; upper and
            // lower case do not matter. The search resumes behind the inserted text, so a value
            // containing its own tag cannot loop forever.
            const QString text = FormatValue(p->Value(i), {});
            while (!(c = doc.find(tag, c)).isNull()) c.insertText(text);
        }
        html = doc.toHtml();
    }
    return html;
}

// ---- images

static ImageResolver& Resolver() {
    static ImageResolver resolver;
    return resolver;
}

// Returns the previous resolver, so that a caller can put it back afterwards.
ImageResolver SetImageResolver(ImageResolver resolver) { return std::exchange(Resolver(), std::move(resolver)); }

QImage ResolveImage(const QString& name) {
    // An installed resolver answers alone: neither the cache nor the built-in search is used.
    if (Resolver()) return Resolver()(name);
    static QHash<QString, QImage> cache;   // one shared image per name: devices draw it once
    if (auto it = cache.constFind(name); it != cache.constEnd()) return *it;
    QImage img;
    for (const char* ext : {".bmp", ".jpg", ".gif", ".png", ""}) {
        const QString path = QStringLiteral(":/") + name + QString::fromLatin1(ext);
        if (QFile::exists(path) && img.load(path)) break;
    }
    // Resources come first, with each extension and then the bare name; only after that is the
    // name taken as a file path.
    if (img.isNull() && QFile::exists(name)) img.load(name);
    // Misses are not stored, so a file that appears later is still found. A name once found keeps
    // its image until the program ends.
    if (!img.isNull()) cache.insert(name, img);
    return img;
}

bool Image::LoadResource() {
    if (resourceName.isEmpty()) return !image.isNull();
    // A failed lookup overwrites the previous image with a null one.
    image = ResolveImage(resourceName);
    return !image.isNull();
}

// ---- region, check mark, table grid

void Region::Adopt(std::unique_ptr<ReportObject> object) {
    // The link must exist before attaching, since the object finds its band and report through it.
    // A region not yet in a report only stores the object.
    object->fRegion = this;
    if (Report* r = GetReport()) AttachReportTree(*object, *r);
    fChildren.push_back(std::move(object));
}

bool CheckMark::IsChecked() const {
    if (fieldName.isEmpty()) return checked;
    Pipeline* p = pipeline;
    if (!p && GetReport()) p = GetReport()->GetPipeline();
    if (!p || p->Eof()) return false;
    const QVariant v = p->Value(fieldName);
    if (v.metaType().id() == QMetaType::QString) {
        // The accepted words are listed because toBool() takes nearly every non-empty string as
        // true, so "N" or "no" would show as checked.
        const QString s = v.toString().trimmed().toLower();
        return s == u"true" || s == u"1" || s == u"-1" || s == u"y" || s == u"yes" || s == u"t";
    }
    return v.toBool();
}

QString CheckMark::Symbol() const {
    const bool on = IsChecked();
    switch (style) {
    // Check and Cross draw nothing when off, whereas CheckBox then still draws its empty box.
    case CheckStyle::Check: return on ? QStringLiteral("\u2714") : QString();
    case CheckStyle::Cross: return on ? QStringLiteral("\u2718") : QString();
    case CheckStyle::CheckBox: return on ? QStringLiteral("\u2611") : QStringLiteral("\u2610");
    }
    return {};
}

void TableGrid::SetSize(int rows, int columns, double columnWidthMm, double rowHeightMm) {
    columnWidths.assign(size_t(std::max(0, columns)), columnWidthMm);
    rowHeights.assign(size_t(std::max(0, rows)), rowHeightMm);
    // Existing cells are replaced by blank ones. Three rows of 6 mm and four columns of 20 mm give
    // 12 cells and a grid 80 mm wide and 18 mm high.
    fCells.assign(size_t(std::max(0, rows * columns)), TableCell{});
    width = columnWidthMm * columns;
    height = rowHeightMm * rows;
}

TableCell& TableGrid::Cell(int row, int column) {
    if (row < 0 || column < 0 || row >= RowCount() || column >= ColumnCount())
        throw rtl::EArgumentOutOfRangeException(QStringLiteral("Table cell (%1, %2) out of range").arg(row).arg(column));
    // Cells are stored row by row: with four columns, cell (2, 1) is at 2 * 4 + 1 = 9.
    return fCells[size_t(row * ColumnCount() + column)];
}

// ---- sub-report

SubReport::SubReport(QString objectName) : ReportObject(std::move(objectName)), fChild(std::make_unique<Report>()) {}
// Defined here, where Report is a complete type, as deleting the child report requires.
SubReport::~SubReport() = default;

// ---- chart

QByteArray Chart::Render() const { return Render(Build()); }

ChartSpec Chart::Build() const {
    ChartSpec spec;
    // Without a handler the specification keeps its defaults and is rendered as such.
    if (OnBuild) OnBuild(spec);
    return spec;
}

QByteArray Chart::Render(const ChartSpec& spec) const {
    // Laid out at 4 px per mm so that chart fonts and margins look as on screen.
    const QSizeF sizePx(width * 4, height * 4);
    QString problem;
    if (auto* renderer = TOrvoModules::Load<IChartRenderer>(ModuleName, &problem))
        return renderer->RenderSvg(spec, sizePx);
    // Without a renderer the result is still a valid SVG: a framed box of the chart's size stating
    // the reason, so the report prints and the gap is explained.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(sizePx.toSize());
    svg.setViewBox(QRectF(QPointF(0, 0), sizePx));
    // 4 px per mm times 25.4 mm per inch is 101.6, rounded to a whole number.
    svg.setResolution(102);   // 4 px per mm
    QPainter p(&svg);
    const QRectF box(QPointF(0, 0), sizePx);
    p.setPen(Qt::gray);
    p.drawRect(box.adjusted(1, 1, -1, -1));
    p.setPen(Qt::black);
    p.drawText(box.adjusted(8, 8, -8, -8), Qt::AlignCenter | Qt::TextWordWrap,
               QStringLiteral("The chart cannot be drawn: %1").arg(problem));
    // The generator completes the SVG when painting ends, so the buffer must not be read earlier.
    p.end();
    return buffer.data();
}

} // namespace report
