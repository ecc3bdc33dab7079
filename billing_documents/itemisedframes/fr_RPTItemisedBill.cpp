/*
 * Collects the options for printing an itemised bl for the chosen customer and service, and
 * answers them through getters that read the widgets directly, so the widgets are the only state
 * for those options. A change of service presets the comparison and the grouping. Service,
 * grouping and the tick box then decide together whether the list of lines can be used, is shown
 * and is answered. That list is created the first time it is needed and kept. DoAfterConstruction
 * settles which of the restricted widgets appear.
 */
#include "fr_RPTItemisedBill.h"
#include "fr_LineAllocationsForItemisedBill.h"
#include "billing_documents/itemised/un_ItemisedBillTypes.h"
#include "catalogue/services/un_OrvoServices.h"
#include "contracts/leases/un_LineAllocation.h"
#include "core/controls/un_RadioGroup.h"
#include "core/functions/un_functions.h"
#include "customers/front/un_OrvoCustomers.h"
#include "customers/record/un_Customers.h"
#include "reporting/bases/un_ReportLook.h"
#include "shell/base/fm_Basic.h"
#include "shell/base/un_SecureAction.h"
#include "platform/ui/ui_Boundary.h"
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
// Who may read the 24-month and archived calls stores.
constexpr int UseAllCallsViewSecurityID = 304;
// The service whose bills go by extension.
constexpr int ExtensionServiceID = 52;
// The values are the positions of the radio items the constructor sets, so "Line No" at index 1 is
// gbLineNo. Reordering one means reordering the other, and btnAddForTestClick counts through them
// from first to last without gaps.
enum TGroupBy { gbGrouping, gbLineNo, gbExtension };

QCheckBox* OptionCheck(QWidget* Parent, const char* Name, const QString& Caption, bool Checked)
{
    auto* c = new QCheckBox(Caption, Parent);
    c->setObjectName(QString::fromLatin1(Name));
    c->setChecked(Checked);
    return c;
}
} // namespace

