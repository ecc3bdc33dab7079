/*
 * Edits one service, inbound or outbound. The form itself acts as a service record: its getters
 * read the controls and its setters fill them, so a loaded entity is copied onto the form and a
 * save copies the form onto the entity. The direction decides the group list, the caption and
 * which tabs show. InitControls fills the lists that the setters pick from, so it has to run
 * before a record is copied in. Save stores the service and its side lists in one transaction and
 * closes the form afterwards. Frames supplied through TServiceFormSeams are optional, and a tab
 * without its frame stays hidden.
 */
#include "fm_Service.h"
#include <algorithm>
#include "shell/base/fr_basic.h"
#include "dm_Services.h"
#include "un_OrvoServices.h"
#include "catalogue/servicegroups/fm_ViewServiceGroups.h"
#include "catalogue/servicegroups/un_ServiceGroups.h"
#include "catalogue/servicelinks/fr_ServiceTariffTypes.h"
#include "core/data/dm_Threaded.h"
#include "core/controls/un_ControlData.h"
#include "core/controls/un_RadioGroup.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "core/domain/un_Identity.h"
#include "parties/companies/un_Companies.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_Layout.h"
#include "shell/base/un_SecureAction.h"
#include "platform/ui/ui_Boundary.h"

#include <QRadioButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMetaEnum>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

namespace {
constexpr int ServiceSecurityID = 33;
constexpr int CDRAlertsBlockedSecurityID = 158;
constexpr int AllowChangeServiceAlertFiltersSecurityID = 324;
constexpr int AllowChangeAllocationTypeSecurityID = 529;
constexpr int AllowChangeContractServiceSecurityID = 530;
// The stock classification of the automated LCR units.
constexpr int AutomatedLCRUnitClassification = 17;
// Both a text for the user and a marker: SetAutomatedLCRUnitsList finds the rows it added itself
// by this text in column 1, so no other row may carry it there.
const QString NotAnALU = QStringLiteral("Not an ALU!");

// Drops the first blank only, as the address is read and shown.
QString ServiceFormWithoutFirstBlank(QString Text)
{
    // Later blanks stay: "a b c" becomes "ab c", and a text without a blank comes back unchanged.
    const int blank = Text.indexOf(QLatin1Char(' '));
    if (blank >= 0)
        Text.remove(blank, 1);
    return Text;
}

// The ID is kept in OrvoIDRole of column 0, where the list getters read it back. The tree owns the
// row; the pointer is returned so that the caller can disable or mark it.
QTreeWidgetItem* ServiceFormCheckRow(QTreeWidget* Tree, int ID, const QString& Text, bool Checked)
{
    auto* row = new QTreeWidgetItem(Tree, {Text});
    row->setData(0, OrvoIDRole, ID);
    row->setFlags(row->flags() | Qt::ItemIsUserCheckable);
    row->setCheckState(0, Checked ? Qt::Checked : Qt::Unchecked);
    return row;
}
} // namespace

