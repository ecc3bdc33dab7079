/*
 * Builds the parameter panels for customer reports and turns their controls into IDs, dates and
 * flags that a caller reads back. One family offers a billing month or a date range, and its
 * subclasses add rows for a service, archived calls or route grouping to the same grid. The other
 * pairs a service with a checkable list of months. Setting a new customer or group reloads the
 * services where a panel has them; in the second family a change of service reloads the months,
 * whose rows also carry the state that enables and drives usage generation.
 */
#include "fr_RPTProperties.h"
#include "billing/accountcodes/fm_AccountCodes.h"
#include "reporting/params/fm_RPTParams.h"
#include "core/session/un_Default.h"
#include "platform/ui/ui_Modal.h"
#include "platform/ui/ui_NullDateTimePicker.h"
#include "shell/base/fm_Basic.h"
#include "shell/base/un_SecureAction.h"
#include "shell/frames/kvxLabelEditButton_X.h"
#include "shell/frames/un_ElDTPNullDateTime.h"
#include "core/functions/un_functions.h"
#include "core/lists/un_IDStringList.h"
#include "customers/front/un_OrvoCustomers.h"
#include "parties/custgroups/un_CustGroups.h"
#include "dm_ContractUsage.h"
#include "billing/accountcodes/un_AccountCodes.h"
#include "catalogue/ratinglocations/dm_LocationGroupType.h"
#include "core/domain/un_Exceptions.h"
#include "core/lists/un_ItemList.h"
#include "platform/ui/ui_TreeControl.h"
#include "platform/ui/ui_Boundary.h"
#include <QCheckBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

TfrRPTAccDateRange::TfrRPTAccDateRange(QWidget* AOwner) : TfrRPTProperties(AOwner)
{
    setObjectName(QStringLiteral("frRPTAccDateRange"));
    // The grid stays this frame's own layout: subclasses fetch it back through layout() and add
    // rows from 2 on, because rows 0 and 1 are filled here.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(2, 2, 2, 2);
    rbAccountCode = new QRadioButton(QStringLiteral("A/c Code"), this);
    rbAccountCode->setObjectName(QStringLiteral("rbAccountCode"));
    rbAccountCode->setChecked(true);
    rbDate = new QRadioButton(QStringLiteral("Date"), this);
    rbDate->setObjectName(QStringLiteral("rbDate"));
    lebAccountCode = new TkvxLabelEditButtonXID(this);
    lebAccountCode->setObjectName(QStringLiteral("lebAccountCode"));
    lebAccountCode->LabelControl().SetCaption(QString());
    lebAccountCode->ButtonControl().SetCaption(QStringLiteral("..."));
    dtpFrom = new ui::NullDateTimePicker(this);
    dtpFrom->setObjectName(QStringLiteral("dtpFrom"));
    dtpTo = new ui::NullDateTimePicker(this);
    dtpTo->setObjectName(QStringLiteral("dtpTo"));
    for (ui::NullDateTimePicker* p : {dtpFrom, dtpTo}) {
        p->SetDisplayFormat(QStringLiteral("yyyy/MM/dd"));
        p->SetShowCheckBox(false);
        p->SetMinimumDateTime(QDateTime(QDate(1901, 1, 1), QTime(0, 0)));
        p->SetMaximumDateTime(QDateTime(QDate(4637, 11, 25), QTime(0, 0)));
        // Both pickers start disabled because A/c Code is the option checked at first; OptionClick
        // enables them once the user clicks Date.
        p->setEnabled(false);
        ui::Connect(p, &ui::NullDateTimePicker::changed, this, [this] { Fire(OnDateRangeChange); });
    }
    grid->addWidget(rbAccountCode, 0, 0);
    grid->addWidget(lebAccountCode, 0, 1, 1, 4);
    grid->addWidget(rbDate, 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("From:"), this), 1, 1);
    grid->addWidget(dtpFrom, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("To:"), this), 1, 3);
    grid->addWidget(dtpTo, 1, 4);
    grid->setColumnStretch(5, 1);
    actSelectAccountCode = TfmBasic::NewSecureAction(this, "actSelectAccountCode", QStringLiteral("..."), QString(),
                                                     [this] { SelectAccountCode(); });
    lebAccountCode->OnButtonClick = [this](QObject*) { actSelectAccountCode->Execute(); };
    ui::Connect(rbAccountCode, &QRadioButton::clicked, this, [this] { OptionClick(rbAccountCode); });
    ui::Connect(rbDate, &QRadioButton::clicked, this, [this] { OptionClick(rbDate); });

    // No listener can be attached during construction, so events raised by these initial values go
    // nowhere; owners have to read the starting values themselves.
    SetAccountCodeID(GetOrvoDefaults()->DefaultClosedOffAccountCodeID());
    SetToServerMonth(*dtpFrom, *dtpTo);
}

