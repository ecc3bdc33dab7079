/*
 * Builds the edit and list windows for account codes and for their groups on shared base forms,
 * which learn from the definition structs which data class, interface and edit form to use. The
 * account code editor implements IOrvoAccountCode itself, so its getters and setters work straight
 * on the controls, and copying a record into the form fills them. The group combo comes from the
 * registry's cache: the editor fills it on first use, the list window in its constructor. The list
 * window hands the chosen group to its data module before each refresh.
 */
#include "fm_AccountCodes.h"
#include "core/lists/un_IDStringList.h"
#include "core/lists/un_OrvoLists.h"
#include "core/registry/un_Registry.h"
#include "core/registry/un_RegistryItems.h"
#include "core/session/un_Default.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"
#include "platform/ui/ui_NullDateTimePicker.h"
#include "shell/base/fr_basic.h"
#include "shell/base/un_SecureAction.h"
#include "shell/frames/un_ElDTPNullDateTime.h"
#include "platform/ui/ui_Boundary.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

// Every group of the registry's cache as (description, ID) items.
void FillGroups(QComboBox& Combo)
{
    // A null list from the registry leaves the combo empty, and entries that are not an
    // IIdentityDescription are skipped. Qt selects the first item added to an empty combo, so
    // callers that want no group preselected must set the index to -1 afterwards.
    IOwnedItemListPtr groups;
    TOrvoRegistry::getInstance().getGroupAccountCodes(groups);
    Combo.clear();
    for (int i = 0; groups && i < groups->Count(); ++i)
        if (const auto group = std::dynamic_pointer_cast<IIdentityDescription>(groups->Item(i)))
            Combo.addItem(group->getDescription(), group->getId());
}

// Without the index test an empty selection would read as 0, because an invalid QVariant converts
// to 0.
int SelectedID(const QComboBox& Combo) { return Combo.currentIndex() < 0 ? -1 : Combo.currentData().toInt(); }

} // namespace

TfmAccountCode::TfmAccountCode(QWidget* AOwner) : TfmBasicDBEdit(AOwner)
{
    setObjectName(QStringLiteral("fmAccountCode"));
    setWindowTitle(QStringLiteral("Account Code"));
    actSave->SetSecurityID(AccountCodeForms::AccountCodeSecurityID);
    actShowAccountCodeGroups = NewSecureAction(ActionList1, "actShowAccountCodeGroups", QStringLiteral("&Group: "), {},
                                               AccountCodeForms::AccountCodeSecurityID, [this] { ShowAccountCodeGroups(); });

    using namespace ui::layout;
    // The layout builder creates the controls and stores them through the member addresses, so no
    // line above may use them. The date box starts unticked, which stands for "no billing date".
    Form{{"&Description:", Edit{&edtDescription, "edtDescription"}.Setup([](QLineEdit& e) { e.setMaxLength(50); })},
         {"S&hort Desc:", Edit{&edtShortDesc, "edtShortDesc"}.Setup([](QLineEdit& e) { e.setMaxLength(30); })},
         {"Billing Date:", Widget{&dtpBillingDate, "dtpBillingDate"}.Setup([](ui::NullDateTimePicker& p) {
              p.SetDisplayFormat(QStringLiteral("yyyy/MM/dd"));
              p.SetShowCheckBox(true);
              p.SetChecked(false);
          })},
         {ToolButton{&btnGroup, "btnGroup", QStringLiteral("&Group: ")}, Combo{&cboGroup, "cboGroup"}}}
        .AddTo(MainLayout());
    // Has to follow the form's building, which sets btnGroup. The button then takes its text from
    // the action and runs ShowAccountCodeGroups on a click.
    btnGroup->setDefaultAction(actShowAccountCodeGroups);
}

TfmBasicDBEditDef TfmAccountCode::GetDefinition() const
{
    return {DataInterfaceClassOf<TOrvoAccountCodes>(), IOrvoAccountCode::IID};
}

