/*
 * Builds a group of related report criteria forms entirely in code and turns what the user picks
 * into filter values for a report object. The shared base lays out owner, office, service person
 * and service choices, and loads their lists from the session's data the first time the form is
 * shown. Derived forms add their own boxes to the same vertical layout and declare their summary
 * levels, whose positions they map back to enum values. ApplyTo then reads the getters and copies
 * each choice into the report, with -1 as the ID where nothing particular is chosen. Radio groups
 * are read by button position, so captions and the switches that decode them must stay in the same
 * order.
 */
#include "fm_RPTContractDetails.h"
#include "rpt_ContractDetails.h"
#include "catalogue/services/un_OrvoServices.h"
#include "core/lists/un_IDStringList.h"
#include "core/session/un_Default.h"
#include "parties/offices/un_Offices.h"
#include "parties/persons/un_CustContacts.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/ui_NullDateTimePicker.h"
#include "platform/ui/ui_Modal.h"
#include "shell/frames/kvxLabelEditButton_X.h"
#include "shell/users/fm_ViewUsers.h"
#include "platform/ui/ui_Boundary.h"
#include <QButtonGroup>
#include <algorithm>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// The caption of the list entry whose ID is -1, and also the name returned when a combo shows no
// text, so "nothing chosen" and "<all>" read alike.
const QString AllText = QStringLiteral("<all>");

// Each block of controls goes through this one layout, so unless a block is inserted by index, the
// order of the calls is the order on the screen.
QVBoxLayout& ContractFormLayout(QWidget& Form)
{
    auto* l = qobject_cast<QVBoxLayout*>(Form.layout());
    if (!l)
        l = new QVBoxLayout(&Form);
    return *l;
}

// A group of radio buttons, one per caption, the first checked when asked.
std::vector<QRadioButton*> RadioGroup(QGroupBox& Box, const QString& NamePrefix, const QStringList& Captions, int Checked)
{
    // The layout is installed on the box itself, so the box must not have one yet; call this once
    // per box.
    auto* row = new QHBoxLayout(&Box);
    std::vector<QRadioButton*> buttons;
    for (int i = 0; i < Captions.size(); ++i) {
        auto* b = new QRadioButton(Captions[i], &Box);
        b->setObjectName(NamePrefix + QString::number(i));
        // Checked is a position in Captions; -1 matches no button and leaves the whole group
        // unchecked, as the summary levels need at the start.
        b->setChecked(i == Checked);
        row->addWidget(b);
        buttons.push_back(b);
    }
    row->addStretch(1);
    return buttons;
}

// The position of the checked button in creation order, or -1 when none is checked. Callers decode
// this number, so moving a caption changes its meaning.
int CheckedIndex(const std::vector<QRadioButton*>& Buttons)
{
    for (size_t i = 0; i < Buttons.size(); ++i)
        if (Buttons[i]->isChecked())
            return int(i);
    return -1;
}

void ClearChecks(const std::vector<QRadioButton*>& Buttons)
{
    for (QRadioButton* b : Buttons) {
        // Qt will not let the checked button of an exclusive group be unchecked, so exclusivity is
        // lifted for the change and put back afterwards. Without this the last choice would stay
        // checked.
        b->setAutoExclusive(false);
        b->setChecked(false);
        b->setAutoExclusive(true);
    }
}

// -1 when the text is empty or the index is outside the list.
int ComboID(const QComboBox& Combo)
{
    if (Combo.currentText().isEmpty() || Combo.currentIndex() < 0 || Combo.currentIndex() >= Combo.count())
        return -1;
    // The ID travels as the item's data, not its row. Data that is missing or not a number comes
    // out of toInt as 0, not -1, so every item needs an ID stored with it.
    return Combo.currentData().toInt();
}

QString ComboText(const QComboBox& Combo) { return Combo.currentText().isEmpty() ? AllText : Combo.currentText(); }

// Selects the first row after filling, so a list that should start on "<all>" must have that entry
// first. An empty list leaves the combo with no selection, which ComboID reports as -1.
void FillCombo(QComboBox& Combo, const TOrvoIDStringList& List)
{
    List.AssignTo(Combo);
    Combo.setCurrentIndex(Combo.count() > 0 ? 0 : -1);
}

