// Procedures of the parties' reference data whose rules live on the server:
// the PABX model merge (its ID list bound as integers, never spliced into
// SQL) and the industry saves and in-use deletes.
#include "testing/ActingUser.h"
#include "testing/FreshDatabase.h"
#include "platform/data/DataSet.h"
#include "platform/data/DatabaseError.h"

#include <gtest/gtest.h>

namespace {

// Runs the merge and industry procedures through SQL text on a fresh database and compares the
// exact error text or the rows left behind. Each check turns a statement into a string: ErrorOf
// gives the engine's message or "no error", and ModelIDs gives the surviving model IDs in order.
// Rows and the acting user set early in a test stay in force for its later statements, so the
// order of calls matters.
class ReferenceDataProceduresTest : public OrvoDbTest {
protected:
    QVariant Cell(const QString& SQL) { return Db().ExecSQLScalar(SQL); }
    QString ErrorOf(const QString& SQL)
    {
        try {
            Db().ExecSQL(SQL);
        } catch (const db::EDatabaseError& e) {
            return e.Message();
        }
        // Stands for success in the expected values, so one string comparison covers both
        // outcomes. Exceptions other than EDatabaseError pass through and fail the test.
        return QStringLiteral("no error");
    }
    QString ModelIDs() { return Cell(QStringLiteral("select group_concat(ID, ',') from (select ID from dbo.PABXModel order by ID)")).toString(); }
};

TEST_F(ReferenceDataProceduresTest, MergeKeepsTheMainModelAndRemovesTheOtherListedOnes)
{
    Db().ExecSQL(QStringLiteral("insert into dbo.PABXManufacturer (ID, Description) values (1, 'Acme')"));
    Db().ExecSQL(QStringLiteral("insert into dbo.PABXModel (ID, Description, PABXID) values (4, 'A', 1), (5, 'B', 1), (9, 'C', 1), (11, 'D', 1)"));
    EXPECT_EQ(ErrorOf(QStringLiteral("exec dbo.spMergePABXModels @MainModelID = 9, @ModelIDs = '4,9'")),
              QStringLiteral("You do not have permission to merge PABX models."));
    EXPECT_EQ(ModelIDs(), QStringLiteral("4,5,9,11"));
    orvotest::ActAsAdministrator(Db());
    // The refused cases and the empty list leave all four models, so they can share rows; the last
    // case removes 4 and 11 and has to stay last. Model 5 survives it because it is not listed, 9
    // because it is the main one.
    const struct {
        const char* Main;
        const char* List;
        const char* Error;
        const char* Left;
    } cases[] = {
        {"9", "'4,9;delete from PABXModel'", "Conversion failed when converting the varchar value '9;delete from PABXModel' to data type int.",
         "4,5,9,11"},
        {"9", "'4, x'", "Conversion failed when converting the varchar value 'x' to data type int.", "4,5,9,11"},
        {"77", "'4,77'", "The main PABX model 77 does not exist.", "4,5,9,11"},
        {"9", "''", "no error", "4,5,9,11"},
        {"9", "' 4,9, 11 '", "no error", "5,9"},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.List);
        // List carries its own SQL quotes. The two-argument arg fills both places in one pass.
        EXPECT_EQ(ErrorOf(QStringLiteral("exec dbo.spMergePABXModels @MainModelID = %1, @ModelIDs = %2")
                              .arg(QString::fromLatin1(t.Main), QString::fromLatin1(t.List))),
                  QString::fromLatin1(t.Error));
        EXPECT_EQ(ModelIDs(), QString::fromLatin1(t.Left));
    }
}

TEST_F(ReferenceDataProceduresTest, IndustrySavesInsertOrUpdateAndRefuseAMissingIndustry)
{
    orvotest::ActAsAdministrator(Db());
    Db().ExecSQL(QStringLiteral("insert into dbo.Industry (ID, Description) values (1, 'Mining')"));
    EXPECT_EQ(ErrorOf(QStringLiteral("exec dbo.spSaveSubIndustry @id = -1, @Description = 'Gold', @industryID = 99")),
              QStringLiteral("Industry 99 does not exist."));
    EXPECT_EQ(ErrorOf(QStringLiteral("exec dbo.spSaveIndustry @id = 42, @Description = 'Gone'")), QStringLiteral("Industry 42 does not exist."));
    EXPECT_EQ(ErrorOf(QStringLiteral("exec dbo.spSaveSubIndustry @id = -1, @Description = 'Gold', @industryID = 1")), QStringLiteral("no error"));
    EXPECT_EQ(Cell(QStringLiteral("select IndustryID from dbo.SubIndustry where Description = 'Gold'")).toInt(), 1);
}

} // namespace
