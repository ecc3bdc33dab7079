#pragma once
// The closed user group of a customer on the customer form's "CUG" page: one
// top row per member account, under it one row per CUG service whose tick
// says the account takes part with it. Accounts are found by typing in the
// look-up box and added to the group; "Save CUGs" validates and sends the
// changed rows as one document in one unit of work on the form's connection,
// then reloads. Without the save right the frame is read-only and shows only
// the ticked services.
//
//   auto* fr = TfrBasic::Create<TfrCustCUG>(page);
//   fr->SetDatabaseConnection(connection);
//   fr->LoadData(CustID);
#include "un_CugItem.h"
#include "customers/form/un_CustomerFormSeams.h"
#include "platform/rtl/Exception.h"
#include "shell/trees/fr_OrvoBaseElXTree.h"

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QTimer;
class QToolButton;
class TdmCustCug;
namespace db { class Connection; class DataSet; }

class EfrCustCugException : public rtl::Exception {
public:
    using rtl::Exception::Exception;
    QString ClassName() const override { return QStringLiteral("EfrCustCugException"); }
};

// A member account's top row, or one of its service rows.
class TElXTreeItemCustCUG : public TOrvoBaseElXTreeItem, public ICugItem {
public:
    static constexpr int ColAccount = 1, ColService = 2, ColModified = 3, ColCharge = 4, ColDescrId = 5;

    int Getid() const override { return Fid; }
    void Setid(int Value) { Fid = Value; }
    int GetDescriptionId() const override { return FDescriptionId; }
    void SetDescriptionId(int Value);
    int GetCustID() const override { return FCustID; }
    void SetCustID(int Value) { FCustID = Value; }
    int GetserviceID() const override { return FserviceID; }
    void SetserviceID(int Value) { FserviceID = Value; }
    bool GetDifferentCugGroup() const { return FDifferentCugGroup; }
    void SetDifferentCugGroup(bool Value) { FDifferentCugGroup = Value; }
    bool GetHasUnchargedContract() const { return FHasUnchargedContract; }
    void SetHasUnchargedContract(bool Value);
    bool GetOriginallyChecked() const { return FOriginallyChecked; }
    void SetOriginallyChecked(bool Value) { FOriginallyChecked = Value; }
    bool GetIsAddedCust() const { return FIsAddedCust; }
    void SetIsAddedCust(bool Value) { FIsAddedCust = Value; }
    bool GetModified() const override { return Checked() != FOriginallyChecked; }
    bool GetChecked() const override { return Checked(); }
    // Writes "Modified" (or nothing) into the "Modified?" cell.
    void RefreshModifiedCell();

private:
    int Fid = -1;
    int FDescriptionId = -1;
    int FCustID = -1;
    int FserviceID = -1;
    bool FDifferentCugGroup = false;
    bool FHasUnchargedContract = false;
    bool FOriginallyChecked = false;
    bool FIsAddedCust = false;
};

class TfrCustCUG : public TfrOrvoBaseElXTree, public ICustCugFrame {
    Q_OBJECT
public:
    explicit TfrCustCUG(QWidget* AOwner = nullptr);
    ~TfrCustCUG() override;

    QWidget* pnlTop = nullptr;
    QLabel* lblAccountLookup = nullptr;
    QLineEdit* edtAccountLookup = nullptr;
    QComboBox* cboAccountLookup = nullptr;
    QToolButton* btnSave = nullptr;
    QToolButton* btnUndoChanges = nullptr;
    QLabel* lblModified = nullptr;
    QTimer* tmrAccountLookup = nullptr;
    TSecureAction* secaSave = nullptr;
    TSecureAction* secaUndoChanges = nullptr;
    TSecureAction* secaRemoveCustomer = nullptr;

    // ICustCugFrame
    QWidget* Widget() override { return this; }
    void SetDatabaseConnection(db::Connection* Connection) override;
    using TfrOrvoBaseElXTree::LoadData;
    void LoadData(int CustID) override { TfrOrvoBaseElXTree::LoadData(CustID); }
    bool GetCugLoaded() const override { return FCugLoaded; }
    void ClearAllItems() override;
    bool GetModified() const override { return FModified; }
    bool IsAllowedToSave() const override;
    void Validate() override;
    // Validates, sends the changed rows and reloads.
    void SaveCUG() override;

    void CheckViewPerm() override;
    // The first top row's description ID above 0, else -1.
    int GetDescriptionId() const;
    TElXTreeItemCustCUG* FindAccountRow(int CustID) const;
    // Adds the account to the group (or selects it when it is there).
    void AddCustomer(int CustID);
    // The timer's step: the accounts matching the look-up text into the list.
    void RunAccountLookup();
    // Choosing entry Index of the list.
    void ChooseLookupEntry(int Index);
    // Changing a service row's tick as the user does.
    void ServiceRowChecked(ui::GridRow* Row);
    TdmCustCug& DataModule();

protected:
    void DoLoadData() override;
    TRowClass GetDefaultElXTreeItemClass() const override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // One row of a group query; Added for an account added by a look-up.
    void AddGroupRow(db::DataSet& Data, bool Added);
    void SetModified(bool Value);
    void RecalcModified();
    void SelectRow(ui::GridRow* Row);
    void UpdateRemoveCustomer();
    void ApplySaveRight();
    void ClearLookup();

    std::unique_ptr<TdmCustCug> FDataModule;
    db::Connection* FConnection = nullptr;
    bool FCugLoaded = false;
    bool FModified = false;
};