// Only the lower limit differs between the forms: activation passes 0, disconnection passes -1.
// Both start at 6 and stop at 9999, and the row is appended at the current end of the form's
// layout.
QSpinBox* DisconWindowEdit(QWidget& Form, int Minimum)
{
    auto* box = new QWidget(&Form);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(QStringLiteral("Discon Window:"), box));
    auto* spin = new QSpinBox(box);
    spin->setObjectName(QStringLiteral("seDisconWindow"));
    spin->setRange(Minimum, 9999);
    spin->setValue(6);
    row->addWidget(spin);
    row->addWidget(new QLabel(QStringLiteral("Months"), box));
    row->addStretch(1);
    ContractFormLayout(Form).addWidget(box);
    return spin;
}

// Position 2, "All", is checked at the start. The order of the captions is the one OwnerFilterOf
// decodes.
std::vector<QRadioButton*> OwnerFilterGroup(QWidget& Form)
{
    auto* box = new QGroupBox(QStringLiteral("Owner Filter: "), &Form);
    box->setObjectName(QStringLiteral("rgOwnerFilter"));
    ContractFormLayout(Form).addWidget(box);
    return RadioGroup(*box, QStringLiteral("rbOwnerFilter"),
                      {QStringLiteral("Internal Sales Staff"), QStringLiteral("Dealers"), QStringLiteral("All")}, 2);
}

// Anything but the first two positions, including -1 for no checked button, means no restriction
// to one kind of owner.
TOrvoOwnerFilter OwnerFilterOf(const std::vector<QRadioButton*>& Buttons)
{
    switch (CheckedIndex(Buttons)) {
    case 0:
        return TOrvoOwnerFilter::ofInternal;
    case 1:
        return TOrvoOwnerFilter::ofDealer;
    default:
        return TOrvoOwnerFilter::ofAll;
    }
}

} // namespace

// ---- the family base

TfmRPTContractDetails::TfmRPTContractDetails(QWidget* AOwner) : TfmRPTDateRange(AOwner)
{
    // The three radio buttons start unchecked with their editors disabled, and the combos stay
    // empty until LoadLists runs. Being direct children of the form, these buttons exclude each
    // other but not the buttons inside group boxes, which have a different parent.
    setObjectName(QStringLiteral("fmRPTContractDetails"));
    setWindowTitle(QStringLiteral("Contract Details"));
    auto* grid = new QGridLayout;
    rbOwner = new QRadioButton(QStringLiteral("Owner:"), this);
    rbOwner->setObjectName(QStringLiteral("rbOwner"));
    lebOwner = new TkvxLabelEditButtonXID(this);
    lebOwner->setObjectName(QStringLiteral("lebOwner"));
    lebOwner->ButtonControl().SetCaption(QStringLiteral("..."));
    lebOwner->Edit()->setReadOnly(true);
    lebOwner->setEnabled(false);
    rbOffice = new QRadioButton(QStringLiteral("Office:"), this);
    rbOffice->setObjectName(QStringLiteral("rbOffice"));
    cboOffice = new QComboBox(this);
    cboOffice->setObjectName(QStringLiteral("cboOffice"));
    cboOffice->setEnabled(false);
    rbServicePerson = new QRadioButton(QStringLiteral("Service Person:"), this);
    rbServicePerson->setObjectName(QStringLiteral("rbServicePerson"));
    cboServicePerson = new QComboBox(this);
    cboServicePerson->setObjectName(QStringLiteral("cboServicePerson"));
    cboServicePerson->setEnabled(false);
    cboOUTService = new QComboBox(this);
    cboOUTService->setObjectName(QStringLiteral("cboOUTService"));
    grid->addWidget(rbOwner, 0, 0);
    grid->addWidget(lebOwner, 0, 1);
    grid->addWidget(rbOffice, 1, 0);
    grid->addWidget(cboOffice, 1, 1);
    grid->addWidget(rbServicePerson, 2, 0);
    grid->addWidget(cboServicePerson, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("OUT Service :"), this), 3, 0);
    grid->addWidget(cboOUTService, 3, 1);
    ContractFormLayout(*this).addLayout(grid);
    cbSummary = new QCheckBox(QStringLiteral("Summary"), this);
    cbSummary->setObjectName(QStringLiteral("cbSummary"));
    rgSummaryLevel = new QGroupBox(QStringLiteral("Summary Level"), this);
    rgSummaryLevel->setObjectName(QStringLiteral("rgSummaryLevel"));
    rgSummaryLevel->setEnabled(false);
    ContractFormLayout(*this).addWidget(cbSummary);
    ContractFormLayout(*this).addWidget(rgSummaryLevel);

    // The clicked signal comes from the user's click and not from setChecked, so code that checks
    // one of these buttons must call RadioClicked itself to bring the editors into line. The same
    // holds for cbSummary and SummaryClicked.
    for (QRadioButton* rb : {rbOwner, rbOffice, rbServicePerson})
        ui::Connect(rb, &QRadioButton::clicked, this, [this] { RadioClicked(); });
    ui::Connect(rbOwner, &QRadioButton::clicked, this, [this] {
        cboOffice->setCurrentIndex(cboOffice->count() > 0 ? 0 : -1);
        cboServicePerson->setCurrentIndex(cboServicePerson->count() > 0 ? 0 : -1);
    });
    ui::Connect(cbSummary, &QCheckBox::clicked, this, [this] { SummaryClicked(); });
    lebOwner->OnButtonClick = [this](QObject*) { SelectOwner(); };
}