// Builds the form in a fixed order: actions, layout, starting values, signal connections, optional
// frames and last the direction. The starting values come before the connections so that they do
// not set off the handlers.
TfmService::TfmService(QWidget* AOwner) : TfmBasicDBEdit(AOwner)
{
    setObjectName(QStringLiteral("fmService"));
    resize(640, 560);
    actSave->SetSecurityID(ServiceSecurityID);
    secCDRAlertsBlocked = NewSecureAction(ActionList1, "secCDRAlertsBlocked", QStringLiteral("CDR Alerts Blocked?"), {},
                                          CDRAlertsBlockedSecurityID);
    secaAllowChangeServiceAlertFilters = NewSecureAction(ActionList1, "secaAllowChangeServiceAlertFilters",
                                                         QStringLiteral("Allow Change Service Alert Filters"), {},
                                                         AllowChangeServiceAlertFiltersSecurityID);
    secaAllowChangeAllocationType = NewSecureAction(ActionList1, "secaAllowChangeAllocationType",
                                                    QStringLiteral("Allow Change Allocation Type"), {},
                                                    AllowChangeAllocationTypeSecurityID);
    secaAllowChangeContractService = NewSecureAction(ActionList1, "secaAllowChangeContractService",
                                                     QStringLiteral("Allow Change Contract Service"), {},
                                                     AllowChangeContractServiceSecurityID);
    // The action is checkable, so ShowTariffs gets the button's state and either adds or removes
    // the tab.
    secaShowTariffTypesTab = NewSecureAction(ActionList1, "secaShowTariffTypesTab", QStringLiteral("Show Tariffs"));
    secaShowTariffTypesTab->setCheckable(true);
    secaShowTariffTypesTab->OnExecute = [this](TSecureAction& A) { ShowTariffs(A.isChecked()); };
    actShowServiceGroups = NewSecureAction(ActionList1, "actShowServiceGroups", QStringLiteral("..."), {}, [this] { PickGroup(); });
    actReqStockInsert = NewSecureAction(ActionList1, "actReqStockInsert", QStringLiteral("&Insert"), {}, [this] { InsertRequiredStock(); });
    actReqStockEdit = NewSecureAction(ActionList1, "actReqStockEdit", QStringLiteral("&Edit"), {}, [this] { EditRequiredStock(); });
    actReqStockRemove = NewSecureAction(ActionList1, "actReqStockRemove", QStringLiteral("&Remove"), {}, [this] { RemoveRequiredStock(); });
    tbMain->addSeparator();
    tbMain->addAction(secaShowTariffTypesTab);
    btnShowTariffs = qobject_cast<QToolButton*>(tbMain->widgetForAction(secaShowTariffTypesTab));

    using namespace ui::layout;
    // The layout description fills the control members whose addresses it is given, so code that
    // touches a control has to come after this statement. Three tabs (Charges, Excluded Contract
    // UpdateTypes, Allow Change Contract To) are left empty here and get their content from the
    // frames placed further down.
    ui::layout::Column{
        Tabs{&pcMain, "pcMain",
             Tab{&tsGeneral, "tsGeneral", "General",
                 Widget{&rgServiceType, "rgServiceType"},
                 Form{{"&Description:", Edit{&edtDescription, "edtDescription"}.MaxLength(50).MinWidth(250)},
                      {"&Group:", Row{Combo{&cboGroup, "cboGroup"}.Grow(1), ToolButton{&btnGroup, "btnGroup", "..."}}},
                      {"Compan&y:", Row{Combo{&cboCompany, "cboCompany"}.Grow(1), ToolButton{&btnCompany, "btnCompany", "..."}}},
                      {Panel{&pnlSipTrunks, "pnlSipTrunks",
                             Row{"No. of SIP Trunks:", Spin{&speNoOfSipTrunks, "speNoOfSipTrunks"}.Range(0, 99).Hint("0 to 99"), Stretch()}
                                 .Margins(0)}},
                      {Label{&lblAllocationType, "lblAllocationType", "Allocation Type:"}.Buddy(&cboAllocationType),
                       Combo{&cboAllocationType, "cboAllocationType"}}},
                 Panel{&pnlCheckBoxes, "pnlCheckBoxes",
                       Grid{{Check{&chkAutoLineNo, "chkAutoLineNo", "Automatically generate a line no.?"},
                             Check{&chkCDRAlertsBlocked, "chkCDRAlertsBlocked", "CDR Alerts Blocked?"}},
                            {Check{&chkBillable, "chkBillable", "Billable?"}
                                 .Hint("If this is not checked, then the service will not be billed in the monthly billing run."),
                             Check{&chkProRataItemisedBill, "chkProRataItemisedBill", "Pro-rata itemised bill?"}},
                            {Check{&chkProRataMinMonthlyCharge, "chkProRataMinMonthlyCharge", "Pro-rata minimum monthly charge?"},
                             Check{&chkBillInArrears, "chkBillInArrears", "Bill in arrears?"}},
                            {Check{&chkActive, "chkActive", "Active?"}, Check{&chkCug, "chkCug", "Cug?"}},
                            {Check{&chkCommissionable, "chkCommissionable", "Commissionable?"}}}},
                 Stretch()},
             Tab{&tsReports, "tsReports", "Reports", "Reports applicable to service:",
                 Widget{&clbReports, "clbReports"}},
             Tab{&tsValidSimTypes, "tsValidSimTypes", "Valid SIM types", Widget{&lvRequiredStock, "lvRequiredStock"}},
             Tab{&tsMisc, "tsMisc", "Misc",
                 Form{{"Alertable Billing Drop %: ",
                       Row{Spin{&speAlertableBillingDropPercent, "speAlertableBillingDropPercent"}.Range(0, 100),
                           "Note: 0 (zero) denotes  no alert.", Stretch()}},
                      {Check{&chkAllowServiceAgreement, "chkAllowServiceAgreement", "Allow Service Level Agreement"}},
                      {"Default lease count: ", Spin{&speDefaultLeasecount, "speDefaultLeasecount"}.Range(1, 9999)}},
                 Stretch()},
             Tab{&tsAutomatedLCRUnits, "tsAutomatedLCRUnits", "Automated LCR Units", Widget{&tvAutomatedLCRUnits, "tvAutomatedLCRUnits"}},
             Tab{&tsCharges, "tsCharges", "Charges"},
             Tab{&tsApplicableCompanies, "tsApplicableCompanies", "Applicable Companies",
                 Widget{&tvApplicableCompanies, "tvApplicableCompanies"}},
             Tab{&tsAlerts, "tsAlerts", "Alerts", Widget{&tvAlerts, "tvAlerts"}},
             Tab{&tsPasswordOptions, "tsPasswordOptions", "Password Options",
                 Form{{"Password type: ", Combo{&cboPasswordType, "cboPasswordType"}},
                      {Check{&chkAutoPassword, "chkAutoPassword", "Auto Password?"}},
                      {"Password length: Min", Row{Spin{&speMinPasswordLength, "speMinPasswordLength"}.Range(0, 30), "Max",
                                                   Spin{&speMaxPasswordLength, "speMaxPasswordLength"}.Range(0, 30), Stretch()}},
                      {"Send Password Email to: ",
                       Row{Edit{&edtSendPasswordEmailAddr, "edtSendPasswordEmailAddr"}.MaxLength(100).Grow(1),
                           ToolButton{&btnClearSendPasswordEmailAddr, "btnClearSendPasswordEmailAddr", "X",
                                      [this] { edtSendPasswordEmailAddr->clear(); }}}}},
                 Stretch()},
             Tab{&tsExcludedContractUpdateTypes, "tsExcludedContractUpdateTypes", "Excluded Contract UpdateTypes"},
             Tab{&tsAllowChangeContractTo, "tsAllowChangeContractTo", "Allow Change Contract To Service(s)"}}
            .Grow(1)}
        .AddTo(MainLayout());

    rgServiceType->setTitle(QStringLiteral(" Service &type "));
    // The order of these two items is an encoding: GetInbound and SetInbound take index 0 as
    // inbound and index 1 as outbound.
    rgServiceType->Items().Add(QStringLiteral("Inbound"));
    rgServiceType->Items().Add(QStringLiteral("Outbound"));
    rgServiceType->ItemsChanged();
    rgServiceType->SetItemIndex(1);
    // A spin box starts at the bottom of its range, here 0; starting at 30 leaves the minimum box
    // room to move from 0 to 30.
    speMaxPasswordLength->setValue(30);
    speDefaultLeasecount->setValue(1);
    btnGroup->setDefaultAction(actShowServiceGroups);

    lvRequiredStock->setColumnCount(3);
    lvRequiredStock->setHeaderLabels({QStringLiteral("Stock Item"), QStringLiteral("Min #"), QStringLiteral("Max #")});
    lvRequiredStock->setColumnWidth(0, 150);
    lvRequiredStock->setRootIsDecorated(false);
    pumRequiredStock = new QMenu(this);
    pumRequiredStock->setObjectName(QStringLiteral("pumRequiredStock"));
    pumRequiredStock->addActions({actReqStockInsert, actReqStockEdit, actReqStockRemove});
    lvRequiredStock->setContextMenuPolicy(Qt::CustomContextMenu);
    ui::Connect(lvRequiredStock, &QWidget::customContextMenuRequested, this,
                [this](const QPoint& Pos) { pumRequiredStock->popup(lvRequiredStock->viewport()->mapToGlobal(Pos)); });
    ui::Connect(lvRequiredStock, &QTreeWidget::itemDoubleClicked, this, [this] { TfrBasic::ExecuteAction(actReqStockEdit); });
    tvAutomatedLCRUnits->setColumnCount(2);
    tvAutomatedLCRUnits->setHeaderLabels({QStringLiteral("Stock Item"), QString()});
    tvApplicableCompanies->setHeaderLabels({QStringLiteral("Company")});
    tvAlerts->setHeaderLabels({QStringLiteral("Disabled task subcategories")});
    for (QTreeWidget* tree : {tvAutomatedLCRUnits, tvApplicableCompanies, tvAlerts})
        tree->setRootIsDecorated(false);

    // idClicked comes only from a click by the user, so SetInbound can set the radio button itself
    // without being called again. The button has already changed when the handler runs, which is
    // why the new direction can be read from the index.
    ui::Connect(rgServiceType->ButtonGroup(), &QButtonGroup::idClicked, this, [this] { SetInbound(rgServiceType->ItemIndex() == 0); });
    ui::Connect(edtDescription, &QLineEdit::textChanged, this, [this] { UpdateCaption(); });
    // activated is not emitted when code changes the index. A group set while a record is copied
    // in therefore does not replace the record's allocation type with the group's default.
    ui::Connect(cboGroup, &QComboBox::activated, this, [this] { GroupChosenByUser(); });
    ui::Connect(cboPasswordType, &QComboBox::activated, this, [this] { PasswordTypeChosen(); });
    // The two boxes bound each other so that the minimum cannot pass the maximum. With a maximum
    // of 12 the minimum box stops at 12, and with a minimum of 8 the maximum box cannot go below
    // 8.
    ui::Connect(speMaxPasswordLength, &QSpinBox::valueChanged, this, [this](int Value) { speMinPasswordLength->setMaximum(Value); });
    ui::Connect(speMinPasswordLength, &QSpinBox::valueChanged, this, [this](int Value) { speMaxPasswordLength->setMinimum(Value); });

    // The frames of later subsystems, where they are registered.
    auto place = [this](QWidget* Tab, QWidget* Frame) {
        // A tab without content may have no layout yet, so one is made the first time a frame is
        // placed in it.
        auto* layout = Tab->layout() ? Tab->layout() : new QVBoxLayout(Tab);
        layout->addWidget(Frame);
    };
    // Both the seam and the frame it returns may be null. frCharges then stays null, which hides
    // the tab and makes GetCharges and SetCharges fall back on the form's own list.
    if (TServiceFormSeams::ChargesFrame)
        if ((frCharges = TServiceFormSeams::ChargesFrame(tsCharges)))
            place(tsCharges, frCharges->Widget());
    if (TServiceFormSeams::ExcludedUpdateTypesFrame)
        if ((frExcludedUpdateTypes = TServiceFormSeams::ExcludedUpdateTypesFrame(tsExcludedContractUpdateTypes)))
            place(tsExcludedContractUpdateTypes, frExcludedUpdateTypes->Widget());
    pcMain->setCurrentWidget(tsGeneral);
    // A scrolling tab bar slides the tabs right of the clicked one behind its
    // arrows: the form is as wide as its tabs instead (and scrolls as a whole
    // on a small screen).
    pcMain->setUsesScrollButtons(false);
    pcMain->setElideMode(Qt::ElideNone);
    if (TServiceFormSeams::AllowChangeContractToFrame)
        if ((frAllowChangeContractTo = TServiceFormSeams::AllowChangeContractToFrame(tsAllowChangeContractTo)))
            place(tsAllowChangeContractTo, frAllowChangeContractTo->Widget());
    cboAllocationType->clear();
    // The names go in by declaration order, while GetAllocateType and SetAllocateType cast
    // straight between the combo index and the enum value. That works only as long as the
    // enumerators count up from 0 without gaps.
    const QMetaEnum allocTypes = QMetaEnum::fromType<TContractAllocType>();
    for (int i = 0; i < allocTypes.keyCount(); ++i)
        cboAllocationType->addItem(QString::fromLatin1(allocTypes.key(i)));
    // Has to come after the frames are placed, because the tab visibility depends on their
    // pointers, and after the allocation combo is filled. SetInbound also clears the group, which
    // ApplyDefaultAllocateType needs before it sets the type to Line.
    SetInbound(false);
    ApplyDefaultAllocateType();
}

