// Procedures of customers' PABX models and technicians. A link request for a
// link that exists and an unlink request for one that does not are accepted
// and change nothing.
#include "CustPabxDatabase.h"
#include "database/procedures/customers/CustomerRecordDatabase.h"
#include "database/procedures/shell/ViewPermissionProcedures.h"
#include "dbengine/ProcToolkit.h"
#include "database/procedures/shell/ShellDatabase.h"

using namespace dbengine;
using namespace dbengine::proc;

namespace {

// The account type of PABX suppliers, whose persons are the technicians.
constexpr int PabxSupplierType = 3;
// The two values of @OperationType that AlterLink accepts; it refuses others.
constexpr int LinkOperation = 0;
constexpr int UnlinkOperation = 1;

// Raises an error unless @CustID names an existing customer. A null ID is refused without a query.
// AlterLink goes straight on after this call, so it depends on RaiseError ending the procedure.
void CheckCustomer(ProcContext& c)
{
    const QVariant cust = c.Arg(QStringLiteral("@CustID"));
    if (c.IsNull(QStringLiteral("@CustID"))
        || c.Scalar(QStringLiteral("select count(*) from dbo.Customer where CustID = ?"), {cust}).toInt() == 0)
        c.RaiseError(QStringLiteral("Customer %1 does not exist.").arg(cust.toString()));
}

// Links (0) or unlinks (1) one entry of a customer's link table.
void AlterLink(ProcContext& c, const QString& table, const QString& column, const QString& arg, const QString& existsSql,
               const QString& what)
{
    // The customer is checked for both operations, so unlinking for an unknown customer is an
    // error, while unlinking an absent entry of a known customer is not.
    CheckCustomer(c);
    const QVariant cust = c.Arg(QStringLiteral("@CustID"));
    const QVariant id = c.Arg(arg);
    // A null operation becomes -1, which matches neither constant and so ends in the error of the
    // last branch.
    const int operation = c.IsNull(QStringLiteral("@OperationType")) ? -1 : c.ArgInt(QStringLiteral("@OperationType"));
    if (operation == LinkOperation) {
        // Only linking needs the entry to exist. Unlinking skips this test, so a link can still be
        // removed when its model or technician is gone.
        if (c.IsNull(arg) || c.Scalar(existsSql, {id}).toInt() == 0)
            c.RaiseError(QStringLiteral("%1 %2 does not exist.").arg(what, id.toString()));
        // Table and column names cannot be bound, so they are put into the text; they come from
        // literals in the registrations below. "or ignore" passes over a row that would break a
        // unique key, so accepting a repeated link quietly relies on such a key over the pair.
        c.Exec(QStringLiteral("insert or ignore into dbo.%1 (CustID, %2) values (?, ?)").arg(table, column), {cust, id});
    } else if (operation == UnlinkOperation) {
        // Deleting a link that is not there affects no rows and raises nothing. The same holds for
        // a null entry ID, since a comparison with null is never true.
        c.Exec(QStringLiteral("delete from dbo.%1 where CustID = ? and %2 = ?").arg(table, column), {cust, id});
    } else {
        c.RaiseError(QStringLiteral("Unknown operation type %1.").arg(operation));
    }
}

} // namespace

