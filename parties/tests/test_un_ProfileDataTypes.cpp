// The profile data type record, its data module and its front over a fresh
// database: saving a type with its list items (IDs read back, removed items
// deleted, a failed save leaving nothing stored), loading the item tree, the
// lists the windows read and the delete that refuses types still in use.
#include "testing/ActingUser.h"
#include "testing/FreshDatabase.h"
#include "parties/profiledata/dm_ProfileDataTypes.h"
#include "parties/un_PartiesInit.h"
#include "parties/profiledata/un_ProfileDataTypes.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/StringList.h"

#include <gtest/gtest.h>

namespace {

// Each test starts from the same two types, so expected IDs and counts are written as plain
// numbers. Type 1 has no items. Type 2 is of the list base type and holds four rows over three
// levels: Mining (10) with Gold (12) below it and Alluvial (13) below that, and Retail (11) with
// nothing below. Changing these rows changes the values expected further down.
class ProfileDataTypeTest : public OrvoDbTest {
protected:
    // Runs once, ahead of the first SetUp, so that the factory can turn IOrvoProfileDataType into
    // a TOrvoProfileDataType.
    static void SetUpTestSuite() { RegisterPartiesDomainClasses(); }
    void SetUp() override
    {
        // The base class goes first, as the inserts below need the database it prepares.
        OrvoDbTest::SetUp();
        Db().ExecSQL(QStringLiteral(
            "insert into dbo.ProfDataType (ProfDataTypeID, Name, BaseTypeID, AllowMultiple, ApplicableCust, ApplicableContact) values "
            "(1, 'Birthday', 4, 0, 0, 1), (2, 'Industry', 6, 1, 1, 0)"));
        Db().ExecSQL(QStringLiteral("insert into dbo.ProfListItem (ProfListItemID, ProfDataTypeID, ParentProfListItemID, Name) values "
                                    "(10, 2, null, 'Mining'), (11, 2, null, 'Retail'), (12, 2, 10, 'Gold'), (13, 2, 12, 'Alluvial')"));
        // Types are saved and deleted by the holders of their window's Save and Delete.
        const int clerk = People().AddPerson({.LastName = QStringLiteral("Profile clerk")});
        orvotest::GrantRights(Db(), clerk, {122});
        orvotest::ActAs(Db(), clerk);
    }
    QVariant Cell(const QString& SQL) { return Db().ExecSQLScalar(SQL); }
    // Reads the table itself, past the objects under test. Rows of all levels come back flat in ID
    // order, so the seeded type 2 gives Mining, Retail, Gold, Alluvial, and a row added later
    // comes last.
    QStringList ItemNames(int TypeID)
    {
        QStringList names;
        db::Query q;
        q.SetConnection(&Db());
        q.SetSQL(QStringLiteral("select Name from dbo.ProfListItem where ProfDataTypeID = %1 order by ProfListItemID").arg(TypeID));
        q.Open();
        for (q.First(); !q.Eof(); q.Next())
            names << q.Fields(0).AsString();
        return names;
    }
    // The list hands out its items under another interface, so each access casts to the one with
    // sub-items. The index is not checked here; callers must know that the list is long enough.
    static IIDStringWithSubItemsPtr ItemAt(const IOwnedItemListPtr& List, int Index)
    {
        return IntfCast<IIDStringWithSubItems>(List->Item(Index));
    }
    // An ID of -1 marks an item without a row: saving inserts it and writes the new ID back into
    // it. An item that has a real ID keeps its row.
    static void AddItem(const IOwnedItemListPtr& List, int ID, const QString& Name)
    {
        const auto item = IntfCast<IIDStringWithSubItems>(List->Add());
        item->setId(ID);
        item->setDescription(Name);
    }
};

// For the type and both its references -1 means "none". The item list exists from the start, so
// items can be added before anything is loaded or saved.
TEST_F(ProfileDataTypeTest, NewTypeFromTheFactoryStartsEmpty)
{
    const auto type = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoProfileDataType>();
    ASSERT_TRUE(std::dynamic_pointer_cast<TOrvoProfileDataType>(type));
    EXPECT_EQ(type->GetID(), -1);
    EXPECT_EQ(type->GetBaseTypeID(), -1);
    EXPECT_EQ(type->GetProfDataTypeGroupID(), -1);
    EXPECT_EQ(type->GetName(), QString());
    EXPECT_FALSE(type->GetAllowMultiple() || type->GetAllowNull() || type->GetApplicCust() || type->GetApplicContact());
    EXPECT_EQ(type->GetProfListItems()->Count(), 0);
}

TEST_F(ProfileDataTypeTest, SavingANewListTypeWritesTheTypeAndItsItems)
{
    TOrvoProfileDataType type;
    type.Set_Name(QStringLiteral("Colour"));
    type.SetBaseTypeID(int(TOrvoProfBaseDataType::pdtList));
    type.SetAllowNull(true);
    type.SetApplicCust(true);
    AddItem(type.GetProfListItems(), -1, QStringLiteral("Red"));
    AddItem(type.GetProfListItems(), -1, QStringLiteral("Blue"));
    // Sub-items are not written.
    ItemAt(type.GetProfListItems(), 0)->AddSubItem()->setDescription(QStringLiteral("Dark red"));
    type.Save();
    const int id = type.GetID();
    ASSERT_GT(id, 2);
    // Joins the columns to check them in one read: Colour, base type 6, AllowMultiple 0, AllowNull
    // 1, ApplicableCust 1 and ApplicableContact 0 give Colour60110.
    EXPECT_EQ(Cell(QStringLiteral("select Name || BaseTypeID || AllowMultiple || AllowNull || ApplicableCust || ApplicableContact "
                                  "from dbo.ProfDataType where ProfDataTypeID = %1").arg(id))
                  .toString(),
              QStringLiteral("Colour60110"));
    EXPECT_EQ(ItemNames(id), (QStringList{QStringLiteral("Red"), QStringLiteral("Blue")}));
    // Two seeded types plus this one; counted before the second type below is saved.
    EXPECT_EQ(Cell(QStringLiteral("select count(*) from dbo.ProfDataType")).toInt(), 3);

    TOrvoProfileDataType text;
    text.Set_Name(QStringLiteral("Nickname"));
    text.SetBaseTypeID(int(TOrvoProfBaseDataType::pdtText));
    AddItem(text.GetProfListItems(), -1, QStringLiteral("ignored"));
    text.Save();
    EXPECT_GT(text.GetID(), id);
    EXPECT_TRUE(ItemNames(text.GetID()).isEmpty()) << "only a list type writes its items";
}

// Loading nests the rows by ParentProfListItemID, so the four rows of type 2 give only two
// top-level items. Levels count from 0, which puts Alluvial, below Gold, below Mining, at level 2.
TEST_F(ProfileDataTypeTest, LoadingBuildsTheItemTreeAndSavingKeepsItemIDs)
{
    TOrvoProfileDataType type;
    type.Load(2);
    EXPECT_EQ(type.GetName(), QStringLiteral("Industry"));
    EXPECT_TRUE(type.GetAllowMultiple());
    EXPECT_TRUE(type.GetApplicCust());
    EXPECT_FALSE(type.GetApplicContact());
    const IOwnedItemListPtr items = type.GetProfListItems();
    ASSERT_EQ(items->Count(), 2);
    EXPECT_EQ(ItemAt(items, 0)->getId(), 10);
    EXPECT_EQ(ItemAt(items, 1)->getDescription(), QStringLiteral("Retail"));
    const IOwnedItemListPtr gold = ItemAt(items, 0)->GetSubItems();
    ASSERT_EQ(gold->Count(), 1);
    EXPECT_EQ(ItemAt(gold, 0)->getDescription(), QStringLiteral("Gold"));
    const IOwnedItemListPtr alluvial = ItemAt(gold, 0)->GetSubItems();
    ASSERT_EQ(alluvial->Count(), 1);
    EXPECT_EQ(ItemAt(alluvial, 0)->getId(), 13);
    EXPECT_EQ(ItemAt(alluvial, 0)->GetLevel(), 2);
    EXPECT_EQ(ItemAt(items, 1)->GetSubItems()->Count(), 0);

    ItemAt(items, 1)->setDescription(QStringLiteral("Retail trade"));
    AddItem(items, -1, QStringLiteral("Farming"));
    // This save meets an untouched, a renamed and a new top-level item. Row 11 is renamed in place
    // and Farming gets an ID of its own, while Gold and Alluvial, whose parent is still in the
    // list, keep their rows.
    type.Save();
    EXPECT_EQ(type.GetID(), 2);
    EXPECT_EQ(Cell(QStringLiteral("select Name from dbo.ProfListItem where ProfListItemID = 11")).toString(), QStringLiteral("Retail trade"));
    EXPECT_EQ(ItemNames(2), (QStringList{QStringLiteral("Mining"), QStringLiteral("Retail trade"), QStringLiteral("Gold"),
                                         QStringLiteral("Alluvial"), QStringLiteral("Farming")}));

    // Reloading on the same module starts again from the top level.
    TOrvoProfileDataTypes front;
    rtl::TStringList names;
    front.GetProfDataListItems(2, names);
    // Top-level names only: Mining, Retail trade and Farming, out of five stored rows.
    EXPECT_EQ(names.Count(), 3);
}

// Guards the writing back of IDs. If the first save left Red and Blue at -1, the second would take
// them for new items again and either double the rows or give them other IDs.
TEST_F(ProfileDataTypeTest, AListTypeSavedTwiceWithoutReloadKeepsOneRowPerItem)
{
    TOrvoProfileDataType type;
    type.Set_Name(QStringLiteral("Colour"));
    type.SetBaseTypeID(int(TOrvoProfBaseDataType::pdtList));
    AddItem(type.GetProfListItems(), -1, QStringLiteral("Red"));
    AddItem(type.GetProfListItems(), -1, QStringLiteral("Blue"));
    type.Save();
    const int id = type.GetID();
    const int red = ItemAt(type.GetProfListItems(), 0)->getId();
    EXPECT_EQ(red, Cell(QStringLiteral("select ProfListItemID from dbo.ProfListItem where Name = 'Red'")).toInt())
        << "the added item carries its stored ID";

    ItemAt(type.GetProfListItems(), 0)->setDescription(QStringLiteral("Crimson"));
    type.Save();
    EXPECT_EQ(type.GetID(), id);
    EXPECT_EQ(ItemNames(id), (QStringList{QStringLiteral("Crimson"), QStringLiteral("Blue")}));
    EXPECT_EQ(ItemAt(type.GetProfListItems(), 0)->getId(), red);
    EXPECT_EQ(Cell(QStringLiteral("select count(*) from dbo.ProfDataType")).toInt(), 3);
}

TEST_F(ProfileDataTypeTest, ItemsRemovedFromTheListAreDeletedWithTheirSubItems)
{
    TOrvoProfileDataType type;
    type.Load(2);
    // Mining (with Gold and Alluvial below it) goes; Retail stays.
    type.GetProfListItems()->Delete(0);
    AddItem(type.GetProfListItems(), -1, QStringLiteral("Farming"));
    // Removing the item changed only the list in memory; its rows go with this save.
    type.Save();
    EXPECT_EQ(ItemNames(2), (QStringList{QStringLiteral("Retail"), QStringLiteral("Farming")}));

    // A type no longer of the list base type leaves its items alone.
    type.SetBaseTypeID(int(TOrvoProfBaseDataType::pdtText));
    type.GetProfListItems()->Clear();
    // Items are written and deleted only for the list base type, so the emptied list does not
    // reach the table and Retail and Farming stay stored.
    type.Save();
    EXPECT_EQ(ItemNames(2).size(), 2);
}

TEST_F(ProfileDataTypeTest, AFailedSaveLeavesTheTypeAndItsNewItemsUnstored)
{
    // Makes a save fail from the inside: the event throws, and Save has to let the exception out
    // with both the tables and the objects back as they were.
    const auto refuse = [](IOrvoPersistentObject&) { throw EOrvoException(QStringLiteral("refused")); };
    TOrvoProfileDataType fresh;
    fresh.Set_Name(QStringLiteral("Colour"));
    fresh.SetBaseTypeID(int(TOrvoProfBaseDataType::pdtList));
    AddItem(fresh.GetProfListItems(), -1, QStringLiteral("Red"));
    fresh.SetDataSaveEvent(refuse);
    EXPECT_THROW(fresh.Save(), EOrvoException);
    // An object that kept the ID of a rolled-back row would pass for a stored one at the next
    // save, so the type and its item both have to return to -1.
    EXPECT_EQ(fresh.GetID(), -1);
    EXPECT_EQ(ItemAt(fresh.GetProfListItems(), 0)->getId(), -1) << "the rolled-back row is not kept";
    EXPECT_EQ(Cell(QStringLiteral("select count(*) from dbo.ProfListItem where Name = 'Red'")).toInt(), 0);

    TOrvoProfileDataType stored;
    stored.Load(2);
    AddItem(stored.GetProfListItems(), -1, QStringLiteral("Farming"));
    stored.SetDataSaveEvent(refuse);
    EXPECT_THROW(stored.Save(), EOrvoException);
    EXPECT_EQ(stored.GetID(), 2);
    // Index 2 is Farming, after the loaded Mining and Retail. The type keeps its ID 2, as its row
    // was there before; only the new item returns to -1.
    EXPECT_EQ(ItemAt(stored.GetProfListItems(), 2)->getId(), -1);
    // An empty event takes the refusal away, so the same object can be saved again without a
    // reload.
    stored.SetDataSaveEvent({});
    stored.Save();
    EXPECT_EQ(Cell(QStringLiteral("select count(*) from dbo.ProfListItem where Name = 'Farming'")).toInt(), 1)
        << "the retry adds the item once";
}

TEST_F(ProfileDataTypeTest, UnknownIDAndDeleteAreRefused)
{
    TOrvoProfileDataType type;
    EXPECT_THROW(type.Load(999), EDataSetIsEmpty);
    TOrvoProfileDataType stored;
    stored.Load(1);
    try {
        stored.Delete();
        // FAIL returns from the test without throwing, so the catch sees only what Delete throws.
        // Types are deleted through the front's DeleteProfDataType instead.
        FAIL() << "deleted";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Deleting domain objects is prohibited");
    }
}

TEST_F(ProfileDataTypeTest, CopyCarriesEveryPropertyAndTheWholeTree)
{
    TOrvoProfileDataType source;
    source.Load(2);
    TOrvoProfileDataType copy;
    // The ID is copied too, so both objects then stand for row 2.
    copy.Copy_(source);
    EXPECT_EQ(copy.GetID(), 2);
    EXPECT_EQ(copy.GetName(), QStringLiteral("Industry"));
    EXPECT_EQ(copy.GetBaseTypeID(), 6);
    EXPECT_TRUE(copy.GetAllowMultiple());
    EXPECT_TRUE(copy.GetApplicCust());
    ASSERT_EQ(copy.GetProfListItems()->Count(), 2);
    const auto mining = ItemAt(copy.GetProfListItems(), 0);
    ASSERT_EQ(mining->GetSubItems()->Count(), 1);
    EXPECT_EQ(ItemAt(ItemAt(mining->GetSubItems(), 0)->GetSubItems(), 0)->getDescription(), QStringLiteral("Alluvial"));
    EXPECT_NE(copy.GetProfListItems(), source.GetProfListItems()) << "items are copied, not shared";
}

TEST_F(ProfileDataTypeTest, FrontListsBaseTypesAndTypesByApplicability)
{
    TOrvoProfileDataTypes front;
    rtl::TStringList base;
    front.GetBaseTypes(base);
    ASSERT_EQ(base.Count(), 7);
    EXPECT_EQ(base.Strings(5), QStringLiteral("List"));
    // The position is not the base type's number: List is at index 5 but carries 6, so the number
    // has to be read from Objects.
    EXPECT_EQ(int(base.Objects(5)), 6);
    front.GetBaseTypes(base);
    EXPECT_EQ(base.Count(), 14) << "the list is not cleared";

    auto& dm = front.Module<TdmProfileDataTypes>();
    dm.qryViewProfDataTypes->ParamByName(QStringLiteral("SearchColumn")).SetAsString(QStringLiteral("Name"));
    TOrvoProfDataTypeInfoList types;
    // With both flags false there is no filter: both types come back, and the search column set on
    // the module's query is left as it was.
    front.GetProfDataTypes(types, false, false);
    EXPECT_EQ(dm.qryViewProfDataTypes->ParamByName(QStringLiteral("SearchColumn")).AsString(), QStringLiteral("Name"));
    EXPECT_FALSE(front.GetForCust());
    EXPECT_EQ(types.Count(), 2);
    // A filter blanks the search column and here returns type 2 alone. The list is refilled, going
    // from two entries to one, unlike GetBaseTypes, which appends.
    front.GetProfDataTypes(types, true, false);
    EXPECT_EQ(dm.qryViewProfDataTypes->ParamByName(QStringLiteral("SearchColumn")).AsString(), QString());
    ASSERT_EQ(types.Count(), 1);
    const auto* industry = static_cast<const TOrvoProfDataTypeInfo*>(types.GetItem(0));
    EXPECT_EQ(industry->GetID(), 2);
    EXPECT_EQ(industry->GetDescription(), QStringLiteral("Industry"));
    EXPECT_EQ(industry->GetBaseTypeID(), 6);
    EXPECT_FALSE(dm.qryViewProfDataTypes->Active());
    EXPECT_EQ(front.GetSelTypeID(), -1);
}

// The view shows the top level only: Mining and Retail, two of the four rows of type 2.
TEST_F(ProfileDataTypeTest, ItemViewOpensForATypeAndClosesForMinusOne)
{
    TOrvoProfileDataTypes front;
    EXPECT_EQ(front.GetViewedDataListID(), -1);
    front.SetViewedDataListID(2);
    ASSERT_TRUE(front.ItemViewDataSet()->Active());
    EXPECT_EQ(front.ItemViewDataSet()->RecordCount(), 2);
    EXPECT_EQ(front.GetViewedDataListID(), 2);
    front.SetViewedDataListID(-1);
    EXPECT_FALSE(front.ItemViewDataSet()->Active());
    EXPECT_EQ(front.GetViewedDataListID(), -1);
}

TEST_F(ProfileDataTypeTest, DeleteReportsTypesThatValuesUse)
{
    Db().ExecSQL(QStringLiteral("insert into dbo.ProfDataCust (CustID, ProfDataTypeID, Value) values (5, 2, 'Mining')"));
    TOrvoProfileDataTypes front;
    bool dependants = false;
    // One customer value is enough to hold the type. The refusal comes back in the flag and not as
    // an exception, so callers have to look at it.
    front.DeleteProfDataType(2, dependants);
    EXPECT_TRUE(dependants);
    EXPECT_EQ(Cell(QStringLiteral("select count(*) from dbo.ProfDataType where ProfDataTypeID = 2")).toInt(), 1);
    // The flag is still true from the first call, so this also shows that a successful delete
    // resets it.
    front.DeleteProfDataType(1, dependants);
    EXPECT_FALSE(dependants);
    EXPECT_EQ(Cell(QStringLiteral("select count(*) from dbo.ProfDataType where ProfDataTypeID = 1")).toInt(), 0);
}

// A plain TEST, as the conversion needs no database. A number such as 9 gives pdtNone instead of
// an enumeration value without a name.
TEST(ProfBaseDataTypeTest, NumbersOutsideTheEnumerationReadAsNone)
{
    EXPECT_EQ(ProfBaseDataTypeOf(6), TOrvoProfBaseDataType::pdtList);
    EXPECT_EQ(ProfBaseDataTypeOf(7), TOrvoProfBaseDataType::pdtNameAndEmail);
    EXPECT_EQ(ProfBaseDataTypeOf(9), TOrvoProfBaseDataType::pdtNone);
    EXPECT_EQ(ProfBaseDataTypeOf(-1), TOrvoProfBaseDataType::pdtNone);
}

} // namespace
