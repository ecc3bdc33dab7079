/*
 * Lists stock types in a searchable grid under a row of filter combos and supplies the base window
 * with its data module, edit form, key field and columns. The constructor starts with all groups
 * and with every flag on "Both". Before a refresh InitRefreshData reads the combos and passes
 * their values to the TOrvoStocks data module that Front returns, so changing a combo does not
 * filter by itself.
 */
#include "fm_ViewStocks.h"
#include "fm_Stock.h"
#include "un_StockFormRules.h"
#include "core/controls/un_ControlData.h"
#include "core/functions/un_functions.h"
#include "core/lists/un_IDStringList.h"
#include "inventory/stock/dm_Stocks.h"
#include "inventory/stockgroups/un_StockGroups.h"
#include "platform/ui/ui_Layout.h"
#include "shell/base/un_SecureAction.h"

#include <QComboBox>

namespace {
// Entry 0 Yes, 1 No, 2 Both.
constexpr int StockFilterBoth = 2;

void StockFilterCombo(QComboBox& Combo)
{
    // The index of an entry, not its text, is what InitRefreshData converts with IntToYesNoBoth,
    // so the order here is part of the filter's meaning.
    Combo.addItems({QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Both")});
    Combo.setCurrentIndex(StockFilterBoth);
}
} // namespace

TfmViewStocks::TfmViewStocks(QWidget* AOwner) : TfmDBSearchableSelect(AOwner)
{
    setObjectName(QStringLiteral("fmViewStocks"));
    setWindowTitle(QStringLiteral("View Stock Descriptions"));
    resize(900, 480);
    using namespace ui::layout;
    Row{Label{&lblGroup, "lblGroup", "&Group:"}.Buddy(&cboGroup), Combo{&cboGroup, "cboGroup"}.MinWidth(160),
        "Trackable?", Combo{&cboTrackable, "cboTrackable"}.Setup(StockFilterCombo),
        "Pro Rata?", Combo{&cboProrata, "cboProrata"}.Setup(StockFilterCombo),
        "Allocatable?", Combo{&cboAllocatable, "cboAllocatable"}.Setup(StockFilterCombo),
        "Once-Off Charge?", Combo{&cboOnceOffCharge, "cboOnceOffCharge"}.Setup(StockFilterCombo), Stretch()}
        .AddTo(SecondaryLayout());
    TOrvoIDStringList groups;
    TOrvoStockGroups().GetEntities(groups);
    // The extra first entry carries -1, the same value InitRefreshData passes when no group is
    // selected, so both cases ask for the same filter.
    groups.Insert(QStringLiteral("<all>"), -1, 0);
    groups.AssignTo(*cboGroup);
    cboGroup->setCurrentIndex(0);
    // Editing and inserting share one security ID, so a permission for it covers both actions.
    actEditRec->SetSecurityID(StockFormRules::StockSecurityID);
    actInsertRec->SetSecurityID(StockFormRules::StockSecurityID);
}

TfmDBSearchableDef TfmViewStocks::GetDefinition() const
{
    // Front relies on the class named here: another data interface in this place would make its
    // cast wrong.
    return {DataInterfaceClassOf<TOrvoStocks>(), FormDBEditClassOf<TfmStock>(), QStringLiteral("StockID")};
}

TfmDBSearchableSelectDef TfmViewStocks::GetSelectDefinition() const { return {QStringLiteral("Description")}; }

std::vector<TDBGridColumn> TfmViewStocks::GetGridColumns() const
{
    // Each entry holds the field name, the column title and the width. The field names must match
    // the columns of the stock query, while the titles may differ, as with OutService shown as
    // "Service".
    return {{QStringLiteral("Description"), QStringLiteral("Description"), 220},
            {QStringLiteral("StockGroup"), QStringLiteral("Group"), 120},
            {QStringLiteral("OutService"), QStringLiteral("Service"), 120},
            {QStringLiteral("Trackable"), QStringLiteral("Trackable"), 70},
            {QStringLiteral("Prorata"), QStringLiteral("Prorata"), 60},
            {QStringLiteral("Allocatable"), QStringLiteral("Allocatable"), 70},
            {QStringLiteral("OnceOffCharge"), QStringLiteral("Once-off charge"), 90},
            {QStringLiteral("IMEIcount"), QStringLiteral("Channels(IMEIs)"), 90},
            {QStringLiteral("VoicePathSVC"), QStringLiteral("SVC/chan"), 70},
            {QStringLiteral("VoicePathRVC"), QStringLiteral("RVC/chan"), 70},
            {QStringLiteral("StockID"), QStringLiteral("Stock ID"), 60},
            {QStringLiteral("StockCode"), QStringLiteral("Stock Code"), 80}};
}

// An unchecked downcast, valid because GetDefinition names TOrvoStocks as the data interface.
TOrvoStocks& TfmViewStocks::Front() const { return *static_cast<TOrvoStocks*>(DataModule()); }

void TfmViewStocks::InitRefreshData()
{
    TfmDBSearchableSelect::InitRefreshData();
    const int group = cboGroup->currentIndex() < 0 ? -1 : cboGroup->currentData(OrvoIDRole).toInt();
    // The arguments run trackable, allocatable, once-off, pro rata, while the combos on screen run
    // trackable, pro rata, allocatable, once-off. The four flag arguments are built alike, so
    // swapping two would compile and filter by the wrong flag.
    Front().SetStockFilter(group, fn::IntToYesNoBoth(cboTrackable->currentIndex()), fn::IntToYesNoBoth(cboAllocatable->currentIndex()),
                           fn::IntToYesNoBoth(cboOnceOffCharge->currentIndex()), fn::IntToYesNoBoth(cboProrata->currentIndex()));
}
