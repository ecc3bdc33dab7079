#include "fm_UserGrouping.h"
#include "shell/base/un_SecureAction.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_Layout.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

TfmUserGrouping::TfmUserGrouping(QWidget* AOwner) : TfmBasicDBEdit(AOwner)
{
    setObjectName(QStringLiteral("fmUserGrouping"));
    setWindowTitle(QStringLiteral("User Grouping"));
    const auto edit = [this](const char* Name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(Name));
        e->setMinimumWidth(280);
        return e;
    };
    edtDescription = edit("edtDescription");
    edtGroupTableName = edit("edtGroupTableName");
    edtLinkTableName = edit("edtLinkTableName");
    edtPrimaryKeyName = edit("edtPrimaryKeyName");
    edtLinkPrimaryKey = edit("edtLinkPrimaryKey");
    memHelp = new QPlainTextEdit(this);
    memHelp->setObjectName(QStringLiteral("memHelp"));
    memHelp->setReadOnly(true);
    memHelp->setPlainText(QStringLiteral(
        "Group Table Name: The name of the table that contains the User Groups for this User Grouping.\r\n"
        "Primary Key Name: The name of the primary key of the above table.\r\n"
        "Link Table Name: The name of the table that shows what User belongs to what Group.\r\n"
        "Link Primary Key: The name of the primary key of the above table."));
    actSave->SetSecurityID(98);
    using namespace ui::layout;
    MainLayout()->addLayout(Form{{"Description:", edtDescription},
                                 {"Group Table Name:", edtGroupTableName},
                                 {"Link Table Name:", edtLinkTableName},
                                 {"Primary Key Name:", edtPrimaryKeyName},
                                 {"Link Primary Key:", edtLinkPrimaryKey}}
                                .Build());
    MainLayout()->addWidget(memHelp, 1);
}

TfmBasicDBEditDef TfmUserGrouping::GetDefinition() const
{
    return {DataInterfaceClassOf<TOrvoUserGroupings>(), IOrvoUserGrouping::IID};
}

void TfmUserGrouping::Copy_(const IOrvoPersistentObject& Src)
{
    TfmBasicDBEdit::Copy_(Src);
    if (const auto* src = dynamic_cast<const IOrvoUserGrouping*>(&Src))
        CopyOrvoUserGrouping(*src, *this);
}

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
    actManage = new TSecureAction(QStringLiteral("&Manage"), ActionList);
    actManage->setObjectName(QStringLiteral("actManage"));
    actManage->SetSecurityID(99);
    actManage->SetEnabled(false);
    actManage->OnExecute = [this](TSecureAction&) {
        if (HasCurrentRow() && ManageUserGrouping)
            ManageUserGrouping(DataSource()->FieldByName(QStringLiteral("UserGroupingID")).AsInteger());
    };
    tbMain->addSeparator();
    tbMain->addAction(actManage);
    // Refresh of the controls: the base step, then Manage follows the current row.
    auto inherited = actRefreshControls->OnExecute;
    actRefreshControls->OnExecute = [this, inherited](TSecureAction& Sender) {
        if (inherited)
            inherited(Sender);
        UpdateManage();
    };
}

void TfmViewUserGroupings::AfterConstruction()
{
    TfmDBSearchableSelect::AfterConstruction();
    ResourceHelper::AddActionImages(ImageList)(actManage, QStringLiteral("UserGroup"));
}

void TfmViewUserGroupings::UpdateManage() { actManage->SetEnabled(HasCurrentRow()); }

TfmDBSearchableDef TfmViewUserGroupings::GetDefinition() const
{
    return {DataInterfaceClassOf<TOrvoUserGroupings>(), FormDBEditClassOf<TfmUserGrouping>(), QStringLiteral("UserGroupingID")};
}

// Never used as a picker.
TfmDBSearchableSelectDef TfmViewUserGroupings::GetSelectDefinition() const { return {}; }

std::vector<TDBGridColumn> TfmViewUserGroupings::GetGridColumns() const
{
    return {{QStringLiteral("Description"), QStringLiteral("Description"), 300}};
}
