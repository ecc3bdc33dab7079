/*
 * Keeps the choices of a report request, compares and copies them, and builds the output file
 * name. The two selection lists and the print-from date are made on first read, so those getters
 * can change the object and are not const. The customer ID drives a small cache: setting it drops
 * the account number and company, and reading the account number loads both again. File naming
 * goes through that same cache, then adds the report type's part, the service and an extension
 * chosen by the report option.
 */
#include "un_CustReportParameter.h"
#include "contracts/leases/un_LineAllocation.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/functions/un_functions.h"
#include "core/lists/un_IDStringList.h"
#include "customers/record/un_Customers.h"
#include "reporting/base/un_CustReportTypes.h"

namespace {

// A date the set does not hold counts as a null date.
bool SameDate(const INullDateTimePtr& A, const INullDateTimePtr& B)
{
    // With one pointer missing, the other side must hold a null date to match. With both missing,
    // held is itself empty and the dates count as equal.
    if (!A || !B) {
        const INullDateTimePtr& held = A ? A : B;
        return !held || held->GetIsNull();
    }
    return A->CompareTo(B) == 0;
}

// Order counts: IDs 1, 2 against 2, 1 are different. Just the IDs are compared, not the items'
// other data.
bool SameAllocations(const TOrvoLineAllocationList& A, const TOrvoLineAllocationList& B)
{
    // Equal counts keep the index within both lists in the loop below.
    if (A.Count() != B.Count())
        return false;
    for (int i = 0; i < A.Count(); ++i)
        if (A.GetItem(i)->GetID() != B.GetItem(i)->GetID())
            return false;
    return true;
}

// Matches on ID and description together, so a changed description under the same ID makes the
// lists differ.
bool SameIDStrings(const TOrvoIDStringList& A, const TOrvoIDStringList& B)
{
    if (A.Count() != B.Count())
        return false;
    for (int i = 0; i < A.Count(); ++i)
        if (A.GetObjectID(i) != B.GetObjectID(i) || A.GetDescriptionValue(i) != B.GetDescriptionValue(i))
            return false;
    return true;
}

} // namespace

// Constructor and destructor are defined here, where both list headers are included, because the
// unique_ptr members need the complete list types to delete them.
TCustReportParameter::TCustReportParameter() = default;
TCustReportParameter::~TCustReportParameter() = default;

void TCustReportParameter::SetCustID(int Value)
{
    FCustID = Value;
    FAcctNo.clear();
    FAcctNoRead = false;
    // -1 stands until GetAcctNo loads the customer; GetCompanyID itself does not load.
    FCompanyID = -1;
}

QString TCustReportParameter::GetAcctNo()
{
    if (FCustID < 0)
        return QString();
    // A flag marks the cache, not a test for an empty string, so a customer whose number is empty
    // is not loaded again on each call.
    if (!FAcctNoRead) {
        auto customer = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustomer>();
        customer->Load(FCustID);
        FAcctNo = customer->GetAcctNo();
        FCompanyID = customer->GetCompanyID();
        // Set last, so an exception from the load leaves the cache unread and the next call tries
        // again.
        FAcctNoRead = true;
    }
    return FAcctNo;
}

INullDateTimePtr TCustReportParameter::GetPrintFrom()
{
    if (!FPrintFrom)
        FPrintFrom = std::make_shared<TNullDateTime>();
    return FPrintFrom;
}

TOrvoLineAllocationList& TCustReportParameter::GetSelectedLineAllocations()
{
    if (!FSelectedLineAllocations)
        FSelectedLineAllocations = std::make_unique<TOrvoLineAllocationList>();
    return *FSelectedLineAllocations;
}

void TCustReportParameter::SetSelectedLineAllocations(const TOrvoLineAllocationList& Value)
{
    // Passing back the reference from GetSelectedLineAllocations does nothing, instead of
    // assigning the list to itself. Before the list exists the pointer is null and matches no
    // argument, so the getter makes the list first.
    if (&Value != FSelectedLineAllocations.get())
        GetSelectedLineAllocations().Assign(Value);
}

