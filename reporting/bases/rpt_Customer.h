#pragma once
// Customer documents: bound to one customer whose letterhead details come
// from the customer report data module; the output file is named after the
// customer. The group form runs for one customer or for a customer group.
#include "rpt_Addressed.h"
#include "reporting/customer/dm_CustomerReport.h"

class TrptCustomer : public TrptAddressed {
    Q_OBJECT
public:
    explicit TrptCustomer(QWidget* AOwner = nullptr);
    ~TrptCustomer() override;

    int GetCustomerID() const { return FCustomerInterface->GetCustomerID(); }
    virtual void SetCustomerID(int Value);
    QString ServiceName;
    bool IsBillingRun = false;
    virtual bool GetShowMessage() const = 0;
    virtual void SetShowMessage(bool Value) = 0;
    TOrvoCustomerReportInterface& CustomerInterface() { return *FCustomerInterface; }

    bool IsCustomerReport() const override { return true; }
    QString GetAuditDescription() const override;
    void LoadData() override;
    void PrepareReport() override;
    void PrintToEmail() override;
    virtual QString GetDeliveryDescription() const;

protected:
    // Text added to the output file name after the account number.
    virtual QString GetFileSuffix() const = 0;
    virtual void ShowCustomerDetails();
    void SetDarkBackground(const QColor& Value) override;
    void SetTitleFontColour(const QColor& Value) override;
    // The start-page step the invoice and quote reports call first.
    void FReportStartPage() {}

    report::Region* ppRegionSummaryTotalsBar = nullptr;
    bool FCustomerLoaded = false;

private:
    std::unique_ptr<TOrvoCustomerReportInterface> FCustomerInterface;
};

class TrptCustomerOrCustGroup : public TrptCustomer {
    Q_OBJECT
public:
    explicit TrptCustomerOrCustGroup(QWidget* AOwner = nullptr);

    virtual int GetCustGroupID() const = 0;
    virtual void SetCustGroupID(int Value) = 0;
    // The person a group report is addressed to; -1 for none.
    int ContactID = -1;
    bool GetShowMessage() const override { return false; }
    void SetShowMessage(bool) override {}
    void LoadData() override;

protected:
    // Builds the eleven nested group levels; derived constructors call it
    // once their group pipeline exists.
    void BuildGroupBands();
    // The pipeline that carries the group columns ("Depth", "GroupName", "AcctName", "AcctNo").
    virtual report::Pipeline* GetGroupPipeline() = 0;
    virtual bool UseGroupBands() const = 0;

    report::Group* grpAcctName = nullptr;
    report::DataText* dbtAcctName = nullptr;

private:
    int RowDepth() const;
};
