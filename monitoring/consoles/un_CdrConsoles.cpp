#include "un_CdrConsoles.h"
#include "core/functions/un_functions.h"
#include "customers/workbench/fm_CustomerServices.h"
#include "platform/ui/ui_TreeControl.h"

#include <algorithm>

namespace CdrConsoles {

const std::vector<TConsole>& Consoles()
{
    static const std::vector<TConsole> consoles = {
        {"secaAlertsConsole", "Alerts", 209, "TfmAlertsConsole", "Alerts Console", 263},
        {"secaUnallocatedLinesConsole", "Unallocated Lines", 210, "TfmUnallocatedLinesConsole", "Unallocated Lines Console", 264},
        {"secaOrphanedCallsConsole", "Orphaned Calls", 216, "TfmOrphanedCallsConsole", "Orphaned Calls", 262},
        {"secaUnratedCallsConsole", "Unratable and Unrated Calls", 231, "TfmUnratedCallsConsole",
         "Unratable and Unrated Calls Console", 265},
        {"secaUsageTrackerConsole", "Usage Tracker", 232, "TfmUsageTrackerConsole", "Usage Tracker Console", 266},
        {"secaCDRwrittenOffConsole", "CDR Write-Off Console", 348, "TfmCdrWriteOffConsole", "CDR Write-Off Console", 265},
        {"secaLateCDRconsole", "Late CDR console ", 354, "TfmLateCDRconsole", "Late CDR console", -1},
    };
    return consoles;
}

const TConsole* Find(const QString& FormClass)
{
    const auto& all = Consoles();
    const auto it = std::find_if(all.begin(), all.end(), [&](const TConsole& c) { return c.FormClass == FormClass; });
    return it == all.end() ? nullptr : &*it;
}

bool AskWriteOffReason(QString& Reason)
{
    QString value;
    for (;;) {
        if (!fn::InputQueryMaxLen(WriteOffCaption, WriteOffPrompt, MaxWriteOffReason, value))
            return false;
        if (value.size() >= MinWriteOffReason) {
            Reason = value;
            return true;
        }
    }
}

QString CustomerKey(const QString& Text)
{
    const qsizetype open = Text.lastIndexOf(QLatin1Char('('));
    if (!Text.endsWith(QLatin1Char(')')) || open < 0)
        return {};
    return Text.mid(open + 1, Text.size() - open - 2);
}

void GoToCustomer(const QString& Key)
{
    if (Key.isEmpty())
        return;
    if (TfmCustomerServices* workbench = TfmCustomerServices::Instance())
        workbench->GoToCustomer(Key);
}

void AfterSelectionChanges(ui::TreeControl& Tree, std::function<void()> Then)
{
    Tree.OnSelectionChanged = [previous = Tree.OnSelectionChanged, Then = std::move(Then)] {
        if (previous)
            previous();
        Then();
    };
}

} // namespace CdrConsoles
