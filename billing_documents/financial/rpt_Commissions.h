#pragma once
// The commission reports of a billing month: the billing of one user's
// customers ("Commissions For User"), the commissions per user and customer
// ("Commissions"), and the commissions per agent and stock item ("Agent
// Commission Summary", with a comma-separated text output).
#include "dm_FinancialReports.h"
#include "reporting/families/rpt_ParamFamilies.h"

class TrptBillingForUser : public TrptAccService {
    Q_OBJECT
public:
    explicit TrptBillingForUser(QWidget* AOwner = nullptr);
    TrptBasicDef GetDefinition() const override;
    int UserID = -1;
    void LoadData() override;
    void PrepareReport() override;
    report::Label* pplOwnerName = nullptr;
};

class TrptCommissions : public TrptAccountID {
    Q_OBJECT
public:
    explicit TrptCommissions(QWidget* AOwner = nullptr);
    TrptBasicDef GetDefinition() const override;
};

class TrptAgentCommissionSummary : public TrptAccService {
    Q_OBJECT
public:
    explicit TrptAgentCommissionSummary(QWidget* AOwner = nullptr);
    TrptBasicDef GetDefinition() const override;
    void printToTXT() override;
};