void TfmAccountCode::SetID(int Value)
{
    TfmBasicDBEdit::SetID(Value);
    // An ID of 0 or below is a record not stored yet: SetID(-1) leaves the date open, SetID(12)
    // locks it.
    dtpBillingDate->setEnabled(Value <= 0);
}

void TfmAccountCode::Copy_(const IOrvoPersistentObject& Source)
{
    TfmBasicDBEdit::Copy_(Source);
    // A source of another type gets only the base class's copy; the controls keep their values.
    if (const auto* src = dynamic_cast<const IOrvoAccountCode*>(&Source))
        CopyOrvoAccountCode(*src, *this);
}

QString TfmAccountCode::GetDescription() const { return edtDescription->text(); }
void TfmAccountCode::SetDescription(const QString& Value) { edtDescription->setText(Value); }
QString TfmAccountCode::GetShortDescription() const { return edtShortDesc->text(); }
void TfmAccountCode::SetShortDescription(const QString& Value) { edtShortDesc->setText(Value); }

void TfmAccountCode::EnsureGroups()
{
    if (FGroupsLoaded)
        return;
    // Set even when the registry gives no groups, so an empty combo is not filled again until
    // ShowAccountCodeGroups clears the flag.
    FGroupsLoaded = true;
    FillGroups(*cboGroup);
    cboGroup->setCurrentIndex(-1);
}

int TfmAccountCode::GetGroupID() const
{
    // The getter is const but may be the first to need the groups, and filling the combo changes
    // the form.
    const_cast<TfmAccountCode*>(this)->EnsureGroups();
    return SelectedID(*cboGroup);
}

void TfmAccountCode::SetGroupID(int Value)
{
    EnsureGroups();
    // findData gives -1 for an ID the combo does not hold, which clears the selection; GetGroupID
    // then returns -1.
    cboGroup->setCurrentIndex(cboGroup->findData(Value));
}

INullDateTimePtr TfmAccountCode::GetBillingDate() const
{
    auto value = std::make_shared<TNullDateTime>();
    // The time is set to midnight, so the value carries the day alone. With the box unticked the
    // new value is returned as constructed.
    if (dtpBillingDate->Checked())
        value->SetDateTime(false, rtl::FromQDateTime(QDateTime(dtpBillingDate->Date(), QTime(0, 0))));
    return value;
}

void TfmAccountCode::SetBillingDate(const INullDateTimePtr& Value)
{
    // A missing object and an object holding null mean the same here. The picker then keeps its
    // old date, but unticked, so GetBillingDate does not read it.
    const bool isNull = !Value || Value->GetIsNull();
    if (!isNull)
        dtpBillingDate->SetDateTime(rtl::ToQDateTime(Value->GetDateTime()));
    // Comes last so that the box follows isNull, whatever setting the date did to it.
    dtpBillingDate->SetChecked(!isNull);
}

void TfmAccountCode::ShowAccountCodeGroups()
{
    // Owned here, so the list window lives until its selection has been read at the end of the
    // method.
    std::unique_ptr<TfmViewAccountCodeGroups> groups(TfmBasic::Create<TfmViewAccountCodeGroups>());
    if (groups->ShowModal() != ui::ModalResult::mrOk)
        return;
    // A group added in the list is not in the registry's copy yet.
    FGroupsLoaded = false;
    // Refilling clears the selection and drops items added by hand. If group 9 was just created,
    // findData(9) is -1, so it is added from the list window's own text and ID before it is
    // selected.
    EnsureGroups();
    if (cboGroup->findData(groups->GetSelectedID()) < 0)
        cboGroup->addItem(groups->GetSelectedText(), groups->GetSelectedID());
    cboGroup->setCurrentIndex(cboGroup->findData(groups->GetSelectedID()));
}

