#pragma once
// "View Queued Invoices": the invoices that ROC and LOE requests queued for
// one customer, or for every customer ("Show for all accounts").
//
//   std::unique_ptr<TfmViewCustQueuedInvoices> f(TfmBasic::Create<TfmViewCustQueuedInvoices>());
//   f->Load(custId);
//   f->ShowModal();
#include "shell/base/fm_Basic.h"

#include <memory>

class QMenu;
class QPushButton;
class TDbGridColumnSelector;
class TdmLoeAndRoc;
class TkvxWriteToFile;
namespace ui {
class DataGrid;
}

class TfmViewCustQueuedInvoices : public TfmBasic {
    Q_OBJECT
public:
    explicit TfmViewCustQueuedInvoices(QWidget* AOwner = nullptr);
    ~TfmViewCustQueuedInvoices() override;

    // -1 lists every customer's queued invoices.
    void Load(int CustId);

    QPushButton* btnShowAll = nullptr;
    ui::DataGrid* dbgInvoices = nullptr;
    QMenu* pmInvoices = nullptr;
    QAction* miWriteToFile = nullptr;
    TDbGridColumnSelector* Columns = nullptr;
    TkvxWriteToFile* WriteToFile = nullptr;
    TdmLoeAndRoc& DataModule() { return *FDataModule; }

private:
    std::unique_ptr<TdmLoeAndRoc> FDataModule;
};