TfrRPTAccDateRange::~TfrRPTAccDateRange() = default;

int TfrRPTAccDateRange::GetAccountCodeID() const
{
    // The edit keeps its ID while Date is chosen, and -1 only masks it. With month 42 picked, this
    // gives 42, then -1 after a click on Date, and 42 again after A/c Code.
    return rbDate->isChecked() ? -1 : lebAccountCode->GetID();
}

void TfrRPTAccDateRange::SetAccountCodeID(int Value)
{
    // The comparison uses the edit's own ID, since GetAccountCodeID would answer -1 in date mode.
    // An unchanged ID saves the description lookup, but the event below is still raised.
    if (Value != lebAccountCode->GetID()) {
        lebAccountCode->SetID(Value);
        if (Value == -1) {
            lebAccountCode->Edit()->clear();
        } else {
            lebAccountCode->Edit()->setText(AccountCodeDescription(Value));
        }
    }
    Fire(OnAccountCodeChange);
}

INullDateTimePtr TfrRPTAccDateRange::GetFrom()
{
    // The wrapper around the picker is created at the first request and handed to later callers as
    // well. A shared_ptr copy can outlive the frame, but the picker it was given belongs to the
    // frame.
    if (!FFrom)
        FFrom = std::make_shared<TElDTPNullDateTime>(dtpFrom);
    return FFrom;
}

INullDateTimePtr TfrRPTAccDateRange::GetTo()
{
    if (!FTo)
        FTo = std::make_shared<TElDTPNullDateTime>(dtpTo);
    return FTo;
}

bool TfrRPTAccDateRange::GetOption() const
{
    return rbDate->isChecked();
}

void TfrRPTAccDateRange::SetOption(bool Value)
{
    if (Value == GetOption())
        return;
    (Value ? rbDate : rbAccountCode)->setChecked(true);
    Fire(OnOptionChange);
}

// Runs from the clicked signals, which Qt sends for user clicks and not for setChecked, so the
// calls below can't bring it back here. A click on the option already chosen still raises
// OnOptionChange.
void TfrRPTAccDateRange::OptionClick(QRadioButton* Clicked)
{
    const bool byAccount = Clicked == rbAccountCode;
    rbAccountCode->setChecked(byAccount);
    rbDate->setChecked(!byAccount);
    lebAccountCode->setEnabled(byAccount);
    dtpFrom->setEnabled(!byAccount);
    dtpTo->setEnabled(!byAccount);
    Fire(OnOptionChange);
}

void TfrRPTAccDateRange::SelectAccountCode()
{
    std::unique_ptr<TfmViewAccountCodes> list(TfmBasic::Create<TfmViewAccountCodes>());
    if (list->ShowModal() == ui::ModalResult::mrOk)
        SetAccountCodeID(list->GetSelectedID());
}

// ---- with a service

