/*
 * Puts a report object in front of a data module. A Trpt report reaches its Tdm module through the
 * TOrvo interface class that holds it, and most setters write straight into the module's public
 * fields, so settings belong before the data is loaded. The module owns the filter values and the
 * query, while the report keeps the labels, groups and summary level for layout. The ZNF classes
 * derive from the activation ones at all three layers and replace just construction, name and
 * definition. The disconnection classes form a separate chain with filters of their own.
 */
#pragma once
// The contract activity reports of the office/owner/date-range family:
// "Contract Activation Details" (sales, activations and renewals with their
// value and sales points), its variant "ZNF Activation Details" (own
// procedure, same layout and text file) and "Contract Disconnection Details"
// (disconnected contracts with reasons and average volume).
//
//   auto* r = TfmBasic::Create<TrptContractActivationDetails>();
//   r->SetStartDate(from); r->SetEndDate(to); r->SetDisconWindow(6);
//   r->Destination = TOrvoReportDestination::rdFile;   // ffTXT: one CSV-like line per contract
//   r->Print();
#include "reporting/families/rpt_ParamFamilies.h"

namespace db {
// A forward declaration is enough because the modules below hold the query by pointer.
class Query;
}

// ---- data

class TdmContractActivationDetails : public TdmOfficeOwnerDateRange {
public:
    TdmContractActivationDetails();
    db::DataSet* GetViewDataset() override;
    QString GetReportName() const override { return QStringLiteral("Contract Addition Details Report"); }
    void DoLoad() override;
    // Made null on first read.
    INullDateTimePtr GetActiveStartDate();
    // Created on first call like the start date, which is why neither getter is const.
    INullDateTimePtr GetActiveEndDate();
    // A negative value stands for no window and shows as "n/a" through DisconWindowText; 6 prints
    // as the number.
    int DisconWindow = 6;
    TOrvoOwnerFilter OwnerFilter = TOrvoOwnerFilter::ofAll;
    // The flags are independent and all start off, so a caller has to switch on the wanted types.
    // With New and Renewals set, ActivationTypesText joins two words with a comma.
    bool New = false, Additional = false, Renewals = false, Other = false, Purchases = false;
    bool IgnoreZeroSalesPoints = false;
    CtrRptDateRangeType DateRangeType = CtrRptDateRangeType::SalesDate;
    db::Query* qryViewContractAdditionDetailsForReport = nullptr;

protected:
    // Lets a derived module run a different procedure while sharing this module's filters, query
    // pointer and loading; TdmZNFActivationDetails is built on this.
    explicit TdmContractActivationDetails(const QString& Procedure);

private:
    // Either pointer may still be null, so read them through the getters, which create the object
    // when needed.
    INullDateTimePtr FActiveStartDate, FActiveEndDate;
};

class TdmZNFActivationDetails : public TdmContractActivationDetails {
public:
    TdmZNFActivationDetails();
    QString GetReportName() const override { return QStringLiteral("ZNF Activation Details Report"); }
};

// Derives from the family base and not from the activation module, so a change to the filters
// there doesn't reach the DisconWindow and OwnerFilter declared here.
class TdmContractDisconnectionDetails : public TdmOfficeOwnerDateRange {
public:
    TdmContractDisconnectionDetails();
    db::DataSet* GetViewDataset() override;
    QString GetReportName() const override { return QStringLiteral("Contract Disconnection Details"); }
    void DoLoad() override;
    int DisconWindow = 6;
    TOrvoOwnerFilter OwnerFilter = TOrvoOwnerFilter::ofAll;
    db::Query* qryGetContractDisconnectionDetails = nullptr;
};

// @OwnerFilter: 0 internal, 1 dealers, -1 all.
int OwnerFilterParam(TOrvoOwnerFilter Value);

class TOrvoContractActivationDetails : public TOrvoOfficeOwnerDateRangeInterface {
public:
    TOrvoContractActivationDetails();
    // Typed access to the module held by the base. The ZNF interface inherits it and gets its own
    // module back as the activation type.
    TdmContractActivationDetails& M() const { return Module<TdmContractActivationDetails>(); }

protected:
    // Takes over a module made by the derived class, so the interface and its data module can be
    // specialised together.
    explicit TOrvoContractActivationDetails(std::unique_ptr<TdmContractActivationDetails> DataModule);
};

class TZNFActivationDetails : public TOrvoContractActivationDetails {
public:
    TZNFActivationDetails();
};

class TOrvoContractDisconnectionDetails : public TOrvoOfficeOwnerDateRangeInterface {
public:
    TOrvoContractDisconnectionDetails();
    TdmContractDisconnectionDetails& M() const { return Module<TdmContractDisconnectionDetails>(); }
};

// ---- reports

// "n/a" for a negative window, else the number.
QString DisconWindowText(int Value);
// The words of the ticked activation types, in the report's order, joined by ",".
QString ActivationTypesText(bool New, bool Additional, bool Other, bool Renewals, bool Purchases);

