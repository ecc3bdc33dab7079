/*
 * Holds what several call consoles share: a table describing them, the write-off reason prompt,
 * the jump to a customer, CSV export and a way to add a selection handler. The pieces are mostly
 * independent of each other. A customer key cut out of a display text by CustomerKey has the form
 * GoToCustomer takes, and the export passes each header and value through SafeCsvValue.
 */
#include "un_CdrConsoles.h"
#include "core/data/un_dbProcedures.h"
#include "core/functions/un_functions.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/AnsiText.h"
#include "platform/rtl/Exception.h"
#include "customers/workbench/fm_CustomerServices.h"
#include "platform/ui/ui_TreeControl.h"

#include <QFile>
#include <QStringList>
#include <algorithm>

namespace CdrConsoles {

const std::vector<TConsole>& Consoles()
{
    // Built on the first call and kept until the program ends, so the pointers Find returns stay
    // valid.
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

// Asks again until the text has at least MinWriteOffReason characters. On cancel it returns false
// and leaves Reason untouched.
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

// Takes the text inside the last pair of brackets, which must end the string: "Acme (C12)" has its
// bracket at 5 and a size of 10, so 3 characters from 6 give "C12". Otherwise the result is empty,
// which GoToCustomer ignores.
QString CustomerKey(const QString& Text)
{
    const qsizetype open = Text.lastIndexOf(QLatin1Char('('));
    if (!Text.endsWith(QLatin1Char(')')) || open < 0)
        return {};
    return Text.mid(open + 1, Text.size() - open - 2);
}

void GoToCustomer(const QString& Key, int SearchColumn)
{
    if (Key.isEmpty())
        return;
    if (TfmCustomerServices* workbench = TfmCustomerServices::Instance())
        workbench->GoToCustomer(Key, SearchColumn);
}

// Only the first character decides on the apostrophe, so a negative number such as -5 gets one too
// and comes out as "'-5" in quotes.
QString SafeCsvValue(const QString& Text)
{
    QString v = Text;
    // A spreadsheet would run these as formulas.
    if (!v.isEmpty() && QStringLiteral("=+-@").contains(v.front()))
        v.prepend(QLatin1Char('\''));
    v.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + v + QLatin1Char('"');
}

void SaveDataSetAsSafeCsvFile(db::DataSet& DataSet, const QString& FileName)
{
    // Closes the data set on every way out, including the exceptions thrown below.
    struct TCloser {
        db::DataSet& DataSet;
        ~TCloser() { DataSet.Close(); }
    } closer{DataSet};
    DataSet.Close();
    DataSet.Open();
    QFile file(FileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw rtl::EStreamError(QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, file.errorString()));
    const auto write = [&](const QStringList& Cells) {
        const QByteArray bytes = rtl::AnsiBytes(Cells.join(QLatin1Char(',')) + QStringLiteral("\r\n"));
        if (file.write(bytes) != bytes.size())
            throw rtl::EStreamError(QStringLiteral("Error writing file \"%1\". %2").arg(FileName, file.errorString()));
    };
    QStringList cells;
    for (int i = 0; i < DataSet.FieldCount(); ++i)
        cells << SafeCsvValue(DataSet.Fields(i).FieldName());
    write(cells);
    for (DataSet.First(); !DataSet.Eof(); DataSet.Next()) {
        cells.clear();
        for (int i = 0; i < DataSet.FieldCount(); ++i)
            cells << SafeCsvValue(dbproc::GetDefaultFormatedFieldAsString(DataSet.Fields(i)));
        write(cells);
    }
    // QFile buffers its writes, so a failure such as a full disk may show only here.
    if (!file.flush())
        throw rtl::EStreamError(QStringLiteral("Error writing file \"%1\". %2").arg(FileName, file.errorString()));
}

void AfterSelectionChanges(ui::TreeControl& Tree, std::function<void()> Then)
{
    // The existing handler is copied into the new one before being replaced, so it still runs, and
    // runs first. Repeated calls build a chain.
    Tree.OnSelectionChanged = [previous = Tree.OnSelectionChanged, Then = std::move(Then)] {
        if (previous)
            previous();
        Then();
    };
}

} // namespace CdrConsoles