TOrvoIDStringList& TCustReportParameter::GetSelectedAccountCodes()
{
    if (!FSelectedAccountCodes)
        FSelectedAccountCodes = std::make_unique<TOrvoIDStringList>();
    return *FSelectedAccountCodes;
}

void TCustReportParameter::SetSelectedAccountCodes(const TOrvoIDStringList& Value)
{
    if (&Value != FSelectedAccountCodes.get())
        GetSelectedAccountCodes().Assign(Value);
}

bool TCustReportParameter::IsEqualTo(ICustReportParameter& Other)
{
    // The order matters: GetAcctNo runs on both sides before GetCompanyID, so for a loaded
    // customer the company compared is the real one, not the -1 SetCustID leaves. The chain stops
    // at the first difference, so unequal customer IDs cost no load.
    return GetReportOptionID() == Other.GetReportOptionID() && GetReportTypeID() == Other.GetReportTypeID()
        && GetCustGroupID() == Other.GetCustGroupID() && GetCustID() == Other.GetCustID() && GetAcctNo() == Other.GetAcctNo()
        && GetCompanyID() == Other.GetCompanyID() && GetBillID() == Other.GetBillID() && GetInvNo() == Other.GetInvNo()
        && GetIsCopyOfInvoice() == Other.GetIsCopyOfInvoice() && GetIncludeArchived() == Other.GetIncludeArchived()
        && SameDate(GetPrintFrom(), Other.GetPrintFrom())
        && SameAllocations(GetSelectedLineAllocations(), Other.GetSelectedLineAllocations())
        && SameIDStrings(GetSelectedAccountCodes(), Other.GetSelectedAccountCodes()) && GetAccID() == Other.GetAccID()
        && GetAccountTypeID() == Other.GetAccountTypeID() && GetCallsViewToUse() == Other.GetCallsViewToUse()
        && GetComparative() == Other.GetComparative() && GetDontSummarizeData() == Other.GetDontSummarizeData()
        && GetExludeZeroRated() == Other.GetExludeZeroRated() && GetExcludeBankDepositSlip() == Other.GetExcludeBankDepositSlip()
        && GetExtension() == Other.GetExtension() && SameDate(GetFromDT(), Other.GetFromDT())
        && GetGroupByFrom() == Other.GetGroupByFrom() && GetGroupedByLineNo() == Other.GetGroupedByLineNo()
        && GetGroupServiceID() == Other.GetGroupServiceID() && GetLocGroupTypeID() == Other.GetLocGroupTypeID()
        && GetOption() == Other.GetOption() && GetPrintCallDestination() == Other.GetPrintCallDestination()
        && GetServiceDescription() == Other.GetServiceDescription() && GetServiceID() == Other.GetServiceID()
        && GetShowCallTimeSeconds() == Other.GetShowCallTimeSeconds() && GetStatementOption() == Other.GetStatementOption()
        && GetSummary() == Other.GetSummary() && GetSuppressCumulativeSaving() == Other.GetSuppressCumulativeSaving()
        && SameDate(GetToDT(), Other.GetToDT()) && GetLocGroupingType() == Other.GetLocGroupingType()
        && GetCallCost4Decimals() == Other.GetCallCost4Decimals();
}

QString TCustReportParameter::FileExtension(int ReportOptionID)
{
    switch (ReportOptionID) {
    case 2: case 3: case 4: case 5: case -99999:
        return QStringLiteral("pdf");
    case 6:
        return QStringLiteral("csv");
    // Option 0, the value of a new set, ends here.
    default:
        return QStringLiteral("txt");
    }
}

QString TCustReportParameter::FileNamePart() const
{
    const TCustReportTypeRow* row = FindCustReportType(FReportTypeID);
    if (!row)
        return QString();
    const QString part = QString::fromLatin1(row->FileNamePart);
    // The suffixes stack in this order: both flags set give the part followed by
    // _COMPARATIVE_SUMMARY. For other report types the two flags leave the name alone.
    if (row->Type == TCustReportType::ItemisedBill)
        return part + (FComparative ? QStringLiteral("_COMPARATIVE") : QString()) + (FSummary ? QStringLiteral("_SUMMARY") : QString());
    return part;
}

