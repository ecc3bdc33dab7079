#pragma once
// Shared enumerations, small records and helpers that travel between forms,
// domain objects, reports and the database.
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/StringList.h"
#include "core/lists/un_ItemList.h"
#include "core/domain/un_NullDateTime.h"
#include "core/lists/un_Sets.h"
#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

class QListWidget;
class QTreeWidget;
class QTreeWidgetItem;

// The enumerations live in a namespace only so that their member names are
// available as text; each is re-exported into the global namespace below.
namespace OrvoTypes {
Q_NAMESPACE

enum class TLoginType { Orvo, Domain };
Q_ENUM_NS(TLoginType)
enum class TLoginMethod { None, REST, Recapcha };
Q_ENUM_NS(TLoginMethod)
enum class LoginAttemptResult {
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
Q_ENUM_NS(TModifiedStatus)
enum class TOrvoBatch { ByPages, ByReports };
Q_ENUM_NS(TOrvoBatch)
enum class TOrvoBytesFormattedType { Bytes, KBytes, MBytes, GBytes, TBytes };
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
Q_ENUM_NS(TOrvoYesNoNone)
enum class TOrvoYesNoBothNone { ynbnNone, ynbnYes, ynbnNo, ynbnBoth };
Q_ENUM_NS(TOrvoYesNoBothNone)
enum class TOrvoProfBaseDataType {
    pdtNone, pdtLogical, pdtNumber, pdtText, pdtDate, pdtRecurringDate, pdtList, pdtNameAndEmail
};
Q_ENUM_NS(TOrvoProfBaseDataType)
enum class TDateTimeUnit { dtuYear, dtuMonth, dtuDay, dtuHour, dtuMin, dtuSec };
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
constexpr TDateTimeUnit TDayDateTimeUnitLow = TDateTimeUnit::dtuDay;
constexpr TDateTimeUnit TDayDateTimeUnitHigh = TDateTimeUnit::dtuSec;

// Debit-order day of the month, -1 .. 255.
using TDebitOrderDayOfMonth = std::int16_t;
// Chunk size of the attachment transfers, 1024 .. 2147483647.
using TBlobChunkSizeRange = std::int32_t;
constexpr TBlobChunkSizeRange TBlobChunkSizeRangeLow = 1024;
constexpr TBlobChunkSizeRange TBlobChunkSizeRangeHigh = 2147483647;

using TOrvoExceptionEvent = std::function<void(QObject* sender, const std::exception& E)>;

// -1 null, 0 false, 1 true.
struct TNullBoolean {
    std::int8_t Value = 0;
    constexpr TNullBoolean() = default;
    constexpr TNullBoolean(int v) : Value(std::int8_t(v)) {}
    constexpr operator int() const { return Value; }
    constexpr bool ToBoolean() const { return Value == 1; }
    static constexpr TNullBoolean FromBoolean(bool b) { return TNullBoolean(b ? 1 : 0); }
    constexpr bool IsNull() const { return Value == -1; }
};

struct TContractOutTariffTypeRec {
    int id = 0;
    int contractID = 0;
    int tariffTypeID = 0;
    QString activeDate;
    QString disconDate;
    bool discountApplyToItemised = false;
    double packageDiscount = 0;
    double usageDiscount = 0;
    int tariffTypeIdAlternate = 0;
    double usageDiscountAlternative = 0;
    double channelManagementFeeDiscount = 0;
    double VATrate = 0;
};

struct TStockSelectionFilter {
    SelectedSummary AllStockSelectedState = SelectedSummary::None;
    QList<int> SelectedStockGroupIDs;
    QList<int> SelectedStockIDs;
};

struct TCustBillInvoiceTotals {
    rtl::Currency TotQty;
    rtl::Currency TotPrice;
    rtl::Currency TotVAT;
    rtl::Currency GrandTotal;
};

struct TMergeStockRow {
    int mscStockID = 0;
    QString mscDescription;
    QString mscGroup;
};

struct TIdNumValidation {
    QString Message;                  // empty when the number is valid
    std::uint8_t Gender = 255;
    rtl::TDateTime Birthday;
    std::uint8_t ResidentType = 255;
};

struct TOrvoComputerInfo {
    QString Manufacturer;
    QString Model;
    QString SerialNo;
};

struct TSalesIndicator {
    int id = 0;
    QString Description;
    QColor Colour;
};

// 9999-12-31 23:59:59.999: the start value when the earliest of several dates is sought.
inline const rtl::TDateTime MaxDate{2958465.0 + 86399999.0 / 86400000.0};

// Payment enumerations and their database codes; unknown values raise rtl::EConvertError.
int CustAdjustmentTypeToInt(TOrvoCustAdjustmentType Value);
TOrvoCustAdjustmentType IntToCustAdjustmentType(int Value);
int CustPaymentTypeToInt(TOrvoCustPaymentType Value);
TOrvoCustPaymentType IntToCustPaymentType(int Value);

QString JoinIntArray(const QList<int>& Values, QChar Separator);

// Checks a 13-digit personal ID number. `Today` decides the century of the
// birthday: the later century unless that puts the birthday after today.
void ValidateIdNumber(const QString& IdNumber, TIdNumValidation& Result,
                      rtl::TDateTime Today = rtl::Date());

// A table of text cells; bound errors raise EStrTblException.
class TStringTable {
public:
    explicit TStringTable(int AColCount = 0);

