/*
 * Checks the in-memory entries that hold an ID and a description, the list that creates them, and
 * the variant whose entries have sub-items. Entries are handled through shared interface pointers,
 * and IntfCast moves from one interface of an object to another. Copying carries values into
 * separate entries, while the status and the sub-item list are single objects handed out again on
 * each request.
 */
#include "core/domain/un_IDStrings.h"
#include <gtest/gtest.h>

namespace {

TEST(IDStrings, InMemoryListAddGivesEmptyEntry)
{
    auto list = std::make_shared<TOrvoInterfacedIDStringList>();
    auto item = IntfCast<IIdentityDescription>(list->Add());
    // A new entry starts with ID -1 and no description until setIdDescription() fills it.
    EXPECT_EQ(item->getId(), -1);
    EXPECT_TRUE(item->getDescription().isEmpty());
    EXPECT_EQ(list->Count(), 1);
    EXPECT_TRUE(std::dynamic_pointer_cast<TOrvoMemoryIDString>(item));
}

TEST(IDStrings, SortKeepsOrder)
{
    auto list = std::make_shared<TOrvoInterfacedIDStringList>();
    for (int id : {3, 1, 2})
        IntfCast<IIdentityDescription>(list->Add())->setIdDescription(id, "x");
    // A comparison by ID is passed, yet the entries are expected to stay in the order in which
    // they were added.
    list->Sort(CompareIdentitiesByID);
    std::vector<int> ids;
    for (const auto& item : ListItems(list))
        ids.push_back(IntfCast<IIdentity>(item)->getId());
    EXPECT_EQ(ids, (std::vector<int>{3, 1, 2}));
}

TEST(IDStrings, ModifiedStatusIsOneObjectUnchangedUntilSet)
{
    auto s = std::make_shared<TOrvoMemoryIDString>(4, "four");
    EXPECT_EQ(s->GetModifiedStatus(), TModifiedStatus::Unchanged);
    auto status = s->GetOrvoModifiedStatus();
    EXPECT_EQ(status, s->GetOrvoModifiedStatus());
    auto asIntf = IntfCast<IOrvoModifiedStatus>(IInterfacePtr(s));
    // The change is made through the entry, but the status pointer fetched earlier sees it,
    // because both refer to one object.
    asIntf->SetModifiedStatus(TModifiedStatus::Updated);
    EXPECT_EQ(status->GetModifiedStatus(), TModifiedStatus::Updated);
}

TEST(IDStrings, LevelsFollowParents)
{
    auto root = std::make_shared<TOrvoMemoryIDStringWithSubItems>(1, "root");
    EXPECT_EQ(root->GetLevel(), 0);
    EXPECT_EQ(root->GetParent(), nullptr);
    auto child = root->AddSubItem();
    EXPECT_EQ(child->getId(), -1);
    EXPECT_FALSE(child->getChecked());
    EXPECT_EQ(child->GetLevel(), 1);
    // The parent is returned as an interface pointer, so root is cast to that type before the
    // addresses are compared.
    EXPECT_EQ(child->GetParent().get(), static_cast<IIDStringWithSubItems*>(root.get()));
    auto grandChild = child->AddSubItem();
    EXPECT_EQ(grandChild->GetLevel(), 2);
    // The grandchild belongs to child, so root still counts one sub-item.
    EXPECT_EQ(root->GetSubItems()->Count(), 1);
    EXPECT_EQ(root->GetSubItems(), root->GetSubItems());
}

TEST(IDStrings, CopyingAListMakesNewMemoryEntries)
{
    auto src = std::make_shared<TOrvoInterfacedIDStringList>();
    IntfCast<IIdentityDescription>(src->Add())->setIdDescription(10, "ten");
    IntfCast<IIdentityDescription>(src->Add())->setIdDescription(20, "twenty");
    auto dst = std::make_shared<TOrvoInterfacedIDStringList>();
    src->copy(src, dst);
    ASSERT_EQ(dst->Count(), 2);
    auto second = IntfCast<IIdentityDescription>(dst->Item(1));
    EXPECT_TRUE(std::dynamic_pointer_cast<TOrvoMemoryIDString>(second));
    // The values are equal but the objects differ, so changing a copied entry leaves the source
    // alone.
    EXPECT_NE(second, src->Item(1));
    EXPECT_EQ(second->getId(), 20);
    EXPECT_EQ(second->getDescription(), "twenty");
}

TEST(IDStrings, CopierLeavesCheckedFlag)
{
    auto a = std::make_shared<TOrvoMemoryIDStringWithSubItems>(1, "a");
    // Set on the source only, so the false result below shows that the copy carries the ID and
    // description but not this flag.
    a->setChecked(true);
    auto b = std::make_shared<TOrvoMemoryIDStringWithSubItems>();
    a->copy(a, b);
    EXPECT_EQ(b->getId(), 1);
    EXPECT_EQ(b->getDescription(), "a");
    EXPECT_FALSE(b->getChecked());
}

} // namespace
