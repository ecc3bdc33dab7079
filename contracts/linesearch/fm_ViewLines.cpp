/*
 * Shows a searchable grid of lines with filters above it and lets the user pick one. Callers set
 * flags that say what may be changed; the setters store them and call ApplyFilterControls, which
 * brings the checked and enabled state of the controls into line. The query has no filter state of
 * its own for these controls: RefreshData reads them at that moment and passes the values to
 * TOrvoLines. Select copies the current row into the dialog's result and closes it with mrOk.
 */
#include "fm_ViewLines.h"
#include "catalogue/servicepickers/fr_SelectInService.h"
#include "catalogue/servicepickers/fr_SelectOutService.h"
#include "catalogue/services/un_OrvoServices.h"
#include "contracts/lineform/fm_Line.h"
#include "contracts/lines/dm_Lines.h"
#include "core/domain/un_Exceptions.h"
#include "core/lists/un_IDStringList.h"
#include "parties/offices/un_Offices.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_Layout.h"
#include "shell/base/un_SecureAction.h"
#include "platform/ui/ui_Boundary.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QRadioButton>
#include <QShowEvent>

namespace ViewLines {
constexpr int MaintLinesSecurityID = 4;
constexpr int UnlockFilterSecurityID = 157;
constexpr int ViewLineFutureStatusSecurityID = 337;
// Shared by the column list and the code that removes the column, so the two cannot drift apart.
const QString FutureStatusField = QStringLiteral("LineFutureStatus");

// The caption is captured by value because the returned function runs after this call has ended.
auto Radio(const QString& Caption)
{
    return [Caption](QRadioButton& Button) { Button.setText(Caption); };
}
} // namespace ViewLines

