/*
 * Drives an expiry search over contracts: the filter bar's choices become the arguments of one
 * search call, and the grid shows the data set that call fills. The constructor builds the bar,
 * fills the value list for the initial choice and sets the dates, but runs no search; Refresh does
 * that, binding the grid on its first run. The search object is shared by the value lists, the
 * grid, the enabling of actions and the reading of selected customers. Lists are fetched late, a
 * filter's values when it is first chosen and the services when their combo is opened.
 */
#include "fr_ContractExpireSearch.h"
#include "catalogue/services/un_OrvoServices.h"
#include "contracts/renewals/dm_ContractRenewalSearch.h"
#include "core/controls/kvxWriteToFile.h"
#include "core/controls/un_ControlData.h"
#include "core/session/un_Default.h"
#include "platform/data/DataSet.h"
#include "platform/data/Fields.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/ui_DataGrid.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_NullDateTimePicker.h"
#include "shell/base/fm_Basic.h"
#include "shell/base/un_SecureAction.h"
#include "shell/frames/un_ElDTPNullDateTime.h"
#include "platform/ui/ui_Boundary.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QPushButton>
#include <utility>

std::function<bool(int ContractID)> TfrContractExpireSearch::EditContractHook;

namespace {

const QString AllServices = QStringLiteral("<all>");

// The service list is filled when it is first opened.
class TServiceCombo : public QComboBox {
public:
    using QComboBox::QComboBox;
    // Runs on each opening of the list, so the callback itself must decide whether there is still
    // anything to load.
    std::function<void()> BeforePopup;
    void showPopup() override
    {
        // Called before the base class opens the list, so items added by the callback are already
        // there when it shows.
        if (BeforePopup)
            BeforePopup();
        QComboBox::showPopup();
    }
};

// Gives -1 both for an empty combo and for an item without an ID, so callers have a single value
// for no choice.
int SelectedID(const QComboBox& Combo)
{
    const QVariant id = Combo.currentIndex() < 0 ? QVariant() : Combo.currentData(OrvoIDRole);
    return id.isValid() ? id.toInt() : -1;
}

void ShowList(const TOrvoIDStringList& List, QComboBox& Combo)
{
    // Refilling changes the current index several times; blocked signals keep those interim
    // changes from reaching handlers.
    const QSignalBlocker block(&Combo);
    List.AssignTo(Combo);
    // The first entry becomes the choice, so whatever stands at place 0 is the default; an empty
    // list leaves nothing chosen.
    Combo.setCurrentIndex(Combo.count() > 0 ? 0 : -1);
}

} // namespace

