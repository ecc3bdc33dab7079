/*
 * Defines the scoped enumerations shared across the program, a few TSet aliases and some bounded
 * integer types. Each enumeration is declared in a namespace known to Qt's meta-object system,
 * registered there so that its member names can be read as text, and then brought into the global
 * scope. A new enumeration therefore needs a definition, a Q_ENUM_NS line and a using declaration.
 * Values count from 0 in declaration order, so a member inserted in the middle renumbers those
 * after it. The ranges are plain aliases, so the compiler does not enforce their bounds.
 */
#pragma once
// The shared enumerations of the system, their sets and small ranges. Headers
// that need only an enumeration include this one rather than un_Types.h.
#include "core/lists/un_Sets.h"
#include <QObject>

#include <cstdint>
#include <exception>
#include <functional>

// The enumerations live in a namespace only so that their member names are
// available as text; each is re-exported into the global namespace below.
namespace OrvoTypes {
// Gives the namespace the static meta-object in which the Q_ENUM_NS lines below record their
// enumerations. It has to come before them, and moc has to process this header for the names to
// exist at run time.
Q_NAMESPACE

enum class TLoginType { Orvo, Domain };
// Registration follows the definition because the macro names the type. QMetaEnum::fromType then
// turns a value into its member name and back, so renaming a member also changes its text.
Q_ENUM_NS(TLoginType)
enum class TLoginMethod { None, REST, Recapcha };
// The text of a member is its bare name: None here reads the same as None of another enumeration,
// so stored text needs its type known from elsewhere.
Q_ENUM_NS(TLoginMethod)
enum class LoginAttemptResult {
    // Unknown is 0, so a value-initialised result claims neither success nor a cause of failure. A
    // correct password has two results, so a test for PasswordCorrect alone misses the expired
    // case.
    Unknown, PassIncorrect, PasswordCorrect, PasswordCorrectButExpired, InvalidLoginStatus,
    ServiceUnavailable, TimedOut
};
Q_ENUM_NS(LoginAttemptResult)
enum class TOrvoCustMergeType {
    cmtBlank, cmtPostalAddress, cmtStreetAddress, cmtURL, cmtMasterTelNo, cmtOffice, cmtCompany
};
Q_ENUM_NS(TOrvoCustMergeType)
enum class CallTypeGroup { NotSet, Voice, Data, SMS, Other };
Q_ENUM_NS(CallTypeGroup)
enum class BankingDetailsAccessLevel { ReadOnlyPartial, ReadOnlyAll, ReadAndEdit };
Q_ENUM_NS(BankingDetailsAccessLevel)
enum class CtrRptDateRangeType { SalesDate, Both, activeDate };
Q_ENUM_NS(CtrRptDateRangeType)
enum class DBNoteLoadedDegree { NotLoaded, SampleLoaded, FullyLoaded };
Q_ENUM_NS(DBNoteLoadedDegree)
enum class DBNoteUpdateKind { NoUpdate, Append, Overwrite };
Q_ENUM_NS(DBNoteUpdateKind)
enum class RequestEmailReceipts { None, sender, deliveryReports };
Q_ENUM_NS(RequestEmailReceipts)
enum class SelectedSummary { None, All, Some };
Q_ENUM_NS(SelectedSummary)
enum class RenewalType {
    None, SavedContract, UnsavedRenewal, SavedUnmodifiedRenewal, SavedModifiedRenewal, Delete, Other
};
Q_ENUM_NS(RenewalType)
enum class TCallsViewToUse { callsNormal, callsLiveAll, CallsLiveArchiveAll };
Q_ENUM_NS(TCallsViewToUse)
enum class TPrepaidFilter { None, Prepaid, PostPaid };
Q_ENUM_NS(TPrepaidFilter)
enum class TSummaryOption { NoSummary, Summary, SummaryOnly };
Q_ENUM_NS(TSummaryOption)
enum class TModifiedStatus { Unchanged, Inserted, Updated, Deleted };
// Unchanged is 0, so a value-initialised status reports nothing to write.
Q_ENUM_NS(TModifiedStatus)
enum class TOrvoBatch { ByPages, ByReports };
Q_ENUM_NS(TOrvoBatch)
enum class TOrvoBytesFormattedType { Bytes, KBytes, MBytes, GBytes, TBytes };
// Units run from small to large, Bytes being 0 and TBytes 4, so a comparison of two values
// compares their size.
Q_ENUM_NS(TOrvoBytesFormattedType)
enum class TOrvoCustContactType { None, Financial, Main, Billing, All };
Q_ENUM_NS(TOrvoCustContactType)
enum class TOrvoCommsConsoleAction { Email, Fax, Letter, SMS };
Q_ENUM_NS(TOrvoCommsConsoleAction)
enum class TOrvoCustAdjustmentType { Credit, Debit, RD };
Q_ENUM_NS(TOrvoCustAdjustmentType)
enum class TOrvoCustPaymentType {
    BankTransfer, Cash, Cheque, DirectDeposit, PostalOrder, CreditCardVCS, SplitBankTransfer
};
Q_ENUM_NS(TOrvoCustPaymentType)
enum class TOrvoDailyUsageOption { duoCompany, duoService, duoUser };
Q_ENUM_NS(TOrvoDailyUsageOption)
enum class TOrvoReportFileFormat { ffTXT, ffPDF, ffCSV, ffXSLData, ffXSLReport };
Q_ENUM_NS(TOrvoReportFileFormat)
enum class TOrvoGenerationOption { goBillingPeriod, goDateRange };
Q_ENUM_NS(TOrvoGenerationOption)
enum class TOrvoInvoiceType { itInvoice, itCreditNote };
Q_ENUM_NS(TOrvoInvoiceType)
enum class TOrvoOutstandingBalanceOption { oboDebtCollector, oboOwner, oboServicer };
Q_ENUM_NS(TOrvoOutstandingBalanceOption)
enum class TOrvoReportDestination { rdEmail, rdFax, rdPrinter, rdScreen, rdFile };
Q_ENUM_NS(TOrvoReportDestination)
enum class TOrvoServiceType { stInbound, stOutbound };
Q_ENUM_NS(TOrvoServiceType)
enum class TOrvoStatementOption { soPrintAll, soPrintFrom, soPrintCurrent };
Q_ENUM_NS(TOrvoStatementOption)
enum class TOrvoSummaryLevel { slService, slReason, slOffice, slOwner, slNone };
// The empty choice comes last here: slNone is 4, and a value-initialised level is slService.
Q_ENUM_NS(TOrvoSummaryLevel)
enum class TOrvoTransPaymentTypes { tltDirectDebits, tltInvoices };
Q_ENUM_NS(TOrvoTransPaymentTypes)
enum class TOrvoViewLinesOption { vloAllInbound, vloAllOutbound, vloAssigned, vloUnassigned };
Q_ENUM_NS(TOrvoViewLinesOption)
enum class TOrvoViewAssignedLinesOption { valoNone, valoAssigned, valoUnAssigned, valoAll };
Q_ENUM_NS(TOrvoViewAssignedLinesOption)
enum class TOrvoYesNoBoth { ynbYes, ynbNo, ynbBoth };
Q_ENUM_NS(TOrvoYesNoBoth)
// True, false and null are spelled with a trailing underscore: "false" is a
// keyword and True is a common platform macro.
enum class TOrvoYesNoNone { True_, False_, Null_ };
// True_ is 0 and False_ is 1, so a cast from bool gives the opposite answer and a
// value-initialised variable means True_, not Null_. Convert by name.
Q_ENUM_NS(TOrvoYesNoNone)
enum class TOrvoYesNoBothNone { ynbnNone, ynbnYes, ynbnNo, ynbnBoth };
// Shifted by one against TOrvoYesNoBoth, because the empty choice comes first: yes is 0 there and
// 1 here. Convert between the two by name, not by number.
Q_ENUM_NS(TOrvoYesNoBothNone)
enum class TOrvoProfBaseDataType {
    pdtNone, pdtLogical, pdtNumber, pdtText, pdtDate, pdtRecurringDate, pdtList, pdtNameAndEmail
};
Q_ENUM_NS(TOrvoProfBaseDataType)
enum class TDateTimeUnit { dtuYear, dtuMonth, dtuDay, dtuHour, dtuMin, dtuSec };
// The order from coarse to fine matters: the day-and-finer range below is expressed by its two
// ends, so a unit placed between dtuDay and dtuSec would become part of it.
Q_ENUM_NS(TDateTimeUnit)
enum class TOrvoSavingsAnalysisFormat { safCumulativeSavings, safPerContractBilling, safPerContractSavings };
Q_ENUM_NS(TOrvoSavingsAnalysisFormat)
enum class TOrvoOwnerFilter { ofInternal, ofDealer, ofAll };
Q_ENUM_NS(TOrvoOwnerFilter)
enum class TCurrentBeforeAfter { tcbaCurrent, tcbaBefore, tcbsAfter };
Q_ENUM_NS(TCurrentBeforeAfter)
enum class TStockReportType { srtStockReorder, srtInterOfficeStockDistribution };
Q_ENUM_NS(TStockReportType)
enum class TDeprecatedTaskSubCatInclusionLevel {
    dtscAll, dtscNonDeprecated, dtscNonDeprecatedAndWithActiveTasks
};
Q_ENUM_NS(TDeprecatedTaskSubCatInclusionLevel)
enum class TContractAllocType { None, Line, Hardware };
Q_ENUM_NS(TContractAllocType)
enum class TLineViewFilterType { None, Line, Grouping, TriggerNo };
Q_ENUM_NS(TLineViewFilterType)
enum class TSourceDestDealerRelationship {
    // The two directions mirror each other: when source and destination change places, value 1
    // becomes 2 and 2 becomes 1, while sddrNone stays as it is.
    sddrNone, sddrSourceIsDealerForDest, sddrDestIsDealerForSource
};
Q_ENUM_NS(TSourceDestDealerRelationship)
enum class TViewPermFilterField { Description, SecurityId };
Q_ENUM_NS(TViewPermFilterField)

} // namespace OrvoTypes

