#pragma once
// The windows of account codes and their groups: "Account Code" (description,
// short description, the billing date a new run may be given, the group),
// the list "View Account Codes" of one group (also the reports' account code
// picker), and "Account Code Group" with its list "View Account Code Groups".
// Account codes need right 71, saving a group 58, editing groups from their
// list 27.
#include "un_AccountCodes.h"
#include "shell/base/fm_BasicDBEdit.h"
#include "shell/lookups/fm_Lookup.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;
namespace ui { class NullDateTimePicker; }

namespace AccountCodeForms {
inline constexpr int AccountCodeSecurityID = 71;
inline constexpr int GroupSaveSecurityID = 58;
inline constexpr int GroupListSecurityID = 27;
} // namespace AccountCodeForms

class TfmAccountCode : public TfmBasicDBEdit, public virtual IOrvoAccountCode {
    Q_OBJECT
public:
    explicit TfmAccountCode(QWidget* AOwner = nullptr);

    QLineEdit* edtDescription = nullptr;
    QLineEdit* edtShortDesc = nullptr;
    ui::NullDateTimePicker* dtpBillingDate = nullptr;
    QComboBox* cboGroup = nullptr;
    QToolButton* btnGroup = nullptr;
    TSecureAction* actShowAccountCodeGroups = nullptr;

    TfmBasicDBEditDef GetDefinition() const override;
    // The billing date of a stored run cannot be changed here.
    void SetID(int Value) override;
    void Copy_(const IOrvoPersistentObject& Source) override;

    QString GetDescription() const override;
    void SetDescription(const QString& Value) override;
    int GetGroupID() const override;
    void SetGroupID(int Value) override;
    QString GetShortDescription() const override;
    void SetShortDescription(const QString& Value) override;
    INullDateTimePtr GetBillingDate() const override;
    void SetBillingDate(const INullDateTimePtr& Value) override;

private:
    // The registry's groups, copied into the combo on first use.
    void EnsureGroups();
    void ShowAccountCodeGroups();
    bool FGroupsLoaded = false;
};

class TfmViewAccountCodes : public TfmDBSearchableSelect {
    Q_OBJECT
public:
    explicit TfmViewAccountCodes(QWidget* AOwner = nullptr);

    QLabel* lblGroup = nullptr;
    QComboBox* cboGroup = nullptr;

    TfmDBSearchableDef GetDefinition() const override;
    TfmDBSearchableSelectDef GetSelectDefinition() const override;
    std::vector<TDBGridColumn> GetGridColumns() const override;
    QWidget* GetMDIParentForm() const override { return MainForm(); }
    // The selected group's codes (the setting "DefaultAccountCodeGroupID" picks one when none is).
    void RefreshData() override;
    int GetGroupID() const;
};

class TfmAccountCodeGroup : public TfmLookupEdit, public virtual IOrvoAccountCodeGroup {
    Q_OBJECT
public:
    explicit TfmAccountCodeGroup(QWidget* AOwner = nullptr);
};

class TfmViewAccountCodeGroups : public TfmViewLookup {
    Q_OBJECT
public:
    explicit TfmViewAccountCodeGroups(QWidget* AOwner = nullptr);
};
