// Procedures of the industry tree: the sub-industries of one industry, the
// two saves (insert for a new row, else update; the ID comes back in @id) and
// the two deletes that refuse what is still in use with a message row.
#include "IndustriesDatabase.h"
#include "dbengine/ProcToolkit.h"
#include "database/procedures/shell/ViewPermissionProcedures.h"

using namespace dbengine;
using namespace dbengine::proc;

namespace {

// The row the client reads after a delete: an empty message when the entry
// went, the reason otherwise.
void IndustryDeleteResult(ProcContext& c, const QString& Message)
{
    // The message is a bound value and not a table column, so its type is stated explicitly.
    c.Select(QStringLiteral("select ? as Message"), {Message}, {TextColumn("Message")});
}

// Stops the calling save when the industry is missing. Both saves use it: one for the industry
// being renamed, the other for the parent of a sub-industry. A null ID matches no row and appears
// as 0 in the error text.
void IndustryCheckExists(ProcContext& c, const QVariant& IndustryID)
{
    RequireRow(c, QStringLiteral("select 1 from dbo.Industry where ID = ?"), {IndustryID}, QStringLiteral("Industry %1 does not exist.").arg(IndustryID.toInt()));
}

// The "Industries and Sub-industries" window.
void RequireEditIndustriesRight(ProcContext& c)
{
    constexpr int EditIndustriesPermission = 359;
    // The two saves and the two deletes call this as their first step, so a refused session has
    // neither read nor changed an industry. A new procedure that writes to these tables should
    // start the same way.
    RequireSessionViewPermission(c, EditIndustriesPermission, QStringLiteral("You do not have permission to edit industries."));
}

} // namespace

void RegisterIndustriesProcedures()
{
    RegisterProcedure(QStringLiteral("dbo.spViewSubIndustriesForIndustry"), {Int("@IndustryID")}, [](ProcContext& c) {
        c.Select(QStringLiteral("select ID, Description from dbo.SubIndustry where IndustryID = ? order by Description"),
                 {c.Arg(QStringLiteral("@IndustryID"))});
    });

    // One procedure for both cases: HasId on @id decides between insert and update, and either way
    // @id holds the row's ID at the end.
    RegisterProcedure(QStringLiteral("dbo.spSaveIndustry"), {Int("@id").Output(), Text("@Description", 50)}, [](ProcContext& c) {
        RequireEditIndustriesRight(c);
        const QString description = c.ArgStr(QStringLiteral("@Description"));
        if (!HasId(c, QStringLiteral("@id"))) {
            c.Exec(QStringLiteral("insert into dbo.Industry (Description) values (?)"), {description});
            // Must directly follow the insert, as a later insert would replace the last identity.
            c.SetOutput(QStringLiteral("@id"), c.LastIdentity());
            return;
        }
        const int id = c.ArgInt(QStringLiteral("@id"));
        // Without this check, an update of an unknown ID would change no row and still look like a
        // successful save.
        IndustryCheckExists(c, id);
        c.Exec(QStringLiteral("update dbo.Industry set Description = ? where ID = ?"), {description, id});
        c.SetOutput(QStringLiteral("@id"), id);
    });

    RegisterProcedure(QStringLiteral("dbo.spSaveSubIndustry"), {Int("@id").Output(), Text("@Description", 50), Int("@industryID")},
                      [](ProcContext& c) {
                          RequireEditIndustriesRight(c);
                          const QString description = c.ArgStr(QStringLiteral("@Description"));
                          const QVariant industry = c.Arg(QStringLiteral("@industryID"));
                          // Checked ahead of the branch, so neither a new nor an existing
                          // sub-industry can be put under an industry that does not exist.
                          IndustryCheckExists(c, industry);
                          if (!HasId(c, QStringLiteral("@id"))) {
                              c.Exec(QStringLiteral("insert into dbo.SubIndustry (Description, IndustryID) values (?, ?)"),
                                     {description, industry});
                              c.SetOutput(QStringLiteral("@id"), c.LastIdentity());
                              return;
                          }
                          const int id = c.ArgInt(QStringLiteral("@id"));
                          // Writes the parent as well, so saving with another @industryID moves
                          // the sub-industry there. Here the number of updated rows shows whether
                          // the ID exists, where spSaveIndustry looks the row up beforehand.
                          if (c.Exec(QStringLiteral("update dbo.SubIndustry set Description = ?, IndustryID = ? where ID = ?"),
                                     {description, industry, id})
                              == 0)
                              c.RaiseError(QStringLiteral("Sub-industry %1 does not exist.").arg(id));
                          c.SetOutput(QStringLiteral("@id"), id);
                      });

    // An industry is in use while sub-industries hang under it.
    RegisterProcedure(QStringLiteral("dbo.spTryDeleteIndustry"), {Int("@IndustryID")}, [](ProcContext& c) {
        RequireEditIndustriesRight(c);
        const QVariant id = c.Arg(QStringLiteral("@IndustryID"));
        // The count decides and also goes into the text: with 3 rows the message is "The industry
        // still has 3 sub-industries." and the delete is not reached.
        const int subs = c.Scalar(QStringLiteral("select count(*) from dbo.SubIndustry where IndustryID = ?"), {id}).toInt();
        if (subs > 0)
            return IndustryDeleteResult(c, QStringLiteral("The industry still has %1 sub-industries.").arg(subs));
        c.Exec(QStringLiteral("delete from dbo.Industry where ID = ?"), {id});
        // Also sent for an ID that did not exist: it has no sub-industries, the delete removes
        // nothing, and the entry is gone either way.
        IndustryDeleteResult(c, QString());
    });

    // A sub-industry is in use while customers are classified by it.
    RegisterProcedure(QStringLiteral("dbo.spTryDeleteSubIndustry"), {Int("@SubIndustryID")}, [](ProcContext& c) {
        RequireEditIndustriesRight(c);
        const QVariant id = c.Arg(QStringLiteral("@SubIndustryID"));
        // Counts every customer with this sub-industry, whatever the customer's status, because
        // any of them would be left with an ID that no longer exists.
        const int customers = c.Scalar(QStringLiteral("select count(*) from dbo.Customer where SubIndustryId = ?"), {id}).toInt();
        if (customers > 0)
            return IndustryDeleteResult(c, QStringLiteral("The sub-industry is used by %1 customer(s).").arg(customers));
        c.Exec(QStringLiteral("delete from dbo.SubIndustry where ID = ?"), {id});
        IndustryDeleteResult(c, QString());
    });
}