using OrvoTypes::BankingDetailsAccessLevel;
using OrvoTypes::CallTypeGroup;
using OrvoTypes::CtrRptDateRangeType;
using OrvoTypes::DBNoteLoadedDegree;
using OrvoTypes::DBNoteUpdateKind;
using OrvoTypes::LoginAttemptResult;
using OrvoTypes::RenewalType;
using OrvoTypes::RequestEmailReceipts;
using OrvoTypes::SelectedSummary;
using OrvoTypes::TCallsViewToUse;
using OrvoTypes::TContractAllocType;
using OrvoTypes::TCurrentBeforeAfter;
using OrvoTypes::TDateTimeUnit;
using OrvoTypes::TDeprecatedTaskSubCatInclusionLevel;
using OrvoTypes::TLineViewFilterType;
using OrvoTypes::TLoginMethod;
using OrvoTypes::TLoginType;
using OrvoTypes::TModifiedStatus;
using OrvoTypes::TOrvoBatch;
using OrvoTypes::TOrvoBytesFormattedType;
using OrvoTypes::TOrvoCommsConsoleAction;
using OrvoTypes::TOrvoCustAdjustmentType;
using OrvoTypes::TOrvoCustContactType;
using OrvoTypes::TOrvoCustMergeType;
using OrvoTypes::TOrvoCustPaymentType;
using OrvoTypes::TOrvoDailyUsageOption;
using OrvoTypes::TOrvoGenerationOption;
using OrvoTypes::TOrvoInvoiceType;
using OrvoTypes::TOrvoOutstandingBalanceOption;
using OrvoTypes::TOrvoOwnerFilter;
using OrvoTypes::TOrvoProfBaseDataType;
using OrvoTypes::TOrvoReportDestination;
using OrvoTypes::TOrvoReportFileFormat;
using OrvoTypes::TOrvoSavingsAnalysisFormat;
using OrvoTypes::TOrvoServiceType;
using OrvoTypes::TOrvoStatementOption;
using OrvoTypes::TOrvoSummaryLevel;
using OrvoTypes::TOrvoTransPaymentTypes;
using OrvoTypes::TOrvoViewAssignedLinesOption;
using OrvoTypes::TOrvoViewLinesOption;
using OrvoTypes::TOrvoYesNoBoth;
using OrvoTypes::TOrvoYesNoBothNone;
using OrvoTypes::TOrvoYesNoNone;
using OrvoTypes::TPrepaidFilter;
using OrvoTypes::TSourceDestDealerRelationship;
using OrvoTypes::TStockReportType;
using OrvoTypes::TSummaryOption;
using OrvoTypes::TViewPermFilterField;

