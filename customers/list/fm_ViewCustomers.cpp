/*
 * Lists customers in the searchable base's grid and lets callers use the same window as a picker.
 * Most filters are passed straight to the TOrvoCustomers data module; the company is held by the
 * picker frame instead and copied to the module at each RefreshData. The functions at the end
 * create the window, show it modally and hand over the chosen customers only when it closes with
 * mrOk.
 */
#include "fm_ViewCustomers.h"
#include "core/domain/un_Identity.h"
#include "customers/front/un_OrvoCustomers.h"
#include "parties/pickers/fr_SelectCompanyIncludeSelectAll.h"
#include "platform/data/DataSet.h"
#include "shell/base/un_SecureAction.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <memory>

namespace {

// The user-permission window picks among the customers a person owns.
constexpr int OwnerColumnID = 0;

} // namespace

TfmViewCustomers::TfmViewCustomers(QWidget* AOwner) : TfmDBSearchableSelect(AOwner)
{
    setObjectName(QStringLiteral("fmViewCustomers"));
    setWindowTitle(QStringLiteral("View Customers"));
    setSizeGripEnabled(true);
    resize(900, 520);
    // Created in the constructor because callers preset the company before the window is shown,
    // and both company accessors go through this frame.
    frSelectCompany = TfrBasic::Create<TfrSelectCompanyIncludeSelectAll>(SecondaryPanel());
    SecondaryLayout()->addWidget(frSelectCompany);
    SecondaryLayout()->addStretch(1);
    actEditRec->SetSecurityID(1);
    actInsertRec->SetSecurityID(2);
}

TfmDBSearchableDef TfmViewCustomers::GetDefinition() const
{
    return {DataInterfaceClassOf<TOrvoCustomers>(), CustomerEditFormClass, QStringLiteral("CustID")};
}

TfmDBSearchableSelectDef TfmViewCustomers::GetSelectDefinition() const { return {QStringLiteral("AcctName")}; }

std::vector<TDBGridColumn> TfmViewCustomers::GetGridColumns() const
{
    return {{QStringLiteral("AcctNo"), QStringLiteral("A/c No"), 80},
            {QStringLiteral("AcctName"), QStringLiteral("A/c Name"), 220},
            {QStringLiteral("U_OwnerName"), QStringLiteral("Owner Name"), 150},
            {QStringLiteral("Address"), QStringLiteral("Address"), 200},
            {QStringLiteral("EmailAddr"), QStringLiteral("E-mail"), 180}};
}

// The base fills the search columns first; the extra caption then goes to position 0 of both the
// column list and the box. Both have to shift together: what stood at 0 is at 1 in each
// afterwards.
void TfmViewCustomers::InitSearchColumns()
{
    TfmDBSearchableSelect::InitSearchColumns();
    GetSearchColumns().prepend(AcctNameNoCaption);
    // Inserting an entry and changing the index would make the box emit its change signals while
    // it is still being set up. The blocker holds them back until the function returns.
    const QSignalBlocker blocker(cboSearchColumns);
    cboSearchColumns->insertItem(0, AcctNameNoCaption);
    cboSearchColumns->setCurrentIndex(0);
}

// No grid column carries the name-or-number caption, so it is translated here to its own search
// column; the base resolves the other captions.
QString TfmViewCustomers::GetDBSearchColumn() const
{
    if (GetSearchColumn() == AcctNameNoCaption)
        return AcctNameNoColumn;
    return TfmDBSearchableSelect::GetDBSearchColumn();
}

void TfmViewCustomers::RefreshData()
{
    // Overwrites whatever company the module held. A caller therefore has to preset the company
    // through this window's SetFilterCompanyID, as a value set on Customers() directly is lost at
    // the next refresh.
    Customers().SetFilterCompanyID(GetFilterCompanyID());
    TfmDBSearchableSelect::RefreshData();
}

// Unchecked cast, valid as long as GetDefinition names TOrvoCustomers as the data class.
TOrvoCustomers& TfmViewCustomers::Customers() const { return static_cast<TOrvoCustomers&>(*DataModule()); }

