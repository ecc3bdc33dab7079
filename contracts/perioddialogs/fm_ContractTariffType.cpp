/*
 * Edits one tariff type period of a contract: its dates, discounts and call rates. While the
 * dialog lives, the period object FIntfImpl uses the widgets as its storage for dates, discounts
 * and the itemised flag, so reading the period gives what is on screen. Call rates work
 * differently: edits stay in FRows and reach the route objects only in Save. Save first checks the
 * discounts against maximums that depend on the tariff type and activation date, then writes the
 * changed rows and calls the base save. On destruction the period takes its values back from the
 * widgets and lives on alone.
 */
#include "fm_ContractTariffType.h"
#include "catalogue/rates/fm_EditCallRate.h"
#include "catalogue/rates/fm_RatesModule.h"
#include "catalogue/tariffs/un_Tariffs.h"
#include "catalogue/tarifftypes/fm_ViewTariffTypes.h"
#include "contracts/contract/dm_Contracts.h"
#include "core/domain/un_Exceptions.h"
#include "core/session/un_Default.h"
#include "platform/rtl/Format.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"
#include "platform/ui/ui_NullDateTimePicker.h"
#include "shell/base/un_SecureAction.h"
#include "shell/frames/un_ElDTPNullDateTime.h"
#include "platform/ui/ui_Boundary.h"

#include <QCheckBox>
#include <QDoubleValidator>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QToolBar>
#include <QTreeWidget>

namespace {
const QString PeriodDateTimeFormat = QStringLiteral("yyyy/MM/dd HH:mm:ss");
constexpr int UnlockDiscountsSecurityID = 185;
constexpr int TariffDetailsSecurityID = 308;
// Used both for the edit action and for the permission test in RebuildCallRateTree; the two must
// name the same right, or ticking a route and editing its rate would follow different rules.
constexpr int EditCallRateSecurityID = 510;
// The order matches the header labels and the column count of 4 set in the constructor.
enum CallRateColumn { ColRoute = 0, ColRate, ColUpsell, ColChanged };

void DiscountBox(QLineEdit& Box)
{
    // Limits only the form of the number: up to four decimals and no exponent. The range is
    // deliberately far wider than a percentage, because the real maximum varies and is tested in
    // Save.
    auto* validator = new QDoubleValidator(-1e12, 1e12, 4, &Box);
    validator->setNotation(QDoubleValidator::StandardNotation);
    // The C locale makes the decimal separator a point whatever the system's regional settings.
    validator->setLocale(QLocale::c());
    Box.setValidator(validator);
    Box.setAlignment(Qt::AlignRight);
}

// Shows at least two decimals and at most four: 12.5 becomes "12.50" and 12.3456 stays whole.
QString DiscountText(rtl::Currency Value) { return rtl::FormatCurr(QStringLiteral("0.00##"), Value); }
// Empty or unreadable text counts as a discount of 0 and raises nothing.
rtl::Currency DiscountOf(const QLineEdit& Box) { return rtl::StrToCurrDef(Box.text().trimmed(), rtl::Currency(0)); }
QString RateCell(rtl::Currency Value) { return rtl::FormatCurr(QStringLiteral("#,##0.00##"), Value) + QLatin1Char(' '); }

// Shows a loaded discount and gives what the edit now holds, the value a save compares with.
rtl::Currency LoadDiscount(QLineEdit& Box, rtl::Currency Value)
{
    Box.setText(DiscountText(Value));
    return DiscountOf(Box);
}

void PeriodDateTimePicker(ui::NullDateTimePicker& Picker) { Picker.SetDisplayFormat(PeriodDateTimeFormat); }
} // namespace

// ---- TfmContractTariffTypeInterfaceImpl

void TfmContractTariffTypeInterfaceImpl::SetTariffTypeID(int Value)
{
    // Stored first, because CalcMaxMgtFeeDiscount and UpdateActions below read the ID back from
    // the period.
    TOrvoContractTariffType::SetTariffTypeID(Value);
    if (!FOwner)
        return;
    // This one maximum serves both the package and the usage discount. With no tariff type (-1) it
    // is 100; otherwise it is asked for the customer in FCustID, which must therefore be set
    // before the tariff type.
    FOwner->FMaxTariffTypeDiscount =
        Value == -1 ? rtl::Currency(100) : TOrvoContracts().GetMaxDiscountForCustTariffType(FOwner->FCustID, Value);
    FOwner->CalcMaxMgtFeeDiscount();
    FOwner->UpdateActions();
}