TfmViewLines::TfmViewLines(QWidget* AOwner) : TfmDBSearchableSelect(AOwner)
{
    setObjectName(QStringLiteral("fmViewLines"));
    setWindowTitle(QStringLiteral("View Lines"));
    setSizeGripEnabled(true);
    resize(1000, 560);
    actUnlockFilter = NewSecureAction(ActionList, "actUnlockFilter", QStringLiteral("&Unlock Filter Options"), {},
                                      ViewLines::UnlockFilterSecurityID);
    actUnlockFilter->setCheckable(true);
    actUnlockFilter->OnExecute = [this](TSecureAction&) { UnlockFilter(); };
    // Has no caption and no handler here. GetGridColumns asks for the permission with the same
    // security ID.
    secaViewLineFutureStatus = NewSecureAction(ActionList, "secaViewLineFutureStatus", {}, {}, ViewLines::ViewLineFutureStatusSecurityID);

    using namespace ui::layout;
    // The builder receives the addresses of the member pointers and fills them, so the controls
    // must not be used before this statement has run.
    Row{Group{&gbLinesFilter, "gbLinesFilter", "Lines filter",
              Row{Widget{&rbAssigned, "rbAssigned"}.Setup(ViewLines::Radio(QStringLiteral("Assigned"))),
                  Widget{&rbUnassigned, "rbUnassigned"}.Setup(ViewLines::Radio(QStringLiteral("Unassigned"))),
                  Widget{&rbBoth, "rbBoth"}.Setup(ViewLines::Radio(QStringLiteral("Both")))},
              Row{Check{&chkActive, "chkActive", "Active Lines"}, Check{&chkExpired, "chkExpired", "Expired Lines"},
                  Check{&chkDisconnected, "chkDisconnected", "Disconnected Lines"}},
              Row{"Ported/Advertised Number?", Combo{&cboPorted, "cboPorted"}}},
        Group{&gbServices, "gbServices", " Services ",
              Row{Widget{&rbOutbound, "rbOutbound"}.Setup(ViewLines::Radio(QStringLiteral("Outbound"))),
                  Widget{&frSelectOutService, "frSelectOutService"}},
              Row{Widget{&rbInbound, "rbInbound"}.Setup(ViewLines::Radio(QStringLiteral("Inbound"))),
                  Widget{&frSelectInService, "frSelectInService"}}},
        Column{Row{"Office: ", Combo{&cboOffice, "cboOffice"}.Hint("Show only customers with this Status")}, Stretch()},
        Stretch()}
        .AddTo(SecondaryLayout());
    // PortedOption relies on this order: index 1 is Yes, 2 is No, and anything else means both.
    cboPorted->addItems({QStringLiteral("Any"), QStringLiteral("Yes"), QStringLiteral("No")});
    // A placeholder until the form is first shown, when FillOffices rebuilds the list. The -1
    // stands for no office filter.
    cboOffice->addItem(QStringLiteral("<all>"), -1);
    cboOffice->setCurrentIndex(0);

    pmLinesFilter = new QMenu(this);
    pmLinesFilter->addAction(actUnlockFilter);
    // With this policy Qt emits a signal instead of opening a menu itself. The position arrives in
    // the group box's own coordinates, hence mapToGlobal.
    gbLinesFilter->setContextMenuPolicy(Qt::CustomContextMenu);
    ui::Connect(gbLinesFilter, &QWidget::customContextMenuRequested, this,
                [this](const QPoint& At) { pmLinesFilter->popup(gbLinesFilter->mapToGlobal(At)); });
    // The clicked signal comes from the user and not from setChecked, so ApplyFilterControls can
    // check and uncheck these buttons without calling itself again.
    for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{rbAssigned, rbUnassigned, rbBoth, chkActive, chkExpired,
                                                                      chkDisconnected})
        ui::Connect(b, &QAbstractButton::clicked, this, [this] { ApplyFilterControls(); });
    ui::Connect(rbOutbound, &QAbstractButton::clicked, this, [this] { DirectionClicked(true); });
    ui::Connect(rbInbound, &QAbstractButton::clicked, this, [this] { DirectionClicked(false); });

    actEditRec->SetSecurityID(ViewLines::MaintLinesSecurityID);
    actSelect->OnExecute = [this](TSecureAction&) { Select(); };
    // The starting choices are made before ApplyFilterControls, which reads them to decide what to
    // enable.
    rbAssigned->setChecked(true);
    rbOutbound->setChecked(true);
    ApplyFilterControls();
    cboPorted->setCurrentIndex(0);
}

// Lines() casts the data module to TOrvoLines without a check, so the class named here has to stay
// in step with it.
TfmDBSearchableDef TfmViewLines::GetDefinition() const
{
    return {DataInterfaceClassOf<TOrvoLines>(), FormDBEditClassOf<TfmLine>(), QStringLiteral("LineID")};
}

TfmDBSearchableSelectDef TfmViewLines::GetSelectDefinition() const { return {QStringLiteral("LineNo")}; }

std::vector<TDBGridColumn> TfmViewLines::GetGridColumns() const
{
    std::vector<TDBGridColumn> columns{{QStringLiteral("Description"), QStringLiteral("Service"), 150},
                                       {QStringLiteral("LineNo"), QStringLiteral("Line No"), 100},
                                       {QStringLiteral("grouping"), QStringLiteral("Grouping"), 80},
                                       {QStringLiteral("triggerNo"), QStringLiteral("Trigger No"), 100},
                                       {QStringLiteral("ported"), QStringLiteral("Ported/Advertised Number?"), 80},
                                       {QStringLiteral("CrdbPortId"), QStringLiteral("CRDB Port ID"), 100},
                                       {ViewLines::FutureStatusField, QStringLiteral("Future Status"), 120},
                                       {QStringLiteral("Activedate"), QStringLiteral("Activation Date"), 120},
                                       {QStringLiteral("Discondate"), QStringLiteral("Disconnection Date"), 120},
                                       {QStringLiteral("ExpiryDate"), QStringLiteral("Expiry Date"), 120},
                                       {QStringLiteral("lastModifiedDate"), QStringLiteral("Last Modified Date"), 120},
                                       {QStringLiteral("ModifiedBy"), QStringLiteral("Last Modified By"), 120}};
    // Without the permission the column is dropped from the list altogether, not just left blank.
    if (!TSecureAction::GetSecureActionList()->HasPermission(ViewLines::ViewLineFutureStatusSecurityID))
        columns.erase(std::remove_if(columns.begin(), columns.end(),
                                     [](const TDBGridColumn& c) { return c.FieldName == ViewLines::FutureStatusField; }),
                      columns.end());
    return columns;
}

