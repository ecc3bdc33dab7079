/*
 * Takes faxes to the server by two routes. A report's job is loaded into a server object, its
 * print is captured between a setup and a close step, and the job is then sent. A ready file goes
 * out in one call that makes its own server and shows the result code. Both routes use the
 * replaceable maker when one is set, otherwise the installation settings.
 */
#include "un_OrvoFax.h"
#include "core/domain/un_Exceptions.h"
#include "core/session/un_Default.h"
#include "core/session/un_InstallConfig.h"
#include "core/system/un_Paths.h"
#include "platform/report/report_Printers.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/ui_Modal.h"
#include <QDebug>
#include <QDir>

// ---- the fax job

void TOrvoFaxInfo::Assign(const TOrvoFaxInfo& Source)
{
    // GetDeliveryTime creates its object on demand and so is not const, hence the cast. Body,
    // HighRes and the kept cover page stay as the target had them.
    GetDeliveryTime()->Assign(const_cast<TOrvoFaxInfo&>(Source).GetDeliveryTime());
    FRecipientList.Assign(Source.FRecipientList);
    Subject = Source.Subject;
}

void TOrvoFaxInfo::Clear()
{
    FRecipientList.Clear();
    GetDeliveryTime()->SetIsNull(true);
    Body.clear();
    Subject.clear();
    HighRes = true;
}

// Callers never get a null pointer; a missing time is told by GetIsNull. The object is shared, so
// changing it changes the job.
INullDateTimePtr TOrvoFaxInfo::GetDeliveryTime()
{
    if (!FDeliveryTime)
        FDeliveryTime = std::make_shared<TNullDateTime>();
    return FDeliveryTime;
}

void TOrvoFaxInfo::SetDeliveryTime(const INullDateTimePtr& Value) { GetDeliveryTime()->Assign(Value); }

QString TOrvoFaxInfo::GetCoverPage()
{
    if (!FCoverPage)
        FCoverPage = GetOrvoDefaults()->DefaultFaxCoverPage();
    return *FCoverPage;
}

// ---- the server

TFaxObject NewConfiguredFaxServer()
{
    // Blanks around the value and its case do not matter: " HylaFax " selects hylafax. A blank
    // value is accepted as spool.
    const QString kind = TInstallConfig::Value(QStringLiteral("Fax/Server"), QStringLiteral("spool")).trimmed().toLower();
    TFaxObject server;
    if (kind == QLatin1String("hylafax"))
        server = std::make_shared<office::HylaFaxServer>(TInstallConfig::Value(QStringLiteral("Fax/Host")),
                                                         TInstallConfig::Value(QStringLiteral("Fax/Program"),
                                                                               QStringLiteral("sendfax")));
    else if (kind == QLatin1String("spool") || kind.isEmpty())
        server = std::make_shared<office::SpoolFaxServer>(
            TInstallConfig::Value(QStringLiteral("Fax/SpoolFolder"), TOrvoPaths::UserDataFolder() + QStringLiteral("/Fax")));
    else
        throw office::EFaxServerUnavailable(QStringLiteral("Unknown fax server \"%1\".").arg(kind));
    server->CaptureFolder = TOrvoPaths::UserTempFolder();
    return server;
}

// Only the "unavailable" exception is translated for the user, its detail going to the log; others
// pass through. A maker that returns null counts as unavailable, so callers never receive null.
TFaxObject CreateFaxObject()
{
    try {
        TFaxObject server = FaxServerMaker ? FaxServerMaker() : NewConfiguredFaxServer();
        if (!server)
            throw office::EFaxServerUnavailable(QStringLiteral("No fax server."));
        return server;
    } catch (const office::EFaxServerUnavailable& e) {
        qWarning().noquote() << "fax server:" << e.Message();
        throw EOrvoException(QStringLiteral("The correct version of Faxmaker is not installed.\r\nPlease contact your administrator."));
    }
}

