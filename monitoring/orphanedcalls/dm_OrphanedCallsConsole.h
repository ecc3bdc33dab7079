#pragma once
// Data module of the orphaned calls console: the console's query (through the
// session's pooled definition) row by row, and the procedures that allocate
// a line's orphaned calls to a holder or write them off (on the module's
// connection for transactions).
//
//   TdmOrphanedCallsConsole dm;
//   dm.getOrphanedCallsForConsoleIterator("3,5", -1, [&](db::DataSet& Row) { ... }, std::nullopt, QString());
#include "core/data/dm_Basic.h"
#include "core/types/un_Types.h"
#include "platform/rtl/DateTime.h"

#include <functional>
#include <optional>

namespace db {
class DataSet;
}

// TCurrentBeforeAfter (un_Types): whose line the orphaned calls go to; sent
// as the ordinal plus one.

class TdmOrphanedCallsConsole : public TdmBasic {
public:
    TdmOrphanedCallsConsole();

    db::Query* qryOrphanedCalls = nullptr;
    db::StoredProc* spAllocateOrphanedCdr = nullptr;
    db::StoredProc* spAllocOrphanedCdrToWriteOffAccount = nullptr;
    db::StoredProc* spMoveOrphanedCallTo_calls_writtenOff_or_invalid_Table = nullptr;

    QString ClassName() const override { return QStringLiteral("TdmOrphanedCallsConsole"); }

    // CompanyList as the company picker gives it; InServiceID -1 for all;
    // FromRawCdr empty for both kinds. Closes the query also when Row raises.
    void getOrphanedCallsForConsoleIterator(const QString& CompanyList, int InServiceID,
                                            const std::function<void(db::DataSet&)>& Row, std::optional<bool> FromRawCdr,
                                            const QString& LineNoLike);
    void AllocateOrphanedCdr(int ServiceID, const QString& LineNo, TCurrentBeforeAfter AllocationType);
    // Raises the server's @error text as EOrvoException when it gives one.
    void AllocOrphanedCdrToWriteOffAccount(int InServiceID, const QString& LineNo, const QString& IMSI, const QString& CallFrom,
                                           rtl::TDateTime FromDT, rtl::TDateTime ToDT, const QString& Reason,
                                           const QString& WriteOffFrom);
    void MoveSingleOrphanedCallTo_calls_writtenOff_or_invalid_Table(int CallsID, const QString& Reason, const QString& WrittenOffFrom);
};

// The calls of one orphaned line for the detail window.
class TdmOrphanedCallsDetails : public TdmBasic {
public:
    TdmOrphanedCallsDetails();
    db::Query* qryCalls = nullptr;
    QString ClassName() const override { return QStringLiteral("TdmOrphanedCallsDetails"); }

    struct TCall {
        int CallsID = -1;
        rtl::TDateTime CallDateTime = 0;
        QString CallTo, Place, GroupCallType;
        double Usage = 0;
        QString Units, Charge;
    };
    // The line's calls in the server's order; List is emptied first.
    void Load(int InServiceID, const QString& LineNo, std::vector<TCall>& List, rtl::TDateTime FromDT, rtl::TDateTime ToDT);
};