void TfmContractTariffTypeInterfaceImpl::SetTariffTypeDescription(const QString& Value)
{
    TOrvoContractTariffType::SetTariffTypeDescription(Value);
    if (FOwner)
        FOwner->edtTariffType->setText(Value);
}

rtl::TDateTime TfmContractTariffTypeInterfaceImpl::GetActiveDate() const
{
    // With a dialog the picker holds the truth and the inherited value may be behind it, since the
    // user edits only the picker.
    return FOwner ? FOwner->FActiveDateView->GetDateTime() : TOrvoContractTariffType::GetActiveDate();
}

void TfmContractTariffTypeInterfaceImpl::SetActiveDate(rtl::TDateTime Value)
{
    TOrvoContractTariffType::SetActiveDate(Value);
    if (FOwner)
        FOwner->FActiveDateView->SetDateTime(false, Value);
}

INullDateTimePtr TfmContractTariffTypeInterfaceImpl::GetDisconDate()
{
    if (!FOwner)
        return TOrvoContractTariffType::GetDisconDate();
    // Made on first use and then kept, so every caller shares one view and a change through it
    // lands in the picker.
    if (!FDisconDateView)
        FDisconDateView = std::make_shared<TElDTPNullDateTime>(FOwner->dtpDisconnected);
    return FDisconDateView;
}

void TfmContractTariffTypeInterfaceImpl::SetDisconDate(const INullDateTimePtr& Value)
{
    TOrvoContractTariffType::SetDisconDate(Value);
    // The value is assigned into the view and the view itself stays, because replacing it would
    // cut the period off from the picker.
    if (FOwner)
        GetDisconDate()->Assign(Value);
}

bool TfmContractTariffTypeInterfaceImpl::GetDiscountApplyToItemised() const
{
    return FOwner ? FOwner->chkApplyToItemised->isChecked() : TOrvoContractTariffType::GetDiscountApplyToItemised();
}

void TfmContractTariffTypeInterfaceImpl::SetDiscountApplyToItemised(bool Value)
{
    TOrvoContractTariffType::SetDiscountApplyToItemised(Value);
    if (FOwner)
        FOwner->chkApplyToItemised->setChecked(Value);
}

rtl::Currency TfmContractTariffTypeInterfaceImpl::GetPackageDiscount() const
{
    return FOwner ? DiscountOf(*FOwner->edtPackageDiscount) : TOrvoContractTariffType::GetPackageDiscount();
}
rtl::Currency TfmContractTariffTypeInterfaceImpl::GetUsageDiscount() const
{
    return FOwner ? DiscountOf(*FOwner->edtUsageDiscount) : TOrvoContractTariffType::GetUsageDiscount();
}
rtl::Currency TfmContractTariffTypeInterfaceImpl::GetMgtFeeDiscount() const
{
    return FOwner ? DiscountOf(*FOwner->edtMgtFeeDiscount) : TOrvoContractTariffType::GetMgtFeeDiscount();
}

void TfmContractTariffTypeInterfaceImpl::SetPackageDiscount(rtl::Currency Value)
{
    TOrvoContractTariffType::SetPackageDiscount(Value);
    // The reread value becomes the baseline for Save, so a discount counts as changed only when it
    // differs from the one last set here.
    if (FOwner)
        FOwner->FOldPackageDiscount = LoadDiscount(*FOwner->edtPackageDiscount, Value);
}

void TfmContractTariffTypeInterfaceImpl::SetUsageDiscount(rtl::Currency Value)
{
    TOrvoContractTariffType::SetUsageDiscount(Value);
    if (FOwner)
        FOwner->FOldUsageDiscount = LoadDiscount(*FOwner->edtUsageDiscount, Value);
}

void TfmContractTariffTypeInterfaceImpl::SetMgtFeeDiscount(rtl::Currency Value)
{
    TOrvoContractTariffType::SetMgtFeeDiscount(Value);
    if (FOwner)
        FOwner->FOldMgtFeeDiscount = LoadDiscount(*FOwner->edtMgtFeeDiscount, Value);
}

