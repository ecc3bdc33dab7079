// Procedures of the account types: get and list a type, and the dealer
// relationship of two customers.
#include "AccountTypesDatabase.h"
#include "dbengine/ProcToolkit.h"

using namespace dbengine;
using namespace dbengine::proc;

namespace {

constexpr int BusinessPartnerTypeID = 6;

// Whether Dealer holds the business-partner type and is the current payer of
// Customer (the latest relationship row with Customer as slave).
bool IsDealerOf(ProcContext& c, const QVariant& Dealer, const QVariant& Customer)
{
    return c.Scalar(QStringLiteral("select case when exists (select 1 from dbo.customerLinkCustType "
                                   "where custID = ? and custTypeID = ?) "
                                   "and (select r.MasterCustID from dbo.CustAccountRelationship r where r.SlaveCustID = ? "
                                   "order by r.Timestamped desc, r.ID desc limit 1) = ? then 1 else 0 end"),
                    {Dealer, BusinessPartnerTypeID, Customer, Dealer})
               .toInt()
           == 1;
}

} // namespace

void RegisterAccountTypesProcedures()
{
    RegisterProcedure(QStringLiteral("dbo.spGetCustType"), {Int("@CustTypeID")}, [](ProcContext& c) {
        c.Select(QStringLiteral("select custTypeID, description, AcctOwnerFlag from dbo.CustType where custTypeID = ?"),
                 {c.Arg(QStringLiteral("@CustTypeID"))});
    });

    RegisterSearchView({.Name = QStringLiteral("dbo.spViewCustTypes"),
                        .Select = QStringLiteral("select custTypeID as CustTypeID, description as Description, AcctOwnerFlag "
                                                 "from dbo.CustType where 1 = 1"),
                        .Columns = {{QStringLiteral("CustTypeID"), QStringLiteral("custTypeID")},
                                    {QStringLiteral("Description"), QStringLiteral("description")},
                                    {QStringLiteral("AcctOwnerFlag"), QStringLiteral("AcctOwnerFlag")}},
                        .OrderBy = QStringLiteral("order by description")});

    // 1: the source is the dealer of the destination, 2: the destination is
    // the dealer of the source, 0: neither (also for one customer twice or a
    // missing ID).
    RegisterProcedure(QStringLiteral("dbo.spGetCustDealerRelationship"), {Int("@SourceCustID"), Int("@DestCustID")},
                      [](ProcContext& c) {
                          int relationship = 0;
                          if (HasId(c, QStringLiteral("@SourceCustID")) && HasId(c, QStringLiteral("@DestCustID"))) {
                              const QVariant source = c.Arg(QStringLiteral("@SourceCustID"));
                              const QVariant dest = c.Arg(QStringLiteral("@DestCustID"));
                              if (source.toInt() != dest.toInt())
                                  relationship = IsDealerOf(c, source, dest) ? 1 : IsDealerOf(c, dest, source) ? 2 : 0;
                          }
                          c.Select(QStringLiteral("select ? as CustDealerReleationsShip"), {relationship},
                                   {IntColumn("CustDealerReleationsShip")});
                      });
}