TfmService::~TfmService() = default;

TfmBasicDBEditDef TfmService::GetDefinition() const { return {DataInterfaceClassOf<TOrvoServices>(), IOrvoService::IID}; }

// Fills the company, unit and password type lists. Running it again after a record has been copied
// in would drop the shown company, the password type and the unit ticks, since each list is
// cleared and left without a choice.
void TfmService::InitControls()
{
    TOrvoCompanies companies;
    companies.SetSearchText(QStringLiteral("%"));
    companies.GetEntities(FCompanyIDStrList);
    cboCompany->clear();
    for (int i = 0; i < FCompanyIDStrList.Count(); ++i)
        cboCompany->addItem(FCompanyIDStrList.GetDescriptionValue(i), FCompanyIDStrList.GetObjectID(i));
    // Qt selects the first item added to an empty combo box. Going back to -1 leaves a new service
    // without a company until one is chosen, and Save refuses it until then.
    cboCompany->setCurrentIndex(-1);

    FAllAutomatedLCRUnitsList = NewAutomatedLCRUnitsList();
    // Without this seam the list stays empty, and the units of a loaded service then appear only
    // as the extra rows that SetAutomatedLCRUnitsList adds.
    if (TServiceFormSeams::StockByClassification)
        TServiceFormSeams::StockByClassification(AutomatedLCRUnitClassification, *FAllAutomatedLCRUnitsList);
    tvAutomatedLCRUnits->clear();
    for (int i = 0; i < FAllAutomatedLCRUnitsList->Count(); ++i) {
        const auto unit = IntfCast<IIdentityDescription>(FAllAutomatedLCRUnitsList->Item(i));
        ServiceFormCheckRow(tvAutomatedLCRUnits, unit->getId(), unit->getDescription(), false);
    }

    FPasswordTypes = std::make_shared<TOrvoVanillaOwnedItemList>(InterfacedClassOf<TIdentityDescription>());
    TdmServicePasswordOptions().LoadServicePasswordTypes(*FPasswordTypes);
    cboPasswordType->clear();
    for (int i = 0; i < FPasswordTypes->Count(); ++i) {
        const auto type = IntfCast<IIdentityDescription>(FPasswordTypes->Item(i));
        // The ID is kept as item data and GetPasswordType narrows it to qint8, so the IDs have to
        // fit in -128 to 127.
        cboPasswordType->addItem(type->getDescription(), type->getId());
    }
    cboPasswordType->setCurrentIndex(-1);
}

