#pragma once
// Reader for the first worksheet of an XLSX workbook (Office Open XML), over
// libzip and QXmlStreamReader. Values come back as they are stored: numbers
// as double (dates too: serial days since 1899-12-30, the caller converts,
// with the cell's number format telling it a date), strings, booleans, the
// cached result of formulas, and error values ("#DIV/0!") as text.
#include "platform/rtl/Exception.h"

#include <QHash>
#include <QString>
#include <QVariant>
#include <QVector>

namespace office {

// Cells a sheet may hold, and the rows x columns of its matrix from A1 to the
// last value. The mass-update sheets are some thousands of rows of a dozen
// columns; beyond this a workbook is refused rather than read.
inline constexpr qint64 kMaxSheetCells = 1'000'000;
// Unpacked size of a part of the package, and its ratio to the packed size
// (checked from 1 MiB up): a real sheet of kMaxSheetCells stays well inside,
// a zip bomb does not.
inline constexpr qint64 kMaxPartBytes = 256LL * 1024 * 1024;
inline constexpr qint64 kMaxPartRatio = 200;

// Not a zip, not a workbook, a damaged part or a sheet too large to hold.
class EXlsxError : public rtl::Exception {
public:
    using rtl::Exception::Exception;
    QString ClassName() const override { return QStringLiteral("EXlsxError"); }
};

struct XlsxSheet {
    QString Name;
    int RowCount = 0;
    int ColCount = 0;
    // RowCount x ColCount, from A1 to the last cell holding a value; an empty
    // cell is an invalid QVariant.
    QVector<QVector<QVariant>> Cells;
    // Number format id of each cell's style (0 = General), same shape as Cells.
    QVector<QVector<int>> NumFmt;
    // Format codes of the workbook's custom number formats (ids 164 and up).
    QHash<int, QString> NumFmtCodes;

    QVariant Value(int row, int col) const;      // invalid outside the matrix
    int NumFmtId(int row, int col) const;        // 0 outside the matrix
    bool IsDate(int row, int col) const;         // number format shows a date or time
};

// Limits above are refused with an EXlsxError naming the file; nothing of the
// workbook is returned then.
XlsxSheet ReadXlsxFirstSheet(const QString& path);

// "AA10" -> row 9, column 26 (both zero-based); false for a malformed
// reference or one beyond the sheet limits (1048576 rows, 16384 columns).
bool CellRefToRowCol(QStringView ref, int& row, int& col);

// Whether a number format (built-in id, or custom code) shows a date or time.
bool IsDateNumFmt(int numFmtId, const QString& formatCode = {});

} // namespace office