TfrRPTItemisedBill::TfrRPTItemisedBill(QWidget* AOwner) : TfrRPTAccDateRangeService(AOwner)
{
    setObjectName(QStringLiteral("frRPTItemisedBill"));
    // The cast is unchecked: the base frame has to have installed a grid layout by now, because
    // the rows below are appended to it.
    auto* grid = static_cast<QGridLayout*>(layout());
    gbItemisedOptions = new QGroupBox(QStringLiteral(" Options "), this);
    gbItemisedOptions->setObjectName(QStringLiteral("gbItemisedOptions"));
    auto* options = new QGridLayout(gbItemisedOptions);
    chkCallDestination = OptionCheck(gbItemisedOptions, "chkCallDestination", QStringLiteral("Print Call Destination ?"), true);
    chkItemisedSummaryOnly = OptionCheck(gbItemisedOptions, "chkItemisedSummaryOnly", QStringLiteral("S&ummary Only ?"), false);
    chkComparative = OptionCheck(gbItemisedOptions, "chkComparative", QStringLiteral("Comparative ?"), false);
    rgGroupByItemisedBill = new TRadioGroup(gbItemisedOptions);
    rgGroupByItemisedBill->setObjectName(QStringLiteral("rgGroupByItemisedBill"));
    rgGroupByItemisedBill->setTitle(QStringLiteral(" Group by "));
    rgGroupByItemisedBill->Items().SetText(QStringLiteral("\"Grouping\"\nLine No\nExtension"));
    rgGroupByItemisedBill->ItemsChanged();
    rgGroupByItemisedBill->SetItemIndex(gbGrouping);
    options->addWidget(chkCallDestination, 0, 0);
    options->addWidget(chkItemisedSummaryOnly, 1, 0);
    options->addWidget(chkComparative, 2, 0);
    options->addWidget(rgGroupByItemisedBill, 0, 1, 3, 1);

    chkCallCost4Decimals = OptionCheck(this, "chkCallCost4Decimals", QStringLiteral("Call Cost 4 Decimals?"), false);
    chbSelectedLineAllocationsOnly =
        OptionCheck(this, "chbSelectedLineAllocationsOnly", QStringLiteral("Selected Line Allocations Only?"), false);
    cboDontSummarizeData = OptionCheck(this, "cboDontSummarizeData", QStringLiteral("Don't summarize \"data calls\""), false);
    chkShowCallTimeSeconds = OptionCheck(this, "chkShowCallTimeSeconds", QStringLiteral("Show seconds in call time"), false);
    chkExludeZeroRated = OptionCheck(this, "chkExludeZeroRated", QStringLiteral("Exlude Zero Rated calls?"), false);
    lblCallsTableToUse = new QLabel(QStringLiteral("Calls tables to use:"), this);
    lblCallsTableToUse->setObjectName(QStringLiteral("lblCallsTableToUse"));
    cboCallsViewToUse = new QComboBox(this);
    cboCallsViewToUse->setObjectName(QStringLiteral("cboCallsViewToUse"));
    cboCallsViewToUse->addItems(CallsViewToUseTexts());
    cboCallsViewToUse->setCurrentIndex(0);
    sbtAddAccountCodes = new QPushButton(QStringLiteral("Add # account codes"), this);
    sbtAddAccountCodes->setObjectName(QStringLiteral("sbtAddAccountCodes"));
    speAddAccountCodes = new QSpinBox(this);
    speAddAccountCodes->setObjectName(QStringLiteral("speAddAccountCodes"));
    speAddAccountCodes->setRange(0, 120);
    btnAddForTest = new QPushButton(QStringLiteral("Add For Test"), this);
    btnAddForTest->setObjectName(QStringLiteral("btnAddForTest"));
    // Stays hidden until DoAfterConstruction has asked who the user is.
    btnAddForTest->setVisible(false);

    // Starts below whatever the base frame has laid out. Only the last widget of a row raises the
    // counter, which is how two check boxes come to share one row.
    int row = grid->rowCount();
    grid->addWidget(gbItemisedOptions, row++, 0, 1, 5);
    grid->addWidget(chkCallCost4Decimals, row, 0, 1, 2);
    grid->addWidget(chbSelectedLineAllocationsOnly, row++, 2, 1, 3);
    grid->addWidget(cboDontSummarizeData, row, 0, 1, 2);
    grid->addWidget(chkShowCallTimeSeconds, row++, 2, 1, 3);
    grid->addWidget(chkExludeZeroRated, row++, 0, 1, 5);
    grid->addWidget(lblCallsTableToUse, row, 0);
    grid->addWidget(cboCallsViewToUse, row++, 1, 1, 4);
    grid->addWidget(sbtAddAccountCodes, row, 0, 1, 2);
    grid->addWidget(speAddAccountCodes, row, 2);
    grid->addWidget(btnAddForTest, row, 3);

    // Here the action serves to carry the security ID, which DoAfterConstruction reads to decide
    // on the calls store and account code widgets.
    secaUseAllCallsView = TfmBasic::NewSecureAction(this, "secaUseAllCallsView", QStringLiteral("Use \"All Calls\" view. (Advanced users only!)"),
                                                    QString(), UseAllCallsViewSecurityID);
    actSelectedLineAllocationsOnly = new QAction(QStringLiteral("Selected Line Allocations Only?"), this);
    actSelectedLineAllocationsOnly->setObjectName(QStringLiteral("actSelectedLineAllocationsOnly"));
    actSelectedLineAllocationsOnly->setCheckable(true);
    // The order matters: Execute may have to create the frame and load it, and only then can
    // Update make it visible.
    ui::Connect(chbSelectedLineAllocationsOnly, &QCheckBox::toggled, this, [this](bool On) {
        actSelectedLineAllocationsOnly->setChecked(On);
        actSelectedLineAllocationsOnlyExecute();
        actSelectedLineAllocationsOnlyUpdate();
    });
    ui::Connect(actSelectedLineAllocationsOnly, &QAction::enabledChanged, chbSelectedLineAllocationsOnly, &QCheckBox::setEnabled);
    // The presets come first because they may change the grouping, on which the enabling of the
    // line choice depends.
    ui::Connect(cboService, &QComboBox::currentIndexChanged, this, [this] {
        cboServiceChange();
        actSelectedLineAllocationsOnlyUpdate();
    });
    // idToggled reports the button being left as well as the one taken, so one change can run the
    // update twice. The update works everything out afresh from the widgets, so the repeat does no
    // harm.
    ui::Connect(rgGroupByItemisedBill->ButtonGroup(), &QButtonGroup::idToggled, this, [this] { actSelectedLineAllocationsOnlyUpdate(); });
    ui::Connect(chkItemisedSummaryOnly, &QCheckBox::toggled, this, [this] { chkItemisedSummaryOnlyClick(); });
    ui::Connect(sbtAddAccountCodes, &QPushButton::clicked, this, [this] { sbtAddAccountCodesClick(); });
    ui::Connect(btnAddForTest, &QPushButton::clicked, this, [this] { btnAddForTestClick(); });
    // Sets the starting state: the grouping begins at gbGrouping, so the line choice starts out
    // disabled.
    actSelectedLineAllocationsOnlyUpdate();
}

