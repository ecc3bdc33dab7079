#pragma once
// "Move Contract" for an SMS-gateway contract: to any customer, into a
// chosen (or newly typed) grouping of it, at a chosen date.
//
//   std::unique_ptr<TfmMoveZavContract> f(TfmBasic::Create<TfmMoveZavContract>());
//   f->SetContractIdFrom(contractID);
//   f->ShowModal();   // mrOk once moved
#include "fm_ContractMoveBase.h"

#include <memory>

class IOrvoCustomer;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QToolButton;
class TfrSelectEntity;

class TfmMoveZavContract : public TfmContractMoveBase {
    Q_OBJECT
    Q_PROPERTY(int contractIdFrom READ GetContractIdFrom WRITE SetContractIdFrom)
public:
    static inline const QString NoCustomerText = QStringLiteral("Please select the customer to move the contract to.");
    static inline const QString NoGroupingText = QStringLiteral("Please select the grouping to move the contract to.");
    static inline const QString NoDateText = QStringLiteral("Please select the move date.");

    explicit TfmMoveZavContract(QWidget* AOwner = nullptr);
    ~TfmMoveZavContract() override;

    int GetContractIdFrom() const { return FContractIdFrom; }
    void SetContractIdFrom(int Value) { FContractIdFrom = Value; }
    int GetCustomerID() const { return FCustomerID; }

    // "...": the customer picker, then ChooseCustomer with its choice.
    void PickCustomer();
    // Shows "text (ID)", keeps the ID, lists the customer's groupings and
    // loads the customer.
    void ChooseCustomer(int CustID, const QString& Text);
    // Refuses (EOrvoException) without a customer, a grouping or a date;
    // a move that fails is not reported as completed.
    void Move() override;

    QGroupBox* gbxTo = nullptr;
    QLineEdit* edtCustomer = nullptr;
    QToolButton* btnCustomer = nullptr;
    TfrSelectEntity* frGrouping = nullptr;
    QDateEdit* dtpMoveDate = nullptr;

private:
    int FContractIdFrom = -1;
    int FCustomerID = -1;
    std::shared_ptr<IOrvoCustomer> FCustomer;
};