// ---- direction, caption, tabs

void TfmService::SetInbound(bool Value)
{
    // The radio button is set first because the three steps after it read the direction back
    // through GetInbound. The group is lost on the way, so a caller sets the direction before the
    // group.
    rgServiceType->SetItemIndex(Value ? 0 : 1);
    LoadGroups();
    UpdateCaption();
    lblAllocationType->setVisible(!Value);
    cboAllocationType->setVisible(!Value);
    UpdateTabVisibility();
}

bool TfmService::GetInbound() const { return rgServiceType->ItemIndex() == 0; }

void TfmService::LoadGroups()
{
    TOrvoServiceGroups().GetServiceGroups(GetInbound(), FGroupServiceIDStrList);
    cboGroup->clear();
    for (int i = 0; i < FGroupServiceIDStrList.Count(); ++i)
        cboGroup->addItem(FGroupServiceIDStrList.GetDescriptionValue(i), FGroupServiceIDStrList.GetObjectID(i));
    // The earlier choice is dropped even if the direction stayed the same; GetGroupID gives -1
    // until a group is set again.
    cboGroup->setCurrentIndex(-1);
}

void TfmService::UpdateCaption()
{
    setWindowTitle((GetInbound() ? QStringLiteral("Inbound") : QStringLiteral("Outbound")) + QStringLiteral(" Service: ") +
                   edtDescription->text());
}

void TfmService::UpdateTabVisibility()
{
    // All visibility is worked out afresh from the direction, the ID, the permission and the
    // frames present, so this can be called at any time and as often as needed. The Tariffs tab is
    // not handled here; ShowTariffs adds and removes it.
    const bool inbound = GetInbound();
    const auto show = [this](QWidget* Tab, bool Visible) {
        const int index = pcMain->indexOf(Tab);
        // A page that is not in the control has index -1. A tab already in the wanted state is
        // left alone, so repeated calls do not move the user to another page.
        if (index < 0 || pcMain->isTabVisible(index) == Visible)
            return;
        // Asked before the tab is hidden, because QTabWidget may move the current index by itself
        // when the current tab disappears.
        const bool wasActive = pcMain->currentIndex() == index;
        pcMain->setTabVisible(index, Visible);
        if (!Visible && wasActive) {
            // The nearest visible tab before it, else the nearest one after it.
            int next = -1;
            // If page 3 is hidden while current and page 2 is hidden already, this loop passes 2
            // and stops at 1; the second loop then does not run, as next is no longer negative. If
            // no page before it is visible, the second loop starts at page 4.
            for (int i = index - 1; i >= 0 && next < 0; --i)
                if (pcMain->isTabVisible(i))
                    next = i;
            for (int i = index + 1; i < pcMain->count() && next < 0; ++i)
                if (pcMain->isTabVisible(i))
                    next = i;
            if (next >= 0)
                pcMain->setCurrentIndex(next);
        }
    };
    show(tsValidSimTypes, inbound);
    for (QWidget* tab : {tsReports, tsAutomatedLCRUnits, tsMisc, tsApplicableCompanies, tsAlerts, tsPasswordOptions})
        show(tab, !inbound);
    show(tsCharges, !inbound && frCharges);
    show(tsExcludedContractUpdateTypes, !inbound && frExcludedUpdateTypes);
    // The frame is loaded by the ID of a stored service, so a new one does not show this tab. Save
    // tests the same four things before it stores the frame, so the two conditions have to change
    // together.
    show(tsAllowChangeContractTo,
         !inbound && GetID() > 0 && secaAllowChangeContractService->GetAllowEnabled() && frAllowChangeContractTo);
    pnlSipTrunks->setVisible(!inbound);
}

void TfmService::CheckViewPerm()
{
    TfmBasicDBEdit::CheckViewPerm();
    // Only holders of the permission change the block.
    chkCDRAlertsBlocked->setEnabled(secCDRAlertsBlocked->GetAllowEnabled());
    // The rows are disabled one by one, not the tree as a whole. SetTaskFilters does the same for
    // the rows it creates, since rows made after this call would otherwise be open to everyone.
    const bool filters = secaAllowChangeServiceAlertFilters->GetAllowEnabled();
    for (int i = 0; i < tvAlerts->topLevelItemCount(); ++i)
        tvAlerts->topLevelItem(i)->setDisabled(!filters);
    UpdateTabVisibility();
}

// ---- ID, group and allocation type

void TfmService::SetID(int Value)
{
    TfmBasicDBEdit::SetID(Value);
    // An ID of -1 means a service not stored yet. Only then can the direction be chosen; the
    // allocation type below is also free for a new service, but needs its permission once the
    // service is stored.
    rgServiceType->setEnabled(Value == -1);
    if (frCharges)
        frCharges->SetServiceId(Value);
    cboAllocationType->setEnabled(Value == -1 || secaAllowChangeAllocationType->GetAllowEnabled());
    secaShowTariffTypesTab->SetEnabled(Value > 0);
}

void TfmService::ApplyDefaultAllocateType()
{
    // Both tests matter: without the first a stored service would lose its own type, and without
    // the second a new one would lose the default of the group already chosen.
    if (GetID() == -1 && GetGroupID() == -1)
        SetAllocateType(TContractAllocType::Line);
}

void TfmService::GroupChosenByUser()
{
    // A stored service keeps its allocation type when its group is changed in the combo box, and
    // an empty choice has no default to offer.
    if (GetID() != -1 || GetGroupID() == -1)
        return;
    auto group = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoServiceGroup>();
    group->Load(GetGroupID());
    SetAllocateType(group->GetDefaultAllocateType());
}

