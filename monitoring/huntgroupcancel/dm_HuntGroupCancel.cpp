/*
 * Requests the cancellation of a line's hunt group. ProcessHuntGroupCancellation drives the run:
 * it writes a workbook from a query into a private folder, saves it as a customer attachment,
 * mails it and finally records the request through the stored procedure. The order matters, since
 * an exception in one step skips those after it, so nothing is recorded unless the mail step
 * returned normally. The same file name ties the attachment, the mail and the recorded request
 * together.
 */
#include "dm_HuntGroupCancel.h"
#include "contracts/lines/un_IOrvoLine.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "core/functions/un_HelperSeams.h"
#include "core/session/un_Default.h"
#include "core/session/un_Global.h"
#include "core/session/un_Orvo.h"
#include "core/system/un_ExcelUtils.h"
#include "customers/attachments/fm_CustAttachments.h"
#include "customers/attachments/un_CustAttachments.h"
#include "parties/persons/un_CustContact.h"
#include "platform/data/DataSet.h"
#include "platform/data/ParamDecls.h"
#include "tasks_comms/mail/un_BasicEmail.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace HuntGroupCancelParam {
// Used both to declare the procedure's parameters and to look them up, so a changed name takes
// effect in both places.
const QString CustID = QStringLiteral("@CustID");
const QString HuntGroupName = QStringLiteral("@huntGroupName");
const QString ExcelSpreadsheetName = QStringLiteral("@ExcelSpreadsheetName");
const QString StatusID = QStringLiteral("@StatusID");
const QString RefNo = QStringLiteral("@RefNo");
const QString NormalisedTriggerNo = QStringLiteral("@NormalisedTriggerNo");
} // namespace HuntGroupCancelParam

namespace HuntGroupCancelMail {

// "Name <address>", or the address alone without a name.
QString Sender(const QString& Address)
{
    QString name;
    const int userID = OrvoGlobals().SessionUserID();
    // Without a positive user ID no person is loaded, and the sender is the bare address.
    if (userID > 0) {
        auto person = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustContact>();
        person->Load(userID);
        // Trimming removes the joining space when one name is missing, and leaves an empty string
        // when both are.
        name = (person->GetFirstName() + QLatin1Char(' ') + person->GetLastName()).trimmed();
    }
    return name.isEmpty() ? Address : name + QStringLiteral(" <") + Address + QLatin1Char('>');
}

void Send(const QString& Path, const QString& FileName)
{
    // The hook may not be installed, and calling an empty one would throw; the address then stays
    // empty.
    const QString userAddress = THelperSeams::CurrentUserEmail ? THelperSeams::CurrentUserEmail() : QString();
    QString to = GetOrvoDefaults()->TextDefault(TdmHuntGroupCancel::QueueEmailSetting).trimmed();
    // The setting may hold a token instead of an address; it is matched ignoring case and replaced
    // by the current user's address.
    if (to.compare(TdmHuntGroupCancel::CurrentUserToken, Qt::CaseInsensitive) == 0)
        to = userAddress;
    const QString bcc = GetOrvoDefaults()->TextDefault(TdmHuntGroupCancel::NotificationsSetting).trimmed();

    TOrvoBasicEmail mail;
    // A request the queue never hears of is not stored.
    mail.SetRaiseSendExceptions(true);
    TMailMessage& m = mail.Email();
    // A blank setting, or the token without a known user address, adds no recipient entry.
    if (!to.isEmpty())
        m.Recipients << to;
    if (!bcc.isEmpty())
        m.BccList << bcc;
    m.From = Sender(userAddress);
    // Only the last suffix is dropped, so a dot inside the group name survives: "..._A.B_....xlsx"
    // loses just ".xlsx".
    m.Subject = QFileInfo(FileName).completeBaseName();
    m.Body = QStringLiteral("Attached");
    mail.Send({Path});
}

} // namespace HuntGroupCancelMail

TdmHuntGroupCancel::TdmHuntGroupCancel()
{
    using namespace HuntGroupCancelParam;
    using db::FieldType;
    using db::ParamDirection;
    // The sizes are maximum lengths. The spreadsheet name adds 45 characters to the group name (24
    // prefix, 1 separator, 15 time stamp, 5 suffix), so a 50-character group gives 95 of the 200
    // allowed.
    spUpdateHuntGroupCancel = AddStoredProc(QStringLiteral("spUpdateHuntGroupCancel"), QStringLiteral("dbo.spUpdateHuntGroupCancel"),
                                            {db::ReturnValue,
                                             {CustID, FieldType::Integer},
                                             {HuntGroupName, FieldType::WideString, ParamDirection::Input, 50},
                                             {ExcelSpreadsheetName, FieldType::WideString, ParamDirection::Input, 200},
                                             {StatusID, FieldType::Integer},
                                             {RefNo, FieldType::WideString, ParamDirection::Input, 50},
                                             {NormalisedTriggerNo, FieldType::WideString, ParamDirection::Input, 20}});
}

