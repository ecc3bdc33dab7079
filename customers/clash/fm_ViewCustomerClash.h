#pragma once
// "Customer Clash": the existing customers whose names clash with a name
// about to be accepted, so that staff do not open a second account for a
// customer the reseller already has. The customer form makes one view with
// its customers front and, before accepting a name:
//
//   clash->SetDataModule(&front);
//   clash->SetAcctName(name);
//   clash->SetCustID(custID);            // -1 for a new customer
//   if (clash->Execute() > 0 && clash->ShowModal() == ui::ModalResult::mrCancel)
//       return;                          // "Sto&p" (or the close button)
//
// "&Ignore" (also Esc) closes with OK. Closing only hides the view; it lives
// as long as its owner.
#include "shell/base/fm_Basic.h"
#include "core/controls/un_ResourceHelper.h"

#include <QColor>
#include <memory>

class QPlainTextEdit;
class QToolBar;
class QTreeWidget;
class TOrvoCustClashList;
class TOrvoCustomers;
class TSecureAction;

class TfmViewCustomerClash : public TfmBasic {
    Q_OBJECT
public:
    explicit TfmViewCustomerClash(QWidget* AOwner = nullptr);
    ~TfmViewCustomerClash() override;

    // The customers front the search runs through; not owned.
    TOrvoCustomers* GetDataModule() const { return FDM; }
    void SetDataModule(TOrvoCustomers* Value) { FDM = Value; }
    QString GetAcctName() const { return FAcctName; }
    void SetAcctName(const QString& Value) { FAcctName = Value; }
    int GetCustID() const { return FCustID; }
    void SetCustID(int Value) { FCustID = Value; }

    // Fills the list with the customers clashing with the name (other than
    // the customer itself) and returns how many there are. Without a data
    // module: EOrvoException "TfmCustomerClash: DataModule not set.".
    int Execute();
    // The last search's result, made on first use.
    TOrvoCustClashList& ClashList();
    // The colour a row's text is drawn in: its clash item's, black when the
    // item or its colour cannot be read.
    QColor lvCustClashCustomDrawItem(int Row) const;

    QPlainTextEdit* Memo1 = nullptr;
    QToolBar* tbMain = nullptr;
    QTreeWidget* lvCustClash = nullptr;
    QObject* ActionList1 = nullptr;
    TSecureAction* secActSTOP = nullptr;
    TSecureAction* secActIGNORE = nullptr;
    TImageList ImageList;

protected:
    void showEvent(QShowEvent* event) override;
    // The inherited close, then hidden rather than freed.
    void closeEvent(QCloseEvent* event) override;

private:
    TOrvoCustomers* FDM = nullptr;
    QString FAcctName;
    int FCustID = -1;
    std::unique_ptr<TOrvoCustClashList> FClashList;
};