QString TCustReportParameter::AutoGenFileName()
{
    // Account number, the report type's part, then the service: "ACM001_top_calls_Voice.csv".
    QString base = GetAcctNo();
    QString part = FileNamePart();
    // Adds a separator when both sides have text and the part brings none: ACM001 and top_calls
    // give ACM001_top_calls, while _top_calls gets no second underscore.
    if (!part.isEmpty() && !part.startsWith(QLatin1Char('_')) && !base.isEmpty())
        part.prepend(QLatin1Char('_'));
    base += part;
    // Without account number and part the service stands alone: Voice, not _Voice.
    if (!FServiceDescription.isEmpty())
        base += (base.isEmpty() ? QString() : QStringLiteral("_")) + FServiceDescription;
    if (base.isEmpty())
        base = QStringLiteral("report");
    return fn::GetTmpFileName(base + QLatin1Char('.') + FileExtension(FReportOptionID));
}

void CopyCustReportParameter(ICustReportParameter& Source, ICustReportParameter& Dest)
{
    Dest.SetPrintFrom(Source.GetPrintFrom());
    Dest.SetSelectedLineAllocations(Source.GetSelectedLineAllocations());
    Dest.SetSelectedAccountCodes(Source.GetSelectedAccountCodes());
    Dest.SetAccID(Source.GetAccID());
    Dest.SetAccountTypeID(Source.GetAccountTypeID());
    Dest.SetBillID(Source.GetBillID());
    Dest.SetCallsViewToUse(Source.GetCallsViewToUse());
    Dest.SetComparative(Source.GetComparative());
    Dest.SetCustGroupID(Source.GetCustGroupID());
    // The account number and company have no setters. A TCustReportParameter as Dest drops its own
    // here and reads them again on its next GetAcctNo.
    Dest.SetCustID(Source.GetCustID());
    Dest.SetDontSummarizeData(Source.GetDontSummarizeData());
    Dest.SetExcludeBankDepositSlip(Source.GetExcludeBankDepositSlip());
    Dest.SetExtension(Source.GetExtension());
    // A TCustReportParameter keeps this pointer, so both sets then share one date object, unlike
    // PrintFrom, which is assigned into Dest's own.
    Dest.SetFromDT(Source.GetFromDT());
    Dest.SetGroupByFrom(Source.GetGroupByFrom());
    Dest.SetGroupedByLineNo(Source.GetGroupedByLineNo());
    Dest.SetGroupServiceID(Source.GetGroupServiceID());
    Dest.SetIncludeArchived(Source.GetIncludeArchived());
    Dest.SetInvNo(Source.GetInvNo());
    Dest.SetIsCopyOfInvoice(Source.GetIsCopyOfInvoice());
    Dest.SetLocGroupTypeID(Source.GetLocGroupTypeID());
    Dest.SetOption(Source.GetOption());
    Dest.SetPrintCallDestination(Source.GetPrintCallDestination());
    Dest.SetReportOptionID(Source.GetReportOptionID());
    Dest.SetReportTypeID(Source.GetReportTypeID());
    Dest.SetServiceDescription(Source.GetServiceDescription());
    Dest.SetServiceID(Source.GetServiceID());
    Dest.SetShowCallTimeSeconds(Source.GetShowCallTimeSeconds());
    Dest.SetStatementOption(Source.GetStatementOption());
    Dest.SetSummary(Source.GetSummary());
    Dest.SetSuppressCumulativeSaving(Source.GetSuppressCumulativeSaving());
    Dest.SetToDT(Source.GetToDT());
}

ICustReportParameterPtr TCustReportElxi::GetParams()
{
    if (!FCustReportParameter)
        FCustReportParameter = std::make_shared<TCustReportParameter>();
    return FCustReportParameter;
}

void TCustReportElxi::SetParams(const ICustReportParameterPtr& Value)
{
    // Calling GetParams in the test also makes the row's own set, so the dereference below is
    // valid. A null Value, or the row's own set, changes nothing.
    if (Value && Value != GetParams())
        CopyCustReportParameter(*Value, *FCustReportParameter);
}
