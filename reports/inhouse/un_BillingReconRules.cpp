/*
 * Keeps the grid's column knowledge in one table and answers questions about it by column
 * position. Captions, field names and cell texts are read from that table, while the layout
 * function names columns by number. Inserting or moving a column therefore means changing the
 * table, the numbers in ColumnLayout and the three pair constants together. Nothing here changes
 * after start, so results depend on the arguments alone.
 */
#include "un_BillingReconRules.h"
#include "core/data/un_dbProcedures.h"
#include "platform/data/Fields.h"

namespace billingrecon {

namespace {

// Each value needs its case in CellText; without one the column's cells come out empty.
enum class TFormat { Text, CompactDate, Amount, Whole, Stamp };

struct TColumn {
    const char* Caption;
    const char* Field;
    TFormat Format;
};

// The position in this list is the column number used everywhere else, counted from 0.
const TColumn Columns[ColumnCount] = {
    {"AcctNo", "acctNo", TFormat::Text},
    {"Acct Name", "acctName", TFormat::Text},
    {"MSISDN", "MSISDN", TFormat::Text},
    {"Master Tariff", "MasterTariff", TFormat::Text},
    {"Supplier Tariff", "InboundTariff", TFormat::Text},
    {"Start Date", "StartDate", TFormat::CompactDate},
    {"End Date", "EndDate", TFormat::CompactDate},
    {"Cost: Supplier", "CallCost", TFormat::Amount},
    {"Cost: Check", "CallCost_CHK", TFormat::Amount},
    {"Cost: Cust", "CallCost_Cust", TFormat::Amount},
    {"Cost: Cmp", "CallCost_Cmp", TFormat::Amount},
    {"Min Call Date/Time", "MinCallDateTime", TFormat::Stamp},
    {"Max Call Date/Time", "MaxCallDateTime", TFormat::Stamp},
    {"Number Dialed", "callTo", TFormat::Text},
    {"Minutes: Actual", "CallDuration", TFormat::Amount},
    {"Minutes: Billed", "BilledCallDuration", TFormat::Amount},
    {"Data: Actual Bytes", "DataBytes", TFormat::Whole},
    {"Data: Billed Bytes", "BilledDataBytes", TFormat::Whole},
    {"SMS Parts: Actual", "SMSparts", TFormat::Amount},
    {"SMS Parts: Billed", "BilledSMSparts", TFormat::Amount},
    {"Subs: Cust", "Subs_cust", TFormat::Amount},
    {"Subs: Supplier", "Subs_supplier", TFormat::Amount},
    {"Profit", "Profit", TFormat::Amount},
    {"Profit %", "ProfitPercent", TFormat::Amount},
    {"Call Discount: Supplier", "SupplierCallDiscount", TFormat::Amount},
    {"Subs discount: Supplier", "supplierSubsDiscount", TFormat::Amount},
};

// Each is the first of an actual and billed pair, the billed column being the next one: 14 and 15,
// 16 and 17, 18 and 19.
constexpr int VoiceColumn = 14, DataColumn = 16, SmsColumn = 18;

} // namespace

QStringList DetailLevelCaptions()
{
    return {QStringLiteral("Detailed"), QStringLiteral("MSISDN"), QStringLiteral("Master & SupplierTariff"),
            QStringLiteral("Master Tariff"), QString(), QString()};
}

QStringList ColumnCaptions()
{
    QStringList out;
    for (const TColumn& c : Columns)
        out << QString::fromLatin1(c.Caption);
    return out;
}

// There is no range check, so Column must lie between 0 and ColumnCount - 1.
QString ColumnField(int Column) { return QString::fromLatin1(Columns[Column].Field); }

QString CellText(int Column, const db::Field& Field)
{
    // A null stays distinct from zero, which the number formats would show as a figure.
    if (Field.IsNull())
        return QString();
    switch (Columns[Column].Format) {
    case TFormat::Text:
        return Field.AsString();
    case TFormat::CompactDate:
        return dbproc::GetDBDateTimeFieldAsCompactString(Field);
    case TFormat::Amount:
        return dbproc::GetDBFloatFieldAsString(QStringLiteral("#,0.#0"), Field);
    case TFormat::Whole:
        return dbproc::GetDBFloatFieldAsString(QStringLiteral("#,0"), Field);
    case TFormat::Stamp:
        return dbproc::GetDBDateTimeFieldAsString(Field, QStringLiteral("yyyy/mm/dd hh:mm:ss"));
    }
    return QString();
}

TColumnLayout ColumnLayout(int Level, const TUsageTypes& Usage)
{
    TColumnLayout l;
    // Everything starts visible and the lines below decide the exceptions. At level 2 columns 0,
    // 1, 2 and 13 are hidden, while 4 and 12 show; level 3 hides 4 as well.
    l.Visible.fill(true);
    l.DateTimeCaption = Level == dlDetailed ? QStringLiteral("Call Date/Time") : QStringLiteral("Min Call Date/Time");
    // Column 12 holds the latest call time, which is shown only beside the earliest one, when
    // column 11 carries the "Min" caption.
    l.Visible[12] = Level > dlDetailed;
    for (int c : {0, 1, 2})
        l.Visible[c] = Level < dlMasterSupplierTariff;
    l.Visible[4] = Level < dlMasterTariff;
    l.Visible[13] = Level == dlDetailed;
    for (const auto& [first, shown] : {std::pair{VoiceColumn, Usage.Voice}, {DataColumn, Usage.Data}, {SmsColumn, Usage.Sms}}) {
        l.Visible[first] = shown;
        l.Visible[first + 1] = shown;
    }
    return l;
}

} // namespace billingrecon