TfmRPTContractDetails::~TfmRPTContractDetails() = default;

// Made on first use and then kept for the life of the form. LoadLists clears and refills the same
// object, so a reference stays good across a reload.
TOrvoIDStringList& TfmRPTContractDetails::Offices()
{
    if (!FOffices)
        FOffices = std::make_unique<TOrvoIDStringList>();
    return *FOffices;
}

TOrvoIDStringList& TfmRPTContractDetails::Services()
{
    if (!FServices)
        FServices = std::make_unique<TOrvoIDStringList>();
    return *FServices;
}

TOrvoIDStringList& TfmRPTContractDetails::ServicePersons()
{
    if (!FServicePersons)
        FServicePersons = std::make_unique<TOrvoIDStringList>();
    return *FServicePersons;
}

// Loading waits for the first show, so a form that is only constructed does not query these lists.
// Later shows skip it, which keeps the user's choices.
void TfmRPTContractDetails::showEvent(QShowEvent* Event)
{
    TfmRPTDateRange::showEvent(Event);
    if (!FListsLoaded)
        LoadLists();
}

void TfmRPTContractDetails::LoadLists()
{
    // Set before the queries run, so a show event arriving during the load cannot start a second
    // one. It also means that a load that raises is not repeated by the next show.
    FListsLoaded = true;
    TOrvoIDStringList& persons = ServicePersons();
    persons.Clear();
    TOrvoContactFilter filter;
    filter.SetDepartmentFilter(TOrvoDepartmentFilter::dfCustomerServices);
    TOrvoCustContacts().RetrieveContacts(persons, filter, -1);
    // Put in at index 0 after the contacts are read, because FillCombo selects the first row. Its
    // ID of -1 equals ComboID's answer for no selection, so both reach the report as the same
    // value.
    persons.Insert(AllText, -1, 0);
    FillCombo(*cboServicePerson, persons);

    // No owner to begin with, so the ID is -1 even if the owner editor is enabled before anyone
    // has been picked.
    lebOwner->SetID(-1);

    TOrvoIDStringList& offices = Offices();
    offices.Clear();
    TOrvoOffices().GetOffices(offices);
    // Here the entry is appended and Sort decides its place, unlike the other two lists, where it
    // is inserted at the front. The sort must therefore come after the Add and before FillCombo.
    offices.Add(AllText, -1);
    offices.Sort();
    FillCombo(*cboOffice, offices);

    TOrvoIDStringList& services = Services();
    services.Clear();
    TOrvoServices().GetServices(false, services, true, -1);
    services.Insert(AllText, -1, 0);
    FillCombo(*cboOUTService, services);
}

