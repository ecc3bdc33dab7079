/*
 * Implements four option forms that share one pattern: the constructor builds the controls,
 * AfterConstruction loads companies, offices, services or default dates, and NewReport copies the
 * getters' values into a new report owned by the caller. The two tree forms keep record IDs in the
 * tags of their tree items and read the choice back from the ticks. Their items are created in
 * AfterConstruction, so the getters and NewReport must not be called before it. The billing totals
 * form also refuses to build a report without an account.
 */
#include "fm_RPTStockForms.h"
#include "rpt_InventoryWrittenOff.h"
#include "rpt_Stock.h"
#include "rpt_StockReorder.h"
#include "catalogue/services/un_OrvoServices.h"
#include "core/domain/un_Exceptions.h"
#include "core/session/un_Default.h"
#include "core/session/un_Global.h"
#include "inventory/stockforms/fr_SelectStockByGroup.h"
#include "parties/companies/un_Companies.h"
#include "parties/companyoffice/un_CompanyOfficeLists.h"
#include "parties/companyoffice/un_CompanyOfficeMatrix.h"
#include "parties/pickers/fr_Company.h"
#include "parties/pickers/fr_CompanyOffice.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_TreeControl.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QHeaderView>
#include <QVBoxLayout>

namespace {

// Returns the form's existing vertical layout, so new rows are added below what a base class may
// have put there. A form without a layout gets a new one, which the form then owns.
QVBoxLayout& StockFormLayout(QWidget& Form)
{
    auto* l = qobject_cast<QVBoxLayout*>(Form.layout());
    if (!l) {
        l = new QVBoxLayout(&Form);
        l->setContentsMargins(4, 4, 4, 4);
    }
    return *l;
}

ui::TreeControl* NewCheckTree(QWidget* Parent, const char* Name)
{
    auto* t = new ui::TreeControl(Parent);
    t->setObjectName(QString::fromLatin1(Name));
    t->SetShowCheckboxes(true);
    // Ticks stay on the item that was clicked. The forms read single children, so a parent and its
    // children must not change each other.
    t->SetCheckPropagation(false);
    t->setHeaderHidden(true);
    return t;
}

// The tag carries the record ID that the getters read back; switches keep 0. A null Parent makes a
// top-level item.
ui::TreeItem* AddCheckItem(ui::TreeControl& Tree, ui::TreeItem* Parent, const QString& Text, bool Checked, int Tag = 0,
                           ui::CheckBoxType Type = ui::CheckBoxType::Normal)
{
    ui::TreeItem* item = Tree.AddItem(Parent);
    item->SetText(Text);
    item->SetTag(Tag);
    item->SetCheckBoxType(Type);
    item->SetChecked(Checked);
    return item;
}

// The tags of the ticked children joined by ","; empty when all or none are ticked.
QString TickedTags(const ui::TreeItem& Parent)
{
    QStringList ids;
    for (int i = 0; i < Parent.ChildCount(); ++i)
        if (Parent.Child(i)->Checked())
            ids << QString::number(Parent.Child(i)->Tag());
    // With children tagged 4, 7 and 9, ticking 4 and 9 gives "4,9". Ticking all three gives an
    // empty text because the counts match, and ticking none joins an empty list. A caller cannot
    // tell these two cases apart.
    return ids.size() == Parent.ChildCount() ? QString() : ids.join(u',');
}

// Gives -1 for a user without a company. The reorder form compares the result with each company's
// ID to decide which one starts ticked.
int CurrentUserCompanyID()
{
    auto company = OrvoGlobals().GetCurrentUserCompany();
    return company ? company->GetID() : -1;
}

// Radio children: ticking one unticks the others.
void KeepOneTicked(ui::TreeControl& Tree, ui::TreeItem& Root)
{
    // Root is captured by reference, so the item must live as long as this handler stays on the
    // tree.
    Tree.OnItemChecked = [&Root](ui::TreeItem* item) {
        // Items outside Root, such as the switches in the same tree, are left alone. An item that
        // has just been unticked also returns here, so unticking the others below cannot set off a
        // further round.
        if (item->Parent() != &Root || !item->Checked())
            return;
        for (int i = 0; i < Root.ChildCount(); ++i)
            if (Root.Child(i) != item)
                Root.Child(i)->SetChecked(false);
    };
}

} // namespace

// ---- billing totals

