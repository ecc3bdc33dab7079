#pragma once
// A customer's ROC and LOE quotes, newest first; "View" prints the selected
// quotes in the chosen preview format. The workbench's Quotes tab hosts it
// through TfrCustQuotesTab; the LOE and ROC window's test page shows it too.
#include "customers/bases/fr_CustInfo.h"
#include "shell/trees/fr_OrvoBaseElXTree.h"

#include <memory>

class QComboBox;
class TrptRocLoeQuote;

class TfrCustQuotes : public TfrOrvoBaseElXTree {
    Q_OBJECT
public:
    enum TColumn { colQuoteNo, colService, colDescription, colTimeStamped, colQuoteDate, colExpiryDate, colAmount, colVAT, colTotal };
    // The "Preview Format:" entries, in list order.
    enum TPreviewFormat { pfPDF, pfXlsxData, pfXlsxFormatted };
    explicit TfrCustQuotes(QWidget* AOwner = nullptr);
    ~TfrCustQuotes() override;

    QComboBox* cbPreviewFormat = nullptr;
    TSecureAction* secaEdit = nullptr;

    // The tag of the selected row; -1 when none.
    int GetSelectedQuoteID() const;
    // The tags of all selected rows (tree order); their count.
    int GetSelectedQuoteIDs(QList<int>& IDs) const;
    void secaEditExecute();

protected:
    void DoLoadData() override;

private:
    // The last View's report: its on-screen previews live as long as it does.
    std::unique_ptr<TrptRocLoeQuote> FReport;
};

// The workbench's Quotes tab: the quotes frame for the tab's customer.
class TfrCustQuotesTab : public TfrCustInfo {
    Q_OBJECT
public:
    explicit TfrCustQuotesTab(QWidget* AOwner = nullptr);
    using TfrCustInfo::Load;
    void Load() override;
    void Clear() override;
    TfrCustQuotes* frQuotes = nullptr;
};
