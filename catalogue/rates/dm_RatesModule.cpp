/*
 * Reads rate data through three stored procedures, each held as a query that the constructor adds
 * once and a method reuses. The two list methods return their rows as they come, while
 * GetContractOutTariffType turns one row into a record through the local helpers, which replace
 * null or unreadable values by defaults instead of failing.
 */
#include "dm_RatesModule.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"

#include <QDate>
#include <QDateTime>

// Parameters set after their statements are declared.
namespace RatesModuleParam {
// Each name has to match its ":" placeholder in the SQL text of the constructor.
const QString RateSetTypeID = QStringLiteral("RateSetTypeID");
const QString RateSetID = QStringLiteral("RateSetID");
const QString LocIDFrom = QStringLiteral("locIDFrom");
const QString LocIDTo = QStringLiteral("locIDTo");
const QString ID = QStringLiteral("ID");
} // namespace RatesModuleParam

namespace {

int IntOf(const db::Field& F)
{
    // Null is tested first because it has its own result: null gives 0, while a text such as "abc"
    // gives -1.
    if (F.IsNull())
        return 0;
    // toInt reports failure through ok and does not throw, so no try is needed here as it is in
    // the helpers below.
    bool ok = false;
    const int v = F.Value().toInt(&ok);
    return ok ? v : -1;
}

double NumberOf(const db::Field& F, double WhenNull)
{
    // The caller chooses the value for null, but an unreadable value gives 0 whatever was chosen:
    // with WhenNull -1, null gives -1 and unreadable text 0.
    if (F.IsNull())
        return WhenNull;
    try {
        return F.AsFloat();
    } catch (const std::exception&) {
        return 0;
    }
}

QString DateOf(const db::Field& F)
{
    if (F.IsNull())
        return {};
    try {
        // The date becomes text here, so a field that cannot be read as a date ends up the same as
        // a null one: empty.
        return rtl::FormatDateTime(QStringLiteral("yyyy/mm/dd"), F.AsDateTime());
    } catch (const std::exception&) {
        return {};
    }
}

bool FlagOf(const db::Field& F)
{
    try {
        // The null test comes first, so AsBoolean is not called on a null field.
        return !F.IsNull() && F.AsBoolean();
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

TdmRatesModule::TdmRatesModule()
    : qryGetRateSetsForRateSetType(AddQuery(QStringLiteral("qryGetRateSetsForRateSetType"),
                                            QStringLiteral("exec dbo.spGetRateSetsForRateSetType @RateSetTypeID = :RateSetTypeID"),
                                            {{RatesModuleParam::RateSetTypeID, db::FieldType::Integer}})),
      qryGetRatesForRateset(AddQuery(QStringLiteral("qryGetRatesForRateset"),
                                     QStringLiteral("exec dbo.spGetRatesForRateset @RateSetID = :RateSetID, @locIDFrom = :locIDFrom, "
                                                    "@locIDTo = :locIDTo"),
                                     {{RatesModuleParam::RateSetID, db::FieldType::Integer},
                                      {RatesModuleParam::LocIDFrom, db::FieldType::Integer},
                                      {RatesModuleParam::LocIDTo, db::FieldType::Integer}})),
      qryGetContractOutTariffType(AddQuery(QStringLiteral("qryGetContractOutTariffType"),
                                           QStringLiteral("exec dbo.spGetContractOutTariffType @Id = :ID"),
                                           {{RatesModuleParam::ID, db::FieldType::Integer}}))
{
}

TResultset TdmRatesModule::GetRateSetsForRateSetType(int RateSetTypeID)
{
    TResultset r;
    dbproc::GetResultset(*qryGetRateSetsForRateSetType, {RateSetTypeID}, r);
    return r;
}

TResultset TdmRatesModule::GetRatesForRateset(int RateSetID, int LocIDFrom, int LocIDTo)
{
    TResultset r;
    // The values carry no names, so they must follow the order in which the constructor declares
    // the parameters; exchanging the last two would search the opposite direction.
    dbproc::GetResultset(*qryGetRatesForRateset, {RateSetID, LocIDFrom, LocIDTo}, r);
    return r;
}

TContractOutTariffTypeRec& TdmRatesModule::GetContractOutTariffType(int ID, TContractOutTariffTypeRec& Rec)
{
    db::Query& q = *qryGetContractOutTariffType;
    // The query object is shared by successive calls, so it is closed before its parameter changes
    // and opened again for the new ID.
    q.Close();
    q.ParamByName(RatesModuleParam::ID).SetAsInteger(ID);
    try {
        q.Open();
        // With no row the record is not touched, so a caller who reuses Rec has to reset it first.
        if (!q.IsEmpty()) {
            // Fields are found by name, so the order of the columns in the result does not matter.
            const auto f = [&q](const char* Name) -> const db::Field& { return q.FieldByName(QString::fromLatin1(Name)); };
            Rec.id = IntOf(f("ID"));
            Rec.contractID = IntOf(f("contractID"));
            Rec.tariffTypeID = IntOf(f("tariffTypeID"));
            Rec.activeDate = DateOf(f("activeDate"));
            Rec.disconDate = DateOf(f("disconDate"));
            Rec.discountApplyToItemised = FlagOf(f("discountApplyToItemised"));
            // The -1 keeps a missing discount apart from a real discount of 0.
            Rec.packageDiscount = NumberOf(f("packageDiscount"), -1);
            Rec.usageDiscount = NumberOf(f("usageDiscount"), -1);
            Rec.tariffTypeIdAlternate = IntOf(f("tariffTypeIdAlternate"));
            Rec.usageDiscountAlternative = NumberOf(f("usageDiscountAlternative"), -1);
            Rec.channelManagementFeeDiscount = NumberOf(f("channelManagementFeeDiscount"), -1);
            // No VAT rate is no VAT, not a rate of -1 %.
            Rec.VATrate = NumberOf(f("vatPercent"), 0);
        }
    } catch (...) {
        // Closes the query before the error goes on to the caller. Fields are assigned one by one,
        // so those read before the error keep their new values in Rec.
        q.Close();
        throw;
    }
    q.Close();
    return Rec;
}
