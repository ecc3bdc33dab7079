#pragma once
// "Customer Category Status": the editor of one master status, with the
// user groups allowed to move a customer into it as a ticked list. A row
// shows "True" under "Modified?" while its tick differs from the loaded one;
// "Show Checked Only?" hides the unticked rows at each of its clicks and
// whenever the groups are set.
#include "un_CustCategoryStatuses.h"
#include "shell/base/fm_BasicDBEdit.h"
#include "platform/ui/ui_GridTree.h"

class QCheckBox;
class QLineEdit;
class QSpinBox;
namespace ui { class ColorBox; }

// A group row with the tick it was given.
class TCustCatStatElxi : public ui::GridRow {
public:
    bool OriginalChecked = false;
};

class TfmCustCategoryStatus : public TfmBasicDBEdit, public virtual IOrvoCustCategoryStatus {
    Q_OBJECT
public:
    explicit TfmCustCategoryStatus(QWidget* AOwner = nullptr);

    QLineEdit* edtDescription = nullptr;
    QSpinBox* speStage = nullptr;
    QCheckBox* chkCheckCustData = nullptr;
    QCheckBox* chkAllowForActiveContracts = nullptr;
    ui::ColorBox* cbxColour = nullptr;
    QCheckBox* chkShowCheckedOnly = nullptr;
    ui::GridTreeControl* elxGroups = nullptr;

    TfmBasicDBEditDef GetDefinition() const override;
    void Copy_(const IOrvoPersistentObject& Src) override;
    // A new status lists every user group, none ticked.
    void DoDataModeAction() override;

    bool GetCheckCustData() const override;
    void SetCheckCustData(bool Value) override;
    QString GetDescription() const override;
    void SetDescription(const QString& Value) override;
    // Refilled from the rows at every call; owned by the window.
    TOrvoItemList& GetGroups() const override;
    void SetGroups(const TOrvoItemList& Value) override;
    void SetColour(rtl::TColor Value) override;
    rtl::TColor GetColour() const override;
    void SetStage(int Value) override;
    int GetStage() const override;
    bool GetAllowForActiveContracts() const override;
    void SetAllowForActiveContracts(bool Value) override;

    void ApplyShowCheckedOnly();

private:
    void UpdateModified(ui::GridRow* Row);

    mutable TOrvoItemList FGroups;
};
