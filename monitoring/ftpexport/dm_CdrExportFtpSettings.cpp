/*
 * Moves FTP destinations and their services between the stored procedures and the caller's object
 * lists. The constructor declares each query and procedure once; the load and save methods share
 * them, fill their parameters and run them. Loading reads the destinations first and then the
 * services of each. Saving follows the same direction, because a new destination gets its ID from
 * its insert and its services need that ID, and it deletes destinations last. The modified status
 * and ID of an object decide which procedure runs for it.
 */
#include "dm_CdrExportFtpSettings.h"
#include "un_OrvoCdrExportFtpSettings.h"
#include "core/data/un_dbProcedures.h"
#include "core/security/un_SecretBox.h"
#include "platform/data/DataSet.h"

using db::FieldType;
using db::ParamDirection;

namespace CdrExportFtpParam {
const QString ID = QStringLiteral("id");
const QString ContactID = QStringLiteral("contactID");
const QString CustGroupID = QStringLiteral("custGroupID");
// Differs from CustGroupID only in its first letter: each constant is spelled like the placeholder
// in its own query text, :custGroupID in qryViewCdrSettings and :CustGroupID in
// qryViewUnassignedServices.
const QString UnassignedCustGroupID = QStringLiteral("CustGroupID");
// Carries a destination's ID into the query for its services; DestinationID below passes the same
// ID to the service procedures under the name they use.
const QString DestinationOfServices = QStringLiteral("CdrToCustContactFTP");
const QString FtpAddress = QStringLiteral("ftpAddress");
const QString FtpPort = QStringLiteral("ftpPort");
const QString FtpUsername = QStringLiteral("ftpUsername");
const QString FtpPassword = QStringLiteral("ftpPassword");
const QString FtpFolder = QStringLiteral("ftpFolder");
const QString FtpActiveMode = QStringLiteral("ftpActiveMode");
const QString OutServiceIDs = QStringLiteral("outServiceIDs");
const QString DestinationID = QStringLiteral("cdrToCustContactFTPId");
const QString OutServiceID = QStringLiteral("outServiceId");
const QString Recon = QStringLiteral("recon");
const QString Daily = QStringLiteral("daily");
// The sealed text is longer than the 50 characters of the clear password.
constexpr int SealedPasswordSize = 400;
// Shared by the address, user name and folder in both the insert and the update; the password
// needs its own size because the sealed text is what gets sent.
constexpr int FtpTextSize = 50;
} // namespace CdrExportFtpParam

