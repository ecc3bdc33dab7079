// Writing a dealer customer's billing look: the row is replaced whole.
#include "DealerBillingDatabase.h"
#include "database/procedures/customers/CustomerRecordDatabase.h"
#include "dbengine/ProcToolkit.h"

using namespace dbengine;
using namespace dbengine::proc;

void RegisterDealerBillingProcedures()
{
    // The customer is checked before the write, and each call supplies the whole look: an argument
    // left out stores its default, not the value saved earlier.
    RegisterProcedure(QStringLiteral("dbo.spSaveBusinessPartnerBillingCustomise"),
                      {Int("@CustID"), Text("@FooterLogoName", 100).Opt(QString()), Bit("@ShowPoweredByLable").Opt(false),
                       Bit("@LowerFooterLogo").Opt(false)},
                      [](ProcContext& c) {
                          RequireCustomerFormSaveRight(c);
                          const int custID = c.ArgInt(QStringLiteral("@CustID"));
                          // The null test comes first, so a missing ID is refused without a query,
                          // and the message can say NULL instead of a number.
                          if (c.IsNull(QStringLiteral("@CustID"))
                              || c.Scalar(QStringLiteral("select count(*) from dbo.Customer where CustID = ?"), {custID}).toInt() == 0)
                              c.RaiseError(QStringLiteral("Unknown customer %1.")
                                               .arg(c.IsNull(QStringLiteral("@CustID")) ? QStringLiteral("NULL")
                                                                                         : QString::number(custID)));
                          // A flag passed explicitly as null counts as false, so the row gets a
                          // definite yes or no.
                          const auto flag = [&c](const char* name) {
                              return !c.IsNull(QString::fromLatin1(name)) && c.ArgBool(QString::fromLatin1(name));
                          };
                          // A replaced row is deleted and inserted anew, so a column missing from
                          // this list would lose its stored value; a new column must be added here
                          // too.
                          c.Exec(QStringLiteral("insert or replace into dbo.BusinessPartnerBillingCustomise "
                                                "(CustID, FooterLogoName, ShowPoweredByLable, LowerFooterLogo) values (?, ?, ?, ?)"),
                                 {custID, c.ArgStr(QStringLiteral("@FooterLogoName")), flag("@ShowPoweredByLable"),
                                  flag("@LowerFooterLogo")});
                          c.SetReturnValue(0);
                      });
}