// The accessors from here to the country filter keep nothing in the window. The setters do not
// call RefreshData themselves, so presets belong before the window is shown.
int TfmViewCustomers::GetFilterContactID() const { return Customers().GetFilterContactID(); }
void TfmViewCustomers::SetFilterContactID(int Value) { Customers().SetFilterContactID(Value); }
int TfmViewCustomers::GetFilterUserID() const { return Customers().GetFilterUserID(); }
void TfmViewCustomers::SetFilterUserID(int Value) { Customers().SetFilterUserID(Value); }
int TfmViewCustomers::GetFilterUserColID() const { return Customers().GetFilterUserColID(); }
void TfmViewCustomers::SetFilterUserColID(int Value) { Customers().SetFilterUserColID(Value); }
int TfmViewCustomers::GetFilterOfficeID() const { return Customers().GetFilterOfficeID(); }
void TfmViewCustomers::SetFilterOfficeID(int Value) { Customers().SetFilterOfficeID(Value); }
int TfmViewCustomers::GetFilterCustTypeID() const { return Customers().GetFilterCustTypeID(); }
void TfmViewCustomers::SetFilterCustTypeID(int Value) { Customers().SetFilterCustTypeID(Value); }
int TfmViewCustomers::GetFilterCountryID() const { return Customers().GetFilterCountryID(); }
void TfmViewCustomers::SetFilterCountryID(int Value) { Customers().SetFilterCountryID(Value); }

int TfmViewCustomers::GetFilterCompanyID() { return frSelectCompany->GetItems()->GetSelectedID(); }

// Moves the picker only; the module learns of the company at the next RefreshData.
void TfmViewCustomers::SetFilterCompanyID(int Value)
{
    ISelectableIdStrListPtr items = frSelectCompany->GetItems();
    if (Value == -1) {
        // "<all>" carries -1 and comes first.
        items->SelectFirst();
        return;
    }
    // SelectID requires this argument, but only the selection it makes matters here.
    IIdentityDescriptionPtr item;
    items->SelectID(Value, item);
}

void TfmViewCustomers::SetAllowEditCompany(bool Value)
{
    FAllowEditCompany = Value;
    frSelectCompany->SetComboBoxReadOnly(!Value);
}

// The row is tested before a field is read, here and in the two methods below.
QString TfmViewCustomers::SelectedAcctNo() const
{
    return HasCurrentRow() ? DataSource()->FieldByName(QStringLiteral("AcctNo")).AsString() : QString();
}

int TfmViewCustomers::SelectedCustCategoryStatusID() const
{
    return HasCurrentRow() ? DataSource()->FieldByName(QStringLiteral("CustCategoryStatusID")).AsInteger() : -1;
}

int TfmViewCustomers::SelectedCustOfficeID() const
{
    return HasCurrentRow() ? DataSource()->FieldByName(QStringLiteral("OfficeID")).AsInteger() : -1;
}

// On cancel CustID keeps its value, so callers have to go by the result and not by the ID.
bool PickCustomerFromCustomerList(int& CustID)
{
    std::unique_ptr<TfmViewCustomers> list(TfmBasic::Create<TfmViewCustomers>());
    if (list->ShowModal() != ui::ModalResult::mrOk)
        return false;
    CustID = list->GetSelectedID();
    return true;
}

bool PickCustomersOfUserFromCustomerList(int UserContactID, TOrvoIDStringList& Chosen)
{
    std::unique_ptr<TfmViewCustomers> list(TfmBasic::Create<TfmViewCustomers>());
    // The two filters work as a pair: the first says which person, the second in which column that
    // person is looked for, here the owner's.
    list->SetFilterUserID(UserContactID);
    list->SetFilterUserColID(OwnerColumnID);
    if (list->ShowModal() != ui::ModalResult::mrOk)
        return false;
    list->GetSelectedItems(Chosen);
    return true;
}

bool PickCustomerAccountsFromCustomerList(QList<TCustGroupSeams::TPickedAccount>& Accounts)
{
    std::unique_ptr<TfmViewCustomers> list(TfmBasic::Create<TfmViewCustomers>());
    if (list->ShowModal() != ui::ModalResult::mrOk)
        return false;
    TOrvoIDStringList numbers;
    TOrvoIDStringList names;
    // Both calls read the same selection keyed by CustID, once with the number and once with the
    // name as description. The loop below pairs them by index, so both lists must have the same
    // order.
    list->GetSelectedItems(QStringLiteral("CustID"), QStringLiteral("AcctNo"), numbers);
    list->GetSelectedItems(QStringLiteral("CustID"), QStringLiteral("AcctName"), names);
    // Cleared only after OK, so a cancelled pick leaves the caller's earlier accounts in place.
    Accounts.clear();
    for (int i = 0; i < numbers.Count(); ++i)
        Accounts.append({numbers.GetDescriptionValue(i), names.GetDescriptionValue(i)});
    return true;
}
