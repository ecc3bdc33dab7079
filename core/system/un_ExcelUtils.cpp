/*
 * Writes a query's result to a workbook through libxlsxwriter, and reads the first sheet of an
 * .xls or .xlsx file into memory. When writing, each record goes from the query callback straight
 * into the sheet, and the columns are sized at the end from the text lengths gathered on the way.
 * When reading, readFirstSheet() picks the reader, Xls_To_VariantArray() turns the sheet into a
 * list of rows, and LoadToMatrix() turns those into text.
 */
#include "un_ExcelUtils.h"
#include "core/data/un_dbProcedures.h"
#include "platform/data/DataSet.h"
#include "platform/data/Fields.h"
#include "platform/office/office_Xls.h"
#include "platform/office/office_Xlsx.h"
#include "platform/rtl/Format.h"
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QVector>
#include <xlsxwriter.h>

namespace {
// Owns the workbook during the run, so that early returns and exceptions from the query free it
// too.
struct WorkbookGuard {
    lxw_workbook* wb = nullptr;
    ~WorkbookGuard()
    {
        if (wb)
            lxw_workbook_free(wb);   // a failed run leaves no file behind
    }
};

// Width in characters for the longest text of a column, as a spreadsheet's auto-fit would.
double excelFitWidth(int chars) { return qBound(LXW_DEF_COL_WIDTH, chars * 1.1 + 1.0, 255.0); }

QString excelCellText(const QVariant& v)
{
    // Numbers, booleans and dates get a fixed form here; other types use QVariant's own text, and
    // an empty cell becomes an empty string.
    switch (v.typeId()) {
    case QMetaType::Double:
        return rtl::FloatToStr(v.toDouble());
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::QDateTime:
        return rtl::DateTimeToStr(rtl::FromQDateTime(v.toDateTime()));
    default:
        return v.isValid() ? v.toString() : QString();
    }
}

// The older binary workbooks come in a compound document; an .xls file that is
// no zip goes to their reader too, so that its error speaks of .xls.
office::XlsxSheet readFirstSheet(const QString& path)
{
    if (office::LooksLikeXls(path))
        return office::ReadXlsFirstSheet(path);
    if (QFileInfo(path).suffix().compare(QLatin1String("xls"), Qt::CaseInsensitive) == 0 && QFileInfo(path).isFile()) {
        QFile f(path);
        // A zip file starts with "PK", so an .xlsx workbook that was merely named .xls still goes
        // to the .xlsx reader below.
        if (f.open(QIODevice::ReadOnly) && !f.read(4).startsWith("PK"))
            return office::ReadXlsFirstSheet(path);
    }
    return office::ReadXlsxFirstSheet(path);
}
} // namespace

