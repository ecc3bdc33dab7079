/*
 * Declares the printed quotation as a customer report with its own data object, layout parts and
 * quote texts. Quote() gives typed access to the data that the base class holds, and Header and
 * Items reach its two queries. The setters write straight into the layout objects, which the
 * constructor creates. PrepareReport sets the texts from the quote's header on each load, so texts
 * set by hand before Print are replaced.
 */
#pragma once
// The quotation of a remainder-of-contract or loss-of-equipment quote: the
// quote's items grouped by their description, the totals and the quote's
// messages. One report prints several quotes, one after another:
//
//   auto* r = TfmBasic::Create<TrptRocLoeQuote>();
//   r->SetCustomerID(34);
//   r->Destination = TOrvoReportDestination::rdFile;
//   r->fileFormat = TOrvoReportFileFormat::ffPDF;
//   r->SetQuoteID(45);
//   r->Print();          // r->FileName names the PDF
#include "dm_RocLoeQuote.h"
#include "reporting/bases/rpt_Customer.h"
#include "platform/report/report_Pipeline.h"

class TrptRocLoeQuote : public TrptCustomer {
    Q_OBJECT
public:
    explicit TrptRocLoeQuote(QWidget* AOwner = nullptr);
    ~TrptRocLoeQuote() override;

    TrptBasicDef GetDefinition() const override;
    // The unchecked cast holds because GetDefinition supplies a factory that makes a TRocLoeQuote.
    TRocLoeQuote& Quote() { return static_cast<TRocLoeQuote&>(DataInterface()); }
    // The const overload borrows the non-const one, so const getters such as GetQuoteID can reach
    // the data object.
    const TRocLoeQuote& Quote() const { return const_cast<TrptRocLoeQuote*>(this)->Quote(); }

    int GetQuoteID() const { return Quote().GetQuoteId(); }
    void SetQuoteID(int Value);
    QString GetQuoteNo() const { return FQuoteNo; }
    void SetQuoteNo(const QString& Value);
    QString GetQuoteNoLabel() const { return FQuoteNoLabel; }
    void SetQuoteNoLabel(const QString& Value);
    // The text is rebuilt from the memo's lines, so line breaks come back as CR LF whatever form
    // they were set in.
    QString GetQuoteMessage() const { return memMessage->lines.join(QStringLiteral("\r\n")); }
    void SetQuoteMessage(const QString& Value);
    QString GetQuoteExtraMessage() const { return ppMemoExtraMSG->lines.join(QStringLiteral("\r\n")); }
    void SetQuoteExtraMessage(const QString& Value);
    // This switch affects the main message alone; the extra message's region is shown or hidden by
    // its own text.
    bool GetShowMessage() const override { return memMessage->visible; }
    void SetShowMessage(bool Value) override { memMessage->visible = Value; }

    QString GetTimeStamp() override;
    void LoadData() override;
    void PrepareReport() override;
    QString GetDeliveryDescription() const override;

    report::Label* lblQuoteNo = nullptr;
    report::Label* lblQuoteDescription = nullptr;
    report::Label* rblTotalDue = nullptr;
    report::Memo* memMessage = nullptr;
    report::Region* ppRegionMemoExtraMessage = nullptr;
    report::Memo* ppMemoExtraMSG = nullptr;
    report::Shape* ppShapeGroupHeader = nullptr;

protected:
    QString GetFileSuffix() const override { return QStringLiteral("_quote"); }
    void InitDate() override;
    void UpdateCountryCaptions() override;
    void ShowCustomerDetails() override { TrptCustomer::ShowCustomerDetails(); }
    void ApplyCompanyDetails() override { TrptCustomer::ApplyCompanyDetails(); }
    void SetDarkBackground(const QColor& Value) override;
    void SetLightBackground(const QColor& Value) override;
    void SetTitleFontColour(const QColor& Value) override;

private:
    // Both helpers dereference the quote's query pointers without a test, so those queries must
    // exist before either is called.
    db::DataSet& Header() { return *Quote().GetQuoteQuery(); }
    db::DataSet& Items() { return *Quote().GetQuoteItemsQuery(); }
    void UpdateQuoteNoLabel();
    // The pipelines are bound to the quote's queries. As members of this class they are destroyed
    // before the base class part of the report.
    std::unique_ptr<report::DataSetPipeline> ppDBPipelineQuote;
    std::unique_ptr<report::DataSetPipeline> ppDBPipelineQuoteItems;
    // Non-owning pointers to the item texts, kept so that SetLightBackground can recolour them.
    std::vector<report::DataText*> FDetailTexts;
    // The number feeds the title label, the time stamp in the file name and the delivery
    // description.
    QString FQuoteNo, FQuoteNoLabel;
};
