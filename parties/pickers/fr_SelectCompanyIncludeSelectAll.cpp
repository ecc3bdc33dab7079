/*
 * Fills the base class's combo box with companies read by a direct query, below an extra "<all>"
 * line. The check of the "Active Only" action is the only place where the filter is kept:
 * LoadItems reads it while building the SQL, and both a click and SetActiveOnly reload afterwards.
 */
#include "fr_SelectCompanyIncludeSelectAll.h"
#include "core/data/un_dbProcedures.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_Boundary.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

TfrSelectCompanyIncludeSelectAll::TfrSelectCompanyIncludeSelectAll(QWidget* AOwner) : TfrSelectFromComboBox(AOwner)
{
    setObjectName(QStringLiteral("frSelectCompanyIncludeSelectAll"));
    lblCaption->setText(QStringLiteral("Company:"));
    miActiveOnly = PopupMenu->addAction(QStringLiteral("Active Only"));
    miActiveOnly->setObjectName(QStringLiteral("miActiveOnly"));
    miActiveOnly->setCheckable(true);
    // Qt has already toggled the check when triggered fires.
    ui::Connect(miActiveOnly, &QAction::triggered, this, [this] { ReloadItems(); });
}

bool TfrSelectCompanyIncludeSelectAll::GetActiveOnly() const { return miActiveOnly->isChecked(); }

void TfrSelectCompanyIncludeSelectAll::SetActiveOnly(bool Value)
{
    miActiveOnly->setChecked(Value);
    // Needed because setChecked does not emit triggered, the signal that reloads after a click.
    ReloadItems();
}

void TfrSelectCompanyIncludeSelectAll::LoadItems()
{
    TfrSelectFromComboBox::LoadItems();
    ISelectableIdStrListPtr items = GetItems();
    items->Clear();
    // Added before the query runs, so it stays above the sorted names and is what SelectFirst
    // picks.
    AddNullItem(QStringLiteral("<all>"));
    const QString sql = QStringLiteral("select CompanyID, CompanyName from dbo.company ")
                        + (GetActiveOnly() ? QStringLiteral("where enabled = 1 ") : QString()) + QStringLiteral("order by CompanyName");
    dbproc::QueryDatabase(sql, [this](db::DataSet& Row) {
        AddEntry(Row.Fields(0).AsInteger(), Row.Fields(1).AsString());
    });
    items->SelectFirst();
}
