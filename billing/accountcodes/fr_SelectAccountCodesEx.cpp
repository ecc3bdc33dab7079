/*
 * Shows a customer's billing runs as rows with tick boxes and returns the ticked ones as IDs or
 * descriptions. LoadForCust passes the customer to the base class's loading, and DoLoadData reads
 * it back with GetIdentity. Each row keeps its account ID in its tag, and the ticks live in the
 * rows alone, so the getters walk the tree on every call. Whatever changes ticks ends in
 * UpdateCheckBoxes, which sets the boxes' enabled state again.
 */
#include "fr_SelectAccountCodesEx.h"
#include "shell/trees/un_TreeFrameCommon.h"
#include "core/data/un_dbProcedures.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/Format.h"
#include "platform/ui/ui_GridTree.h"
#include "platform/ui/ui_Boundary.h"

#include <QAction>
#include <QMenu>
#include <QStringList>
#include <algorithm>

TfrSelectAccountCodesEx::TfrSelectAccountCodesEx(QWidget* AOwner) : TfrOrvoBaseElXTree(AOwner)
{
    setObjectName(QStringLiteral("frSelectAccountCodesEx"));
    AnElXTree->AddColumn(rtl::Format(QStringLiteral("Account Code - max(%d) may be selected"), {MaxSelected}), 250);
    AnElXTree->SetShowCheckboxes(true);
    AnElXTree->OnItemChecked = [this](ui::GridRow*) { UpdateCheckBoxes(); };

    miSelect = InsertSelectSubmenu(pumElXTree);
    miToggle = miSelect->addAction(QStringLiteral("Toggle"));
    miToggle->setObjectName(QStringLiteral("miToggle"));
    ui::Connect(miToggle, &QAction::triggered, this, [this] { SetAllChecks([](bool Checked) { return !Checked; }); });
    miNone = miSelect->addAction(QStringLiteral("None (clear)"));
    miNone->setObjectName(QStringLiteral("miNone"));
    ui::Connect(miNone, &QAction::triggered, this, [this] { SetAllChecks([](bool) { return false; }); });
}

void TfrSelectAccountCodesEx::LoadForCust(int CustID) { LoadData(CustID); }

void TfrSelectAccountCodesEx::DoLoadData()
{
    // Runs before the customer check, so a customer of 0 or below empties the tree instead of
    // leaving the previous rows.
    ClearAllItems();
    if (GetIdentity() <= 0)
        return;
    int index = 0;
    dbproc::QueryDatabase(QStringLiteral("exec dbo.spGetAccountCodesForSavingsAnalysisEx @CustID = :CustID"), {GetIdentity()},
                          [this, &index](db::DataSet& Row) {
                              ui::GridRow* row = AnElXTree->AddRow();
                              row->SetCellText(0, Row.FieldByName(QStringLiteral("description")).AsString());
                              row->SetTag(Row.FieldByName(QStringLiteral("accID")).AsInteger());
                              row->SetShowCheckBox(true);
                              row->SetCheckBoxEnabled(true);
                              // index counts from 0, so rows 0 to 4 start ticked; with three runs
                              // all three do.
                              row->SetChecked(index++ < InitiallyTicked);
                          });
    UpdateCheckBoxes();
}

void TfrSelectAccountCodesEx::UpdateCheckBoxes()
{
    int ticked = 0;
    for (int i = 0; i < AnElXTree->TopCount(); ++i)
        ticked += AnElXTree->TopRow(i)->Checked() ? 1 : 0;
    // Needs the full count, hence the second pass. With 12 of 15 rows ticked the other 3 are
    // disabled; clearing one makes 11, and all 15 are enabled again.
    for (int i = 0; i < AnElXTree->TopCount(); ++i) {
        ui::GridRow* row = AnElXTree->TopRow(i);
        row->SetCheckBoxEnabled(ticked < MaxSelected || row->Checked());
    }
}

void TfrSelectAccountCodesEx::SetAllChecks(const std::function<bool(bool Checked)>& NewState)
{
    for (int i = 0; i < AnElXTree->TopCount(); ++i) {
        ui::GridRow* row = AnElXTree->TopRow(i);
        row->SetChecked(NewState(row->Checked()));
    }
    UpdateCheckBoxes();
}

QList<int> TfrSelectAccountCodesEx::GetAccIdList() const
{
    QList<int> ids;
    for (int i = 0; i < AnElXTree->TopCount(); ++i)
        if (const ui::GridRow* row = AnElXTree->TopRow(i); row->Checked())
            ids << int(row->Tag());
    return ids;
}

QString TfrSelectAccountCodesEx::GetAccIdListStr() const
{
    QList<int> ids = GetAccIdList();
    // Sorted as numbers before they become text; as text "12" would come before "7".
    std::sort(ids.begin(), ids.end());
    QStringList texts;
    for (int id : ids)
        texts << QString::number(id);
    return texts.join(QLatin1Char(','));
}

QString TfrSelectAccountCodesEx::GetAccountCodeList() const
{
    QStringList texts;
    // Follows row order while GetAccIdListStr sorts by ID, so the two texts must not be matched by
    // position. Rows 12, 3, 7 give their descriptions in that order but the IDs "3,7,12".
    for (int i = 0; i < AnElXTree->TopCount(); ++i)
        if (const ui::GridRow* row = AnElXTree->TopRow(i); row->Checked())
            texts << row->CellText(0);
    return texts.join(QLatin1Char(','));
}
