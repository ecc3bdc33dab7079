#pragma once
// The queue of the billing-report console: one row per document asked for
// and not yet fetched, with its request URL, MIME type and destination, the
// texts shown to the user and, after a run, the file and the outcome.
//
//   auto* q = TfrBasic::Create<TfrCustReportQueue>(this);
//   auto* e = q->AddEntry();          // a TelxtReportQueueItem
//   e->SetCellText(TelxtReportQueueItem::colURL, url);
#include "shell/trees/fr_OrvoBaseElXTree.h"

class TelxtReportQueueItem : public TOrvoBaseElXTreeItem {
public:
    enum TColumn {
        colReport = 0, colDestination, colFormat, colAccCode, colService, colAccountCodes, colInvNo, colGroupBy,
        colSummary, colComparative, colMessage, colURL, colMimeContentType, ColumnCount
    };
    // Destination index in the tag of column 1.
    enum TDestination { dView = 0, dEmail = 1, dPrint = 2 };

    QString FFileName;
    bool FDone = false;
    QString FmimeContentType;
    int FReportId = -1;

    int GetDestinationId(int AColumn) const { return CellTag(AColumn); }
    void SetDestinationId(int AColumn, int AValue) { SetCellTag(AColumn, AValue); }
    // Report;Destination;Format;Header: text;... for the filled columns 3 to 9.
    QString GetReportFriendlyDescription() const;
    // "Label: text\r\n" lines for the customer's history.
    QString GetReportAuditToHistoryDescription() const;
    // The filled columns: "text, " for shown ones, a labelled line for hidden ones.
    QString GetContentAsText() const;
};

class TfrCustReportQueue : public TfrOrvoBaseElXTree {
    Q_OBJECT
public:
    explicit TfrCustReportQueue(QWidget* AOwner = nullptr);

    static const QStringList& ColumnCaptions();

    ui::GridTreeControl* ReportQueueTree() const { return AnElXTree; }
    bool IsEmpty() const { return EntryCount() == 0; }
    int EntryCount() const { return AnElXTree->TopCount(); }
    TelxtReportQueueItem* Entry(int Index) const;
    TelxtReportQueueItem* AddEntry();
    // Empties the message column of every entry.
    void ClearMessages();

    TSecureAction* actDelete = nullptr;
    TSecureAction* actClear = nullptr;

protected:
    TRowClass GetDefaultElXTreeItemClass() const override;

private:
    void UpdateActions();
};
