/*
 * Checks the plain list, which holds objects handed to it, and the owned-item list, which makes
 * its own items when Add is called without an argument. Most tests fill a list, act on it and
 * compare the ids in order through Ids. Copying is where the two differ: a plain list passes on
 * the same objects, while an owned-item list fills new items with the values.
 */
#include "core/domain/un_Exceptions.h"
#include "core/lists/un_OrvoLists.h"
#include <gtest/gtest.h>

namespace {

// Each call makes a new object, so two values with the same id are still different items to a
// list.
IInterfacePtr Value(int id, const QString& d = {})
{
    return std::make_shared<TIdentityDescription>(id, d);
}

int IdOf(const IInterfacePtr& p)
{
    return IntfCast<IIdentity>(p)->getId();
}

// Collects the ids in list order, so that one comparison covers both content and order.
std::vector<int> Ids(const std::shared_ptr<ISimpleList>& list)
{
    std::vector<int> ids;
    for (const IInterfacePtr& item : ListItems(list))
        ids.push_back(IdOf(item));
    return ids;
}

TEST(OrvoLists, AnswersEveryLevelOfTheLadder)
{
    IInterfacePtr list = std::make_shared<TOrvoVanillaList>();
    EXPECT_TRUE(std::dynamic_pointer_cast<IEmbryonicList>(list));
    EXPECT_TRUE(std::dynamic_pointer_cast<ISimpleList>(list));
    EXPECT_TRUE(std::dynamic_pointer_cast<IIterableSortableList>(list));
    EXPECT_TRUE(std::dynamic_pointer_cast<IList>(list));
    // The two kinds exclude each other: the plain list is no IOwnedItemList and the owned one no
    // IList, so code that needs either interface has to be given the matching class.
    EXPECT_FALSE(std::dynamic_pointer_cast<IOwnedItemList>(list));
    IInterfacePtr owned = std::make_shared<TOrvoVanillaOwnedItemList>(InterfacedClassOf<TIdentityDescription>());
    EXPECT_TRUE(std::dynamic_pointer_cast<IOwnedItemList>(owned));
    EXPECT_FALSE(std::dynamic_pointer_cast<IList>(owned));
}

TEST(OrvoLists, EmptyList)
{
    auto list = std::make_shared<TOrvoVanillaList>();
    list->Clear();
    list->Sort(CompareIdentitiesByID);
    EXPECT_TRUE(Ids(list).empty());
    auto it = list->CreateIterator();
    // First on an empty list returns null and leaves the iterator done, so the usual loop runs
    // zero times.
    EXPECT_EQ(it->First(), nullptr);
    EXPECT_TRUE(it->IsDone());
    auto e = list->GetEnumerator();
    EXPECT_FALSE(e->MoveNext());
}

TEST(OrvoLists, VanillaListOperations)
{
    auto list = std::make_shared<TOrvoVanillaList>();
    auto a = Value(1), b = Value(2), c = Value(3);
    list->Add(a);
    list->Add(b);
    list->Add(c);
    EXPECT_EQ(Ids(list), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(list->IndexOf(b), 1);
    // The search goes by object, not by id: this new value also has id 2 but was never added.
    EXPECT_EQ(list->IndexOf(Value(2)), -1);
    list->Remove(b);
    EXPECT_EQ(Ids(list), (std::vector<int>{1, 3}));
    try {
        // After the removal two items remain, at 0 and 1, so index 2 is the first invalid one.
        list->Item(2);
        FAIL();
    } catch (const rtl::EListError& e) {
        EXPECT_EQ(e.Message(), "List index out of bounds (2)");
    }
    EXPECT_THROW(list->Delete(-1), rtl::EListError);
    list->Clear();
    EXPECT_EQ(list->Count(), 0);
}

TEST(OrvoLists, IteratorWalksInOrder)
{
    auto list = std::make_shared<TOrvoVanillaList>();
    for (int i : {4, 5, 6})
        list->Add(Value(i));
    std::vector<int> seen;
    auto it = list->CreateIterator();
    // IsDone is tested before item is used, because First and Next return null once the items run
    // out.
    for (auto item = it->First(); !it->IsDone(); item = it->Next())
        seen.push_back(IdOf(item));
    EXPECT_EQ(seen, (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(it->Next(), nullptr);
}

TEST(OrvoLists, SortOrdersAndHandlesDuplicates)
{
    auto list = std::make_shared<TOrvoVanillaList>();
    // The value 3 occurs three times among the ten; sorting has to keep all three, next to each
    // other.
    for (int i : {5, 3, 9, 1, 3, 7, 2, 8, 3, 0})
        list->Add(Value(i));
    list->Sort(CompareIdentitiesByID);
    EXPECT_EQ(Ids(list), (std::vector<int>{0, 1, 2, 3, 3, 3, 5, 7, 8, 9}));
}

TEST(OrvoLists, AddItemsAndClone)
{
    auto src = std::make_shared<TOrvoVanillaList>();
    src->Add(Value(1));
    src->Add(Value(2));
    auto dst = std::make_shared<TOrvoVanillaList>();
    dst->Add(Value(9));
    // AddItems appends, so 9 stays in front of 1 and 2. Clone below drops the old content first
    // and leaves just 1 and 2.
    dst->AddItems(src);
    EXPECT_EQ(Ids(dst), (std::vector<int>{9, 1, 2}));
    dst->Clone(src);
    EXPECT_EQ(Ids(dst), (std::vector<int>{1, 2}));
}

TEST(OrvoLists, ShallowCopyKeepsTheSameItems)
{
    auto src = std::make_shared<TOrvoVanillaList>();
    auto a = Value(1), b = Value(2);
    src->Add(a);
    src->Add(b);
    auto dst = std::make_shared<TOrvoVanillaList>();
    dst->Add(Value(7));
    src->copy(src, dst);
    EXPECT_EQ(dst->Count(), 2);
    // Both searches give 1 only if dst holds the very object b; a copy with the same id would not
    // be found.
    EXPECT_EQ(dst->IndexOf(b), src->IndexOf(b));
    // copying a list onto itself keeps it
    src->copy(src, src);
    EXPECT_EQ(src->Count(), 2);
}

TEST(OrvoLists, DeepCopyOfOwnedListMakesNewItems)
{
    auto src = std::make_shared<TOrvoVanillaOwnedItemList>(InterfacedClassOf<TIdentityDescription>());
    for (int i = 1; i <= 3; ++i)
        IntfCast<IIdentityDescription>(src->Add())->setIdDescription(i, QString("item %1").arg(i));
    auto dst = std::make_shared<TOrvoVanillaOwnedItemList>(InterfacedClassOf<TIdentityDescription>());
    // The target starts with five items against three in the source, so the copy also has to
    // shrink it.
    for (int i = 0; i < 5; ++i)
        dst->Add();
    IntfCast<IInterfaceCopier>(IInterfacePtr(src))->copy(src, dst);
    ASSERT_EQ(dst->Count(), 3);
    for (int i = 0; i < 3; ++i) {
        auto s = IntfCast<IIdentityDescription>(src->Item(i));
        auto d = IntfCast<IIdentityDescription>(dst->Item(i));
        // Different objects with equal values are what makes the copy deep.
        EXPECT_NE(s, d);
        EXPECT_EQ(d->getId(), s->getId());
        EXPECT_EQ(d->getDescription(), s->getDescription());
    }
}

TEST(OrvoLists, OwnedAddGivesPlainItem)
{
    auto list = std::make_shared<TOrvoVanillaOwnedItemList>(InterfacedClassOf<TIdentityDescription>());
    auto item = IntfCast<IIdentityDescription>(list->Add());
    EXPECT_EQ(item->getId(), 0);
    EXPECT_TRUE(item->getDescription().isEmpty());
    EXPECT_EQ(list->Count(), 1);
}

TEST(OrvoLists, CopierErrors)
{
    auto list = std::make_shared<TOrvoVanillaOwnedItemList>(InterfacedClassOf<TIdentity>());
    try {
        // The message names the copier of the concrete class and the side that is null, so both
        // are part of what callers see.
        list->copy(nullptr, list);
        FAIL();
    } catch (const ENullPointerException& e) {
        EXPECT_EQ(e.Message(), "\"TOrvoVanillaOwnedItemListInterfaceCopier.copy : source interface\" may not be null.");
    }
    auto vanilla = std::make_shared<TOrvoVanillaList>();
    try {
        vanilla->copy(vanilla, nullptr);
        FAIL();
    } catch (const ENullPointerException& e) {
        EXPECT_EQ(e.Message(), "\"TOrvoVanillaListInterfaceCopier.copy : destination interface\" may not be null.");
    }
    // An owned-item list is not accepted as source by the plain list's copier, which raises a cast
    // error.
    EXPECT_THROW(vanilla->copy(list, vanilla), rtl::EInvalidCast);
}

} // namespace
