// Profile data values of customers and persons over a fresh database: the
// record's null rules and base types, the save by data mode (an inserted
// value takes its ID, so a second save updates it), the copy rules of the two
// kinds, and the fronts' views and deletes.
#include "testing/ActingUser.h"
#include "testing/CaseNames.h"
#include "testing/FreshDatabase.h"
#include "parties/profilevalues/dm_ProfileData.h"
#include "parties/profilevalues/un_ProfileData.h"
#include "parties/un_PartiesInit.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"

#include <gtest/gtest.h>

namespace {

// Fixture for profile data values. It stores three types and a few values for customers and for
// one person, so the tests of both owner kinds start from the same rows.
class ProfileDataValueTest : public OrvoDbTest {
protected:
    static void SetUpTestSuite() { RegisterPartiesDomainClasses(); }
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        // The acting user is set here for all tests of the fixture, before any of them saves or
        // deletes a value.
        orvotest::ActAsAdministrator(Db());
        // BaseTypeID 6 reads back as pdtList and 3 as pdtText. Only type 2 has a group, 5; the
        // null group of the other two serves the null rules.
        Db().ExecSQL(QStringLiteral(
            "insert into dbo.ProfDataType (ProfDataTypeID, Name, BaseTypeID, ApplicableCust, ApplicableContact, ProfDataTypeGroupID) values "
            "(1, 'Birthday', 4, 0, 1, null), (2, 'Industry', 6, 1, 0, 5), (3, 'Note', 3, 1, 1, null)"));
        // Customer 100 has two values and 101 has one, so a view that failed to filter by customer
        // would show three.
        Db().ExecSQL(QStringLiteral("insert into dbo.ProfDataCust (ProfDataCustID, CustID, ProfDataTypeID, Value) values "
                                    "(20, 100, 2, 'Mining'), (21, 100, 3, 'x'), (22, 101, 2, 'Retail')"));
        // Value 31 has a null text on purpose, to be read back as an empty string.
        Db().ExecSQL(QStringLiteral("insert into dbo.CustContactProfileData (ProfDataCustContactID, CustContactID, ProfDataTypeID, Value) "
                                    "values (30, 7, 1, '1990/01/01'), (31, 7, 3, null)"));
    }
    QVariant Cell(const QString& SQL) { return Db().ExecSQLScalar(SQL); }
};

TEST_F(ProfileDataValueTest, ALoadedValueReadsItsTypeAndNullsAsTheConventionsSay)
{
    TOrvoCustProfileDataItem value;
    value.Load(20);
    EXPECT_EQ(value.GetCustID(), 100);
    EXPECT_EQ(value.GetProfDataTypeID(), 2);
    EXPECT_EQ(value.GetDataTypeName(), QStringLiteral("Industry"));
    EXPECT_EQ(value.GetProfDataTypeGroupID(), 5);
    EXPECT_EQ(value.GetBaseDataType(), TOrvoProfBaseDataType::pdtList);
    EXPECT_EQ(value.GetDataValue(), QStringLiteral("Mining"));
    // The name and the group belong to the type and not to the value, so setting them on a loaded
    // value has no effect.
    value.SetDataTypeName(QStringLiteral("ignored"));
    value.SetProfDataTypeGroupID(9);
    EXPECT_EQ(value.GetDataTypeName(), QStringLiteral("Industry"));
    EXPECT_EQ(value.GetProfDataTypeGroupID(), 5);

    TOrvoCustProfileDataItem note;
    note.Load(21);
    EXPECT_EQ(note.GetBaseDataType(), TOrvoProfBaseDataType::pdtText);
    db::DataSet& row = *note.GetDataSet();
    // The dataset has to be in edit mode before a field can be set. The change stays in memory and
    // only serves to present a number that matches no base type.
    row.Edit();
    row.FieldByName(QStringLiteral("ProfBaseDataTypeID")).SetAsInteger(9);
    EXPECT_EQ(note.GetBaseDataType(), TOrvoProfBaseDataType::pdtNone) << "a base type number of 9";

    TOrvoCustContactProfileDataItem person;
    person.Load(31);
    EXPECT_EQ(person.GetCustContactID(), 7);
    // The nulls of value 31 follow two conventions: a missing number reads -1, a missing text
    // reads as an empty string.
    EXPECT_EQ(person.GetProfDataTypeGroupID(), -1);
    EXPECT_EQ(person.GetDataValue(), QString());

    // Loading an unknown ID throws; a caller does not get an empty record back.
    EXPECT_THROW(person.Load(999), EDataSetIsEmpty);
}