TfmViewAccountCodes::TfmViewAccountCodes(QWidget* AOwner) : TfmDBSearchableSelect(AOwner)
{
    setObjectName(QStringLiteral("fmViewAccountCodes"));
    setWindowTitle(QStringLiteral("View Account Codes"));
    using namespace ui::layout;
    Row{Label{&lblGroup, "lblGroup", "&Group:"}.Buddy(&cboGroup), Combo{&cboGroup, "cboGroup"}.MinWidth(200), Stretch()}
        .AddTo(SecondaryLayout());
    FillGroups(*cboGroup);
    cboGroup->setCurrentIndex(-1);
    // Qt sends activated for a user's choice only, so RefreshData can set the default group
    // without starting another refresh.
    ui::Connect(cboGroup, &QComboBox::activated, this, [this] { TfrBasic::ExecuteAction(actRefresh); });
    actEditRec->SetSecurityID(AccountCodeForms::AccountCodeSecurityID);
    actInsertRec->SetSecurityID(AccountCodeForms::AccountCodeSecurityID);
}

TfmDBSearchableDef TfmViewAccountCodes::GetDefinition() const
{
    return {DataInterfaceClassOf<TOrvoAccountCodes>(), FormDBEditClassOf<TfmAccountCode>(), QStringLiteral("AccID")};
}

TfmDBSearchableSelectDef TfmViewAccountCodes::GetSelectDefinition() const { return {QStringLiteral("Description")}; }

std::vector<TDBGridColumn> TfmViewAccountCodes::GetGridColumns() const
{
    return {{QStringLiteral("Description"), QStringLiteral("Description"), 200},
            {QStringLiteral("ShortDesc"), QStringLiteral("Short Description"), 120},
            {QStringLiteral("billingDate"), QStringLiteral("Billing Date"), 120}};
}

int TfmViewAccountCodes::GetGroupID() const { return SelectedID(*cboGroup); }

void TfmViewAccountCodes::RefreshData()
{
    // Replaces only an empty selection, so a group the user picked stays. If the default group is
    // not in the combo, the index stays -1 and the group passed on is -1.
    if (cboGroup->currentIndex() < 0) {
        const int group = GetOrvoDefaults()->DefaultAccountCodeGroupID();
        cboGroup->setCurrentIndex(cboGroup->findData(group));
    }
    // The cast relies on GetDefinition naming TOrvoAccountCodes as the data class. The group must
    // be set before the base class refreshes, or the rows would be those of the previous group.
    static_cast<TOrvoAccountCodes&>(*DataModule()).SetGroupID(GetGroupID());
    TfmDBSearchableSelect::RefreshData();
}

TfmAccountCodeGroup::TfmAccountCodeGroup(QWidget* AOwner)
    : TfmLookupEdit({QStringLiteral("Account Code Group"), QStringLiteral("&Description:"),
                     DataInterfaceClassOf<TOrvoAccountCodeGroups>(), IOrvoAccountCodeGroup::IID},
                    AOwner)
{
    setObjectName(QStringLiteral("fmAccountCodeGroup"));
    actSave->SetSecurityID(AccountCodeForms::GroupSaveSecurityID);
}

TfmViewAccountCodeGroups::TfmViewAccountCodeGroups(QWidget* AOwner)
    : TfmViewLookup({QStringLiteral("View Account Code Groups"), DataInterfaceClassOf<TOrvoAccountCodeGroups>(),
                     FormDBEditClassOf<TfmAccountCodeGroup>(), QStringLiteral("GroupID"),
                     {{QStringLiteral("Description"), QStringLiteral("Description"), 300}}, QStringLiteral("Description")},
                    AOwner)
{
    setObjectName(QStringLiteral("fmViewAccountCodeGroups"));
    // Editing from this list is tied to another right than saving in TfmAccountCodeGroup, so a
    // change to one does not carry over to the other.
    actEditRec->SetSecurityID(AccountCodeForms::GroupListSecurityID);
    actInsertRec->SetSecurityID(AccountCodeForms::GroupListSecurityID);
}