TfrRPTItemisedBill::~TfrRPTItemisedBill() = default;

void TfrRPTItemisedBill::DoAfterConstruction()
{
    TfrRPTAccDateRangeService::DoAfterConstruction();
    // This check runs before the explicit setVisible calls, so those have the last word on their
    // widgets.
    fn::CheckComponentViewPerms(this);
    // Without the permission the widgets are hidden but keep their starting values, so the getters
    // still answer the first store and a count of 0.
    const bool allCalls = fn::HasViewPermission(secaUseAllCallsView->GetSecurityID());
    for (QWidget* w : std::initializer_list<QWidget*>{lblCallsTableToUse, cboCallsViewToUse, sbtAddAccountCodes, speAddAccountCodes})
        w->setVisible(allCalls);
    btnAddForTest->setVisible(fn::UserIsOrvoProgrammer());
}

bool TfrRPTItemisedBill::GetPrintCallDestination() const { return chkCallDestination->isChecked(); }
bool TfrRPTItemisedBill::GetSummary() const { return chkItemisedSummaryOnly->isChecked(); }
bool TfrRPTItemisedBill::GetComparative() const { return chkComparative->isChecked(); }
// When this and GetExtension are both false, the bill goes by "Grouping" or no item is chosen.
bool TfrRPTItemisedBill::GetGroupedByLineNo() const { return rgGroupByItemisedBill->ItemIndex() == gbLineNo; }
bool TfrRPTItemisedBill::GetExtension() const { return rgGroupByItemisedBill->ItemIndex() == gbExtension; }
bool TfrRPTItemisedBill::GetDontSummarizeData() const { return cboDontSummarizeData->isChecked(); }
bool TfrRPTItemisedBill::GetExludeZeroRated() const { return chkExludeZeroRated->isChecked(); }
void TfrRPTItemisedBill::SetExludeZeroRated(bool Value) { chkExludeZeroRated->setChecked(Value); }
bool TfrRPTItemisedBill::GetCallCost4Decimals() const { return chkCallCost4Decimals->isChecked(); }
void TfrRPTItemisedBill::SetCallCost4Decimals(bool Value) { chkCallCost4Decimals->setChecked(Value); }
bool TfrRPTItemisedBill::GetShowCallTimeSeconds() const { return chkShowCallTimeSeconds->isChecked(); }
int TfrRPTItemisedBill::GetAccountCodeCount() const { return speAddAccountCodes->value(); }

TCallsViewToUse TfrRPTItemisedBill::GetCallsViewToUse() const
{
    // Without the permission the list is hidden and stays on its first store.
    return TCallsViewToUse(cboCallsViewToUse->currentIndex());
}

int TfrRPTItemisedBill::GetAccountTypeID() const
{
    // Without a customer there is nothing to load, and -1 says so. Otherwise the customer is
    // loaded afresh on each call, so a caller needing the value repeatedly should keep it.
    if (GetCustID() <= 0)
        return -1;
    auto customer = rptlook::NewObject<IOrvoCustomer>();
    customer->Load(GetCustID());
    return customer->GetAccountTypeID();
}

int TfrRPTItemisedBill::GetGroupServiceID() const
{
    const int service = GetServiceID();
    // -1 means no single service is chosen; it is passed on as the group without a lookup.
    return service == -1 ? -1 : TOrvoServices().GetServiceGroup(service);
}

bool TfrRPTItemisedBill::LinesCanBeChosen() const
{
    // Lines can be picked only for one definite service and a grouping that goes by line or
    // extension. Service 52 by extension qualifies; the same service by "Grouping" does not, nor
    // does service -1 under any grouping.
    return (GetGroupedByLineNo() || GetExtension()) && GetServiceID() != -1;
}

TOrvoLineAllocationList* TfrRPTItemisedBill::GetSelectedLineAllocations()
{
    // Null and an empty list differ: null means the choice of lines is not in force, an empty list
    // means it is but no row is ticked. A ticked box that has since been disabled counts as off,
    // for instance after switching to "Grouping". The list belongs to the frame and is refilled by
    // the next call.
    if (!chbSelectedLineAllocationsOnly->isChecked() || !chbSelectedLineAllocationsOnly->isEnabled() || !FLineAllocationsFrame)
        return nullptr;
    return &FLineAllocationsFrame->GetSelectedLineAllocations();
}

