/*
 * Lets the user choose a company and tick some of its offices. Init fills the company box, a
 * choice in the box runs cboCompanyChange, which reads the offices and shows them in the tree, and
 * GetSelectedOffices turns the ticks back into names and IDs. The widgets are matched to the lists
 * behind them by position: line i of the box is item i of Companies(), and row i of the tree is
 * item i of Offices(). Sorting or filtering a widget without its list would therefore return wrong
 * IDs.
 */
#include "fr_CompanyOffice.h"
#include "core/lists/un_IDStringList.h"
#include "parties/companies/un_Companies.h"
#include "parties/companyoffice/un_CompanyOfficeLists.h"
#include "parties/offices/un_Offices.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Boundary.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QSignalBlocker>
#include <QTreeWidget>

TfrCompanyOffice::TfrCompanyOffice(QWidget* AOwner) : TfrBasic(AOwner)
{
    setObjectName(QStringLiteral("frCompanyOffice"));
    using namespace ui::layout;
    Column{Row{Label{&lblCompany, "lblCompany", "Company: "}.Buddy(&cboCompany),
               Combo{&cboCompany, "cboCompany"}
                   .Setup([](QComboBox& Box) { Box.setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed); })
                   .Grow(1)},
           Widget{&lvOffices, "lvOffices"}
               .Setup([](QTreeWidget& List) {
                   List.setColumnCount(1);
                   List.setHeaderLabels({QStringLiteral("Office")});
                   List.setRootIsDecorated(false);
                   List.header()->setStretchLastSection(true);
               })
               .Grow(1)}
        .Margins(0)
        .AttachTo(this);
    // Only the user's choice lists offices (a selection by program does not).
    ui::Connect(cboCompany, qOverload<int>(&QComboBox::activated), this, [this](int) { cboCompanyChange(); });
}

TfrCompanyOffice::~TfrCompanyOffice() = default;

// Made on first use; the field is mutable so that the const GetCompanyID can call this too.
TOrvoIDStringList& TfrCompanyOffice::Companies() const
{
    if (!FCompanies)
        FCompanies = std::make_unique<TOrvoIDStringList>();
    return *FCompanies;
}

TOrvoOfficeList& TfrCompanyOffice::Offices() const
{
    if (!FOffices)
        FOffices = std::make_unique<TOrvoOfficeList>();
    return *FOffices;
}

void TfrCompanyOffice::Init()
{
    TOrvoCompanies companies;
    companies.GetCompanies(Companies());
    Companies().Insert(QStringLiteral("<all>"), 0, 0);
    // Listeners of the box hear nothing while it is refilled and set to its first line.
    const QSignalBlocker blocker(cboCompany);
    Companies().AssignTo(*cboCompany);
    cboCompany->setCurrentIndex(cboCompany->count() > 0 ? 0 : -1);
}

int TfrCompanyOffice::GetCompanyID() const
{
    const int index = cboCompany->currentIndex();
    if (index < 0 || index >= Companies().Count())
        return -1;
    return Companies().GetObjectID(index);
}

void TfrCompanyOffice::cboCompanyChange()
{
    const int company = GetCompanyID();
    // Only a missing selection clears the offices. "<all>" has ID 0, so it goes to the else branch
    // and GetOffices is called with 0.
    if (company == -1) {
        Offices().Clear();
    } else {
        TOrvoOffices offices;
        offices.GetOffices(company, Offices());
    }
    Offices().AssignTo(*lvOffices);
}

const TOrvoIDStringList& TfrCompanyOffice::GetSelectedOffices()
{
    if (!FSelectedOffices)
        FSelectedOffices = std::make_unique<TOrvoIDStringList>();
    FSelectedOffices->Clear();
    for (int i = 0; i < lvOffices->topLevelItemCount() && i < Offices().Count(); ++i) {
        if (lvOffices->topLevelItem(i)->checkState(0) != Qt::Checked)
            continue;
        // The tree supplies only the tick; name and ID come from the list item at the same
        // position.
        const TOrvoItem* office = Offices().GetItem(i);
        FSelectedOffices->Add(office->GetDescription(), office->GetID());
    }
    return *FSelectedOffices;
}