void TfmViewLines::InitSearchColumns()
{
    // Line number, grouping and trigger number, in the grid's order.
    GetUseTheseSearchColumns() = {QStringLiteral("Line No"), QStringLiteral("Grouping"), QStringLiteral("Trigger No")};
    // The base is called after the captions are set so that it can use them. Their order also
    // matters to LineViewFilterType, which maps index 0, 1 and 2 to line number, grouping and
    // trigger number.
    TfmDBSearchableSelect::InitSearchColumns();
    // Blocks the combo's signals until the method ends, so choosing the first column is not taken
    // for a choice by the user.
    const QSignalBlocker blocker(cboSearchColumns);
    cboSearchColumns->setCurrentIndex(0);
}

TOrvoLines& TfmViewLines::Lines() const { return static_cast<TOrvoLines&>(*DataModule()); }

void TfmViewLines::showEvent(QShowEvent* Event)
{
    // A window can be shown many times. The flag stops the offices from being read again, which
    // would also reset the user's choice to the first row.
    if (!FOfficesFilled) {
        FOfficesFilled = true;
        FillOffices();
    }
    TfmDBSearchableSelect::showEvent(Event);
}

void TfmViewLines::FillOffices()
{
    TOrvoIDStringList offices;
    TOrvoOffices().GetOffices(offices);
    // Clearing and refilling would otherwise send index changes for rows that are just being
    // built.
    const QSignalBlocker blocker(cboOffice);
    cboOffice->clear();
    cboOffice->addItem(QStringLiteral("<all>"), -1);
    for (int i = 0; i < offices.Count(); ++i)
        cboOffice->addItem(offices.GetDescriptionValue(i), offices.GetObjectID(i));
    cboOffice->setCurrentIndex(0);
}

// ---- properties and filter rules

void TfmViewLines::SetAllowChangeService(bool Value)
{
    FAllowChangeService = Value;
    if (Value) {
        // Qt does not let the checked button of an exclusive group be unchecked, so exclusivity is
        // lifted for the moment it takes. Afterwards neither direction is chosen, unless
        // ApplyFilterControls forces inbound.
        for (QRadioButton* b : {rbOutbound, rbInbound}) {
            b->setAutoExclusive(false);
            b->setChecked(false);
            b->setAutoExclusive(true);
        }
        // Both pickers lose their selection as well, so no service from before remains as a
        // filter.
        for (TfrSelectFromComboBox* picker : std::initializer_list<TfrSelectFromComboBox*>{frSelectOutService, frSelectInService}) {
            IIdentityDescriptionPtr none;
            picker->GetItems()->SelectID(-1, none);
        }
    }
    ApplyFilterControls();
}

void TfmViewLines::SetFilterOutServiceID(int Value)
{
    FFilterOutServiceID = Value;
    ApplyFilterControls();
}

// False pins the assignment choice to Unassigned and locks it; true leaves the decision to the
// service direction.
void TfmViewLines::SetAllowAssigned(bool Value)
{
    FAllowAssigned = Value;
    ApplyFilterControls();
}

// False pins the state filter to active lines and locks the check boxes together with the ported
// choice.
void TfmViewLines::SetAllowNonActive(bool Value)
{
    FAllowNonActive = Value;
    ApplyFilterControls();
}