void TfmContractTariffTypeInterfaceImpl::SetContractOutTariffTypeId(int Value)
{
    TOrvoContractTariffType::SetContractOutTariffTypeId(Value);
    if (!FOwner)
        return;
    FOwner->setProperty("Tag", Value);
    // The rows are made anew from the rate list, so rate edits not yet saved are dropped;
    // SetRateList does the same.
    FOwner->RebuildCallRateTree();
}

void TfmContractTariffTypeInterfaceImpl::SetRateList(const IOrvoRateItemListPtr& Value)
{
    TOrvoContractTariffType::SetRateList(Value);
    if (FOwner)
        FOwner->RebuildCallRateTree();
}

void TfmContractTariffTypeInterfaceImpl::SetCallRateApplicable(bool Value)
{
    TOrvoContractTariffType::SetCallRateApplicable(Value);
    if (FOwner)
        FOwner->SizeTree();
}

// Moves the period's state from the widgets into the period itself. Everything is read while the
// owner is still set, then the link is cut, then the values are written back. In another order the
// getters would return the inherited values instead of what the user entered. The tariff type and
// the rate list need no copy, since their setters store them in the period at once.
void TfmContractTariffTypeInterfaceImpl::ReleaseOwner()
{
    if (!FOwner)
        return;
    const rtl::TDateTime active = GetActiveDate();
    // A free-standing copy is needed, because the object GetDisconDate returns is tied to the
    // picker.
    const INullDateTimePtr discon = CreateNullDateTime();
    discon->Assign(GetDisconDate());
    const bool itemised = GetDiscountApplyToItemised();
    const rtl::Currency package = GetPackageDiscount(), usage = GetUsageDiscount(), mgtFee = GetMgtFeeDiscount();
    // The view refers to a picker that goes away with the dialog, so it must not outlive it.
    FDisconDateView.reset();
    TOrvoContractTariffTypeOf::ReleaseOwner();
    // Without an owner every setter below keeps the value in the period itself.
    SetActiveDate(active);
    SetDisconDate(discon);
    SetDiscountApplyToItemised(itemised);
    SetPackageDiscount(package);
    SetUsageDiscount(usage);
    SetMgtFeeDiscount(mgtFee);
}

// ---- rows

bool TfmContractTariffType::TCallRateRow::Checked() const { return Item && Item->checkState(ColRoute) == Qt::Checked; }

bool TfmContractTariffType::TCallRateRow::Changed() const
{
    // Compares with the loaded values and keeps no "edited" flag: a rate taken from 1.20 to 1.50
    // and back to 1.20 is unchanged again.
    return Checked() != OriginalChecked || Rate != OriginalRate || Upsell != OriginalUpsell;
}

// ---- TfmContractTariffType

