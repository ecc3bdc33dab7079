// The lookup procedures: the sub-category list filters and search columns, and
// the common-tables procedures that reach a table only through its catalogue.
#include "testing/ActingUser.h"
#include "testing/FreshDatabase.h"
#include "platform/data/DataSet.h"
#include "platform/data/DatabaseError.h"

#include <gtest/gtest.h>

namespace {

// Calls the lookup procedures as an administrator and compares their rows, or the text of their
// refusals, with what is expected. The common-tables tests work through dbo.IdDescrTable: a row
// there names a table, its identity column and its description column, and the procedures are
// given only the number of that row. Column gathers one field of a result for comparison, and
// ErrorOf gathers the message of a refused statement. Several tests count rows, so they either
// empty the table first or allow for the rows a new database holds.
class LookupsProceduresTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        orvotest::ActAsAdministrator(Db());
    }
    // Starts from the first row whatever the current position, and leaves the set at its end. A
    // caller that wants to read a row afterwards has to call First again.
    static QStringList Column(db::DataSet& Rows, const QString& Field)
    {
        QStringList out;
        for (Rows.First(); !Rows.Eof(); Rows.Next())
            out << Rows.FieldByName(Field).AsString();
        return out;
    }
    // Gives "no error" when the statement runs, so an accepted statement shows up as a wrong
    // message.
    QString ErrorOf(const QString& SQL)
    {
        try {
            Db().ExecSQL(SQL);
        } catch (const db::EDatabaseError& e) {
            return e.Message();
        }
        return QStringLiteral("no error");
    }
};

TEST_F(LookupsProceduresTest, SubCategoryListFiltersByCategorySystemUseAndDeprecation)
{
    // Sub-categories refer to categories, so they are emptied first. With both tables empty, the
    // expected lists can name every row.
    Db().ExecSQL(QStringLiteral("delete from dbo.TaskSubCategory"));
    Db().ExecSQL(QStringLiteral("delete from dbo.TaskCategory"));
    Db().ExecSQL(QStringLiteral("insert into dbo.TaskCategory (TaskCategoryID, description) values (1, 'Billing'), (2, 'Support')"));
    // Report sent is the one row for system use and Fault the one deprecated row, so each filter
    // can be seen by which of the two drops out.
    Db().ExecSQL(QStringLiteral("insert into dbo.TaskSubCategory (TaskSubCategoryID, taskCategoryId, description, systemUse, deprecated) "
                                "values (1, 1, 'Query', 0, 0), (2, 1, 'Report sent', 1, 0), (3, 2, 'Fault', 0, 1), (4, 2, 'Install', 0, 0)"));
    // The search column and text stand in quotes, while the last three values stand bare so that
    // NULL can be sent as the keyword.
    const QString sql = QStringLiteral("exec dbo.spViewTaskSubCategories @SearchColumn = '%1', @SearchText = '%2', "
                                       "@TaskCategoryID = %3, @ViewSystemUse = %4, @DeprecatedFilter = %5");
    // A category of -1 means all categories, just as NULL does. A deprecated filter of 1 hides
    // deprecated rows: the third case loses Fault, while the fourth, with 0, keeps it. A system
    // use of 0 drops Report sent.
    struct Case {
        const char *Column, *Text, *Category, *SystemUse, *Deprecated, *Expected;
    } cases[] = {
        {"", "", "NULL", "1", "NULL", "Fault,Install,Query,Report sent"},
        {"", "", "NULL", "0", "NULL", "Fault,Install,Query"},
        {"", "", "-1", "1", "1", "Install,Query,Report sent"},
        {"", "", "2", "1", "0", "Fault,Install"},
        {"TSC.Description", "%r%", "NULL", "1", "NULL", "Query,Report sent"},
        {"TC.Description", "%supp%", "NULL", "1", "NULL", "Fault,Install"},
    };
    for (const Case& c : cases) {
        // All five texts go in with one arg call, so the percent signs of a search text are not
        // read again as place markers.
        auto q = Open(sql.arg(QLatin1String(c.Column), QLatin1String(c.Text), QLatin1String(c.Category), QLatin1String(c.SystemUse),
                              QLatin1String(c.Deprecated)));
        EXPECT_EQ(Column(*q, QStringLiteral("description")).join(QLatin1Char(',')), QLatin1String(c.Expected)) << c.Column << c.Category;
    }
    auto q = Open(sql.arg(QString(), QString(), QStringLiteral("NULL"), QStringLiteral("1"), QStringLiteral("NULL")));
    // Fault sorts first by description, which is why the category is Support and the deprecated
    // flag is set.
    q->First();
    EXPECT_EQ(q->Fields(0).FieldName(), QStringLiteral("TaskSubCategoryID"));
    EXPECT_EQ(q->FieldByName(QStringLiteral("CatDesc")).AsString(), QStringLiteral("Support"));
    EXPECT_TRUE(q->FieldByName(QStringLiteral("Deprecated")).AsBoolean());
    // The search column is a name and not a value, so it cannot be bound like the text. A name
    // outside the known ones is refused and quoted whole in the message.
    EXPECT_EQ(ErrorOf(QStringLiteral("exec dbo.spViewTaskSubCategories @SearchColumn = 'x; drop table dbo.TaskCategory', "
                                     "@SearchText = '%'")),
              QStringLiteral("Invalid column name 'x; drop table dbo.TaskCategory'."));
}

