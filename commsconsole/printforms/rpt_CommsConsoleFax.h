#pragma once
// The console's fax: a cover block (logo, fax number, date, pages, addressee,
// sender, subject, company) and the text composed in the console's editor.
// Its fax output is a PDF handed to the fax server for the form's number.
//
//   std::unique_ptr<TrptCommsConsoleFax> r(TfmBasic::Create<TrptCommsConsoleFax>());
//   r->SetCustContactID(contactID);   // the addressee, or the sender for a typed number
//   r->SetFaxNo("0115550004"); r->SetSubject("Prices");
//   r->SetFaxRtf(ui::DocumentToRtf(*editor->document()));
//   r->Destination = TOrvoReportDestination::rdFax;
//   r->Print();
#include "reporting/base/rpt_Basic.h"

namespace db {
class Query;
}

class TdmCommsConsoleFaxReport : public TdmReport {
public:
    TdmCommsConsoleFaxReport();
    // The user's company's display name and " Fax".
    QString GetReportName() const override;
    db::DataSet* GetViewDataset() override;
    void DoLoad() override;

    int CustContactID = 0;
    db::Query* qryGetCustContactForCommsConsoleFax = nullptr;
};

class TOrvoCommsConsoleFaxReportInterface : public TOrvoReportInterface {
public:
    TOrvoCommsConsoleFaxReportInterface() : TOrvoReportInterface(std::make_unique<TdmCommsConsoleFaxReport>()) {}
    int GetCustContactID() const { return Module<TdmCommsConsoleFaxReport>().CustContactID; }
    void SetCustContactID(int Value) { Module<TdmCommsConsoleFaxReport>().CustContactID = Value; }
};

class TrptCommsConsoleFax : public TrptBasic {
    Q_OBJECT
public:
    // The print time on the cover: year, month, day, hours and minutes.
    static constexpr const char* DateFormat = "yyyy/mm/dd hh:nn";

    explicit TrptCommsConsoleFax(QWidget* AOwner = nullptr);
    TrptBasicDef GetDefinition() const override;

    int GetCustContactID() const { return FCustContactID; }
    void SetCustContactID(int Value) { FCustContactID = Value; }
    QString GetSubject() const { return lblSubject->caption; }
    void SetSubject(const QString& Value) { SetCaption(*lblSubject, Value); }
    QString GetFaxNo() const { return lblFaxNo->caption; }
    void SetFaxNo(const QString& Value) { SetCaption(*lblFaxNo, Value); }
    QString GetFromName() const { return lblFromName->caption; }
    void SetFromName(const QString& Value) { SetCaption(*lblFromName, Value); }
    QString GetAccountName() const { return lblAccountName->caption; }
    void SetAccountName(const QString& Value) { SetCaption(*lblAccountName, Value); }
    QString GetToName() const { return lblToName->caption; }
    void SetToName(const QString& Value) { SetCaption(*lblToName, Value); }
    // The fax text; false when it is not readable RTF.
    bool SetFaxRtf(const QByteArray& Rtf) { return rtMain->SetRtf(Rtf); }

    QString GetReportTitle() const override { return {}; }
    void LoadData() override;
    void PrintToFax() override;

    report::Image* imgLogo = nullptr;
    report::Label* lblFaxNo = nullptr;
    report::SystemVariable* svDate = nullptr;
    report::SystemVariable* svPages = nullptr;
    report::Label* lblToName = nullptr;
    report::Label* lblFromName = nullptr;
    report::Label* lblSubject = nullptr;
    report::Label* lblAccountName = nullptr;
    report::RichText* rtMain = nullptr;

private:
    static void SetCaption(report::Label& Label, const QString& Value)
    {
        if (Label.caption != Value)
            Label.caption = Value;
    }
    int FCustContactID = 0;
};
