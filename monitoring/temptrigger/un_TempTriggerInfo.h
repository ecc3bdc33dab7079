#pragma once
// The operator's temporary-trigger record of one line (a plain object owned
// by the frame that shows it) and its three server operations: request the
// number port, clear an error for re-submission, cancel the hunt group.
// Each operation reloads the record of the same line.
//
//   TTempTriggerInfo info;
//   info.Load(lineID);              // a line without a record: cleared, LineID kept
//   if (info.TempTriggerReleasable) info.ReleaseTempTrigger();
#include "core/types/un_Types.h"
#include "core/domain/un_Nullable.h"
#include "platform/rtl/DateTime.h"
#include <QString>

class TTempTriggerInfo {
public:
    TTempTriggerInfo() = default;

    void Clear();
    void Load(int ALineID);
    void CancelHuntGroup();
    void ReleaseTempTrigger();
    // "Requested UNKNOWN Port!!" without a port type; nothing is sent then.
    void SubmitPortExecute();

    int Id = -1;
    int LineID = -1;
    QString Office;
    QString TempTriggerNo;
    QString TriggerNo;
    QString Filename;
    QString HuntGroupName;
    QString ModifiedBy;
    TNullable<rtl::TDateTime> Modified;
    TNullable<rtl::TDateTime> Processed;
    TNullable<rtl::TDateTime> Error;
    TNullable<rtl::TDateTime> Broadsoft;
    TNullable<rtl::TDateTime> Ported;
    bool Applicable = false;
    QString Comments;
    TNullable<rtl::TDateTime> ReadyForPort;
    QString SubmittedPortBy;
    QString ReadyForPortBy;
    TNullable<rtl::TDateTime> SubmittedPort;
    TNullBoolean PortSubmitable{-1};
    // True MNP, false GNP, null no port type.
    TNullBoolean IsMnp{-1};
    bool TempTriggerReleasable = false;
    bool CanCancelHuntGroup = false;
    QString HuntGroupDetails;
};