TfmContractTariffType::TfmContractTariffType(QWidget* AOwner) : TfmBasicEdit(AOwner)
{
    setObjectName(QStringLiteral("fmContractTariffType"));
    setWindowTitle(QStringLiteral("Contract Tariff Type"));
    actSave->setText(QStringLiteral("&Save"));
    actCancel->setText(QStringLiteral("&Cancel"));
    actUndo->setText(QStringLiteral("&Undo"));
    tbtUndo->setVisible(false);

    actTariffType = NewSecureAction(ActionList1, "actTariffType", QStringLiteral("Tariff Type: "), {}, -1);
    actTariffType->OnExecute = [this](TSecureAction&) { ChooseTariffType(); };
    actUnlockSavedDiscounts =
        NewSecureAction(ActionList1, "actUnlockSavedDiscounts", QStringLiteral("Unlock Discounts"), {}, UnlockDiscountsSecurityID);
    actUnlockSavedDiscounts->setCheckable(true);
    actUnlockSavedDiscounts->OnExecute = [this](TSecureAction&) { ApplyDiscountLock(); };
    secaViewCustTariffTypeDetails = NewSecureAction(ActionList1, "secaViewCustTariffTypeDetails", QStringLiteral("Tariff Details"),
                                                    {}, TariffDetailsSecurityID);
    secaViewCustTariffTypeDetails->OnExecute = [this](TSecureAction&) {
        // The dialog takes no input while the rates module runs. It is enabled again on the
        // exception path too, or an error would leave it unusable.
        setEnabled(false);
        try {
            TfmRatesModule::Execute(FIntfImpl->GetTariffTypeID(), FIntfImpl->GetContractOutTariffTypeId());
        } catch (...) {
            setEnabled(true);
            throw;
        }
        setEnabled(true);
    };
    tbMain->addAction(secaViewCustTariffTypeDetails);
    secaEditCallRate = NewSecureAction(ActionList1, "secaEditCallRate", QStringLiteral("Edit Call Rate"), {}, EditCallRateSecurityID);
    secaEditCallRate->OnExecute = [this](TSecureAction&) { EditCallRate(); };

    using namespace ui::layout;
    Column{Row{"Tariff Type: ", Edit{&edtTariffType, "edtTariffType"},
               Button{&btnTariffType, "btnTariffType", QStringLiteral("..."), [this] { actTariffType->trigger(); }}},
           Form{{"Activated:", Widget{&dtpActivated, "dtpActivated"}.Setup(PeriodDateTimePicker)},
                {"Disconnected:", Widget{&dtpDisconnected, "dtpDisconnected"}.Setup([](ui::NullDateTimePicker& p) {
                     PeriodDateTimePicker(p);
                     p.SetShowCheckBox(true);
                 })}},
           Row{Label{&lblPackageDiscount, "lblPackageDiscount", "Package Discount:"},
               Edit{&edtPackageDiscount, "edtPackageDiscount"}.Setup(DiscountBox), Label{&lblPackagePercent, "lblPackagePercent", "%"},
               Label{&lblMaxPackageDiscount, "lblMaxPackageDiscount", "(Max=99.99%)"}},
           Row{Label{&lblUsageDiscount, "lblUsageDiscount", "Usage Discount:"},
               Edit{&edtUsageDiscount, "edtUsageDiscount"}.Setup(DiscountBox), Label{&lblUsagePercent, "lblUsagePercent", "%"},
               Label{&lblMaxUsageDiscount, "lblMaxUsageDiscount", "(Max=99.99%)"}},
           Row{Label{&lblMgtFeeDiscount, "lblMgtFeeDiscount", "Mgt. Fee Discount:"},
               Edit{&edtMgtFeeDiscount, "edtMgtFeeDiscount"}.Setup(DiscountBox), Label{&lblMgtFeePercent, "lblMgtFeePercent", "%"},
               Label{&lblMaxMgtFeeDiscount, "lblMaxMgtFeeDiscount", "(Max=100%)"}},
           Check{&chkApplyToItemised, "chkApplyToItemised", "Apply to Itemised Bill?"},
           Row{"Call Rates:", Stretch(), Check{&chkShowUnused, "chkShowUnused", "Show Unused"}},
           Widget{&tvCallRates, "tvCallRates"}}
        .AddTo(MainLayout());
    edtTariffType->setReadOnly(true);
    chkApplyToItemised->setChecked(true);
    tvCallRates->setColumnCount(4);
    tvCallRates->setHeaderLabels({QStringLiteral("Route"), QStringLiteral("Rate (c)"), QStringLiteral("Upsell (c)"),
                                  QStringLiteral("Changed")});
    tvCallRates->setRootIsDecorated(false);

    pmForm = new QMenu(this);
    pmForm->addAction(actUnlockSavedDiscounts);
    setContextMenuPolicy(Qt::CustomContextMenu);
    ui::Connect(this, &QWidget::customContextMenuRequested, this, [this](const QPoint& At) { pmForm->popup(mapToGlobal(At)); });
    pmCallRates = new QMenu(this);
    pmCallRates->addAction(secaEditCallRate);
    tvCallRates->setContextMenuPolicy(Qt::CustomContextMenu);
    ui::Connect(tvCallRates, &QWidget::customContextMenuRequested, this,
                [this](const QPoint& At) { pmCallRates->popup(tvCallRates->viewport()->mapToGlobal(At)); });
    ui::Connect(tvCallRates, &QTreeWidget::itemDoubleClicked, this, [this] {
        // A double click goes through the action, so it obeys the same enabled state as the menu
        // entry.
        if (secaEditCallRate->isEnabled())
            secaEditCallRate->trigger();
    });
    ui::Connect(tvCallRates, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* Item, int Column) {
        // The signal comes for a change in any column, but only the route column carries the tick,
        // which decides the "Changed" text.
        if (Column != ColRoute)
            return;
        for (TCallRateRow& row : FRows)
            if (row.Item == Item)
                RefreshRow(row);
    });
    // A change of the user's rights re-applies who may tick a route.
    ui::Connect(secaEditCallRate, &QAction::changed, this, [this] {
        const bool editable = secaEditCallRate->GetAllowEnabled();
        // Setting flags also raises itemChanged, which would refresh each row for no reason.
        const QSignalBlocker blocker(tvCallRates);
        for (TCallRateRow& row : FRows) {
            const Qt::ItemFlags flags = row.Item->flags() | Qt::ItemIsUserCheckable;
            row.Item->setFlags(editable ? flags : flags & ~Qt::ItemIsUserCheckable);
        }
    });
    ui::Connect(chkShowUnused, &QCheckBox::toggled, this, [this] { ApplyShowUnused(); });
    ui::Connect(chkApplyToItemised, &QCheckBox::clicked, this, [this] { ApplyDiscountLock(); });
    // The management fee maximum belongs to the tariff valid on the activation date, so a new date
    // looks it up again.
    ui::Connect(dtpActivated, &ui::NullDateTimePicker::changed, this, [this] { CalcMaxMgtFeeDiscount(); });

    actSave->OnExecute = [this](TSecureAction&) { Save(); };
    actUndo->OnExecute = [this](TSecureAction&) {
        if (FOriginalTariffTypeItem)
            FIntfImpl->Assign(FOriginalTariffTypeItem);
    };

    // Must exist before the period does any work, because the period's active date getter and
    // setter go straight to this view.
    FActiveDateView = std::make_shared<TElDTPNullDateTime>(dtpActivated);
    FIntfImpl = std::make_shared<TfmContractTariffTypeInterfaceImpl>(this);
    FIntfImpl->GetDisconDate()->SetIsNull(true);

    const rtl::TDateTime today = rtl::DateOf(TOrvoDefaults::ServerDateTime());
    FIntfImpl->SetActiveDate(today);
    // Midnight plus 23:59:59 presets the last second of today; the box is then unticked, so the
    // date is only a proposal until the user ticks it.
    dtpDisconnected->SetDateTime(rtl::ToQDateTime(today + rtl::EncodeTime(23, 59, 59, 0)));
    dtpDisconnected->SetChecked(false);
    FServiceID = -1;
    // Goes through the setter to put the discount maximum at 100 and to disable saving until a
    // tariff type is set.
    FIntfImpl->SetTariffTypeID(-1);
    SetDataMode(TUpdateKind::ukModify);
}

