/*
 * Lets the user choose a role and then a person, and reports both as IDs for a search. Choosing a
 * role runs cboPersonFilterChange, which sets the controls and fills the people box from lists
 * created on first use. Where the "..." button is enabled, the person comes from the user picker
 * instead and is held in FOwnerID. GetContactID decides between these two sources by the state of
 * the controls, so that state is part of the result.
 */
#include "fr_PeopleFilter.h"
#include "core/domain/un_Exceptions.h"
#include "core/lists/un_IDStringList.h"
#include "core/lists/un_OrvoPeopleLists.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"
#include "shell/users/fm_ViewUsers.h"
#include "platform/ui/ui_Boundary.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace {

// The values are positions in cboPersonFilter and must keep the order of the texts added in the
// constructor; GetFilterColumnID depends on the same order.
enum TPersonFilter { pfAll, pfOwner, pfServices, pfOperations, pfDebtCollector, pfBRM, pfSalesAdmin };

} // namespace

TfrPeopleFilter::TfrPeopleFilter(QWidget* AOwner) : TfrBasic(AOwner)
{
    using namespace ui::layout;
    Grid{{"Person Filter:", Combo{&cboPersonFilter, "cboPersonFilter"}},
         {Label{&lblPeople, "lblPeople", "People:"}, Combo{&cboPeople, "cboPeople"},
          ToolButton{&sbSelectOwner, "sbSelectOwner", "...", [this] { sbSelectOwnerClick(); }}}}
        .AttachTo(this);
    cboPersonFilter->addItems({QStringLiteral("<all>"), QStringLiteral("Owner"), QStringLiteral("Services"),
                               QStringLiteral("Operations"), QStringLiteral("Debt Collector"), QStringLiteral("BRM"),
                               QStringLiteral("Sales Admin")});
    // Setting the index in code does not emit activated, so the start state of the controls is set
    // by hand here.
    cboPersonFilter->setCurrentIndex(pfAll);
    cboPeople->setEnabled(false);
    sbSelectOwner->setEnabled(false);
    // activated reports only the user's own choices. Code that changes the index has to call
    // cboPersonFilterChange itself.
    ui::Connect(cboPersonFilter, &QComboBox::activated, this, [this] {
        try {
            cboPersonFilterChange();
        } catch (const std::exception& e) {
            // Exceptions must not escape into Qt's event handling, so they are shown here.
            EOrvoException::ShowException(e);
        }
    });
}

TfrPeopleFilter::~TfrPeopleFilter() = default;

TOrvoPeopleLists& TfrPeopleFilter::PeopleLists()
{
    if (!FPeopleLists)
        FPeopleLists = std::make_unique<TOrvoPeopleLists>();
    return *FPeopleLists;
}

void TfrPeopleFilter::cboPersonFilterChange()
{
    const int role = cboPersonFilter->currentIndex();
    switch (role) {
    case -1:
        lblPeople->setEnabled(false);
        cboPeople->setEnabled(false);
        sbSelectOwner->setEnabled(false);
        break;
    case pfAll:
    case pfOwner:
        lblPeople->setEnabled(true);
        cboPeople->setEnabled(false);
        // An editable box can show a picked name through setEditText without holding an item for
        // it; being disabled, it still takes no typing.
        cboPeople->setEditable(true);
        sbSelectOwner->setEnabled(role == pfOwner || FEnableButtonForSearchAll);
        break;
    default:
        lblPeople->setEnabled(true);
        cboPeople->setEnabled(true);
        cboPeople->setEditable(false);
        sbSelectOwner->setEnabled(false);
        break;
    }
    switch (role) {
    case pfAll:
    case pfOwner:
        cboPeople->clear();
        break;
    case pfServices:
        PeopleLists().GetCustomerServices().AssignTo(*cboPeople);
        break;
    case pfOperations:
        PeopleLists().GetTechnicians().AssignTo(*cboPeople);
        break;
    case pfDebtCollector:
        PeopleLists().GetDebtCollectors().AssignTo(*cboPeople);
        break;
    case -1:
        break;
    default:
        // BRM and Sales Admin arrive here, as they have no list of their own; OfferUserPicker
        // serves such roles. The controls have already been switched by the first block when this
        // is raised.
        throw EOrvoException(QStringLiteral("TfrPeopleFilter: Unknown PersonFilter."));
    }
}

void TfrPeopleFilter::OfferUserPicker()
{
    lblPeople->setEnabled(true);
    cboPeople->setEnabled(false);
    cboPeople->setEditable(true);
    cboPeople->clear();
    sbSelectOwner->setEnabled(true);
    // Forgets an earlier pick, so GetContactID returns -1 until the user picks someone.
    FOwnerID = -1;
}

void TfrPeopleFilter::sbSelectOwnerClick()
{
    std::unique_ptr<TfmViewUsers> picker(TfmBasic::Create<TfmViewUsers>());
    // Cancelling leaves the previous person and text as they were.
    if (picker->ShowModal() != ui::ModalResult::mrOk)
        return;
    FOwnerID = picker->GetSelectedID();
    // An editable box only displays the name and the ID stays in FOwnerID. Otherwise the ID is
    // also stored as the item's data, where GetContactID looks for it once the button is disabled.
    if (cboPeople->isEditable())
        cboPeople->setEditText(picker->GetSelectedText());
    else {
        cboPeople->clear();
        cboPeople->addItem(picker->GetSelectedText(), FOwnerID);
    }
}

int TfrPeopleFilter::GetContactID() const
{
    // An enabled button means that the person came from the picker, whatever the role. With
    // "Services" the button is disabled, and the ID is the data of the selected item, or -1 when
    // nothing is selected or the item has no data.
    if (cboPersonFilter->currentIndex() == pfOwner || sbSelectOwner->isEnabled())
        return FOwnerID;
    const QVariant id = cboPeople->currentIndex() >= 0 ? cboPeople->currentData() : QVariant();
    return id.isValid() ? id.toInt() : -1;
}

// "Operations" at position 3 gives 2. With no role selected the result is -2, distinct from the -1
// of "<all>".
int TfrPeopleFilter::GetFilterColumnID() const { return cboPersonFilter->currentIndex() - 1; }