void TfmService::PickGroup()
{
    // The unique_ptr deletes the picker on every way out, also when the dialog is cancelled or
    // loading the group throws.
    std::unique_ptr<TfmViewServiceGroups> picker(TfmBasic::Create<TfmViewServiceGroups>(this));
    (GetInbound() ? picker->rbInbound : picker->rbOutbound)->setChecked(true);
    if (picker->ShowModal() != ui::ModalResult::mrOk)
        return;
    const int previous = GetGroupID();
    SetGroupID(picker->GetSelectedID());
    // A picked group that is not in the combo box of the current direction leaves GetGroupID at
    // -1, hence the second test. The type is replaced only where the user could change it by hand:
    // SetID enables the box for a new service or for holders of the permission.
    if (GetGroupID() != previous && GetGroupID() != -1 && cboAllocationType->isEnabled()) {
        auto group = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoServiceGroup>();
        group->Load(GetGroupID());
        SetAllocateType(group->GetDefaultAllocateType());
    }
}

// ---- load, show and save

void TfmService::Load(int oid)
{
    TfmBasicDBEdit::Load(oid);
    // An ID below 1 is a new service. The direction is set before the default type because
    // SetInbound clears the group, and the default applies only while no group is chosen.
    if (oid < 1) {
        if (FForceNewServiceAsInbound)
            SetInbound(true);
        chkActive->setChecked(true);
        ApplyDefaultAllocateType();
    }
    if (frAllowChangeContractTo && !GetInbound() && oid > 0)
        frAllowChangeContractTo->LoadForFromService(oid);
    // Repeated here because the contract tab depends on the ID as well as on the direction, and
    // both are settled only after the base load.
    UpdateTabVisibility();
    if (frExcludedUpdateTypes) {
        // The update has to be closed on the failure path as well, so the catch block ends it
        // before passing the exception on. The list is asked for even when oid is below 1, since a
        // new outbound service shows this tab too.
        frExcludedUpdateTypes->BeginUpdate();
        try {
            static_cast<TOrvoServices*>(DataModule())->LoadOutServiceContractApplicableUpdateTypes(oid, *frExcludedUpdateTypes->TopLevelList());
        } catch (...) {
            frExcludedUpdateTypes->EndUpdate();
            throw;
        }
        frExcludedUpdateTypes->EndUpdate();
        // Comes after the ticks have been loaded; Save later asks the frame only for its changed
        // items.
        frExcludedUpdateTypes->SetWasChecked();
        frExcludedUpdateTypes->CheckViewPerm();
    }
}

void TfmService::DoDataModeAction()
{
    TfmBasicDBEdit::DoDataModeAction();
    // The same list object serves every record shown in this form, so it is emptied before the
    // reports of the current ID are read. Save takes the ticks back from clbReports into this
    // list.
    GetServiceReportList().Clear();
    static_cast<TOrvoServices*>(DataModule())->LoadServiceReports(GetServiceReportList(), GetID());
    GetServiceReportList().AssignTo(*clbReports);
}

TOrvoReportServiceList& TfmService::GetServiceReportList()
{
    if (!FServiceReportList)
        FServiceReportList = std::make_unique<TOrvoReportServiceList>();
    return *FServiceReportList;
}

// Checks first, then one transaction, then the close. The checks throw or return before the entity
// is touched, so a refused save leaves the form open with the user's input.
void TfmService::Save()
{
    if (GetCompanyID() == -1)
        throw EOrvoException(QStringLiteral("Please specify a company."));
    if (GetGroupID() == -1)
        throw EOrvoException(QStringLiteral("Please specify a group."));
    if (!GetInbound() && chkActive->isChecked()) {
        bool anyTicked = false;
        for (int i = 0; i < tvApplicableCompanies->topLevelItemCount() && !anyTicked; ++i)
            anyTicked = tvApplicableCompanies->topLevelItem(i)->checkState(0) == Qt::Checked;
        // The warning comes only for an active outbound service with no ticked company. Any answer
        // other than Ignore ends the save without an error and brings up the tab where a company
        // can be ticked.
        if (!anyTicked
            && ui::MessageDlg(QStringLiteral("No applicable company checked for this active outbound service!\r\nPlease select "
                                             "\"Cancel\" and select at least one\r\nor \"Ignore\" to save anyways."),
                              ui::MsgDlgType::mtWarning, {ui::MsgDlgBtn::mbCancel, ui::MsgDlgBtn::mbIgnore})
                   != ui::ModalResult::mrIgnore) {
            pcMain->setCurrentWidget(tsApplicableCompanies);
            return;
        }
    }
    ReadCompaniesFromTree();

    auto& front = *static_cast<TOrvoServices*>(DataModule());
    IOrvoPersistentObjectPtr entity = GetEntity();
    // Read before the save, because a stored entity no longer has the ID -1 and the failure path
    // still has to know whether this was an insert.
    const bool inserting = entity->GetID() == -1;
    try {
        // The base save closes the form, so it comes once everything is stored.
        front.GetDataModule()->InTransaction([&] {
            entity->Copy_(*this);
            entity->Save();
            // The steps below save under GetID. Copying the stored entity back first gives the
            // form the ID of a new service, which would otherwise still be -1 here.
            Copy_(*entity);
            GetServiceReportList().Assign(*clbReports);
            front.SaveServiceReports(GetServiceReportList(), GetID());
            if (frExcludedUpdateTypes)
                front.SaveOutServiceContractApplicableUpdateTypes(GetID(), *frExcludedUpdateTypes->GetChangedItems());
            if (frAllowChangeContractTo && GetID() > 0 && !GetInbound() && secaAllowChangeContractService->GetAllowEnabled())
                frAllowChangeContractTo->Save();
        });
    } catch (...) {
        // The entity may already carry the form's values and a new ID from a save that did not go
        // through, so it is restored before the exception goes on to the caller. The form stays
        // open.
        RestoreEntityAfterFailedSave(entity, inserting);
        throw;
    }
    TfmBasicEdit::Save();
}

