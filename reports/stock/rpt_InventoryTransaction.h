#pragma once
// The delivery or return note of one inventory transaction: the two parties,
// who processed it and when, every item moved with its serial number,
// barcode number and IMEIs, a count of units per item and the receiver's
// signature block. Its text file lists the entries as CSV.
//
//   auto* r = TfmBasic::Create<TrptInventoryTransaction>();
//   r->SetTransactionNo("T000123"); r->SetReportTitle("Delivery Note");
//   r->Destination = TOrvoReportDestination::rdScreen; r->ModalPreview = true;
//   r->Print();
#include "reporting/bases/rpt_External.h"
#include "reporting/data/dm_Report.h"
#include "platform/data/DataSet.h"

class TdmInventoryTransactionReport : public TdmReport {
public:
    TdmInventoryTransactionReport();
    QString ClassName() const override { return QStringLiteral("TdmInventoryTransactionReport"); }
    db::DataSet* GetViewDataset() override { return qryViewEntriesForTran; }
    // No entries: the empty report, without a name.
    QString GetReportName() const override { return {}; }
    void DoLoad() override;
    QString TransactionNo;
    db::Query* qryGetTranForEntry = nullptr;
    db::Query* qryViewEntriesForTran = nullptr;
};

class TOrvoInventoryTransactionReport : public TOrvoReportInterface {
public:
    TOrvoInventoryTransactionReport() : TOrvoReportInterface(std::make_unique<TdmInventoryTransactionReport>()) {}
    TdmInventoryTransactionReport& Dm() const { return Module<TdmInventoryTransactionReport>(); }
    QString GetTransactionNo() const { return Dm().TransactionNo; }
    void SetTransactionNo(const QString& Value) { Dm().TransactionNo = Value; }
    // Of the transaction row, after loading; -1 or zero before.
    int GetSrcCustID() const;
    int GetDestCustID() const;
    int GetUserID() const;
    rtl::TDateTime GetTimestamped() const;
    db::DataSet& Transaction() const { return *Dm().qryGetTranForEntry; }
};

class TrptInventoryTransaction : public TrptExternal {
    Q_OBJECT
public:
    explicit TrptInventoryTransaction(QWidget* AOwner = nullptr);
    TrptBasicDef GetDefinition() const override
    {
        return {[] { return std::unique_ptr<TOrvoReportInterface>(std::make_unique<TOrvoInventoryTransactionReport>()); }};
    }
    TOrvoInventoryTransactionReport& Params() { return static_cast<TOrvoInventoryTransactionReport&>(DataInterface()); }
    QString GetTransactionNo() { return Params().GetTransactionNo(); }
    // Also shows the number in the reference label.
    void SetTransactionNo(const QString& Value);
    QString GetMessage() const;
    void SetMessage(const QString& Value);
    // A party as the note prints it: account name and number, street address, city.
    static QStringList PartyLines(int CustID);

    QString GetAuditDescription() const override;
    void LoadData() override;
    void PrepareReport() override;
    void printToTXT() override;

protected:
    // The headings stay black on every company's colours, so their bar takes
    // the company's light colour, not its dark one.
    void SetColumnHeadingsFontColour(const QColor& Value) override;
    void SetDarkBackground(const QColor& Value) override;
    void SetLightBackground(const QColor& Value) override;

private:
    report::Memo *FDestMemo = nullptr, *FSourceMemo = nullptr, *FMessage = nullptr;
    report::Label *FUser = nullptr, *FDate = nullptr, *FReference = nullptr;
    QString FSourceParty, FDestParty;
};