TEST_F(LookupsProceduresTest, CommonTablesListFiltersAndEditsTheCataloguedTable)
{
    // An empty filter does not narrow the list; only the table name filter works here.
    auto tables = Open(QStringLiteral("exec dbo.spViewIdDescrTables @TableNameFilter = 'task', @DescriptionFilter = '', @ColNameFilter = ''"));
    ASSERT_EQ(tables->RecordCount(), 1);
    EXPECT_EQ(tables->FieldByName(QStringLiteral("Description")).AsString(), QStringLiteral("Task Statuses"));
    EXPECT_EQ(Open(QStringLiteral("exec dbo.spViewIdDescrTables @TableNameFilter = '', @DescriptionFilter = '', "
                                  "@ColNameFilter = 'origin'"))->RecordCount(), 1);

    // Beside the five fixed statuses a new database holds.
    Db().ExecSQL(QStringLiteral("exec dbo.spUpdateIdDescrTableData @IdDescrTableId = 1, @id = -1, @Value = 'Open'"));
    Db().ExecSQL(QStringLiteral("exec dbo.spUpdateIdDescrTableData @IdDescrTableId = 1, @id = -1, @Value = 'Closed'"));
    auto values = Open(QStringLiteral("exec dbo.spViewIdDescrTableData @IdDescrTableId= 1"));
    EXPECT_EQ(Column(*values, QStringLiteral("Description")),
              (QStringList{"Closed", "Complete", "Draft", "In Progress", "Not Started", "Open", "Waiting"}));
    // Column left the set at its end. The list is sorted by description, so the first row is
    // Closed, and its id is what the rename and the delete need.
    values->First();
    const int closed = values->FieldByName(QStringLiteral("id")).AsInteger();
    Db().ExecSQL(QStringLiteral("exec dbo.spUpdateIdDescrTableData @IdDescrTableId = 1, @id = %1, @Value = 'Done'").arg(closed));
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select description from dbo.TaskStatus where TaskStatusID = %1").arg(closed)).toString(),
              QStringLiteral("Done"));
    // Differs from the stored Open only in case, and still counts as a duplicate.
    EXPECT_EQ(ErrorOf(QStringLiteral("exec dbo.spUpdateIdDescrTableData @IdDescrTableId = 1, @id = -1, @Value = 'open'")),
              QStringLiteral("The description 'open' exists already."));
    Db().ExecSQL(QStringLiteral("exec dbo.spDeleteIdDescrTableData @IdDescrTableId = 1, @id = %1").arg(closed));
    // Five rows at the start, two added and one deleted leave six. The refused duplicate added
    // none.
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select count(*) from dbo.TaskStatus")).toInt(), 6);
}

TEST_F(LookupsProceduresTest, CatalogueRowsNamingUnknownTablesOrColumnsAreRefused)
{
    // The catalogue itself takes both rows; the names are checked when a procedure comes to use
    // them. Row 50 names a table that does not exist, and row 51 a real table with a column name
    // that carries SQL.
    Db().ExecSQL(QStringLiteral("insert into dbo.IdDescrTable (id, TableName, IdentityColName, DescriptionColName, Description) values "
                                "(50, 'NoSuchTable', 'id', 'description', 'x'), "
                                "(51, 'TaskStatus', 'TaskStatusID', 'description\"; drop table x; --', 'y')"));
    EXPECT_EQ(ErrorOf(QStringLiteral("exec dbo.spViewIdDescrTableData @IdDescrTableId = 50")),
              QStringLiteral("Invalid object name 'NoSuchTable'."));
    EXPECT_EQ(ErrorOf(QStringLiteral("exec dbo.spUpdateIdDescrTableData @IdDescrTableId = 51, @id = -1, @Value = 'v'")),
              QStringLiteral("Invalid column name 'description\"; drop table x; --'."));
    // Here the catalogue row itself does not exist, which has a message of its own.
    EXPECT_EQ(ErrorOf(QStringLiteral("exec dbo.spDeleteIdDescrTableData @IdDescrTableId = 99, @id = 1")),
              QStringLiteral("Unknown ID/description table 99."));
}

