/*
 * Declares its statements once, in the constructor, and runs two of them on request by setting
 * their parameters and then refreshing the query. The lookup by type and date turns its row into
 * an independent object and closes its query again. The details query is left open, so its rows
 * can be shown and belong to the type requested last.
 */
#include "dm_Tariffs.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "platform/data/DataSet.h"

using db::FieldType;

// Parameters set after their statements are declared.
namespace TariffsParam {
const QString TariffID = QStringLiteral("TariffID");
const QString TariffTypeID = QStringLiteral("TariffTypeID");
// These must match the names after the colons in the lookup statement, which begin in lower case,
// unlike the names above.
const QString LookupTariffTypeId = QStringLiteral("tariffTypeId");
const QString LookupDate = QStringLiteral("date");
} // namespace TariffsParam

TdmTariffs::TdmTariffs()
{
    using namespace TariffsParam;
    qryGetTariff = AddQuery(QStringLiteral("qryGetTariff"), QStringLiteral("EXEC dbo.spGetTariff @TariffID = :TariffID"),
                            {{TariffID, FieldType::Integer}});
    // The row comes from a procedure, which names no table to write to, so the target of the
    // generic save is given here.
    qryGetTariff->GetUpdateOptions().UpdateTableName = QStringLiteral("dbo.Tariff");
    qryViewTariffs = AddQuery(QStringLiteral("qryViewTariffs"),
                              QStringLiteral("exec dbo.spViewTariffs @SearchColumn = :SearchColumn, @SearchText = :SearchText"),
                              {SearchColumnParam, SearchTextParam});
    qryViewTariffDetails = AddQuery(QStringLiteral("qryViewTariffDetails"),
                                    QStringLiteral("exec dbo.spViewTariffDetails @TariffTypeID = :TariffTypeID"),
                                    {{TariffTypeID, FieldType::Integer}});
    qryGetTariffFromTariffTypeAndDate =
        AddQuery(QStringLiteral("qryGetTariffFromTariffTypeAndDate"),
                 QStringLiteral("exec dbo.spGetTariffFromTariffTypeAndDate @tariffTypeId = :tariffTypeId, @date = :date"),
                 {{LookupTariffTypeId, FieldType::Integer}, {LookupDate, FieldType::DateTime}});
}

TdmDataDef TdmTariffs::GetDataDef() const { return {OrvoClassOf<TOrvoTariff>(), QStringLiteral("Tariff")}; }

IOrvoTariffPtr TdmTariffs::findTariffByTariffTypeAndDate(int TariffTypeID, const INullDateTimePtr& Date)
{
    // Both checks come before the query is touched, so a refused date leaves its parameters as
    // they were.
    if (!Date)
        throw EInvalidArgument(QStringLiteral("\"date\" may not be nil."));
    if (Date->GetIsNull())
        throw EInvalidArgument(QStringLiteral("\"date\" may not be null."));
    db::Query& q = *qryGetTariffFromTariffTypeAndDate;
    q.ParamByName(TariffsParam::LookupTariffTypeId).SetAsInteger(TariffTypeID);
    q.ParamByName(TariffsParam::LookupDate).SetAsDateTime(Date->GetDateTime());
    dbproc::RefreshIt(q, false);
    // Closes the query on each way out after the refresh: no row found, a normal return, or an
    // exception from a field read.
    struct Closer {
        db::Query& Q;
        ~Closer() { Q.Close(); }
    } closer{q};
    if (q.IsEmpty())
        return nullptr;
    // TTariff keeps its values in members, so the result stays usable after the query is closed.
    auto tariff = std::make_shared<TTariff>();
    // The ID is read by position, so it must remain the first column the procedure returns; the
    // other values are read by name and may move.
    tariff->SetID(q.Fields(0).AsInteger());
    tariff->SetEndDate(dbproc::GetDbFieldAsNullDateTime(q.FieldByName(QStringLiteral("EndDate"))));
    // Null is tested first, so an amount missing from the row becomes 0.
    const auto curr = [&q](const char* Name) {
        const db::Field& f = q.FieldByName(QString::fromLatin1(Name));
        return f.IsNull() ? rtl::Currency(0) : f.AsCurrency();
    };
    const db::Field& minutes = q.FieldByName(QStringLiteral("FreeMinutes"));
    tariff->SetFreeMinutes(minutes.IsNull() ? 0 : minutes.AsInteger());
    tariff->SetMinMonthlyCharge(curr("MinMonthlyCharge"));
    tariff->SetMinUsageDiscount(curr("minUsageDiscount"));
    tariff->SetMonthlyRental(curr("monthlyRental"));
    tariff->SetStartDate(q.FieldByName(QStringLiteral("startDate")).AsDateTime());
    tariff->SetTariffTypeID(dbproc::GetDBIntFieldValue(q.FieldByName(QStringLiteral("tariffTypeId"))));
    tariff->setChannelManagementFee(curr("ChannelManagementFee"));
    tariff->setChannelManagementFeeMaxDiscount(curr("maxChannelManagementFeeDisc"));
    return tariff;
}

void TdmTariffs::RefreshTariffDetails(int TariffTypeID)
{
    // The parameter is set before the refresh, because the statement runs with the value it holds
    // at that moment.
    qryViewTariffDetails->ParamByName(TariffsParam::TariffTypeID).SetAsInteger(TariffTypeID);
    dbproc::RefreshIt(*qryViewTariffDetails, false);
}
