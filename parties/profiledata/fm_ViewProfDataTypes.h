#pragma once
// The list of profile data types, filtered by what they apply to, with the
// list items of the current list type beside it; also the type picker.
#include "un_ProfileDataTypes.h"
#include "shell/base/fm_DBSearchableSelect.h"

class QCheckBox;
class QGroupBox;
class QSplitter;

class TfmViewProfDataTypes : public TfmDBSearchableSelect {
    Q_OBJECT
public:
    explicit TfmViewProfDataTypes(QWidget* AOwner = nullptr);
    ~TfmViewProfDataTypes() override;

    QGroupBox* gbxAplicableTo = nullptr;
    QCheckBox* chkApllicCust = nullptr;
    QCheckBox* chkApllicContact = nullptr;
    QSplitter* splView = nullptr;
    ui::DataGrid* dbgListItems = nullptr;

    TfmDBSearchableDef GetDefinition() const override;
    TfmDBSearchableSelectDef GetSelectDefinition() const override;
    std::vector<TDBGridColumn> GetGridColumns() const override;
    QWidget* GetMDIParentForm() const override { return MainForm(); }

    bool GetForCust() const;
    void SetForCust(bool Value);
    bool GetForContact() const;
    void SetForContact(bool Value);
    bool GetAllowChangeApplicableTo() const;
    void SetAllowChangeApplicableTo(bool Value);
    // The base type of the row picked with Select.
    TOrvoProfBaseDataType GetBaseType() const { return FBaseType; }
    void SetBaseType(TOrvoProfBaseDataType Value) { FBaseType = Value; }

protected:
    void AfterConstruction() override;
    void InitRefreshData() override;

private:
    TOrvoProfileDataTypes& Front() const;
    void DeleteRec();
    // Shows the list items of the current row when it is a list type.
    void SyncListItems();

    TOrvoProfBaseDataType FBaseType = TOrvoProfBaseDataType::pdtNone;
    int FViewObserver = 0;
};
