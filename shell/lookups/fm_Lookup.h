#pragma once
// The two windows of a lookup-table member: the edit form (a description box)
// and the list that also serves as a picker. A member's windows only name
// their captions, front, edit form and columns:
//
//   class TfmThing : public TfmLookupEdit, public virtual IOrvoThing {
//       Q_OBJECT
//   public:
//       explicit TfmThing(QWidget* AOwner = nullptr)
//           : TfmLookupEdit({"Thing", "Description:", DataInterfaceClassOf<TOrvoThings>(), IOrvoThing::IID}, AOwner) {}
//   };
//   class TfmViewThings : public TfmViewLookup {
//       Q_OBJECT
//   public:
//       explicit TfmViewThings(QWidget* AOwner = nullptr)
//           : TfmViewLookup({"Things", DataInterfaceClassOf<TOrvoThings>(), FormDBEditClassOf<TfmThing>(),
//                            "ThingID", {{"Description", "Description", 300}}, "Description"}, AOwner) {}
//   };
#include "shell/base/fm_BasicDBEdit.h"
#include "shell/base/fm_DBSearchableSelect.h"
#include "un_Lookups.h"

class QLabel;
class QLineEdit;

struct TLookupEditDef {
    QString Caption;
    QString DescriptionLabel;
    TDataInterfaceClass Front;
    QUuid EntityGUID;
};

class TfmLookupEdit : public TfmBasicDBEdit, public virtual IOrvoLookupDescription {
    Q_OBJECT
public:
    explicit TfmLookupEdit(TLookupEditDef Def, QWidget* AOwner = nullptr);

    QLabel* lblDescription = nullptr;
    QLineEdit* edtDescription = nullptr;

    TfmBasicDBEditDef GetDefinition() const override;
    // The base copy, then the member's description.
    void Copy_(const IOrvoPersistentObject& Src) override;
    QString GetDescription() const override;
    void SetDescription(const QString& Value) override;

private:
    TLookupEditDef FDef;
};

struct TLookupListDef {
    QString Caption;
    TDataInterfaceClass Front;
    TFormDBEditClass EditForm;
    QString IDField;
    std::vector<TDBGridColumn> Columns;
    QString TextField;
};

class TfmViewLookup : public TfmDBSearchableSelect {
    Q_OBJECT
public:
    explicit TfmViewLookup(TLookupListDef Def, QWidget* AOwner = nullptr);

    TfmDBSearchableDef GetDefinition() const override;
    TfmDBSearchableSelectDef GetSelectDefinition() const override;
    std::vector<TDBGridColumn> GetGridColumns() const override;
    QWidget* GetMDIParentForm() const override { return MainForm(); }

private:
    TLookupListDef FDef;
};