TEST_F(ProfileDataValueTest, ANewValueFromTheFactoryStartsEmpty)
{
    const auto value = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustProfileDataItem>();
    // The factory hands out the interface, so the cast checks which class stands behind it.
    ASSERT_TRUE(std::dynamic_pointer_cast<TOrvoCustProfileDataItem>(value));
    EXPECT_EQ(value->GetID(), -1);
    EXPECT_EQ(value->GetCustID(), -1);
    EXPECT_EQ(value->GetProfDataTypeID(), -1);
    EXPECT_EQ(value->GetBaseDataType(), TOrvoProfBaseDataType::pdtNone);
    EXPECT_EQ(value->GetDataValue(), QString());
    // Unlike the type's name, the base type can be set on a new value, and also set back to none.
    value->SetBaseDataType(TOrvoProfBaseDataType::pdtNameAndEmail);
    EXPECT_EQ(value->GetBaseDataType(), TOrvoProfBaseDataType::pdtNameAndEmail);
    value->SetBaseDataType(TOrvoProfBaseDataType::pdtNone);
    EXPECT_EQ(value->GetBaseDataType(), TOrvoProfBaseDataType::pdtNone);
    EXPECT_TRUE(TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustContactProfileDataItem>());
}

// One owner kind: how a value of it is made and where it is stored.
struct ValueKind {
    const char* Name;
    // Gives a new, unsaved value, so each test starts with an ID of -1.
    std::function<std::shared_ptr<IOrvoProfileDataItem>()> Make;
    // The two kinds name their owner differently, CustID and CustContactID, so the call is wrapped
    // here to let one test body serve both.
    std::function<void(IOrvoProfileDataItem&, int)> SetOwner;
    // The table, its key column and its owner column are put into the SQL of the tests, so one
    // query text fits both kinds.
    QString Table, Key, Owner;
};

// gtest finds this by argument lookup, so it has to stay in the namespace of ValueKind; without it
// a failure would print the raw bytes of the struct.
void PrintTo(const ValueKind& Kind, std::ostream* Out) { *Out << Kind.Name; }

class ProfileDataValueSaveTest : public ProfileDataValueTest, public ::testing::WithParamInterface<ValueKind> {};

TEST_P(ProfileDataValueSaveTest, ANewValueSavedTwiceIsInsertedOnceThenUpdated)
{
    const ValueKind& k = GetParam();
    const auto value = k.Make();
    // No seeded value belongs to owner 55, so counting that owner's rows counts only what this
    // test wrote.
    k.SetOwner(*value, 55);
    value->SetProfDataTypeID(2);
    value->SetDataValue(QStringLiteral("  Farming "));
    value->Save();
    const int id = value->GetID();
    // The later queries are built with this ID, so the test stops if none was assigned.
    ASSERT_NE(id, -1) << "the new ID is read back";
    // The call with two strings fills the first two places at once; each further call then fills
    // the lowest place still open, so their order must match the numbering.
    EXPECT_EQ(Cell(QStringLiteral("select Value from %1 where %2 = %3 and %4 = 55 and ProfDataTypeID = 2")
                       .arg(k.Table, k.Key)
                       .arg(id)
                       .arg(k.Owner))
                  .toString(),
              QStringLiteral("  Farming ")) << "kept as typed";

    value->SetDataValue(QStringLiteral("Fishing"));
    // The object now has an ID, so this save updates the row. The count below would be 2 if it had
    // inserted again.
    value->Save();
    EXPECT_EQ(value->GetID(), id);
    EXPECT_EQ(Cell(QStringLiteral("select count(*) from %1 where %2 = 55").arg(k.Table, k.Owner)).toInt(), 1);
    EXPECT_EQ(Cell(QStringLiteral("select Value from %1 where %2 = %3").arg(k.Table, k.Key).arg(id)).toString(), QStringLiteral("Fishing"));

    // Blanks are sent as an empty text.
    value->SetDataValue(QStringLiteral("   "));
    value->Save();
    EXPECT_EQ(Cell(QStringLiteral("select Value from %1 where %2 = %3").arg(k.Table, k.Key).arg(id)).toString(), QString());
}