TfmContractTariffType::~TfmContractTariffType()
{
    // The period may outlive the dialog (the caller may hold IntfImpl).
    if (FIntfImpl)
        FIntfImpl->ReleaseOwner();
}

void TfmContractTariffType::SetDataMode(TUpdateKind Value)
{
    FDataMode = Value;
    UpdateActions();
    ApplyDiscountLock();
}

void TfmContractTariffType::UpdateActions()
{
    const int tariffTypeID = FIntfImpl ? FIntfImpl->GetTariffTypeID() : -1;
    actSave->SetEnabled(tariffTypeID != -1);
    // A tariff type can be chosen only for a new period and only once: as soon as one is set, this
    // action goes off and Save comes on.
    actTariffType->SetEnabled(FDataMode == TUpdateKind::ukInsert && tariffTypeID == -1);
    // The button only triggers the action and is not bound to its state, so it is set by hand.
    btnTariffType->setEnabled(actTariffType->isEnabled());
    actUndo->SetEnabled(FDataMode == TUpdateKind::ukModify);
    secaViewCustTariffTypeDetails->SetEnabled(tariffTypeID > 0);
    if (secaEditCallRate)
        secaEditCallRate->SetEnabled(!FRows.empty());
}

void TfmContractTariffType::ApplyDiscountLock()
{
    // The discount fields stay locked until the user ticks the unlock action, in either data mode.
    // Locking affects typing only; Save still reads and checks the values.
    const bool unlocked = actUnlockSavedDiscounts->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{edtPackageDiscount, edtUsageDiscount, edtMgtFeeDiscount, lblPackageDiscount,
                                                      lblUsageDiscount, lblMgtFeeDiscount, lblPackagePercent, lblUsagePercent,
                                                      lblMgtFeePercent, chkApplyToItemised})
        w->setEnabled(unlocked);
}

