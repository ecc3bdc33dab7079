#pragma once
// Loads and saves the CDR export FTP destinations of a person (contact ID,
// customer group -1) or of a customer group (-1, group ID), with their
// services. The save runs in one transaction on the module's connection (it
// joins one already open there) and acts on each object's modified status,
// leaving the statuses as they are.
//
// The password is sealed (core/security/un_SecretBox.h) on its way into the
// database and opened on its way out; a stored value from before sealing is
// read as it is.
//
//   TdmCdrExportFtpSettings dm;
//   dm.LoadCdrSettings(contactID, -1, *list);
//   ...
//   dm.Save(contactID, -1, *list);
#include "core/data/dm_Basic.h"
#include "core/lists/un_OrvoLists.h"

class IOrvoCdrExportFtpSettings;

class TdmCdrExportFtpSettings : public TdmBasic {
public:
    TdmCdrExportFtpSettings();

    db::Query* qryViewCdrSettings = nullptr;
    db::Query* qryViewCdrSettingsServices = nullptr;
    db::Query* qryViewUnassignedServices = nullptr;
    db::StoredProc* spInsertCdrToCustContactFTP = nullptr;
    db::StoredProc* spUpdateCdrToCustContactFTP = nullptr;
    db::StoredProc* spDeleteCdrToCustContactFTP = nullptr;
    db::StoredProc* spInsertServiceCdrToCustContactFTP = nullptr;
    db::StoredProc* spUpdateServiceCdrToCustContactFTP = nullptr;
    db::StoredProc* spDeleteServiceCdrToCustContactFTP = nullptr;

    QString ClassName() const override { return QStringLiteral("TdmCdrExportFtpSettings"); }

    // Clears List; with both IDs 0 or below that is all. Otherwise one
    // destination per row (-1 sends null), each with its services.
    void LoadCdrSettings(int ContactID, int CustGroupID, IOwnedItemList& List);
    // Clears List, then the destination's services, each with the destination's ID.
    void LoadCdrSettingsServices(int CdrExportFtpSettingsID, IOwnedItemList& List);
    // Clears List, then the services no destination of the person or group
    // exports yet (only the out-service's ID and name).
    void LoadUnassignedServiceSettings(int ContactID, int CustGroupID, IOwnedItemList& List);
    // Inserts and updates the destinations with their services in list order,
    // then deletes the deleted destinations; any failure undoes all of it.
    void Save(int ContactID, int CustGroupID, IOwnedItemList& List);

private:
    void SaveDestination(int OwnerContactID, int OwnerCustGroupID, IOrvoCdrExportFtpSettings& Destination);
    void SaveServices(IOrvoCdrExportFtpSettings& Destination);
};
