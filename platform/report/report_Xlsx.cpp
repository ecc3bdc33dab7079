/*
 * Writes a report document to a workbook with one sheet, either as typed data rows or as the
 * printed texts laid out on a grid. Both exports hold the libxlsxwriter handle in a Workbook, fill
 * cells in memory and end with Close, where the file is assembled and write errors come out as
 * exceptions. The data form picks the cell type from the type of the QVariant. The report form has
 * only printed strings and positions, so it derives columns and rows from the edges and reads
 * amounts back through NumberOfText.
 */
#include "report_Xlsx.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include <xlsxwriter.h>
#include <QRegularExpression>
#include <algorithm>
#include <map>
#include <optional>
#include <tuple>

namespace report {

namespace {

struct Workbook {
    explicit Workbook(const QString& fileName) : name(fileName.toUtf8()) {
        lxw_workbook_options options{};
        // With constant_memory on, libxlsxwriter flushes a row once a later one is begun, so cells
        // would have to come in row order. The report form writes in the order of the draw
        // commands, which may go back up the page.
        options.constant_memory = LXW_FALSE;
        wb = workbook_new_opt(name.constData(), &options);
        if (!wb) throw rtl::EStreamError(QStringLiteral("Cannot create spreadsheet \"%1\"").arg(fileName));
        ws = workbook_add_worksheet(wb, nullptr);
    }
    // Close sets wb to null, so this acts only when an exception left the export before Close. It
    // frees the workbook and drops the error result.
    ~Workbook() { if (wb) workbook_close(wb); }
    void Close(const QString& fileName) {
        const lxw_error err = workbook_close(wb);
        // workbook_close frees the workbook even when it fails, so the pointer is cleared before
        // the throw; otherwise the destructor would close it a second time.
        wb = nullptr;
        if (err != LXW_NO_ERROR)
            throw rtl::EStreamError(QStringLiteral("Cannot write spreadsheet \"%1\": %2").arg(fileName, QString::fromUtf8(lxw_strerror(err))));
    }
    QByteArray name;
    lxw_workbook* wb = nullptr;
    lxw_worksheet* ws = nullptr;
};

void WriteString(lxw_worksheet* ws, int row, int col, const QString& s, lxw_format* f = nullptr) {
    worksheet_write_string(ws, lxw_row_t(row), lxw_col_t(col), s.toUtf8().constData(), f);
}

// A printed amount or count ("1,396.00", "-0.50", "17") as the number it shows and the
// number format that shows it so. Digits with a leading zero, or too many for a count
// (numbers dialled, account and serial numbers), stay text.
struct PrintedNumber {
    double value = 0;
    QByteArray format;
};

// The pattern splits sign, whole part and decimals: "1,396.00" gives "1,396" and "00", hence the
// value 1396 and the format "#,##0.00". Text with anything else in it, such as "17 %" or "1:40",
// gives nullopt.
std::optional<PrintedNumber> NumberOfText(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^(-?)(\\d{1,3}(?:,\\d{3})+|\\d+)(?:\\.(\\d+))?$"));
    const QRegularExpressionMatch m = number.match(text.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    const QString whole = m.captured(2), decimals = m.captured(3);
    const bool grouped = whole.contains(u',');
    // Applies only to plain digits without commas or decimals: "17" and a lone "0" pass,
    // "000003699" and the eleven digits of "27821234567" stay text. "0.50" is let through because
    // it has decimals.
    if (!grouped && decimals.isEmpty() && ((whole.size() > 1 && whole.startsWith(u'0')) || whole.size() > 7)) return std::nullopt;
    // A double keeps about 15 significant digits; a longer whole part, which gets here only with
    // decimals, would change its last digits.
    if (!grouped && whole.size() > 15) return std::nullopt;
    bool ok = false;
    const double v = (m.captured(1) + QString(whole).remove(u',') + (decimals.isEmpty() ? QString() : QLatin1Char('.') + decimals)).toDouble(&ok);
    if (!ok) return std::nullopt;
    PrintedNumber n{v, grouped ? QByteArray("#,##0") : QByteArray("0")};
    // One zero per printed decimal, so "2.9150" gets "0.0000" and still shows its last zero.
    if (!decimals.isEmpty()) n.format += '.' + QByteArray(decimals.size(), '0');
    return n;
}

} // namespace

void ExportXlsxData(const Document& doc, const QString& fileName) {
    Workbook book(fileName);
    lxw_format* bold = workbook_add_format(book.wb);
    format_set_bold(bold);
    lxw_format* dateFmt = workbook_add_format(book.wb);
    format_set_num_format(dateFmt, "yyyy/mm/dd hh:mm:ss");
    lxw_format* moneyFmt = workbook_add_format(book.wb);
    format_set_num_format(moneyFmt, "#,##0.00");
    for (int c = 0; c < doc.dataHeader.size(); ++c) WriteString(book.ws, 0, c, doc.dataHeader[c], bold);
    int row = 1;
    for (const QVariantList& r : doc.dataRows) {
        for (int c = 0; c < r.size(); ++c) {
            const QVariant& v = r[c];
            // Skipping the write leaves a blank cell; c still advances, so later values stay under
            // their own headers.
            if (!v.isValid() || v.isNull()) continue;
            const int t = v.metaType().id();
            const auto R = lxw_row_t(row);
            const auto C = lxw_col_t(c);
            if (t == qMetaTypeId<rtl::Currency>())
                worksheet_write_number(book.ws, R, C, v.value<rtl::Currency>().ToDouble(), moneyFmt);
            else if (t == qMetaTypeId<rtl::TDateTime>())
                worksheet_write_number(book.ws, R, C, v.value<rtl::TDateTime>().Value, dateFmt);
            else if (t == QMetaType::QDateTime || t == QMetaType::QDate)
                worksheet_write_number(book.ws, R, C,
                    t == QMetaType::QDate ? rtl::FromQDate(v.toDate()).Value : rtl::FromQDateTime(v.toDateTime()).Value, dateFmt);
            else if (t == QMetaType::Bool)
                worksheet_write_boolean(book.ws, R, C, v.toBool(), nullptr);
            else if (t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::Double || t == QMetaType::UInt
                     || t == QMetaType::ULongLong || t == QMetaType::Float)
                worksheet_write_number(book.ws, R, C, v.toDouble(), nullptr);
            else
                WriteString(book.ws, row, c, v.toString());
        }
        ++row;
    }
    book.Close(fileName);
}

void ExportXlsxReport(const Document& doc, const QString& fileName) {
    Workbook book(fileName);
    // Columns: the distinct left edges of all texts, to half a millimetre.
    auto key = [](double mm) { return qRound(mm * 2); };
    // The map sorts its keys, so numbering them in order runs the columns from left to right.
    // Edges at 10.0 and 10.2 mm both give key 20 and share a column.
    std::map<int, int> columns;
    for (const Page& p : doc.pages)
        for (const auto& c : p.commands)
            if (c.kind == DrawKind::Text && !c.text.isEmpty()) columns[key(c.rect.left())] = 0;
    int index = 0;
    int prevKey = 0;
    for (auto& [k, col] : columns) {
        col = index;
        // A column's width is known only at the next edge, so each turn sizes the column before it
        // and the last one keeps the default. Edges at 10 and 120 mm have keys 20 and 240: 110 mm
        // apart, width 55.
        if (index > 0) worksheet_set_column(book.ws, lxw_col_t(index - 1), lxw_col_t(index - 1), std::max(2.0, (k - prevKey) / 2.0 / 2.0), nullptr);
        prevKey = k;
        ++index;
    }
    // One format per distinct style, alignment and number format, instead of one per cell. The
    // workbook owns them, so the map holds plain pointers.
    std::map<std::tuple<int, int, QByteArray>, lxw_format*> formats;
    auto formatFor = [&](const DrawCommand& c, const QByteArray& numberFormat) -> lxw_format* {
        const int align = c.alignment & Qt::AlignHorizontal_Mask;
        const std::tuple<int, int, QByteArray> fk{(c.font.bold ? 1 : 0) | (c.font.italic ? 2 : 0), align, numberFormat};
        auto it = formats.find(fk);
        if (it != formats.end()) return it->second;
        lxw_format* f = workbook_add_format(book.wb);
        if (c.font.bold) format_set_bold(f);
        if (c.font.italic) format_set_italic(f);
        if (align & Qt::AlignRight) format_set_align(f, LXW_ALIGN_RIGHT);
        else if (align & Qt::AlignHCenter) format_set_align(f, LXW_ALIGN_CENTER);
        if (!numberFormat.isEmpty()) format_set_num_format(f, numberFormat.constData());
        formats[fk] = f;
        return f;
    };
    int rowBase = 0;
    for (const Page& p : doc.pages) {
        // Rows are numbered afresh on each page from its distinct tops, then moved down by
        // rowBase.
        std::map<int, int> rows;
        for (const auto& c : p.commands)
            if (c.kind == DrawKind::Text && !c.text.isEmpty()) rows[key(c.rect.top())] = 0;
        int r = 0;
        for (auto& [k, row] : rows) row = r++;
        for (const auto& c : p.commands) {
            if (c.kind != DrawKind::Text || c.text.isEmpty()) continue;
            // Both look-ups find their key because the loops above used the same filter and
            // rounding. Texts that share both keys land in one cell, where the later one replaces
            // the earlier.
            const int row = rowBase + rows[key(c.rect.top())], col = columns[key(c.rect.left())];
            // Amounts are numbers, so that the sheet adds them up.
            if (const std::optional<PrintedNumber> n = NumberOfText(c.text))
                worksheet_write_number(book.ws, lxw_row_t(row), lxw_col_t(col), n->value, formatFor(c, n->format));
            else
                WriteString(book.ws, row, col, c.text, formatFor(c, {}));
        }
        // r is the number of distinct tops, so the next page starts on the row right below; a page
        // without text adds none.
        rowBase += r;
    }
    book.Close(fileName);
}

} // namespace report