TfrContractExpireSearch::TfrContractExpireSearch(QWidget* AOwner) : TfrBasic(AOwner)
{
    setObjectName(QStringLiteral("frContractExpireSearch"));
    TServiceCombo* services = nullptr;
    using namespace ui::layout;
    Column{Row{"Filter by:",
               Combo{&cbxFilterBy, "cbxFilterBy"}.Items(
                   {QStringLiteral("Owner"), QStringLiteral("Office"), QStringLiteral("ServicePerson"), QStringLiteral("<None>")}),
               Combo{&cbxFilterValue, "cbxFilterValue"}.MinWidth(160), "Service: ",
               Combo<TServiceCombo>{&services, "cbxService"}.MinWidth(160), "Expiry Date Range: from",
               Widget{&dtpFrom, "dtpFrom"}, "to", Widget{&dtpTo, "dtpTo"},
               Button{&btnRefresh, "btnRefresh", "Refresh", [this] { TfrBasic::ExecuteAction(actRefresh); }}, Stretch()},
           Widget{&dbgResults, "dbgResults"}.Grow(1)}
        .Margins(0)
        .AttachTo(this);
    // Several rows can be marked because GetSelectedCustList collects the customers of the whole
    // selection.
    dbgResults->SetMultiSelect(true);
    cbxService = services;
    services->BeforePopup = [this] { FillServices(); };
    cbxFilterBy->setCurrentIndex(-1);
    for (ui::NullDateTimePicker* picker : {dtpFrom, dtpTo}) {
        picker->SetShowCheckBox(true);
        picker->SetDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    }
    FFromDate = std::make_shared<TElDTPNullDateTime>(dtpFrom);
    FToDate = std::make_shared<TElDTPNullDateTime>(dtpTo);

    actSelect = TfmBasic::NewSecureAction(this, "actSelect", QStringLiteral("&Select"),
                                          QStringLiteral("Select current record and close form"));
    actSelect->SetVisible(false);
    actEdit = TfmBasic::NewSecureAction(this, "actEdit", QStringLiteral("&Edit"), QStringLiteral("Edit highlighted record"), 1,
                                        [this] { EditContract(); });
    actRefresh = TfmBasic::NewSecureAction(this, "actRefresh", QStringLiteral("Refresh"), {}, -1, [this] { Refresh(); });
    actSaveResults = TfmBasic::NewSecureAction(this, "actSaveResults", QStringLiteral("Save information to text file..."),
                                               QStringLiteral("Save grid information to a text file"), -1,
                                               [this] { WriteToFile->Execute(); });
    ResourceHelper::AddActionImages(FImages)(actRefresh, QStringLiteral("Refresh"));
    btnRefresh->setIcon(actRefresh->icon());

    // The save action above looks this member up only when it is run, so the writer may be created
    // after it; it needs the grid, which the layout has made by now.
    WriteToFile = TkvxWriteToFile::NewResultsWriter(this, dbgResults);

    dbgResults->addActions({actSelect, actEdit, actRefresh, actSaveResults});
    dbgResults->setContextMenuPolicy(Qt::ActionsContextMenu);
    // A double-click takes the same route as the menu's edit command, through the action.
    dbgResults->OnDblClick = [this](int, int) { TfrBasic::ExecuteAction(actEdit); };
    dbgResults->OnSelectionChanged = [this] { UpdateActions(); };

    // Connected after the index was set to -1 above, so the first value list does not come from
    // this signal but from the direct call below.
    ui::Connect(cbxFilterBy, &QComboBox::currentIndexChanged, this, [this] { ShowFilterValues(); });
    // Each date picker bounds the other: a start of 2024/03/10 stops the end from being set
    // earlier, and the next line does the reverse for the start.
    ui::Connect(dtpFrom, &ui::NullDateTimePicker::changed, this, [this] { dtpTo->SetMinimumDateTime(dtpFrom->DateTime()); });
    ui::Connect(dtpTo, &ui::NullDateTimePicker::changed, this, [this] { dtpFrom->SetMaximumDateTime(dtpTo->DateTime()); });

    ShowFilterValues();
    FServices.Add(AllServices, -1);
    ShowList(FServices, *cbxService);
    const rtl::TDateTime today = TOrvoDefaults::ServerToday();
    // The range starts as the whole current month by the server's date: on 2024/02/10 it runs from
    // 2024/02/01 to 2024/02/29. DateOf drops the time of day from the month's end.
    FFromDate->SetDateTime(false, rtl::StartOfTheMonth(today));
    FToDate->SetDateTime(false, rtl::DateOf(rtl::EndOfTheMonth(today)));
    UpdateActions();
}

TfrContractExpireSearch::~TfrContractExpireSearch()
{
    // The grid goes with the widgets, after the search it shows.
    dbgResults->SetDataSet(nullptr);
}

TdmContractRenewalSearch& TfrContractExpireSearch::Search()
{
    if (!FSearch)
        FSearch = std::make_unique<TdmContractRenewalSearch>();
    return *FSearch;
}

// Shifts the combo index by one so that no choice, index -1, becomes 0; "Office" at index 1
// becomes 2. The order of the combo's items is therefore part of the contract with the server.
int TfrContractExpireSearch::FilterOption() const { return cbxFilterBy->currentIndex() + 1; }
int TfrContractExpireSearch::FilterValueID() const { return SelectedID(*cbxFilterValue); }
int TfrContractExpireSearch::ServiceID() const { return SelectedID(*cbxService); }

TOrvoIDStringList& TfrContractExpireSearch::FilterValues(int Option)
{
    // A reference to the map's own slot, so filling it below also caches the list. The map keeps
    // its elements in place, so a list returned earlier stays valid when other options are loaded.
    std::unique_ptr<TOrvoIDStringList>& list = FFilterValues[Option];
    if (!list) {
        // Loaded into a local first: if the load throws, the slot stays null and the next call
        // tries again instead of showing a half-filled list.
        auto loaded = std::make_unique<TOrvoIDStringList>();
        Search().LoadContractSearchSelectionList(Option, *loaded);
        list = std::move(loaded);
    }
    return *list;
}

