#pragma once
// The settings windows: the list "View Defaults" and the edit form "Default".
// The key of an existing setting is locked until "Unlock Description" is
// executed. A password's value (IsPasswordDefaultKey) is never shown: the
// list draws the mask, and the form keeps the stored (sealed) value out of
// its box until the user types a new one; the record seals what is typed.
#include "shell/base/fm_BasicDBEdit.h"
#include "shell/base/fm_DBSearchableSelect.h"
#include "un_OrvoDefault.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;

class TfmDefault : public TfmBasicDBEdit, public virtual IOrvoDefault {
    Q_OBJECT
public:
    explicit TfmDefault(QWidget* AOwner = nullptr);

    QLineEdit* edtDescription = nullptr;
    QMenu* PopupMenu = nullptr;
    QLineEdit* edtValue = nullptr;
    QPlainTextEdit* memoNotes = nullptr;
    QCheckBox* chkWordWrap = nullptr;
    TSecureAction* secaUnlockDescription = nullptr;

    TfmBasicDBEditDef GetDefinition() const override;
    void Copy_(const IOrvoPersistentObject& Src) override;
    // The key is editable exactly for a new setting.
    void SetID(int Value) override;

    QString GetDescription() const override;
    void SetDescription(const QString& Value) override;
    // A password that the user has not retyped, or has emptied, gives the stored value back.
    QString GetValue() const override;
    void SetValue(const QString& Value) override;
    QString GetNotes() const override;
    void SetNotes(const QString& Value) override;

    // Whether the value box stands for a stored password it does not show.
    bool ValueMasked() const { return FValueMasked; }

protected:
    void AfterConstruction() override;

private:
    void UpdateValueEcho();
    bool FValueMasked = false;
    bool FValueRetyped = false;
    QString FStoredSecret;
};

class TfmViewDefaults : public TfmDBSearchableSelect {
    Q_OBJECT
public:
    explicit TfmViewDefaults(QWidget* AOwner = nullptr);

    TfmDBSearchableDef GetDefinition() const override;
    TfmDBSearchableSelectDef GetSelectDefinition() const override;
    std::vector<TDBGridColumn> GetGridColumns() const override;
    QWidget* GetMDIParentForm() const override { return MainForm(); }

protected:
    void AfterConstruction() override;
};