TEST_F(LookupsProceduresTest, GeocodeOfACustomer)
{
    Db().ExecSQL(QStringLiteral("insert into dbo.CustomerGeocoding (CustID, Latitude, Longitude) values (1, -33.9249, 18.4241)"));
    auto q = Open(QStringLiteral("exec dbo.spGetCustomerGeocoding @CustID = 1"));
    ASSERT_EQ(q->RecordCount(), 1);
    EXPECT_DOUBLE_EQ(q->FieldByName(QStringLiteral("Latitude")).AsFloat(), -33.9249);
    // A customer without coordinates gives an empty result and not an error.
    EXPECT_EQ(Open(QStringLiteral("exec dbo.spGetCustomerGeocoding @CustID = 2"))->RecordCount(), 0);
}

} // namespace

namespace {

TEST_F(LookupsProceduresTest, CommonTablesUpdateTreatsANullIDAsNewAndRefusesAVanishedRow)
{
    // The catalogued table on its own: a new database holds the fixed statuses.
    Db().ExecSQL(QStringLiteral("delete from dbo.TaskStatus"));
    Db().ExecSQL(QStringLiteral("exec dbo.spUpdateIdDescrTableData @IdDescrTableId = 1, @id = NULL, @Value = 'Waiting'"));
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select count(*) from dbo.TaskStatus where description = 'Waiting'")).toInt(), 1);
    // 777 is neither null nor -1, so it means an edit of an existing row. With no such row the
    // call is refused and does not add one.
    EXPECT_EQ(ErrorOf(QStringLiteral("exec dbo.spUpdateIdDescrTableData @IdDescrTableId = 1, @id = 777, @Value = 'Gone'")),
              QStringLiteral("The row 777 no longer exists."));
    Db().ExecSQL(QStringLiteral("exec dbo.spUpdateIdDescrTableData @IdDescrTableId = 1, @id = -1, @Value = ''"));
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select count(*) from dbo.TaskStatus where description = ''")).toInt(), 1)
        << "the empty text is the caller's choice";
}

// Every fixed row a new database holds, catalogued as the administrators may
// catalogue its table: not deleted, not renamed, by the administrator either;
// a row of the users' own in the same table goes.
TEST_F(LookupsProceduresTest, TheFixedRowsCannotBeDeletedOrRenamedThroughTheCommonTables)
{
    // FixedRow is a condition for the where clause, because some rows are known by number and
    // others by description. A null Named leaves the wording of that row unchecked.
    const struct {
        const char* Table;
        const char* IdColumn;
        const char* DescriptionColumn;
        const char* FixedRow;   // how the program finds it
        const char* Named;
    } cases[] = {
        {"TaskStatus", "TaskStatusID", "description", "TaskStatusID = 5", "Draft"},
        {"TaskStatus", "TaskStatusID", "description", "TaskStatusID = 1", "Not Started"},
        {"Priority", "PriorityID", "description", "PriorityID = 8", "Normal"},
        {"Priority", "PriorityID", "description", "PriorityID = 17", "History"},
        {"TaskCategory", "TaskCategoryID", "description", "description = 'System'", "System"},
        {"TaskSubCategory", "TaskSubCategoryID", "description", "TaskSubCategoryID = 8", "Account updates"},
        {"ContractUpdateType", "contractUpdateTypeID", "description", "contractUpdateTypeID = 7", "Late disconnection reasons"},
        {"CustCategoryStatus", "custCategoryStatusID", "description", "description = 'Disconnected'", "Disconnected"},
        {"ChargeInterestType", "ID", "Description", "ID = 2", "Standard interest"},
        {"BankAccountType", "id", "description", "id = 1", "Current (cheque)"},
        {"ContractTerm", "id", "description", "id = 3", "24 months"},
        {"AttachmentType", "id", "Description", "id = 27", "Hunt Group Cancellation"},
        {"HuntGroupCancelStatus", "Id", "Description", "Id = 1", "Requested"},
        {"ViewPermission", "ViewPermissionID", "Description", "ViewPermissionID = 459", nullptr},
    };
    // Raised before each insert, so the first case is catalogued as 101 and the fourteenth as 114.
    int catalogue = 100;
    for (const auto& c : cases) {
        const QString table = QString::fromLatin1(c.Table);
        // The marker :t stands twice, so four values fill five columns and the table's name serves
        // as its description too.
        Db().ExecSQL(QStringLiteral("insert into dbo.IdDescrTable (id, TableName, IdentityColName, DescriptionColName, Description) "
                                    "values (:i, :t, :k, :d, :t)"),
                     {++catalogue, table, QString::fromLatin1(c.IdColumn), QString::fromLatin1(c.DescriptionColumn)});
        // Kept as a text because the same query runs again after the refusals.
        const QString find = QStringLiteral("select %1 from dbo.%2 where %3").arg(QLatin1String(c.IdColumn), table, QLatin1String(c.FixedRow));
        const QVariant id = Db().ExecSQLScalar(find);
        // Without this stop, a null id would turn into 0 and the calls below would be aimed at the
        // wrong row.
        ASSERT_FALSE(id.isNull()) << c.FixedRow;
        // The names go in together as texts; the number needs an arg call of its own, which fills
        // the remaining %4.
        const QString description = Db().ExecSQLScalar(QStringLiteral("select %1 from dbo.%2 where %3 = %4")
                                                           .arg(QLatin1String(c.DescriptionColumn), table, QLatin1String(c.IdColumn))
                                                           .arg(id.toInt()))
                                        .toString();
        if (c.Named)
            EXPECT_EQ(description, QLatin1String(c.Named)) << c.FixedRow;
        // Only %1 is filled here. The %2 stays open and takes "deleted" or "renamed" in the two
        // checks below.
        const QString refusal = QStringLiteral("\"%1\" is a fixed row the program needs: it cannot be %2.").arg(description);
        EXPECT_EQ(ErrorOf(QStringLiteral("exec dbo.spDeleteIdDescrTableData @IdDescrTableId = %1, @id = %2").arg(catalogue).arg(id.toInt())),
                  refusal.arg(QLatin1String("deleted")))
            << c.FixedRow;
        EXPECT_EQ(ErrorOf(QStringLiteral("exec dbo.spUpdateIdDescrTableData @IdDescrTableId = %1, @id = %2, @Value = 'Renamed'")
                              .arg(catalogue)
                              .arg(id.toInt())),
                  refusal.arg(QLatin1String("renamed")))
            << c.FixedRow;
        // For a row found by its description, such as System, this also proves that it was not
        // renamed: the query would then find nothing and give 0.
        EXPECT_EQ(Db().ExecSQLScalar(find).toInt(), id.toInt()) << c.FixedRow << " is gone";
    }
    // The users' own rows beside them are theirs to rename and delete.
    Db().ExecSQL(QStringLiteral("exec dbo.spUpdateIdDescrTableData @IdDescrTableId = 101, @id = -1, @Value = 'Parked'"));
    const int parked = Db().ExecSQLScalar(QStringLiteral("select TaskStatusID from dbo.TaskStatus where description = 'Parked'")).toInt();
    Db().ExecSQL(QStringLiteral("exec dbo.spUpdateIdDescrTableData @IdDescrTableId = 101, @id = %1, @Value = 'On hold'").arg(parked));
    Db().ExecSQL(QStringLiteral("exec dbo.spDeleteIdDescrTableData @IdDescrTableId = 101, @id = %1").arg(parked));
    // The user's row was added, renamed and deleted, which leaves the five fixed statuses.
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select count(*) from dbo.TaskStatus")).toInt(), 5);
}

TEST_F(LookupsProceduresTest, SettingsEditorReadsOneSettingAndSearchesTheList)
{
    Db().ExecSQL(QStringLiteral("insert into dbo.Defaults (DefaultID, description, Value, Notes) values "
                                "(501, 'SMTPUrl', 'smtp://a', 'mail'), (502, 'Fax_Timeout', '30', null)"));
    auto one = Open(QStringLiteral("EXEC dbo.spGetDefault @DefaultID = 502"));
    ASSERT_EQ(one->RecordCount(), 1);
    EXPECT_EQ(one->FieldByName(QStringLiteral("Value")).AsString(), QStringLiteral("30"));
    // The lower-case pattern finds SMTPUrl, so the search ignores case.
    auto list = Open(QStringLiteral("EXEC dbo.spViewDefaults @SearchColumn = 'Description', @SearchText = '%smtp%'"));
    EXPECT_EQ(Column(*list, QStringLiteral("Description")), QStringList{"SMTPUrl"});
    list->First();
    // FindField is compared with null, so a column that is not there is reported by its name.
    for (const char* field : {"DefaultID", "Description", "Value", "Notes"})
        EXPECT_NE(list->FindField(QLatin1String(field)), nullptr) << field;
}

} // namespace
