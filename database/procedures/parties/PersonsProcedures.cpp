#include "PersonsDatabase.h"
#include "database/engine/ProcToolkit.h"

using namespace dbengine;
using namespace dbengine::proc;

void RegisterPersonsProcedures()
{
    // The person row; a new person (ID -1) gets the columns and no row.
    RegisterProcedure(QStringLiteral("dbo.spGetCustContact"), {Int("@CustContactID")},
                      [](ProcContext& c) {
                          c.Select(QStringLiteral("select * from dbo.CustContact where contactID = @CustContactID"));
                      });

    // The person behind a log-in name: @contactID is set (NULL when there is
    // none); the return value is 0 when found, 1 otherwise.
    RegisterProcedure(QStringLiteral("dbo.spGetCustContactIdFromLogin"),
                      {Text("@login", 100), Int("@contactID").Output()},
                      [](ProcContext& c) {
                          const QString login = c.ArgStr(QStringLiteral("@login"));
                          QVariant id;
                          if (!login.trimmed().isEmpty())
                              id = c.Scalar(QStringLiteral("select contactID from dbo.CustContact where login = ? "
                                                           "order by Active desc, contactID limit 1"),
                                            {login});
                          c.SetOutput(QStringLiteral("@contactID"), id);
                          c.SetReturnValue(id.isNull() ? 1 : 0);
                      });

    // E-mail domains whose addresses the person form may not unlock (the rows
    // of dbo.NonUnlockableEmailDomain). Takes a domain or a whole address.
    RegisterScalarFunction(QStringLiteral("dbo.fnIsNonUnlockableEmailDomain"), 1, [](Session& s, const QVariantList& args) {
        QString domain = args.value(0).toString().trimmed();
        const int at = domain.lastIndexOf(QLatin1Char('@'));
        if (at >= 0)
            domain = domain.mid(at + 1);
        if (domain.isEmpty())
            return QVariant(false);
        const db::RowStore rows = s.Query(QStringLiteral("select count(*) from dbo.NonUnlockableEmailDomain where Domain = ?"),
                                          {domain});
        return QVariant(rows.RowCount() > 0 && rows.Value(0, 0).toInt() > 0);
    });
}