void TfmService::Copy_(const IOrvoPersistentObject& Source)
{
    TfmBasicDBEdit::Copy_(Source);
    if (const auto* src = dynamic_cast<const IOrvoServiceLite*>(&Source)) {
        // The direction goes first: SetInbound reloads the groups and clears the choice, and a
        // group can be selected only from the list of its own direction.
        SetInbound(src->GetInbound());
        CopyOrvoServiceLite(*src, *this);
    }
    // A source that offers only the light interface stops above, and the controls of the full
    // record keep what they show.
    if (const auto* src = dynamic_cast<const IOrvoService*>(&Source))
        CopyOrvoService(*src, *this);
}

// ---- password options

void TfmService::PasswordTypeChosen() { chkAutoPassword->setVisible(GetPasswordType() > 0); }
bool TfmService::GetAutoPassword() const { return chkAutoPassword->isChecked(); }
void TfmService::SetAutoPassword(bool Value) { chkAutoPassword->setChecked(Value); }

qint8 TfmService::GetPasswordType() const
{
    const int index = cboPasswordType->currentIndex();
    return index < 0 ? 0 : qint8(cboPasswordType->itemData(index).toInt());
}

void TfmService::SetPasswordType(qint8 Value)
{
    int index = cboPasswordType->findData(int(Value));
    // A type missing from the list gets an entry with its number as text, so that a later save
    // does not lose it: 7 appears as "7" and GetPasswordType gives 7 again. Without an entry, 0 or
    // a negative value leaves nothing selected, which reads back as 0.
    if (index < 0 && Value > 0) {
        cboPasswordType->addItem(QString::number(Value), int(Value));
        index = cboPasswordType->count() - 1;
    }
    cboPasswordType->setCurrentIndex(index);
}

namespace {
quint8 LengthShown(const QSpinBox& Box, const std::optional<int>& Loaded)
{
    // Keeps a loaded length that the box cannot show. A loaded 40 is shown as 30, and while the
    // box stands at 30 the result is still 40; once the user sets 12, the result is 12. A length
    // within 0 to 30 comes back as shown.
    if (Loaded && Box.value() == std::clamp(*Loaded, 0, 30))
        return quint8(*Loaded);
    return quint8(Box.value());
}
} // namespace

quint8 TfmService::GetPasswordMinLength() const { return LengthShown(*speMinPasswordLength, FLoadedMinPasswordLength); }
void TfmService::SetPasswordMinLength(quint8 Value)
{
    // Remembered beside the box because the box cuts the value to its range; LengthShown compares
    // the two later. The maximum length below works the same way.
    FLoadedMinPasswordLength = Value;
    speMinPasswordLength->setValue(Value);
}
quint8 TfmService::GetPasswordMaxLength() const { return LengthShown(*speMaxPasswordLength, FLoadedMaxPasswordLength); }
void TfmService::SetPasswordMaxLength(quint8 Value)
{
    FLoadedMaxPasswordLength = Value;
    speMaxPasswordLength->setValue(Value);
}
QString TfmService::GetSendPasswordEmailAddr() const { return ServiceFormWithoutFirstBlank(edtSendPasswordEmailAddr->text()); }
void TfmService::SetSendPasswordEmailAddr(const QString& Value) { edtSendPasswordEmailAddr->setText(ServiceFormWithoutFirstBlank(Value)); }

// ---- the light record

QString TfmService::GetDescription() const { return edtDescription->text(); }
void TfmService::SetDescription(const QString& Value) { edtDescription->setText(Value); }

int TfmService::GetGroupID() const
{
    const int index = cboGroup->currentIndex();
    return index < 0 ? -1 : cboGroup->itemData(index).toInt();
}

void TfmService::SetGroupID(int Value)
{
    // findData gives -1 for an ID that is not in the loaded list, which leaves no group chosen. On
    // a new service the next call then sets the type back to Line.
    cboGroup->setCurrentIndex(cboGroup->findData(Value));
    ApplyDefaultAllocateType();
}

int TfmService::GetCompanyID() const
{
    const int index = cboCompany->currentIndex();
    return index < 0 ? -1 : cboCompany->itemData(index).toInt();
}

void TfmService::SetCompanyID(int Value) { cboCompany->setCurrentIndex(cboCompany->findData(Value)); }
bool TfmService::GetAutoLineNo() const { return chkAutoLineNo->isChecked(); }
void TfmService::SetAutoLineNo(bool Value) { chkAutoLineNo->setChecked(Value); }
bool TfmService::GetBillable() const { return chkBillable->isChecked(); }
void TfmService::SetBillable(bool Value) { chkBillable->setChecked(Value); }
bool TfmService::GetBillInArrears() const { return chkBillInArrears->isChecked(); }
void TfmService::SetBillInArrears(bool Value) { chkBillInArrears->setChecked(Value); }
bool TfmService::GetBlocked() const { return chkCDRAlertsBlocked->isChecked(); }
void TfmService::SetBlocked(bool Value) { chkCDRAlertsBlocked->setChecked(Value); }
bool TfmService::GetIsActive() const { return chkActive->isChecked(); }
void TfmService::SetIsActive(bool Value) { chkActive->setChecked(Value); }
bool TfmService::GetProRataItemisedBill() const { return chkProRataItemisedBill->isChecked(); }
void TfmService::SetProRataItemisedBill(bool Value) { chkProRataItemisedBill->setChecked(Value); }
bool TfmService::GetProRataMinMonthlyCharge() const { return chkProRataMinMonthlyCharge->isChecked(); }
void TfmService::SetProRataMinMonthlyCharge(bool Value) { chkProRataMinMonthlyCharge->setChecked(Value); }
int TfmService::GetAlertableBillingDropPercent() const { return speAlertableBillingDropPercent->value(); }
void TfmService::SetAlertableBillingDropPercent(int Value) { speAlertableBillingDropPercent->setValue(Value); }
bool TfmService::GetAllowServiceAgreement() const { return chkAllowServiceAgreement->isChecked(); }
void TfmService::SetAllowServiceAgreement(bool Value) { chkAllowServiceAgreement->setChecked(Value); }
int TfmService::GetDefaultLeasecount() const { return speDefaultLeasecount->value(); }
// The box starts at 1, so a stored 0 is shown as 1 and is also read back as 1.
void TfmService::SetDefaultLeasecount(int Value) { speDefaultLeasecount->setValue(Value < 1 ? 1 : Value); }
// The form implements the password options itself, so it returns itself. The cast is needed
// because a const getter hands out a reference that can be changed; the reference is good only as
// long as the form lives.
IServicePasswordOptions& TfmService::GetServicePasswordOptions() const { return const_cast<TfmService&>(*this); }
bool TfmService::GetCug() const { return chkCug->isChecked(); }
void TfmService::SetCug(bool Value) { chkCug->setChecked(Value); }
bool TfmService::GetCommissionable() const { return chkCommissionable->isChecked(); }
void TfmService::SetCommissionable(bool Value) { chkCommissionable->setChecked(Value); }
// The box runs from 0 to 99, so the value fits in a quint8.
quint8 TfmService::GetNoOfSipTrunc() const { return quint8(speNoOfSipTrunks->value()); }
void TfmService::SetNoOfSipTrunc(quint8 Value) { speNoOfSipTrunks->setValue(Value); }

