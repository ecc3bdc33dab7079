#pragma once
// "Contract Lease": edits one lease of a contract on a private copy (dates and
// description, with the saved-date locks and the contract's minimum
// disconnection date). It writes nothing; the lease frame copies the lease
// back on OK. Base of every allocation dialog.
//
//   std::unique_ptr<TfmContractLease> f(TfmBasic::Create<TfmContractLease>());
//   f->SetContractLease(*lease);             // not for a new lease
//   f->SetOutServiceID(outServiceID); f->SetOutTariffTypeID(tariffTypeID); f->SetCustID(custID);
//   if (ui::ShowModal(*f) == ui::ModalResult::mrOk) lease->Assign(*f->GetContractLease());
#include "contracts/contract/un_ContractDisconnectableStatus.h"
#include "contracts/leases/un_ContractLease.h"
#include "shell/base/fm_BasicEdit.h"

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QMenu;
namespace ui { class NullDateTimePicker; }

class TfmContractLease : public TfmBasicEdit {
    Q_OBJECT
public:
    explicit TfmContractLease(QWidget* AOwner = nullptr);
    ~TfmContractLease() override;

    ui::NullDateTimePicker* eldtpActiveDateTime = nullptr;
    ui::NullDateTimePicker* eldtpDisconDateTime = nullptr;
    QLineEdit* edtDescription = nullptr;
    QLabel* lblMinDisconDt = nullptr;
    // Read-only text: the date as "yyyy/mm/dd", "None" or "Not allowed".
    QLineEdit* eldtpMinDisconDT = nullptr;
    QLabel* lblBillingStatusAsOnDt = nullptr;
    ui::NullDateTimePicker* eldtpAsOnDate = nullptr;
    QMenu* pumForm = nullptr;
    TSecureAction* actUnlockSavedDates = nullptr;
    TSecureAction* secaContractDisconBillingStatusDebug = nullptr;

    // The disconnection picker as a nullable date (own copy).
    virtual INullDateTimePtr GetDisconDate() const;
    // Null shows the server's today at 23:59:59, unchecked.
    virtual void SetDisconDate(const INullDateTimePtr& Value);
    virtual std::unique_ptr<TOrvoContractLease> CreateContractLease() const;
    virtual void LoadFromContractLease(TOrvoContractLease& Lease);
    virtual void SaveToContractLease(TOrvoContractLease& Lease);
    // EOrvoException with the first rule the lease breaks.
    virtual void ValidateContractLease(TOrvoContractLease& Lease);
    virtual void ApplyLeaseEditability();
    virtual void SetContractLease(const TOrvoContractLease& Value);
    virtual void SetOutServiceID(int Value) { FOutServiceID = Value; }
    virtual void SetOutTariffTypeID(int Value) { FOutTariffTypeID = Value; }
    virtual void SetCustID(int Value) { FCustID = Value; }

    // Copies the controls into the working lease first.
    TOrvoContractLease* GetContractLease();
    int GetOutServiceID() const { return FOutServiceID; }
    int GetOutTariffTypeID() const { return FOutTariffTypeID; }
    int GetCustID() const { return FCustID; }
    // Null until SetContractLease loaded it.
    IContractDisconnectableStatusPtr GetDisconnectableStatus() const { return FStatus; }
    // Whether the status loaded for the contract applies.
    bool StatusApplies() const { return FStatus && FStatus->Getapplicable(); }
    bool GetLeaseWasDisconnected() const { return FLeaseWasDisconnected; }

    void Save() override;
    void CheckViewPerm() override;

    // Reads the contract's disconnectable status; tests replace it.
    using TStatusLoader = std::function<void(IContractDisconnectableStatus& Status, int CompanyID, int CustID,
                                             int ContractID, const INullDateTimePtr& AsOnDT)>;
    static inline TStatusLoader StatusLoader;

protected:
    void AfterConstruction() override;
    TOrvoContractLease& WorkingLease() const { return *FLease; }
    // The picker's value to the second.
    static rtl::TDateTime PickedDateTime(const ui::NullDateTimePicker& Picker);
    static void ShowDateTime(ui::NullDateTimePicker& Picker, rtl::TDateTime Value);

private:
    void UnlockSavedDates();
    void ShowMinDisconDate();

    std::unique_ptr<TOrvoContractLease> FLease;
    IContractDisconnectableStatusPtr FStatus;
    int FOutServiceID = -1;
    int FOutTariffTypeID = -1;
    int FCustID = -1;
    bool FLeaseWasDisconnected = false;
    // While the controls are being filled their change handlers must not
    // copy half-loaded controls back into the lease.
    int FLoading = 0;
};
