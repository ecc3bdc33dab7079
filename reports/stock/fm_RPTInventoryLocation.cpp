/*
 * Builds the option form for the inventory location report and turns its controls into a filled
 * report object. The constructor creates the controls, then AfterConstruction loads the lists
 * behind the combo boxes and sets the first choices. Each combo box is paired with an ID list in
 * the same order, so a getter reads the chosen position and looks up the ID there; -1 means no
 * filter. Permission checks and the "Hide Units column" box both decide whether the price group is
 * open, so both go through UpdatePriceGroup. NewReport checks the purchase dates and then passes
 * the getters' values to the report.
 */
#include "fm_RPTInventoryLocation.h"
#include "core/controls/un_RadioGroup.h"
#include "core/domain/un_Exceptions.h"
#include "core/domain/un_Identity.h"
#include "core/registry/un_Registry.h"
#include "core/session/un_Global.h"
#include "core/session/un_Orvo.h"
#include "inventory/stock/dm_Stocks.h"
#include "inventory/stockforms/fm_ViewStocks.h"
#include "parties/custgroups/un_OrvoCust.h"
#include "parties/pickers/fr_Company.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"
#include "platform/ui/ui_NullDateTimePicker.h"
#include "platform/ui/ui_TreeControl.h"
#include "shell/base/un_SecureAction.h"
#include "shell/frames/fr_SelectAccount.h"
#include "shell/frames/fr_YesNoBoth.h"
#include "shell/users/un_Users.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kAll = QStringLiteral("<all>");

// A registry lookup as ID and description pairs behind "<all>".
void FillFromRegistry(TOrvoIDStringList& List, void (TOrvoRegistry::*Getter)(IOwnedItemListPtr&))
{
    // Clearing first lets the same list be filled again without doubling its entries.
    List.Clear();
    IOwnedItemListPtr items;
    (TOrvoRegistry::getInstance().*Getter)(items);
    // A null result leaves just "<all>" in the list, and items that do not offer
    // IIdentityDescription are skipped.
    if (items)
        for (int i = 0; i < items->Count(); ++i)
            if (auto item = std::dynamic_pointer_cast<IIdentityDescription>(items->Item(i)))
                List.Add(item->getDescription(), item->getId());
    // Goes in at index 0 after the loop, moving the loaded entries down by one. Its ID of -1 is
    // what the getters return for "no filter".
    List.Insert(kAll, -1, 0);
}

// Shows the list with the entry of that ID chosen, "<all>" when no entry has it.
void ShowList(QComboBox& Combo, const TOrvoIDStringList& List, int ID)
{
    // The combo box must hold the entries before an index can be chosen. It takes them in list
    // order, which ChosenID relies on.
    List.AssignTo(Combo);
    const int at = List.GetIndexOfID(ID);
    Combo.setCurrentIndex(at < 0 ? 0 : at);
}

// Reads the combo box position as an index into the list it was filled from. An empty choice or an
// index past the end gives -1, the same as "<all>".
int ChosenID(const QComboBox& Combo, const TOrvoIDStringList& List)
{
    const int index = Combo.currentIndex();
    return index < 0 || index >= List.Count() ? -1 : List.GetObjectID(index);
}

// Gives -1 when there is no database session or the current user is not an IOrvoUser. ShowList
// then selects "<all>", since that entry carries -1.
int CurrentUserOfficeID()
{
    if (!OrvoGlobals().HasDBOrvo())
        return -1;
    const auto user = std::dynamic_pointer_cast<IOrvoUser>(OrvoGlobals().DBOrvo().getCurrentUser());
    return user ? user->GetOfficeID() : -1;
}

TRadioGroup* NewRadioGroup(QWidget* Parent, const char* Name, const QString& Title, const QStringList& Items)
{
    auto* g = new TRadioGroup(Parent);
    g->setObjectName(QString::fromLatin1(Name));
    g->setTitle(Title);
    for (const QString& item : Items)
        g->Items().Add(item);
    g->ItemsChanged();
    // The first item is chosen after all items are in, so a new group starts with a selection.
    g->SetItemIndex(0);
    return g;
}

// The pointer returned is never null. For an unticked picker it holds a TNullDateTime left as
// constructed, and the date still shown in the picker is ignored.
INullDateTimePtr NullDateOf(const ui::NullDateTimePicker& Picker)
{
    auto d = std::make_shared<TNullDateTime>();
    if (Picker.Checked())
        d->SetDateTime(false, rtl::FromQDate(Picker.Date()));
    return d;
}

} // namespace

