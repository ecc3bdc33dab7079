/*
 * Works out the cancellation charge proposed for a contract and writes the finished request as
 * XML. The month helpers produce whole-month figures, CalculateRocAmounts turns such figures into
 * months and money, and RocLoeRequestXml serialises records that already hold their final values.
 * The functions share no state, so the result depends on the arguments passed in.
 */
#include "un_RocLoeRules.h"
#include "core/functions/un_functions.h"
#include "platform/rtl/Format.h"

#include <QXmlStreamWriter>
#include <cmath>

int RocLapsedMonths(rtl::TDateTime Activate, rtl::TDateTime Discon)
{
    // Rounding comes before the ceiling, so any fraction left after it counts as a full month:
    // 3.25 gives 4, while exactly 3 stays 3.
    return int(std::ceil(double(fn::RoundUp((long double)fn::DecimalMonthsBetweenDates(Activate, Discon)))));
}

// Raw counts of 12, 2, 1 and 0 show as 11, 1, 1 and 0; the test above one keeps a last month from
// vanishing.
int RocRemainingShown(int RawRemaining) { return RawRemaining > 1 ? RawRemaining - 1 : RawRemaining; }

// Integer division drops part months: 59 days give 1, 60 give 2, and 29 give 0.
int NoticeMonthsOfDays(int Days) { return Days / 30; }

TRocAmounts CalculateRocAmounts(const TRocInput& In)
{
    TRocAmounts out;
    if (In.Bill == TRocBill::None)
        return out;
    int m = std::max(In.RemainingShown, In.Notice);
    // Only CPA accounts are capped: 30 remaining months become 24 for them and stay 30 for others.
    if (m > CpaMaxMonthsCharged && In.IsCPA)
        m = CpaMaxMonthsCharged;
    // Restores a notice longer than the cap. With a CPA notice of 36, the cap cuts 36 to 24 and
    // this line brings it back to 36.
    m = std::max(m, In.Notice);
    out.MonthsCharged = m;
    // A charge that is not per month is taken once, though MonthsCharged still reports m: 100 over
    // 3 months gives 300 per month, or 100 as a single charge.
    out.DefaultRoc = fn::RoundUp(In.PerMonth ? In.MonthlyCharge * m : In.MonthlyCharge);
    // "No" still fills in the months and the default amount; only the override drops to zero.
    out.OverrideAmount = In.Bill == TRocBill::Yes ? out.DefaultRoc : rtl::Currency(0);
    return out;
}

QString RequestAmountText(rtl::Currency Value) { return rtl::FormatCurr(QStringLiteral("0.00"), Value, rtl::InvariantFormatSettings()); }

QString RequestDateTimeText(rtl::TDateTime Value)
{
    rtl::TFormatSettings fs = rtl::InvariantFormatSettings();
    fs.ShortDateFormat = QStringLiteral("yyyy/MM/dd");
    fs.LongTimeFormat = QStringLiteral("HH:mm:ss");
    return rtl::DateTimeToStr(Value, fs);
}

namespace {

QString BoolText(bool Value) { return Value ? QStringLiteral("true") : QStringLiteral("false"); }

} // namespace

QString RocLoeRequestXml(const TRocLoeRequest& Request)
{
    QString text;
    QXmlStreamWriter w(&text);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    w.writeStartDocument(QStringLiteral("1.0"));
    w.writeStartElement(QStringLiteral("root"));
    w.writeAttribute(QStringLiteral("custId"), QString::number(Request.CustId));
    w.writeAttribute(QStringLiteral("contactId"), QString::number(Request.ContactId));
    // An empty optional leaves out the whole element, while a present one with no items still
    // writes its reason and write-off attributes.
    if (const auto& loe = Request.Loe) {
        w.writeStartElement(QStringLiteral("loe"));
        w.writeAttribute(QStringLiteral("reasonId"), QString::number(loe->ReasonId));
        w.writeAttribute(QStringLiteral("writeoffDestCustId"), QString::number(loe->WriteOffDestCustId));
        w.writeAttribute(QStringLiteral("writeoffEntityName"), loe->WriteOffEntityName);
        for (const TLoeRequestItem& i : loe->Items) {
            // The attributes that follow attach to this empty element. It needs no writeEndElement
            // of its own; an extra one would close the enclosing "loe".
            w.writeEmptyElement(QStringLiteral("item"));
            w.writeAttribute(QStringLiteral("serviceId"), QString::number(i.ServiceId));
            w.writeAttribute(QStringLiteral("inventoryId"), QString::number(i.InventoryId));
            w.writeAttribute(QStringLiteral("billLOE"), BoolText(i.BillLoe));
            w.writeAttribute(QStringLiteral("writeOff"), BoolText(i.WriteOff));
            w.writeAttribute(QStringLiteral("charge"), RequestAmountText(i.Charge));
        }
        w.writeEndElement();
    }
    if (const auto& roc = Request.Roc) {
        w.writeStartElement(QStringLiteral("roc"));
        w.writeAttribute(QStringLiteral("reasonId"), QString::number(roc->ReasonId));
        w.writeAttribute(QStringLiteral("disconReasonId"), QString::number(roc->DisconReasonId));
        w.writeAttribute(QStringLiteral("disconDateTime"), RequestDateTimeText(roc->DisconDateTime));
        for (const TRocRequestItem& i : roc->Items) {
            w.writeEmptyElement(QStringLiteral("item"));
            w.writeAttribute(QStringLiteral("serviceId"), QString::number(i.ServiceId));
            w.writeAttribute(QStringLiteral("contractId"), QString::number(i.ContractId));
            w.writeAttribute(QStringLiteral("contractLeaseId"), QString::number(i.ContractLeaseId));
            w.writeAttribute(QStringLiteral("cancel"), BoolText(i.Cancel));
            w.writeAttribute(QStringLiteral("billROC"), BoolText(i.BillRoc));
            w.writeAttribute(QStringLiteral("charge"), RequestAmountText(i.Charge));
            w.writeAttribute(QStringLiteral("monthsCharged"), QString::number(i.MonthsCharged));
            w.writeAttribute(QStringLiteral("monthlyCharge"), RequestAmountText(i.MonthlyCharge));
            w.writeAttribute(QStringLiteral("chargeStockId"), QString::number(i.ChargeStockId));
            w.writeAttribute(QStringLiteral("perMonth"), BoolText(i.PerMonth));
        }
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndDocument();
    return text;
}
