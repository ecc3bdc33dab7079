// The profile data type procedures: writing a type and its list items, the
// lists with their filters, the refusal to delete a type still in use, and
// the values of customers and persons.
#include "testing/CaseNames.h"
#include "testing/ErrorText.h"
#include "testing/ActingUser.h"
#include "testing/FreshDatabase.h"
#include "platform/data/DataSet.h"
#include "platform/data/DatabaseError.h"

#include <gtest/gtest.h>

namespace {

// Runs the profile data procedures in two ways: lists go through Open with SQL text and are
// compared as IDs in order, while writes go through a db::StoredProc whose parameters carry values
// in and new IDs or flags back out. Proc prepares such a call, and several tests run it
// repeatedly, relying on parameters that keep their values between runs. Cell and IDs then read
// the tables to confirm what was written. The value tests run once for customers and once for
// persons, with the names taken from a ProfValueKind. SetUp's three types and three list items are
// the ground for the expected numbers.
class ProfileDataProceduresTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        orvotest::ActAsAdministrator(Db());
        // The flags differ on purpose: Birthday is for persons only, Industry for customers only
        // and Newsletter for both. Industry has base type 6, the list type, and so owns the items
        // below.
        Db().ExecSQL(QStringLiteral(
            "insert into dbo.ProfDataType (ProfDataTypeID, Name, BaseTypeID, ApplicableCust, ApplicableContact) values "
            "(1, 'Birthday', 4, 0, 1), (2, 'Industry', 6, 1, 0), (3, 'Newsletter', 1, 1, 1)"));
        // Mining and Retail stand at the top level and Gold lies under Mining, which gives the
        // parent filter and the delete two levels to work on.
        Db().ExecSQL(QStringLiteral("insert into dbo.ProfListItem (ProfListItemID, ProfDataTypeID, ParentProfListItemID, Name) values "
                                    "(10, 2, null, 'Mining'), (11, 2, null, 'Retail'), (12, 2, 10, 'Gold')"));
    }

    // Reads the first column by position and keeps the row order, so a comparison also checks the
    // sorting.
    QList<int> IDs(const QString& SQL)
    {
        auto q = Open(SQL);
        QList<int> ids;
        for (q->First(); !q->Eof(); q->Next())
            ids << q->Fields(0).AsInteger();
        return ids;
    }
    std::unique_ptr<db::StoredProc> Proc(const QString& Name)
    {
        auto p = std::make_unique<db::StoredProc>();
        p->SetConnection(&Db());
        // The tests add no parameters themselves; the ones they look up by name belong to this
        // procedure, so the name is set before Prepare and Prepare comes before the first
        // ParamByName.
        p->SetStoredProcName(Name);
        p->Prepare();
        return p;
    }
    QVariant Cell(const QString& SQL) { return Db().ExecSQLScalar(SQL); }
};