// The methods below look parameters up by the same constants that declare them here, so a
// parameter has to be declared in this constructor before a method can fill it.
TdmCdrExportFtpSettings::TdmCdrExportFtpSettings()
{
    using namespace CdrExportFtpParam;
    qryViewCdrSettings = AddQuery(QStringLiteral("qryViewCdrSettings"),
                                  QStringLiteral("exec dbo.spViewCdrToCustContactFTP\n@contactID = :contactID,\n@custGroupID = :custGroupID"),
                                  {{ContactID, FieldType::Integer}, {CustGroupID, FieldType::Integer}});
    qryViewCdrSettingsServices =
        AddQuery(QStringLiteral("qryViewCdrSettingsServices"),
                 QStringLiteral("exec dbo.spViewServiceCdrToCustContactFTP @CdrToCustContactFTP = :CdrToCustContactFTP"),
                 {{DestinationOfServices, FieldType::Integer}});
    qryViewUnassignedServices = AddQuery(QStringLiteral("qryViewUnassignedServices"),
                                         QStringLiteral("exec dbo.spViewUnassignedServicesForCdrToCustContactFTP "
                                                        "@contactID = :contactID, @CustGroupID = :CustGroupID"),
                                         {{ContactID, FieldType::Integer}, {UnassignedCustGroupID, FieldType::Integer}});

    // The ID is InputOutput here and a plain input in the update: the insert receives null and
    // hands back the new row's ID, which SaveDestination reads after the call.
    spInsertCdrToCustContactFTP = AddStoredProc(QStringLiteral("spInsertCdrToCustContactFTP"), QStringLiteral("dbo.spInsertCdrToCustContactFTP"),
                                                {db::ReturnValue,
                                                 {ContactID, FieldType::Integer},
                                                 {CustGroupID, FieldType::Integer},
                                                 {FtpAddress, FieldType::WideString, ParamDirection::Input, FtpTextSize},
                                                 {FtpPort, FieldType::Integer},
                                                 {FtpUsername, FieldType::WideString, ParamDirection::Input, FtpTextSize},
                                                 {FtpPassword, FieldType::WideString, ParamDirection::Input, SealedPasswordSize},
                                                 {FtpFolder, FieldType::WideString, ParamDirection::Input, FtpTextSize},
                                                 {FtpActiveMode, FieldType::Boolean},
                                                 {ID, FieldType::Integer, ParamDirection::InputOutput}});
    spUpdateCdrToCustContactFTP = AddStoredProc(QStringLiteral("spUpdateCdrToCustContactFTP"), QStringLiteral("dbo.spUpdateCdrToCustContactFTP"),
                                                {db::ReturnValue,
                                                 {ID, FieldType::Integer},
                                                 {ContactID, FieldType::Integer},
                                                 {CustGroupID, FieldType::Integer},
                                                 {FtpAddress, FieldType::WideString, ParamDirection::Input, FtpTextSize},
                                                 {FtpPort, FieldType::Integer},
                                                 {FtpUsername, FieldType::WideString, ParamDirection::Input, FtpTextSize},
                                                 {FtpPassword, FieldType::WideString, ParamDirection::Input, SealedPasswordSize},
                                                 {FtpFolder, FieldType::WideString, ParamDirection::Input, FtpTextSize},
                                                 {FtpActiveMode, FieldType::Boolean},
                                                 {OutServiceIDs, FieldType::WideString, ParamDirection::Input, 4000}});
    spDeleteCdrToCustContactFTP = AddStoredProc(QStringLiteral("spDeleteCdrToCustContactFTP"), QStringLiteral("dbo.spDeleteCdrToCustContactFTP"),
                                                {db::ReturnValue, {ID, FieldType::Integer}});
    spInsertServiceCdrToCustContactFTP =
        AddStoredProc(QStringLiteral("spInsertServiceCdrToCustContactFTP"), QStringLiteral("dbo.spInsertServiceCdrToCustContactFTP"),
                      {db::ReturnValue,
                       {DestinationID, FieldType::Integer},
                       {OutServiceID, FieldType::Integer},
                       {Recon, FieldType::Boolean},
                       {Daily, FieldType::Boolean},
                       {ID, FieldType::Integer, ParamDirection::InputOutput}});
    spUpdateServiceCdrToCustContactFTP =
        AddStoredProc(QStringLiteral("spUpdateServiceCdrToCustContactFTP"), QStringLiteral("dbo.spUpdateServiceCdrToCustContactFTP"),
                      {db::ReturnValue,
                       {ID, FieldType::Integer},
                       {DestinationID, FieldType::Integer},
                       {OutServiceID, FieldType::Integer},
                       {Recon, FieldType::Boolean},
                       {Daily, FieldType::Boolean}});
    spDeleteServiceCdrToCustContactFTP =
        AddStoredProc(QStringLiteral("spDeleteServiceCdrToCustContactFTP"), QStringLiteral("dbo.spDeleteServiceCdrToCustContactFTP"),
                      {db::ReturnValue, {ID, FieldType::Integer}});
}

// ---- loading

void TdmCdrExportFtpSettings::LoadCdrSettings(int ContactID, int CustGroupID, IOwnedItemList& List)
{
    // Cleared before the ID check, so a call without an owner leaves an empty list and not the
    // previous owner's destinations.
    List.Clear();
    // One ID above 0 is enough: (12, -1) and (-1, 7) go on to the query, while (-1, -1) and (0, 0)
    // stop here.
    if (ContactID <= 0 && CustGroupID <= 0)
        return;
    db::Query& q = *qryViewCdrSettings;
    // The query object is reused by every call; closing it first drops a result that an earlier
    // call left open when it failed midway.
    q.Close();
    // The method's arguments hide the constants of the same names, which is why the constants are
    // qualified.
    dbproc::SetDbParamValue(q.ParamByName(CdrExportFtpParam::ContactID), ContactID);
    dbproc::SetDbParamValue(q.ParamByName(CdrExportFtpParam::CustGroupID), CustGroupID);
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
        auto ftp = IntfCast<IOrvoCdrExportFtpSettings>(List.Add());
        ftp->SetId(dbproc::GetDBIntFieldValue(q.FieldByName(QStringLiteral("ID"))));
        ftp->SetFtpAddress(q.FieldByName(QStringLiteral("ftpAddress")).AsString());
        ftp->SetFtpPort(qint16(q.FieldByName(QStringLiteral("ftpPort")).AsInteger()));
        ftp->SetFtpUserName(q.FieldByName(QStringLiteral("ftpUsername")).AsString());
        // From here on the object carries the clear password, so SaveDestination has to seal it
        // again.
        ftp->SetFtpPassword(TSecretBox::Open(q.FieldByName(QStringLiteral("ftpPassword")).AsString()));
        ftp->SetFtpFolder(q.FieldByName(QStringLiteral("ftpFolder")).AsString());
        ftp->SetftpActiveMode(q.FieldByName(QStringLiteral("ftpActiveMode")).AsBoolean());
    }
    q.Close();
    // A second pass, made after the destinations' query is closed, so the two results are not open
    // together. It runs one services query per destination: three destinations mean three queries.
    for (int i = 0; i < List.Count(); ++i) {
        auto ftp = IntfCast<IOrvoCdrExportFtpSettings>(List.Item(i));
        LoadCdrSettingsServices(ftp->GetId(), *ftp->GetServices());
    }
}