    void Clear();
    void Add(const QStringList& Items);
    void Add(const rtl::TStringList& Items);

    QString GetStrings(int Col, int Row) const;
    void SetStrings(int Col, int Row, const QString& Value);
    int GetColCount() const { return FColCount; }
    void SetColCount(int Value);
    int GetRowCount() const { return FRowCount; }
    bool IsEmpty() const { return FRowCount == 0; }

    void GetCol(int Col, rtl::TStringList& Dest) const;
    void GetRow(int Row, rtl::TStringList& Dest) const;

    void AssignTo(QTreeWidget* Dest) const;
    void AssignTo(TStringTable& Dest) const;
    void AssignTo(rtl::TStringList& Dest) const;

    std::function<void()> OnChange;

private:
    void CheckCol(int Col) const;
    void CheckRow(int Row) const;
    void Changed();

    std::vector<QStringList> FStrings;
    int FColCount = 0;
    int FRowCount = 0;
};

class TOrvoFinancialSummaryRec {
public:
    int AccID = 0;
    bool ShowDetail = false;
};

class TOrvoFinancialSummaryRecList {
public:
    TOrvoFinancialSummaryRec* Add();
    void Assign(const TOrvoFinancialSummaryRecList& Source);
    void Clear() { FItems.clear(); }
    int Count() const { return int(FItems.size()); }
    void Delete(int Index);
    int IndexOf(int AccID) const;
    TOrvoFinancialSummaryRec* GetItem(int Index) const;
    // The AccIDs joined by "," for an SQL "in" list.
    QString IncludeString() const;

private:
    std::vector<std::unique_ptr<TOrvoFinancialSummaryRec>> FItems;
};

// ---- light list items (ID, description, selected flag) with their own fields.
// Each Assign runs the base item's assignment first, then copies the item's own
// fields when the source is of the same class.

#define ORVO_ITEM_PROPERTY(Type, Name)                                          \
public:                                                                        \
    Type Get##Name() const { return F##Name; }                                 \
    void Set##Name(const Type& Value) { F##Name = Value; }                     \
private:                                                                       \
    Type F##Name{};

class TOrvoGroupItem : public TOrvoItem {
    ORVO_ITEM_PROPERTY(int, GroupID)
public:
    // Only another group item is taken over; any other source changes nothing.
    void Assign(const TOrvoItem& Source) override;
    void Assign(QTreeWidgetItem& Row) override;
};

// A list-view row shows the time stamp in its first sub-item.
class TOrvoStatus : public TOrvoItem {
    ORVO_ITEM_PROPERTY(rtl::TDateTime, Timestamp)
public:
    void Assign(const TOrvoItem& Source) override;
    void Assign(QTreeWidgetItem& Row) override;
    void AssignTo(QTreeWidgetItem& Row) const override;
};
class TOrvoStatusList : public TOrvoItemList {
public:
    TOrvoStatusList();
};

class TOrvoViewPermItem : public TOrvoItem {
    ORVO_ITEM_PROPERTY(bool, TestDatabaseOnly)
public:
    using TOrvoItem::Assign;
    void Assign(const TOrvoItem& Source) override;
};

class TOrvoCustTypeItem : public TOrvoItem {
    ORVO_ITEM_PROPERTY(bool, EngagementDateApplicable)
public:
    using TOrvoItem::Assign;
    void Assign(const TOrvoItem& Source) override;
};
class TOrvoCustTypeList : public TOrvoItemList {
public:
    TOrvoCustTypeList();
};

class TOrvoCustTaskFilter : public TOrvoItem {
    ORVO_ITEM_PROPERTY(bool, Enabled)
    ORVO_ITEM_PROPERTY(int, TaskSubCategoryID)
public:
    using TOrvoItem::Assign;
    void Assign(const TOrvoItem& Source) override;
};
class TOrvoCustTaskFilterList : public TOrvoItemList {
public:
    TOrvoCustTaskFilterList();
    using TOrvoItemList::AssignTo;
    // Caption = description, one sub-item = the sub-category ID, checked = Enabled.
    void AssignTo(QTreeWidget& ListView) const override;
    // A check list: one line each with the sub-category ID as its data.
    void AssignTo(QListWidget& CheckList) const;
};

// MinCDT and MaxCDT are created empty on first read.
class TOrvoStatistic : public TOrvoItem {
    ORVO_ITEM_PROPERTY(int, LineCount)
    ORVO_ITEM_PROPERTY(int, CustomerCount)
public:
    INullDateTimePtr GetMinCDT() const;
    INullDateTimePtr GetMaxCDT() const;
    using TOrvoItem::Assign;
    void Assign(const TOrvoItem& Source) override;
    // Adds four columns: MinCDT, MaxCDT, LineCount, CustomerCount.
    void AssignTo(QTreeWidgetItem& Row) const override;
    using TOrvoItem::AssignTo;
    void AssignTo(ui::TreeItem& Item) const override;   // the same four as column texts

private:
    mutable INullDateTimePtr FMinCDT;
    mutable INullDateTimePtr FMaxCDT;
};
class TOrvoStatisticList : public TOrvoItemList {
public:
    TOrvoStatisticList();
    using TOrvoItemList::AssignTo;
    void AssignTo(QTreeWidget& ListView) const override;
};

class TOrvoCustClash : public TOrvoItem {
    ORVO_ITEM_PROPERTY(QString, AcctNo)
    ORVO_ITEM_PROPERTY(QString, AcctName)
    ORVO_ITEM_PROPERTY(QString, OwnerName)
    ORVO_ITEM_PROPERTY(QString, AcctStatus)
    ORVO_ITEM_PROPERTY(rtl::TDateTime, LastContactDate)
    ORVO_ITEM_PROPERTY(QString, Office)
    ORVO_ITEM_PROPERTY(QColor, CustColour)
public:
    using TOrvoItem::Assign;
    // Copies everything but CustColour.
    void Assign(const TOrvoItem& Source) override;
    void AssignTo(QTreeWidgetItem& Row) const override;
};
class TOrvoCustClashList : public TOrvoItemList {
public:
    TOrvoCustClashList();
};

class TOrvoProfDataTypeInfo : public TOrvoItem {
    ORVO_ITEM_PROPERTY(int, BaseTypeID)
public:
    using TOrvoItem::Assign;
    void Assign(const TOrvoItem& Source) override;
};
class TOrvoProfDataTypeInfoList : public TOrvoItemList {
public:
    TOrvoProfDataTypeInfoList();
    using TOrvoItemList::AssignTo;
    // One line per item: the description, with the ID in the line's object slot.
    void AssignTo(rtl::TStringList& Strings) const override;
};

class TOrvoCustPABXTechItem : public TOrvoItem {
    ORVO_ITEM_PROPERTY(QString, Supplier)
    ORVO_ITEM_PROPERTY(int, SupplierID)
public:
    using TOrvoItem::Assign;
    void Assign(const TOrvoItem& Source) override;
};
class TOrvoCustPABXTechList : public TOrvoItemList {
public:
    TOrvoCustPABXTechList();
    using TOrvoItemList::AssignTo;
    // One column: the description and ID; two: the supplier and supplier ID,
    // then the description with the ID as a sub-item.
    void AssignTo(QTreeWidget& ListView) const override;
};

class TOrvoLineRenewalItem : public TOrvoItem {
    ORVO_ITEM_PROPERTY(rtl::TDateTime, RenewalDate)
public:
    using TOrvoItem::Assign;
    void Assign(const TOrvoItem& Source) override;
};
class TOrvoLineRenewalList : public TOrvoItemList {
public:
    TOrvoLineRenewalList();
    using TOrvoItemList::Assign;
    // From another renewal list: resized to its count, then item by item.
    void Assign(const TOrvoItemList& Source) override;
    using TOrvoItemList::AssignTo;
    // Caption = the renewal date, data = the ID.
    void AssignTo(QTreeWidget& ListView) const override;
};

class TOrvoBasicEmailItem : public TOrvoItem {
    ORVO_ITEM_PROPERTY(QString, Name)
    ORVO_ITEM_PROPERTY(QString, EmailAddress)
public:
    using TOrvoItem::Assign;
    void Assign(const TOrvoItem& Source) override;
    // Sets the other item's ID, Name and EmailAddress.
    void AssignTo(TOrvoBasicEmailItem& Dest) const;
    // Data = the item itself (a pointer, not an ID), caption = Name, one sub-item = EmailAddress.
    void AssignTo(QTreeWidgetItem& Row) const override;
};
class TOrvoBasicEmailList : public TOrvoItemList {
public:
    TOrvoBasicEmailList();
    using TOrvoItemList::Assign;
    void Assign(const TOrvoItemList& Source) override;
    using TOrvoItemList::AssignTo;
    void AssignTo(QTreeWidget& ListView) const override;
    // Removes every item with that ID.
    void DeleteItemByID(int ID);
    // The addresses joined by ";".
    QString ItemsToString() const;
};

#undef ORVO_ITEM_PROPERTY
