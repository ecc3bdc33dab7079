#pragma once
// The amounts the ROC and LOE lists propose and the request document they
// send, as plain functions over small records, shared by the frames, the
// window and their tests.
//
//   TRocInput in{.MonthlyCharge = 100, .PerMonth = true, .RemainingShown = 3, .Notice = 1, .Bill = TRocBill::Yes};
//   TRocAmounts a = CalculateRocAmounts(in);     // 3 months, 300.00
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"

#include <QString>
#include <optional>
#include <vector>

namespace RocLoeText {
inline const QString NoBillReason = QStringLiteral("ROC: No Bill Reason MUST be selected.");
inline const QString NoDisconReason = QStringLiteral("ROC: Discon Reason MUST be selected.");
inline const QString NoLoeReason = QStringLiteral("LOE Reason MUST be selected.");
inline const QString NoGrouping = QStringLiteral("LOE: A Grouping MUST be selected.");
inline const QString NothingToProcess = QStringLiteral("No ROC or LOE to process.");
inline const QString NothingToQuote = QStringLiteral("No ROC or LOE to generate quote(s).");
inline const QString AfterBillingOnly = QStringLiteral("ROC and LOE may only be done after billing");
inline const QString EmptyFile = QStringLiteral("Error -- Cannot save empty files!");
} // namespace RocLoeText

// The "Bill?" choice; the ordinals are the entries' positions ("Yes", "No", "-").
enum class TRocBill { Yes = 0, No = 1, None = 2 };

// CPA accounts are charged at most this many months, unless the notice is longer.
inline constexpr int CpaMaxMonthsCharged = 24;

// Whole lapsed months: the ceiling of the decimal months rounded to two decimals.
int RocLapsedMonths(rtl::TDateTime Activate, rtl::TDateTime Discon);
// The remaining months shown: one less than the raw count when above one.
int RocRemainingShown(int RawRemaining);
// The notice months of a notice period in days.
int NoticeMonthsOfDays(int Days);

struct TRocInput {
    rtl::Currency MonthlyCharge;
    bool PerMonth = true;
    int RemainingShown = 0;
    int Notice = 0;
    bool IsCPA = false;
    TRocBill Bill = TRocBill::None;
};
struct TRocAmounts {
    int MonthsCharged = 0;
    rtl::Currency DefaultRoc;
    rtl::Currency OverrideAmount;
};
// Amounts rounded to cents, so that the total and the document agree.
TRocAmounts CalculateRocAmounts(const TRocInput& In);

// ---- the request document

struct TRocRequestItem {
    int ServiceId = -1, ContractId = -1, ContractLeaseId = -1;
    bool Cancel = false, BillRoc = false;
    rtl::Currency Charge;
    int MonthsCharged = 0;
    rtl::Currency MonthlyCharge;
    int ChargeStockId = -1;
    bool PerMonth = false;
};
struct TRocRequest {
    int ReasonId = -1, DisconReasonId = -1;
    rtl::TDateTime DisconDateTime = 0;
    std::vector<TRocRequestItem> Items;
};
struct TLoeRequestItem {
    int ServiceId = -1, InventoryId = -1;
    bool BillLoe = false, WriteOff = false;
    rtl::Currency Charge;
};
struct TLoeRequest {
    int ReasonId = -1, WriteOffDestCustId = -1;
    QString WriteOffEntityName;
    std::vector<TLoeRequestItem> Items;
};
struct TRocLoeRequest {
    int CustId = -1, ContactId = -1;
    std::optional<TLoeRequest> Loe;   // present only with chosen rows
    std::optional<TRocRequest> Roc;
};

// "0.00": a point, no grouping.
QString RequestAmountText(rtl::Currency Value);
// The date alone at midnight, else "yyyy/MM/dd HH:mm:ss".
QString RequestDateTimeText(rtl::TDateTime Value);
// The document: version 1.0, one element per line, two-space indents,
// attributes in their order, empty elements closed in place; texts escaped.
QString RocLoeRequestXml(const TRocLoeRequest& Request);
