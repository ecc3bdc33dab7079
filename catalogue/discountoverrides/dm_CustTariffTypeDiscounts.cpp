/*
 * Reads and writes a customer's own maximum discounts per tariff type. The constructor declares
 * three parameterised statements, and each method fills in the parameters and runs one of them.
 * LoadList turns rows into list items with sub-items, while the update and the delete go straight
 * to the table, so a caller has to load again to see their effect.
 */
#include "dm_CustTariffTypeDiscounts.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_Exceptions.h"
#include "core/domain/un_IDStrings.h"
#include "core/domain/un_Identity.h"
#include "core/lists/un_OrvoLists.h"
#include "platform/data/DataSet.h"

using db::FieldType;

// Parameters set after their statements are declared.
namespace CustTariffTypeDiscountsParam {
const QString CustID = QStringLiteral("custID");
// The delete and the update statements spell this parameter differently in the first letter; each
// constant follows its own statement.
const QString TariffTypeID = QStringLiteral("TariffTypeID");
const QString UpdateTariffTypeID = QStringLiteral("tariffTypeID");
const QString PercentDiscount = QStringLiteral("PercentDiscount");
} // namespace CustTariffTypeDiscountsParam

// The insert relies on @@rowcount, which holds the count of the statement just before it. Nothing
// may be put between the update and the insert, or an existing row could be inserted a second
// time.
TdmCustTariffTypeDiscounts::TdmCustTariffTypeDiscounts()
{
    using namespace CustTariffTypeDiscountsParam;
    qryViewCustTariffDiscountOverrides =
        AddQuery(QStringLiteral("qryViewCustTariffDiscountOverrides"), QStringLiteral("exec dbo.spViewCustTariffDiscountOverrides @custID = :custID"),
                 {{CustID, FieldType::Integer}});
    qryDelete = AddQuery(QStringLiteral("qryDelete"),
                         QStringLiteral("delete from dbo.CustTariffTypeMaxDiscount where custID = :custID and TariffTypeID = :TariffTypeID"),
                         {{CustID, FieldType::Integer}, {TariffTypeID, FieldType::Integer}});
    // Update first; only when no row was there is one inserted.
    qryUpdate = AddQuery(QStringLiteral("qryUpdate"),
                         QStringLiteral("update dbo.CustTariffTypeMaxDiscount set maximumDiscount = :PercentDiscount "
                                        "where custID = :custID and tariffTypeID = :tariffTypeID; "
                                        "insert into dbo.CustTariffTypeMaxDiscount (custID, tariffTypeID, maximumDiscount) "
                                        "select :custID, :tariffTypeID, :PercentDiscount where @@rowcount = 0"),
                         {{CustID, FieldType::Integer}, {UpdateTariffTypeID, FieldType::Integer}, {PercentDiscount, FieldType::Currency}});
}

void TdmCustTariffTypeDiscounts::LoadList(int CustID, IOwnedItemList& List)
{
    // Clearing comes first, so a customer without overrides ends with an empty list and a repeated
    // load adds no duplicates.
    List.Clear();
    db::Query& q = *qryViewCustTariffDiscountOverrides;
    q.ParamByName(CustTariffTypeDiscountsParam::CustID).SetAsInteger(CustID);
    dbproc::RefreshIt(q, false);
    // Closes the query on every way out of the loop, also when a cast or a field access throws.
    struct Closer {
        db::Query& Q;
        ~Closer() { Q.Close(); }
    } closer{q};
    for (q.First(); !q.Eof(); q.Next()) {
        const IInterfacePtr added = List.Add();
        IntfCast<IIdentityDescription>(added)->setIdDescription(q.FieldByName(QStringLiteral("TariffTypeID")).AsInteger(),
                                                                q.FieldByName(QStringLiteral("TariffType")).AsString());
        const IOwnedItemListPtr subItems = IntfCast<IIDStringWithSubItems>(added)->GetSubItems();
        // The order matters: sub-item 0 is the tariff type's maximum and sub-item 1 the customer's
        // override, which the frame reads back by that index.
        for (const QString& column : {QStringLiteral("TariffTypeMaxDiscount"), QStringLiteral("CustMaxDiscountForTariff")})
            IntfCast<IIdentityDescription>(subItems->Add())
                ->setDescription(dbproc::GetDefaultFormatedFieldAsString(q.FieldByName(column)));
    }
}

void TdmCustTariffTypeDiscounts::UpdateTariffDiscount(int CustID, int TariffTypeID, float Percent)
{
    // The check runs before any parameter is set. Both ends are allowed: 0 and 100 pass, 100.5 is
    // refused.
    if (Percent < 0 || Percent > 100)
        throw EOrvoException(QStringLiteral("Discount % must be between 0.00 and 100.00%"));
    namespace P = CustTariffTypeDiscountsParam;
    db::Query& q = *qryUpdate;
    // A float cannot hold most decimal fractions: 12.3 arrives as about 12.3000002, and the
    // rounding to money below brings it back to 12.3.
    q.ParamByName(P::CustID).SetAsInteger(CustID);
    q.ParamByName(P::UpdateTariffTypeID).SetAsInteger(TariffTypeID);
    // Rounded to money as the statement stores it.
    q.ParamByName(P::PercentDiscount).SetAsCurrency(rtl::Currency::FromDoubleHalfAway(Percent));
    q.ExecSQL();
}

void TdmCustTariffTypeDiscounts::DeleteTariffDiscount(int CustID, int TariffTypeID)
{
    namespace P = CustTariffTypeDiscountsParam;
    // Both keys are needed to hit one override; a pair without a row matches nothing, so the table
    // stays as it is.
    qryDelete->ParamByName(P::CustID).SetAsInteger(CustID);
    qryDelete->ParamByName(P::TariffTypeID).SetAsInteger(TariffTypeID);
    qryDelete->ExecSQL();
}