TEST_P(ProfileDataValueSaveTest, UpdatingWritesOnlyTheTextAndRefusalsRollBack)
{
    const ValueKind& k = GetParam();
    // Takes the first seeded row of the kind: value 20 of type 2 for customers, value 30 of type 1
    // for persons.
    const int id = Cell(QStringLiteral("select min(%1) from %2").arg(k.Key, k.Table)).toInt();
    const int type = Cell(QStringLiteral("select ProfDataTypeID from %1 where %2 = %3").arg(k.Table, k.Key).arg(id)).toInt();
    const auto value = k.Make();
    value->Load(id);
    // Type and owner are changed along with the text, to show that only the text reaches the row:
    // the customer value ends as changed/2 and the person value as changed/1.
    value->SetProfDataTypeID(3);
    k.SetOwner(*value, 999);
    value->SetDataValue(QStringLiteral("changed"));
    value->Save();
    EXPECT_EQ(Cell(QStringLiteral("select Value || '/' || ProfDataTypeID from %1 where %2 = %3").arg(k.Table, k.Key).arg(id)).toString(),
              QStringLiteral("changed/%1").arg(type))
        << "a stored value never changes its type";
    EXPECT_EQ(Cell(QStringLiteral("select count(*) from %1 where %2 = 999").arg(k.Table, k.Owner)).toInt(), 0);

    const auto unknownType = k.Make();
    k.SetOwner(*unknownType, 55);
    // Type 77 does not exist, so the save fails. Afterwards the value must still be new, with ID
    // -1, and owner 55 must have no row.
    unknownType->SetProfDataTypeID(77);
    EXPECT_THROW(unknownType->Save(), std::exception);
    EXPECT_EQ(unknownType->GetID(), -1);
    EXPECT_EQ(Cell(QStringLiteral("select count(*) from %1 where %2 = 55").arg(k.Table, k.Owner)).toInt(), 0);
}

// Runs each test of the suite once per owner kind. The casts in SetOwner are to references, so
// using a setter on a value of the other kind would throw.
INSTANTIATE_TEST_SUITE_P(
    BothOwners, ProfileDataValueSaveTest,
    ::testing::Values(
        ValueKind{"Customer", [] { return std::make_shared<TOrvoCustProfileDataItem>(); },
                  [](IOrvoProfileDataItem& V, int ID) { dynamic_cast<IOrvoCustProfileDataItem&>(V).SetCustID(ID); },
                  QStringLiteral("dbo.ProfDataCust"), QStringLiteral("ProfDataCustID"), QStringLiteral("CustID")},
        ValueKind{"Person", [] { return std::make_shared<TOrvoCustContactProfileDataItem>(); },
                  [](IOrvoProfileDataItem& V, int ID) { dynamic_cast<IOrvoCustContactProfileDataItem&>(V).SetCustContactID(ID); },
                  QStringLiteral("dbo.CustContactProfileData"), QStringLiteral("ProfDataCustContactID"), QStringLiteral("CustContactID")}),
    orvotest::CaseName());

