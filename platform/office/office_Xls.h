#pragma once
// Reader for the first worksheet of an older Excel workbook (.xls: BIFF5/BIFF8
// in a compound document, and the single-sheet BIFF2-4 files), over libfreexl.
// It gives the sheet in the form the XLSX reader does, so callers treat both
// alike: numbers as double, texts, booleans, error values as text ("#N/A"),
// the kept results of formulas, and dates and times as serial days since
// 1899-12-30 with a date format on the cell, so that IsDate() tells them.
// The library leaves out formula results and reports booleans as numbers;
// those are read from the workbook stream beside it (BIFF8 files only).
#include "platform/office/office_Xlsx.h"
#include "platform/rtl/Exception.h"

#include <QString>

namespace office {

// Not an .xls workbook, a damaged or password-protected one, or a sheet too
// large to hold (office::kMaxSheetCells).
class EXlsError : public rtl::Exception {
public:
    using rtl::Exception::Exception;
    QString ClassName() const override { return QStringLiteral("EXlsError"); }
};

XlsxSheet ReadXlsFirstSheet(const QString& path);

// Whether the file starts like a compound document (the .xls container).
bool LooksLikeXls(const QString& path);

} // namespace office
