#pragma once
// The PABX catalogue: manufacturers and their models (members of the
// lookup-table pattern), their copy procedures, and the fronts of the two
// list windows; the model front also merges duplicate models into one.
#include "shell/lookups/un_Lookups.h"

#include <vector>

class TOrvoItemList;

class IOrvoPABXManufacturer : public virtual IOrvoLookupDescription {
public:
    static inline const QUuid IID{QStringLiteral("{154E1886-7071-40AC-AACF-E5C3410BA2E3}")};
};
using IOrvoPABXManufacturerPtr = std::shared_ptr<IOrvoPABXManufacturer>;

class IOrvoPABXModel : public virtual IOrvoLookupDescription {
public:
    static inline const QUuid IID{QStringLiteral("{484D8BD7-D0EC-4FC3-898A-52E633C2C287}")};
    virtual QString GetNote() const = 0;
    virtual void SetNote(const QString& Value) = 0;
    virtual int GetPABXManufacturerID() const = 0;
    virtual void SetPABXManufacturerID(int Value) = 0;
};
using IOrvoPABXModelPtr = std::shared_ptr<IOrvoPABXModel>;

// Description.
void CopyOrvoPABXManufacturer(const IOrvoPABXManufacturer& Source, IOrvoPABXManufacturer& Destination);
// Description, Note, PABXManufacturerID.
void CopyOrvoPABXModel(const IOrvoPABXModel& Source, IOrvoPABXModel& Destination);

// A description of blanks is refused before anything is written:
// ECannotBeEmpty "Description cannot be empty.".
class TOrvoPABXManufacturer : public TOrvoLookupID<IOrvoPABXManufacturer> {
public:
    TOrvoPABXManufacturer();
};

class TOrvoPABXModel : public TOrvoLookupID<IOrvoPABXModel> {
public:
    TOrvoPABXModel();
    // The programming tips; a blank text is stored as null.
    ORVO_FIELD_STR(Note, "Note")
    // -1 for a null manufacturer; setting -1 raises ECannotBeEmpty
    // "PABX Manufacturer ID cannot be empty.".
    int GetPABXManufacturerID() const override;
    void SetPABXManufacturerID(int Value) override;
    void Copy_(const IOrvoPersistentObject& Source) override;
};

class TOrvoPABXManufacturers : public TDataInterface {
public:
    TOrvoPABXManufacturers();
};

class TdmPABXModels;

class TOrvoPABXModels : public TDataInterface {
public:
    TOrvoPABXModels();

    // Every model (opening the list when it is closed) as unselected items.
    void GetModels(TOrvoItemList& List);
    void RefreshModelsForManufacturer(int ManID);
    // The models of the manufacturer last refreshed.
    void GetModelsForManufacturer(TOrvoItemList& List);
    db::DataSet* ModelsForManufacturerDataset() const;
    // Folds the models (the master among them) into the master; nothing for
    // an empty list. The IDs go to the server as "4,9,11".
    void MergePABXModels(int MasterPABXModelID, const std::vector<int>& ModelIDs);

private:
    TdmPABXModels& Dm() const;
};