// Enables the editor of the checked criterion and resets the others, so that a choice made earlier
// does not stay in force. This matters because GetServicePersonID and the name getters of the
// combos do not look at the enabled state. For example, pick a service person with ID 12 and then
// click Office: the combo returns to its first row, "<all>", and the ID read is -1 instead of 12.
void TfmRPTContractDetails::RadioClicked()
{
    lebOwner->setEnabled(rbOwner->isChecked());
    cboOffice->setEnabled(rbOffice->isChecked());
    cboServicePerson->setEnabled(rbServicePerson->isChecked());
    if (!rbOffice->isChecked())
        cboOffice->setCurrentIndex(cboOffice->count() > 0 ? 0 : -1);
    if (!rbServicePerson->isChecked())
        cboServicePerson->setCurrentIndex(cboServicePerson->count() > 0 ? 0 : -1);
    // The ID and the displayed text are separate state on the control, so both have to be reset
    // together.
    if (!rbOwner->isChecked()) {
        lebOwner->SetID(-1);
        lebOwner->Edit()->clear();
    }
}

// Ticking the box checks the first level, so a summary has a level from the start. Unticking
// clears them all, SummaryIndex becomes -1 and the derived forms then report slNone.
void TfmRPTContractDetails::SummaryClicked()
{
    rgSummaryLevel->setEnabled(cbSummary->isChecked());
    if (cbSummary->isChecked() && !FSummaryButtons.empty())
        FSummaryButtons.front()->setChecked(true);
    else
        ClearChecks(FSummaryButtons);
}

// Called once from a derived form's constructor, since RadioGroup gives the box its layout. The
// caption order must match the switch in that form's GetSummaryLevel.
void TfmRPTContractDetails::SetSummaryLevels(const QStringList& Captions)
{
    FSummaryButtons = RadioGroup(*rgSummaryLevel, QStringLiteral("rbSummaryLevel"), Captions, -1);
}

int TfmRPTContractDetails::SummaryIndex() const { return CheckedIndex(FSummaryButtons); }

void TfmRPTContractDetails::SelectOwner()
{
    // The picker is destroyed on both ways out. Closing it with anything but mrOk leaves the
    // former owner's ID and text as they were.
    std::unique_ptr<TfmViewUsers> picker(TfmBasic::Create<TfmViewUsers>());
    if (picker->ShowModal() != ui::ModalResult::mrOk)
        return;
    lebOwner->SetID(picker->GetSelectedID());
    lebOwner->Edit()->setText(picker->GetSelectedText());
}

// Only an enabled editor counts. In Qt a widget is also disabled while its parent is, so reading
// this with the whole form disabled gives -1 even if an owner was picked.
int TfmRPTContractDetails::GetOwnerID() const { return lebOwner->isEnabled() ? lebOwner->GetID() : -1; }
QString TfmRPTContractDetails::GetOwnerName() const { return lebOwner->isEnabled() ? lebOwner->Edit()->text() : AllText; }

int TfmRPTContractDetails::GetOfficeID() const { return cboOffice->isEnabled() ? ComboID(*cboOffice) : -1; }
QString TfmRPTContractDetails::GetOfficeName() const { return ComboText(*cboOffice); }
// Does not test whether the combo is enabled; it relies on RadioClicked having put it back to the
// first row when another criterion was chosen.
int TfmRPTContractDetails::GetServicePersonID() const { return ComboID(*cboServicePerson); }
QString TfmRPTContractDetails::GetServicePersonName() const { return ComboText(*cboServicePerson); }
// The service is independent of the three radio buttons and can be combined with whichever of them
// is checked.
int TfmRPTContractDetails::GetOUTServiceID() const { return ComboID(*cboOUTService); }
QString TfmRPTContractDetails::GetOUTServiceName() const { return ComboText(*cboOUTService); }
bool TfmRPTContractDetails::GetIsSummary() const { return cbSummary->isChecked(); }

// ---- activation