TfmRPTStockReport::TfmRPTStockReport(QWidget* AOwner) : TfmRPTAccountID(AOwner)
{
    using namespace ui::layout;
    setObjectName(QStringLiteral("fmRPTStockReport"));
    setWindowTitle(QStringLiteral("Stock Report"));
    // Both frames are created first because the layout below takes them by pointer value.
    frCompanyOffice = TfrBasic::Create<TfrCompanyOffice>(this);
    frCompanyOffice->setObjectName(QStringLiteral("frCompanyOffice"));
    frSelectStockByGroup = TfrBasic::Create<TfrSelectStockByGroup>(this);
    frSelectStockByGroup->setObjectName(QStringLiteral("frSelectStockByGroup"));
    // AddTo appends to the form's vertical layout and does not replace it, so rows from the base
    // class stay above these. Grouping by office starts ticked, individual items unticked.
    Column{Form{{"Outbound Service:", Combo{&cboOutService, "cboOutService"}}},
           frCompanyOffice,
           Row{Check{&chkGroupByOffice, "chkGroupByOffice", "Group by office"}.Checked(),
               Check{&chkShowIndividualItems, "chkShowIndividualItems", "Show individual items"}, Stretch()},
           Form{{"Stock Codes:", frSelectStockByGroup}}.Grow(1)}
        .Margins(0)
        .AddTo(&StockFormLayout(*this));
}

TfmRPTStockReport::~TfmRPTStockReport() = default;

void TfmRPTStockReport::AfterConstruction()
{
    TfmRPTAccountID::AfterConstruction();
    // Emptied first, so that entries from an earlier load cannot remain.
    FServices.Clear();
    TOrvoServices().GetServices(false, FServices, true, -1);
    // Added after the services are loaded and before the combo box is filled. The list and the
    // combo box then have the same positions, which GetOutServiceID depends on.
    FServices.Insert(QStringLiteral("<all>"), -1, 0);
    FServices.AssignTo(*cboOutService);
    cboOutService->setCurrentIndex(0);
    frCompanyOffice->Init();
}

int TfmRPTStockReport::GetOutServiceID() const
{
    // With three services the list has four entries, so index 3 is the last service and index 0
    // gives the -1 stored with "<all>". The range check covers an empty combo box, whose index is
    // -1.
    const int index = cboOutService->currentIndex();
    return index < 0 || index >= FServices.Count() ? -1 : FServices.GetObjectID(index);
}

int TfmRPTStockReport::GetCompanyID() const { return frCompanyOffice->GetCompanyID(); }
const TOrvoIDStringList& TfmRPTStockReport::GetOffices() { return frCompanyOffice->GetSelectedOffices(); }
bool TfmRPTStockReport::GetGroupByOffice() const { return chkGroupByOffice->isChecked(); }
bool TfmRPTStockReport::GetShowIndividualItems() const { return chkShowIndividualItems->isChecked(); }
TStockSelectionFilter TfmRPTStockReport::GetStockSelectionFilter() const { return frSelectStockByGroup->GetStockSelectionFilter(); }

std::unique_ptr<TrptStock> TfmRPTStockReport::NewReport()
{
    // The account is the one choice this form insists on. The test comes before the report is
    // created, so a refusal leaves nothing to undo.
    if (GetAccountID() == -1)
        throw EOrvoException(QStringLiteral("Please specify an account code."));
    // The unique_ptr frees the report if a later setter throws; otherwise ownership passes to the
    // caller.
    std::unique_ptr<TrptStock> r(TfmBasic::Create<TrptStock>());
    r->SetAccountID(GetAccountID());
    r->SetCompanyID(GetCompanyID());
    r->SetOffices(GetOffices());
    r->SetOutServiceID(GetOutServiceID());
    r->SetStockSelectionFilter(GetStockSelectionFilter());
    r->SetGroupByOffice(GetGroupByOffice());
    r->SetShowIndividualItems(GetShowIndividualItems());
    return r;
}

// ---- supplier reorder

TfmRPTStockReorder::TfmRPTStockReorder(QWidget* AOwner) : TfmRPTBasic(AOwner)
{
    setObjectName(QStringLiteral("fmRPTStockReorder"));
    setWindowTitle(QStringLiteral("Supplier Stock Reorder"));
    tvFilters = NewCheckTree(this, "tvFilters");
    // NewCheckTree hides the header, so it is shown again here to carry the "Filters" title.
    tvFilters->setHeaderHidden(false);
    tvFilters->SetSectionText(0, QStringLiteral("Filters"));
    StockFormLayout(*this).addWidget(tvFilters, 1);
}

