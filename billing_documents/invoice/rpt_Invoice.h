/*
 * Declares a customer report whose settings live partly in its data object and partly in its own
 * labels and memos. The number, interest and archive settings pass straight through to the data
 * object, while the message and its visibility are read from and written to the memo itself.
 * Loading, preparing and writing are overrides that the base report drives, so callers set the
 * number and options first and then print.
 */
#pragma once
// The tax invoice and the credit note: one bill found by its invoice number,
// its lines grouped by their description, the totals and how to pay.
//
//   auto* r = TfmBasic::Create<TrptInvoice>();
//   r->SetInvoiceNumber("INV/10");
//   r->Destination = TOrvoReportDestination::rdFile;
//   r->fileFormat = TOrvoReportFileFormat::ffTXT;
//   r->Print();
#include "dm_Invoice.h"
#include "reporting/base/un_CustReportTypes.h"
#include "reporting/bases/rpt_Customer.h"
#include "platform/report/report_Pipeline.h"

class TrptInvoice : public TrptCustomer {
    Q_OBJECT
public:
    explicit TrptInvoice(QWidget* AOwner = nullptr);
    ~TrptInvoice() override;

    TrptBasicDef GetDefinition() const override;
    // The cast is not checked; it holds because GetDefinition makes the data object as a
    // TOrvoInvoice. The const getters below cast constness away only to reach this accessor and
    // read a value.
    un_Invoice::TOrvoInvoice& Invoice() { return static_cast<un_Invoice::TOrvoInvoice&>(DataInterface()); }

    QString GetInvoiceNumber() const { return const_cast<TrptInvoice*>(this)->Invoice().GetInvoiceNumber(); }
    void SetInvoiceNumber(const QString& Value);
    bool GetPrintIfInterestCharged() const { return const_cast<TrptInvoice*>(this)->Invoice().GetPrintIfInterestCharged(); }
    void SetPrintIfInterestCharged(bool Value) { Invoice().SetPrintIfInterestCharged(Value); }
    bool GetIncludeArhcived() const { return const_cast<TrptInvoice*>(this)->Invoice().GetIncludeArhcived(); }
    void SetIncludeArhcived(bool Value) { Invoice().SetIncludeArhcived(Value); }
    // Read by LoadData when it builds the title, so a later change shows only after the next load.
    bool IsCopyOfInvoice = false;
    void SetIsCopyOfInvoice(bool Value) { IsCopyOfInvoice = Value; }
    // Puts back the line ends that MemoLines split on, but always as CR LF: a message set as two
    // lines with a plain LF comes back with CR LF between them.
    QString GetInvoiceMessage() const { return ppMemoMessage->lines.join(QStringLiteral("\r\n")); }
    void SetInvoiceMessage(const QString& Value);
    bool GetShowMessage() const override { return ppMemoMessage->visible; }
    // Switches the memo's visibility only; the text stays and can still be read back.
    void SetShowMessage(bool Value) override { ppMemoMessage->visible = Value; }

    QString GetTimeStamp() override;
    void LoadData() override;
    void PrepareReport() override;
    void printToTXT() override;
    void WriteCSVHeader(TLineFormatter& Line) override;
    void WriteCSVLine(TLineFormatter& Line) override;
    bool GetAllowCSV() const override { return true; }
    int BillReportType() const override { return CustReportNumber(TCustReportType::Invoice); }
    int GetReportOptionID() const override { return 1; }
    QString GetDeliveryDescription() const override;

    // The summary's sums: quantity times price, quantity times VAT, and the totals.
    struct TTotals {
        // Kept as Currency rather than double, so that adding many lines brings in no binary
        // rounding.
        rtl::Currency Price, VAT, Total;
    };
    // Walks the item rows and leaves the cursor on the first, so do not call it from inside
    // another loop over Lines().
    TTotals Totals();

    // The constructor points these at objects it adds to the report's bands. They are plain
    // pointers, so nothing is to be deleted through them.
    report::Label* lblDueDate = nullptr;
    report::Label* lblInvoiceNumber = nullptr;
    report::Label* lblBillDescription = nullptr;
    report::Label* lblTotalCaption = nullptr;
    report::Label* lblTotalPrice = nullptr;
    report::Label* lblTotalVAT = nullptr;
    report::Label* lblTotal = nullptr;
    report::Memo* ppMemoMessage = nullptr;
    report::Region* ppRegionMemoExtraMessage = nullptr;
    report::Memo* ppMemoExtraMSG = nullptr;
    report::Memo* ppMemoBank = nullptr;
    report::Memo* ppMemoBank2 = nullptr;
    report::Shape* ppShapeGroupHeader = nullptr;

protected:
    QString GetFileSuffix() const override { return QStringLiteral("_invoice"); }
    void ApplyCompanyDetails() override;
    void UpdateCountryCaptions() override;
    void InitDate() override;
    void SetDarkBackground(const QColor& Value) override;
    void SetLightBackground(const QColor& Value) override;
    void SetTitleFontColour(const QColor& Value) override;

private:
    // Both accessors dereference the data object's query unchecked, and return the same dataset on
    // each call rather than a copy.
    db::DataSet& Bill() { return *Invoice().BillQuery(); }
    db::DataSet& Lines() { return *Invoice().InvoicesQuery(); }
    // Empty until the first LoadData. It reads from the Lines() dataset, so that dataset has to
    // outlive it.
    std::unique_ptr<report::DataSetPipeline> ppDBPipelineInvoices;
    std::vector<report::DataText*> FDetailTexts;
};
