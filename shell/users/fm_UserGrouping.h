/*
 * Declares an editor form that doubles as the object it edits, and a list form with an extra
 * action for the current row. The list hands a grouping's ID to a static callback, so it needs no
 * include of the window that answers it.
 */
#pragma once
// "User Groupings": the list of user groupings and the grouping editor.
#include "shell/base/fm_BasicDBEdit.h"
#include "shell/base/fm_DBSearchableSelect.h"
#include "un_UserGroupings.h"

class QLineEdit;
class QPlainTextEdit;

// Deriving from the interface lets Copy_ pass *this as the target of CopyOrvoUserGrouping.
class TfmUserGrouping : public TfmBasicDBEdit, public virtual IOrvoUserGrouping {
    Q_OBJECT
public:
    explicit TfmUserGrouping(QWidget* AOwner = nullptr);

    // These stay null until the constructor's layout has run; the accessors dereference them
    // without a check.
    QLineEdit* edtDescription = nullptr;
    QLineEdit* edtGroupTableName = nullptr;
    QLineEdit* edtLinkTableName = nullptr;
    QLineEdit* edtPrimaryKeyName = nullptr;
    QLineEdit* edtLinkPrimaryKey = nullptr;
    QPlainTextEdit* memHelp = nullptr;

    TfmBasicDBEditDef GetDefinition() const override;
    void Copy_(const IOrvoPersistentObject& Src) override;

    QString GetDescription() const override;
    void SetDescription(const QString& Value) override;
    QString GetGroupTable() const override;
    void SetGroupTable(const QString& Value) override;
    QString GetLinkPrimaryKey() const override;
    void SetLinkPrimaryKey(const QString& Value) override;
    QString GetLinkTable() const override;
    void SetLinkTable(const QString& Value) override;
    QString GetPrimaryKey() const override;
    void SetPrimaryKey(const QString& Value) override;
};

class TfmViewUserGroupings : public TfmDBSearchableSelect {
    Q_OBJECT
public:
    explicit TfmViewUserGroupings(QWidget* AOwner = nullptr);

    TfmDBSearchableDef GetDefinition() const override;
    // Returns an empty definition, so no text field is named for picking.
    TfmDBSearchableSelectDef GetSelectDefinition() const override;
    std::vector<TDBGridColumn> GetGridColumns() const override;
    QWidget* GetMDIParentForm() const override { return MainForm(); }

    // Created in the constructor, given its image in AfterConstruction, and enabled according to
    // whether the list has a current row.
    TSecureAction* actManage = nullptr;
    // Opens the membership window of a grouping; the window that edits
    // memberships by group installs itself here.
    // Installed by: the user windows (shell/users/un_ShellUserWindowsInit.cpp).
    static inline std::function<void(int UserGroupingID)> ManageUserGrouping;

protected:
    void AfterConstruction() override;

private:
    void UpdateManage();
};
