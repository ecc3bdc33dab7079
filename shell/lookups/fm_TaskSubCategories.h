#pragma once
// The task sub-category windows: the edit form "Task Subcategory" and the
// maintenance list "Task Subcategories" (which shows the system's own
// sub-categories too).
#include "shell/base/fm_BasicDBEdit.h"
#include "shell/base/fm_DBSearchableSelect.h"
#include "core/lists/un_IDStringList.h"
#include "un_TaskSubCategories.h"

class QCheckBox;
class QComboBox;
class QLineEdit;

class TfmTaskSubCategory : public TfmBasicDBEdit, public virtual IOrvoTaskSubcategory {
    Q_OBJECT
public:
    explicit TfmTaskSubCategory(QWidget* AOwner = nullptr);

    QLineEdit* edtDescription = nullptr;
    QComboBox* cboTaskCategory = nullptr;
    QCheckBox* chkSystemUse = nullptr;
    QCheckBox* chkDeprecated = nullptr;

    TfmBasicDBEditDef GetDefinition() const override;
    void Copy_(const IOrvoPersistentObject& Src) override;
    // Fills the category combo with every category, in the order of the list.
    void InitControls() override;

    // -1 when nothing (or an entry beyond the list) is selected.
    int GetCategoryID() const override;
    // No selection for an ID the list does not have.
    void SetCategoryID(int Value) override;
    QString GetDescription() const override;
    void SetDescription(const QString& Value) override;
    bool GetSystemUse() const override;
    void SetSystemUse(bool Value) override;
    bool GetDeprecated() const override;
    void SetDeprecated(bool Value) override;

    TOrvoIDStringList& Categories();

private:
    std::unique_ptr<TOrvoIDStringList> FCategories;
};

class TfmViewTaskSubCategories : public TfmDBSearchableSelect {
    Q_OBJECT
public:
    explicit TfmViewTaskSubCategories(QWidget* AOwner = nullptr);

    TfmDBSearchableDef GetDefinition() const override;
    TfmDBSearchableSelectDef GetSelectDefinition() const override;
    std::vector<TDBGridColumn> GetGridColumns() const override;
    QWidget* GetMDIParentForm() const override { return MainForm(); }
    // The description and "Category" columns, in that order.
    void InitSearchColumns() override;
    // "TSC.Description" or "TC.Description" for the two offered columns.
    QString GetDBSearchColumn() const override;

protected:
    void AfterConstruction() override;
};
