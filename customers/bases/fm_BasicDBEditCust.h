#pragma once
// Base of the edit forms that edit something belonging to one customer (the
// customer form, persons, contracts, bills, attachments ...): the customer
// the form is bound to and a header strip above the form's own controls with
// that customer's account number and registered name. The opener binds it
// before the show:
//
//   auto* f = TfmBasic::Create<TfmThing>();
//   f->DataModule()->SetDataMode(TUpdateKind::ukModify);
//   f->SetCustomerID(custID);
//   f->SetID(thingID);
//   f->ShowModal();   // the header is read at the show
//   delete f;
//
// Descendants add their controls to MainLayout(), under the header.
#include "shell/base/fm_BasicDBEdit.h"

#include <memory>

class QFrame;
class QLabel;
class QLineEdit;
class QWidget;
class TOrvoCustomers;

class TfmBasicDBEditCust : public TfmBasicDBEdit {
    Q_OBJECT
public:
    explicit TfmBasicDBEditCust(QWidget* AOwner = nullptr);
    ~TfmBasicDBEditCust() override;

    int GetCustomerID() const { return FCustID; }
    // Stores a different value only; descendants override it to react.
    virtual void SetCustomerID(int Value);

    // The header from the customers front; hidden when the customer has
    // neither account number nor name (customer -1, an unknown ID).
    virtual void LoadCustomerHeader();
    // Each changes the form's height by the header's only when the header's
    // state changes, so repeated calls do nothing.
    void HideCustomerHeader();
    void ShowCustomerHeader();

    // The customers front, made on first use.
    TOrvoCustomers& CustomerInterface();

    QWidget* pnlTop = nullptr;
    QLabel* lblAcctNo = nullptr;
    QLineEdit* edtAccountNo = nullptr;
    QLabel* lblAccountName = nullptr;
    QLineEdit* edtAccountName = nullptr;
    QFrame* bvlTop = nullptr;

protected:
    // The inherited show (which runs the data-mode action), then the header.
    void showEvent(QShowEvent* event) override;

private:
    int HeaderHeight() const;

    int FCustID = -1;
    std::unique_ptr<TOrvoCustomers> FCustomerInterface;
};