void TfrContractExpireSearch::ShowFilterValues() { ShowList(FilterValues(FilterOption()), *cbxFilterValue); }

void TfrContractExpireSearch::FillServices()
{
    // One entry means only "<all>" from the constructor. Once services have arrived the count is
    // higher and later openings skip the server; if none came, the next opening asks again.
    if (FServices.Count() != 1)
        return;
    TOrvoServices().GetServices(false, FServices, true, -1);
    // Added only when the loaded list has no entry with ID -1. Place 0 matters, since ShowList
    // selects the first entry and the search then starts without a service filter.
    if (FServices.GetIndexOfID(-1) < 0)
        FServices.Insert(AllServices, -1, 0);
    ShowList(FServices, *cbxService);
}

void TfrContractExpireSearch::Refresh()
{
    TdmContractRenewalSearch& search = Search();
    // The grid gets its data set once, at the first search; later searches refill the same one.
    if (!FBound) {
        dbgResults->SetDataSet(search.GetViewDataset());
        FBound = true;
    }
    const int option = FilterOption();
    const int value = FilterValueID();
    // At most one of the three filter arguments carries the value: option 2 with value 17 sends
    // -1, 17, -1. Options 0 and 4 match none of them, so all three go as -1.
    search.ViewCustContractRenewals(-1, option == 1 ? value : -1, option == 2 ? value : -1, option == 3 ? value : -1, ServiceID(),
                                    FFromDate, FToDate);
    TitleColumns();
    UpdateActions();
}

void TfrContractExpireSearch::TitleColumns()
{
    static const std::pair<const char*, const char*> titles[] = {
        {"AcctName", "Acct Name"}, {"BV", "BV"},           {"AcctNo", "Acct No"},          {"Office", "Office"},
        {"Owner", "A/C Owner"},    {"Servicer", "A/C Servicer"}, {"ContractID", "Contract ID"}, {"OutboundTariff", "Outbound tariff"},
        {"StartDate", "Start Date"}, {"ExpiryDate", "end Date"}};
    // Everything is hidden first, so a field missing from the table above stays out of sight.
    // custID is one of these, yet GetSelectedCustList can still read it from the data set.
    for (int c = 0; c < dbgResults->ColumnCount(); ++c)
        dbgResults->SetColumnVisible(c, false);
    // Advances only for fields that are found, so an absent one leaves no gap: without "BV",
    // "AcctNo" takes place 1.
    int place = 0;
    for (const auto& [field, title] : titles) {
        const int column = dbgResults->ColumnOfField(QLatin1String(field));
        if (column < 0)
            continue;
        dbgResults->SetColumnTitle(column, QLatin1String(title));
        dbgResults->SetColumnVisible(column, true);
        dbgResults->MoveColumn(column, place++);
    }
}

void TfrContractExpireSearch::UpdateActions()
{
    // Without a search object or a current contract there is nothing to edit or save, so both
    // actions go off.
    const bool row = FSearch && FSearch->GetCurrentContractID() != -1;
    actEdit->SetEnabled(row && bool(EditContractHook));
    actSaveResults->SetEnabled(row);
}

void TfrContractExpireSearch::EditContract()
{
    const int contract = FSearch ? FSearch->GetCurrentContractID() : -1;
    if (contract != -1 && EditContractHook)
        EditContractHook(contract);
}

bool TfrContractExpireSearch::GetSelectedCustList(rtl::TStringList& List) const
{
    // Emptied before the early returns, so a caller never sees customers from a previous call,
    // even when no search has been run.
    List.Clear();
    const db::DataSet* data = FSearch ? FSearch->GetViewDataset() : nullptr;
    if (!data || !data->Active())
        return true;
    const db::Field* cust = data->FindField(QStringLiteral("custID"));
    if (!cust)
        return true;
    const int column = cust->Index();
    // Rows are read where they stand: moving the record would move the grid.
    for (const QModelIndex& index : dbgResults->selectionModel()->selectedRows()) {
        // Skips selected rows that lie outside the data set's present records, as ValueAt is
        // addressed by grid row.
        if (index.row() < 0 || index.row() >= data->RecordCount())
            continue;
        const QString id = data->ValueAt(index.row(), column).toString();
        // Several contracts can belong to one customer: selected rows with customers 7, 9 and 7
        // give "7" and "9".
        if (List.IndexOf(id) < 0)
            List.Add(id);
    }
    return true;
}
