#pragma once
// The item-line page the tax invoice and the quotation share: the column
// headings with the document's description under them, a shaded heading per
// group of lines, one line per item (a zero quantity, price or VAT prints
// blank), in millimetres on an A4 page.
//
//   auto parts = itemlines::Build(Report(), *ppRegionColumnHeadings, {"grpInvDesc", "InvDesc", "dbtInvDesc", "lblBillDescription",
//       {{"dbtStockDesc", "StockDesc"}, ...}}, [this]() -> db::DataSet& { return Lines(); });
#include "platform/report/report_Report.h"
#include <QStringList>
#include <array>
#include <functional>
#include <vector>

namespace db { class DataSet; }

namespace itemlines {

// An 8 pt Arial label, 4 mm high; Right aligns it to its right edge.
report::Label& Label(report::Band& Band, const QString& Name, const QString& Caption, double Left, double Top, double Width,
                     bool Right = false, bool Bold = false);
// A memo's lines of a text with CR LF (or LF) between its lines.
QStringList MemoLines(QString Text);

struct TNames {
    const char* Group;        // the group, breaking on GroupField
    const char* GroupField;
    const char* GroupText;    // the group heading's data text
    const char* Description;  // the label under the headings
    // Name and field of the columns: description, quantity, price, VAT, total.
    std::array<std::pair<const char*, const char*>, 5> Columns;
};

struct TParts {
    report::Label* Description = nullptr;
    report::Shape* GroupShape = nullptr;
    std::vector<report::DataText*> DetailTexts;
};

// Headings: the column headings' banner the titles go on. Rows: the item
// rows the blank-zero rule reads while the page prints.
TParts Build(report::Report& Report, report::Region& Headings, const TNames& Names, std::function<db::DataSet&()> Rows);

} // namespace itemlines