TfrRPTAccDateRangeService::TfrRPTAccDateRangeService(QWidget* AOwner) : TfrRPTAccDateRange(AOwner)
{
    setObjectName(QStringLiteral("frRPTAccDateRangeService"));
    auto* grid = static_cast<QGridLayout*>(layout());
    auto* lblService = new QLabel(QStringLiteral("Service:"), this);
    lblService->setObjectName(QStringLiteral("lblService"));
    cboService = new QComboBox(this);
    cboService->setObjectName(QStringLiteral("cboService"));
    grid->addWidget(lblService, 2, 0);
    grid->addWidget(cboService, 2, 1, 1, 4);
}

TfrRPTAccDateRangeService::~TfrRPTAccDateRangeService() = default;

TOrvoIDStringList& TfrRPTAccDateRangeService::Services() const
{
    // Created on first use, and mutable so that const readers such as GetServiceID can ask for a
    // service before any customer has been set.
    if (!FServices)
        FServices = std::make_unique<TOrvoIDStringList>();
    return *FServices;
}

void TfrRPTAccDateRangeService::SetCustID(int Value)
{
    if (Value == FCustID)
        return;
    FCustID = Value;
    LoadServices();
}

void TfrRPTAccDateRangeService::SetCustGroupID(int Value)
{
    if (Value == FCustGroupID)
        return;
    FCustGroupID = Value;
    LoadServices();
}

namespace {
// The customer's services, else the group's (-1: none), into the list and its combo; none is selected.
void LoadCustOrGroupServices(int CustID, int CustGroupID, TOrvoIDStringList& Services, QComboBox& Combo)
{
    // Clearing before the branches means that -1 for both leaves an empty list and so an empty
    // combo. With a customer and a group both given, the customer's services are loaded and the
    // group is ignored.
    Services.Clear();
    if (CustID != -1)
        TOrvoCustomers().GetCustServices(CustID, Services);
    else if (CustGroupID != -1)
        TOrvoCustGroups().GetServicesForCustGroup(CustGroupID, Services);
    Services.AssignTo(Combo);
}
} // namespace

void TfrRPTAccDateRangeService::LoadServices()
{
    LoadCustOrGroupServices(FCustID, FCustGroupID, Services(), *cboService);
    // A lone service is preselected, which lets IsValid pass without a choice by the user; with
    // two or more, nothing is selected and IsValid fails until one is picked.
    if (Services().Count() == 1)
        cboService->setCurrentIndex(0);
}

int TfrRPTAccDateRangeService::GetServiceID() const
{
    return fn::IDFromComboBox(cboService, Services());
}

void TfrRPTAccDateRangeService::SetServiceID(int Value)
{
    fn::SetComboBoxID(cboService, Services(), Value);
}

QString TfrRPTAccDateRangeService::GetServiceDescription() const
{
    return cboService->currentText();
}

// ---- with archived calls

TfrRPTAccDateRangeServiceArchived::TfrRPTAccDateRangeServiceArchived(QWidget* AOwner) : TfrRPTAccDateRangeService(AOwner)
{
    setObjectName(QStringLiteral("frRPTAccDateRangeServiceArchived"));
    chkIncludeArchived = new QCheckBox(QStringLiteral("Include Archived?"), this);
    chkIncludeArchived->setObjectName(QStringLiteral("chkIncludeArchived"));
    static_cast<QGridLayout*>(layout())->addWidget(chkIncludeArchived, 3, 1, 1, 4);
    secaIncludeArchived = TfmBasic::NewSecureAction(this, "secaIncludeArchived", QStringLiteral("Include Archived?"), QString(), 325);
    // enabledChanged reports later changes only, so the line after the connect copies the state
    // the action already has.
    ui::Connect(secaIncludeArchived, &QAction::enabledChanged, chkIncludeArchived, &QCheckBox::setEnabled);
    chkIncludeArchived->setEnabled(secaIncludeArchived->isEnabled());
}