using TOrvoCustMergeTypes = TSet<TOrvoCustMergeType>;
using TOrvoGenerationOptionSet = TSet<TOrvoGenerationOption>;
using TOrvoServiceTypeSet = TSet<TOrvoServiceType>;

// The day-and-finer part of TDateTimeUnit (dtuDay .. dtuSec).
using TDayDateTimeUnit = TDateTimeUnit;
// Lower end, inclusive, with value 2. The alias is the same type as TDateTimeUnit, so dtuMonth (1)
// still compiles where a day unit is wanted and has to be rejected by comparison.
constexpr TDateTimeUnit TDayDateTimeUnitLow = TDateTimeUnit::dtuDay;
// Upper end, inclusive, with value 5, so the range covers four units.
constexpr TDateTimeUnit TDayDateTimeUnitHigh = TDateTimeUnit::dtuSec;

// Debit-order day of the month, -1 .. 255.
using TDebitOrderDayOfMonth = std::int16_t;
// Chunk size of the attachment transfers, 1024 .. 2147483647.
using TBlobChunkSizeRange = std::int32_t;
// The compiler accepts 1023 or a negative number as a chunk size, so code that takes one has to
// compare it with this bound.
constexpr TBlobChunkSizeRange TBlobChunkSizeRangeLow = 1024;
// The largest std::int32_t, so no value of the type can exceed it. Adding to a chunk size near
// this bound needs a wider type, or the sum overflows.
constexpr TBlobChunkSizeRange TBlobChunkSizeRangeHigh = 2147483647;

using TOrvoExceptionEvent = std::function<void(QObject* sender, const std::exception& E)>;
