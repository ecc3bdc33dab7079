#pragma once
// The partner's royalty and sales lists from the server: each Load hands
// every row, the dataset positioned on it, to the caller's procedure.
#include "core/data/dm_Basic.h"
#include "core/domain/un_NullDateTime.h"
#include <functional>

namespace db {
class DataSet;
class Query;
}

using TPartnerRowProc = std::function<void(db::DataSet& Row)>;

class TdmRPTCrestovaRoyalty : public TdmBasic {
public:
    TdmRPTCrestovaRoyalty();
    // CompanyId and AccID go as they are; SIMsourceCustId -1 as NULL.
    void Load(int CompanyId, int AccID, const TPartnerRowProc& Action, int SIMsourceCustId);
    db::Query* gryView = nullptr;
};

class TdmRPTCrestovaSales : public TdmBasic {
public:
    TdmRPTCrestovaSales();
    // An empty date is no bound; SIMsourceCustId -1 goes as NULL.
    void Load(int CompanyId, const INullDateTimePtr& ActiveDateFrom, const INullDateTimePtr& ActiveDateTo, int SIMsourceCustId,
              bool IgnoreDisconnected, const TPartnerRowProc& Action);
    db::Query* gryView = nullptr;
};

// The partner's company and its SIM source account, which both forms preselect.
namespace partner {
constexpr int CompanyID = 81;
constexpr int SimSourceCustID = 78359;
// "Crestova" on a database without that account.
QString SimSourceMissingText();
// One comma-separated line: a value holding a comma, a double quote or a
// line break is quoted, its quotes doubled.
QString CsvLine(const QStringList& Values);
// Writes the lines (CR LF after each) in place of the file, or not at all.
void WriteCsvFile(const QString& FileName, const QList<QStringList>& Rows);
} // namespace partner
