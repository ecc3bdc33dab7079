#pragma once
// Base of the frames that show or edit one aspect of a customer (traffic
// flags, dealer customised billing, the technician console). The frame holds
// only the customer's ID (-1 until given); descendants fill or reset their
// controls in Load and Clear, and reload in SetCustID when the ID changes.
//
//   auto* fr = TfrBasic::Create<TfrThing>(parentWidget);
//   fr->Load(custID);          // SetCustID, then the frame's Load
//
// A descendant that overrides Load() adds `using TfrCustInfo::Load;` to keep
// the overload with the customer ID.
#include "shell/base/fr_basic.h"

class TfrCustInfo : public TfrBasic {
    Q_OBJECT
public:
    explicit TfrCustInfo(QWidget* AOwner = nullptr);

    int GetCustID() const { return FCustID; }
    virtual void SetCustID(int Value);
    virtual void Clear() {}
    virtual void Load() {}
    void Load(int CustID);

protected:
    void DoAfterConstruction() override;

private:
    int FCustID = -1;
};