TfmRPTContractActivationDetails::TfmRPTContractActivationDetails(QWidget* AOwner) : TfmRPTContractDetails(AOwner)
{
    setObjectName(QStringLiteral("fmRPTContractActivationDetails"));
    setWindowTitle(QStringLiteral("Contract Activation Details"));
    gbDateRange->setTitle(QStringLiteral("\"Sales\" Date Range "));
    QVBoxLayout& layout = ContractFormLayout(*this);
    rgDateToUse = new QGroupBox(QStringLiteral("Date to use:"), this);
    rgDateToUse->setObjectName(QStringLiteral("rgDateToUse"));
    rbDateToUse = RadioGroup(*rgDateToUse, QStringLiteral("rbDateToUse"),
                             {QStringLiteral("Sales"), QStringLiteral("Both"), QStringLiteral("Active")}, 0);
    // The position is looked up, not fixed, so the box follows the base form's date range wherever
    // that sits. indexOf gives -1 for a widget not directly in this layout, and adding 1 would
    // then put the box at the top.
    layout.insertWidget(layout.indexOf(gbDateRange) + 1, rgDateToUse);

    gbActiveRange = new QGroupBox(QStringLiteral("\"Active\" Date Range "), this);
    gbActiveRange->setObjectName(QStringLiteral("gbActiveRange"));
    auto* row = new QHBoxLayout(gbActiveRange);
    dtpActiveFrom = new ui::NullDateTimePicker(gbActiveRange);
    dtpActiveFrom->setObjectName(QStringLiteral("dtpActiveFrom"));
    dtpActiveTo = new ui::NullDateTimePicker(gbActiveRange);
    dtpActiveTo->setObjectName(QStringLiteral("dtpActiveTo"));
    for (ui::NullDateTimePicker* p : {dtpActiveFrom, dtpActiveTo})
        p->SetDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    // Only the From picker has a check box, and it switches the whole active range:
    // GetActiveEndDate tests it too.
    dtpActiveFrom->SetShowCheckBox(true);
    dtpActiveTo->SetShowCheckBox(false);
    row->addWidget(new QLabel(QStringLiteral("From:"), gbActiveRange));
    row->addWidget(dtpActiveFrom);
    row->addWidget(new QLabel(QStringLiteral("To:"), gbActiveRange));
    row->addWidget(dtpActiveTo);
    row->addStretch(1);
    layout.insertWidget(layout.indexOf(rgDateToUse) + 1, gbActiveRange);
    const QDate today = rtl::ToQDate(TOrvoDefaults::ServerDateTime());
    // The range ends on the last day of the server's current month: on 2024/02/10 that is
    // 2024/02/29. The server's clock is used, so a wrong date on the workstation does not move it.
    dtpActiveTo->SetDate(QDate(today.year(), today.month(), today.daysInMonth()));
    const QDate salesEnd = dtpTo->Date();
    // The start is the first day of the month in which the sales range ends, so a sales end of
    // 2024/01/31 gives 2024/01/01. The base constructor must have set dtpTo by now. The later of
    // the two months need not be the same as this one.
    dtpActiveFrom->SetDate(QDate(salesEnd.year(), salesEnd.month(), 1));
    dtpActiveFrom->SetChecked(true);

    rgSummaryLevel->setTitle(QStringLiteral("Summary Level: "));
    // Positions 0 to 3 are decoded by GetSummaryLevel below.
    SetSummaryLevels({QStringLiteral("Office"), QStringLiteral("Service"), QStringLiteral("Owner"), QStringLiteral("Reason")});
    rbOwnerFilter = OwnerFilterGroup(*this);
    auto* types = new QGroupBox(QStringLiteral("Activation Type: "), this);
    types->setObjectName(QStringLiteral("gbActivationType"));
    auto* typeRow = new QHBoxLayout(types);
    // Each entry holds the address of a member pointer, so the loop fills the members themselves.
    // The object name is built from the caption, "New" giving "cbNew", so changing a caption also
    // changes the name by which the box can be found. The boxes start unticked.
    const std::pair<QCheckBox**, const char*> boxes[] = {
        {&cbNew, "New"}, {&cbAdditional, "Additional"}, {&cbRenewals, "Renewals"}, {&cbOther, "Other"}, {&cbPurchases, "Purchases"}};
    for (const auto& [box, caption] : boxes) {
        *box = new QCheckBox(QString::fromLatin1(caption), types);
        (*box)->setObjectName(QStringLiteral("cb") + QString::fromLatin1(caption));
        typeRow->addWidget(*box);
    }
    layout.addWidget(types);
    cbIgnoreZeroSalesPoints = new QCheckBox(QStringLiteral("Ignore zero sales points"), this);
    cbIgnoreZeroSalesPoints->setObjectName(QStringLiteral("cbIgnoreZeroSalesPoints"));
    cbIgnoreZeroSalesPoints->setChecked(true);
    layout.addWidget(cbIgnoreZeroSalesPoints);
    seDisconWindow = DisconWindowEdit(*this, 0);
}

