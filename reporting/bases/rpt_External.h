#pragma once
// Reports that leave the company: the sending company's logos and billing
// colours, a report-type title bar, a column-headings bar, the office address
// and the country's currency.
#include "reporting/base/rpt_Basic.h"
#include "catalogue/countries/un_Countries.h"
#include "catalogue/services/un_IOrvoService.h"
#include "parties/companies/un_Companies.h"
#include "parties/offices/un_Offices.h"

class TrptExternal : public TrptBasic {
    Q_OBJECT
public:
    explicit TrptExternal(QWidget* AOwner = nullptr);

    int GetCompanyID() const { return FCompany->GetID(); }
    void SetCompanyID(int Value);
    virtual IOrvoServiceLite& GetService() { return *FService; }
    virtual int GetServiceID() const { return FService->GetID(); }
    virtual void SetServiceID(int Value);
    QString Address;
    QString GetCurrency() const { return FCountryLoaded ? FCountry->GetCurrencyCode() : QStringLiteral("???"); }
    QString GetMainComparativeTelecomSupplier() const;
    QString GetMainCellularTelecomSupplier() const;
    QColor GetDarkBackground() const { return FDarkBackground; }
    QColor GetLightBackground() const { return FLightBackground; }
    QColor GetTitleFontColour() const { return FTitleFontColour; }
    bool LowerFooterLogo = false;
    QString GetServiceCaption() const { return {}; }
    void SetServiceCaption(const QString&) {}

    QString GetAuditDescription() const override { return {}; }
    QString GetReportTitle() const override;
    void SetReportTitle(const QString& Value) override;
    void LoadData() override;

    // The company banner of text outputs.
    void AddTextHeader(QStringList& List, bool Append);
    // The office address lines of text outputs.
    void AddTextOfficeAddress(QStringList& List, bool Append);
    // Moves the footer's logo, page number and note before every print.
    void ArrangeFooter();

    IOrvoCompany& Company() { return *FCompany; }
    IOrvoOffice& Office() { return *FOffice; }
    // The report's office becomes a copy of the office of that ID.
    void LoadOffice(int OfficeID);

    // The web address the footer logo of company 8 links to.
    static inline QString Company8FooterURL = QStringLiteral("https://www.vosk.example/");

protected:
    virtual void ApplyCompanyDetails();
    virtual void UpdateCountryCaptions() {}
    virtual void LoadOfficeAddress();
    virtual void DoServiceLoaded() {}
    virtual void SetDarkBackground(const QColor& Value);
    virtual void SetLightBackground(const QColor& Value);
    virtual void SetPoweredByColour(const QColor& Value);
    virtual void SetTitleFontColour(const QColor& Value);
    virtual void SetColumnHeadingsFontColour(const QColor& Value);
    // The fonts of every text inside a region, nested regions included.
    static void SetRegionFontColour(report::Region& Region, const QColor& Value);

    report::Image* rptStatementImage = nullptr;
    report::Region* ppRegionReportTitle = nullptr;
    report::Label* rblReportType = nullptr;
    report::Region* ppRegionColumnHeadings = nullptr;
    report::Image* rptFooterImage = nullptr;
    report::Label* ppLabelPoweredBy = nullptr;
    bool FCompanyLogosLoaded = false;
    bool FCompanyLoaded = false;

private:
    IOrvoCompanyPtr FCompany;
    IOrvoCountryPtr FCountry;
    IOrvoOfficePtr FOffice;
    IOrvoServiceLitePtr FService;
    bool FCountryLoaded = false;
    bool FServiceLoaded = false;
    QColor FDarkBackground, FLightBackground, FTitleFontColour;
};