bool TfrRPTAccDateRangeServiceArchived::GetIncludeArchived() const { return chkIncludeArchived->isChecked(); }
void TfrRPTAccDateRangeServiceArchived::SetIncludeArchived(bool Value) { chkIncludeArchived->setChecked(Value); }

// ---- route usage

TfrRPTRouteUsage::TfrRPTRouteUsage(QWidget* AOwner)
    : TfrRPTAccDateRangeService(AOwner), FLocationGroupTypes(std::make_unique<TOrvoIDStringList>())
{
    setObjectName(QStringLiteral("frRPTRouteUsage"));
    auto* grid = static_cast<QGridLayout*>(layout());
    auto* lblLocGroupType = new QLabel(QStringLiteral("Grouping:"), this);
    lblLocGroupType->setObjectName(QStringLiteral("lblLocGroupType"));
    cboLocGroupType = new QComboBox(this);
    cboLocGroupType->setObjectName(QStringLiteral("cboLocGroupType"));
    chkGroupByFromLoc = new QCheckBox(QStringLiteral("Group by \"from\"? "), this);
    chkGroupByFromLoc->setObjectName(QStringLiteral("chkGroupByFromLoc"));
    chkExludeZeroRated = new QCheckBox(QStringLiteral("Exlude Zero Rated calls?"), this);
    chkExludeZeroRated->setObjectName(QStringLiteral("chkExludeZeroRated"));
    grid->addWidget(lblLocGroupType, 3, 0);
    grid->addWidget(cboLocGroupType, 3, 1, 1, 4);
    grid->addWidget(chkGroupByFromLoc, 4, 1, 1, 2);
    grid->addWidget(chkExludeZeroRated, 4, 3, 1, 2);

    TOrvoLocationGroupTypes().GetEntities(*FLocationGroupTypes);
    FLocationGroupTypes->AssignTo(*cboLocGroupType);
    // The second type is the default when there is one: with three types index 1 is chosen, with
    // one type nothing is selected.
    if (cboLocGroupType->count() > 1)
        cboLocGroupType->setCurrentIndex(1);
}

TfrRPTRouteUsage::~TfrRPTRouteUsage() = default;

int TfrRPTRouteUsage::GetLocGroupTypeID() const { return fn::IDFromComboBox(cboLocGroupType, *FLocationGroupTypes); }
void TfrRPTRouteUsage::SetLocGroupTypeID(int Value) { fn::SetComboBoxID(cboLocGroupType, *FLocationGroupTypes, Value); }
bool TfrRPTRouteUsage::GetGroupByFrom() const { return chkGroupByFromLoc->isChecked(); }
void TfrRPTRouteUsage::SetGroupByFrom(bool Value) { chkGroupByFromLoc->setChecked(Value); }
bool TfrRPTRouteUsage::GetExludeZeroRated() const { return chkExludeZeroRated->isChecked(); }
void TfrRPTRouteUsage::SetExludeZeroRated(bool Value) { chkExludeZeroRated->setChecked(Value); }

// ---- a service and several billing months

namespace {
// A month without generated usage shows "No" in this colour.
const QColor NotGeneratedColour(Qt::red);
// Counts rows from the top, including those without usage. If rows 0 to 2 of eight have none, only
// rows 3, 4 and 5 start checked, not six rows.
constexpr int FirstCheckedMonths = 6;
} // namespace

