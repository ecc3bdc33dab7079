#pragma once
// The invoice and credit-note forms: a bill with its item lines and their
// totals, read-only like every bill form, with two previews of the
// document: the reporting service's ("Pre&view...") and the older tax
// invoice report ("Preview old fmt", permission 455).
#include "custbills/billforms/fm_CustBill.h"
#include "custbills/invoices/un_Invoices.h"
#include <functional>

class QComboBox;
class QTreeWidget;
class QToolButton;
namespace ui { class DataGrid; }

struct TInvoiceFormSeams {
    // Shows the invoice the reporting service renders: the bill's customer, bill
    // ID, format code (1 PDF, 2 TXT, 4 XLSX), invoice number, service, billing
    // month and the format's text.
    // Installed by: the billing documents' Init (a hidden customer billing reports
    // console, its ManualyViewInvoice); tests replace it.
    static inline std::function<void(int CustID, int BillID, int FormatCode, const QString& InvNo, const QString& Service,
                                     const QString& AccountCode, const QString& Format)>
        ViewInvoice;
};

// What Preview says while no reporting service console is there.
inline const QString ReportingServiceUnavailableText = QStringLiteral("The reporting service is not available.");

class TfmCustomCustInvoice : public TfmCustBill, public virtual IOrvoBillWithLines {
    Q_OBJECT
public:
    explicit TfmCustomCustInvoice(QWidget* AOwner = nullptr);
    ~TfmCustomCustInvoice() override;

    ui::DataGrid* dbgInvoice = nullptr;
    QTreeWidget* lvTotal = nullptr;
    QComboBox* cbxReportDestination = nullptr;
    TSecureAction* actPreviewByGrouping = nullptr;
    TSecureAction* secaPreviewOldFormat = nullptr;
    QToolButton* tbtPreviewOldFmt = nullptr;
    TSecureAction* actAddInvoice = nullptr;
    TSecureAction* actDeleteInvoice = nullptr;
    TSecureAction* actClearInvoices = nullptr;

    // The grid's rows as lines of the bill; setting them does nothing.
    TOrvoInvoiceListPtr GetInvoices() override;
    void SetInvoices(const TOrvoInvoiceListPtr&) override {}

    TOrvoInvoices& InvoiceInterface();
    void DoDataModeAction() override;
    void CheckViewPerm() override;
    void UpdateTotals();
    // The chosen format's code (1 PDF, 2 TXT, 4 XLSX) and text.
    int FormatCode() const;
    QString FormatText() const;
    void Preview();
    void PreviewOldFormat();

protected:
    virtual TOrvoInvoiceType LineType() const = 0;
    void resizeEvent(QResizeEvent* Event) override;

private:
    void ArrangeTotal();
    QString FCaption;
    std::unique_ptr<TOrvoInvoices> FInvoiceInterface;
};

class TfmCustInvoice : public TfmCustomCustInvoice, public virtual IOrvoCustInvoice {
    Q_OBJECT
public:
    explicit TfmCustInvoice(QWidget* AOwner = nullptr);
    TfmBasicDBEditDef GetDefinition() const override;

protected:
    TOrvoInvoiceType LineType() const override { return TOrvoInvoiceType::itInvoice; }
};

class TfmCustCreditNote : public TfmCustomCustInvoice, public virtual IOrvoCustCreditNote {
    Q_OBJECT
public:
    explicit TfmCustCreditNote(QWidget* AOwner = nullptr);
    TfmBasicDBEditDef GetDefinition() const override;

protected:
    TOrvoInvoiceType LineType() const override { return TOrvoInvoiceType::itCreditNote; }
};