TContractAllocType TfmService::GetAllocateType() const
{
    const int index = cboAllocationType->currentIndex();
    return index < 0 ? TContractAllocType::None : TContractAllocType(index);
}

void TfmService::SetAllocateType(TContractAllocType Value) { cboAllocationType->setCurrentIndex(int(Value)); }

// ---- the five lists

IOrvoServiceRequiredStockListPtr TfmService::GetRequiredStockList() const
{
    // Made on first use, so callers never get null. They get the form's own list and not a copy,
    // so after changing it they have to call ShowRequiredStock to bring the tree up to date.
    if (!FRequiredStockList)
        const_cast<TfmService*>(this)->FRequiredStockList = std::make_shared<TOrvoServiceRequiredStockList>();
    return FRequiredStockList;
}

void TfmService::SetRequiredStockList(const IOrvoServiceRequiredStockListPtr& Value)
{
    // The entries are taken over into the form's own list, so the form does not hold on to the
    // list object of the source. Null empties the list, and passing the form's own list back only
    // redraws it.
    const IOrvoServiceRequiredStockListPtr own = GetRequiredStockList();
    if (Value != own) {
        if (Value)
            own->Assign(*Value);
        else
            own->Clear();
    }
    ShowRequiredStock();
}

void TfmService::ShowRequiredStock()
{
    // Rows are added in list order, and EditRequiredStock and RemoveRequiredStock use the row
    // number as the list index. Sorting the tree would make them act on the wrong entry.
    lvRequiredStock->clear();
    const IOrvoServiceRequiredStockListPtr list = GetRequiredStockList();
    for (int i = 0; i < list->Count(); ++i) {
        const IOrvoServiceRequiredStockPtr stock = list->GetItem(i);
        new QTreeWidgetItem(lvRequiredStock, {stock->GetStockDescr(), QString::number(stock->GetMinRequired()),
                                              QString::number(stock->GetMaxAllowed())});
    }
}

void TfmService::InsertRequiredStock()
{
    if (!TServiceFormSeams::EditServiceStock)
        return;
    // The dialog works on a local entry that joins the list only when it is accepted, so
    // cancelling leaves no empty entry behind.
    TOrvoServiceRequiredStock stock;
    if (!TServiceFormSeams::EditServiceStock(this, stock))
        return;
    GetRequiredStockList()->Add()->Assign(stock);
    ShowRequiredStock();
}

void TfmService::EditRequiredStock()
{
    // With no current row the index is -1 and nothing happens. Double-clicks and the menu both end
    // up here.
    const int row = lvRequiredStock->indexOfTopLevelItem(lvRequiredStock->currentItem());
    if (row < 0 || row >= GetRequiredStockList()->Count() || !TServiceFormSeams::EditServiceStock)
        return;
    TOrvoServiceRequiredStock stock;
    // The user edits a copy, so a cancelled dialog leaves the entry in the list as it was.
    stock.Assign(*GetRequiredStockList()->GetItem(row));
    if (!TServiceFormSeams::EditServiceStock(this, stock))
        return;
    GetRequiredStockList()->GetItem(row)->Assign(stock);
    ShowRequiredStock();
}

void TfmService::RemoveRequiredStock()
{
    const int row = lvRequiredStock->indexOfTopLevelItem(lvRequiredStock->currentItem());
    if (row < 0 || row >= GetRequiredStockList()->Count())
        return;
    // This changes only the form's list; the stored one follows when the form is saved.
    GetRequiredStockList()->Delete(row);
    ShowRequiredStock();
}

IOwnedItemListPtr TfmService::GetAutomatedLCRUnitsList() const
{
    if (!FAutomatedLCRUnitsList)
        FAutomatedLCRUnitsList = NewAutomatedLCRUnitsList();
    // The list is rebuilt from the ticks at each call, but it is the same object each time, so a
    // pointer kept from an earlier call changes its content too.
    FAutomatedLCRUnitsList->Clear();
    for (int i = 0; i < tvAutomatedLCRUnits->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = tvAutomatedLCRUnits->topLevelItem(i);
        if (row->checkState(0) == Qt::Checked)
            IntfCast<IIdentityDescription>(FAutomatedLCRUnitsList->Add())->setIdDescription(row->data(0, OrvoIDRole).toInt(), row->text(0));
    }
    return FAutomatedLCRUnitsList;
}

