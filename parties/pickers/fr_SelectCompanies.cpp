/*
 * Shows companies as a tree with check boxes and returns the chosen ones as a comma-separated ID
 * list. LoadData builds one item per company, with the ID in its tag and a grey text colour on
 * disabled ones. That colour then serves as the mark by which ApplyShowActiveCompaniesOnly hides
 * items, and GetCompanyList combines tick and visibility. The pop-up actions change only ticks or
 * visibility and do not read the database.
 */
#include "fr_SelectCompanies.h"
#include "shell/trees/un_TreeFrameCommon.h"
#include "parties/companies/un_Companies.h"
#include "parties/companyoffice/un_CompanyOfficeLists.h"
#include "shell/trees/un_OrvoEltreeUtils.h"
#include "platform/ui/ui_Boundary.h"

#include <QAction>
#include <QMenu>
#include <QStringList>

namespace {

// A disabled company's text colour (8421504).
const QColor DisabledCompanyColour(128, 128, 128);

} // namespace

TfrSelectCompanies::TfrSelectCompanies(QWidget* AOwner) : TfrOrvoBaseELTree(AOwner)
{
    setObjectName(QStringLiteral("frSelectCompanies"));
    AnElTree->SetSections({QStringLiteral("Companies:")});
    AnElTree->SetShowCheckboxes(true);

    miSelect = InsertSelectSubmenu(pumElTree);
    miShowActiveCompaniesOnly = miSelect->addAction(QStringLiteral("Show active companies only"));
    miShowActiveCompaniesOnly->setObjectName(QStringLiteral("miShowActiveCompaniesOnly"));
    miShowActiveCompaniesOnly->setCheckable(true);
    miShowActiveCompaniesOnly->setChecked(true);
    // Qt toggles a checkable action before it emits triggered, so the handler reads the new state.
    ui::Connect(miShowActiveCompaniesOnly, &QAction::triggered, this, [this] { ApplyShowActiveCompaniesOnly(); });
    miAll = miSelect->addAction(QStringLiteral("All"));
    miAll->setObjectName(QStringLiteral("miAll"));
    ui::Connect(miAll, &QAction::triggered, this, [this] { SetAllChecks([](bool) { return true; }); });
    miToggle = miSelect->addAction(QStringLiteral("Toggle"));
    miToggle->setObjectName(QStringLiteral("miToggle"));
    ui::Connect(miToggle, &QAction::triggered, this, [this] { SetAllChecks([](bool Checked) { return !Checked; }); });
    miNone = miSelect->addAction(QStringLiteral("None (clear)"));
    miNone->setObjectName(QStringLiteral("miNone"));
    ui::Connect(miNone, &QAction::triggered, this, [this] { SetAllChecks([](bool) { return false; }); });
}

void TfrSelectCompanies::DoAfterConstruction()
{
    TfrOrvoBaseELTree::DoAfterConstruction();
    // Loading waits for this step because a virtual call made in the constructor would not reach
    // an override in a derived class.
    ReloadData();
}

void TfrSelectCompanies::LoadData()
{
    AnElTree->Clear();
    TOrvoCompanyList companies;
    TOrvoCompanies front;
    front.GetAllCompanyList(companies);
    for (const TOrvoItem* item : companies) {
        const auto* company = static_cast<const TOrvoCompanyItem*>(item);
        // The colours are reset first; done after SetColor below, the reset could wipe out the
        // grey mark.
        ui::TreeItem* node = ResetElTreeItemColors(AnElTree->AddItem());
        FillTreeItem(node, company->GetID(), company->GetDescription(), {});
        node->SetChecked(company->GetEnabled());
        if (!company->GetEnabled())
            node->SetColor(DisabledCompanyColour);
    }
    // New items know nothing of the option yet, so it is applied again after each load.
    ApplyShowActiveCompaniesOnly();
}

void TfrSelectCompanies::ApplyShowActiveCompaniesOnly()
{
    const bool activeOnly = miShowActiveCompaniesOnly->isChecked();
    for (int i = 0; i < AnElTree->TopCount(); ++i) {
        ui::TreeItem* node = AnElTree->TopItem(i);
        // The colour decides, not the tick, because the user can change ticks freely. A disabled
        // company that was ticked by hand is still hidden while the option is on.
        node->SetHidden(activeOnly && node->Color() == DisabledCompanyColour);
    }
}

// NewState gets an item's present tick and returns the new one, so "All", "Toggle" and "None"
// share this loop.
void TfrSelectCompanies::SetAllChecks(const std::function<bool(bool Checked)>& NewState)
{
    // Hidden items too.
    for (int i = 0; i < AnElTree->TopCount(); ++i) {
        ui::TreeItem* node = AnElTree->TopItem(i);
        node->SetChecked(NewState(node->Checked()));
    }
}

QString TfrSelectCompanies::GetCompanyList() const
{
    QStringList ids;
    for (int i = 0; i < AnElTree->TopCount(); ++i) {
        const ui::TreeItem* node = AnElTree->TopItem(i);
        // With 3 and 5 ticked and visible and 8 ticked but hidden, the result is "3,5"; 8 joins it
        // once the option is switched off.
        if (node->Checked() && !node->Hidden())
            ids << QString::number(node->Tag());
    }
    return ids.join(QLatin1Char(','));
}
