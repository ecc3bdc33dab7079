/*
 * Fills the base class's combo box with offices read by a query that is put together from fixed
 * pieces. The check of the "Active only" action decides whether the filter piece is included, and
 * both a click and SetActiveOnly reload the box.
 */
#include "fr_SelectOffice.h"
#include "core/data/un_dbProcedures.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_Boundary.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

namespace {

const QString SelectOfficeSql = QStringLiteral("select O.OfficeID, O.Description from dbo.Office O ");
// For example, an office linked to companies 3 (enabled) and 5 (disabled) is left out because of
// 3; one linked only to 5, or to no company, is kept.
const QString SelectOfficeActiveOnlySql = QStringLiteral(
    "where  not exists\r\n(select*from dbo.OfficeCompany oc\r\ninner join dbo.Company co on(co.companyID = oc.companyID)and(co.enabled = 1)\r\n"
    "where(oc.OfficeID = O.OfficeID))\r\n");
const QString SelectOfficeOrderSql = QStringLiteral("order by O.Description");

} // namespace

TfrSelectOffice::TfrSelectOffice(QWidget* AOwner) : TfrSelectFromComboBox(AOwner)
{
    setObjectName(QStringLiteral("frSelectOffice"));
    lblCaption->setText(QStringLiteral("Office:"));
    miActiveOnly = PopupMenu->addAction(QStringLiteral("Active only"));
    miActiveOnly->setObjectName(QStringLiteral("miActiveOnly"));
    miActiveOnly->setCheckable(true);
    // Qt has already toggled the check when triggered fires.
    ui::Connect(miActiveOnly, &QAction::triggered, this, [this] { ReloadItems(); });
}

bool TfrSelectOffice::GetActiveOnly() const { return miActiveOnly->isChecked(); }

void TfrSelectOffice::SetActiveOnly(bool Value)
{
    miActiveOnly->setChecked(Value);
    // setChecked does not emit triggered, so the reload is asked for here.
    ReloadItems();
}

void TfrSelectOffice::LoadItems()
{
    TfrSelectFromComboBox::LoadItems();
    ISelectableIdStrListPtr items = GetItems();
    items->Clear();
    // The pieces are joined as they stand, so each must end in white space before the next
    // keyword.
    const QString sql = SelectOfficeSql + (GetActiveOnly() ? SelectOfficeActiveOnlySql : QString()) + SelectOfficeOrderSql;
    dbproc::QueryDatabase(sql, [this](db::DataSet& Row) {
        AddEntry(Row.Fields(0).AsInteger(), Row.Fields(1).AsString());
    });
    items->SelectFirst();
}
