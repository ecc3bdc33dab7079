#pragma once
// Spreadsheets: an SQL query's rows written as a new XLSX workbook, and the
// first sheet of a workbook (.xlsx, or the older .xls) read back as a matrix
// of values.
#include "core/lists/un_GenericMatrix.h"
#include <QString>
#include <QVariant>
#include <QVariantList>

class ExcelUtils {
public:
    ExcelUtils() = delete;

    // Runs the query on the main connection and saves its rows (a bold header of the
    // field names, every column formatted as text) as sheet WorkSheetName of a new
    // workbook; true when the workbook was saved. Query errors propagate.
    static bool QueryToSpreadsheet(const QString& AExcelFileName, const QString& WorkSheetName,
                                   const QString& ASqlQry, const QVariantList& AParamValues);
    // The first sheet from A1 to its last used cell as a QVariantList of rows, each a
    // QVariantList (numbers as double, dates as QDateTime, texts, booleans; an empty
    // cell is Null); a sheet of one cell is a 1x1 list, an empty sheet an empty list.
    // An .xls workbook gives the same matrix.
    // True when read; reader errors (office::EXlsxError, office::EXlsError, file
    // errors) propagate.
    static bool Xls_To_VariantArray(QVariant& RangeMatrix, const QString& AXLSFile);
    // The same as text, row by row.
    static void LoadToMatrix(TGenericMatrix<QString>& DataMatrix, const QString& AXLSFile);
};
