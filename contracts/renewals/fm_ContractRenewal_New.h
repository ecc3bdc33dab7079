#pragma once
// "Add Contract Renewal": captures or edits one renewal of a contract
// (renewal, signed and sales dates, term, expiry, deal sheet). Its values are
// an IContractRenewalItem over its own controls (Intf), so the Renewals tab
// assigns a row into it and takes the result back with Assign. The caller
// gives the contract's customer, ID and renewal list (newest first), which
// the term and deal-sheet lists and the date checks need:
//
//   std::unique_ptr<TfmContractRenewal_New> f(TfmBasic::Create<TfmContractRenewal_New>());
//   f->SetContract({custID, contractID, &contract->GetContractRenewals()});
//   f->Intf()->Assign(*row);            // editing
//   if (ui::ShowModal(*f) == ui::ModalResult::mrOk) row->Assign(*f->Intf());
#include "fm_LineRenewal.h"
#include "fr_SelectContractTerm.h"
#include "un_ContractRenewalItem.h"

class QComboBox;
class QMenu;
class TOrvoContractRenewalList;
class TSecureAction;
class TfmContractRenewal_New;

// Puts back the values the dialog was opened with, and tells whether the
// user changed anything.
class IContractRenewalUndoableItem : public virtual IInterface {
public:
    static inline const QUuid IID{QStringLiteral("{7812AE20-C869-434F-B207-DF05A5072AED}")};
    virtual void Undo() = 0;
    virtual bool HasChanged() const = 0;
};

// The renewal values over the dialog's controls.
class TContractTermfmContractRenewal : public TBaseContractRenewalItem<TfmContractRenewal_New>,
                                       public virtual IContractRenewalUndoableItem {
public:
    explicit TContractTermfmContractRenewal(TfmContractRenewal_New* AOwner);

    float GetCompletedMonths() const override;
    QString GetContractTermDescription() const override;
    int GetContractTermId() const override;
    int GetContractTermMonths() const override;
    QString GetDealSheetDescription() const override;
    int GetDealSheetId() const override;
    // Selects the term in the picker. A term no longer offered is added to
    // the picker as stored (the description and months are copied before
    // the ID), so that an old renewal still opens with its own term.
    void SetContractTermId(int Value) override;
    void SetDealSheetId(int Value) override;
    // Into the controls, remembered as what the dialog was opened with.
    void Assign(const IContractRenewalItem& Source) override;

    void Undo() override;
    bool HasChanged() const override;

    const IContractRenewalItem& Original() const { return *FOriginalContractRenewalItem; }

protected:
    void CreateDates() override;

private:
    std::shared_ptr<TContractRenewalItem> FOriginalContractRenewalItem;
};

// What the dialog needs of the contract being renewed.
struct TContractRenewalContext {
    int CustID = -1;
    int ContractID = -1;
    // Newest first; the edited renewal is checked against its neighbours.
    const TOrvoContractRenewalList* Renewals = nullptr;
};

class TfmContractRenewal_New : public TfmLineRenewal {
    Q_OBJECT
public:
    explicit TfmContractRenewal_New(QWidget* AOwner = nullptr);

    // Without a customer nothing is loaded. Otherwise the terms are loaded,
    // the term with ID 3 is chosen and the deal sheets listed; a failure of
    // the last two leaves them as they are.
    void SetContract(const TContractRenewalContext& Value);
    const TContractRenewalContext& GetContract() const { return FContract; }

    std::shared_ptr<TContractTermfmContractRenewal> Intf() const { return FIntf; }
    TContractTermItem GetSelectedTermItem() const;
    // -1 for the first entry (no deal sheet) or none selected.
    int GetSelectedDealSheetId() const;
    QString GetSelectedDealSheetDescription() const;
    void SelectDealSheet(int ID);

    // The neighbour checks, then the base Save (closes with OK).
    void Save() override;
    // Renewal and signed date checks against the neighbouring renewals.
    void CheckDates() const;
    // Enabled state of the dates, the term and the deal sheet.
    void UpdateControlStates();
    rtl::TDateTime GetToday() const { return FToday; }

    QLabel* lblSignedDate = nullptr;
    ui::NullDateTimePicker* dtpSignedDate = nullptr;
    ui::NullDateTimePicker* dtpSalesDate = nullptr;
    TfrSelectContractTerm* frSelectContractTerm = nullptr;
    ui::NullDateTimePicker* dtpExpiryDate = nullptr;
    QComboBox* elcboDealSheet = nullptr;
    TSecureAction* secaUnlockDates = nullptr;
    TSecureAction* secaUnlockTerm = nullptr;
    TSecureAction* secaUnlockDealSheet = nullptr;
    QMenu* pmRenewal = nullptr;

private:
    friend class TContractTermfmContractRenewal;
    void SetDefaults();
    void UnlockTerm();
    void UndoExecute();
    void UpdateSaveEnabled();
    void LoadDealSheets();

    std::shared_ptr<TContractTermfmContractRenewal> FIntf;
    TContractRenewalContext FContract;
    rtl::TDateTime FToday = 0;
    // Set while the code fills the controls: only the user's edits
    // recalculate the expiry or move the sales date.
    int FFilling = 0;
};
