#pragma once
// "Contract Renewals / Additions": the document a customer signs to renew the
// contracts of one outbound service that expire in a period, with additional
// contracts, its details, contact persons, billing presentation choices and
// the house's equipment at its premises, a debit order, the signatures and
// the terms and conditions. Its variant "Tariff Change" lists the contracts
// with a column for the new tariff instead. Every output but the screen
// leaves a completed task on the customer.
//
//   auto* r = TfmBasic::Create<TRptCustContractRenewals>();
//   r->SetCustID(34); r->SetOutServiceID(7);
//   r->SetDateRangeStart(from); r->SetDateRangeEnd(to); r->SetFilterDateRange(true);
//   r->Destination = TOrvoReportDestination::rdFile; r->fileFormat = TOrvoReportFileFormat::ffPDF;
//   r->Print();   // no contracts: EOrvoException "No renewals"
#include "dm_CustContractRenewals.h"
#include "reporting/bases/rpt_External.h"
#include <memory>
#include <vector>

namespace report {
class DataSetPipeline;
}

namespace CustContractRenewalsText {
inline const QString NotImplemented = QStringLiteral("This feature is not implemented.");
inline const QString FooterNote = QStringLiteral("Contract Addition / Renewal / Tariff Change");
}

class TRptCustContractRenewals : public TrptExternal {
    Q_OBJECT
public:
    explicit TRptCustContractRenewals(QWidget* AOwner = nullptr);
    ~TRptCustContractRenewals() override;
    TrptBasicDef GetDefinition() const override;

    int GetCustID() const { return FCustID; }
    void SetCustID(int Value);
    int GetOutServiceID() { return Data().GetOutServiceID(); }
    void SetOutServiceID(int Value) { Data().SetOutServiceID(Value); }
    rtl::TDateTime GetDateRangeStart() { return Data().GetDateRangeStart(); }
    void SetDateRangeStart(rtl::TDateTime Value) { Data().SetDateRangeStart(Value); }
    rtl::TDateTime GetDateRangeEnd() { return Data().GetDateRangeEnd(); }
    void SetDateRangeEnd(rtl::TDateTime Value) { Data().SetDateRangeEnd(Value); }
    bool GetFilterDateRange() const { return FFilterDateRange; }
    void SetFilterDateRange(bool Value);
    bool GetUseTestTermsAndConditions() { return Data().GetUseTestTermsAndConditions(); }
    void SetUseTestTermsAndConditions(bool Value) { Data().SetUseTestTermsAndConditions(Value); }

    // Title "Tariff Change"; the tariff-change part instead of the renewals.
    void ChangeToTariffChangeReport();
    bool IsTariffChange() const { return FTariffChange; }

    void LoadData() override;
    void PrepareReport() override;
    std::function<void()> PrintAuditWriter() override;
    void printToTXT() override;
    void printToPDF() override;
    // "TO: " and the addressees of the output; empty for the screen and files.
    QString DestinationDescription();
    // "Emailed", "Faxed", "Printed", "Viewed" or "Saved to Text File".
    static QString DestinationWord(TOrvoReportDestination Destination);

    report::SubReport* srTariffChanges = nullptr;
    report::SubReport* srRenewals = nullptr;
    report::SubReport* srAdditions = nullptr;
    report::SubReport* srReportOptions = nullptr;
    report::SubReport* srDebitOrder = nullptr;
    report::SubReport* srTerms = nullptr;
    report::RichText* rtTermsAndConditions = nullptr;
    report::Region* rgnServiceCharges = nullptr;
    report::Label* lblService = nullptr;
    report::Label* lblFooterService = nullptr;
    report::Label* lblOnBehalfOf = nullptr;
    report::Image* imgAcceptLogo = nullptr;
    // The overflow block: captions, then per column its caption, currency label and line.
    report::Label* lblOverflowCaption = nullptr;
    report::Label* lblOverflowNote = nullptr;
    std::vector<report::Label*> OverflowCaptions, OverflowCurrencies;
    std::vector<report::Line*> OverflowLines;
    std::vector<report::Label*> CurrencyLabels;

protected:
    void ApplyCompanyDetails() override;
    void UpdateCountryCaptions() override;
    void SetDarkBackground(const QColor& Value) override;

private:
    TOrvoRptCustContractRenewals& Data() { return static_cast<TOrvoRptCustContractRenewals&>(DataInterface()); }
    void BuildTitle();
    void BuildContractParts();
    void BuildAdditions(report::Report& Part);
    void BuildContacts(report::Band& Host);
    void BuildOptions(report::Band& Host);
    void BuildEquipment(report::Band& Host);
    void BuildDebitOrder(report::Band& Host);
    void BuildFooter();
    QString DetailText(const QString& Field);
    int TaskSubCategory();

    int FCustID = -1;
    bool FFilterDateRange = false;
    bool FTariffChange = false;
    int FTaskSubCategory = -2;
    std::unique_ptr<report::DataSetPipeline> FDetail, FRenewals, FContacts, FOptions, FEquipment;
    std::vector<report::Label*> FHeadings;
    report::RichText* FRenewalsAgreement = nullptr;
    report::DataText* dbtOptionHeading = nullptr;
    report::DataText* dbtOptionType = nullptr;
};