void TdmCdrExportFtpSettings::LoadCdrSettingsServices(int CdrExportFtpSettingsID, IOwnedItemList& List)
{
    List.Clear();
    db::Query& q = *qryViewCdrSettingsServices;
    q.Close();
    q.ParamByName(CdrExportFtpParam::DestinationOfServices).SetAsInteger(CdrExportFtpSettingsID);
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
        auto service = IntfCast<IOrvoServiceCdrExportFtpSettings>(List.Add());
        service->SetId(dbproc::GetDBIntFieldValue(q.FieldByName(QStringLiteral("Id"))));
        // Taken from the argument and not from a column, since the query was asked for this
        // destination alone.
        service->SetCdrExportFtpSettingsID(CdrExportFtpSettingsID);
        service->SetOutServiceID(dbproc::GetDBIntFieldValue(q.FieldByName(QStringLiteral("outServiceID"))));
        service->SetOutService(q.FieldByName(QStringLiteral("outService")).AsString());
        service->SetRecon(q.FieldByName(QStringLiteral("Recon")).AsBoolean());
        service->SetDaily(q.FieldByName(QStringLiteral("Daily")).AsBoolean());
    }
    q.Close();
}

void TdmCdrExportFtpSettings::LoadUnassignedServiceSettings(int ContactID, int CustGroupID, IOwnedItemList& List)
{
    // There is no check for missing IDs as in LoadCdrSettings: the query also runs when both are 0
    // or below.
    List.Clear();
    db::Query& q = *qryViewUnassignedServices;
    q.Close();
    dbproc::SetDbParamValue(q.ParamByName(CdrExportFtpParam::ContactID), ContactID);
    dbproc::SetDbParamValue(q.ParamByName(CdrExportFtpParam::UnassignedCustGroupID), CustGroupID);
    q.Open();
    for (q.First(); !q.Eof(); q.Next()) {
        auto service = IntfCast<IOrvoServiceCdrExportFtpSettings>(List.Add());
        // No ID or destination ID is set, because the service is not assigned yet; SaveServices
        // fills both in once it inserts the service under a destination.
        service->SetOutServiceID(dbproc::GetDBIntFieldValue(q.FieldByName(QStringLiteral("outServiceID"))));
        service->SetOutService(q.FieldByName(QStringLiteral("outService")).AsString());
    }
    q.Close();
}

// ---- saving

void TdmCdrExportFtpSettings::Save(int ContactID, int CustGroupID, IOwnedItemList& List)
{
    // One transaction spans both loops, so a procedure that fails in the second also undoes the
    // inserts and updates of the first.
    InTransaction([&] {
        for (int i = 0; i < List.Count(); ++i) {
            auto ftp = IntfCast<IOrvoCdrExportFtpSettings>(List.Item(i));
            // Goes before the services, which are sent with this destination's ID; for a new
            // destination that ID exists only after the insert.
            SaveDestination(ContactID, CustGroupID, *ftp);
            // Runs for deleted destinations as well: this is where their services marked as
            // deleted lose their rows.
            SaveServices(*ftp);
        }
        // The services of a deleted destination are gone before it goes.
        for (int i = 0; i < List.Count(); ++i) {
            // Deleting in a loop of its own also protects moved services: one dragged from a
            // deleted destination to another further down the list has been saved under its new
            // destination by now.
            auto ftp = IntfCast<IOrvoCdrExportFtpSettings>(List.Item(i));
            if (ftp->GetModifiedStatus() != TModifiedStatus::Deleted)
                continue;
            spDeleteCdrToCustContactFTP->ParamByName(CdrExportFtpParam::ID).SetAsInteger(ftp->GetId());
            spDeleteCdrToCustContactFTP->ExecProc();
        }
    });
}

