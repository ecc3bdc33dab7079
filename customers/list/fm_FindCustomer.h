#pragma once
// "Find Customer": a wider search over customers and their lines, contacts,
// addresses, invoices and references (the customer front's find query).
//
//   std::unique_ptr<TfmFindCustomer> f(TfmBasic::Create<TfmFindCustomer>());
//   if (f->ShowModal() == ui::ModalResult::mrOk)
//       use(f->GetSelectedID(), f->GetSelectedText(), f->GetSelectedAcctNo());
//
// The grid shows the find query, not the list query of the front: the
// commands of the list bases that read the current row are given handlers of
// their own here.
#include "shell/base/fm_DBSearchableSelect.h"

class QCheckBox;
class TOrvoCustomers;

class TfmFindCustomer : public TfmDBSearchableSelect {
    Q_OBJECT
public:
    explicit TfmFindCustomer(QWidget* AOwner = nullptr);

    TfmDBSearchableDef GetDefinition() const override;
    TfmDBSearchableSelectDef GetSelectDefinition() const override;
    std::vector<TDBGridColumn> GetGridColumns() const override;
    // Too short a search text ends it silently; otherwise the find query
    // runs, then the text goes to the top of the history.
    void RefreshData() override;

    TOrvoCustomers& Customers() const;
    db::DataSet* FindDataSet() const;

    bool GetFilterEmptyAccOwnerOnly() const;
    void SetFilterEmptyAccOwnerOnly(bool Value);
    // Shown and kept, but the find query has no such filter.
    bool GetFilterActiveContractsOnly() const;
    void SetFilterActiveContractsOnly(bool Value);
    int GetFilterUserID() const;
    void SetFilterUserID(int Value);
    QString GetSelectedAcctNo() const { return FSelectedAcctNo; }

    QCheckBox* chkFilterEmptyAccOwnerOnly = nullptr;
    QCheckBox* chkFilterActiveContractsOnly = nullptr;

protected:
    void AfterConstruction() override;
    void showEvent(QShowEvent* Event) override;

private:
    bool HasFindRow() const;
    void UpdateFindCommands();
    void SelectFound();
    void EditFound();
    void AddCustomer();
    void ApplyFindColumns();
    QString FSelectedAcctNo;
    bool FColumnsSized = false;
};