// Models and technicians each get a view of one customer's links and a procedure that alters them.
// Both alter procedures check the caller's right and then leave the work to AlterLink, differing
// only in the table, column and existence query they pass. The last two procedures supply the
// technicians to choose from.
void RegisterCustPabxProcedures()
{
    // The left join keeps a model whose manufacturer is missing; its supplier fields are then
    // null.
    RegisterProcedure(QStringLiteral("dbo.spViewCustPABXModels"), {Int("@CustID")}, [](ProcContext& c) {
        c.Select(QStringLiteral("select m.ID as PABXModelID, m.Description, s.ID as SupplierID, s.Description as SupplierDesc "
                                "from dbo.CustPABXModel l join dbo.PABXModel m on m.ID = l.PABXModelID "
                                "left join dbo.PABXManufacturer s on s.ID = m.PABXID where l.CustID = ? "
                                "order by s.Description, m.Description"),
                 {c.Arg(QStringLiteral("@CustID"))});
    });
    // The links' dialogs open from Maintenance > PABX Module and from the customer form for its own customer.
    RegisterProcedure(QStringLiteral("dbo.spAlterCustPABXModel"), {Int("@CustID"), Int("@ModelID"), Int("@OperationType")},
                      [](ProcContext& c) {
                          // Either right is enough: the request is refused only when the session
                          // holds neither this view permission nor the right to the customer form.
                          constexpr int CustomersPabxModelsPermission = 137;
                          if (!SessionHoldsViewPermission(c, CustomersPabxModelsPermission) && !HoldsCustomerFormRight(c))
                              c.RaiseError(QStringLiteral("You do not have permission to change customers' PABX models."));
                          // With these arguments a link request runs "insert or ignore into
                          // dbo.CustPABXModel (CustID, PABXModelID) values (?, ?)", with the model
                          // looked up in dbo.PABXModel first.
                          AlterLink(c, QStringLiteral("CustPABXModel"), QStringLiteral("PABXModelID"), QStringLiteral("@ModelID"),
                                    QStringLiteral("select count(*) from dbo.PABXModel where ID = ?"), QStringLiteral("PABX model"));
                      });

    // Two customers meet here: l.CustID is the customer the technician is linked to and selects
    // the rows, while the CustID and AcctName in the answer belong to the technician's own
    // customer record.
    RegisterProcedure(QStringLiteral("dbo.spViewCustPABXTechnicians"), {Int("@CustID")}, [](ProcContext& c) {
        c.Select(QStringLiteral("select p.contactID as PABXTechID, %1 as FullName, p.CustID, s.AcctName "
                                "from dbo.CustPABXTechnician l join dbo.CustContact p on p.contactID = l.TechID "
                                "left join dbo.Customer s on s.CustID = p.CustID where l.CustID = ? order by FullName")
                     .arg(ShellFullNameSql(QStringLiteral("p"))),
                 {c.Arg(QStringLiteral("@CustID"))}, {TextColumn("FullName")});
    });
    RegisterProcedure(QStringLiteral("dbo.spAlterCustPABXTechnician"), {Int("@CustID"), Int("@TechID"), Int("@OperationType")},
                      [](ProcContext& c) {
                          // Separate from the permission for the models, so a session may hold one
                          // without the other; the customer form right serves for both.
                          constexpr int CustomersPabxTechniciansPermission = 138;
                          if (!SessionHoldsViewPermission(c, CustomersPabxTechniciansPermission) && !HoldsCustomerFormRight(c))
                              c.RaiseError(QStringLiteral("You do not have permission to change customers' PABX technicians."));
                          // Technicians are contact persons: @TechID is looked up as a contactID
                          // in dbo.CustContact and stored in the link as TechID.
                          AlterLink(c, QStringLiteral("CustPABXTechnician"), QStringLiteral("TechID"), QStringLiteral("@TechID"),
                                    QStringLiteral("select count(*) from dbo.CustContact where contactID = ?"),
                                    QStringLiteral("Technician"));
                      });

    // The persons of one PABX supplier customer.
    RegisterProcedure(QStringLiteral("dbo.spViewPABXTechsForSupplier"), {Int("@CustID")}, [](ProcContext& c) {
        // A person whose Active is null counts as active; only a value other than 1 leaves the
        // person out.
        c.Select(QStringLiteral("select p.contactID, %1 as FullName from dbo.CustContact p where p.CustID = ? "
                                "and coalesce(p.Active, 1) = 1 order by FullName")
                     .arg(ShellFullNameSql(QStringLiteral("p"))),
                 {c.Arg(QStringLiteral("@CustID"))}, {TextColumn("FullName")});
    });
    // Every person of a PABX supplier customer; the search is optional (one
    // caller lists them all) and the names come whole and in parts.
    RegisterProcedure(QStringLiteral("dbo.spViewPABXTechnicians"), {SearchColumnParam(100), SearchTextParam(210)},
                      [](ProcContext& c) {
                          // The exists test, unlike a join, gives a person once even if several
                          // type links match. The two arg calls fill %1 with the name expression
                          // and then %2 with 3, which requires that the name expression has no %
                          // marker of its own.
                          QString sql = QStringLiteral(
                                            "select p.contactID, %1 as FullName, p.LastName, p.FirstName from dbo.CustContact p "
                                            "where coalesce(p.Active, 1) = 1 and exists (select 1 from dbo.customerLinkCustType lt "
                                            "where lt.custID = p.CustID and lt.custTypeID = %2)")
                                            .arg(ShellFullNameSql(QStringLiteral("p")))
                                            .arg(PabxSupplierType);
                          // Starts empty because the supplier type is already in the text, so the
                          // only values to bind are those of the search.
                          QVariantList values;
                          // Maps the column names a caller may search by to SQL expressions.
                          // FullName is computed in the select list, so its search uses the same
                          // expression. Being static, the map is built once, on the first call.
                          static const SearchColumns columns{{QStringLiteral("FullName"), ShellFullNameSql(QStringLiteral("p"))},
                                                             {QStringLiteral("LastName"), QStringLiteral("p.LastName")},
                                                             {QStringLiteral("FirstName"), QStringLiteral("p.FirstName")}};
                          // Has to run before the order by is added, as search conditions belong
                          // to the where clause.
                          AddSearch(c, columns, sql, values);
                          c.Select(sql + QStringLiteral(" order by FullName"), values, {TextColumn("FullName")});
                      });
}
