#pragma once
// "Select Suppliers to Add:": the hardware suppliers given to it, each an
// unchecked row; on OK the checked ones are the choice.
//
//   std::unique_ptr<TfmChooseHardwareSuppliers> f(TfmBasic::Create<TfmChooseHardwareSuppliers>());
//   f->SetList(allSuppliers);
//   if (ui::ShowModal(*f) == ui::ModalResult::mrOk) use(f->GetSelectedSuppliers());
#include "core/lists/un_OrvoLists.h"
#include "shell/base/fm_BasicEdit.h"

class QTreeWidget;

class TfmChooseHardwareSuppliers : public TfmBasicEdit {
    Q_OBJECT
public:
    explicit TfmChooseHardwareSuppliers(QWidget* AOwner = nullptr);

    QTreeWidget* lvSuppliers = nullptr;

    // Keeps a copy of List (IOrvoCust entries) and shows it, every row unchecked.
    void SetList(const IListPtr& List);
    // A new list of the checked rows' suppliers (account number and name), in row order.
    IListPtr GetSelectedSuppliers() const;
    int Count() const;
    // Undo: the kept list again, every row unchecked.
    void Load(int ID) override;

private:
    IListPtr FList;
};
