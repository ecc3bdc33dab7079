// Procedures of the PABX catalogue: get and list of manufacturers and
// models, the models of one manufacturer, and the merge of duplicate models
// into one.
#include "PabxDatabase.h"
#include "database/procedures/shell/ViewPermissionProcedures.h"
#include "dbengine/ProcToolkit.h"

using namespace dbengine;
using namespace dbengine::proc;

// The model list's Merge.
constexpr int MergeModelsPermission = 208;

void RegisterPabxProcedures()
{
    RegisterProcedure(QStringLiteral("dbo.spGetPABXManufacturer"), {Int("@ID")}, [](ProcContext& c) {
        c.Select(QStringLiteral("select ID, Description from dbo.PABXManufacturer where ID = ?"), {c.Arg(QStringLiteral("@ID"))});
    });
    RegisterSearchView({.Name = QStringLiteral("dbo.spViewPABXManufacturers"),
                        .Select = QStringLiteral("select ID, Description as description from dbo.PABXManufacturer where 1 = 1"),
                        .Columns = {{QStringLiteral("description"), QStringLiteral("Description")}},
                        .OrderBy = QStringLiteral("order by Description")});

    RegisterProcedure(QStringLiteral("dbo.spGetPABXModel"), {Int("@ID")}, [](ProcContext& c) {
        c.Select(QStringLiteral("select ID, Description, Note, PABXID from dbo.PABXModel where ID = ?"), {c.Arg(QStringLiteral("@ID"))});
    });
    // The model's ID twice: the picker reads "ID", the list window "ModelID".
    RegisterSearchView({.Name = QStringLiteral("dbo.spViewPABXModels"),
                        .Select = QStringLiteral("select m.ID, m.ID as ModelID, m.Description as description, s.Description as supplierDesc "
                                                 "from dbo.PABXModel m left join dbo.PABXManufacturer s on s.ID = m.PABXID where 1 = 1"),
                        .Columns = {{QStringLiteral("description"), QStringLiteral("m.Description")},
                                    {QStringLiteral("supplierDesc"), QStringLiteral("s.Description")}},
                        .OrderBy = QStringLiteral("order by s.Description, m.Description"),
                        .Types = {IntColumn("ModelID"), TextColumn("supplierDesc")}});
    RegisterProcedure(QStringLiteral("dbo.spViewPABXModelsForManufacturer"), {Int("@ManID")}, [](ProcContext& c) {
        c.Select(QStringLiteral("select ID, Description from dbo.PABXModel where PABXID = ? order by Description"),
                 {c.Arg(QStringLiteral("@ManID"))});
    });

    // Folds the listed models into the main one, which must exist and
    // survives; the others go. The list is parsed as integers and bound.
    RegisterProcedure(QStringLiteral("dbo.spMergePABXModels"), {Int("@MainModelID"), VarChar("@ModelIDs", 8000)}, [](ProcContext& c) {
        RequireSessionViewPermission(c, MergeModelsPermission, QStringLiteral("You do not have permission to merge PABX models."));
        const QVariantList ids = IdListArg(c, QStringLiteral("@ModelIDs"));
        const QVariant main = c.Arg(QStringLiteral("@MainModelID"));
        if (c.IsNull(QStringLiteral("@MainModelID"))
            || c.Scalar(QStringLiteral("select count(*) from dbo.PABXModel where ID = ?"), {main}).toInt() == 0)
            c.RaiseError(QStringLiteral("The main PABX model %1 does not exist.").arg(main.toString()));
        if (ids.isEmpty())
            return;
        QVariantList values{main};
        values << ids;
        c.Exec(QStringLiteral("delete from dbo.PABXModel where ID <> ? and ID in (%1)").arg(Placeholders(ids.size())), values);
    });
}