TfrRptServiceAndAccountCodes::TfrRptServiceAndAccountCodes(QWidget* AOwner)
    : TfrRPTProperties(AOwner), FServices(std::make_unique<TOrvoIDStringList>())
{
    setObjectName(QStringLiteral("frRptServiceAndAccountCodes"));
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(2, 2, 2, 2);
    pnlTop = new QWidget(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    // Kept in a member because the frame's own layout is the vertical box; subclasses add their
    // rows to this grid through TopGrid, from row 2 on.
    FTopGrid = new QGridLayout(pnlTop);
    FTopGrid->setContentsMargins(0, 0, 0, 0);
    auto* lblService = new QLabel(QStringLiteral("Service:"), pnlTop);
    lblService->setObjectName(QStringLiteral("lblService"));
    cboService = new QComboBox(pnlTop);
    cboService->setObjectName(QStringLiteral("cboService"));
    auto* lblAccountCodes = new QLabel(QStringLiteral("Account Codes:"), pnlTop);
    lblAccountCodes->setObjectName(QStringLiteral("lblAccountCodes"));
    chkIncludeNonGenerated = new QCheckBox(QStringLiteral("Show non-generated?"), pnlTop);
    chkIncludeNonGenerated->setObjectName(QStringLiteral("chkIncludeNonGenerated"));
    FTopGrid->addWidget(lblService, 0, 0);
    FTopGrid->addWidget(cboService, 0, 1, 1, 2);
    FTopGrid->addWidget(lblAccountCodes, 1, 0);
    FTopGrid->addWidget(chkIncludeNonGenerated, 1, 2);
    FTopGrid->setColumnStretch(1, 1);
    box->addWidget(pnlTop);

    auto* pnlAccountCodes = new QWidget(this);
    pnlAccountCodes->setObjectName(QStringLiteral("pnlAccountCodes"));
    auto* treeBox = new QVBoxLayout(pnlAccountCodes);
    treeBox->setContentsMargins(0, 0, 0, 0);
    eltAccountCodes = new ui::TreeControl(pnlAccountCodes);
    eltAccountCodes->setObjectName(QStringLiteral("eltAccountCodes"));
    eltAccountCodes->SetSections({QStringLiteral("Account Code"), QStringLiteral("Generated?")});
    eltAccountCodes->SetShowCheckboxes(true);
    eltAccountCodes->SetMultiSelect(true);
    eltAccountCodes->setRootIsDecorated(false);
    treeBox->addWidget(eltAccountCodes);
    box->addWidget(pnlAccountCodes, 1);

    secaShowNonGenerated = TfmBasic::NewSecureAction(this, "secaShowNonGenerated", QStringLiteral("Show non-generated?"), QString(), 307);
    ui::Connect(secaShowNonGenerated, &QAction::enabledChanged, chkIncludeNonGenerated, &QCheckBox::setEnabled);
    chkIncludeNonGenerated->setEnabled(secaShowNonGenerated->isEnabled());
    secaUpdateContractUsage = TfmBasic::NewSecureAction(this, "secaUpdateContractUsage", QStringLiteral("&Generate!"), QString(),
                                                        [this] { UpdateContractUsage(); });
    PopupMenu1 = new QMenu(eltAccountCodes);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // The menu entry is a plain QAction beside the secured one, so its text is copied once, its
    // click is passed on and its enabled state is mirrored by the connects below.
    auto* miUpdateContractUsage = PopupMenu1->addAction(secaUpdateContractUsage->text());
    miUpdateContractUsage->setObjectName(QStringLiteral("miUpdateContractUsage"));
    ui::Connect(miUpdateContractUsage, &QAction::triggered, this, [this] { TfrBasic::ExecuteAction(secaUpdateContractUsage); });
    ui::Connect(secaUpdateContractUsage, &QAction::enabledChanged, miUpdateContractUsage, &QAction::setEnabled);
    eltAccountCodes->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area Qt gives this position in viewport coordinates, so the viewport and not
    // the tree maps it to the screen.
    ui::Connect(eltAccountCodes, &QWidget::customContextMenuRequested, this,
                [this](const QPoint& At) { PopupMenu1->popup(eltAccountCodes->viewport()->mapToGlobal(At)); });
    eltAccountCodes->OnSelectionChanged = [this] { UpdateGenerateEnabled(); };
    // Runs after the enabledChanged connect, so that switching the action off for the empty
    // selection reaches the menu entry too.
    UpdateGenerateEnabled();

    // currentIndexChanged also fires for changes made in code, so a service set by a caller
    // reloads the months as a user's pick does. The check box uses clicked, which setChecked
    // doesn't raise.
    ui::Connect(cboService, &QComboBox::currentIndexChanged, this, [this] { ServiceChange(); });
    ui::Connect(chkIncludeNonGenerated, &QCheckBox::clicked, this, [this] { LoadAccountCodes(); });
}

TfrRptServiceAndAccountCodes::~TfrRptServiceAndAccountCodes() = default;

void TfrRptServiceAndAccountCodes::ServiceChange()
{
    LoadAccountCodes();
    const QSignalBlocker quiet(chkIncludeNonGenerated);
    chkIncludeNonGenerated->setChecked(false);
}

bool TfrRptServiceAndAccountCodes::IsValid()
{
    // Asking for the selected months rebuilds the shared list, so a call to IsValid also refreshes
    // what an earlier GetSelectedAccountCodes caller holds by reference.
    return GetServiceID() != -1 && GetSelectedAccountCodes().Count() > 0;
}

void TfrRptServiceAndAccountCodes::CheckCustOrGroup() const
{
    // Both at -1 passes; that is the state before an owner is set. To move from customer 5 to
    // group 9, set the customer to -1 first: setting the group while 5 still stands throws.
    if (FCustID != -1 && FCustGroupID != -1)
        throw EOrvoException(QStringLiteral("(GetCustID <> C_UNASSIGNED_INTEGER) and (GetCustGroupID <> C_UNASSIGNED_INTEGER)"));
}

void TfrRptServiceAndAccountCodes::SetCustID(int Value)
{
    if (Value == FCustID)
        return;
    FCustID = Value;
    // The services go first because LoadAccountCodes takes the service ID from the combo that
    // LoadServices refills.
    LoadServices();
    LoadAccountCodes();
}

void TfrRptServiceAndAccountCodes::SetCustGroupID(int Value)
{
    if (Value == FCustGroupID)
        return;
    FCustGroupID = Value;
    LoadServices();
    LoadAccountCodes();
}

void TfrRptServiceAndAccountCodes::LoadServices()
{
    CheckCustOrGroup();
    // The months follow once the user picks a service.
    const QSignalBlocker quiet(cboService);
    LoadCustOrGroupServices(FCustID, FCustGroupID, *FServices, *cboService);
}

int TfrRptServiceAndAccountCodes::GetServiceID() const { return fn::IDFromComboBox(cboService, *FServices); }
void TfrRptServiceAndAccountCodes::SetServiceID(int Value) { fn::SetComboBoxID(cboService, *FServices, Value); }
QString TfrRptServiceAndAccountCodes::GetServiceDesc() const { return cboService->currentText(); }

TOrvoItemList& TfrRptServiceAndAccountCodes::AccountCodes()
{
    if (!FAccountCodes)
        FAccountCodes = std::make_unique<TOrvoItemList>(TOrvoItemClass::Of<TOrvoItem>());
    return *FAccountCodes;
}

void TfrRptServiceAndAccountCodes::LoadAccountCodes()
{
    CheckCustOrGroup();
    // The months belong to one service of one customer or group, so without both there is nothing
    // to query.
    if (GetServiceID() == -1 || (FCustID == -1 && FCustGroupID == -1))
        return;
    eltAccountCodes->BeginUpdate();
    eltAccountCodes->Clear();
    TOrvoAccountCodes().GetAccountCodesForContractUsage(FCustID, FCustGroupID, AccountCodes(), chkIncludeNonGenerated->isChecked(),
                                                        GetServiceID());
    for (int i = 0; i < AccountCodes().Count(); ++i) {
        const TOrvoItem* code = AccountCodes().GetItem(i);
        ui::TreeItem* item = eltAccountCodes->AddItem();
        item->SetText(code->GetDescription());
        // The tag carries the account-code ID that GetSelectedAccountCodes and UpdateContractUsage
        // read back from the row.
        item->SetTag(code->GetID());
        item->SetParentColors(false);
        item->SetUseBkColor(true);
        item->SetBkColor(Qt::white);
        item->SetRowBkColor(Qt::white);
        // For these items the selected flag means that usage exists for the month. It decides four
        // things: the Yes or No text, its colour, whether the row has a check box and whether it
        // can start checked.
        const bool generated = code->GetSelected();
        item->SetColumnText(0, generated ? QStringLiteral("Yes") : QStringLiteral("No"));
        // Column texts are numbered after the item text and cell styles from the item text, so 0
        // above and 1 here are the same "Generated?" cell. UpdateGenerateEnabled reads this colour
        // back.
        item->SetCellStyle(1, {.Color = generated ? QColor(Qt::black) : NotGeneratedColour});
        item->SetShowCheckBox(generated);
        item->SetChecked(generated && i < FirstCheckedMonths);
    }
    eltAccountCodes->EndUpdate();
    // The rebuilt rows replace the selected one, so the Generate action has to be judged again.
    UpdateGenerateEnabled();
}

TOrvoIDStringList& TfrRptServiceAndAccountCodes::GetSelectedAccountCodes()
{
    if (!FSelectedAccountCodes)
        FSelectedAccountCodes = std::make_unique<TOrvoIDStringList>();
    // The same list object is returned each time, emptied and refilled. A caller that needs its
    // months past the next call has to copy them.
    FSelectedAccountCodes->Clear();
    for (ui::TreeItem* item : eltAccountCodes->AllItems())
        if (item->ShowCheckBox() && item->Checked())
            FSelectedAccountCodes->Add(item->Text(), item->Tag());
    return *FSelectedAccountCodes;
}

void TfrRptServiceAndAccountCodes::UpdateGenerateEnabled()
{
    const ui::TreeItem* item = eltAccountCodes->Selected();
    const ui::TreeItem::CellStyle* style = item ? item->FindCellStyle(1) : nullptr;
    // The colour of the "Generated?" cell serves as the flag here: no selection, or no style on
    // the cell, switches the action off. Giving generated rows the same colour as
    // NotGeneratedColour would enable it for them too.
    secaUpdateContractUsage->SetEnabled(style && style->Color == NotGeneratedColour);
}

void TfrRptServiceAndAccountCodes::UpdateContractUsage()
{
    {
        // The inner scope ends the data module's life before the months are queried again.
        TdmContractUsage usage;
        // The selection may mix both kinds; with two Yes rows and one No row the procedure runs
        // once. The rows are read before LoadAccountCodes clears the tree.
        for (ui::TreeItem* item : eltAccountCodes->SelectedItems())
            if (!item->ShowCheckBox())
                usage.UpdateContractUsageForCustOrGroupAccAndService(FCustID, FCustGroupID, GetServiceID(), item->Tag());
    }
    LoadAccountCodes();
}

// ---- savings analysis

TfrRPTSavingsAnalysis::TfrRPTSavingsAnalysis(QWidget* AOwner) : TfrRptServiceAndAccountCodes(AOwner)
{
    setObjectName(QStringLiteral("frRPTSavingsAnalysis"));
    pnlSuppressCumulativeSaving = new QWidget(this);
    pnlSuppressCumulativeSaving->setObjectName(QStringLiteral("pnlSuppressCumulativeSaving"));
    auto* row = new QHBoxLayout(pnlSuppressCumulativeSaving);
    row->setContentsMargins(0, 0, 0, 0);
    chkSuppressCumulativeSaving = new QCheckBox(QStringLiteral("Suppress Cumulative Savings?"), pnlSuppressCumulativeSaving);
    chkSuppressCumulativeSaving->setObjectName(QStringLiteral("chkSuppressCumulativeSaving"));
    row->addWidget(chkSuppressCumulativeSaving);
    static_cast<QVBoxLayout*>(layout())->addWidget(pnlSuppressCumulativeSaving);
    // The base creates this action without a security ID; this frame gives it the ID that
    // secaShowNonGenerated already uses.
    secaUpdateContractUsage->SetSecurityID(307);
    PopupMenu1->addSeparator();
    // These go into the base's menu after the Generate entry, but act on check boxes, not on the
    // selected rows.
    miSelectAll = PopupMenu1->addAction(QStringLiteral("Select All"), this, [this] { SelectAll(); });
    miSelectAll->setObjectName(QStringLiteral("miSelectAll"));
    miClearAll = PopupMenu1->addAction(QStringLiteral("Clear All"), this, [this] { ClearAll(); });
    miClearAll->setObjectName(QStringLiteral("miClearAll"));
    miToggleAll = PopupMenu1->addAction(QStringLiteral("Toggle All"), this, [this] { ToggleAll(); });
    miToggleAll->setObjectName(QStringLiteral("miToggleAll"));
}

bool TfrRPTSavingsAnalysis::GetSuppressCumulativeSaving() const { return chkSuppressCumulativeSaving->isChecked(); }
void TfrRPTSavingsAnalysis::SetSuppressCumulativeSaving(bool Value) { chkSuppressCumulativeSaving->setChecked(Value); }

void TfrRPTSavingsAnalysis::SetCheckable(const std::function<bool(bool Checked)>& NewState)
{
    eltAccountCodes->BeginUpdate();
    // Each new state is computed from the row's current one, which is what lets ToggleAll share
    // this loop. Rows without a check box are skipped, so a month without usage can't become
    // checked.
    for (ui::TreeItem* item : eltAccountCodes->AllItems())
        if (item->ShowCheckBox())
            item->SetChecked(NewState(item->Checked()));
    eltAccountCodes->EndUpdate();
}

void TfrRPTSavingsAnalysis::SelectAll() { SetCheckable([](bool) { return true; }); }
void TfrRPTSavingsAnalysis::ClearAll() { SetCheckable([](bool) { return false; }); }
void TfrRPTSavingsAnalysis::ToggleAll() { SetCheckable([](bool Checked) { return !Checked; }); }

// ---- call profiling durations

TfrRptCallProfilingCallDurations::TfrRptCallProfilingCallDurations(QWidget* AOwner) : TfrRptServiceAndAccountCodes(AOwner)
{
    setObjectName(QStringLiteral("frRptCallProfilingCallDurations"));
    auto* lblGroupByLocType = new QLabel(QStringLiteral("Group By:"), pnlTop);
    lblGroupByLocType->setObjectName(QStringLiteral("lblGroupByLocType"));
    cboGroupByLocType = new QComboBox(pnlTop);
    cboGroupByLocType->setObjectName(QStringLiteral("cboGroupByLocType"));
    // The order has to match TLocGroupingType, since the index is cast to it: index 1, Outbound
    // Route, becomes lgtTo.
    cboGroupByLocType->addItems({QStringLiteral("Inbound Route"), QStringLiteral("Outbound Route"), QStringLiteral("No Grouping")});
    cboGroupByLocType->setCurrentIndex(0);
    TopGrid()->addWidget(lblGroupByLocType, 2, 0);
    TopGrid()->addWidget(cboGroupByLocType, 2, 1, 1, 2);
    ui::Connect(cboGroupByLocType, &QComboBox::currentIndexChanged, this, [this] { ServiceChange(); });
}

TLocGroupingType TfrRptCallProfilingCallDurations::GetLocGroupingType() const
{
    // With nothing selected the index is -1, which qBound raises to 0, lgtFrom; the upper bound 2
    // is lgtNone, so a new enumerator needs a new limit here.
    return TLocGroupingType(qBound(0, cboGroupByLocType->currentIndex(), 2));
}

void TfrRptCallProfilingCallDurations::SetLocGroupingType(TLocGroupingType Value)
{
    cboGroupByLocType->setCurrentIndex(int(Value));
}
