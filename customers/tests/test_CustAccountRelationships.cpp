// The pays-for relationship items and their list view, and the list of light
// customer references.
#include "customers/relationships/un_CustAccountRelationships.h"
#include "core/domain/un_Exceptions.h"
#include "platform/rtl/DateTime.h"
#include <QDateTime>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Covers two in-memory lists without a database fixture: pays-for relationships, which are copied,
// displayed and looked up, and customer references, which are type-checked on adding. This helper
// fills the first kind with items made by the list's own Add, deriving the name from the number
// ("A7" becomes "A7 Ltd") and using one fixed time. Removal is a mark on the item, so a removed
// relationship stays in the list and is left out when the list is shown.
TOrvoCustAccountRelationship* AddRelationship(TOrvoCustAccountRelationshipList& List, int Slave, const QString& AcctNo,
                                              bool Deleted = false)
{
    auto* r = static_cast<TOrvoCustAccountRelationship*>(List.Add());
    r->SetSlaveCustID(Slave);
    r->SetSlaveAcctNo(AcctNo);
    r->SetSlaveAcctName(AcctNo + QStringLiteral(" Ltd"));
    r->SetTimestamped(rtl::FromQDateTime(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))));
    r->SetDeleted(Deleted);
    return r;
}

TEST(CustAccountRelationship, AssignCopiesEveryFieldAndACopiedRemovalMarksTheCopyChanged)
{
    TOrvoCustAccountRelationshipList list;
    TOrvoCustAccountRelationship* src = AddRelationship(list, 7, QStringLiteral("A7"), true);
    src->SetID(31);
    src->SetMasterCustID(3);
    src->SetContactID(12);
    src->SetSlaveCustCompanyID(2);

    TOrvoCustAccountRelationship copy;
    copy.Assign(*src);
    EXPECT_EQ(copy.GetID(), 31);
    EXPECT_EQ(copy.GetSlaveCustID(), 7);
    EXPECT_EQ(copy.GetMasterCustID(), 3);
    EXPECT_EQ(copy.GetContactID(), 12);
    EXPECT_EQ(copy.GetSlaveAcctNo(), QStringLiteral("A7"));
    EXPECT_EQ(copy.GetSlaveAcctName(), QStringLiteral("A7 Ltd"));
    EXPECT_EQ(copy.GetTimestamped().Value, src->GetTimestamped().Value);
    EXPECT_TRUE(copy.GetDeleted());
    EXPECT_EQ(copy.GetSlaveCustCompanyID(), 2);
    // The copy counts as changed because the source was marked deleted. The same copy without the
    // mark, below, stays unchanged, so taking over the other fields does not count as a change.
    EXPECT_TRUE(copy.GetHasChanged());

    src->SetDeleted(false);
    TOrvoCustAccountRelationship kept;
    kept.Assign(*src);
    EXPECT_FALSE(kept.GetHasChanged());
}

TEST(CustAccountRelationshipList, ListViewShowsOnlyItemsNotMarkedDeletedWithNumberNameAndTime)
{
    TOrvoCustAccountRelationshipList list;
    AddRelationship(list, 7, QStringLiteral("A7"));
    AddRelationship(list, 8, QStringLiteral("A8"), true);
    AddRelationship(list, 9, QStringLiteral("A9"));
    QTreeWidget view;
    view.setColumnCount(3);
    // The view owns this row through its parent argument. AssignTo has to clear it, or three rows
    // would be counted.
    new QTreeWidgetItem(&view, QStringList{QStringLiteral("stale")});

    list.AssignTo(view);
    ASSERT_EQ(view.topLevelItemCount(), 2);
    const QTreeWidgetItem* first = view.topLevelItem(0);
    EXPECT_EQ(first->text(0), QStringLiteral("A7"));
    EXPECT_EQ(first->text(1), QStringLiteral("A7 Ltd"));
    EXPECT_EQ(first->text(2), QStringLiteral("2024/03/05 14:07:09"));
    // A9 is item 2 of the list but row 1 of the view: row numbers and list indexes part after a
    // removed item.
    EXPECT_EQ(view.topLevelItem(1)->text(0), QStringLiteral("A9"));
}

TEST(CustAccountRelationshipList, ListViewOfAListWhoseItemsAreAllRemovedIsEmpty)
{
    TOrvoCustAccountRelationshipList list;
    AddRelationship(list, 7, QStringLiteral("A7"), true);
    AddRelationship(list, 8, QStringLiteral("A8"), true);
    QTreeWidget view;
    new QTreeWidgetItem(&view, QStringList{QStringLiteral("stale")});
    list.AssignTo(view);
    // The old row must go even though no new one replaces it.
    EXPECT_EQ(view.topLevelItemCount(), 0);
}

TEST(CustAccountRelationshipList, IndexOfSlaveCustIDFindsTheFirstItemOfThatSlave)
{
    TOrvoCustAccountRelationshipList list;
    AddRelationship(list, 7, QStringLiteral("A7"));
    AddRelationship(list, 8, QStringLiteral("A8"));
    AddRelationship(list, 8, QStringLiteral("A8b"));
    // Slave 8 occurs at indexes 1 and 2, and the lower one is returned. An unknown slave gives -1.
    EXPECT_EQ(list.IndexOfSlaveCustID(8), 1);
    EXPECT_EQ(list.IndexOfSlaveCustID(7), 0);
    EXPECT_EQ(list.IndexOfSlaveCustID(99), -1);
}

// The smallest customer the list accepts: it implements IOrvoCust and keeps its three values in
// memory.
class TCust : public TInterfacedObject, public virtual IOrvoCust {
public:
    int GetCustID() const override { return FID; }
    void SetCustID(int Value) override { FID = Value; }
    QString GetAccountName() const override { return FName; }
    void SetAccountName(const QString& Value) override { FName = Value; }
    QString GetAccountNo() const override { return FNo; }
    void SetAccountNo(const QString& Value) override { FNo = Value; }

private:
    int FID = -1;
    QString FName, FNo;
};

// Shares TCust's base class but not IOrvoCust, so the interface is what decides whether the list
// takes an object.
class TNotACust : public TInterfacedObject {};

TEST(CustList, HoldsCustomerReferencesAndIteratesThemAsSuch)
{
    auto list = std::make_shared<TOrvoCustList>();
    for (int id : {4, 5}) {
        auto c = std::make_shared<TCust>();
        c->SetCustID(id);
        list->Add(c);
    }
    // CreateIterator returns a general iterator. The cast to the customer one is needed to reach
    // CurrentCust.
    auto it = std::dynamic_pointer_cast<IOrvoCustListIterator>(list->CreateIterator());
    ASSERT_TRUE(it);
    QList<int> ids;
    for (it->First(); !it->IsDone(); it->Next())
        ids << it->CurrentCust()->GetCustID();
    EXPECT_EQ(ids, (QList<int>{4, 5}));
}

TEST(CustList, AddingAReferenceThatIsNotACustomerIsRefusedAndLeavesTheListUnchanged)
{
    auto list = std::make_shared<TOrvoCustList>();
    // One valid entry goes in first, so the final count of 1 shows both that it was kept and that
    // the refused one was not added.
    list->Add(std::make_shared<TCust>());
    try {
        list->Add(std::make_shared<TNotACust>());
        // Reached when Add does not throw. FAIL leaves the test by returning, so the handler below
        // does not catch it.
        FAIL() << "no exception";
    } catch (const ETypeMismatch& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Cannot add a non-Cust to a TOrvoCustList"));
    }
    EXPECT_EQ(list->Count(), 1);
}

} // namespace
