#pragma once
// Spreadsheet devices over libxlsxwriter.
#include "report_Page.h"

namespace report {

// Data form: one header row, then one typed row per printed detail record.
void ExportXlsxData(const Document& doc, const QString& fileName);
// Report form: the printed texts placed on a cell grid (columns from their left
// edges, rows from their tops, pages one below the other).
void ExportXlsxReport(const Document& doc, const QString& fileName);

} // namespace report