void TdmHuntGroupCancel::UpdateHuntGroupCancel(int CustID, const QString& HuntGroupName, const QString& RefNo, int StatusID,
                                               const QString& SpreadsheetName, const QString& NormalisedTriggerNo)
{
    using namespace HuntGroupCancelParam;
    // The procedure object is reused between calls, so all six inputs are set each time and no
    // earlier value lingers. The arguments hide the constants of the same name, which is why most
    // lookups are qualified.
    db::StoredProc& sp = *spUpdateHuntGroupCancel;
    sp.ParamByName(HuntGroupCancelParam::CustID).SetAsInteger(CustID);
    sp.ParamByName(HuntGroupCancelParam::HuntGroupName).SetAsString(HuntGroupName);
    sp.ParamByName(HuntGroupCancelParam::RefNo).SetAsString(RefNo);
    dbproc::SetDBIntParamValue(sp.ParamByName(HuntGroupCancelParam::StatusID), StatusID);
    sp.ParamByName(ExcelSpreadsheetName).SetAsString(SpreadsheetName);
    sp.ParamByName(HuntGroupCancelParam::NormalisedTriggerNo).SetAsString(NormalisedTriggerNo);
    sp.ExecProc();
}

QString TdmHuntGroupCancel::SafeFileNamePart(const QString& Text)
{
    QString safe;
    // Control characters, path separators and wildcards each become one underscore, so the text
    // cannot add a folder level to the path.
    for (const QChar ch : Text)
        safe += (ch < QChar(0x20) || QStringLiteral("/\\:*?\"<>|").contains(ch)) ? QChar('_') : ch;
    // Double dots go as well: "a/..b" first becomes "a_..b", then "a__b". Single dots stay.
    while (safe.contains(QStringLiteral("..")))
        safe.replace(QStringLiteral(".."), QStringLiteral("_"));
    return safe;
}

QString TdmHuntGroupCancel::SpreadsheetFileName(const QString& HuntGroupName, rtl::TDateTime ServerTime)
{
    // Both values go into one arg call, so a "%2" inside the group name is not taken for the time
    // stamp's place. A time of 14:07:09 ends the stamp with "140709".
    return QStringLiteral("Hunt_Group_Cancellation_%1_%2.xlsx")
        .arg(SafeFileNamePart(HuntGroupName), rtl::ToQDateTime(ServerTime).toString(QStringLiteral("yyyyMMdd-HHmmss")));
}

void TdmHuntGroupCancel::ProcessHuntGroupCancellation(int ACustID, int ALineId)
{
    auto line = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoLine>();
    line->Load(ALineId);
    // A line that already has a cancellation is left alone: no second workbook, attachment or
    // mail.
    if (line->GetOrvoHuntGroupCancel())
        return;
    const QString fileName = SpreadsheetFileName(line->GetHuntGroupName(), TOrvoDefaults::ServerDateTime());

    auto cancel = std::make_shared<TOrvoHuntGroupCancel>();
    cancel->SetId(-1);
    cancel->SetStatusID(RequestedStatusID);
    cancel->SetLineID(line->GetID());
    cancel->SetExcelSpreadsheetName(fileName);
    line->SetOrvoHuntGroupCancel(cancel);

    // Only this run can read or replace the workbook before it is filed.
    QTemporaryDir folder;
    // The folder and its contents are deleted when this object goes out of scope, also on an
    // exception, so nothing may rely on the path after this method.
    if (!folder.isValid())
        throw EOrvoException(QStringLiteral("No private temporary folder for the hunt group cancellation workbook: %1")
                                 .arg(folder.errorString()));
    const QString path = folder.filePath(fileName);
    // A failed export stops the run before anything is filed or mailed.
    if (!ExcelUtils::QueryToSpreadsheet(path, WorksheetName, DetailsQuery, {ALineId}))
        throw EOrvoException(QStringLiteral("The hunt group cancellation workbook \"%1\" could not be written.").arg(fileName));

    auto attachment = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustAttachment>();
    attachment->SetCustID(ACustID);
    attachment->SetSubject(SubjectPrefix + line->GetHuntGroupName());
    attachment->SetTypeID(AttachmentTypeID);
    attachment->SetCompressTypeId(ZipCompressTypeID);
    // The full temporary path goes here, while the file name below is the bare name.
    attachment->SetOriginalFileName(path);
    attachment->SetFileName(fileName);
    // Read after the export, because a file that does not exist yet would report a size of 0.
    attachment->SetAttachmentSize(int(QFileInfo(path).size()));
    attachment->Save();
    // The refresh hook is optional, and runs after the save so that the new attachment can be
    // picked up.
    if (TfmCustAttachments::RefreshAttachments)
        TfmCustAttachments::RefreshAttachments();

    // Must come before the removal below, as the mail attaches the file from this path.
    HuntGroupCancelMail::Send(path, fileName);
    // The mail is out: a workbook left behind must not lose the request.
    if (!QFile::remove(path))
        qWarning().noquote() << "hunt group cancellation: could not delete" << path;

    // Recorded last, with no reference number yet. The group name is passed as the line holds it,
    // not in the altered form used in the file name.
    UpdateHuntGroupCancel(ACustID, line->GetHuntGroupName(), QString(), RequestedStatusID, fileName, line->GetNormalisedTriggerNo());
}