void TfmRPTStockReorder::AfterConstruction()
{
    TfmRPTBasic::AfterConstruction();
    // Read once before the loop, then compared with each company.
    const int own = CurrentUserCompanyID();
    // The heading has no check box of its own; it only groups the companies so that TickedTags can
    // walk its children.
    tnCompanies = AddCheckItem(*tvFilters, nullptr, QStringLiteral("Companies"), false);
    tnCompanies->SetShowCheckBox(false);
    const TOrvoCompanyList& companies = TOrvoCompanyOfficeMatrix::Global().GetCompanies();
    for (int i = 0; i < companies.Count(); ++i) {
        const TOrvoItem* c = companies.GetItem(i);
        // The last argument stores the company ID as the tag, and only the user's own company
        // starts ticked. If it is the sole company in the list, everything is ticked and
        // GetCompanyIDs returns an empty text.
        AddCheckItem(*tvFilters, tnCompanies, c->GetDescription(), c->GetID() == own, c->GetID());
    }
    tnCompanies->SetExpanded(true);
    // The switches are top-level items beside tnCompanies. Placed under it, they would be counted
    // by TickedTags as companies with the ID 0.
    tnSummary = AddCheckItem(*tvFilters, nullptr, QStringLiteral("Summary ?"), true);
    tnExcludeFaulty = AddCheckItem(*tvFilters, nullptr, QStringLiteral("Exclude Faulty Units?"), true);
    tnOnlyOutOfStocks = AddCheckItem(*tvFilters, nullptr, QStringLiteral("Show only out of stock items?"), true);
}

QString TfmRPTStockReorder::GetCompanyIDs() const { return TickedTags(*tnCompanies); }
bool TfmRPTStockReorder::GetSummary() const { return tnSummary->Checked(); }
bool TfmRPTStockReorder::GetExcludeFaultyUnits() const { return tnExcludeFaulty->Checked(); }
bool TfmRPTStockReorder::GetOnlyOutOfStocks() const { return tnOnlyOutOfStocks->Checked(); }

std::unique_ptr<TrptStockReorder> TfmRPTStockReorder::NewReport()
{
    std::unique_ptr<TrptStockReorder> r(TfmBasic::Create<TrptStockReorder>());
    // The company choice is not checked: with none ticked, the report gets the same empty text as
    // with all ticked.
    r->SetCompanyIDs(GetCompanyIDs());
    r->SetSummary(GetSummary());
    r->SetExcludeFaultyUnits(GetExcludeFaultyUnits());
    r->SetOnlyOutOfStocks(GetOnlyOutOfStocks());
    return r;
}

// ---- weekly distribution

TfmRptInterOfficeStockDistributionWeekly::TfmRptInterOfficeStockDistributionWeekly(QWidget* AOwner) : TfmRPTBasic(AOwner)
{
    setObjectName(QStringLiteral("fmRptInterOfficeStockDistributionWeekly"));
    setWindowTitle(QStringLiteral("Inter-Office Stock Distribution (Weekly)"));
    // Two trees stand side by side with equal stretch, source on the left and destinations on the
    // right. They stay empty until AfterConstruction adds the offices.
    tvFrom = NewCheckTree(this, "tvFrom");
    tvTo = NewCheckTree(this, "tvTo");
    auto* row = new QHBoxLayout;
    row->addWidget(tvFrom, 1);
    row->addWidget(tvTo, 1);
    StockFormLayout(*this).addLayout(row, 1);
}

void TfmRptInterOfficeStockDistributionWeekly::AfterConstruction()
{
    TfmRPTBasic::AfterConstruction();
    const TOrvoOfficeList& offices = TOrvoCompanyOfficeMatrix::Global().GetOffices();
    tnFrom = AddCheckItem(*tvFrom, nullptr, QStringLiteral("Branch to distribute FROM"), false);
    tnFrom->SetShowCheckBox(false);
    tnTo = AddCheckItem(*tvTo, nullptr, QStringLiteral("Branches to distribute TO"), false);
    tnTo->SetShowCheckBox(false);
    // Every office goes into both trees under the same ID, as a radio button on the source side
    // and a check box on the destination side. All start unticked, so there is no source branch
    // until the user picks one.
    for (int i = 0; i < offices.Count(); ++i) {
        const TOrvoItem* o = offices.GetItem(i);
        AddCheckItem(*tvFrom, tnFrom, o->GetDescription(), false, o->GetID(), ui::CheckBoxType::RadioButton);
        AddCheckItem(*tvTo, tnTo, o->GetDescription(), false, o->GetID());
    }
    tnFrom->SetExpanded(true);
    tnTo->SetExpanded(true);
    // Installed after the offices are added, so the handler does not run while the tree is being
    // filled.
    KeepOneTicked(*tvFrom, *tnFrom);
    // These switches share the source tree but are not children of tnFrom. Choosing a branch
    // therefore does not untick them, and GetFromOfficeID does not see them.
    tnSummary = AddCheckItem(*tvFrom, nullptr, QStringLiteral("Summary ?"), true);
    tnExcludeFaulty = AddCheckItem(*tvFrom, nullptr, QStringLiteral("Exclude Faulty Units at destination branch(es) ?"), true);
}

