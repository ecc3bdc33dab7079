#pragma once
// The contract-term picker ("Term:"): the terms the server offers for a
// customer or contract, each with its length in months. Set CustId (and
// ContractID for a stored contract) before the frame loads or reload it;
// without a customer it offers nothing.
#include "shell/frames/fr_SelectFromComboBox.h"
#include <memory>
#include <vector>

struct TContractTermItem {
    int id = -1;
    QString description;
    int months = 0;
};

class TfrSelectContractTerm : public TfrSelectFromComboBox {
    Q_OBJECT
public:
    explicit TfrSelectContractTerm(QWidget* AOwner = nullptr);
    ~TfrSelectContractTerm() override;

    int GetCustId() const { return FCustId; }
    void SetCustId(int Value) { FCustId = Value; }
    int GetContractID() const { return FContractID; }
    void SetContractID(int Value) { FContractID = Value; }
    // ID -1, no description and 0 months while nothing is selected.
    TContractTermItem GetSelectedTermItem();

    void LoadItems() override;
    // Offers a term the server no longer lists, e.g. the stored term of a
    // renewal being edited, and selects it.
    void AddAndSelectTerm(const TContractTermItem& Term);
    bool Offers(int TermID);

private:
    int FCustId = 0;
    int FContractID = 0;
    // Parallel to the combo box's entries.
    std::unique_ptr<std::vector<TContractTermItem>> FMonthsList;
};
