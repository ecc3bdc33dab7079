#pragma once
// A dealer customer's own look of its customers' billing documents: the
// footer logo's image name, whether the "Powered By" label shows and whether
// the footer logo sits at the page's bottom. The customer form hosts it and
// calls Save on every save; only a stored customer (ID above 0) is written.
//
//   auto* fr = TfrBasic::Create<TfrDealerCustomisedBilling>(page);
//   fr->SetCustID(custID);      // loads when the ID changes
//   ...
//   fr->Save();
//
// The customer-bound frame base lives with the customers, above billing, so
// the frame keeps its customer's ID itself, with the same operations.
#include "shell/base/fr_basic.h"

class QCheckBox;
class QLabel;
class QLineEdit;

class TfrDealerCustomisedBilling : public TfrBasic {
    Q_OBJECT
public:
    explicit TfrDealerCustomisedBilling(QWidget* AOwner = nullptr);

    int GetCustID() const { return FCustID; }
    // Stores and loads a different ID; the same ID again does nothing.
    // Moving from one stored customer to another empties the controls first,
    // so one without a row shows nothing of the other; moving from no
    // customer (a new one just saved) keeps what was typed.
    void SetCustID(int Value);
    // Reads a stored customer's row into the controls; without a row they
    // stay as they are.
    void Load();
    // Empties the label box and the image name (the bottom-alignment box
    // keeps its state) and forgets the customer.
    void Clear();
    void Save();

    QString GetFooterImageName() const;
    void SetFooterImageName(const QString& Value);
    bool GetShowPoweredByLabel() const;
    void SetShowPoweredByLabel(bool Value);
    bool GetLowerFooterLogo() const;
    void SetLowerFooterLogo(bool Value);

    QLabel* lblImageName = nullptr;
    QLineEdit* edtImageName = nullptr;
    QCheckBox* chkShowPoweredByLabel = nullptr;
    QCheckBox* chkLowerFooterLogo = nullptr;

protected:
    void DoAfterConstruction() override;

private:
    void EmptyControls();

    int FCustID = -1;
};