// The button's position is cast straight to the enum, so the captions must follow the enum's
// values. With no button checked, max turns -1 into 0, the first choice.
CtrRptDateRangeType TfmRPTContractActivationDetails::GetDateRangeType() const
{
    return static_cast<CtrRptDateRangeType>(std::max(0, CheckedIndex(rbDateToUse)));
}

// Refreshes one object kept by the form and returns it, so a pointer from an earlier call refers
// to the same object and sees the new value. The date is null only when the check box is shown and
// unticked; with the box hidden, as on the ZNF form, the picker's date is always used.
INullDateTimePtr TfmRPTContractActivationDetails::GetActiveStartDate()
{
    if (!FActiveStart)
        FActiveStart = std::make_shared<TNullDateTime>();
    if (dtpActiveFrom->ShowCheckBox() && !dtpActiveFrom->Checked())
        FActiveStart->SetIsNull(true);
    else
        FActiveStart->SetDateTime(false, rtl::FromQDate(dtpActiveFrom->Date()));
    return FActiveStart;
}

// Tests the From picker's check box on purpose, since the To picker shows none: the two ends are
// either both null or both set.
INullDateTimePtr TfmRPTContractActivationDetails::GetActiveEndDate()
{
    if (!FActiveEnd)
        FActiveEnd = std::make_shared<TNullDateTime>();
    if (dtpActiveFrom->ShowCheckBox() && !dtpActiveFrom->Checked())
        FActiveEnd->SetIsNull(true);
    else
        FActiveEnd->SetDateTime(false, rtl::FromQDate(dtpActiveTo->Date()));
    return FActiveEnd;
}

// Position 1 is the service level here but the reason level on the disconnection form, so the two
// mappings cannot be shared.
TOrvoSummaryLevel TfmRPTContractActivationDetails::GetSummaryLevel() const
{
    switch (SummaryIndex()) {
    case 0:
        return TOrvoSummaryLevel::slOffice;
    case 1:
        return TOrvoSummaryLevel::slService;
    case 2:
        return TOrvoSummaryLevel::slOwner;
    case 3:
        return TOrvoSummaryLevel::slReason;
    default:
        return TOrvoSummaryLevel::slNone;
    }
}

TOrvoOwnerFilter TfmRPTContractActivationDetails::GetOwnerFilter() const { return OwnerFilterOf(rbOwnerFilter); }
bool TfmRPTContractActivationDetails::GetNew() const { return cbNew->isChecked(); }
bool TfmRPTContractActivationDetails::GetAdditional() const { return cbAdditional->isChecked(); }
bool TfmRPTContractActivationDetails::GetRenewals() const { return cbRenewals->isChecked(); }
bool TfmRPTContractActivationDetails::GetOther() const { return cbOther->isChecked(); }
bool TfmRPTContractActivationDetails::GetPurchases() const { return cbPurchases->isChecked(); }
bool TfmRPTContractActivationDetails::GetIgnoreZeroSalesPoints() const { return cbIgnoreZeroSalesPoints->isChecked(); }
int TfmRPTContractActivationDetails::GetDisconWindow() const { return seDisconWindow->value(); }

// Takes a snapshot of the form: later changes to the controls need another call. IDs and names
// come from separate getters that follow the same choice, so each pair should be set together.
// With Summary unticked, the report gets IsSummary false and slNone.
void TfmRPTContractActivationDetails::ApplyTo(TrptContractActivationDetails& Report)
{
    Report.SetOwnerID(GetOwnerID());
    Report.OwnerName = GetOwnerName();
    Report.SetOfficeID(GetOfficeID());
    Report.OfficeName = GetOfficeName();
    Report.SetNew(GetNew());
    Report.SetAdditional(GetAdditional());
    Report.SetRenewals(GetRenewals());
    Report.SetPurchases(GetPurchases());
    Report.SetOther(GetOther());
    Report.SetStartDate(GetStartDate());
    Report.SetEndDate(GetEndDate());
    Report.SetActiveStartDate(GetActiveStartDate());
    Report.SetActiveEndDate(GetActiveEndDate());
    Report.IsSummary = GetIsSummary();
    Report.SummaryLevel = GetSummaryLevel();
    Report.SetOUTServiceID(GetOUTServiceID());
    Report.OUTServiceName = GetOUTServiceName();
    Report.SetDisconWindow(GetDisconWindow());
    Report.SetOwnerFilter(GetOwnerFilter());
    Report.SetServicePersonID(GetServicePersonID());
    Report.SetIgnoreZeroSalesPoints(GetIgnoreZeroSalesPoints());
    Report.SetServicePersonName(GetServicePersonName());
    Report.SetDateRangeType(GetDateRangeType());
}

