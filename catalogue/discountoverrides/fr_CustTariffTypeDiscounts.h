#pragma once
// The customer's maximum-discount overrides per tariff type, a page of the
// customer edit form. Every add, edit and delete is written to the database
// at once, not with the customer's save.
//
// The customer edit form is built in a library below this one, so it finds
// the page by class name in the main window's class register (registered by
// the catalogue's init) and gives it the customer through the CustID property:
//   QWidget* page = factory();            // "TfrCustTariffTypeDiscounts"
//   page->setProperty("CustID", customerID);
#include "shell/trees/fr_OrvoBaseELTree.h"

#include <memory>

class QPlainTextEdit;
class TdmCustTariffTypeDiscounts;
struct TTariffTypeDiscount;

class TfrCustTariffTypeDiscounts : public TfrOrvoBaseELTree {
    Q_OBJECT
    Q_PROPERTY(int CustID READ GetCustID WRITE SetCustID)
public:
    explicit TfrCustTariffTypeDiscounts(QWidget* AOwner = nullptr);
    ~TfrCustTariffTypeDiscounts() override;

    int GetCustID() const { return FCustID; }
    // A new customer reloads the list.
    void SetCustID(int Value);

    TdmCustTariffTypeDiscounts& Dm();
    // The focused node when it is also the selected one, else none (-1).
    TTariffTypeDiscount SelectedDiscount() const;

    QPlainTextEdit* memInfo = nullptr;
    TSecureAction* secaAdd = nullptr;
    TSecureAction* secaDelete = nullptr;

protected:
    void LoadData() override;

private:
    void Add();
    void Edit();
    void Delete();
    void UpdateCommands();

    int FCustID = -1;
    std::unique_ptr<TdmCustTariffTypeDiscounts> FDm;
    IOwnedItemListPtr FList;
};
