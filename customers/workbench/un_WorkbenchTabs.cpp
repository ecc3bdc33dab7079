#include "un_WorkbenchTabs.h"
#include "platform/ui/ui_DataGrid.h"
#include "shell/base/fm_Basic.h"
#include "shell/base/un_SecureAction.h"

#include <utility>

TSecureAction* NewTabAction(QObject* Owner, const char* Name, const QString& Caption, int SecurityID, std::function<void()> Run)
{
    return TfmBasic::NewSecureAction(Owner, Name, Caption, {}, SecurityID, std::move(Run));
}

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
    for (int place = 0; place < Columns.size(); ++place) {
        const int column = Grid.ColumnOfField(Columns[place].first);
        if (column >= 0)
            Grid.MoveColumn(column, place);
    }
}
