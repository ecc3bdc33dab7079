#pragma once
// The edit window of a view permission, and the list window that opens it.
// This pair is the pattern every list-and-edit pair follows:
//
//  1. Domain side (un_Things.h): IOrvoThing with its properties, the copy
//     procedure CopyOrvoThing, TOrvoThing on TOrvoID (one ORVO_FIELD_... line
//     per property), the data module TdmThings on TdmData (get query with the
//     update table, view query with @SearchColumn/@SearchText), the front
//     TOrvoThings on TDataInterface, and a RegisterClass line for the factory.
//  2. Edit window: derive from TfmBasicDBEdit and from IOrvoThing; write the
//     controls in the constructor as one layout tree (platform/ui/ui_Layout)
//     added to MainLayout(); each interface accessor reads or writes its
//     control; GetDefinition names the front and IOrvoThing::IID; Copy_ runs
//     the base copy and then CopyOrvoThing.
//  3. List window: derive from TfmDBSearchableSelect (TfmDBSearchable for a
//     list that is never a picker); GetGridColumns lists the view's fields
//     with their titles; GetDefinition names the front, the edit window and
//     the ID field; GetSelectDefinition the text field.
//  4. The view procedure maps the search column through dbengine::SearchColumns.
//
// Callers: TfmBasic::Create<TfmViewViewPermissions>()->Show() for the list;
// for the edit window the protocol of TfmBasicDBEdit (data mode, ID, ShowModal).
#include "shell/base/fm_BasicDBEdit.h"
#include "shell/base/fm_DBSearchableSelect.h"
#include "un_ViewPermissions.h"

class QCheckBox;
class QLineEdit;

class TfmViewPermission : public TfmBasicDBEdit, public virtual IOrvoViewPermission {
    Q_OBJECT
public:
    explicit TfmViewPermission(QWidget* AOwner = nullptr);

    QLineEdit* edtDescription = nullptr;
    QCheckBox* chkTestDatabaseOnly = nullptr;

    TfmBasicDBEditDef GetDefinition() const override;
    void Copy_(const IOrvoPersistentObject& Src) override;

    QString GetDescription() const override;
    void SetDescription(const QString& Value) override;
    bool GetTestDatabaseOnly() const override;
    void SetTestDatabaseOnly(bool Value) override;
};

class TfmViewViewPermissions : public TfmDBSearchableSelect {
    Q_OBJECT
public:
    explicit TfmViewViewPermissions(QWidget* AOwner = nullptr);

    TfmDBSearchableDef GetDefinition() const override;
    TfmDBSearchableSelectDef GetSelectDefinition() const override;
    std::vector<TDBGridColumn> GetGridColumns() const override;
    QWidget* GetMDIParentForm() const override { return MainForm(); }
};
