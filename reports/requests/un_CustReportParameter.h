/*
 * Puts request choices behind an abstract interface, stores them in one concrete class and lets a
 * grid row hold such a set. Plain properties go straight to a field, while the customer, the
 * print-from date and the two selection lists have logic behind them. Set the customer first, then
 * read the account number, and the company after that, since reading the number fills in both. The
 * print-from date and the lists are created on demand and belong to the set, whereas the from and
 * to dates are pointers shared with whoever passed them in.
 */
#pragma once
// The parameter set of one customer report request: which report, which
// option (destination and format), for whom, and the report's own choices.
// Callers hold it through ICustReportParameter.
#include "core/domain/un_NullDateTime.h"
#include "core/types/un_Types.h"
#include "reporting/frames/un_LocGroupingType.h"
#include <QString>
#include <memory>

// Forward declarations are enough for the references and unique_ptr members here; code that calls
// into the lists must include their own headers.
class TOrvoIDStringList;
class TOrvoLineAllocationList;

class ICustReportParameter;
using ICustReportParameterPtr = std::shared_ptr<ICustReportParameter>;

// Virtual inheritance lets a class that reaches IInterface by several virtual paths hold a single
// copy of it.
class ICustReportParameter : public virtual IInterface {
public:
    // Being inline, the value is defined in the header and shared by each source file that
    // includes it, with no definition needed in a .cpp.
    static inline const QUuid IID{QStringLiteral("{E53FE2CF-3007-451F-97A2-1D8CC8ECA17A}")};
    virtual void SetReportOptionID(int Value) = 0;
    virtual int GetReportOptionID() const = 0;
    virtual void SetReportTypeID(int Value) = 0;
    virtual int GetReportTypeID() const = 0;
    // Not const, because building the name reads the account number, which may load the customer.
    virtual QString AutoGenFileName() = 0;
    virtual int GetCustGroupID() const = 0;
    virtual void SetCustGroupID(int Value) = 0;
    virtual int GetCustID() const = 0;
    virtual void SetCustID(int Value) = 0;
    virtual QString GetAcctNo() = 0;
    virtual int GetCompanyID() const = 0;
    virtual int GetBillID() const = 0;
    virtual void SetBillID(int Value) = 0;
    virtual QString GetInvNo() const = 0;
    virtual void SetInvNo(const QString& Value) = 0;
    virtual bool GetIsCopyOfInvoice() const = 0;
    virtual void SetIsCopyOfInvoice(bool Value) = 0;
    virtual bool GetIncludeArchived() const = 0;
    virtual void SetIncludeArchived(bool Value) = 0;
    // Not const, unlike GetFromDT, since the date may have to be made on this read.
    virtual INullDateTimePtr GetPrintFrom() = 0;
    virtual void SetPrintFrom(const INullDateTimePtr& Value) = 0;
    // TCustReportParameter returns a reference to its own list, so changes made through it take
    // effect without a setter call.
    virtual TOrvoLineAllocationList& GetSelectedLineAllocations() = 0;
    virtual void SetSelectedLineAllocations(const TOrvoLineAllocationList& Value) = 0;
    virtual TOrvoIDStringList& GetSelectedAccountCodes() = 0;
    virtual void SetSelectedAccountCodes(const TOrvoIDStringList& Value) = 0;
    virtual int GetAccID() const = 0;
    virtual void SetAccID(int Value) = 0;
    virtual int GetAccountTypeID() const = 0;
    virtual void SetAccountTypeID(int Value) = 0;
    virtual TCallsViewToUse GetCallsViewToUse() const = 0;
    virtual void SetCallsViewToUse(TCallsViewToUse Value) = 0;
    virtual bool GetComparative() const = 0;
    virtual void SetComparative(bool Value) = 0;
    virtual bool GetDontSummarizeData() const = 0;
    virtual void SetDontSummarizeData(bool Value) = 0;
    virtual bool GetExludeZeroRated() const = 0;
    virtual void SetExludeZeroRated(bool Value) = 0;
    virtual bool GetExcludeBankDepositSlip() const = 0;
    virtual void SetExcludeBankDepositSlip(bool Value) = 0;
    virtual bool GetExtension() const = 0;
    virtual void SetExtension(bool Value) = 0;
    // Can be an empty pointer when no date has been set, so test it before use. GetPrintFrom in
    // TCustReportParameter makes a date instead.
    virtual INullDateTimePtr GetFromDT() const = 0;
    virtual void SetFromDT(const INullDateTimePtr& Value) = 0;
    virtual bool GetGroupByFrom() const = 0;
    virtual void SetGroupByFrom(bool Value) = 0;
    virtual bool GetGroupedByLineNo() const = 0;
    virtual void SetGroupedByLineNo(bool Value) = 0;
    virtual int GetGroupServiceID() const = 0;
    virtual void SetGroupServiceID(int Value) = 0;
    virtual int GetLocGroupTypeID() const = 0;
    virtual void SetLocGroupTypeID(int Value) = 0;
    virtual bool GetOption() const = 0;
    virtual void SetOption(bool Value) = 0;
    virtual bool GetPrintCallDestination() const = 0;
    virtual void SetPrintCallDestination(bool Value) = 0;
    virtual QString GetServiceDescription() const = 0;
    virtual void SetServiceDescription(const QString& Value) = 0;
    virtual int GetServiceID() const = 0;
    virtual void SetServiceID(int Value) = 0;
    virtual bool GetShowCallTimeSeconds() const = 0;
    virtual void SetShowCallTimeSeconds(bool Value) = 0;
    virtual TOrvoStatementOption GetStatementOption() const = 0;
    virtual void SetStatementOption(TOrvoStatementOption Value) = 0;
    virtual bool GetSummary() const = 0;
    virtual void SetSummary(bool Value) = 0;
    virtual bool GetSuppressCumulativeSaving() const = 0;
    virtual void SetSuppressCumulativeSaving(bool Value) = 0;
    virtual INullDateTimePtr GetToDT() const = 0;
    virtual void SetToDT(const INullDateTimePtr& Value) = 0;
    virtual TLocGroupingType GetLocGroupingType() const = 0;
    virtual void SetLocGroupingType(TLocGroupingType Value) = 0;
    virtual bool GetCallCost4Decimals() const = 0;
    virtual void SetCallCost4Decimals(bool Value) = 0;
};

