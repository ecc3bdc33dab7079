#pragma once
// "Customer Renewal Report": the options of the contract renewals document
// (in the report module, or alone for one customer from the billing
// presentation): all contracts or those expiring in a range, the outbound
// service, the account owner, e-mail as PDF, the test terms document (for
// users with that right) and the preview kind; the "Preview" tab holds the
// contract expiry search whose selected customers a module run prints for.
//
//   auto* f = TfmBasic::Create<TfmRPTCustContractRenewals>();
//   f->SetCustID(34); f->SetOutServiceID(7);
//   f->Go();   // previews one document, or e-mails it when "Email as PDF" is ticked
#include "reporting/params/fm_RPTParams.h"
#include "core/controls/un_ResourceHelper.h"
#include "core/lists/un_IDStringList.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/StringList.h"
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QRadioButton;
class QTabWidget;
class QToolBar;
class TfrContractExpireSearch;
class TfrCustID;
class TkvxLabelEditButtonXID;
class TOrvoCustomBatcher;

// A module run whose owner has no customer with contracts to renew on the service.
inline const QString NoRenewalCustomersText =
    QStringLiteral("No customers were found: the chosen account owner has no customer with a contract of the chosen service");
inline const QString NoRenewalCustomersInRangeText = QStringLiteral(" expiring in the chosen period");
class TRptCustContractRenewals;

class TfmRPTCustContractRenewals : public TfmRPTBasic {
    Q_OBJECT
public:
    explicit TfmRPTCustContractRenewals(QWidget* AOwner = nullptr);
    ~TfmRPTCustContractRenewals() override;

    static constexpr int UseTestTermsSecurityID = 353;

    int GetCustID() const;
    void SetCustID(int Value);
    int GetOutServiceID() const;
    void SetOutServiceID(int Value);
    rtl::TDateTime GetDateRangeStart() const;
    rtl::TDateTime GetDateRangeEnd() const;
    int GetOwnerID() const;
    bool GetFilterDateRange() const;
    bool GetEmailAsPDF() const;
    bool GetUseTestTermsAndConditions() const;
    bool IsTariffChange() const { return FTariffChange; }

    // Made on first use, freed with the form.
    rtl::TStringList& GetCustList();
    // True, with List holding the customers selected in the search, when the
    // "Preview" tab is showing its search; else false.
    bool GetSelectedCustList(rtl::TStringList& List);
    void ChangeToTariffChangeReport();
    // For one service of one customer (the billing presentation): the owner
    // and service choosers hidden, "Email as PDF" shown.
    void ForOneService(int CustID, int OutServiceID);
    // The form's values into a report.
    void ApplyTo(TRptCustContractRenewals& Report) const;
    // A module run: one report per customer of the selection, or of the
    // owner's customers on the service in the range.
    void QueueReports(TOrvoCustomBatcher& Batcher);
    void Go();
    // The e-mail path of "Go": false when the send dialog was cancelled.
    bool EmailReport();
    // The search frame, made on the first showing of "Preview".
    TfrContractExpireSearch* SearchFrame() const { return FSearch; }

    QToolBar* tbMain = nullptr;
    TSecureAction* actGo = nullptr;
    TSecureAction* actClose = nullptr;
    TSecureAction* actUseTestTermsAndConditions = nullptr;
    QTabWidget* pcMain = nullptr;
    QWidget* tsReport = nullptr;
    QWidget* tsPreview = nullptr;
    TfrCustID* frCustID = nullptr;
    QRadioButton* rbAllContracts = nullptr;
    QRadioButton* rbDateRange = nullptr;
    QDateEdit* dtpStart = nullptr;
    QDateEdit* dtpEnd = nullptr;
    QLabel* lblOutService = nullptr;
    QComboBox* cboOutService = nullptr;
    QLabel* lblOwner = nullptr;
    TkvxLabelEditButtonXID* lebOwner = nullptr;
    QCheckBox* chkEmailAsPDF = nullptr;
    QCheckBox* chkUseTestTermsAndConditions = nullptr;
    QComboBox* cboPreview = nullptr;
    TImageList ImageList;

protected:
    void AfterConstruction() override;
    void showEvent(QShowEvent* Event) override;

private:
    void SelectOwner();
    void ShowPreviewTab();
    TOrvoIDStringList& Services();
    int FFixedServiceID = -1;
    bool FTariffChange = false;
    bool FTestTermsAllowed = false;
    std::unique_ptr<rtl::TStringList> FCustList;
    std::unique_ptr<TOrvoIDStringList> FServices;
    TfrContractExpireSearch* FSearch = nullptr;
};
