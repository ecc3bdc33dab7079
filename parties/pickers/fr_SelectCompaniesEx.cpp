/*
 * Shows the companies returned by a stored procedure as a grid with check boxes and returns the
 * ticked ones as a comma-separated ID list. DoLoadData adds one row per record, with the company
 * ID in the row's tag and the enabled flag as both the first tick and the "Disconnected?" text.
 * After that the tick belongs to the user, while the text keeps the loaded state. The pop-up
 * actions work on the rows already present.
 */
#include "fr_SelectCompaniesEx.h"
#include "shell/trees/un_TreeFrameCommon.h"
#include "core/data/un_dbProcedures.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_GridTree.h"
#include "platform/ui/ui_Boundary.h"

#include <QAction>
#include <QMenu>
#include <QStringList>

namespace {

// These indexes follow the order of the AddColumn calls in the constructor and must change with
// it.
constexpr int CompaniesColumn = 0;
constexpr int DisconnectedColumn = 1;

} // namespace

TfrSelectCompaniesEx::TfrSelectCompaniesEx(QWidget* AOwner) : TfrOrvoBaseElXTree(AOwner)
{
    setObjectName(QStringLiteral("frSelectCompaniesEx"));
    AnElXTree->AddColumn(QStringLiteral("Companies"), 200);
    AnElXTree->AddColumn(QStringLiteral("Disconnected?"), 90);
    AnElXTree->SetShowCheckboxes(true);

    miSelect = InsertSelectSubmenu(pumElXTree);
    miShowActiveCompaniesOnly = miSelect->addAction(QStringLiteral("Show active companies only"));
    miShowActiveCompaniesOnly->setObjectName(QStringLiteral("miShowActiveCompaniesOnly"));
    miShowActiveCompaniesOnly->setCheckable(true);
    miShowActiveCompaniesOnly->setChecked(true);
    // Connected to triggered, which Qt does not emit for setChecked, so the initial check above
    // does not run the handler.
    ui::Connect(miShowActiveCompaniesOnly, &QAction::triggered, this, [this] { ShowActiveCompaniesOnlyClick(); });
    miToggle = miSelect->addAction(QStringLiteral("Toggle"));
    miToggle->setObjectName(QStringLiteral("miToggle"));
    ui::Connect(miToggle, &QAction::triggered, this, [this] { SetAllChecks([](bool Checked) { return !Checked; }); });
    miNone = miSelect->addAction(QStringLiteral("None (clear)"));
    miNone->setObjectName(QStringLiteral("miNone"));
    ui::Connect(miNone, &QAction::triggered, this, [this] { SetAllChecks([](bool) { return false; }); });
}

void TfrSelectCompaniesEx::DoAfterConstruction()
{
    TfrOrvoBaseElXTree::DoAfterConstruction();
    ReloadData();
}

void TfrSelectCompaniesEx::DoLoadData()
{
    ClearAllItems();
    dbproc::QueryDatabase(QStringLiteral("exec dbo.spViewCompaniesForOrphanedCallsConsole"), [this](db::DataSet& Row) {
        ui::GridRow* row = AnElXTree->AddRow();
        const bool enabled = dbproc::GetDBFieldAsBoolean(Row.FieldByName(QStringLiteral("enabled")));
        row->SetCellText(CompaniesColumn, Row.FieldByName(QStringLiteral("CompanyName")).AsString());
        row->SetTag(Row.FieldByName(QStringLiteral("CompanyId")).AsInteger());
        row->SetChecked(enabled);
        // Written once from the record; ticking or unticking the row later leaves this text as it
        // is.
        row->SetCellText(DisconnectedColumn, enabled ? QStringLiteral("No") : QStringLiteral("Yes"));
    });
}

// Visibility is worked out from the ticks at the moment of the click. A row ticked or unticked
// later stays as it is until the next click, and with the option off each row is shown again.
void TfrSelectCompaniesEx::ShowActiveCompaniesOnlyClick()
{
    const bool activeOnly = miShowActiveCompaniesOnly->isChecked();
    for (int i = 0; i < AnElXTree->TopCount(); ++i) {
        ui::GridRow* row = AnElXTree->TopRow(i);
        row->SetHidden(activeOnly && row->Checked());
    }
}

void TfrSelectCompaniesEx::SetAllChecks(const std::function<bool(bool Checked)>& NewState)
{
    // Hidden items too.
    for (int i = 0; i < AnElXTree->TopCount(); ++i) {
        ui::GridRow* row = AnElXTree->TopRow(i);
        row->SetChecked(NewState(row->Checked()));
    }
}

QString TfrSelectCompaniesEx::GetCompanyList() const
{
    QStringList ids;
    for (int i = 0; i < AnElXTree->TopCount(); ++i) {
        const ui::GridRow* row = AnElXTree->TopRow(i);
        // Visibility is left out on purpose of the test: the click handler hides ticked rows, so
        // skipping hidden ones here would drop those companies from the result.
        if (row->Checked())
            ids << QString::number(row->Tag());
    }
    return ids.join(QLatin1Char(','));
}
