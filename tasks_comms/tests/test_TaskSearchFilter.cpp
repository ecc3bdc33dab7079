/*
 * Checks the task search filter, a tree of check boxes with a From and a To date. Tree levels load
 * only when their parent is expanded, so a checked item that was never opened stands for
 * everything below it and is reported as "*". Check states spread down to loaded children and up
 * to ancestors, and the selection is read back as text for each level or as XML. The helpers
 * expand a parent before reading its children, and the office list comes from a seam.
 */
#include "tasks_fixture.h"
#include "tasks_comms/taskfilter/fr_TaskSearchFilter.h"
#include "tasks_comms/taskfilter/un_TaskSearchFilterNodes.h"
#include "core/lists/un_IDStringList.h"
#include "platform/ui/ui_NullDateTimePicker.h"
#include "testing/PeopleFixture.h"
#include "testing/ErrorText.h"
#include "testing/ScopedHook.h"

#include <QDateTimeEdit>
#include <QTreeWidget>
#include <QTreeWidgetItem>

using namespace taskstest;

namespace {

class TaskSearchFilterTest : public TasksTest {
protected:
    // Three fixed offices replace the real list. As a member initializer it is in place before
    // SetUp creates the frame. Tests rely on the IDs 1 to 3 and on there being three offices, for
    // instance to see a partly checked branch.
    orvotest::ScopedHook<decltype(TTaskSearchFilterSeams::GetOffices)> FGetOfficesHook{TTaskSearchFilterSeams::GetOffices, [](TOrvoIDStringList& List) {
        List.Add(QStringLiteral("North"), 1);
        List.Add(QStringLiteral("South"), 2);
        List.Add(QStringLiteral("West"), 3);
    }};
    void SetUp() override
    {
        TasksTest::SetUp();
        frame.reset(TfrBasic::Create<TfrTaskSearchFilter>());
    }
    void TearDown() override
    {
        // The frame is released before the base fixture is torn down, so it does not outlive what
        // that fixture provides.
        frame.reset();
        TasksTest::TearDown();
    }
    // Looked up on each call instead of being kept, so it still gives the current root after
    // Clear.
    QTreeWidgetItem* Root() const { return frame->AnElTree->topLevelItem(0); }
    // The child with the caption, opened first so that it has its children.
    static QTreeWidgetItem* Child(QTreeWidgetItem* Parent, const QString& Caption)
    {
        // Expanding is what loads the children. Without it the loop would find nothing under an
        // item that has not been opened.
        Parent->setExpanded(true);
        for (int i = 0; i < Parent->childCount(); ++i)
            if (Parent->child(i)->text(0) == Caption)
                return Parent->child(i);
        // A wrong caption is recorded as a failure with its text, and null is returned.
        ADD_FAILURE() << "no child " << Caption.toStdString();
        return nullptr;
    }
    // The captions of the children, opened first.
    static QStringList Captions(QTreeWidgetItem* Parent)
    {
        Parent->setExpanded(true);
        QStringList result;
        for (int i = 0; i < Parent->childCount(); ++i)
            result << Parent->child(i)->text(0);
        return result;
    }
    std::unique_ptr<TfrTaskSearchFilter> frame;
};

// A new frame loads nothing below the root. The dates default to the full week before the server's
// date.
TEST_F(TaskSearchFilterTest, NewFrameShowsTheRootAloneAndLastWeekMondayToSunday)
{
    ASSERT_EQ(frame->AnElTree->topLevelItemCount(), 1);
    EXPECT_EQ(Root()->text(0), QStringLiteral("Filter on.."));
    EXPECT_EQ(Root()->childCount(), 0);
    // The indicator is forced on because the root has no children yet and would otherwise offer
    // nothing to expand.
    EXPECT_EQ(Root()->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    EXPECT_EQ(Root()->checkState(0), Qt::Unchecked);
    // The server's date is Monday 2025-03-10.
    ASSERT_FALSE(frame->GetFromDT()->GetIsNull());
    ASSERT_FALSE(frame->GetToDT()->GetIsNull());
    // Monday 10 March gives the week from Monday 3 March at 00:00 to Sunday 9 March at
    // 23:59:59.999. The late end time keeps tasks of that Sunday inside the range.
    EXPECT_EQ(rtl::ToQDateTime(frame->GetFromDT()->GetDateTime()), QDateTime(QDate(2025, 3, 3), QTime(0, 0)));
    EXPECT_EQ(rtl::ToQDateTime(frame->GetToDT()->GetDateTime()), QDateTime(QDate(2025, 3, 9), QTime(23, 59, 59, 999)));
    // An unchecked picker yields a null date, whatever date it last showed.
    frame->dtpFrom->SetChecked(false);
    EXPECT_TRUE(frame->GetFromDT()->GetIsNull());
}

TEST_F(TaskSearchFilterTest, ToDatePickedInTheEditCoversTheWholeOfThatDay)
{
    // A calendar or typed pick lands at midnight; the filter still reaches the day's end.
    auto* edit = frame->dtpTo->findChild<QDateTimeEdit*>();
    // The inner Qt edit is used to act like a user's pick, which does not go through the picker's
    // own setters.
    ASSERT_NE(edit, nullptr);
    edit->setDateTime(QDateTime(QDate(2025, 3, 12), QTime(0, 0)));
    EXPECT_EQ(rtl::ToQDateTime(frame->GetToDT()->GetDateTime()), QDateTime(QDate(2025, 3, 12), QTime(23, 59, 59, 999)));
    // The From date stays at the start of its day.
    frame->dtpFrom->findChild<QDateTimeEdit*>()->setDateTime(QDateTime(QDate(2025, 3, 11), QTime(0, 0)));
    EXPECT_EQ(rtl::ToQDateTime(frame->GetFromDT()->GetDateTime()), QDateTime(QDate(2025, 3, 11), QTime(0, 0)));
}

TEST_F(TaskSearchFilterTest, CheckedRootNeverOpenedGivesThreeTaggedLinesAndWholeLevels)
{
    // Set while the root is still unopened, so the "*" in the XML stands for both branches,
    // neither of which has been loaded.
    Root()->setCheckState(0, Qt::Checked);
    EXPECT_EQ(frame->GetFilterAsXml(), QStringLiteral("<taskfilter>\r\n*\r\n</taskfilter>\r\n"));
    for (const QString& text : {frame->GetSelectedOffices(), frame->GetSelectedDepartments(), frame->GetSelectedTaskOwners(),
                                frame->GetSelectedCategories(), frame->GetSelectedSubCategories()})
        EXPECT_EQ(text, QStringLiteral("*"));
}

// An empty string means nothing is chosen, in contrast to "*" for a whole level. The offices are
// loaded but unchecked, while the category branch has not been opened at all, and both give the
// same answer.
TEST_F(TaskSearchFilterTest, NothingCheckedChoosesNothing)
{
    Child(Child(Root(), QStringLiteral("Office / Department / Person")), QStringLiteral("North"));
    EXPECT_EQ(frame->GetSelectedOffices(), QString());
    EXPECT_EQ(frame->GetSelectedDepartments(), QString());
    EXPECT_EQ(frame->GetSelectedCategories(), QString());
}

TEST_F(TaskSearchFilterTest, OpeningTheRootAddsTheTwoBranchesWithItsCheckState)
{
    // Checked before opening, because the point is that children created later take over the state
    // of their parent.
    Root()->setCheckState(0, Qt::Checked);
    Root()->setExpanded(true);
    EXPECT_EQ(Captions(Root()), (QStringList{QStringLiteral("Office / Department / Person"), QStringLiteral("Category / Subcategory")}));
    EXPECT_EQ(Root()->child(0)->checkState(0), Qt::Checked);
    // The branches are themselves unopened, so each shows an indicator until its own list is
    // loaded.
    EXPECT_EQ(Root()->child(1)->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    // Closing and opening again does not load twice.
    Root()->setExpanded(false);
    Root()->setExpanded(true);
    // A second load would append the branches again and give four children.
    EXPECT_EQ(Root()->childCount(), 2);
}

// One checked office out of three leaves the branch and the root partly checked, while the texts
// name just that office.
TEST_F(TaskSearchFilterTest, CheckingOneOfficeOfThreeMakesItsAncestorsPartlyChecked)
{
    QTreeWidgetItem* offices = Child(Root(), QStringLiteral("Office / Department / Person"));
    QTreeWidgetItem* south = Child(offices, QStringLiteral("South"));
    EXPECT_EQ(Captions(offices), (QStringList{QStringLiteral("North"), QStringLiteral("South"), QStringLiteral("West")}));
    south->setCheckState(0, Qt::Checked);
    EXPECT_EQ(offices->checkState(0), Qt::PartiallyChecked);
    EXPECT_EQ(Root()->checkState(0), Qt::PartiallyChecked);
    // South has ID 2. The list gives IDs, not captions.
    EXPECT_EQ(frame->GetSelectedOffices(), QStringLiteral("2"));
    // South was not opened: all its departments and persons.
    EXPECT_EQ(frame->GetSelectedDepartments(), QStringLiteral("*"));
    EXPECT_EQ(frame->GetSelectedTaskOwners(), QStringLiteral("*"));
    // The category branch is untouched, and a partly checked root does not count as choosing it.
    EXPECT_EQ(frame->GetSelectedCategories(), QString());
    const QString xml = frame->GetFilterAsXml();
    // A checked, unopened office writes its ID followed by "*", while an unchecked one writes the
    // ID alone, as North does in the next check.
    EXPECT_TRUE(xml.contains(QStringLiteral("<office>\r\nid = 2\r\n*\r\n</office>\r\n"))) << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral("<office>\r\nid = 1\r\n</office>\r\n"))) << xml.toStdString();
    EXPECT_TRUE(xml.startsWith(QStringLiteral("<taskfilter>\r\n<offices>\r\n<office>"))) << xml.toStdString();

    // Checking the rest checks the branch; clearing the branch clears its offices.
    Child(offices, QStringLiteral("North"))->setCheckState(0, Qt::Checked);
    Child(offices, QStringLiteral("West"))->setCheckState(0, Qt::Checked);
    EXPECT_EQ(offices->checkState(0), Qt::Checked);
    // With all three offices checked the text turns into "*" instead of a list of the three IDs.
    EXPECT_EQ(frame->GetSelectedOffices(), QStringLiteral("*"));
    // Clearing goes both ways: down to South and up to the root, which has no other checked branch
    // left.
    offices->setCheckState(0, Qt::Unchecked);
    EXPECT_EQ(south->checkState(0), Qt::Unchecked);
    EXPECT_EQ(Root()->checkState(0), Qt::Unchecked);
}

TEST_F(TaskSearchFilterTest, CheckingAPartlyCheckedItemChecksAllItsLoadedDescendants)
{
    QTreeWidgetItem* offices = Child(Root(), QStringLiteral("Office / Department / Person"));
    // One checked office makes the root partly checked, the state from which the next step starts.
    Child(offices, QStringLiteral("West"))->setCheckState(0, Qt::Checked);
    ASSERT_EQ(Root()->checkState(0), Qt::PartiallyChecked);
    Root()->setCheckState(0, Qt::Checked);   // what a click on a grayed box hands over
    EXPECT_EQ(Root()->checkState(0), Qt::Checked);
    // North was unchecked before, so it can only have received its state from the root, through
    // the office branch.
    EXPECT_EQ(Child(offices, QStringLiteral("North"))->checkState(0), Qt::Checked);
}

// A person is listed only if both the department and the office match, and a department only under
// its own office.
TEST_F(TaskSearchFilterTest, DepartmentListsOnlyThePersonsOfItsOfficeAndDepartment)
{
    orvotest::PeopleFixture people(Db());
    // Lee is in office 2 and Field Team, Roe is in Field Team but office 1, and Doe is in office 2
    // but Desk Team. Only Lee may appear below South and Field Team.
    const int inBoth = people.AddPerson({.LastName = "Lee", .FirstName = "Ann", .Login = "alee", .OfficeID = 2});
    const int otherOffice = people.AddPerson({.LastName = "Roe", .FirstName = "Rita", .Login = "rroe", .OfficeID = 1});
    const int otherDept = people.AddPerson({.LastName = "Doe", .FirstName = "Dan", .Login = "ddoe", .OfficeID = 2});
    people.AddDepartment(70, QStringLiteral("Field Team"), 2, {inBoth, otherOffice});
    people.AddDepartment(71, QStringLiteral("Desk Team"), 2, {otherDept});
    // Belongs to office 3, so it must be absent under South.
    people.AddDepartment(72, QStringLiteral("Far Team"), 3);

    QTreeWidgetItem* south = Child(Child(Root(), QStringLiteral("Office / Department / Person")), QStringLiteral("South"));
    const QStringList departments = Captions(south);
    // Single captions are looked for instead of comparing the whole list, so other departments of
    // the office would do no harm.
    EXPECT_TRUE(departments.contains(QStringLiteral("Field Team")));
    EXPECT_TRUE(departments.contains(QStringLiteral("Desk Team")));
    EXPECT_FALSE(departments.contains(QStringLiteral("Far Team")));
    QTreeWidgetItem* field = Child(south, QStringLiteral("Field Team"));
    EXPECT_EQ(Captions(field), QStringList{QStringLiteral("Lee, Ann")});
    // Of gives the filter node behind a tree item. Its ID and tag name are what identify the item,
    // whatever caption it shows.
    EXPECT_EQ(TTaskSearchFilterNode::Of(field->child(0))->GetID(), inBoth);
    EXPECT_EQ(TTaskSearchFilterNode::Of(field->child(0))->GetTagName(), QStringLiteral("person"));
    EXPECT_EQ(TTaskSearchFilterNode::Of(field)->GetID(), 70);

    // Lee is the only person listed, so checking her completes Field Team. South stays partly
    // checked because Desk Team is still unchecked.
    field->child(0)->setCheckState(0, Qt::Checked);
    EXPECT_EQ(field->checkState(0), Qt::Checked);
    EXPECT_EQ(south->checkState(0), Qt::PartiallyChecked);
    // Each level is summed up on its own. The persons of the one chosen department are all
    // checked, giving "*", while departments and offices still name 70 and 2.
    EXPECT_EQ(frame->GetSelectedTaskOwners(), QStringLiteral("*"));
    EXPECT_EQ(frame->GetSelectedDepartments(), QStringLiteral("70"));
    EXPECT_EQ(frame->GetSelectedOffices(), QStringLiteral("2"));
}

TEST_F(TaskSearchFilterTest, CategoriesOpenToTheirSubCategoriesWithSystemUseIncluded)
{
    // Adds a sub-category marked for system use. The filter must list it like the others.
    Exec("insert into dbo.TaskSubCategory (TaskSubCategoryID, taskCategoryId, description, SystemUse) values (12, 2, 'Auto', 1)");
    QTreeWidgetItem* categories = Child(Root(), QStringLiteral("Category / Subcategory"));
    EXPECT_EQ(Captions(categories), (QStringList{QStringLiteral("Billing"), QStringLiteral("General")}));
    QTreeWidgetItem* billing = Child(categories, QStringLiteral("Billing"));
    // Auto has ID 12 and Queries has ID 9, so the list does not follow ascending IDs.
    EXPECT_EQ(Captions(billing), (QStringList{QStringLiteral("Auto"), QStringLiteral("Queries")}));
    Child(billing, QStringLiteral("Queries"))->setCheckState(0, Qt::Checked);
    // Billing is named although only one of its two sub-categories is checked: a partly checked
    // parent still counts as chosen on its level.
    EXPECT_EQ(frame->GetSelectedCategories(), QStringLiteral("2"));
    EXPECT_EQ(frame->GetSelectedSubCategories(), QStringLiteral("9"));
    EXPECT_EQ(frame->GetSelectedOffices(), QString());
}

TEST_F(TaskSearchFilterTest, ClearDropsEverythingLoadedAndChecked)
{
    // Checks the root and then opens it, so that Clear has both a check state and loaded children
    // to remove.
    Root()->setCheckState(0, Qt::Checked);
    Child(Root(), QStringLiteral("Category / Subcategory"));
    frame->Clear();
    ASSERT_EQ(frame->AnElTree->topLevelItemCount(), 1);
    EXPECT_EQ(Root()->childCount(), 0);
    EXPECT_EQ(Root()->checkState(0), Qt::Unchecked);
    // The empty envelope, without "*", shows that the check is gone from the filter and not only
    // from the display.
    EXPECT_EQ(frame->GetFilterAsXml(), QStringLiteral("<taskfilter>\r\n</taskfilter>\r\n"));
}

TEST_F(TaskSearchFilterTest, FailingListLeavesTheNodeEmptyAndShowsTheError)
{
    // Adds one office before throwing, so the test can tell whether a partly filled list is thrown
    // away.
    TTaskSearchFilterSeams::GetOffices = [](TOrvoIDStringList& List) {
        List.Add(QStringLiteral("North"), 1);
        throw EOrvoException(QStringLiteral("offices unavailable"));
    };
    QString shown;
    // Catches the message that would otherwise be shown to the user. The cast is needed because
    // the hook receives a std::exception, which has no Message().
    orvotest::ScopedHook hook(EOrvoException::ShowExceptionHook, [&](const std::exception& E) { if (const auto* e = dynamic_cast<const rtl::Exception*>(&E)) shown = e->Message(); });
    // Finding the branch opens only the root. The failing list is not asked for until the next
    // line expands the branch itself.
    QTreeWidgetItem* offices = Child(Root(), QStringLiteral("Office / Department / Person"));
    offices->setExpanded(true);
    // North, added before the error, must not remain as a child, since the list would then look
    // complete.
    EXPECT_EQ(offices->childCount(), 0);
    EXPECT_EQ(shown, QStringLiteral("offices unavailable"));
}

} // namespace
