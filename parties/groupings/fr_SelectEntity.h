#pragma once
// The grouping picker: a drop-down list of a customer's groupings followed
// by the shared "<Other>" entry; choosing "<Other>" opens a box for the name
// of a new grouping, which Save creates for the customer. Hosts place a
// contract or an inventory item in the grouping it gives:
//
//   frEntity->SetEntityID(contract->GetEntityID());   // before or after Load
//   frEntity->Load(custID);
//   ...
//   frEntity->Save();                                 // a typed grouping is created first
//   contract->SetEntityID(frEntity->GetEntityID());
//
// The "<Other>" entry (ID 0) is one object for the whole program, made by the
// module start-up (InitializeSelectEntityUnit) and freed at exit; every
// picker lists it last and none changes it.
#include "shell/base/fr_basic.h"
#include "un_EntityDescription.h"

#include <QString>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;

// The module start-up and shutdown of the shared "<Other>" entry.
void InitializeSelectEntityUnit();
void FinalizeSelectEntityUnit();

class TfrSelectEntity : public TfrBasic {
    Q_OBJECT
public:
    explicit TfrSelectEntity(QWidget* AOwner = nullptr);
    ~TfrSelectEntity() override;

    // ID 0, customer 0, "<Other>". Made on first use when the module start-up
    // has not run (a picker outside the program, as in tests).
    static std::shared_ptr<const TOrvoEntityDescription> OtherEntity();

    QLabel* lblGrouping = nullptr;
    QComboBox* cbEntities = nullptr;
    QLineEdit* edtOther = nullptr;

    // Lists the customer's groupings and "<Other>" (-1: an empty list), then
    // selects the grouping asked for before the first Load.
    void Load(int ACustID);
    // Before Load the ID asked for; after it the selected entry's (0 for
    // "<Other>"), -1 when nothing is selected.
    int GetEntityID() const;
    void SetEntityID(int Value);
    // The selected grouping's description; the typed text for "<Other>".
    QString GetEntityDescr() const;
    QString GetNewEntityDescr() const;
    void SetNewEntityDescr(const QString& Value);
    // "<Other>" is the selected entry (also on an empty list).
    bool IsNewEntity() const;
    // The box for a new grouping's name is showing.
    bool IsOtherSelected() const;
    void ValidateOther() const;
    // Creates the typed grouping for the customer and selects it; nothing
    // while no new grouping is being typed.
    void Save();
    void SelectFirstItem();
    void Enable();
    void Disable();

    void cbEntitiesChange();
    void edtOtherExit();

private:
    const TOrvoEntityDescription* EntryAt(int Index) const;
    int IndexOfID(int ID) const;
    int FCustID = -1;
    TOrvoEntityDescriptionList FEntityDescriptionList;
    int FEntityID = -1;
    bool FIsLoaded = false;
    // Keeps the shared entry alive while this list shows it.
    std::shared_ptr<const TOrvoEntityDescription> FOther;
};