// Chooses the insert or the update, sends the values and keeps the ID of a new row. The arguments
// are named Owner... so that they do not hide the parameter name constants used below.
void TdmCdrExportFtpSettings::SaveDestination(int OwnerContactID, int OwnerCustGroupID, IOrvoCdrExportFtpSettings& Destination)
{
    using namespace CdrExportFtpParam;
    const TModifiedStatus status = Destination.GetModifiedStatus();
    // An updated destination without a database ID is inserted, since an update would have no row
    // to change: Updated with ID 0 inserts, Updated with ID 15 updates.
    const bool insert = status == TModifiedStatus::Inserted || (status == TModifiedStatus::Updated && Destination.GetId() <= 0);
    // Unchanged destinations need no call, and deleted ones wait for the second loop in Save.
    if (!insert && status != TModifiedStatus::Updated)
        return;
    db::StoredProc& sp = insert ? *spInsertCdrToCustContactFTP : *spUpdateCdrToCustContactFTP;
    // Both procedures take the values below under the same names; only the ID differs. Clearing it
    // matters when several destinations are inserted in a row, as the parameter still holds the ID
    // returned for the previous one.
    if (insert)
        sp.ParamByName(ID).Clear();
    else
        sp.ParamByName(ID).SetAsInteger(Destination.GetId());
    // Sent as given: a person's host passes -1 for the group, and the reverse.
    sp.ParamByName(ContactID).SetAsInteger(OwnerContactID);
    sp.ParamByName(CustGroupID).SetAsInteger(OwnerCustGroupID);
    sp.ParamByName(FtpAddress).SetAsString(Destination.GetFtpAddress());
    sp.ParamByName(FtpPort).SetAsInteger(Destination.GetFtpPort());
    sp.ParamByName(FtpUsername).SetAsString(Destination.GetFtpUserName());
    // Only the parameter gets the sealed text; the object keeps the clear password.
    sp.ParamByName(FtpPassword).SetAsString(TSecretBox::Seal(Destination.GetFtpPassword()));
    sp.ParamByName(FtpFolder).SetAsString(Destination.GetFtpFolder());
    sp.ParamByName(FtpActiveMode).SetAsBoolean(Destination.GetftpActiveMode());
    sp.ExecProc();
    if (insert)
        Destination.SetId(sp.ParamByName(ID).AsInteger());
}

// Runs a delete, an insert or an update for each service that changed. Destination must already
// carry its database ID, so SaveDestination has to come first.
void TdmCdrExportFtpSettings::SaveServices(IOrvoCdrExportFtpSettings& Destination)
{
    using namespace CdrExportFtpParam;
    const IOwnedItemListPtr services = Destination.GetServices();
    for (int i = 0; i < services->Count(); ++i) {
        auto service = IntfCast<IOrvoServiceCdrExportFtpSettings>(services->Item(i));
        const TModifiedStatus status = service->GetModifiedStatus();
        // This also skips the last statement of the loop, so an unchanged service keeps the
        // destination ID it has.
        if (status == TModifiedStatus::Unchanged)
            continue;
        if (status == TModifiedStatus::Deleted) {
            spDeleteServiceCdrToCustContactFTP->ParamByName(ID).SetAsInteger(service->GetId());
            spDeleteServiceCdrToCustContactFTP->ExecProc();
        } else {
            // Apart from Inserted, the ID decides: Updated with ID 0 inserts, Updated with ID 42
            // updates.
            const bool insert = status == TModifiedStatus::Inserted || service->GetId() < 1;
            db::StoredProc& sp = insert ? *spInsertServiceCdrToCustContactFTP : *spUpdateServiceCdrToCustContactFTP;
            if (insert)
                sp.ParamByName(ID).Clear();
            else
                sp.ParamByName(ID).SetAsInteger(service->GetId());
            // Sent on an update too, which is how a service changes destination: dragged from
            // destination 5 to destination 8, it is saved with 8.
            sp.ParamByName(DestinationID).SetAsInteger(Destination.GetId());
            sp.ParamByName(OutServiceID).SetAsInteger(service->GetOutServiceID());
            sp.ParamByName(Recon).SetAsBoolean(service->GetRecon());
            sp.ParamByName(Daily).SetAsBoolean(service->GetDaily());
            sp.ExecProc();
            if (insert)
                service->SetId(sp.ParamByName(ID).AsInteger());
        }
        // Brings the object in line with the list it stands in, as dragging a service to another
        // destination does not set this ID.
        service->SetCdrExportFtpSettingsID(Destination.GetId());
    }
}