void TfmService::SetAutomatedLCRUnitsList(const IOwnedItemListPtr& Value)
{
    FOriginalAutomatedLCRUnitsList = NewAutomatedLCRUnitsList();
    if (Value)
        TOrvoVanillaOwnedItemListInterfaceCopier().copy(Value, FOriginalAutomatedLCRUnitsList);
    // Runs backwards because deleting a row moves the later ones up. If row 2 of 4 goes, row 1 is
    // still in place for the next turn, whereas counting upwards would skip the old row 3.
    for (int i = tvAutomatedLCRUnits->topLevelItemCount() - 1; i >= 0; --i) {
        QTreeWidgetItem* row = tvAutomatedLCRUnits->topLevelItem(i);
        // Rows of earlier units that are not stock of the classification go.
        if (row->text(1) == NotAnALU)
            delete row;
        else
            row->setCheckState(0, Qt::Unchecked);
    }
    for (int i = 0; i < FOriginalAutomatedLCRUnitsList->Count(); ++i) {
        const auto unit = IntfCast<IIdentityDescription>(FOriginalAutomatedLCRUnitsList->Item(i));
        QTreeWidgetItem* found = nullptr;
        for (int r = 0; r < tvAutomatedLCRUnits->topLevelItemCount() && !found; ++r)
            if (tvAutomatedLCRUnits->topLevelItem(r)->data(0, OrvoIDRole).toInt() == unit->getId())
                found = tvAutomatedLCRUnits->topLevelItem(r);
        // A unit of the service that is not in the loaded list still gets a ticked row.
        // GetAutomatedLCRUnitsList reads nothing but the tree, so without this row the next save
        // would drop the unit from the service.
        if (!found) {
            found = ServiceFormCheckRow(tvAutomatedLCRUnits, unit->getId(), unit->getDescription(), true);
            found->setText(1, NotAnALU);
        }
        found->setCheckState(0, Qt::Checked);
    }
}

IOwnedItemListPtr TfmService::GetCharges() const
{
    // With a frame, the charges live there. Without one, the form carries the list it was given in
    // FCharges, so a save passes the charges on although no tab shows them.
    if (frCharges)
        return frCharges->GetCharges();
    if (!FCharges)
        const_cast<TfmService*>(this)->FCharges = NewServiceChargeList();
    return FCharges;
}

void TfmService::SetCharges(const IOwnedItemListPtr& Value)
{
    if (frCharges) {
        frCharges->SetCharges(Value);
        return;
    }
    if (!FCharges)
        FCharges = NewServiceChargeList();
    // The list is cleared before it is filled, so copying it onto itself would leave it empty.
    if (Value == FCharges)
        return;
    FCharges->Clear();
    if (Value)
        TOrvoVanillaOwnedItemListInterfaceCopier().copy(Value, FCharges);
}

TOrvoCompanyList& TfmService::GetCompanies() const
{
    if (!FCompanies)
        FCompanies = std::make_unique<TOrvoCompanyList>();
    ReadCompaniesFromTree();
    return *FCompanies;
}

void TfmService::ReadCompaniesFromTree() const
{
    if (!FCompanies)
        FCompanies = std::make_unique<TOrvoCompanyList>();
    // Rows and companies are matched by position, which holds because SetCompanies builds the rows
    // in list order; the tree must not be sorted. Companies without a tick stay in the list,
    // marked as not selected.
    for (int i = 0; i < tvApplicableCompanies->topLevelItemCount() && i < FCompanies->Count(); ++i)
        FCompanies->GetItem(i)->SetSelected(tvApplicableCompanies->topLevelItem(i)->checkState(0) == Qt::Checked);
}

void TfmService::SetCompanies(const TOrvoCompanyList& Value)
{
    if (!FCompanies)
        FCompanies = std::make_unique<TOrvoCompanyList>();
    // Given the form's own list, this skips the assignment and only rebuilds the rows from it.
    if (&Value != FCompanies.get())
        FCompanies->Assign(Value);
    tvApplicableCompanies->clear();
    for (int i = 0; i < FCompanies->Count(); ++i) {
        const TOrvoItem* company = FCompanies->GetItem(i);
        ServiceFormCheckRow(tvApplicableCompanies, company->GetID(), company->GetDescription(), company->GetSelected());
    }
}

IOwnedItemListPtr TfmService::GetTaskFilters() const
{
    if (!FTaskFilters)
        FTaskFilters = NewTaskFilterList();
    FTaskFilters->Clear();
    // Every row goes in with its tick state, not just the ticked ones as with the LCR units.
    // Disabled rows are read too, so a user without the permission hands back the filters as they
    // were loaded.
    for (int i = 0; i < tvAlerts->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = tvAlerts->topLevelItem(i);
        const auto filter = IntfCast<IIdentityDescriptionCheckable>(FTaskFilters->Add());
        filter->setIdDescription(row->data(0, OrvoIDRole).toInt(), row->text(0));
        filter->setChecked(row->checkState(0) == Qt::Checked);
    }
    return FTaskFilters;
}

void TfmService::SetTaskFilters(const IOwnedItemListPtr& Value)
{
    tvAlerts->clear();
    const bool allowed = secaAllowChangeServiceAlertFilters->GetAllowEnabled();
    // The loop condition also tests Value, so a null list leaves the tree empty.
    for (int i = 0; Value && i < Value->Count(); ++i) {
        const auto filter = IntfCast<IIdentityDescriptionCheckable>(Value->Item(i));
        ServiceFormCheckRow(tvAlerts, filter->getId(), filter->getDescription(), filter->getChecked())->setDisabled(!allowed);
    }
}

// ---- "Show Tariffs"

void TfmService::ShowTariffs(bool Down)
{
    if (Down) {
        // At most one Tariffs tab exists; a second request to show it changes nothing.
        if (FTariffTypesTab)
            return;
        FTariffTypesTab = new QWidget;
        FTariffTypesTab->setObjectName(QStringLiteral("tsTariffs"));
        frServiceTariffTypes = TfrBasic::Create<TfrServiceTariffTypes>(FTariffTypesTab);
        ui::layout::Column{frServiceTariffTypes}.AttachTo(FTariffTypesTab);
        pcMain->addTab(FTariffTypesTab, QStringLiteral("Tariffs"));
        // The button is enabled only for an ID above 0, so the frame gets the ID of a stored
        // service.
        frServiceTariffTypes->SetServiceID(GetID());
        return;
    }
    if (!FTariffTypesTab)
        return;
    // Switching first makes the form land on the General tab instead of on whichever neighbour Qt
    // would choose when the current page goes.
    if (pcMain->currentWidget() == FTariffTypesTab)
        pcMain->setCurrentWidget(tsGeneral);
    // removeTab only takes the page out of the control and does not delete it, so the delete has
    // to follow. It destroys the tariff frame inside the page as well, which is why both pointers
    // are reset; the next press builds them anew.
    pcMain->removeTab(pcMain->indexOf(FTariffTypesTab));
    delete FTariffTypesTab;
    FTariffTypesTab = nullptr;
    frServiceTariffTypes = nullptr;
}
