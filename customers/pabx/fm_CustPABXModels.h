#pragma once
// "PABXs for a Customer": ticks the PABX models a customer runs, by
// manufacturer. Save writes, in one transaction, a link for each model ticked
// that the customer did not run and an unlink for each it ran that was
// unticked; models of manufacturers never shown send nothing.
//
//   std::unique_ptr<TfmCustPABXModels> f(TfmBasic::Create<TfmCustPABXModels>());
//   f->SetCustID(custID);
//   f->SetCanChangeCustID(false);
//   f->ShowModal();
#include "shell/base/fm_BasicEdit.h"

#include <memory>
#include <vector>

class TfrCustID;
class TfrMasterDetail;
class TOrvoCustPABXModelList;
class TOrvoCustPABXModels;
class TOrvoPABXManufacturers;
class TOrvoPABXModels;

// A link (or unlink) Save sends.
struct TCustPABXModelChange {
    int ModelID = -1;
    bool Link = false;
    bool operator==(const TCustPABXModelChange&) const = default;
};

class TfmCustPABXModels : public TfmBasicEdit {
    Q_OBJECT
public:
    explicit TfmCustPABXModels(QWidget* AOwner = nullptr);
    ~TfmCustPABXModels() override;

    QWidget* GetMDIParentForm() const override { return MainForm(); }

    int GetCustID() const;
    void SetCustID(int Value);
    bool GetCanChangeCustID() const;
    void SetCanChangeCustID(bool Value);
    // The models ticked or unticked against the customer's models, in
    // manufacturer and model order, of the manufacturers shown so far.
    std::vector<TCustPABXModelChange> GetChanges();
    void Save() override;

    // The customer's models as last loaded.
    const TOrvoCustPABXModelList& CustomerModels() const;

    QWidget* pnlTop = nullptr;
    TfrCustID* frCustID = nullptr;
    TfrMasterDetail* frMasterDetail = nullptr;

private:
    TOrvoCustPABXModels& CustPABXModels();
    TOrvoPABXManufacturers& Manufacturers();
    TOrvoPABXModels& Models();
    void CustomerChanged();

    std::unique_ptr<TOrvoCustPABXModels> FCustPABXModels;
    std::unique_ptr<TOrvoPABXManufacturers> FManufacturers;
    std::unique_ptr<TOrvoPABXModels> FModels;
    std::unique_ptr<TOrvoCustPABXModelList> FCustomerModels;
};
