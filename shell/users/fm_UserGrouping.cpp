/*
 * Provides the editor for one user grouping and the list that opens it. The editor is itself an
 * IOrvoUserGrouping whose property values live in its line edits, so copying a stored object into
 * the form fills the controls, and copying from the form reads them. The list passes the ID of its
 * current row to the ManageUserGrouping callback, and its Manage action follows that row through
 * the controls refresh.
 */
#include "fm_UserGrouping.h"
#include "shell/base/un_SecureAction.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_Layout.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolBar>

TfmUserGrouping::TfmUserGrouping(QWidget* AOwner) : TfmBasicDBEdit(AOwner)
{
    setObjectName(QStringLiteral("fmUserGrouping"));
    setWindowTitle(QStringLiteral("User Grouping"));
    actSave->SetSecurityID(98);
    using namespace ui::layout;
    // The layout sets the edt pointers, and the accessors below use them unchecked, so a field
    // they read needs its entry here.
    Form{{"Description:", Edit{&edtDescription, "edtDescription"}.MinWidth(280)},
         {"Group Table Name:", Edit{&edtGroupTableName, "edtGroupTableName"}.MinWidth(280)},
         {"Link Table Name:", Edit{&edtLinkTableName, "edtLinkTableName"}.MinWidth(280)},
         {"Primary Key Name:", Edit{&edtPrimaryKeyName, "edtPrimaryKeyName"}.MinWidth(280)},
         {"Link Primary Key:", Edit{&edtLinkPrimaryKey, "edtLinkPrimaryKey"}.MinWidth(280)}}
        .AddTo(MainLayout());
    Memo{&memHelp, "memHelp"}
        .ReadOnly()
        .Text("Group Table Name: The name of the table that contains the User Groups for this User Grouping.\r\n"
              "Primary Key Name: The name of the primary key of the above table.\r\n"
              "Link Table Name: The name of the table that shows what User belongs to what Group.\r\n"
              "Link Primary Key: The name of the primary key of the above table.")
        .Grow(1)
        .AddTo(MainLayout());
}

TfmBasicDBEditDef TfmUserGrouping::GetDefinition() const
{
    return {DataInterfaceClassOf<TOrvoUserGroupings>(), IOrvoUserGrouping::IID};
}

void TfmUserGrouping::Copy_(const IOrvoPersistentObject& Src)
{
    // The base part is copied first. The pointer form of dynamic_cast yields null for a source of
    // another kind, which then gets no further than the base copy instead of raising an error.
    TfmBasicDBEdit::Copy_(Src);
    if (const auto* src = dynamic_cast<const IOrvoUserGrouping*>(&Src))
        CopyOrvoUserGrouping(*src, *this);
}

// The accessors pass text through without trimming: a name typed with a leading blank is handed on
// with that blank.
QString TfmUserGrouping::GetDescription() const { return edtDescription->text(); }
void TfmUserGrouping::SetDescription(const QString& Value) { edtDescription->setText(Value); }
QString TfmUserGrouping::GetGroupTable() const { return edtGroupTableName->text(); }
void TfmUserGrouping::SetGroupTable(const QString& Value) { edtGroupTableName->setText(Value); }
QString TfmUserGrouping::GetLinkPrimaryKey() const { return edtLinkPrimaryKey->text(); }
void TfmUserGrouping::SetLinkPrimaryKey(const QString& Value) { edtLinkPrimaryKey->setText(Value); }
QString TfmUserGrouping::GetLinkTable() const { return edtLinkTableName->text(); }
void TfmUserGrouping::SetLinkTable(const QString& Value) { edtLinkTableName->setText(Value); }
QString TfmUserGrouping::GetPrimaryKey() const { return edtPrimaryKeyName->text(); }
void TfmUserGrouping::SetPrimaryKey(const QString& Value) { edtPrimaryKeyName->setText(Value); }

TfmViewUserGroupings::TfmViewUserGroupings(QWidget* AOwner) : TfmDBSearchableSelect(AOwner)
{
    setObjectName(QStringLiteral("fmViewUserGroupings"));
    setWindowTitle(QStringLiteral("User Groupings"));
    resize(640, 480);
    actManage = NewSecureAction(ActionList, "actManage", "&Manage", {}, 99, [this] {
        // Both tests are needed: without a row there is no ID to read, and calling an empty
        // std::function throws std::bad_function_call.
        if (HasCurrentRow() && ManageUserGrouping)
            ManageUserGrouping(DataSource()->FieldByName(QStringLiteral("UserGroupingID")).AsInteger());
    });
    // Starts disabled; the step appended to actRefreshControls enables it once there is a current
    // row.
    actManage->SetEnabled(false);
    tbMain->addSeparator();
    tbMain->addAction(actManage);
    // Refresh of the controls: the base step, then Manage follows the current row.
    actRefreshControls->AppendToExecute([this] { UpdateManage(); });
}

void TfmViewUserGroupings::AfterConstruction()
{
    TfmDBSearchableSelect::AfterConstruction();
    ResourceHelper::AddActionImages(ImageList)(actManage, QStringLiteral("UserGroup"));
}

void TfmViewUserGroupings::UpdateManage() { actManage->SetEnabled(HasCurrentRow()); }

TfmDBSearchableDef TfmViewUserGroupings::GetDefinition() const
{
    // The key field named here is the one the Manage action reads from the current row, so the two
    // strings must stay the same.
    return {DataInterfaceClassOf<TOrvoUserGroupings>(), FormDBEditClassOf<TfmUserGrouping>(), QStringLiteral("UserGroupingID")};
}

// Never used as a picker.
TfmDBSearchableSelectDef TfmViewUserGroupings::GetSelectDefinition() const { return {}; }

std::vector<TDBGridColumn> TfmViewUserGroupings::GetGridColumns() const
{
    return {{QStringLiteral("Description"), QStringLiteral("Description"), 300}};
}