class TrptContractActivationDetails : public TrptOfficeOwnerDateRange {
    Q_OBJECT
public:
    explicit TrptContractActivationDetails(QWidget* AOwner = nullptr);
    TrptBasicDef GetDefinition() const override;
    INullDateTimePtr GetActiveStartDate() { return Data().GetActiveStartDate(); }
    // Assigns into the module's own date object, which the getter creates if it isn't there yet.
    // This works before any read, and the pointer held by the module stays the same.
    void SetActiveStartDate(const INullDateTimePtr& Value) { Data().GetActiveStartDate()->Assign(Value); }
    INullDateTimePtr GetActiveEndDate() { return Data().GetActiveEndDate(); }
    void SetActiveEndDate(const INullDateTimePtr& Value) { Data().GetActiveEndDate()->Assign(Value); }
    int GetDisconWindow() { return Data().DisconWindow; }
    void SetDisconWindow(int Value);
    TOrvoOwnerFilter GetOwnerFilter() { return Data().OwnerFilter; }
    void SetOwnerFilter(TOrvoOwnerFilter Value);
    bool GetNew() { return Data().New; }
    void SetNew(bool Value) { Data().New = Value; }
    bool GetAdditional() { return Data().Additional; }
    void SetAdditional(bool Value) { Data().Additional = Value; }
    bool GetRenewals() { return Data().Renewals; }
    void SetRenewals(bool Value) { Data().Renewals = Value; }
    bool GetOther() { return Data().Other; }
    void SetOther(bool Value) { Data().Other = Value; }
    bool GetPurchases() { return Data().Purchases; }
    void SetPurchases(bool Value) { Data().Purchases = Value; }
    bool GetIgnoreZeroSalesPoints() { return Data().IgnoreZeroSalesPoints; }
    void SetIgnoreZeroSalesPoints(bool Value) { Data().IgnoreZeroSalesPoints = Value; }
    CtrRptDateRangeType GetDateRangeType() { return Data().DateRangeType; }
    void SetDateRangeType(CtrRptDateRangeType Value) { Data().DateRangeType = Value; }
    // Its own level; the family's integer of the same name is not used.
    TOrvoSummaryLevel SummaryLevel = TOrvoSummaryLevel::slNone;

    void PrepareReport() override;
    void printToTXT() override;

    report::Label* lblDisconWindow = nullptr;
    report::Label* lblActivationTypes = nullptr;
    report::Label* lblSales = nullptr;
    report::Label* lblSalesRange = nullptr;
    report::Label* lblActive = nullptr;
    report::Label* lblActiveRange = nullptr;
    report::Group* grpOffice = nullptr;
    report::Group* grpService = nullptr;
    report::Group* grpOwner = nullptr;
    report::Group* grpType = nullptr;

protected:
    // The cast to a reference throws std::bad_cast if the report was built with another kind of
    // data interface. The ZNF interface passes because it derives from the activation one.
    TdmContractActivationDetails& Data() { return dynamic_cast<TOrvoContractActivationDetails&>(DataInterface()).M(); }
    // The subtitle the report was made with ("Contract Activation Details", or the ZNF one).
    QString FBaseSubTitle;

private:
    report::Shape* FOfficeShade = nullptr;
    report::Line* FServiceLine1 = nullptr;
    report::Line* FServiceLine2 = nullptr;
};

class TrptZNFActivationDetails : public TrptContractActivationDetails {
    Q_OBJECT
public:
    explicit TrptZNFActivationDetails(QWidget* AOwner = nullptr);
    TrptBasicDef GetDefinition() const override;
};

class TrptContractDisconnectionDetails : public TrptOfficeOwnerDateRange {
    Q_OBJECT
public:
    explicit TrptContractDisconnectionDetails(QWidget* AOwner = nullptr);
    TrptBasicDef GetDefinition() const override;
    int GetDisconWindow() { return Data().DisconWindow; }
    void SetDisconWindow(int Value) { Data().DisconWindow = Value; }
    TOrvoOwnerFilter GetOwnerFilter() { return Data().OwnerFilter; }
    void SetOwnerFilter(TOrvoOwnerFilter Value) { Data().OwnerFilter = Value; }
    // Hides the inherited member of that name here too, so code holding a TrptOfficeOwnerDateRange
    // reference reaches the family's member and not this one.
    TOrvoSummaryLevel SummaryLevel = TOrvoSummaryLevel::slNone;

    void LoadData() override;
    void PrepareReport() override;
    void printToTXT() override;

    report::Label* lblDisconWindow = nullptr;
    report::Label* lblOwnerType = nullptr;
    report::Group* grpService = nullptr;
    report::Group* grpReason = nullptr;
    report::Group* grpOffice = nullptr;

private:
    // Throws std::bad_cast for a data interface of another kind, so the constructor must supply
    // the disconnection one.
    TdmContractDisconnectionDetails& Data() { return dynamic_cast<TOrvoContractDisconnectionDetails&>(DataInterface()).M(); }
    report::Label* FMonthHeading = nullptr;
    report::Label* FTariffHeading = nullptr;
    // Plain pointers: the vector doesn't delete the objects it lists.
    std::vector<report::ReportObject*> FSummaryRegular;
};