void TfmViewLines::SetInboundServiceID(int Value)
{
    IIdentityDescriptionPtr item;
    frSelectOutService->GetItems()->SelectID(-1, item);
    // Inbound must be checked before ApplyFilterControls runs, since that empties the picker of an
    // unchecked direction. The service is selected last, when the controls have settled.
    rbInbound->setChecked(true);
    ApplyFilterControls();
    frSelectInService->GetItems()->SelectID(Value, item);
}

// Works in a fixed order: direction, then line state, then assignment, then office. Later steps
// read buttons that earlier ones may have forced, so moving a block can leave controls that
// contradict each other.
void TfmViewLines::ApplyFilterControls()
{
    // Any value but -1 forces the inbound direction and locks the outbound button, even when
    // changing the service is allowed.
    if (FFilterOutServiceID != -1) {
        rbInbound->setChecked(true);
        rbOutbound->setEnabled(false);
    } else {
        rbOutbound->setEnabled(FAllowChangeService);
    }
    rbInbound->setEnabled(FAllowChangeService);
    // Read after the step above, which may just have switched the direction to inbound.
    const bool outbound = rbOutbound->isChecked();
    const bool inbound = rbInbound->isChecked();
    frSelectOutService->setEnabled(outbound && FAllowChangeService);
    frSelectInService->setEnabled(inbound && FAllowChangeService);
    IIdentityDescriptionPtr none;
    // The picker of an unchecked direction is emptied, so a service chosen earlier does not linger
    // there.
    if (!outbound)
        frSelectOutService->GetItems()->SelectID(-1, none);
    if (!inbound)
        frSelectInService->GetItems()->SelectID(-1, none);

    for (QWidget* w : std::initializer_list<QWidget*>{chkActive, chkExpired, chkDisconnected, cboPorted})
        w->setEnabled(FAllowNonActive);
    if (!FAllowNonActive) {
        chkActive->setChecked(true);
        chkExpired->setChecked(false);
        chkDisconnected->setChecked(false);
    }

    bool unlocked = true;
    // The ban on assigned lines wins over the direction. With outbound checked, a false
    // FAllowAssigned gives Unassigned and a true one gives Assigned, locked both times. The user
    // has a free choice when assigned lines are allowed and outbound is not checked.
    if (!FAllowAssigned) {
        rbUnassigned->setChecked(true);
        unlocked = false;
    } else if (outbound) {
        rbAssigned->setChecked(true);
        unlocked = false;
    }
    for (QRadioButton* b : {rbAssigned, rbUnassigned, rbBoth})
        b->setEnabled(unlocked);

    // Read after the forced choices above. The office filter goes with assigned lines; for the
    // others it returns to the first row, which OfficeID reads as -1.
    const bool assigned = rbAssigned->isChecked();
    cboOffice->setEnabled(assigned);
    if (!assigned)
        cboOffice->setCurrentIndex(0);
}

void TfmViewLines::DirectionClicked(bool Outbound)
{
    if (FAllowChangeService) {
        // The picker of the direction just clicked was emptied while the other was checked, so its
        // first service is selected to give the filter a value. ApplyFilterControls then empties
        // the other picker.
        TfrSelectFromComboBox* picker = Outbound ? static_cast<TfrSelectFromComboBox*>(frSelectOutService) : frSelectInService;
        picker->GetItems()->SelectFirst();
    }
    ApplyFilterControls();
}

void TfmViewLines::UnlockFilter()
{
    // Triggering has toggled the check mark already.
    const bool on = actUnlockFilter->isChecked();
    // The fields are set directly so that the controls are adjusted once instead of twice.
    // Unchecking the action sets both to false, whatever the caller had allowed before.
    FAllowAssigned = on;
    FAllowNonActive = on;
    ApplyFilterControls();
}

// ---- query and selection

int TfmViewLines::FilterOutService() const
{
    // A disabled picker counts as no service, even if it shows one, and the query receives -1.
    return frSelectOutService->isEnabled() ? frSelectOutService->GetItems()->GetSelectedID() : -1;
}

int TfmViewLines::FilterInService() const
{
    return frSelectInService->isEnabled() ? frSelectInService->GetItems()->GetSelectedID() : -1;
}