void TfmContractTariffType::CalcMaxMgtFeeDiscount()
{
    if (!FIntfImpl || FIntfImpl->GetTariffTypeID() == -1)
        return;
    auto date = CreateNullDateTime();
    date->SetDateTime(false, FIntfImpl->GetActiveDate());
    IOrvoTariffPtr tariff = TOrvoTariffs().findTariffByTariffTypeAndDate(FIntfImpl->GetTariffTypeID(), date);
    // When no tariff is found for the date, or its maximum is the one already held, both the limit
    // and the label stay as they are.
    if (!tariff || tariff->getChannelManagementFeeMaxDiscount() == FMaxChannelMgtFeeDiscount)
        return;
    FMaxChannelMgtFeeDiscount = tariff->getChannelManagementFeeMaxDiscount();
    // A maximum of 25 shows as "(Max=25.00%)".
    lblMaxMgtFeeDiscount->setText(QStringLiteral("(Max=") + rtl::FormatCurr(QStringLiteral("0.00"), FMaxChannelMgtFeeDiscount) +
                                  QStringLiteral("%)"));
}

void TfmContractTariffType::ChooseTariffType()
{
    std::unique_ptr<TfmViewTariffTypes> picker(TfmBasic::Create<TfmViewTariffTypes>());
    // The list is narrowed to postpaid, active tariff types of this service before it is shown,
    // and the active filter is fixed for the user.
    picker->SetFilterServiceID(FServiceID);
    picker->SetPrepaidFilter(TPrepaidFilter::PostPaid);
    picker->SetInTariffTypeFilterId(FInTariffTypeFilterId);
    picker->SetActiveOnly(true);
    picker->SetAllowChangeActiveOnly(false);
    setEnabled(false);
    ui::ModalResult result = ui::ModalResult::mrCancel;
    try {
        result = picker->ShowModal();
    } catch (...) {
        setEnabled(true);
        throw;
    }
    setEnabled(true);
    if (result != ui::ModalResult::mrOk)
        return;
    // The setter looks up the new maximums and disables a second choice; the description only
    // fills the edit. A cancelled picker reaches neither.
    FIntfImpl->SetTariffTypeID(picker->GetSelectedID());
    FIntfImpl->SetTariffTypeDescription(picker->GetSelectedText());
}

void TfmContractTariffType::RebuildCallRateTree()
{
    // Filling the items raises itemChanged for rows that are not in FRows yet. The blocker
    // silences the tree's own signals, while its display still follows the data.
    const QSignalBlocker blocker(tvCallRates);
    tvCallRates->clear();
    // The rows hold plain pointers to the items just deleted, so the two must be emptied together.
    FRows.clear();
    IOrvoRateItemListPtr routes = FIntfImpl->GetRateList();
    const bool editable = TSecureAction::GetSecureActionList()->HasPermission(EditCallRateSecurityID);
    for (const IOrvoRateItemPtr& route : *routes) {
        TCallRateRow row;
        row.Route = route;
        row.Item = new QTreeWidgetItem(tvCallRates);
        row.Item->setCheckState(ColRoute, route->GetChecked() ? Qt::Checked : Qt::Unchecked);
        Qt::ItemFlags flags = row.Item->flags() | Qt::ItemIsUserCheckable;
        row.Item->setFlags(editable ? flags : flags & ~Qt::ItemIsUserCheckable);
        row.Item->setText(ColRoute, route->GetRoute());
        row.CommsRoutingId = route->GetCommsRoutingId();
        row.Rate = row.OriginalRate = route->GetRate();
        row.Upsell = row.OriginalUpsell = route->GetUpsell();
        row.OriginalChecked = route->GetChecked();
        // A route not in use at load is hidden unless "Show Unused" is ticked; it still has a row
        // in FRows.
        row.Item->setHidden(!row.OriginalChecked && !chkShowUnused->isChecked());
        FRows.push_back(row);
    }
    // Done once all the rows are complete, since the "Changed" text compares the tick and both
    // amounts with their originals.
    for (TCallRateRow& row : FRows)
        RefreshRow(row);
    UpdateActions();
    SizeTree();
}