TEST_F(ProfileDataValueTest, ACopyCarriesTheOwnerOnlyBetweenPersonValues)
{
    TOrvoCustProfileDataItem source;
    source.Load(20);
    TOrvoCustProfileDataItem copy;
    // The copy takes the ID, type, base type and text. Whoever copies a customer value has to set
    // the customer afterwards.
    copy.Copy_(source);
    EXPECT_EQ(copy.GetID(), 20);
    EXPECT_EQ(copy.GetProfDataTypeID(), 2);
    EXPECT_EQ(copy.GetBaseDataType(), TOrvoProfBaseDataType::pdtList);
    EXPECT_EQ(copy.GetDataValue(), QStringLiteral("Mining"));
    EXPECT_EQ(copy.GetDataTypeName(), QString()) << "the name is read only";
    EXPECT_EQ(copy.GetCustID(), -1) << "a customer value's copy leaves its owner";

    TOrvoCustContactProfileDataItem person;
    person.Load(30);
    TOrvoCustContactProfileDataItem personCopy;
    personCopy.Copy_(person);
    EXPECT_EQ(personCopy.GetCustContactID(), 7);
    EXPECT_EQ(personCopy.GetDataValue(), QStringLiteral("1990/01/01"));
}

TEST_F(ProfileDataValueTest, CustomerFrontListsByCustomerAndDeletes)
{
    TOrvoCustProfileData front;
    EXPECT_EQ(front.GetCustID(), -1);
    EXPECT_EQ(front.GetViewedProfDataCustID(), -1);
    // For customers, setting the ID and loading the view are separate steps: the view shows the
    // new customer only after LoadViewDataSet.
    front.SetCustID(100);
    EXPECT_FALSE(front.ViewDataset()->Active()) << "writing does not reopen the view";
    front.LoadViewDataSet();
    ASSERT_EQ(front.ViewDataset()->RecordCount(), 2);
    // The cursor is moved off the first record, as otherwise a reload that jumped back to the
    // start would look the same.
    front.ViewDataset()->Last();
    const int last = front.GetViewedProfDataCustID();
    front.LoadViewDataSet();
    EXPECT_EQ(front.GetViewedProfDataCustID(), last) << "the reload keeps the record number";

    front.SetCustID(-1);
    EXPECT_EQ(front.ViewDataset()->RecordCount(), 2) << "unchanged until reloaded";
    EXPECT_EQ(front.GetCustID(), -1);
    // Reloading for -1 gives an open view with no rows, whereas the person front closes its view.
    front.LoadViewDataSet();
    EXPECT_EQ(front.ViewDataset()->RecordCount(), 0);

    // Deletes by the value's own ID, so it works although the view is empty at this point.
    front.ProfDataCustDelete(20);
    EXPECT_EQ(Cell(QStringLiteral("select count(*) from dbo.ProfDataCust where ProfDataCustID = 20")).toInt(), 0);
}

TEST_F(ProfileDataValueTest, PersonFrontReopensOnEachPersonAndClosesForMinusOne)
{
    TOrvoCustContactProfileData front;
    // The person front opens its view inside the setter, so no separate load call is needed.
    front.SetCustContactID(7);
    ASSERT_TRUE(front.ViewDataset()->Active());
    EXPECT_EQ(front.ViewDataset()->RecordCount(), 2);
    EXPECT_EQ(front.GetCustContactID(), 7);
    EXPECT_NE(front.GetViewedProfDataCustContactID(), -1);
    // With the view closed there is no current record, and the viewed ID falls back to -1.
    front.SetCustContactID(-1);
    EXPECT_FALSE(front.ViewDataset()->Active());
    EXPECT_EQ(front.GetViewedProfDataCustContactID(), -1);

    // The view is closed during the delete; setting the person again reopens it and shows that
    // only value 31 is left.
    front.ProfDataCustContactDelete(30);
    front.SetCustContactID(7);
    EXPECT_EQ(front.ViewDataset()->RecordCount(), 1);
    EXPECT_EQ(front.GetViewedProfDataCustContactID(), 31);
}

} // namespace