// Copies every property of Source into Dest (the request console's copy step).
void CopyCustReportParameter(ICustReportParameter& Source, ICustReportParameter& Dest);

// Cannot be copied as a whole, because the lists are held by unique_ptr. Values move between sets
// through the interface's getters and setters, as CopyCustReportParameter does.
class TCustReportParameter : public TInterfacedObject, public virtual ICustReportParameter {
public:
    TCustReportParameter();
    ~TCustReportParameter() override;

    // AutoGenFileName turns this ID into the extension: 3 gives pdf, 6 gives csv and 0 gives txt.
    void SetReportOptionID(int Value) override { FReportOptionID = Value; }
    int GetReportOptionID() const override { return FReportOptionID; }
    // FileNamePart looks this ID up in the report type rows; an ID without a row leaves the type
    // out of the file name.
    void SetReportTypeID(int Value) override { FReportTypeID = Value; }
    int GetReportTypeID() const override { return FReportTypeID; }
    // A free file in the instance temp folder named after the report type,
    // the service and the account, with the option's extension.
    QString AutoGenFileName() override;
    int GetCustGroupID() const override { return FCustGroupID; }
    void SetCustGroupID(int Value) override { FCustGroupID = Value; }
    int GetCustID() const override { return FCustID; }
    void SetCustID(int Value) override;
    // Loads the customer on first need (with its company); empty for no customer.
    QString GetAcctNo() override;
    // Returns what is stored and starts no load. After SetCustID(42) it gives -1 until GetAcctNo
    // has been called, so call that first when the company is needed.
    int GetCompanyID() const override { return FCompanyID; }
    int GetBillID() const override { return FBillID; }
    void SetBillID(int Value) override { FBillID = Value; }
    QString GetInvNo() const override { return FInvNo; }
    void SetInvNo(const QString& Value) override { FInvNo = Value; }
    bool GetIsCopyOfInvoice() const override { return FIsCopyOfInvoice; }
    void SetIsCopyOfInvoice(bool Value) override { FIsCopyOfInvoice = Value; }
    bool GetIncludeArchived() const override { return FIncludeArchived; }
    void SetIncludeArchived(bool Value) override { FIncludeArchived = Value; }
    INullDateTimePtr GetPrintFrom() override;
    // Assigns into the set's own date rather than taking over the pointer, so a pointer obtained
    // earlier from GetPrintFrom sees the new value, and Value remains a separate object.
    void SetPrintFrom(const INullDateTimePtr& Value) override { GetPrintFrom()->Assign(Value); }
    TOrvoLineAllocationList& GetSelectedLineAllocations() override;
    void SetSelectedLineAllocations(const TOrvoLineAllocationList& Value) override;
    TOrvoIDStringList& GetSelectedAccountCodes() override;
    void SetSelectedAccountCodes(const TOrvoIDStringList& Value) override;
    int GetAccID() const override { return FAccID; }
    void SetAccID(int Value) override { FAccID = Value; }
    int GetAccountTypeID() const override { return FAccountTypeID; }
    void SetAccountTypeID(int Value) override { FAccountTypeID = Value; }
    TCallsViewToUse GetCallsViewToUse() const override { return FCallsViewToUse; }
    void SetCallsViewToUse(TCallsViewToUse Value) override { FCallsViewToUse = Value; }
    bool GetComparative() const override { return FComparative; }
    // Also affects file naming, but for the itemised bill alone, where it adds _COMPARATIVE.
    void SetComparative(bool Value) override { FComparative = Value; }
    bool GetDontSummarizeData() const override { return FDontSummarizeData; }
    void SetDontSummarizeData(bool Value) override { FDontSummarizeData = Value; }
    bool GetExludeZeroRated() const override { return FExludeZeroRated; }
    void SetExludeZeroRated(bool Value) override { FExludeZeroRated = Value; }
    bool GetExcludeBankDepositSlip() const override { return FExcludeBankDepositSlip; }
    void SetExcludeBankDepositSlip(bool Value) override { FExcludeBankDepositSlip = Value; }
    bool GetExtension() const override { return FExtension; }
    void SetExtension(bool Value) override { FExtension = Value; }
    INullDateTimePtr GetFromDT() const override { return FFromDT; }
    // Keeps the caller's pointer, so a later change to that date object shows here too. An empty
    // pointer is accepted and removes the date.
    void SetFromDT(const INullDateTimePtr& Value) override { FFromDT = Value; }
    bool GetGroupByFrom() const override { return FGroupByFrom; }
    void SetGroupByFrom(bool Value) override { FGroupByFrom = Value; }
    bool GetGroupedByLineNo() const override { return FGroupedByLineNo; }
    void SetGroupedByLineNo(bool Value) override { FGroupedByLineNo = Value; }
    int GetGroupServiceID() const override { return FGroupServiceID; }
    void SetGroupServiceID(int Value) override { FGroupServiceID = Value; }
    int GetLocGroupTypeID() const override { return FLocGroupTypeID; }
    void SetLocGroupTypeID(int Value) override { FLocGroupTypeID = Value; }
    bool GetOption() const override { return FOption; }
    void SetOption(bool Value) override { FOption = Value; }
    bool GetPrintCallDestination() const override { return FPrintCallDestination; }
    void SetPrintCallDestination(bool Value) override { FPrintCallDestination = Value; }
    QString GetServiceDescription() const override { return FServiceDescription; }
    // Goes into the file name unchanged, as the last piece before the extension.
    void SetServiceDescription(const QString& Value) override { FServiceDescription = Value; }
    int GetServiceID() const override { return FServiceID; }
    void SetServiceID(int Value) override { FServiceID = Value; }
    bool GetShowCallTimeSeconds() const override { return FShowCallTimeSeconds; }
    void SetShowCallTimeSeconds(bool Value) override { FShowCallTimeSeconds = Value; }
    TOrvoStatementOption GetStatementOption() const override { return FStatementOption; }
    void SetStatementOption(TOrvoStatementOption Value) override { FStatementOption = Value; }
    bool GetSummary() const override { return FSummary; }
    // For the itemised bill this adds _SUMMARY to the file name, after _COMPARATIVE if both are
    // set.
    void SetSummary(bool Value) override { FSummary = Value; }
    bool GetSuppressCumulativeSaving() const override { return FSuppressCumulativeSaving; }
    void SetSuppressCumulativeSaving(bool Value) override { FSuppressCumulativeSaving = Value; }
    INullDateTimePtr GetToDT() const override { return FToDT; }
    // Shares the date object as SetFromDT does. Pass a different object for each end of the
    // period, or a change to one moves both.
    void SetToDT(const INullDateTimePtr& Value) override { FToDT = Value; }
    TLocGroupingType GetLocGroupingType() const override { return FLocGroupingType; }
    void SetLocGroupingType(TLocGroupingType Value) override { FLocGroupingType = Value; }
    bool GetCallCost4Decimals() const override { return FCallCost4Decimals; }
    void SetCallCost4Decimals(bool Value) override { FCallCost4Decimals = Value; }

