/*
 * Declares three lines of report forms, by account, by account or date range, and by date range,
 * the first two extended with a service and the last with office and owner. Ids and dates live in
 * the data interface, while the form keeps the display texts and labels. A form therefore needs
 * the interface of its own family before an id or date is touched. Each PrepareReport override
 * fills its own captions and then calls the inherited one.
 */
#pragma once
// The report forms of the parameter families: each shows its parameters in
// the title band of the in-house report and reads and writes them through
// its data interface (reporting/data/dm_Report.h).
#include "reporting/bases/rpt_Internal.h"
#include "reporting/data/dm_Report.h"
#include <memory>

// Forward declarations are enough, since the header only holds shared pointers and returns
// references to these types.
class IOrvoAccountCode;
class IOrvoServiceLite;

class TrptAccountID : public TrptInternal {
    Q_OBJECT
public:
    explicit TrptAccountID(QWidget* AOwner = nullptr);
    ~TrptAccountID() override;
    int GetAccountID();
    void SetAccountID(int Value);
    // Reads the text back from the label, so it is blank until a description has been set or the
    // report prepared.
    QString GetAccountDescription() const;
    void SetAccountDescription(const QString& Value);
    // Called by PrepareReport after the description is set, so an override can still change what
    // the label shows.
    virtual void UpdateAccountCaption();
    void PrepareReport() override;
    QString GetAuditDescription() const override;

protected:
    TOrvoAccountIDInterface& AccountInterface();
    report::Shape* ppShape1 = nullptr;
    report::Label* pplAccountCode = nullptr;
    report::Label* pplAccountCodeCaption = nullptr;

private:
    IOrvoAccountCode& AccountCode();
    // Stays null until AccountCode() is first called; go through that method instead of reading
    // the pointer.
    std::shared_ptr<IOrvoAccountCode> FAccountCode;
    QString FAccountDescription;
};

class TrptAccService : public TrptAccountID {
    Q_OBJECT
public:
    explicit TrptAccService(QWidget* AOwner = nullptr);
    ~TrptAccService() override;
    int GetServiceID();
    void SetServiceID(int Value);
    QString GetServiceDescription() const { return FServiceDescription; }
    // Changes neither the service id nor the label, and lasts only until the next PrepareReport,
    // which derives the text from the id.
    void SetServiceDescription(const QString& Value) { FServiceDescription = Value; }
    virtual void UpdateServiceCaption();
    void PrepareReport() override;
    QString GetAuditDescription() const override;

protected:
    report::Label* pplService = nullptr;
    report::Label* pplServiceCaption = nullptr;

private:
    TOrvoAccServiceInterface& ServiceInterface();
    // Filled on first use and kept between runs; it may hold an earlier service while the id is
    // -1, so test the id, not this object.
    std::shared_ptr<IOrvoServiceLite> FService;
    QString FServiceDescription;
};

class TrptAccDateRange : public TrptInternal {
    Q_OBJECT
public:
    explicit TrptAccDateRange(QWidget* AOwner = nullptr);
    int GetAccountID() { return Range().GetAccountID(); }
    // Passes the id on without loading the account; its description is fetched in PrepareReport.
    void SetAccountID(int Value) { Range().SetAccountID(Value); }
    TOrvoGenerationOption GetOption() { return Range().GetOption(); }
    void SetOption(TOrvoGenerationOption Value) { Range().SetOption(Value); }
    INullDateTimePtr GetStartDate() { return Range().GetStartDate(); }
    void SetStartDate(const INullDateTimePtr& Value) { Range().SetStartDate(Value); }
    INullDateTimePtr GetEndDate() { return Range().GetEndDate(); }
    // Throws when the end lies before a start that is already set, so when moving both dates later
    // or earlier, set the start first.
    void SetEndDate(const INullDateTimePtr& Value) { Range().SetEndDate(Value); }
    void PrepareReport() override;
    QString GetAuditDescription() const override;

protected:
    // The inline accessors above go through this cast, which throws std::bad_cast for an interface
    // of another family.
    TOrvoAccDateRangeInterface& Range();
    report::Shape* ppShape1 = nullptr;
    report::Label* pplGenerationType = nullptr;
    report::Label* pplGenerationTypeCaption = nullptr;
};

