#pragma once
// Edit dialog bound to one domain object and its data-access object, both
// named by the definition. A descendant implements the entity's interface
// over its controls, returns the definition and copies the interface in
// Copy_. The caller opens it in a mode on a row in one step:
//
//   std::unique_ptr<TfmCountry> f(TfmBasic::Create<TfmCountry>());
//   if (f->ShowInMode(TUpdateKind::ukModify, id)) ... saved
#include "fm_BasicEdit.h"
#include "core/functions/un_FormClasses.h"

#include <QUuid>

class TDataInterface;
enum class TUpdateKind;
namespace db { class DataSet; }

struct TfmBasicDBEditDef {
    TDataInterfaceClass DataModuleClass;
    QUuid EntityGUID;
};

class TfmBasicDBEdit : public TfmBasicEdit {
    Q_OBJECT
public:
    explicit TfmBasicDBEdit(QWidget* AOwner = nullptr);
    ~TfmBasicDBEdit() override;

    virtual TfmBasicDBEditDef GetDefinition() const = 0;

    // The data-access object (made with the form).
    TDataInterface* DataModule();
    db::DataSet* DataSet();
    // The domain object, made on first use (ID -1 when new).
    IOrvoPersistentObjectPtr GetEntity();

    void SetID(int Value) override;
    void Load(int ID) override;
    // Form to object, validate and save, object back to form, then close
    // with OK (or reload with RemainOpenAfterSave).
    void Save() override;
    void Delete() override;
    // Edit, insert or delete by the data-access object's data mode.
    virtual void DoDataModeAction();
    // Runs the data-mode action first, so that its errors reach the caller
    // and no dialog stays open.
    ui::ModalResult ShowModal() override;
    // When Prepare runs: after the row's ID as a rule; before it where loading
    // the row reads what Prepare sets (a contract's terms read its customer).
    enum class TPrepareStep { AfterID, BeforeID };
    // Puts the window in a mode on a row without showing it: the data mode, the
    // row's ID (not for ukInsert) and Prepare (values the window needs besides
    // its row, e.g. its customer) in the order When gives.
    void PrepareInMode(TUpdateKind Mode, int ID = -1, const std::function<void()>& Prepare = {},
                       TPrepareStep When = TPrepareStep::AfterID);
    // PrepareInMode, then the modal showing. True when it closed with OK.
    bool ShowInMode(TUpdateKind Mode, int ID = -1, const std::function<void()>& Prepare = {},
                    TPrepareStep When = TPrepareStep::AfterID);

    TSecureAction* actEdit = nullptr;
    TSecureAction* actInsert = nullptr;
    TSecureAction* actDelete = nullptr;

protected:
    // The data-access object, InitControls, the new object copied in, then
    // the base steps.
    void AfterConstruction() override;
    void showEvent(QShowEvent* event) override;
    // "You are not allowed to delete!" after the record is shown.
    void actDeleteExecute();
    // After a save that rolled back: the record's row took the values before
    // the rollback undid them, so it goes back to what is stored (a new one to
    // a fresh row, the form's ID to -1) and the next save sends them again;
    // the form keeps what was typed.
    // Each line edit named after a text column of the record's row (its
    // lower-case kind prefix, then the column: edtDescription) takes the
    // column's size as its length limit, unless its own limit is smaller.
    void LimitEditsToColumnSizes();
    void RestoreEntityAfterFailedSave(const IOrvoPersistentObjectPtr& Entity, bool Inserting);

private:
    std::unique_ptr<TDataInterface> FDataModule;
    IOrvoPersistentObjectPtr FEntity;
    bool FModeActionDone = false;
};

// A class reference of edit forms: makes a completed form without owner.
using TFormDBEditClass = std::function<TfmBasicDBEdit*()>;
template <class T> TFormDBEditClass FormDBEditClassOf()
{
    return [] { return static_cast<TfmBasicDBEdit*>(TfmBasic::Create<T>()); };
}
