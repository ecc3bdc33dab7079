#pragma once
// "Merge Accounts": folds a customer captured twice into the one that stays.
// The header shows the kept customer (CustomerID); the user picks the
// duplicate, the tree lays both customers' addresses, web address, main
// number, office and company side by side (the last four only where they
// differ), and ticks what the kept customer takes over from the duplicate.
// "&Save" runs the customers front's merge in one transaction and closes.
//
// A maximised child of the main window, one at a time; callers open it by
// class name and bind the customer to keep:
//
//   QWidget* w = TfmMain::Instance()->ShowForm(QStringLiteral("TfmCustMerge"));
//   w->setProperty("CustomerID", custID);
#include "customers/bases/fm_BasicDBEditCust.h"
#include "core/types/un_TypesEnums.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class TkvxLabelEditButtonXID;
class TSecureAction;
namespace ui {
class GridRow;
class GridTreeControl;
}

class TfmCustMerge : public TfmBasicDBEditCust {
    Q_OBJECT
    Q_PROPERTY(int CustomerID READ GetCustomerID WRITE SetCustomerID)
    Q_PROPERTY(int DuplicateCustID READ GetDuplicateCustID WRITE SetDuplicateCustID)
public:
    // The tree's columns.
    enum { colField, colMain, colDuplicate };

    explicit TfmCustMerge(QWidget* AOwner = nullptr);
    ~TfmCustMerge() override;

    TfmBasicDBEditDef GetDefinition() const override;
    QWidget* GetMDIParentForm() const override { return MainForm(); }

    // A different customer to keep: a new header, and the comparison again
    // when a duplicate is chosen.
    void SetCustomerID(int Value) override;
    // The duplicate picker's ID (-1: none). Setting a new value rebuilds the
    // tree; a customer that does not exist raises before the tree changes.
    int GetDuplicateCustID() const;
    void SetDuplicateCustID(int Value);

    // Every ticked row with a merge value.
    TOrvoCustMergeTypes GetMergeTypes() const;
    // The merge of the duplicate into the kept customer, then the form closes.
    void Save() override;

    // Opens "View Customers" and takes the chosen customer as the duplicate.
    void ShowDupCustomer();
    void BuildTree();

    QLabel* lblDuplicate = nullptr;
    QLineEdit* edtDupAcctNo = nullptr;
    TkvxLabelEditButtonXID* lebDupCustomer = nullptr;
    QPlainTextEdit* memInstructions = nullptr;
    ui::GridTreeControl* ElXTree = nullptr;
    TSecureAction* actShowDupCustomer = nullptr;

private:
    ui::GridRow* AddRow(ui::GridRow* Parent, const QString& Field, const QString& Main, const QString& Duplicate,
                        TOrvoCustMergeType MergeType = TOrvoCustMergeType::cmtBlank);
};