TEST_F(ProfileDataProceduresTest, TypeListFollowsTheApplicabilityFlags)
{
    // A type is listed when it fits any of the flags that are set, so 1 and 0 give Industry and
    // Newsletter. With both flags off nothing is filtered out, and the result equals that of both
    // flags on.
    struct Case {
        const char* ForCust;
        const char* ForContact;
        QList<int> IDs;   // in name order
    } cases[] = {
        {"1", "0", {2, 3}},
        {"0", "1", {1, 3}},
        {"1", "1", {1, 2, 3}},
        {"0", "0", {1, 2, 3}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IDs(QStringLiteral("exec dbo.spViewProfDataTypes @SearchColumn = '', @SearchText = '%', @ForCust = %1, "
                                     "@ForContact = %2")
                          .arg(QString::fromLatin1(c.ForCust), QString::fromLatin1(c.ForContact))),
                  c.IDs)
            << c.ForCust << c.ForContact;

    // The search column is the base type's name, not a column of the type row: 'Li%' finds "List",
    // and with it Industry.
    auto q = Open(QStringLiteral("exec dbo.spViewProfDataTypes @SearchColumn = 'BaseTypeName', @SearchText = 'Li%', "
                                 "@ForCust = 1, @ForContact = 1"));
    ASSERT_EQ(q->RecordCount(), 1);
    EXPECT_EQ(q->FieldByName(QStringLiteral("Name")).AsString(), QStringLiteral("Industry"));
    EXPECT_EQ(q->FieldByName(QStringLiteral("BaseTypeName")).AsString(), QStringLiteral("List"));
    EXPECT_EQ(q->FieldByName(QStringLiteral("BaseTypeID")).AsInteger(), 6);
    // The group column must be there even though SetUp gives no type a group; this looks for the
    // column, not for a value.
    EXPECT_NE(q->FindField(QStringLiteral("ProfDataTypeGroupID")), nullptr);
    EXPECT_THROW(Open(QStringLiteral("exec dbo.spViewProfDataTypes @SearchColumn = 'Name; drop table x', @SearchText = '%'")),
                 db::EDatabaseError);
}

TEST_F(ProfileDataProceduresTest, BaseTypesAndListItemsByParent)
{
    // SetUp adds no base types, so these seven are the database's own. The group -1 does not
    // narrow the list.
    EXPECT_EQ(IDs(QStringLiteral("exec dbo.spViewProfBaseDataTypes @ProfDataTypeGroupID = -1")), (QList<int>{1, 2, 3, 4, 5, 6, 7}));
    auto base = Open(QStringLiteral("exec dbo.spViewProfBaseDataTypes @ProfDataTypeGroupID = -1"));
    EXPECT_EQ(base->FieldByName(QStringLiteral("Name")).AsString(), QStringLiteral("Logical"));

    // A null parent means the top level, not every level: Gold, item 12, stays out.
    EXPECT_EQ(IDs(QStringLiteral("exec dbo.spViewProfDataListItems @ProfDataTypeID = 2, @ParentProfListItemID = null")),
              (QList<int>{10, 11}));
    // Leaving the parent out has the same effect as sending null.
    EXPECT_EQ(IDs(QStringLiteral("exec dbo.spViewProfDataListItems @ProfDataTypeID = 2")), (QList<int>{10, 11}));
    EXPECT_EQ(IDs(QStringLiteral("exec dbo.spViewProfDataListItems @ProfDataTypeID = 2, @ParentProfListItemID = 10")),
              (QList<int>{12}));
    EXPECT_TRUE(IDs(QStringLiteral("exec dbo.spViewProfDataListItems @ProfDataTypeID = 1")).isEmpty());
}

TEST_F(ProfileDataProceduresTest, UpdateInsertsForMinusOneAndUpdatesOtherwise)
{
    auto p = Proc(QStringLiteral("dbo.spProfDataTypeUpdate"));
    // The -1 asks for an insert, and the same parameter brings the new ID back.
    p->ParamByName(QStringLiteral("@ProfDataTypeID")).SetAsInteger(-1);
    p->ParamByName(QStringLiteral("@BaseTypeID")).SetAsInteger(3);
    p->ParamByName(QStringLiteral("@Name")).SetAsString(QStringLiteral("Hobby"));
    p->ParamByName(QStringLiteral("@AllowMultiple")).SetAsBoolean(true);
    p->ParamByName(QStringLiteral("@AllowNull")).SetAsBoolean(false);
    p->ParamByName(QStringLiteral("@ApplicableCust")).SetAsBoolean(false);
    p->ParamByName(QStringLiteral("@ApplicableContact")).SetAsBoolean(true);
    p->ExecProc();
    const int id = p->ParamByName(QStringLiteral("@ProfDataTypeID")).AsInteger();
    // SetUp used the IDs 1 to 3, so a new type has to lie above them.
    ASSERT_GT(id, 3);
    // The digits follow the order of the columns: base type 3, multiple 1, null 0, customer 0,
    // contact 1, hence "31001".
    EXPECT_EQ(Cell(QStringLiteral("select Name || '/' || BaseTypeID || AllowMultiple || AllowNull || ApplicableCust || ApplicableContact "
                                  "from dbo.ProfDataType where ProfDataTypeID = %1").arg(id))
                  .toString(),
              QStringLiteral("Hobby/31001"));

    // Only the name is set again. The ID parameter still holds the number from the insert, so this
    // run takes the update path, and the count stays at SetUp's three plus one.
    p->ParamByName(QStringLiteral("@Name")).SetAsString(QStringLiteral("Hobbies"));
    p->ExecProc();
    EXPECT_EQ(p->ParamByName(QStringLiteral("@ProfDataTypeID")).AsInteger(), id);
    EXPECT_EQ(Cell(QStringLiteral("select Name from dbo.ProfDataType where ProfDataTypeID = %1").arg(id)).toString(), QStringLiteral("Hobbies"));
    EXPECT_EQ(Cell(QStringLiteral("select count(*) from dbo.ProfDataType")).toInt(), 4);

    // Neither -1 nor a known ID: the call must raise an error rather than change nothing in
    // silence.
    p->ParamByName(QStringLiteral("@ProfDataTypeID")).SetAsInteger(999);
    EXPECT_THROW(p->ExecProc(), db::EDatabaseError) << "an unknown type is not reported as written";
}

TEST_F(ProfileDataProceduresTest, ListItemAddAndUpdate)
{
    auto add = Proc(QStringLiteral("dbo.spProfDataListItemAdd"));
    add->ParamByName(QStringLiteral("@ProfDataTypeID")).SetAsInteger(2);
    add->ParamByName(QStringLiteral("@Name")).SetAsString(QStringLiteral("Farming"));
    add->ExecProc();
    // The parent parameter was not set, and the item must then be stored at the top level.
    EXPECT_EQ(Cell(QStringLiteral("select count(*) from dbo.ProfListItem where ProfDataTypeID = 2 and Name = 'Farming' "
                                  "and ParentProfListItemID is null"))
                  .toInt(),
              1);
    add->ParamByName(QStringLiteral("@ProfDataTypeID")).SetAsInteger(77);
    EXPECT_THROW(add->ExecProc(), db::EDatabaseError);

    // Read after the refused call for type 77, so this also shows that the refusal left the
    // returned ID of the first call in place.
    EXPECT_EQ(add->ParamByName(QStringLiteral("@ProfListItemID")).AsInteger(),
              Cell(QStringLiteral("select ProfListItemID from dbo.ProfListItem where Name = 'Farming'")).toInt())
        << "the new item's ID comes back";

    auto update = Proc(QStringLiteral("dbo.spProfDataListItemUpdate"));
    update->ParamByName(QStringLiteral("@ProfListItemID")).SetAsInteger(11);
    update->ParamByName(QStringLiteral("@Name")).SetAsString(QStringLiteral("Retail trade"));
    update->ExecProc();
    EXPECT_EQ(Cell(QStringLiteral("select Name from dbo.ProfListItem where ProfListItemID = 11")).toString(), QStringLiteral("Retail trade"));
}

TEST_F(ProfileDataProceduresTest, ListItemDeleteTakesTheItemsBelowIt)
{
    // A third level, 10 over 12 over 13, so that a delete reaching only the direct children would
    // leave 13 behind.
    Db().ExecSQL(QStringLiteral("insert into dbo.ProfListItem (ProfListItemID, ProfDataTypeID, ParentProfListItemID, Name) values "
                                "(13, 2, 12, 'Alluvial')"));
    auto del = Proc(QStringLiteral("dbo.spProfDataListItemDelete"));
    del->ParamByName(QStringLiteral("@ProfListItemID")).SetAsInteger(10);
    del->ExecProc();
    EXPECT_EQ(IDs(QStringLiteral("select ProfListItemID from dbo.ProfListItem order by ProfListItemID")), (QList<int>{11}));
}

// Customer and person values share one set of procedures in two tables.
struct ProfValueKind {
    const char* Name;
    // Key and Owner serve twice, as column names and, with an @ in front, as parameter names. The
    // others name the table and the procedures.
    QString Table, Key, Owner, Get, View, Insert, Update, Delete;
};

// Inherits the types and items of SetUp and adds the parameter. It is a suite of its own because
// the plain tests above take none.
class ProfileValueProceduresTest : public ProfileDataProceduresTest, public ::testing::WithParamInterface<ProfValueKind> {};

TEST_P(ProfileValueProceduresTest, InsertReturnsTheIDThenGetUpdateListAndDelete)
{
    const ProfValueKind& k = GetParam();
    auto insert = Proc(k.Insert);
    insert->ParamByName(QLatin1Char('@') + k.Owner).SetAsInteger(40);
    insert->ParamByName(QStringLiteral("@ProfDataTypeID")).SetAsInteger(2);
    insert->ParamByName(QStringLiteral("@DataValue")).SetAsString(QStringLiteral("Mining"));
    insert->ExecProc();
    const int id = insert->ParamByName(QLatin1Char('@') + k.Key).AsInteger();
    // The two texts are filled in one call and the number in a second, which leaves %3 for the ID.
    // The ASSERT stops here if the returned ID does not lead to the row, since all later steps use
    // it.
    ASSERT_EQ(Cell(QStringLiteral("select count(*) from %1 where %2 = %3 and Value = 'Mining'").arg(k.Table, k.Key).arg(id)).toInt(), 1);

    auto got = Open(QStringLiteral("exec %1 @%2 = %3").arg(k.Get, k.Key).arg(id));
    ASSERT_EQ(got->RecordCount(), 1);
    EXPECT_EQ(got->Fields(0).AsInteger(), id) << "the key comes first";
    EXPECT_EQ(got->FieldByName(k.Owner).AsInteger(), 40);
    // The name and base type are not part of the value's own insert: the procedure has to fetch
    // them from type 2.
    EXPECT_EQ(got->FieldByName(QStringLiteral("Name")).AsString(), QStringLiteral("Industry"));
    EXPECT_EQ(got->FieldByName(QStringLiteral("ProfBaseDataTypeID")).AsInteger(), 6);
    EXPECT_TRUE(got->FieldByName(QStringLiteral("ProfDataTypeGroupID")).IsNull());

    auto update = Proc(k.Update);
    update->ParamByName(QLatin1Char('@') + k.Key).SetAsInteger(id);
    update->ParamByName(QStringLiteral("@DataValue")).SetAsString(QStringLiteral("Retail"));
    update->ExecProc();
    auto view = Open(QStringLiteral("exec %1 @%2 = 40").arg(k.View, k.Owner));
    // One row for owner 40 shows that the update changed the stored value and did not add a second
    // one.
    ASSERT_EQ(view->RecordCount(), 1);
    EXPECT_EQ(view->FieldByName(k.Key).AsInteger(), id);
    EXPECT_EQ(view->FieldByName(QStringLiteral("Value")).AsString(), QStringLiteral("Retail"));
    // The view is limited to its owner: 41 has no values and gets no rows.
    EXPECT_EQ(Open(QStringLiteral("exec %1 @%2 = 41").arg(k.View, k.Owner))->RecordCount(), 0);

    // The table holds a single value, so an ID a hundred higher belongs to none.
    update->ParamByName(QLatin1Char('@') + k.Key).SetAsInteger(id + 100);
    EXPECT_EQ(orvotest::ErrorOf([&] { update->ExecProc(); }), QStringLiteral("Profile data value %1 does not exist.").arg(id + 100))
        << "an unknown value is not reported as written";
    // The owner and the value are still set from the first run; only the type is changed, so the
    // type is what gets refused.
    insert->ParamByName(QStringLiteral("@ProfDataTypeID")).SetAsInteger(77);
    EXPECT_EQ(orvotest::ErrorOf([&] { insert->ExecProc(); }), QStringLiteral("Profile data type 77 does not exist."));

    auto del = Proc(k.Delete);
    del->ParamByName(QLatin1Char('@') + k.Key).SetAsInteger(id);
    del->ExecProc();
    // Counts the whole table, which also shows that the refused insert for type 77 left no row.
    EXPECT_EQ(Cell(QStringLiteral("select count(*) from %1").arg(k.Table)).toInt(), 0);
}

// The fields are filled by position in the order of the struct, and nearly all are QString, so two
// swapped names would still compile. The procedure names follow no common pattern, which is why
// each is written out instead of being built from the table name.
INSTANTIATE_TEST_SUITE_P(
    BothOwners, ProfileValueProceduresTest,
    ::testing::Values(ProfValueKind{"Customer", QStringLiteral("dbo.ProfDataCust"), QStringLiteral("ProfDataCustID"), QStringLiteral("CustID"),
                                    QStringLiteral("dbo.spGetProfDataCust"), QStringLiteral("dbo.spViewProfDataCust"),
                                    QStringLiteral("dbo.spInsertProfDataCust"), QStringLiteral("dbo.spUpdateCustProfileData"),
                                    QStringLiteral("dbo.spProfDataCust_Delete")},
                      ProfValueKind{"Person", QStringLiteral("dbo.CustContactProfileData"), QStringLiteral("ProfDataCustContactID"),
                                    QStringLiteral("CustContactID"), QStringLiteral("dbo.spGetProfDataCustContact"),
                                    QStringLiteral("dbo.spViewProfDataCustContact"), QStringLiteral("dbo.spInsertProfDataCustContact"),
                                    QStringLiteral("dbo.spUpdateCustContactProfileData"), QStringLiteral("dbo.spProfDataCustContact_Delete")}),
    orvotest::CaseName());

TEST_F(ProfileDataProceduresTest, DeleteRefusesTypesThatValuesUse)
{
    // Type 2 is used by a customer value and type 1, below, by a person value, so the check has to
    // look in both tables; type 3 is used by neither.
    Db().ExecSQL(QStringLiteral("insert into dbo.ProfDataCust (CustID, ProfDataTypeID, Value) values (100, 2, 'Mining')"));
    Db().ExecSQL(QStringLiteral("insert into dbo.CustContactProfileData (CustContactID, ProfDataTypeID, Value) values (7, 1, '1990/01/01')"));
    auto p = Proc(QStringLiteral("dbo.spDeleteProfDataType"));
    struct Case {
        int ID;
        bool InUse;
    } cases[] = {{2, true}, {1, true}, {3, false}};
    for (const Case& c : cases) {
        p->ParamByName(QStringLiteral("@ProfDataTypeID")).SetAsInteger(c.ID);
        // The flag goes in as well as out. It is reset for each type so that a true left from the
        // previous one cannot pass for an answer.
        p->ParamByName(QStringLiteral("@DependantsExists")).SetAsBoolean(false);
        p->ExecProc();
        // A type in use is no error here: the call returns normally, sets the flag and leaves the
        // row, which is why the count below is 1 for types 2 and 1 and 0 for type 3.
        EXPECT_EQ(p->ParamByName(QStringLiteral("@DependantsExists")).AsBoolean(), c.InUse) << c.ID;
        EXPECT_EQ(Cell(QStringLiteral("select count(*) from dbo.ProfDataType where ProfDataTypeID = %1").arg(c.ID)).toInt(), c.InUse ? 1 : 0);
    }
    // Removes the last use of type 2, so that the same call which was refused above now goes
    // through.
    Db().ExecSQL(QStringLiteral("delete from dbo.ProfDataCust"));
    p->ParamByName(QStringLiteral("@ProfDataTypeID")).SetAsInteger(2);
    p->ExecProc();
    EXPECT_FALSE(p->ParamByName(QStringLiteral("@DependantsExists")).AsBoolean());
    // SetUp gave type 2 the items 10, 11 and 12, the nested one included; none may stay behind
    // without their type.
    EXPECT_EQ(Cell(QStringLiteral("select count(*) from dbo.ProfListItem where ProfDataTypeID = 2")).toInt(), 0) << "its list items go too";
}

TEST_F(ProfileDataProceduresTest, HolidayNamesListBySearchColumn)
{
    Db().ExecSQL(QStringLiteral("insert into dbo.HolidayDescription (HolidayDescriptionId, Description) values "
                                "(1, 'Youth Day'), (2, 'Christmas Day'), (3, 'Heritage Day')"));
    // Of the three names only 'Youth Day' contains "th"; 'Heritage Day' has both letters but not
    // side by side.
    EXPECT_EQ(IDs(QStringLiteral("exec dbo.spViewHolidayDescriptions @SearchColumn = 'Description', @SearchText = '%th%'")),
              (QList<int>{1}));
    // Without a column and a text nothing is filtered, and the order is by description: Christmas,
    // Heritage, Youth, hence 2, 3, 1.
    EXPECT_EQ(IDs(QStringLiteral("exec dbo.spViewHolidayDescriptions @SearchColumn = '', @SearchText = ''")), (QList<int>{2, 3, 1}));
}

} // namespace
