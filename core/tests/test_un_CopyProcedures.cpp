// The list and tree copy procedures copy contents, not references.
#include "core/domain/un_CopyProcedures.h"
#include "core/domain/un_IDStrings.h"
#include <gtest/gtest.h>

namespace {
// Every item such a list creates is a TOrvoMemoryIDStringWithSubItems, so the results of Add and
// Item can be cast to IIDStringWithSubItems in the test below.
IOwnedItemListPtr NewTreeList() { return std::make_shared<TOrvoVanillaOwnedItemList>(InterfacedClassOf<TOrvoMemoryIDStringWithSubItems>()); }
} // namespace

TEST(CopyProcedures, IDStringTreeIsCopiedToAnyDepthAndKeepsTheDestinationsCheckedFlag)
{
    auto src = std::make_shared<TOrvoMemoryIDStringWithSubItems>();
    src->setIdDescription(1, QStringLiteral("root"));
    src->setChecked(true);
    auto child = src->AddSubItem();
    child->setIdDescription(2, QStringLiteral("child"));
    auto grandChild = child->AddSubItem();
    grandChild->setIdDescription(3, QStringLiteral("grandchild"));

    auto dst = std::make_shared<TOrvoMemoryIDStringWithSubItems>();
    // Two children wait in the destination against one in the source. The later count of 1 shows
    // that the copy replaces old children; appending would give 3.
    dst->AddSubItem()->setIdDescription(9, QStringLiteral("stale"));
    dst->AddSubItem();
    CopyIDStringWithSubItems(*src, *dst);

    EXPECT_EQ(dst->getId(), 1);
    // The source was checked and the destination was not, so false proves that the tree copy
    // leaves this flag alone.
    EXPECT_FALSE(dst->getChecked());
    ASSERT_EQ(dst->GetSubItems()->Count(), 1);
    auto c = IntfCast<IIDStringWithSubItems>(dst->GetSubItems()->Item(0));
    EXPECT_EQ(c->getDescription(), QStringLiteral("child"));
    ASSERT_EQ(c->GetSubItems()->Count(), 1);
    auto g = IntfCast<IIDStringWithSubItems>(c->GetSubItems()->Item(0));
    EXPECT_EQ(g->getId(), 3);
    EXPECT_EQ(g->getDescription(), QStringLiteral("grandchild"));
    // Equal contents in a different object: a shared node would let a change in one tree show up
    // in the other.
    EXPECT_NE(g.get(), grandChild.get());

    auto list = NewTreeList();
    auto copy = NewTreeList();
    IntfCast<IIDStringWithSubItems>(list->Add())->setIdDescription(5, QStringLiteral("five"));
    IntfCast<IIDStringWithSubItems>(list->Add())->setIdDescription(6, QStringLiteral("six"));
    // Three blank items against two in the source: the count must shrink to 2, and "six" at index
    // 1 shows that the order is kept.
    copy->Add();
    copy->Add();
    copy->Add();
    CopyIDStringWithSubItemsList(list, copy);
    ASSERT_EQ(copy->Count(), 2);
    EXPECT_EQ(IntfCast<IIDStringWithSubItems>(copy->Item(1))->getDescription(), QStringLiteral("six"));
}

// Unlike the tree copy, this one carries the checked flag over. The two items placed in the
// destination beforehand must give way to the single copied one.
TEST(CopyProcedures, CheckableListCopiesEveryValueIntoNewItems)
{
    auto src = std::make_shared<TOrvoVanillaOwnedItemList>(InterfacedClassOf<TIdentityDescriptionCheckable>());
    auto dst = std::make_shared<TOrvoVanillaOwnedItemList>(InterfacedClassOf<TIdentityDescriptionCheckable>());
    auto a = IntfCast<IIdentityDescriptionCheckable>(src->Add());
    a->setIdDescription(7, QStringLiteral("seven"));
    a->setChecked(true);
    dst->Add();
    dst->Add();
    CopyIdentityDescriptionCheckableList(src, dst);
    ASSERT_EQ(dst->Count(), 1);
    auto b = IntfCast<IIdentityDescriptionCheckable>(dst->Item(0));
    EXPECT_NE(b.get(), a.get());
    EXPECT_EQ(b->getId(), 7);
    EXPECT_EQ(b->getDescription(), QStringLiteral("seven"));
    EXPECT_TRUE(b->getChecked());
}