void InitFaxObject(const TFaxObject& FaxObject, TOrvoFaxInfo& FaxInfo)
{
    // Comes first so that it cannot undo the settings below, and an object used before starts
    // afresh.
    FaxObject->Reset(0);
    FaxObject->SetHighRes(FaxInfo.HighRes);
    FaxObject->SetCoverPage(FaxInfo.GetCoverPage());
    for (const TOrvoFaxRecipient& r : FaxInfo.GetRecipientList())
        if (!FaxObject->AddRecipient(r.FirstName, r.LastName, r.Company, r.Department, r.FaxNo, r.PhoneNo, r.EmailAddr))
            throw EOrvoException(QStringLiteral("Problem adding Fax Recipient: InitFaxObject"));
    const INullDateTimePtr when = FaxInfo.GetDeliveryTime();
    // With a null time the schedule is not switched on here. Seconds are not passed: 14:30:45 is
    // set as 14:30.
    if (!when->GetIsNull()) {
        const rtl::TSystemTime t = rtl::DecodeDateTime(when->GetDateTime());
        FaxObject->SetSchedule(true);
        FaxObject->SetYear(t.Year);
        FaxObject->SetMonth(t.Month);
        FaxObject->SetDay(t.Day);
        FaxObject->SetHour(t.Hour);
        FaxObject->SetMinutes(t.Minute);
    }
    // The job's subject goes with it, so that the filed job can be told apart.
    FaxObject->SetSubject(FaxInfo.Subject);
}

// The capture commands go through AddAttachment as reserved names, not file paths. This one
// precedes the printing; the wait and the close follow it.
void StartFaxPrintCapture(const TFaxObject& FaxObject)
{
    if (!FaxObject->AddAttachment(office::FaxServer::CaptureSetup))
        throw EOrvoException(QStringLiteral("Problem adding attachment \": \"wait.print.setup\""));
}

void WaitForFaxPrint(const TFaxObject& FaxObject) { FaxObject->AddAttachment(office::FaxServer::CaptureWait); }

void EndFaxPrintCapture(const TFaxObject& FaxObject)
{
    if (!FaxObject->AddAttachment(office::FaxServer::CaptureClose))
        throw EOrvoException(QStringLiteral("Problem adding attachment \": \"wait.print.close\""));
}

int GetFaxAttachmentCount(const TFaxObject& FaxObject) { return FaxObject->GetAttachmentCount(); }

// The server's own error text goes to the log and the user sees a general message. A failure
// leaves the object unreset; the next InitFaxObject resets it.
void SendFaxObject(const TFaxObject& FaxObject)
{
    if (!FaxObject->SendFax()) {
        qWarning().noquote() << "fax server:" << FaxObject->LastError();
        throw EOrvoException(QStringLiteral("Problem sending fax."));
    }
    // A spooled fax waits in a folder for whatever sends it on: the user is told where.
    if (const auto* spool = dynamic_cast<const office::SpoolFaxServer*>(FaxObject.get()))
        report::AnnounceStatus({QStringLiteral("The fax was filed in %1.").arg(QDir::toNativeSeparators(spool->LastJobFolder())), {}, 0});
    // Comes after the announcement, which reads the folder of the job just sent.
    FaxObject->Reset(0);
}

// ---- a ready file to one number

void TBasicWHFCFax::SendFax(const QString& FaxFilePath, const QString& TelephoneNo, const QString& Subject, bool HighRes)
{
    // The server is made in its own try block, so a failure here throws without showing a result
    // code.
    TFaxObject server;
    try {
        server = FaxServerMaker ? FaxServerMaker() : NewConfiguredFaxServer();
        if (!server)
            throw office::EFaxServerUnavailable(QStringLiteral("No fax server."));
    } catch (const office::EFaxServerUnavailable&) {
        throw EOrvoException(QStringLiteral(
            "There was an error creating the fax object in un_BasicWHFCFax. Please ensure that WHFC is installed."));
    }
    // Stays 0 until the server's SendFax has returned, so a refused number or attachment shows 0.
    int result = 0;
    try {
        server->Reset(0);
        server->SetHighRes(HighRes);
        server->SetSubject(Subject);
        if (!server->AddRecipient({}, {}, {}, {}, TelephoneNo, {}, {}))
            throw EOrvoException(QStringLiteral("Problem adding Fax Recipient: %1").arg(TelephoneNo));
        if (!server->AddAttachment(FaxFilePath))
            throw EOrvoException(QStringLiteral("Problem adding attachment \": \"%1\"").arg(FaxFilePath));
        const bool sent = server->SendFax();
        // Read before the failure is thrown, so that the handler below can show a failed send's
        // code.
        result = server->LastResultCode();
        if (!sent)
            throw EOrvoException(server->LastError());
    } catch (...) {
        ui::ShowMessage(QString::number(result));
        throw;
    }
    ui::ShowMessage(QString::number(result));
}
