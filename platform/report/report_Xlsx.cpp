#include "report_Xlsx.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include <xlsxwriter.h>
#include <algorithm>
#include <map>

namespace report {

namespace {

struct Workbook {
    explicit Workbook(const QString& fileName) : name(fileName.toUtf8()) {
        lxw_workbook_options options{};
        options.constant_memory = LXW_FALSE;
        wb = workbook_new_opt(name.constData(), &options);
        if (!wb) throw rtl::EStreamError(QStringLiteral("Cannot create spreadsheet \"%1\"").arg(fileName));
        ws = workbook_add_worksheet(wb, nullptr);
    }
    ~Workbook() { if (wb) workbook_close(wb); }
    void Close(const QString& fileName) {
        const lxw_error err = workbook_close(wb);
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
    std::map<int, int> columns;
    for (const Page& p : doc.pages)
        for (const auto& c : p.commands)
            if (c.kind == DrawKind::Text && !c.text.isEmpty()) columns[key(c.rect.left())] = 0;
    int index = 0;
    int prevKey = 0;
    for (auto& [k, col] : columns) {
        col = index;
        if (index > 0) worksheet_set_column(book.ws, lxw_col_t(index - 1), lxw_col_t(index - 1), std::max(2.0, (k - prevKey) / 2.0 / 2.0), nullptr);
        prevKey = k;
        ++index;
    }
    std::map<std::pair<int, int>, lxw_format*> formats;
    auto formatFor = [&](const DrawCommand& c) -> lxw_format* {
        const int align = c.alignment & Qt::AlignHorizontal_Mask;
        const std::pair<int, int> fk{(c.font.bold ? 1 : 0) | (c.font.italic ? 2 : 0), align};
        auto it = formats.find(fk);
        if (it != formats.end()) return it->second;
        lxw_format* f = workbook_add_format(book.wb);
        if (c.font.bold) format_set_bold(f);
        if (c.font.italic) format_set_italic(f);
        if (align & Qt::AlignRight) format_set_align(f, LXW_ALIGN_RIGHT);
        else if (align & Qt::AlignHCenter) format_set_align(f, LXW_ALIGN_CENTER);
        formats[fk] = f;
        return f;
    };
    int rowBase = 0;
    for (const Page& p : doc.pages) {
        std::map<int, int> rows;
        for (const auto& c : p.commands)
            if (c.kind == DrawKind::Text && !c.text.isEmpty()) rows[key(c.rect.top())] = 0;
        int r = 0;
        for (auto& [k, row] : rows) row = r++;
        for (const auto& c : p.commands) {
            if (c.kind != DrawKind::Text || c.text.isEmpty()) continue;
            WriteString(book.ws, rowBase + rows[key(c.rect.top())], columns[key(c.rect.left())], c.text, formatFor(c));
        }
        rowBase += r;
    }
    book.Close(fileName);
}

} // namespace report
