#pragma once
// The parameters of the daily usage summary: the billing month or date range,
// a service (inbound or outbound), a company ("<all>" among them), an office,
// a customer picked from the customer list and a user, each with a clear
// button. Choosing a user views the usage by user; viewing by company clears
// the service and the user, any other view clears the company.
//
//   auto* form = TfmBasic::Create<TfmRPTDailyUsage>();
//   ... the user fills it in ...
//   auto* report = TfmBasic::Create<TrptDailyUsage>();
//   form->ApplyTo(*report);   // refuses a run with no company, service or customer
#include "reporting/params/fm_RPTParams.h"
#include "core/types/un_Types.h"

class QComboBox;
class QToolButton;
class TfrSelectCompanyIncludeSelectAll;
class TfrSelectOffice;
class TkvxLabelEditButtonX;
class TrptDailyUsage;

class TfmRPTDailyUsage : public TfmRPTAccDateRangeService {
    Q_OBJECT
public:
    explicit TfmRPTDailyUsage(QWidget* AOwner = nullptr);

    int GetCustID() const { return FCustID; }
    void SetCustID(int Value);
    int GetCompanyID();
    void SetCompanyID(int Value);
    int GetOfficeID();
    void SetOfficeID(int Value);
    // The chosen entry's ID; -1 when none is chosen.
    int GetUserID() const;
    TOrvoDailyUsageOption GetViewFor() const { return FViewFor; }
    void SetViewFor(TOrvoDailyUsageOption Value);
    void SelectCustomer();
    // "Please specify at least one of a company, a service or a customer."
    // when none is set; else the form's choice goes to the report.
    void ApplyTo(TrptDailyUsage& Report);

    TfrSelectCompanyIncludeSelectAll* fraCompany = nullptr;
    TfrSelectOffice* fraOffice = nullptr;
    TkvxLabelEditButtonX* lebCustomer = nullptr;
    QToolButton* btnClearCustomer = nullptr;
    QComboBox* cboUser = nullptr;
    QToolButton* btnClearCompany = nullptr;
    QToolButton* btnClearOffice = nullptr;
    QToolButton* btnClearUser = nullptr;

protected:
    void AfterConstruction() override;

private:
    int FCustID = -1;
    TOrvoDailyUsageOption FViewFor = TOrvoDailyUsageOption::duoCompany;
};