TfmRPTInventoryLocation::TfmRPTInventoryLocation(QWidget* AOwner) : TfmRPTBasic(AOwner)
{
    using namespace ui::layout;
    setObjectName(QStringLiteral("fmRPTInventoryLocation"));
    setWindowTitle(QStringLiteral("Inventory Location"));
    // Ties the price choice to permission 245. UpdatePriceGroup reads the action's two flags to
    // open or lock the group.
    secaPriceToShow = NewSecureAction(this, "secaPriceToShow", QStringLiteral("Price to show:"), {}, PriceSecurityID);

    // The layout below takes these frames and groups by pointer value, so they must exist before
    // it is built. Controls passed by address, such as cboCustType, are created by the layout
    // itself.
    frAccount = TfrBasic::Create<TfrSelectAccount>(this);
    frAccount->setObjectName(QStringLiteral("frAccount"));
    frAccount->lblCustomer->setText(QStringLiteral("Account: "));
    frCompany = TfrBasic::Create<TfrCompany>(this);
    frCompany->setObjectName(QStringLiteral("frCompany"));
    rgInTransit = TfrBasic::Create<TfrYesNoBoth>(this);
    rgObsolete = TfrBasic::Create<TfrYesNoBoth>(this);
    rgFaulty = TfrBasic::Create<TfrYesNoBoth>(this);
    rgInTransit->setObjectName(QStringLiteral("rgInTransit"));
    rgObsolete->setObjectName(QStringLiteral("rgObsolete"));
    rgFaulty->setObjectName(QStringLiteral("rgFaulty"));
    rgInTransit->rgrYesNoBoth->setTitle(QStringLiteral(" In Transit "));
    rgObsolete->rgrYesNoBoth->setTitle(QStringLiteral("Obsolete"));
    rgFaulty->rgrYesNoBoth->setTitle(QStringLiteral("Faulty"));
    rgCompanyOf = NewRadioGroup(this, "rgCompanyOf", QStringLiteral("Company of:"), {QStringLiteral("Account"), QStringLiteral("Inventory Item")});
    // The order of the items matters: GetPriceToShow maps index 0 to Retail and 1 to Cost, and
    // other code casts TPriceToShow straight to an index. Reordering the items means changing
    // both.
    rgPriceToShow =
        NewRadioGroup(this, "rgPriceToShow", QStringLiteral("Price to show:"), {QStringLiteral("Retail:"), QStringLiteral("Cost:"), QStringLiteral("None:")});

    tvDetailLevel = new ui::TreeControl(this);
    tvDetailLevel->setObjectName(QStringLiteral("tvDetailLevel"));
    tvDetailLevel->SetShowCheckboxes(true);
    // The levels are nested, but each is ticked on its own, so a parent can be off while its child
    // stays on.
    tvDetailLevel->SetCheckPropagation(false);
    tvDetailLevel->setHeaderHidden(true);
    // Each new item becomes the parent of the next, which gives one chain: offices, locations,
    // stock descriptions, serial numbers. The array holds the members' addresses so that the loop
    // can fill them in.
    ui::TreeItem* parent = nullptr;
    for (ui::TreeItem** level : {&tnOffices, &tnLocations, &tnStockDescription, &tnInventoryItem}) {
        *level = tvDetailLevel->AddItem(parent);
        (*level)->SetChecked(true);
        parent = *level;
    }
    tnOffices->SetText(QStringLiteral("Office(s)"));
    tnLocations->SetText(QStringLiteral("Location (Account)"));
    tnStockDescription->SetText(QStringLiteral("Inventory Items(s)"));
    tnInventoryItem->SetText(QStringLiteral("Serial No(s)"));
    // The serial number level is the end of the chain and has no children to expand.
    for (ui::TreeItem* level : {tnOffices, tnLocations, tnStockDescription})
        level->SetExpanded(true);

    const auto date = [](ui::NullDateTimePicker& Picker) {
        Picker.SetShowCheckBox(true);
        Picker.SetDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    };
    Column{Form{{frAccount},
                {"Customer Type:", Combo{&cboCustType, "cboCustType"}},
                {"Office:", Combo{&cboOffice, "cboOffice"}},
                {"Stock:  ", Row{Edit{&edtStock, "edtStock"}.ReadOnly().Grow(1),
                                 ToolButton{&btnClearStock, "btnClearStock", "X", [this] { SetStock(-1, {}); }}.Hint("Clear"),
                                 ToolButton{&btnSelectStock, "btnSelectStock", "...", [this] { PickStock(); }}.Hint("Select Stock")}
                                 .Margins(0)
                                 .Spacing(2)},
                {"Classification:", Combo{&cboClassification, "cboClassification"}},
                {frCompany},
                {"Supplier: ", Combo{&cboSupplier, "cboSupplier"}},
                {"Date Purchased: ", Row{Widget{&dtpPurchaseFrom, "dtpPurchaseFrom"}.Setup(date), "to",
                                         Widget{&dtpPurchaseTo, "dtpPurchaseTo"}.Setup(date), Stretch()}
                                         .Margins(0)}},
           Row{rgInTransit, rgObsolete, rgFaulty, Stretch()}.Margins(0),
           Row{Form{{"Detail Level: ", tvDetailLevel}}.Grow(1), Column{rgCompanyOf, rgPriceToShow, Stretch()}.Margins(0)}.Margins(0).Grow(1),
           Check{&chkHideUnits, "chkHideUnits", "Hide Units column", [this] { HideUnitsChanged(); }}}
        .Margins(4)
        .AttachTo(this);
    // An empty edit shows "<all>" as a placeholder. This has to follow the layout, which creates
    // edtStock.
    frAccount->elBtnEditAccount->setPlaceholderText(kAll);
    edtStock->setPlaceholderText(kAll);
    ResourceHelper::ControlImageListIndex(ImageList)({frAccount->btnClear, btnClearStock}, QStringLiteral("Delete"));
    // The range is preset from the first of the month to today, for example the 1st to the 17th
    // when opened on the 17th. Both pickers are then unticked, so it filters nothing until the
    // user ticks them.
    dtpPurchaseFrom->SetDate(QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1));
    dtpPurchaseTo->SetDate(QDate::currentDate());
    dtpPurchaseFrom->SetChecked(false);
    dtpPurchaseTo->SetChecked(false);
}

