#pragma once
// "View Billing Transaction Types": picks one of a customer's bills of a
// kind (invoices for a payment, direct debits for a rejection). The caller
// sets the customer and the kind, asks RefreshData whether there is any,
// shows it modally and on OK reads SelectedBillID:
//
//   auto* picker = TfmBasic::Create<TfmViewBillTransactionTypes>();
//   picker->FCustID = custID;
//   picker->FTransType = TOrvoTransPaymentTypes::tltInvoices;
//   if (picker->RefreshData() && picker->ShowModal() == ui::ModalResult::mrOk)
//       use(picker->FSelectedBillID);
#include "custbills/bills/un_Bills.h"
#include "shell/base/fm_ControlBar.h"

#include <memory>

class QToolBar;
class TSecureAction;
namespace ui { class DataGrid; }

class TfmViewBillTransactionTypes : public TfmControlBar {
    Q_OBJECT
public:
    explicit TfmViewBillTransactionTypes(QWidget* AOwner = nullptr);
    ~TfmViewBillTransactionTypes() override;

    std::unique_ptr<TOrvoBills> FDataModule;
    int FCustID = -1;
    int FSelectedBillID = -1;
    TOrvoTransPaymentTypes FTransType = TOrvoTransPaymentTypes::tltDirectDebits;

    QToolBar* tbMain = nullptr;
    ui::DataGrid* dbgView = nullptr;
    TSecureAction* actSelect = nullptr;
    TSecureAction* actRefresh = nullptr;
    TSecureAction* actClose = nullptr;

    // Loads the bills; Select is enabled exactly when there is one. True when there is.
    bool RefreshData();
    // Esc closes with Cancel.
    void FormKeyDown(QKeyEvent* Key) override;

private:
    void Select();
};