void TfrRPTItemisedBill::cboServiceChange()
{
    // Without both a service and a customer there is nothing to base the presets on, and the
    // current choices stay.
    if (GetServiceID() == -1 || GetCustID() <= 0)
        return;
    chkComparative->setChecked(TOrvoCustomers().IsItemisedBillComparative(GetCustID(), GetServiceID()));
    // Each change of service overwrites the user's grouping: 52 gives gbExtension, another service
    // gives gbGrouping, and gbLineNo is left for the user to pick.
    rgGroupByItemisedBill->SetItemIndex(GetServiceID() == ExtensionServiceID ? gbExtension : gbGrouping);
}

// Only the visibility changes; the tick itself is kept and is there again when the summary option
// is cleared.
void TfrRPTItemisedBill::chkItemisedSummaryOnlyClick() { cboDontSummarizeData->setVisible(!chkItemisedSummaryOnly->isChecked()); }

void TfrRPTItemisedBill::actSelectedLineAllocationsOnlyUpdate()
{
    actSelectedLineAllocationsOnly->setEnabled(LinesCanBeChosen());
    // Set directly as well as through enabledChanged, since that signal is sent only when the
    // action's state really changes.
    chbSelectedLineAllocationsOnly->setEnabled(actSelectedLineAllocationsOnly->isEnabled());
    if (FLineAllocationsFrame)
        FLineAllocationsFrame->setVisible(LinesCanBeChosen() && chbSelectedLineAllocationsOnly->isChecked());
}

void TfrRPTItemisedBill::actSelectedLineAllocationsOnlyExecute()
{
    // Also reached when the box is cleared; the frame and its rows are then left alone, and the
    // update that follows hides it.
    if (!chbSelectedLineAllocationsOnly->isChecked() || !LinesCanBeChosen())
        return;
    if (!FLineAllocationsFrame) {
        // The frame goes into the separate panel if one has been given, otherwise into a new row
        // at the bottom of this frame's own grid.
        QWidget* host = FLineAllocationsPanel ? FLineAllocationsPanel : this;
        FLineAllocationsFrame = TfrBasic::Create<TfrLineAllocationsForItemisedBill>(host);
        if (FLineAllocationsPanel) {
            // A layout constructed with a widget installs itself on it, so the pointer need not be
            // kept, and the next line can fetch it through layout().
            if (!FLineAllocationsPanel->layout())
                new QVBoxLayout(FLineAllocationsPanel);
            FLineAllocationsPanel->layout()->addWidget(FLineAllocationsFrame);
        } else {
            auto* grid = static_cast<QGridLayout*>(layout());
            grid->addWidget(FLineAllocationsFrame, grid->rowCount(), 0, 1, 5);
        }
    }
    // Both IDs must be in place before Load reads them. This runs on each ticking of the box, so a
    // frame made earlier shows the present customer and service, with no rows ticked.
    FLineAllocationsFrame->CustID = GetCustID();
    FLineAllocationsFrame->ServiceID = GetServiceID();
    FLineAllocationsFrame->Load();
}

void TfrRPTItemisedBill::sbtAddAccountCodesClick()
{
    // The frame adds nothing itself. The handler receives the frame and can read the number wanted
    // from GetAccountCodeCount; with no handler set, the click does nothing.
    if (FOnAddAccountCodesEvent)
        FOnAddAccountCodesEvent(*this);
}

void TfrRPTItemisedBill::btnAddForTestClick()
{
    // Runs through 2 x 2 x 2 x 3 = 24 combinations for the current customer and service.
    // QueueRequest takes no arguments, so each combination is put into the widgets before the
    // call. Afterwards the widgets keep the last one: all three boxes ticked and grouping by
    // extension.
    for (bool destination : {false, true})
        for (bool summary : {false, true})
            for (bool comparative : {false, true})
                for (int groupBy = gbGrouping; groupBy <= gbExtension; ++groupBy) {
                    chkCallDestination->setChecked(destination);
                    chkItemisedSummaryOnly->setChecked(summary);
                    chkComparative->setChecked(comparative);
                    rgGroupByItemisedBill->SetItemIndex(groupBy);
                    if (QueueRequest)
                        QueueRequest();
                }
}
