#pragma once
// Data module of the CDR write-off console: the written-off calls by the
// console's filters, and their completion, return to the pending calls and
// recovery.
//
//   TdmCdrWriteOffConsole dm;
//   for (db::DataSet& row : *dm.getCdrWrittenOffForConsoleIterator(-1, "", from, to, false, TOrvoYesNoBoth::ynbNo)) ...
#include "core/data/dm_Basic.h"
#include "core/data/un_OrvoBaseEnumerators.h"
#include "core/types/un_TypesEnums.h"
#include "platform/rtl/DateTime.h"

#include <memory>
#include <optional>

class TdmCdrWriteOffConsole : public TdmBasic {
public:
    TdmCdrWriteOffConsole();

    db::Query* qryWrittenOff = nullptr;
    db::StoredProc* spWrittenOffCDRsetArchived = nullptr;
    db::StoredProc* spMoveWrittenOffCDRbackToPendingCalls = nullptr;
    db::StoredProc* spSetWritenOffCallStatusRecovered = nullptr;

    QString ClassName() const override { return QStringLiteral("TdmCdrWriteOffConsole"); }

    // InServiceID -1 for all; LineNoFilter empty for all; a date without a
    // value for no bound; Archived yes, no or both.
    std::unique_ptr<TDataSetEnumerator> getCdrWrittenOffForConsoleIterator(int InServiceID, const QString& LineNoFilter,
                                                                           std::optional<rtl::TDateTime> CallDateTo,
                                                                           std::optional<rtl::TDateTime> CallDateFrom,
                                                                           bool IncludeWithoutWriteOffDate, TOrvoYesNoBoth Archived);
    void WrittenOffCDRsetArchived(int CallsID);
    void MoveWrittenOffCDRbackToPendingCalls(int CallsID);
    void SetStatusRecovered(int CallsID, bool Recovered);
};
