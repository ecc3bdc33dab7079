#pragma once
// "Loss of Equipment and Remainder Of Contract": a customer's ROC and LOE
// lists, the billing run's gate, and Execute, which hands one request
// document to the server. The workbench opens it by class name and loads the
// customer with ClearAndLoad.
#include "billing/rocloe/un_RocLoeRules.h"
#include "shell/base/fm_UtilViewControlBar.h"

#include "billing/rocloe/dm_LoeAndRoc.h"

#include <functional>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTabWidget;
class TfrContractDisconBillingStatus;
class TfrCustLOE;
class TfrCustROC;
class TfrCustQuotes;

class TfmLoeAndRoc : public TfmUtilViewControlBar {
    Q_OBJECT
    // The workbench binds its current customer through this property.
    Q_PROPERTY(int CustID READ GetCustId WRITE ClearAndLoad)
public:
    static constexpr int ViewLoeRocTestTabSecurityID = 441;
    static constexpr int GenerateQuoteSecurityID = 462;
    // The quotes' attachment.
    static constexpr int QuoteAttachmentTypeID = 19;
    static constexpr int QuoteCompressTypeID = 2;
    static inline const QString QuoteAttachmentSubject = QStringLiteral("Vosk Quote");
    static inline const QString QuoteZipName = QStringLiteral("VoskQuote.zip");
    explicit TfmLoeAndRoc(QWidget* AOwner = nullptr);
    ~TfmLoeAndRoc() override;

    int GetCustId() const { return FCustId; }
    void SetCustId(int Value);
    void ClearAndLoad(int CustId);
    void CheckViewPerm() override;
    // The request of the lists' chosen rows; a validation error shows the failing page.
    QString BuildRequestXml();
    bool IsAfterBilling() const;
    // One customer attachment holding the PDF of each quote, zipped; nothing for no quotes.
    void GenerateQuoteAttachment(const std::vector<TQuoteRecord>& Quotes);

    // The workbench's "Refresh" after a request went through.
    // Installed by: the billing documents' Init (the workbench's refresh of its current customer).
    static inline std::function<void()> RefreshWorkbench;

    QLineEdit *edtAcctNo = nullptr, *edtAcctName = nullptr, *edtConsumerType = nullptr, *edtCompanyType = nullptr;
    QCheckBox* chkCPA = nullptr;
    QSpinBox* ElSpeCtrNoticeDays = nullptr;
    QLabel* lblWarning = nullptr;
    QWidget* pnlTop = nullptr;
    QTabWidget* pcMain = nullptr;
    QWidget *tsROC = nullptr, *tsLOE = nullptr, *tsTest = nullptr;
    TfrCustROC* frROC = nullptr;
    TfrCustLOE* frLOE = nullptr;
    TfrContractDisconBillingStatus* frBillingStatus = nullptr;
    QPlainTextEdit* memXml = nullptr;
    QPushButton* btnGetAsXml = nullptr;
    QTabWidget* pcTest = nullptr;
    QWidget *tsGetXml = nullptr, *tsQuotes = nullptr;
    QPushButton *btnViewQueuedInvoices = nullptr, *btnGenerateQuote = nullptr, *btnViewQuotes = nullptr;
    // Made on the first "View Quotes".
    TfrCustQuotes* frQuotes = nullptr;
    TSecureAction* secaExecute = nullptr;
    TSecureAction* secaGenerateQuote = nullptr;
    TSecureAction* secaViewLoeRocTestTab = nullptr;

private:
    void LoadCustomerDetails();
    void LoadEverything();
    void Execute();
    void GenerateQuote();
    void ViewQueuedInvoices();
    void ViewQuotes();
    int FCustId = -1;
    int FContactId = -1;
    bool FMustAuditXml = false;
};
