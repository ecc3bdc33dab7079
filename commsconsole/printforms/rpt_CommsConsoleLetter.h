#pragma once
// The console's letter: the customer's letterhead, "To" with the contact's
// salutation, and the text composed in the console's editor (RTF), over as
// many pages as it needs. One letter per contact, to the printer.
//
//   std::unique_ptr<TrptCommsConsoleLetter> r(TfmBasic::Create<TrptCommsConsoleLetter>());
//   r->SetCustomerID(custID);
//   r->SetContactID(contactID);
//   r->SetLetterRtf(ui::DocumentToRtf(*editor->document()));
//   r->Destination = TOrvoReportDestination::rdPrinter;
//   r->Print();
#include "reporting/bases/rpt_Customer.h"
#include "reporting/data/dm_Report.h"

namespace db {
class Query;
}

class TdmCommsConsoleReport : public TdmReport {
public:
    TdmCommsConsoleReport();
    QString GetReportName() const override { return QStringLiteral("Comms Console Report"); }
    db::DataSet* GetViewDataset() override;
    void DoLoad() override;

    int ContactID = -1;
    db::Query* qryCommsConsoleContact = nullptr;
};

class TOrvoCommsConsoleReportInterface : public TOrvoReportInterface {
public:
    TOrvoCommsConsoleReportInterface() : TOrvoReportInterface(std::make_unique<TdmCommsConsoleReport>()) {}
    int GetContactID() const { return Module<TdmCommsConsoleReport>().ContactID; }
    void SetContactID(int Value) { Module<TdmCommsConsoleReport>().ContactID = Value; }
};

class TrptCommsConsoleLetter : public TrptCustomer {
    Q_OBJECT
public:
    static constexpr const char* Title = "Communication Console Letter :";

    explicit TrptCommsConsoleLetter(QWidget* AOwner = nullptr);
    TrptBasicDef GetDefinition() const override;

    int GetContactID() const { return FContactID; }
    void SetContactID(int Value) { FContactID = Value; }
    // The letter text; false when it is not readable RTF.
    bool SetLetterRtf(const QByteArray& Rtf);
    const QByteArray& LetterRtf() const { return FRtf; }

    void LoadData() override;
    bool GetShowMessage() const override { return false; }
    void SetShowMessage(bool) override {}
    QString GetReportTitle() const override { return FTitle; }
    void SetReportTitle(const QString& Value) override;
    QString GetDeliveryDescription() const override;

    report::Label* lblTo = nullptr;
    report::DataText* dbtSalutation = nullptr;
    report::RichText* rtMain = nullptr;

protected:
    QString GetFileSuffix() const override { return QStringLiteral("_CCL"); }
    bool ShowTitleInFooter() const override { return false; }

private:
    int FContactID = -1;
    QString FTitle;
    QByteArray FRtf;
};
