#pragma once
// Report data: the data module a report's rows come from (one view query over
// one stored procedure), the report data interface that owns it, and the
// parameter families most in-house reports derive from. Empty results are no
// failure: the module says so once (unless silent) and raises EEmptyReport.
//
//   class TdmRPTThings : public TdmDateRange {
//   public:
//       TdmRPTThings() { qryView = AddQuery("qryView", "EXEC dbo.spRptThings @StartDate = :StartDate, @EndDate = :EndDate",
//                                           {{"StartDate", db::FieldType::DateTime}, {"EndDate", db::FieldType::DateTime}}); }
//       db::DataSet* GetViewDataset() override { return qryView; }
//       QString GetReportName() const override { return "Things"; }
//   };
#include "core/data/dm_View.h"
#include "core/data/un_DataInterface.h"
#include "core/domain/un_NullDateTime.h"
#include "core/types/un_Types.h"
#include <functional>

namespace db {
class Param;
}

class TdmReport : public TdmView {
public:
    TdmReport();
    // Fired at the start of every Load.
    std::function<void(TdmReport&)> OnLoad;
    bool SilentExceptions = false;

    // Reruns the view dataset; an empty query raises EReportDatasetEmpty.
    void OpenViewDataSet() override;
    // The parameter step: derived modules set theirs, then call the inherited one.
    virtual void DoLoad();
    virtual QString GetReportName() const = 0;
    virtual void Load();

protected:
    // A parameter of the view dataset (a query or a stored procedure).
    db::Param& ViewParam(const QString& Name);
};

class TOrvoReportInterface : public TOrvoViewInterface {
public:
    const std::function<void(TdmReport&)>& GetOnLoad() const { return ReportModule().OnLoad; }
    void SetOnLoad(std::function<void(TdmReport&)> Value) { ReportModule().OnLoad = std::move(Value); }
    bool GetSilentExceptions() const { return ReportModule().SilentExceptions; }
    void SetSilentExceptions(bool Value) { ReportModule().SilentExceptions = Value; }
    void Load() { ReportModule().Load(); }
    TdmReport& ReportModule() const { return Module<TdmReport>(); }

protected:
    explicit TOrvoReportInterface(std::unique_ptr<TdmReport> DataModule) : TOrvoViewInterface(std::move(DataModule)) {}
};
// How a report makes its data interface.
using TOrvoReportInterfaceClass = std::function<std::unique_ptr<TOrvoReportInterface>()>;

// ---- parameter families

class TdmAccountID : public TdmReport {
public:
    int AccountID = -1;
    void DoLoad() override;
};

class TdmAccService : public TdmAccountID {
public:
    int ServiceID = -1;
    void DoLoad() override;
};


// The start and end dates of a module: each its own nullable, made empty on
// first read; setting one copies the value in. Sent as "StartDate" and
// "EndDate", null when empty.
class TReportDateRange {
public:
    INullDateTimePtr GetStartDate();
    void SetStartDate(const INullDateTimePtr& Value);
    INullDateTimePtr GetEndDate();
    void SetEndDate(const INullDateTimePtr& Value);

protected:
    void SetDateParams(db::Param& StartParam, db::Param& EndParam);

private:
    INullDateTimePtr FStartDate, FEndDate;
};

class TdmAccDateRange : public TdmReport, public TReportDateRange {
public:
    int AccountID = -1;
    TOrvoGenerationOption Option = TOrvoGenerationOption::goBillingPeriod;
    // "end date must be >= Start date" for an end before the start.
    void SetEndDate(const INullDateTimePtr& Value);
    void DoLoad() override;
};

class TdmAccDateRangeService : public TdmAccDateRange {
public:
    int ServiceID = -1;
    void DoLoad() override;
};

class TdmDateRange : public TdmReport, public TReportDateRange {
public:
    void DoLoad() override;
};

class TdmOfficeOwnerDateRange : public TdmDateRange {
public:
    int OfficeID = -1, OwnerID = -1, OUTServiceID = -1, ServicePersonID = -1;
    void DoLoad() override;
};

