#pragma once
// "Bill": the base of the customer bill forms. It shows one bill over its
// controls (the form implements IOrvoBill) with the customer's account
// header; none of the bill forms saves, so Save stays disabled whatever the
// mode. A stored bill is shown read-only; a new one is a blank bill of its
// kind whose amounts can be worked out on screen. The workbench opens them:
//
//   auto* f = TfmBasic::Create<TfmCustPayment>();
//   f->DataModule()->SetDataMode(TUpdateKind::ukModify);
//   f->SetCustomerID(custID);
//   f->SetID(billID);
//   f->ShowModal();
#include "custbills/bills/un_Bills.h"
#include "customers/bases/fm_BasicDBEditCust.h"
#include "core/lists/un_IDStringList.h"

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class TMoneyKeyFilter;
namespace ui { class NullDateTimePicker; }

class TfmCustBill : public TfmBasicDBEditCust, public virtual IOrvoBill {
    Q_OBJECT
public:
    explicit TfmCustBill(QWidget* AOwner = nullptr);
    ~TfmCustBill() override;

    QLabel* lblTransDate = nullptr;
    ui::NullDateTimePicker* dtpTransDate = nullptr;
    QLineEdit* edtDescription = nullptr;
    QComboBox* cboService = nullptr;
    QLineEdit* edtReference = nullptr;

    // ---- IOrvoBill over the controls and fields
    int GetAccID() const override { return FAccID; }
    void SetAccID(int Value) override { FAccID = Value; }
    rtl::Currency GetAmountExcl() const override { return FAmountExcl; }
    void SetAmountExcl(rtl::Currency Value) override { FAmountExcl = Value; }
    rtl::Currency GetAmountIncl() const override { return GetAmountExcl() + GetVAT(); }
    INullDateTimePtr GetDueDate() const override;
    void SetDueDate(const INullDateTimePtr& Value) override;
    int GetCustID() const override { return GetCustomerID(); }
    // The customer, and the services again.
    void SetCustID(int Value) override;
    QString GetDescription() const override;
    void SetDescription(const QString& Value) override;
    bool GetHistory() const override { return FHistory; }
    void SetHistory(bool Value) override { FHistory = Value; }
    QString GetInvNo() const override { return FInvNo; }
    void SetInvNo(const QString& Value) override { FInvNo = Value; }
    QString GetReference() const override;
    void SetReference(const QString& Value) override;
    int GetServiceID() const override;
    void SetServiceID(int Value) override;
    rtl::TDateTime GetTransactionDate() const override;
    rtl::Currency GetVAT() const override { return FVAT; }
    void SetVAT(rtl::Currency Value) override { FVAT = Value; }

    void InitControls() override;
    void Copy_(const IOrvoPersistentObject& Source) override;
    // The base action, the services, the bill's transaction date; service,
    // reference and description editable only for a new bill.
    void DoDataModeAction() override;

    // The default VAT percentage (the setting "VATRate").
    rtl::Currency GetVatRate() const { return FVatRate; }
    bool IsInserting();

protected:
    void SetTransactionDateShown(rtl::TDateTime Value);
    // Under the base form's controls, for the kind's own ones.
    QVBoxLayout* KindLayout() const { return FKindLayout; }
    // A money edit: two decimals, no minus sign typed.
    void MakeMoneyEdit(QLineEdit* Edit);
    // The customer's outstanding balance (the Balance boxes).
    rtl::Currency OutstandingBalance();
    TOrvoBills& Bills();

private:
    void LoadServices();

    int FAccID = -1;
    bool FHistory = false;
    QString FInvNo;
    int FUserID = -1;
    rtl::Currency FAmountExcl;
    rtl::Currency FVAT;
    mutable INullDateTimePtr FDueDate;
    rtl::Currency FVatRate;
    int FLastModifiedByContactId = -1;
    std::unique_ptr<TOrvoIDStringList> FServiceIDStrList;
    TMoneyKeyFilter* FMoneyKeys = nullptr;
    QVBoxLayout* FKindLayout = nullptr;
    std::unique_ptr<TOrvoBills> FBills;
};