bool ExcelUtils::QueryToSpreadsheet(const QString& AExcelFileName, const QString& WorkSheetName,
                                    const QString& ASqlQry, const QVariantList& AParamValues)
{
    const QByteArray path = QFile::encodeName(AExcelFileName);
    WorkbookGuard guard;
    guard.wb = workbook_new(path.constData());
    if (!guard.wb)
        return false;
    const QByteArray sheetName = WorkSheetName.toUtf8();
    // A null name lets the library choose its default one. A name that Excel does not allow, such
    // as one over 31 characters, gives no sheet and ends the run with false.
    lxw_worksheet* ws = workbook_add_worksheet(guard.wb, sheetName.isEmpty() ? nullptr : sheetName.constData());
    if (!ws)
        return false;
    lxw_format* textFormat = workbook_add_format(guard.wb);
    // Values are written as strings, so "007" keeps its zeros; the text format keeps it that way
    // when a user edits the cell.
    format_set_num_format_index(textFormat, 49);   // built-in "@"
    lxw_format* headerFormat = workbook_add_format(guard.wb);
    format_set_num_format_index(headerFormat, 49);
    format_set_bold(headerFormat);

    lxw_row_t row = 0;
    QVector<int> widths;      // longest text per column, for the fitted last column
    int fieldCount = 0;
    // Handles one record per call. The first call also writes the field names to row 0 and moves
    // on to row 1, so the second record lands in row 2. If there is no call, row stays 0, and the
    // workbook is saved without headers or column settings.
    dbproc::QueryDatabase(ASqlQry, AParamValues, [&](db::DataSet& ds) {
        if (row == 0) {
            fieldCount = ds.FieldCount();
            widths.fill(0, fieldCount);
            for (int c = 0; c < fieldCount; ++c) {
                const QString name = ds.Fields(c).FieldName();
                worksheet_write_string(ws, 0, lxw_col_t(c), name.toUtf8().constData(), headerFormat);
                // The header counts towards the width too, so a long field name over short values
                // still fits.
                widths[c] = int(name.size());
            }
            row = 1;
        }
        for (int c = 0; c < fieldCount; ++c) {
            const QString text = ds.Fields(c).AsString();
            worksheet_write_string(ws, row, lxw_col_t(c), text.toUtf8().constData(), textFormat);
            widths[c] = qMax(widths[c], int(text.size()));
        }
        ++row;
    });
    if (row > 0) {
        for (int c = 0; c < fieldCount; ++c) {
            // Only the last column is fitted: 20 characters give 20 * 1.1 + 1 = 23, 3 characters
            // stay at the default width, and 255 is the upper limit. The other columns get the
            // default width but still need the call for the text format of their unused cells.
            const double width = c == fieldCount - 1 ? excelFitWidth(widths[c]) : LXW_DEF_COL_WIDTH;
            worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), width, textFormat);
        }
    }
    lxw_workbook* wb = guard.wb;
    guard.wb = nullptr;      // workbook_close writes and frees it
    // The file is written only at this point, so a path that cannot be written shows up here as
    // false, after the query has run.
    return workbook_close(wb) == LXW_NO_ERROR;
}

bool ExcelUtils::Xls_To_VariantArray(QVariant& RangeMatrix, const QString& AXLSFile)
{
    const office::XlsxSheet sheet = readFirstSheet(AXLSFile);
    QVariantList rows;
    rows.reserve(sheet.RowCount);
    for (int r = 0; r < sheet.RowCount; ++r) {
        QVariantList cells;
        cells.reserve(sheet.ColCount);
        for (int c = 0; c < sheet.ColCount; ++c) {
            QVariant v = sheet.Value(r, c);
            // A date cell holds a plain number and the sheet alone knows that it is a date, so it
            // is converted here, before only the values are passed on.
            if (v.isValid() && sheet.IsDate(r, c) && v.canConvert<double>())
                v = rtl::ToQDateTime(rtl::TDateTime(v.toDouble()));
            cells.append(v);
        }
        // Wrapped in a QVariant so that the row is added as one element; appending the list itself
        // would add its cells one by one to the outer list.
        rows.append(QVariant(cells));
    }
    // Assigned only once all rows are built, so an exception from the reader leaves the caller's
    // value as it was. Failure is reported by exception, not by the result.
    RangeMatrix = QVariant(rows);
    return true;
}

void ExcelUtils::LoadToMatrix(TGenericMatrix<QString>& DataMatrix, const QString& AXLSFile)
{
    QVariant range;
    Xls_To_VariantArray(range, AXLSFile);
    const QVariantList rows = range.toList();
    // An empty sheet gives a 0 by 0 matrix; first() below needs at least one row.
    if (rows.isEmpty()) {
        DataMatrix.SetSize(0, 0);
        return;
    }
    // The first row sets the width for the whole matrix, and the loop below drops cells beyond it.
    const auto colCount = std::uint32_t(rows.first().toList().size());
    DataMatrix.SetSize(std::uint32_t(rows.size()), colCount);
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const QVariantList cells = rows.at(r).toList();
        for (qsizetype c = 0; c < cells.size() && c < qsizetype(colCount); ++c)
            DataMatrix.Matrix[r][c] = excelCellText(cells.at(c));
    }
}
