/*
 * Pairs one person, chosen in the people filter frame, with the roles ticked in a tree. The role
 * box and the tree are both filled from RoleNames, and the code addresses them by TRole, so the
 * list and the enum depend on each other. Choosing a role goes through RoleChanged, which adapts
 * the way to pick a person; changes of the person or the ticks lead to UpdateSaveState, which
 * decides whether Save is available.
 */
#include "fm_CustMassUpdates.h"
#include "core/functions/un_functions.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_TreeControl.h"
#include "shell/base/un_SecureAction.h"
#include "tasks_comms/taskfilter/fr_PeopleFilter.h"
#include "platform/ui/ui_Boundary.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListView>
#include <QToolButton>

namespace {

// Must keep the order of TRole. "BRM" is tree item 4, equal to roleBRM, but entry 5 of the role
// box, where "<all>" comes first.
const QStringList RoleNames{QStringLiteral("Owner"),          QStringLiteral("CSM (Customer Servicer)"),
                            QStringLiteral("Operations"),     QStringLiteral("Debt Collector"),
                            QStringLiteral("BRM"),            QStringLiteral("Sales Admin")};

} // namespace

TfmCustMassUpdates::TfmCustMassUpdates(QWidget* AOwner) : TfmBasicEdit(AOwner)
{
    setObjectName(QStringLiteral("fmCustMassUpdates"));
    setWindowTitle(QStringLiteral("Mass updates assocated poeple / users"));
    actUndo->SetVisible(false);
    actPreview->SetVisible(false);
    secaAllowChangeStockAcctOwner = NewSecureAction(ActionList1, "secaAllowChangeStockAcctOwner",
                                                    QStringLiteral("Allow Changes to Stock Acct Owner(s)?"), {}, 275);
    // Kept for the menu it stands in; it does nothing on this dialog.
    secaUnlockSearchAllButton =
        NewSecureAction(ActionList1, "secaUnlockSearchAllButton", QStringLiteral("Unlock Search All Button"), {}, 329);

    using namespace ui::layout;
    Column{Widget<TfrPeopleFilter>{&frPeopleFilter, "frPeopleFilter"},
           Check{&chkCascade, "chkCascade", "Cascade ?"},
           Check{&chkAllowChangeStockAcctOwner, "chkAllowChangeStockAcctOwner", secaAllowChangeStockAcctOwner->text()},
           Widget<ui::TreeControl>{&tvRoles, "tvRoles"}.Grow(1)}
        .AddTo(MainLayout());
    addAction(secaUnlockSearchAllButton);
    setContextMenuPolicy(Qt::ActionsContextMenu);

    QComboBox* roles = frPeopleFilter->cboPersonFilter;
    roles->clear();
    roles->addItems(QStringList{QStringLiteral("<all>")} + RoleNames);
    // The drop-down list never offers "<all>"; the entry stays first in the box.
    if (auto* list = qobject_cast<QListView*>(roles->view()))
        list->setRowHidden(0, true);
    // No role is chosen at first; the frame is then told to follow this empty choice.
    roles->setCurrentIndex(-1);
    frPeopleFilter->lblPeople->setText(QStringLiteral("To person: "));
    frPeopleFilter->SetEnableButtonForSearchAll(true);
    frPeopleFilter->cboPersonFilterChange();
    // The frame's own reaction to a role does not know BRM and Sales Admin.
    disconnect(roles, &QComboBox::activated, frPeopleFilter, nullptr);
    // The signal comes from the user's choice only, not from setCurrentIndex. Errors are caught
    // here because an exception must not travel out of a slot into Qt's event loop.
    ui::Connect(roles, &QComboBox::activated, this, [this] {
        try {
            RoleChanged();
        } catch (const std::exception& e) {
            ShowError(e);
        }
    });
    QComboBox* people = frPeopleFilter->cboPeople;
    // The person can change by a choice in the list, by typing or through the select button, so
    // all three lead to the same test.
    ui::Connect(people, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { UpdateSaveState(); });
    ui::Connect(people, &QComboBox::editTextChanged, this, [this] { UpdateSaveState(); });
    ui::Connect(frPeopleFilter->sbSelectOwner, &QToolButton::clicked, this, [this] { UpdateSaveState(); });
    // Hidden until RoleChanged finds Owner chosen.
    chkCascade->setVisible(false);

    tvRoles->SetSections({QStringLiteral("Change the following to the above person:")});
    tvRoles->SetShowCheckboxes(true);
    for (const QString& role : RoleNames)
        tvRoles->AddItem()->SetText(role);
    tvRoles->OnItemChecked = [this](ui::TreeItem*) { UpdateSaveState(); };
    // Run once directly, so that Save has a proper state before the first signal arrives.
    UpdateSaveState();
}

TfmCustMassUpdates::~TfmCustMassUpdates() = default;

void TfmCustMassUpdates::CheckViewPerm()
{
    TfmBasicEdit::CheckViewPerm();
    // Without the permission the box is hidden, and its getter then answers false whatever the
    // tick says.
    chkAllowChangeStockAcctOwner->setVisible(fn::HasViewPermission(secaAllowChangeStockAcctOwner->GetSecurityID()));
}

void TfmCustMassUpdates::RoleChanged()
{
    const int role = frPeopleFilter->GetFilterColumnID();
    if (role == roleBRM || role == roleSalesAdmin) {
        // No people list of their own: any user, through the owner picker.
        frPeopleFilter->OfferUserPicker();
    } else {
        frPeopleFilter->cboPersonFilterChange();
    }
    // Leaving Owner hides the box but keeps its tick, which counts again when Owner comes back.
    chkCascade->setVisible(role == roleOwner);
    UpdateSaveState();
}

int TfmCustMassUpdates::GetContactID() const { return frPeopleFilter->GetContactID(); }

// A missing tree item counts as not ticked, which matters if a signal arrives before the tree is
// filled.
bool TfmCustMassUpdates::RoleTicked(TRole Role) const
{
    const ui::TreeItem* item = tvRoles->TopItem(Role);
    return item && item->Checked();
}

// Tests isHidden and not isVisible: the caller reads this after the dialog has closed, when
// isVisible would be false for the box in any case.
bool TfmCustMassUpdates::GetCascadeOwnerChanges() const { return !chkCascade->isHidden() && chkCascade->isChecked(); }

bool TfmCustMassUpdates::GetAllowChangeStockAcctOwner() const
{
    return !chkAllowChangeStockAcctOwner->isHidden() && chkAllowChangeStockAcctOwner->isChecked();
}

// Save needs at least one ticked role and a person. A contact ID of 0 is accepted, a negative one
// means nobody is chosen. The loop ends at roleSalesAdmin, so a role added after it needs a new
// bound.
void TfmCustMassUpdates::UpdateSaveState()
{
    bool anyRole = false;
    for (int role = roleOwner; role <= roleSalesAdmin; ++role)
        anyRole = anyRole || RoleTicked(TRole(role));
    actSave->SetEnabled(anyRole && GetContactID() >= 0);
}