class TrptAccDateRangeService : public TrptAccDateRange {
    Q_OBJECT
public:
    explicit TrptAccDateRangeService(QWidget* AOwner = nullptr);
    ~TrptAccDateRangeService() override;
    int GetServiceID();
    void SetServiceID(int Value);
    QString GetServiceDescription() const { return FServiceDescription; }
    void SetServiceDescription(const QString& Value) { FServiceDescription = Value; }
    // The override point for the service label; it runs after FServiceDescription is worked out
    // and before the inherited PrepareReport.
    virtual void UpdateServiceCaption();
    void PrepareReport() override;

protected:
    report::Label* pplService = nullptr;
    report::Label* pplServiceCaption = nullptr;

private:
    TOrvoAccDateRangeServiceInterface& ServiceInterface();
    std::shared_ptr<IOrvoServiceLite> FService;
    QString FServiceDescription;
};

class TrptDateRange : public TrptInternal {
    Q_OBJECT
public:
    explicit TrptDateRange(QWidget* AOwner = nullptr);
    // Returns the module's own date object, not a copy: changing it changes the parameter sent by
    // the next load.
    INullDateTimePtr GetStartDate() { return Dates().GetStartDate(); }
    void SetStartDate(const INullDateTimePtr& Value) { Dates().SetStartDate(Value); }
    INullDateTimePtr GetEndDate() { return Dates().GetEndDate(); }
    void SetEndDate(const INullDateTimePtr& Value) { Dates().SetEndDate(Value); }
    void PrepareReport() override;
    QString GetAuditDescription() const override;

protected:
    TOrvoDateRangeInterface& Dates();
    report::Shape* ppShape1 = nullptr;
    report::Label* pplDateRange = nullptr;
    report::Label* pplDateRangeCaption = nullptr;
};

// Adds a second title row under the date range with one box for each of office, owner, service and
// service person.
class TrptOfficeOwnerDateRange : public TrptDateRange {
    Q_OBJECT
public:
    explicit TrptOfficeOwnerDateRange(QWidget* AOwner = nullptr);
    int GetOfficeID() { return Owner().GetOfficeID(); }
    void SetOfficeID(int Value) { Owner().SetOfficeID(Value); }
    int GetOwnerID() { return Owner().GetOwnerID(); }
    void SetOwnerID(int Value) { Owner().SetOwnerID(Value); }
    int GetOUTServiceID() { return Owner().GetOUTServiceID(); }
    void SetOUTServiceID(int Value) { Owner().SetOUTServiceID(Value); }
    int GetServicePersonID() { return Owner().GetServicePersonID(); }
    void SetServicePersonID(int Value);
    // To be set by the caller along with the ids; PrepareReport copies them to the labels, so a
    // later change shows only after another prepare.
    QString OfficeName, OwnerName, OUTServiceName;
    QString GetServicePersonName() const;
    // Takes effect on the label at once and is independent of the service person id.
    void SetServicePersonName(const QString& Value);
    bool IsSummary = false;
    int SummaryLevel = 0;
    void PrepareReport() override;

protected:
    TOrvoOfficeOwnerDateRangeInterface& Owner();
    // These four are null in the class body and are pointed at their labels by the constructor's
    // table loop.
    report::Label* pplOffice = nullptr;
    report::Label* pplOwner = nullptr;
    report::Label* pplService = nullptr;
    report::Label* lServicePerson = nullptr;
};

// "yyyy/mm/dd - yyyy/mm/dd"; empty when either end is empty.
QString DateRangeCaption(const INullDateTimePtr& StartDate, const INullDateTimePtr& EndDate);