TfmRPTInventoryLocation::~TfmRPTInventoryLocation() = default;

void TfmRPTInventoryLocation::AfterConstruction()
{
    TfmRPTBasic::AfterConstruction();
    FillFromRegistry(FCustTypes, &TOrvoRegistry::getCustomerTypes);
    // If the registry has no customer type 5, ShowList falls back to "<all>".
    ShowList(*cboCustType, FCustTypes, DefaultCustTypeID);
    FillFromRegistry(FOffices, &TOrvoRegistry::getOffices);
    // Must come before the price default at the end, which reads the office back from this combo
    // box.
    ShowList(*cboOffice, FOffices, CurrentUserOfficeID());
    FillFromRegistry(FClassifications, &TOrvoRegistry::getStockClassifications);
    ShowList(*cboClassification, FClassifications, -1);
    // Suppliers come from the stock service and not the registry, so the steps of FillFromRegistry
    // are repeated here with another label.
    FSuppliers.Clear();
    auto suppliers = std::make_shared<TOrvoCustList>();
    TOrvoStocks().LoadAllSuppliers(suppliers);
    // The label joins name and number, for example "Acme(1001)". Giving both texts to one arg call
    // keeps a "%2" inside a name from being replaced.
    for (int i = 0; i < suppliers->Count(); ++i)
        if (auto s = std::dynamic_pointer_cast<IOrvoCust>(suppliers->Item(i)))
            FSuppliers.Add(QStringLiteral("%1(%2)").arg(s->GetAccountName(), s->GetAccountNo()), s->GetCustID());
    FSuppliers.Insert(kAll, -1, 0);
    ShowList(*cboSupplier, FSuppliers, -1);
    frCompany->Load(true);
    frCompany->SetCompanyID(-1);
    // Opens on Retail for office 6 and on None for the others. It is worked out once here, so
    // choosing another office later leaves the price choice alone.
    rgPriceToShow->SetItemIndex(int(GetOfficeID() == RetailOfficeID ? TPriceToShow::Retail : TPriceToShow::None));
}

void TfmRPTInventoryLocation::CheckViewPerm()
{
    // The base check runs first, and the price group is then brought in line with the permission.
    TfmRPTBasic::CheckViewPerm();
    UpdatePriceGroup();
}

void TfmRPTInventoryLocation::UpdatePriceGroup()
{
    // A null group means the constructor has not created it yet, so there is nothing to lock.
    if (!rgPriceToShow)
        return;
    const bool granted = secaPriceToShow->GetAllowEnabled() && secaPriceToShow->GetAllowVisible();
    // Both permission flags must be set and "Hide Units column" unticked. Clearing that box
    // therefore does not open the prices to a user without the permission.
    rgPriceToShow->setEnabled(granted && !chkHideUnits->isChecked());
}

// Unticking only unlocks the two controls and does not bring back the earlier choices. With Retail
// chosen, ticking the box sets None, and None stays after it is unticked.
void TfmRPTInventoryLocation::HideUnitsChanged()
{
    const bool hide = chkHideUnits->isChecked();
    if (hide) {
        tnInventoryItem->SetChecked(false);
        rgPriceToShow->SetItemIndex(int(TPriceToShow::None));
    }
    tnInventoryItem->SetCheckBoxEnabled(!hide);
    UpdatePriceGroup();
}

void TfmRPTInventoryLocation::SetStock(int StockID, const QString& Description)
{
    FStockID = StockID;
    // For -1 the description is dropped, so that the empty edit shows its "<all>" placeholder.
    edtStock->setText(StockID == -1 ? QString() : Description);
}