    // Every property equal, the lists by their entries.
    bool IsEqualTo(ICustReportParameter& Other);

    // The extension and name part AutoGenFileName uses.
    static QString FileExtension(int ReportOptionID);
    // Empty for a report type without a row. The part may start with its own underscore, which
    // AutoGenFileName checks before joining it to the account number.
    QString FileNamePart() const;

private:
    int FReportTypeID = 0, FReportOptionID = 0, FServiceID = 0, FCustID = 0, FCustGroupID = 0, FAccID = 0, FBillID = 0;
    QString FInvNo;
    bool FIsCopyOfInvoice = false, FIncludeArchived = false;
    bool FPrintCallDestination = false, FGroupedByLineNo = false, FComparative = false, FSummary = false,
         FShowCallTimeSeconds = false, FExtension = false, FDontSummarizeData = false, FExludeZeroRated = false,
         FCallCost4Decimals = false;
    TCallsViewToUse FCallsViewToUse = TCallsViewToUse::callsNormal;
    // Null until first read or set. It is made once and not replaced, so a reference handed out
    // stays valid as long as the set lives.
    std::unique_ptr<TOrvoLineAllocationList> FSelectedLineAllocations;
    bool FExcludeBankDepositSlip = false;
    TOrvoStatementOption FStatementOption = TOrvoStatementOption::soPrintAll;
    // Null until GetPrintFrom makes it, so code in this class should go through that getter and
    // not use the field directly.
    INullDateTimePtr FPrintFrom;
    bool FGroupByFrom = false;
    int FLocGroupTypeID = 0;
    bool FSuppressCumulativeSaving = false;
    // Both start as empty pointers; IsEqualTo counts an empty pointer and a held null date as the
    // same.
    INullDateTimePtr FFromDT, FToDT;
    bool FOption = false;
    // Made on demand and kept for the life of the set, like the line allocations.
    std::unique_ptr<TOrvoIDStringList> FSelectedAccountCodes;
    int FAccountTypeID = 0, FGroupServiceID = 0;
    QString FServiceDescription;
    // Holds the customer's number while FAcctNoRead is true; otherwise it is empty and says
    // nothing about the customer.
    QString FAcctNo;
    // Turned on by a completed load in GetAcctNo and off by SetCustID; it covers FCompanyID as
    // well as FAcctNo.
    bool FAcctNoRead = false;
    // 0 in a new set, -1 once SetCustID has run, then the customer's company after GetAcctNo has
    // loaded it.
    int FCompanyID = 0;
    TLocGroupingType FLocGroupingType = TLocGroupingType::lgtFrom;
};

// A request in the report console's queue tree: one parameter set.
#include "platform/ui/ui_GridTree.h"

// Keeps one parameter set for its whole life: SetParams copies values into that set and does not
// adopt the caller's.
class TCustReportElxi : public ui::GridRow {
public:
    // Made on first call.
    ICustReportParameterPtr GetParams();
    // Copies every property of Value into the item's own set.
    void SetParams(const ICustReportParameterPtr& Value);
    QString ParamsToString() const { return QString(); }

private:
    // Null until GetParams makes it, then the same object from there on, so a pointer taken from
    // GetParams sees the values of later SetParams calls. Shared ownership lets such a pointer
    // outlive the row.
    ICustReportParameterPtr FCustReportParameter;
};