// ---- ZNF

TfmRPTZNFActivationDetails::TfmRPTZNFActivationDetails(QWidget* AOwner) : TfmRPTContractActivationDetails(AOwner)
{
    setObjectName(QStringLiteral("fmRPTZNFActivationDetails"));
    setWindowTitle(QStringLiteral("ZNF Activation Details"));
    QVBoxLayout& layout = ContractFormLayout(*this);
    // "Date to use:" takes the place of the hidden sales range.
    layout.removeWidget(rgDateToUse);
    // The index is looked up after the removal, because taking the box out can shift the others.
    // With the range at 0 and the box at 1, the box goes in at 0 and the range moves to 1.
    // removeWidget only takes it out of the layout; the form still owns it.
    layout.insertWidget(layout.indexOf(gbDateRange), rgDateToUse);
    // Hidden, not removed: the inherited ApplyTo still reads the start and end dates of this
    // range.
    gbDateRange->setVisible(false);
    // Checks "Active" in place of the default "Sales", which the exclusive group unchecks, so
    // GetDateRangeType gives 2. The group stays visible and the user can still change it.
    rbDateToUse[2]->setChecked(true);
    // Without its check box the active range can no longer be switched off, so both active dates
    // are always set.
    dtpActiveFrom->SetShowCheckBox(false);
}

// ---- disconnection

TfmRPTContractDisconnectionDetails::TfmRPTContractDisconnectionDetails(QWidget* AOwner) : TfmRPTContractDetails(AOwner)
{
    setObjectName(QStringLiteral("fmRPTContractDisconnectionDetails"));
    setWindowTitle(QStringLiteral("fmRPTContractDisconnectionDetails"));
    // Added before the owner filter, so it stands above it; the activation form adds them the
    // other way round. The lower limit of -1 is allowed only here.
    seDisconWindow = DisconWindowEdit(*this, -1);
    SetSummaryLevels({QStringLiteral("Office"), QStringLiteral("Reason")});
    rbOwnerFilter = OwnerFilterGroup(*this);
}

int TfmRPTContractDisconnectionDetails::GetDisconWindow() const { return seDisconWindow->value(); }

// Only two levels exist on this form, so position 1 means the reason. No checked level, the state
// while Summary is unticked, gives slNone.
TOrvoSummaryLevel TfmRPTContractDisconnectionDetails::GetSummaryLevel() const
{
    switch (SummaryIndex()) {
    case 0:
        return TOrvoSummaryLevel::slOffice;
    case 1:
        return TOrvoSummaryLevel::slReason;
    default:
        return TOrvoSummaryLevel::slNone;
    }
}

TOrvoOwnerFilter TfmRPTContractDisconnectionDetails::GetOwnerFilter() const { return OwnerFilterOf(rbOwnerFilter); }

// The same transfer as on the activation form, without the activation types, the active range, the
// date choice and the sales points option, for which this form has no controls. A criterion added
// to the base has to be copied in both methods.
void TfmRPTContractDisconnectionDetails::ApplyTo(TrptContractDisconnectionDetails& Report)
{
    Report.SetOwnerID(GetOwnerID());
    Report.OwnerName = GetOwnerName();
    Report.SetOfficeID(GetOfficeID());
    Report.OfficeName = GetOfficeName();
    Report.SetStartDate(GetStartDate());
    Report.SetEndDate(GetEndDate());
    Report.IsSummary = GetIsSummary();
    Report.SetOUTServiceID(GetOUTServiceID());
    Report.OUTServiceName = GetOUTServiceName();
    Report.SummaryLevel = GetSummaryLevel();
    Report.SetDisconWindow(GetDisconWindow());
    Report.SetServicePersonID(GetServicePersonID());
    Report.SetServicePersonName(GetServicePersonName());
    Report.SetOwnerFilter(GetOwnerFilter());
}
