/*
 * Supplies the SQL behind the classification lookups. The three lookup modules only hand TdmLookup
 * their record class, names and statements, and share ClassificationList for the search statement;
 * the precedence and CPA modules each register one fixed query instead. The CPA module also has a
 * reader, which opens its query, copies the rows into the caller's list and closes it again.
 */
#include "dm_CustClassifications.h"
#include "un_CustClassifications.h"
#include "core/domain/un_Identity.h"
#include "platform/data/DataSet.h"

namespace {
// The procedure name is pasted into the text, since a name cannot be bound as a parameter, so pass
// literals only. "spViewCustomerOrigins" gives "exec dbo.spViewCustomerOrigins @SearchColumn =
// :SearchColumn, @SearchText = :SearchText".
QString ClassificationList(const char* Procedure)
{
    return QStringLiteral("exec dbo.%1 @SearchColumn = :SearchColumn, @SearchText = :SearchText").arg(QLatin1String(Procedure));
}
} // namespace

TdmCustOrigins::TdmCustOrigins()
    : TdmLookup({LookupClassOf<TOrvoCustOrigin>(), QStringLiteral("CustomerOrigin"),
                 QStringLiteral("exec dbo.spGetCustomerOrigin @CustomerOriginID = :CustomerOriginID"), QStringLiteral("CustomerOriginID"),
                 ClassificationList("spViewCustomerOrigins"), QStringLiteral("TdmCustOrigins")})
{
}

TdmCustProfileBusinesses::TdmCustProfileBusinesses()
    : TdmLookup({LookupClassOf<TOrvoCustProfileBusiness>(), QStringLiteral("CustProfileBusiness"),
                 QStringLiteral("exec dbo.spGetCustProfileBusiness @ID = :ID"), QStringLiteral("ID"),
                 ClassificationList("spViewCustProfileBusinesses"), QStringLiteral("TdmCustProfileBusinesses")})
{
}

TdmCustProfileVolumes::TdmCustProfileVolumes()
    : TdmLookup({LookupClassOf<TOrvoCustProfileVolume>(), QStringLiteral("CustProfileVolume"),
                 QStringLiteral("exec dbo.spGetCustProfileVolume @ID = :ID"), QStringLiteral("ID"),
                 ClassificationList("spViewCustProfileVolumes"), QStringLiteral("TdmCustProfileVolumes")})
{
}

TdmCustProfilePrecedence::TdmCustProfilePrecedence()
{
    // With select *, order by 1 means the table's first column, so the sort follows the column
    // layout.
    qryCustProfilePrecedence =
        AddQuery(QStringLiteral("qryCustProfilePrecedence"), QStringLiteral("select *from dbo.custProfilePrecedence order by 1"));
}

TdmCPA::TdmCPA()
{
    qryCPAConsumerType = AddQuery(QStringLiteral("qryCPAConsumerType"), QStringLiteral("select*from dbo.CPAConsumerType order by Description"));
}

void TdmCPA::LoadCPAConsumerTypeList(IOwnedItemList& AList)
{
    AList.Clear();
    db::Query& q = *qryCPAConsumerType;
    q.Close();
    q.Open();
    try {
        for (q.First(); !q.Eof(); q.Next()) {
            const auto item = IntfCast<IIdentityDescription>(AList.Add());
            item->setId(q.FieldByName(QStringLiteral("id")).AsInteger());
            item->setDescription(q.FieldByName(QStringLiteral("Description")).AsString());
        }
    } catch (...) {
        // Rows added before the failure stay in AList; only the query is reset.
        q.Close();
        throw;
    }
    q.Close();
}
