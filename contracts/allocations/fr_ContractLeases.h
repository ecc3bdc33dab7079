#pragma once
// The leases of a contract on the contract form: a list of its own copy of
// the contract's leases and active-lease counts, the dialog for a new or the
// selected lease, and the contract's rules on how many leases may be active
// at once. Nothing reaches the contract until the form reads the lists back.
//
//   auto* fr = TfrBasic::Create<TfrContractLeases>(parent);
//   fr->CheckNoAllocationWarningProc = [form] { form->CheckNoAllocationWarning(); };
//   fr->SetOutServiceID(outServiceID); fr->SetOutTariffTypeID(tariffTypeID); fr->SetCustID(custID);
//   fr->Initialise();
//   fr->SetContractLeases(*contract->GetContractLeases());
//   fr->SetContractActiveLeaseCounts(*contract->GetContractActiveLeaseCounts());
#include "contracts/leases/un_ContractActiveLeaseCount.h"
#include "contracts/leases/un_ContractLease.h"
#include "shell/base/fr_basic.h"

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class TfmContractLease;
class TSecureAction;

class TfrContractLeases : public TfrBasic {
    Q_OBJECT
public:
    explicit TfrContractLeases(QWidget* AOwner = nullptr);
    ~TfrContractLeases() override;

    QLabel* lblLeases = nullptr;
    QPushButton* btnFind = nullptr;
    QLineEdit* edtFind = nullptr;
    QTreeWidget* lvContractLeases = nullptr;
    QMenu* pumContractLeases = nullptr;
    TSecureAction* actInsert = nullptr;
    TSecureAction* actEdit = nullptr;

    // Called after every insert and edit.
    std::function<void()> CheckNoAllocationWarningProc;

    // Makes the frame's lease list (needs the OUT service set first).
    void Initialise();
    // Null before Initialise.
    TOrvoContractLeaseList* GetContractLeases() const { return FContractLeases.get(); }
    // The list becomes a copy of Value and is shown.
    void SetContractLeases(const TOrvoContractLeaseList& Value);
    TOrvoContractActiveLeaseCountList& GetContractActiveLeaseCounts();
    void SetContractActiveLeaseCounts(const TOrvoContractActiveLeaseCountList& Value);
    int GetCustID() const { return FCustID; }
    // Also works out whether the BRM warning is due.
    void SetCustID(int Value);
    int GetOutServiceID() const { return FOutServiceID; }
    void SetOutServiceID(int Value) { FOutServiceID = Value; }
    int GetOutTariffTypeID() const { return FOutTariffTypeID; }
    void SetOutTariffTypeID(int Value) { FOutTariffTypeID = Value; }
    bool GetMustShowBrmWarning() const { return FMustShowBrmWarning; }
    // The IN tariff type of the first open lease; -1 when none.
    int GetLastInTariffTypeId() const;

    void Insert();
    void Edit();
    void Find();

    // The signed-in user the BRM is compared with; tests replace it.
    static inline std::function<int()> CurrentUserID;

protected:
    virtual void EditContractLease(TOrvoContractLease& Lease);
    virtual std::unique_ptr<TOrvoContractLeaseList> CreateContractLeaseList();
    virtual std::unique_ptr<TfmContractLease> CreateContractLeaseForm(const TOrvoContractLease* Lease);
    virtual void ShowContractLeases();
    virtual QString GetLeasesCaption() const { return QStringLiteral("Leases"); }
    // The list view's columns, the first the row caption.
    virtual QStringList GetColumnCaptions() const;
    // A row's texts after its caption: description (unless it is the
    // caption), activation, disconnection, last modified and by whom.
    static QStringList LeaseTexts(const TOrvoContractLease& Lease);
    // Adds a row holding the lease and colours it by its state.
    QTreeWidgetItem* AddLeaseRow(TOrvoContractLease& Lease, const QStringList& Texts);
    void DoAfterConstruction() override;
    // Edit is enabled for exactly one selected row.
    void UpdateActions();

private:
    void ApplyCaptions();
    bool ConfirmBrmWarning() const;
    void AdjustSingleCountDate(const TOrvoContractLease* Lease);
    TOrvoContractLease* SelectedLease() const;

    std::unique_ptr<TOrvoContractLeaseList> FContractLeases;
    std::unique_ptr<TOrvoContractActiveLeaseCountList> FContractActiveLeaseCounts;
    int FCustID = -1;
    int FOutServiceID = -1;
    int FOutTariffTypeID = -1;
    bool FMustShowBrmWarning = false;
};
