#pragma once
// "Move Contract": moves a contract to another account sharing its
// customer's company registration number.
//
//   std::unique_ptr<TfmMoveContract> f(TfmBasic::Create<TfmMoveContract>());
//   f->SetContractIdFrom(contractID);   // raises when the customer has no Reg No
//   f->ShowModal();                     // mrOk once moved
#include "fm_ContractMoveBase.h"

#include <memory>

class IOrvoContract;
class IOrvoCustomer;
class QLabel;
class QTreeWidget;

class TfmMoveContract : public TfmContractMoveBase {
    Q_OBJECT
    Q_PROPERTY(int contractIdFrom READ GetContractIdFrom WRITE SetContractIdFrom)
public:
    static inline const QString NoRegNoText = QStringLiteral("Cannot move a contract from an account without a Reg No.");

    explicit TfmMoveContract(QWidget* AOwner = nullptr);
    ~TfmMoveContract() override;

    int GetContractIdFrom() const;
    void SetContractIdFrom(int Value);
    // The selected destination's customer ID; -1 while none is selected.
    int GetSelectedCustID() const;
    void Move() override;

    QLabel* lblRegNo = nullptr;
    QLabel* lblNote = nullptr;
    QLabel* lblDestination = nullptr;
    QTreeWidget* lvDestinations = nullptr;

private:
    void UpdateMove();
    std::shared_ptr<IOrvoContract> FContract;
    std::shared_ptr<IOrvoCustomer> FCustomer;
};