// Interfaces of the families: each property is the module's of the same name.
class TOrvoAccountIDInterface : public TOrvoReportInterface {
public:
    int GetAccountID() const { return M().AccountID; }
    void SetAccountID(int Value) { M().AccountID = Value; }

protected:
    explicit TOrvoAccountIDInterface(std::unique_ptr<TdmAccountID> DataModule) : TOrvoReportInterface(std::move(DataModule)) {}

private:
    TdmAccountID& M() const { return Module<TdmAccountID>(); }
};

class TOrvoAccServiceInterface : public TOrvoAccountIDInterface {
public:
    int GetServiceID() const { return Module<TdmAccService>().ServiceID; }
    void SetServiceID(int Value) { Module<TdmAccService>().ServiceID = Value; }

protected:
    explicit TOrvoAccServiceInterface(std::unique_ptr<TdmAccService> DataModule) : TOrvoAccountIDInterface(std::move(DataModule)) {}
};

// The date accessors of an interface over a module of TModule.
template <class TModule> class TOrvoReportDatesInterface : public TOrvoReportInterface {
public:
    INullDateTimePtr GetStartDate() const { return Module<TModule>().GetStartDate(); }
    void SetStartDate(const INullDateTimePtr& Value) { Module<TModule>().SetStartDate(Value); }
    INullDateTimePtr GetEndDate() const { return Module<TModule>().GetEndDate(); }
    void SetEndDate(const INullDateTimePtr& Value) { Module<TModule>().SetEndDate(Value); }

protected:
    explicit TOrvoReportDatesInterface(std::unique_ptr<TModule> DataModule) : TOrvoReportInterface(std::move(DataModule)) {}
};

class TOrvoAccDateRangeInterface : public TOrvoReportDatesInterface<TdmAccDateRange> {
public:
    int GetAccountID() const { return M().AccountID; }
    void SetAccountID(int Value) { M().AccountID = Value; }
    TOrvoGenerationOption GetOption() const { return M().Option; }
    void SetOption(TOrvoGenerationOption Value) { M().Option = Value; }

protected:
    explicit TOrvoAccDateRangeInterface(std::unique_ptr<TdmAccDateRange> DataModule)
        : TOrvoReportDatesInterface(std::move(DataModule)) {}

private:
    TdmAccDateRange& M() const { return Module<TdmAccDateRange>(); }
};

class TOrvoAccDateRangeServiceInterface : public TOrvoAccDateRangeInterface {
public:
    int GetServiceID() const { return Module<TdmAccDateRangeService>().ServiceID; }
    void SetServiceID(int Value) { Module<TdmAccDateRangeService>().ServiceID = Value; }

protected:
    explicit TOrvoAccDateRangeServiceInterface(std::unique_ptr<TdmAccDateRangeService> DataModule)
        : TOrvoAccDateRangeInterface(std::move(DataModule)) {}
};

class TOrvoDateRangeInterface : public TOrvoReportDatesInterface<TdmDateRange> {
protected:
    explicit TOrvoDateRangeInterface(std::unique_ptr<TdmDateRange> DataModule) : TOrvoReportDatesInterface(std::move(DataModule)) {}
};

class TOrvoOfficeOwnerDateRangeInterface : public TOrvoDateRangeInterface {
public:
    int GetOfficeID() const { return M().OfficeID; }
    void SetOfficeID(int Value) { M().OfficeID = Value; }
    int GetOwnerID() const { return M().OwnerID; }
    void SetOwnerID(int Value) { M().OwnerID = Value; }
    int GetOUTServiceID() const { return M().OUTServiceID; }
    void SetOUTServiceID(int Value) { M().OUTServiceID = Value; }
    int GetServicePersonID() const { return M().ServicePersonID; }
    void SetServicePersonID(int Value) { M().ServicePersonID = Value; }

protected:
    explicit TOrvoOfficeOwnerDateRangeInterface(std::unique_ptr<TdmOfficeOwnerDateRange> DataModule)
        : TOrvoDateRangeInterface(std::move(DataModule)) {}

private:
    TdmOfficeOwnerDateRange& M() const { return Module<TdmOfficeOwnerDateRange>(); }
};
