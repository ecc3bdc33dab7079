// Statements a data module declares with their parameters.
#include "core_db_fixture.h"
#include "core/data/dm_Basic.h"
#include "platform/data/DataSet.h"
#include "platform/data/DatabaseError.h"

using db::FieldType;
using db::ParamDirection;

namespace {

class TdmDeclaredSettings : public TdmBasic {
public:
    TdmDeclaredSettings()
    {
        qryGetDefault = AddQuery(QStringLiteral("qryGetDefault"), QStringLiteral("EXEC dbo.spGetDefault @DefaultID = :DefaultID"),
                                 {{"DefaultID", FieldType::Integer}});
        // ID is declared InputOutput, so after ExecProc it can be read back from the same
        // parameter; db::ReturnValue adds the one that is read as RETURN_VALUE.
        spGetID = AddStoredProc(QStringLiteral("spGetID"), QStringLiteral("dbo.spGetDefaultID"),
                                {db::ReturnValue,
                                 {"Description", FieldType::WideString, ParamDirection::Input, 100},
                                 {"ID", FieldType::Integer, ParamDirection::InputOutput}});
    }
    db::Query* qryGetDefault = nullptr;
    db::StoredProc* spGetID = nullptr;
};

// The constructor declares DefaultId_ while the SQL holds :DefaultID, so AddQuery finds a declared
// parameter with no placeholder. Nothing catches the error inside, which lets it leave the
// constructor.
class TdmMisdeclared : public TdmBasic {
public:
    TdmMisdeclared()
    {
        AddQuery(QStringLiteral("qryGetDefault"), QStringLiteral("EXEC dbo.spGetDefault @DefaultID = :DefaultID"),
                 {{"DefaultId_", FieldType::Integer}});
    }
};

class DeclaredStatementTest : public CoreDbTest {};

} // namespace

TEST_F(DeclaredStatementTest, ADeclaredProcedureSendsItsInputAndReadsBackItsOutputAndReturnCode)
{
    Db().ExecSQL(QStringLiteral("insert into dbo.Defaults (description, Value) values ('Declared', 'yes')"));
    // The ID is read from the inserted row instead of being assumed, so the test holds whatever
    // number the table gives.
    const int id = Scalar(QStringLiteral("select DefaultID from dbo.Defaults where description = 'Declared'")).toInt();
    TdmDeclaredSettings dm;

    dm.spGetID->ParamByName(QStringLiteral("Description")).SetAsString(QStringLiteral("Declared"));
    dm.spGetID->ExecProc();
    EXPECT_EQ(dm.spGetID->ParamByName(QStringLiteral("ID")).AsInteger(), id);
    const db::Param& returned = dm.spGetID->ParamByName(QStringLiteral("RETURN_VALUE"));
    // A null here would mean that no return code arrived, so this is settled before the value is
    // compared with 0.
    ASSERT_FALSE(returned.IsNull());
    EXPECT_EQ(returned.AsInteger(), 0);

    // Declared statements run on the session connection.
    dm.qryGetDefault->ParamByName(QStringLiteral("DefaultID")).SetAsInteger(id);
    dm.qryGetDefault->Open();
    EXPECT_EQ(dm.qryGetDefault->FieldByName(QStringLiteral("Value")).AsString(), QStringLiteral("yes"));
}

TEST(DeclaredStatement, AModuleWhoseQueryMisnamesAPlaceholderFailsWhenItIsMade)
{
    // No fixture and no connection are set up: the mismatch is found from the SQL text and the
    // declarations alone, before the query is opened.
    try {
        TdmMisdeclared dm;
        ADD_FAILURE() << "made";
    } catch (const db::EDataSetError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("qryGetDefault: parameter 'DefaultId_' is declared but its SQL has no ':DefaultId_'"));
    }
}
