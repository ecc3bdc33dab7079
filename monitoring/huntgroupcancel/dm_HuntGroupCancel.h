#pragma once
// Cancelling a line's hunt group: the workbook of the line's hunt-group
// details is written to a private temporary folder, filed as a customer
// attachment, mailed to the cancellation queue, and the request is stored for
// the line with status 1. A line that already has a cancellation record is
// left alone.
//
//   THuntGroupCancel::DoProcessHuntGroupCancellation(custID, lineID);
#include "core/data/dm_Threaded.h"
#include "core/data/un_DataInterface.h"
#include "platform/rtl/DateTime.h"

#include <QString>

namespace db {
class StoredProc;
}

class TdmHuntGroupCancel : public TdmThreaded {
public:
    static inline const QString WorksheetName = QStringLiteral("Hunt Group Cancellation");
    static inline const QString SubjectPrefix = QStringLiteral("Hunt Group Cancellation: ");
    static inline const QString QueueEmailSetting = QStringLiteral("RTQueueHuntGroupCancelEmail");
    static inline const QString NotificationsSetting = QStringLiteral("C_EMAIL_Notifications");
    // The queue setting's value that sends the mail to the signed-in user.
    static inline const QString CurrentUserToken = QStringLiteral("OrvoCurrentUser");
    static inline const QString DetailsQuery = QStringLiteral(
        "select [Description], [Value], [SimSerial] as [Sim Serial] "
        "from dbo.fnGetCustLineHuntGroupDetailsForDeactivation(:lineId) order by seq");
    static constexpr int AttachmentTypeID = 27;
    static constexpr int ZipCompressTypeID = 2;
    static constexpr int RequestedStatusID = 1;

    TdmHuntGroupCancel();
    QString ClassName() const override { return QStringLiteral("TdmHuntGroupCancel"); }

    db::StoredProc* spUpdateHuntGroupCancel = nullptr;

    // Stores the request of the customer's lines in the hunt group; StatusID -1 sends null.
    void UpdateHuntGroupCancel(int CustID, const QString& HuntGroupName, const QString& RefNo, int StatusID,
                               const QString& SpreadsheetName, const QString& NormalisedTriggerNo);
    void ProcessHuntGroupCancellation(int ACustID, int ALineId);

    // "Hunt_Group_Cancellation_<hunt group>_<yyyymmdd-hhnnss>.xlsx", the hunt
    // group made safe for a file name.
    static QString SpreadsheetFileName(const QString& HuntGroupName, rtl::TDateTime ServerTime);
    // The text without path separators, characters file systems refuse, or "..".
    static QString SafeFileNamePart(const QString& Text);
};

class THuntGroupCancel : public TOrvoThreadedInterface {
public:
    THuntGroupCancel() : TOrvoThreadedInterface(std::make_unique<TdmHuntGroupCancel>()) {}
    // Runs one cancellation on a front of its own.
    static void DoProcessHuntGroupCancellation(int ACustID, int ALineId) { THuntGroupCancel().ProcessHuntGroupCancellation(ACustID, ALineId); }
    void ProcessHuntGroupCancellation(int ACustID, int ALineId) { Dm().ProcessHuntGroupCancellation(ACustID, ALineId); }
    void UpdateHuntGroupCancel(int CustID, const QString& HuntGroupName, const QString& RefNo, int StatusID,
                               const QString& SpreadsheetName, const QString& NormalisedTriggerNo)
    {
        Dm().UpdateHuntGroupCancel(CustID, HuntGroupName, RefNo, StatusID, SpreadsheetName, NormalisedTriggerNo);
    }

private:
    TdmHuntGroupCancel& Dm() const { return Module<TdmHuntGroupCancel>(); }
};
