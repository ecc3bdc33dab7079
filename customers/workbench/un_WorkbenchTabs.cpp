/*
 * Fits a grid to a tab's column list and runs a tab's item window on the grid's data. The two
 * functions share no state; each works on the objects its caller passes in.
 */
#include "un_WorkbenchTabs.h"
#include "core/data/dm_Data.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_DataGrid.h"
#include "shell/base/fm_BasicDBEdit.h"
#include "shell/base/fm_Basic.h"
#include "shell/base/un_SecureAction.h"

#include <utility>

void ShowTabGridColumns(ui::DataGrid& Grid, const QList<std::pair<QString, QString>>& Columns)
{
    for (int c = 0; c < Grid.ColumnCount(); ++c) {
        const QString field = Grid.ColumnFieldName(c);
        bool shown = false;
        for (const auto& [name, title] : Columns)
            if (field.compare(name, Qt::CaseInsensitive) == 0) {
                Grid.SetColumnTitle(c, title);
                shown = true;
            }
        Grid.SetColumnVisible(c, shown);
    }
    // Each place is looked up by field name, so a listed field that the grid lacks is passed over
    // and its place number is not handed to the next one.
    for (int place = 0; place < Columns.size(); ++place) {
        const int column = Grid.ColumnOfField(Columns[place].first);
        if (column >= 0)
            Grid.MoveColumn(column, place);
    }
}

bool RunTabItemForm(TfmBasicDBEdit& Form, int CustID, db::DataSet* Data, ICustWorkbenchItems::TItemMode Mode,
                    const std::function<void()>& Bind)
{
    using TItemMode = ICustWorkbenchItems::TItemMode;
    if (CustID <= 0 || !Data || !Data->Active() || (Data->IsEmpty() && Mode != TItemMode::Insert))
        return false;
    // An empty list gets past the guard only when adding, so -1 stands for "no row" there.
    const int id = Data->IsEmpty() ? -1 : Data->Fields(0).AsInteger();
    const TUpdateKind kind = Mode == TItemMode::Edit     ? TUpdateKind::ukModify
                             : Mode == TItemMode::Insert ? TUpdateKind::ukInsert
                                                         : TUpdateKind::ukDelete;
    // The item windows read their customer while they load the row.
    return Form.ShowInMode(kind, id, Bind, TfmBasicDBEdit::TPrepareStep::BeforeID);
}