int TfmRptInterOfficeStockDistributionWeekly::GetFromOfficeID() const
{
    // KeepOneTicked leaves at most one office ticked when the user picks, so the first hit is the
    // chosen branch.
    for (int i = 0; i < tnFrom->ChildCount(); ++i)
        if (tnFrom->Child(i)->Checked())
            return tnFrom->Child(i)->Tag();
    return -1;
}

QString TfmRptInterOfficeStockDistributionWeekly::GetToOfficeIDs() const { return TickedTags(*tnTo); }
bool TfmRptInterOfficeStockDistributionWeekly::GetSummary() const { return tnSummary->Checked(); }
bool TfmRptInterOfficeStockDistributionWeekly::GetExcludeFaultyUnits() const { return tnExcludeFaulty->Checked(); }

std::unique_ptr<TRptInterOfficeStockDistributionWeekly> TfmRptInterOfficeStockDistributionWeekly::NewReport()
{
    std::unique_ptr<TRptInterOfficeStockDistributionWeekly> r(TfmBasic::Create<TRptInterOfficeStockDistributionWeekly>());
    // The choices are passed on as they are: -1 for no source branch, and an empty text for no
    // destinations or all of them.
    r->SetFromOfficeID(GetFromOfficeID());
    r->SetToOfficeIDs(GetToOfficeIDs());
    r->SetSummary(GetSummary());
    r->SetExcludeFaultyUnits(GetExcludeFaultyUnits());
    return r;
}

// ---- written off

TfmRPTStockWrittenOff::TfmRPTStockWrittenOff(QWidget* AOwner) : TfmRPTBasic(AOwner)
{
    using namespace ui::layout;
    setObjectName(QStringLiteral("fmRPTStockWrittenOff"));
    setWindowTitle(QStringLiteral("Stock Written Off"));
    frOwnerCompany = TfrBasic::Create<TfrCompany>(this);
    frOwnerCompany->setObjectName(QStringLiteral("frOwnerCompany"));
    // Shared setup for both date fields. Only the date is displayed, but the value also holds a
    // time of day, which AfterConstruction sets.
    const auto picker = [](QDateTimeEdit& e) {
        e.setDisplayFormat(QStringLiteral("yyyy/MM/dd"));
        e.setCalendarPopup(true);
    };
    Column{Form{{"Owner Company:", frOwnerCompany}},
           Group{" Date Range ", Form{{"Start :", Widget<QDateTimeEdit>{&dtpStart, "dtpStart"}.Setup(picker)},
                                      {"end :", Widget<QDateTimeEdit>{&dtpEnd, "dtpEnd"}.Setup(picker)}}},
           Stretch()}
        .Margins(0)
        .AddTo(&StockFormLayout(*this));
}

TfmRPTStockWrittenOff::~TfmRPTStockWrittenOff() = default;

void TfmRPTStockWrittenOff::AfterConstruction()
{
    TfmRPTBasic::AfterConstruction();
    frOwnerCompany->Load(false);
    // The month comes from the server's clock, so a wrong date on the workstation does not shift
    // the default range.
    const QDate today = rtl::ToQDate(TOrvoDefaults::ServerDateTime());
    const QDate first(today.year(), today.month(), 1);
    dtpStart->setDateTime(QDateTime(first, QTime(0, 0)));
    // The last day is found by going to the first of the next month and back one day: 1 February
    // becomes 1 March, then 28 or 29 February. The same step takes December over the year's end.
    // The time 23:59:59.999 makes the range cover that whole day.
    dtpEnd->setDateTime(QDateTime(first.addMonths(1).addDays(-1), QTime(23, 59, 59, 999)));
}

int TfmRPTStockWrittenOff::GetOwnerCompanyID() const { return frOwnerCompany->GetCompanyID(); }
// Converts the full moment, time of day included, so a default start is midnight and not just a
// date.
rtl::TDateTime TfmRPTStockWrittenOff::GetFromDT() const { return rtl::FromQDateTime(dtpStart->dateTime()); }
rtl::TDateTime TfmRPTStockWrittenOff::GetToDT() const { return rtl::FromQDateTime(dtpEnd->dateTime()); }

std::unique_ptr<TrptInventoryWrittenOff> TfmRPTStockWrittenOff::NewReport()
{
    // The report is filled from the three getters and handed to the caller, who owns it. No chosen
    // company goes in as -1.
    std::unique_ptr<TrptInventoryWrittenOff> r(TfmBasic::Create<TrptInventoryWrittenOff>());
    r->SetOwnerCompanyID(GetOwnerCompanyID());
    r->SetFromDT(GetFromDT());
    r->SetToDT(GetToDT());
    return r;
}