void TfmContractTariffType::RefreshRow(TCallRateRow& Row)
{
    // Writing the cells must not raise itemChanged, whose handler may be what called this method.
    const QSignalBlocker blocker(tvCallRates);
    Row.Item->setText(ColRate, RateCell(Row.Rate));
    Row.Item->setText(ColUpsell, RateCell(Row.Upsell));
    Row.Item->setText(ColChanged, Row.Changed() ? QStringLiteral("Yes") : QStringLiteral("No"));
}

void TfmContractTariffType::ApplyShowUnused()
{
    tvCallRates->setUpdatesEnabled(false);
    // The tick at load decides, and not the present one, so a route unticked during this session
    // stays in view.
    for (TCallRateRow& row : FRows)
        row.Item->setHidden(!chkShowUnused->isChecked() && !row.OriginalChecked);
    tvCallRates->setUpdatesEnabled(true);
    SizeTree();
}

void TfmContractTariffType::SizeTree()
{
    // Asks for enough height to show every visible row without scrolling. With a header of 20 and
    // three rows of 18, one of them hidden, the minimum is 20 + 5 + 36 = 61.
    int height = tvCallRates->header()->sizeHint().height() + 5;
    for (const TCallRateRow& row : FRows)
        if (!row.Item->isHidden())
            height += tvCallRates->visualItemRect(row.Item).height();
    for (int c = 0; c < tvCallRates->columnCount(); ++c)
        tvCallRates->resizeColumnToContents(c);
    tvCallRates->setMinimumHeight(height);
}

void TfmContractTariffType::EditCallRate()
{
    QTreeWidgetItem* current = tvCallRates->currentItem();
    for (TCallRateRow& row : FRows) {
        // Rows are matched by item pointer; with no current item nothing matches and no dialog
        // opens.
        if (row.Item != current)
            continue;
        std::unique_ptr<TfmEditCallRate> d(TfmBasic::Create<TfmEditCallRate>());
        d->SetRate(row.Rate);
        d->SetUpsell(row.Upsell);
        if (d->ShowModal() != ui::ModalResult::mrOk)
            return;
        // The new amounts go into the row only, and the route keeps its old ones until Save.
        row.Rate = d->GetRate();
        row.Upsell = d->GetUpsell();
        RefreshRow(row);
        return;
    }
}

void TfmContractTariffType::Save()
{
    // Package and usage limits apply only while the period has no disconnection date; the
    // management fee below is checked either way.
    if (FIntfImpl->GetDisconDate()->GetIsNull()) {
        const rtl::Currency usage = FIntfImpl->GetUsageDiscount();
        // A discount over the maximum is refused only if it was changed. With a maximum of 10 and
        // a loaded 15, leaving 15 passes, while 12 or 16 is refused.
        if (usage != FOldUsageDiscount && usage > FMaxTariffTypeDiscount)
            throw EOrvoException(QStringLiteral("Max allowed usage discount exceeded."));
        const rtl::Currency package = FIntfImpl->GetPackageDiscount();
        if (package != FOldPackageDiscount && package > FMaxTariffTypeDiscount)
            throw EOrvoException(QStringLiteral("Max allowed package discount exceeded."));
    }
    const rtl::Currency mgtFee = FIntfImpl->GetMgtFeeDiscount();
    if (mgtFee != FOldMgtFeeDiscount && mgtFee > FMaxChannelMgtFeeDiscount)
        throw EOrvoException(QStringLiteral("Max allowed channel management discount exceeded."));
    // Reached only when all the checks have passed, so a refused save leaves every route as it
    // was. Unchanged rows are not written.
    for (TCallRateRow& row : FRows) {
        if (!row.Changed())
            continue;
        row.Route->SetCommsRoutingId(row.CommsRoutingId);
        row.Route->SetRate(row.Rate);
        row.Route->SetUpsell(row.Upsell);
        row.Route->SetChecked(row.Checked());
    }
    // Comes last, so the base save finds the routes already updated.
    TfmBasicEdit::Save();
}