TOrvoViewAssignedLinesOption TfmViewLines::AssignedOption() const
{
    if (rbAssigned->isChecked())
        return TOrvoViewAssignedLinesOption::valoAssigned;
    if (rbUnassigned->isChecked())
        return TOrvoViewAssignedLinesOption::valoUnAssigned;
    if (rbBoth->isChecked())
        return TOrvoViewAssignedLinesOption::valoAll;
    // Reached when none of the three buttons is checked.
    return TOrvoViewAssignedLinesOption::valoNone;
}

TOrvoYesNoBoth TfmViewLines::PortedOption() const
{
    switch (cboPorted->currentIndex()) {
    case 1: return TOrvoYesNoBoth::ynbYes;
    case 2: return TOrvoYesNoBoth::ynbNo;
    default: return TOrvoYesNoBoth::ynbBoth;
    }
}

// No current row gives the same -1 as the "<all>" row.
int TfmViewLines::OfficeID() const { return cboOffice->currentIndex() < 0 ? -1 : cboOffice->currentData().toInt(); }

TLineViewFilterType TfmViewLines::LineViewFilterType() const
{
    // The indexes follow the captions set in InitSearchColumns; change the two together.
    switch (cboSearchColumns->currentIndex()) {
    case 0: return TLineViewFilterType::Line;
    case 1: return TLineViewFilterType::Grouping;
    case 2: return TLineViewFilterType::TriggerNo;
    default: return TLineViewFilterType::None;
    }
}

void TfmViewLines::RefreshData()
{
    // Set before the base call, and so kept on the data module even when the refresh stops there.
    Lines().SetFilterAssociableStockID(FFilterAssociableStockID);
    // The base's check of the minimum length ends the refresh silently.
    TfmSearchable::RefreshData();
    InitRefreshData();
    // The filters are read from the controls here, so a change in them shows in the grid after the
    // next refresh.
    Lines().GetLines_Detailed_Filter(FilterOutService(), FilterInService(), AssignedOption(), chkActive->isChecked(),
                                     chkExpired->isChecked(), chkDisconnected->isChecked(), PortedOption(), OfficeID(),
                                     FFilterOUTTariffTypeId, FInServiceCompanyID, FInServiceGroupID, LineViewFilterType());
    ApplyGridColumns();
}

void TfmViewLines::Select()
{
    if (!HasCurrentRow())
        return;
    db::DataSet& row = *DataSource();
    // Thrown before anything is stored, so the dialog stays open and the user can pick another
    // line.
    if (FSelectionMustBeUnallocated && row.FieldByName(QStringLiteral("IsAllocated")).AsBoolean())
        throw EOrvoException(QStringLiteral("The selected line is already allocated"));
    SetSelectedID(row.FieldByName(QStringLiteral("LineID")).AsInteger());
    SetSelectedText(row.FieldByName(QStringLiteral("LineNo")).AsString());
    FSelectedService = row.FieldByName(QStringLiteral("Description")).AsString();
    // Comes last, so the ID, number and service name are in place when the caller sees mrOk.
    SetModalResult(ui::ModalResult::mrOk);
}

// Reads the grid's current row at the time of the call, not a value kept by Select; -1 if there is
// no row.
int TfmViewLines::GetSelectedServiceID() const
{
    return HasCurrentRow() ? DataSource()->FieldByName(QStringLiteral("ServiceID")).AsInteger() : -1;
}

QString TfmViewLines::GetSelectedTriggerNo() const
{
    return HasCurrentRow() ? DataSource()->FieldByName(QStringLiteral("triggerNo")).AsString() : QString();
}

// This is the service chosen in the filter, not that of the selected row, and -1 while the inbound
// picker is disabled.
int TfmViewLines::GetInboundServiceID() const { return FilterInService(); }

int TfmViewLines::GetInboundGroupServiceID() const { return TOrvoServices().GetServiceGroup(GetInboundServiceID()); }
