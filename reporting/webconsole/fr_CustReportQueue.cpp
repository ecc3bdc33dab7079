/*
 * Builds and maintains a tree in which each top row is one requested document and the cell texts
 * themselves are the data. The constructor creates the columns from the caption list and installs
 * the row factory, so that rows added later are TelxtReportQueueItem objects that Entry and
 * AddEntry can cast back to. The description methods read those cells again and join the filled
 * ones into text for the user or the customer's history. Column numbers, captions and cells
 * therefore have to stay in the same order.
 */
#include "fr_CustReportQueue.h"
#include "un_CustReportsRules.h"
#include "shell/base/fm_Basic.h"
#include "shell/base/un_SecureAction.h"
#include "shell/trees/un_ElXTreeManagePopup.h"
#include <QMenu>

QString TelxtReportQueueItem::GetReportFriendlyDescription() const
{
    // These three are written even when empty, while the later columns appear just when filled.
    // Report "Statement", destination "View", format "PDF" and service "Voice" give
    // "Statement;View;PDF;Service: Voice" once the last semicolon is trimmed.
    QString s = CellText(colReport) + QLatin1Char(';') + CellText(colDestination) + QLatin1Char(';') + CellText(colFormat)
                + QLatin1Char(';');
    const QStringList& headers = TfrCustReportQueue::ColumnCaptions();
    for (int c = colAccCode; c <= colComparative; ++c)
        if (!CellText(c).isEmpty())
            s += headers.at(c) + QStringLiteral(": ") + CellText(c) + QLatin1Char(';');
    return CustReportsRules::TrimChars(s, QStringLiteral(";"));
}

QString TelxtReportQueueItem::GetReportAuditToHistoryDescription() const
{
    // The history uses its own labels and order instead of the column captions: AccCode becomes
    // "Billing Month" and comes after the service.
    const struct {
        const char* Label;
        int Column;
    } lines[] = {{"Service", colService},       {"Billing Month", colAccCode}, {"Billing Months", colAccountCodes},
                 {"Invoice No", colInvNo},      {"Format", colFormat},         {"Group By", colGroupBy},
                 {"Summary", colSummary},       {"Comparative", colComparative}};
    QString s;
    for (const auto& l : lines)
        if (!CellText(l.Column).isEmpty())
            s += QString::fromLatin1(l.Label) + QStringLiteral(": ") + CellText(l.Column) + QStringLiteral("\r\n");
    return s;
}

QString TelxtReportQueueItem::GetContentAsText() const
{
    QString s;
    const QStringList& headers = TfrCustReportQueue::ColumnCaptions();
    for (int c = 0; c < ColumnCount; ++c) {
        const QString text = CellText(c);
        if (text.isEmpty())
            continue;
        // A hidden column has no visible header to explain its text, so it gets a labelled line. A
        // row without a tree treats its columns as shown.
        if (!Tree() || Tree()->ColumnVisible(c))
            s += text + QStringLiteral(", ");
        else
            s += QStringLiteral("\r\n") + headers.at(c) + QStringLiteral(": ") + text + QStringLiteral("\r\n");
    }
    return CustReportsRules::TrimChars(s);
}

const QStringList& TfrCustReportQueue::ColumnCaptions()
{
    // Indexed by TColumn, so a new column needs its caption at the same position here.
    static const QStringList captions{"Report",  "Destination", "Format",  "AccCode", "Service", "Account Codes",    "InvNo",
                                      "Group By", "Summary",    "Comparative", "Message", "URL", "Mime Content Type"};
    return captions;
}

TfrCustReportQueue::TfrCustReportQueue(QWidget* AOwner) : TfrOrvoBaseElXTree(AOwner)
{
    setObjectName(QStringLiteral("frCustReportQueue"));
    AnElXTree->SetFixedColumns(0);
    AnElXTree->setRootIsDecorated(false);
    AnElXTree->SetRowSelect(true);
    for (const QString& caption : ColumnCaptions())
        AnElXTree->AddColumn(caption, 90);
    // Must be set before the first AddRow, or the casts in Entry and AddEntry would not find their
    // row class.
    AnElXTree->RowFactory = GetDefaultElXTreeItemClass();
    actDelete = TfmBasic::NewSecureAction(this, "actDelete", QStringLiteral("Delete"), {}, [this] {
        if (ui::GridRow* row = AnElXTree->Selected())
            AnElXTree->DeleteRow(row);
        UpdateActions();
    });
    actClear = TfmBasic::NewSecureAction(this, "actClear", QStringLiteral("Clear"), {}, [this] {
        AnElXTree->Clear();
        UpdateActions();
    });
    pumElXTree->addAction(actDelete);
    pumElXTree->addAction(actClear);
    pumElXTree->addSeparator();
    QAction* tree = pumElXTree->addAction(QStringLiteral("Tree"));
    new TElXTreeManagePopup(AnElXTree, tree, false);
    secCopy->SetVisible(true);
    secCopyAll->SetVisible(true);
    secCopySelected->SetVisible(true);
    UpdateActions();
}

TfrOrvoBaseElXTree::TRowClass TfrCustReportQueue::GetDefaultElXTreeItemClass() const
{
    return ElXTreeItemClassOf<TelxtReportQueueItem>();
}

TelxtReportQueueItem* TfrCustReportQueue::Entry(int Index) const
{
    return dynamic_cast<TelxtReportQueueItem*>(AnElXTree->TopRow(Index));
}

TelxtReportQueueItem* TfrCustReportQueue::AddEntry()
{
    auto* e = dynamic_cast<TelxtReportQueueItem*>(AnElXTree->AddRow());
    UpdateActions();
    return e;
}

void TfrCustReportQueue::ClearMessages()
{
    BeginUpdate();
    // Entry is used unchecked here, which relies on the row factory having made each row.
    for (int i = 0; i < EntryCount(); ++i)
        Entry(i)->SetCellText(TelxtReportQueueItem::colMessage, QString());
    EndUpdate();
}

void TfrCustReportQueue::UpdateActions()
{
    // Both actions depend on the row count, so the methods here that add or remove rows call this
    // afterwards.
    actDelete->SetEnabled(!IsEmpty());
    actClear->SetEnabled(!IsEmpty());
}