void TfmRPTInventoryLocation::PickStock()
{
    // The unique_ptr deletes the picker at the end of this method, so the ID and text are read
    // while it still exists. Closing it without OK keeps the earlier stock.
    std::unique_ptr<TfmViewStocks> stocks(TfmBasic::Create<TfmViewStocks>(this));
    if (stocks->ShowModal() == ui::ModalResult::mrOk)
        SetStock(stocks->GetSelectedID(), stocks->GetSelectedText());
}

int TfmRPTInventoryLocation::GetCustID() const { return frAccount->GetCustID(); }
int TfmRPTInventoryLocation::GetCustTypeID() const { return ChosenID(*cboCustType, FCustTypes); }
int TfmRPTInventoryLocation::GetOfficeID() const { return ChosenID(*cboOffice, FOffices); }
int TfmRPTInventoryLocation::GetStockClassificationID() const { return ChosenID(*cboClassification, FClassifications); }
int TfmRPTInventoryLocation::GetCompanyID() const { return frCompany->GetCompanyID(); }
int TfmRPTInventoryLocation::GetSupplierCustID() const { return ChosenID(*cboSupplier, FSuppliers); }
TOrvoYesNoBoth TfmRPTInventoryLocation::GetInTransit() const { return rgInTransit->GetYesNoBoth(); }
TOrvoYesNoBoth TfmRPTInventoryLocation::GetObsolete() const { return rgObsolete->GetYesNoBoth(); }
TOrvoYesNoBoth TfmRPTInventoryLocation::GetFaulty() const { return rgFaulty->GetYesNoBoth(); }
INullDateTimePtr TfmRPTInventoryLocation::GetPurchaseDateFrom() const { return NullDateOf(*dtpPurchaseFrom); }
INullDateTimePtr TfmRPTInventoryLocation::GetPurchaseDateTo() const { return NullDateOf(*dtpPurchaseTo); }
bool TfmRPTInventoryLocation::GetShowOffices() const { return tnOffices->Checked(); }
bool TfmRPTInventoryLocation::GetShowLocations() const { return tnLocations->Checked(); }
bool TfmRPTInventoryLocation::GetShowStockDescription() const { return tnStockDescription->Checked(); }
bool TfmRPTInventoryLocation::GetShowInventoryItem() const { return tnInventoryItem->Checked(); }
// Index 1 is "Inventory Item"; "Account" or no selection gives false.
bool TfmRPTInventoryLocation::GetCompanyForInventory() const { return rgCompanyOf->ItemIndex() == 1; }
bool TfmRPTInventoryLocation::GetHideUnits() const { return chkHideUnits->isChecked(); }

TPriceToShow TfmRPTInventoryLocation::GetPriceToShow() const
{
    const int index = rgPriceToShow->ItemIndex();
    // An index other than 0 or 1, including -1 for no selection, reads as None, so prices are left
    // out when in doubt.
    return index == 0 ? TPriceToShow::Retail : index == 1 ? TPriceToShow::Cost : TPriceToShow::None;
}

std::unique_ptr<TrptInventoryLocation> TfmRPTInventoryLocation::NewReport()
{
    // The range is tested only when both ends are ticked. From the 10th to the 9th is refused, the
    // 10th to the 10th passes, and a single ticked end is passed on as an open range.
    if (dtpPurchaseFrom->Checked() && dtpPurchaseTo->Checked() && dtpPurchaseFrom->Date() > dtpPurchaseTo->Date())
        throw EOrvoException(PurchaseDatesReversedText);
    // The caller owns the report. If a setter throws, the unique_ptr frees it.
    std::unique_ptr<TrptInventoryLocation> r(TfmBasic::Create<TrptInventoryLocation>());
    r->SetCustID(GetCustID());
    r->SetCustTypeID(GetCustTypeID());
    r->SetInTransit(GetInTransit());
    r->SetOfficeID(GetOfficeID());
    r->SetStockID(GetStockID());
    r->SetShowOffices(GetShowOffices());
    r->SetShowLocations(GetShowLocations());
    r->SetShowStockDescription(GetShowStockDescription());
    r->SetShowInventoryItem(GetShowInventoryItem());
    r->SetObsolete(GetObsolete());
    r->SetFaulty(GetFaulty());
    r->SetStockClassificationID(GetStockClassificationID());
    r->SetCompanyID(GetCompanyID());
    r->SetSupplierCustID(GetSupplierCustID());
    r->SetPriceToShow(GetPriceToShow());
    r->SetPurchaseDateFrom(GetPurchaseDateFrom());
    r->SetPurchaseDateTo(GetPurchaseDateTo());
    r->SetCompanyForInventory(GetCompanyForInventory());
    r->SetHideUnits(GetHideUnits());
    return r;
}
