#pragma once
// The itemised bill's data: the parameters of one bill (a customer or a
// customer group, an outbound service, a billing period or a date range, and
// what the layout asks for) and the one query they choose: the summary by
// line and call type, or the calls of one of three calls stores.
//
//   TOrvoItemisedBill bill;
//   bill.SetCustomerID(34);
//   bill.SetServiceID(5100);
//   bill.SetAccountCodeID(7);
//   bill.Load();                       // EEmptyReport when the period has no calls
//   db::DataSet* calls = bill.ViewDataset();
#include "un_ItemisedBillTypes.h"
#include "reporting/data/dm_Report.h"
#include "contracts/leases/un_LineAllocation.h"
#include "core/types/un_Types.h"
#include <memory>

namespace db {
class Query;
}

// What a load reads, worked out from the module's flags (the values are the
// server's load kinds, 0 to 13).
struct TItemisedBillLoadKind {
    int Kind = 0;
    bool Summary = false;               // the summary query, else the calls query
    bool PassesLineAllocations = false;
};

class TdmItemisedBill : public TdmReport {
public:
    TdmItemisedBill();
    ~TdmItemisedBill() override;

    QString GetReportName() const override { return QStringLiteral("Itemised Bill"); }
    db::DataSet* GetViewDataset() override { return FViewDataset; }
    // The calls query of CallsViewToUse; "Invalid CallsViewToUse in
    // TdmItemisedBill.CallsViewToUse" for any other value.
    db::Query* GetCallsDataset();
    TItemisedBillLoadKind GetLoadKind() const;
    // The dataset the next load opens: the summary query or the calls query of its kind.
    db::Query* ChooseViewDataset();
    void DoLoad() override;

    int CustomerID = 0;
    int CustGroupID = 0;
    int ServiceID = 0;
    int AccountCodeID = 0;
    TOrvoGenerationOption Option = TOrvoGenerationOption::goBillingPeriod;
    bool Summary = false;
    bool IsComparative = false;
    bool IsEntity = false;
    bool IsSMS = false;
    bool IsVelio = false;
    bool IsExtension = false;
    bool PrintDestination = false;
    bool DontSummarizeData = false;
    bool ExludeZeroRated = false;
    TCallsViewToUse CallsViewToUse = TCallsViewToUse::callsNormal;

    INullDateTimePtr GetFromDate();
    void SetFromDate(const INullDateTimePtr& Value) { GetFromDate()->Assign(Value); }
    INullDateTimePtr GetToDate();
    void SetToDate(const INullDateTimePtr& Value) { GetToDate()->Assign(Value); }
    TOrvoLineAllocationList& GetLineAllocations();

    db::Query* qryViewItemisedBillSummaryForCustOrGroup = nullptr;
    db::Query* qryViewItemisedBillCallsWithDataSummarized = nullptr;
    db::Query* qryViewItemisedBillAllLive = nullptr;
    db::Query* qryViewItemisedBillArchiveIncluded = nullptr;

private:
    db::DataSet* FViewDataset = nullptr;
    INullDateTimePtr FFromDate, FToDate;
    std::unique_ptr<TOrvoLineAllocationList> FLineAllocations;
};

// The report's data interface: every property is the module's of the same name.
class TOrvoItemisedBill : public TOrvoReportInterface {
public:
    TOrvoItemisedBill() : TOrvoReportInterface(std::make_unique<TdmItemisedBill>()) {}
    TdmItemisedBill& Dm() const { return Module<TdmItemisedBill>(); }

    // The period, the customer, the service and the summary flag; the other
    // properties stay as they are.
    void Assign(const TOrvoItemisedBill& Source);

    int GetCustomerID() const { return Dm().CustomerID; }
    void SetCustomerID(int Value) { Dm().CustomerID = Value; }
    int GetCustGroupID() const { return Dm().CustGroupID; }
    void SetCustGroupID(int Value) { Dm().CustGroupID = Value; }
    int GetServiceID() const { return Dm().ServiceID; }
    void SetServiceID(int Value) { Dm().ServiceID = Value; }
    int GetAccountCodeID() const { return Dm().AccountCodeID; }
    void SetAccountCodeID(int Value) { Dm().AccountCodeID = Value; }
    INullDateTimePtr GetFromDate() const { return Dm().GetFromDate(); }
    void SetFromDate(const INullDateTimePtr& Value) { Dm().SetFromDate(Value); }
    INullDateTimePtr GetToDate() const { return Dm().GetToDate(); }
    void SetToDate(const INullDateTimePtr& Value) { Dm().SetToDate(Value); }
    TOrvoGenerationOption GetOption() const { return Dm().Option; }
    void SetOption(TOrvoGenerationOption Value) { Dm().Option = Value; }
    bool GetSummary() const { return Dm().Summary; }
    void SetSummary(bool Value) { Dm().Summary = Value; }
    bool GetIsComparative() const { return Dm().IsComparative; }
    void SetIsComparative(bool Value) { Dm().IsComparative = Value; }
    bool GetIsEntity() const { return Dm().IsEntity; }
    void SetIsEntity(bool Value) { Dm().IsEntity = Value; }
    bool GetIsSMS() const { return Dm().IsSMS; }
    void SetIsSMS(bool Value) { Dm().IsSMS = Value; }
    bool GetIsVelio() const { return Dm().IsVelio; }
    void SetIsVelio(bool Value) { Dm().IsVelio = Value; }
    bool GetIsExtension() const { return Dm().IsExtension; }
    void SetIsExtension(bool Value) { Dm().IsExtension = Value; }
    bool GetPrintDestination() const { return Dm().PrintDestination; }
    void SetPrintDestination(bool Value) { Dm().PrintDestination = Value; }
    bool GetDontSummarizeData() const { return Dm().DontSummarizeData; }
    void SetDontSummarizeData(bool Value) { Dm().DontSummarizeData = Value; }
    bool GetExludeZeroRated() const { return Dm().ExludeZeroRated; }
    void SetExludeZeroRated(bool Value) { Dm().ExludeZeroRated = Value; }
    TCallsViewToUse GetCallsViewToUse() const { return Dm().CallsViewToUse; }
    void SetCallsViewToUse(TCallsViewToUse Value) { Dm().CallsViewToUse = Value; }
    TOrvoLineAllocationList& GetLineAllocations() const { return Dm().GetLineAllocations(); }
    db::DataSet* GetCallsDataset() const;
};
