// Users: the domain object over a person row and the users front.
#include "shell_users_fixture.h"
#include "testing/ActingUser.h"
#include "shell/users/dm_Users.h"
#include "core/controls/un_ControlData.h"
#include "core/domain/un_Exceptions.h"
#include "core/lists/un_IDStringList.h"
#include "core/lists/un_ItemList.h"
#include "shell/users/un_Users.h"
#include "platform/data/DataSet.h"
#include <QListWidget>
#include <QTreeWidget>

namespace {

// Tests reach users through the factory and their interface, and cast to TOrvoUser only where they
// need Validate or the data module.
class OrvoUserTest : public ShellUsersDbTest {
protected:
    IOrvoUserPtr NewUser() { return TOrvoDomainObjectFactory::GetInstance().Create<IOrvoUser>(); }
    // Returns the message Validate throws, or a null string when the user is valid. Only
    // rtl::Exception is caught, so a failed cast still fails the test.
    QString ValidationError(IOrvoUser& u)
    {
        try {
            dynamic_cast<TOrvoUser&>(u).Validate();
        } catch (const rtl::Exception& e) {
            return e.Message();
        }
        return {};
    }
};

} // namespace

TEST_F(OrvoUserTest, FullNameIsLastCommaFirstOrTheOneNameSet)
{
    const IOrvoUserPtr u = NewUser();
    struct {
        const char *First, *Last, *Full;
    } cases[] = {{"Ann", "Lee", "Lee, Ann"}, {"", "Lee", "Lee"}, {"Ann", "", "Ann"}, {"", "", ""}};
    // One user goes through all the cases, so the full name must follow the current names: after
    // "Lee, Ann" the second case clears the first name and expects just "Lee", without the comma.
    for (const auto& t : cases) {
        u->SetFirstName(QString::fromLatin1(t.First));
        u->SetLastName(QString::fromLatin1(t.Last));
        EXPECT_EQ(u->GetFullName(), QString::fromLatin1(t.Full));
    }
}

TEST_F(OrvoUserTest, ValidationGivesTheMessagesInOrder)
{
    const IOrvoUserPtr u = NewUser();
    // A new user starts with office -1, which validation treats as no office set.
    EXPECT_EQ(u->GetOfficeID(), -1);
    u->SetFirstName(QStringLiteral("Ann"));
    EXPECT_EQ(ValidationError(*u), QStringLiteral("User's last name cannot be empty."));
    u->SetLastName(QStringLiteral("Lee"));
    EXPECT_EQ(ValidationError(*u), QStringLiteral("You must set an Office"));
    // The office is still -1 here, yet the address message comes out, so the address is checked
    // before the office.
    u->SetEmailAddress(QStringLiteral("not-an-address"));
    EXPECT_EQ(ValidationError(*u), QStringLiteral("\"not-an-address\" is an invalid email address."));
    // An address of blanks counts as no address and passes; with the office set as well, no
    // message is left.
    u->SetEmailAddress(QStringLiteral("   "));
    u->SetOfficeID(1);
    EXPECT_EQ(ValidationError(*u), QString());
    u->SetEmailAddress(QStringLiteral("ann.lee@example.com"));
    EXPECT_EQ(ValidationError(*u), QString());
    // Save validates first: nothing is written.
    u->SetLastName(QStringLiteral(" "));
    EXPECT_THROW(u->Save(), EOrvoException);
    // The count covers the whole table, so it relies on the test starting with no persons stored.
    EXPECT_EQ(Count(QStringLiteral("select count(*) from dbo.CustContact")), 0);
}

TEST_F(OrvoUserTest, SavedUserLoadsBackWithBlankTextsAsNull)
{
    const IOrvoUserPtr u = NewUser();
    u->SetLastName(QStringLiteral("Lee"));
    u->SetFirstName(QStringLiteral("Ann"));
    u->SetLoginName(QStringLiteral("alee"));
    u->SetOfficeID(1);
    // The two texts are blank in different ways, spaces here and a null string for the address;
    // both must arrive as SQL null.
    u->SetNote(QStringLiteral("  "));
    u->SetEmailAddress(QString());
    // The fraction .5 shows that the time of day survives the round trip along with the day.
    u->SetPasswordChangedDT(rtl::TDateTime(45000.5));
    u->Save();
    // Save puts the new key into the object; the queries below depend on it, hence the ASSERT.
    const int id = u->GetID();
    ASSERT_GT(id, 0);
    // A column name cannot be bound as a parameter, so it is put into the text, while the ID is
    // bound.
    for (const char* column : {"Note", "EMailAddr"})
        EXPECT_TRUE(Scalar(QStringLiteral("select %1 from dbo.CustContact where contactID = :id").arg(QLatin1String(column)), {id}).isNull())
            << column;

    // Loading into a fresh object makes sure the values come from the database and not from the
    // user just saved.
    const IOrvoUserPtr back = NewUser();
    back->Load(id);
    EXPECT_EQ(back->GetFullName(), QStringLiteral("Lee, Ann"));
    EXPECT_EQ(back->GetLoginName(), QStringLiteral("alee"));
    EXPECT_EQ(back->GetOfficeID(), 1);
    EXPECT_DOUBLE_EQ(back->GetPassWordChangedDT().Value, 45000.5);

    // A person without a password date reads the zero date; office -1 is stored as the number.
    const int other = AddPerson(QStringLiteral("Bell"));
    // This object still holds 45000.5 from the load above, so reading 0.0 proves that Load
    // overwrites the old date.
    back->Load(other);
    EXPECT_DOUBLE_EQ(back->GetPassWordChangedDT().Value, 0.0);
    back->SetOfficeID(-1);
    back->SetLastName(QStringLiteral("Bell"));
    // Saving through the data module goes around Save and its validation, which would refuse
    // office -1.
    dynamic_cast<TOrvoUser&>(*back).GetDataModule()->Save(*back);
    // A null would read as 0 through toInt, so -1 can only be a stored number.
    EXPECT_EQ(Scalar(QStringLiteral("select OfficeID from dbo.CustContact where contactID = :id"), {other}).toInt(), -1);

    // Copy_ carries every property.
    const IOrvoUserPtr copy = NewUser();
    // The identity is copied too, so the copy stands for the same stored person as the original.
    copy->Copy_(*u);
    EXPECT_EQ(copy->GetID(), id);
    EXPECT_EQ(copy->GetLoginName(), QStringLiteral("alee"));
    EXPECT_DOUBLE_EQ(copy->GetPassWordChangedDT().Value, 45000.5);
}

TEST_F(OrvoUserTest, FrontSendsTheListFiltersAsTheClientSetsThem)
{
    TOrvoUsers users;
    db::Query& q = *users.Dm().qryViewContacts;
    // Customer -1 stands for no customer and is sent as null, while 7 below is sent as it is.
    users.SetCustID(-1);
    EXPECT_TRUE(q.ParamByName(QStringLiteral("CustID")).IsNull());
    users.SetCustID(7);
    EXPECT_EQ(q.ParamByName(QStringLiteral("CustID")).AsInteger(), 7);
    EXPECT_EQ(users.GetCustID(), 7);
    EXPECT_FALSE(users.GetFilterCanOwnCustomer());
    users.SetFilterCanOwnCustomer(true);
    EXPECT_TRUE(users.GetFilterCanOwnCustomer());
    users.SetDeptGroups(QStringLiteral("12"));
    EXPECT_EQ(q.ParamByName(QStringLiteral("DeptGroups")).AsString(), QStringLiteral("12"));
    // Stays null although the owner filter and the department groups have been set above.
    EXPECT_TRUE(q.ParamByName(QStringLiteral("ContactsFiltered")).IsNull());
}

TEST_F(OrvoUserTest, GetEntitiesListsPersonsOfTheOfficeAndCustomer)
{
    const int ann = AddPerson(QStringLiteral("Lee"), QStringLiteral("Ann"), QStringLiteral("ann"));
    const int bob = People().AddPerson({.LastName = QStringLiteral("Bell"), .Login = QStringLiteral("bob"), .OfficeID = 2});
    TOrvoUsers users;
    TOrvoIDStringList list;
    users.GetEntities(list);
    ASSERT_EQ(list.Count(), 2);
    // Ann was added first but Bell is listed first, so the list does not follow the order of
    // insertion.
    EXPECT_EQ(list.GetDescriptionValue(0), QStringLiteral("Bell"));
    EXPECT_EQ(list.GetObjectID(1), ann);
    EXPECT_TRUE(users.Dm().qryViewContacts->ParamByName(QStringLiteral("OfficeID")).IsNull());
    users.SetOfficeID(2);
    // The same list is filled again; its count falls from 2 to 1, so GetEntities replaces the old
    // entries.
    users.GetEntities(list);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.GetObjectID(0), bob);
    // Office -1 lifts the office filter again, leaving the customer alone to narrow the list to
    // Ann.
    users.SetOfficeID(-1);
    users.SetCustID(1);
    users.GetEntities(list);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.GetObjectID(0), ann);
}

TEST_F(OrvoUserTest, GroupMembershipsSendOnlyChangedTicks)
{
    orvotest::ActAsAdministrator(Db());
    const int ann = AddPerson(QStringLiteral("Lee"), QStringLiteral("Ann"), QStringLiteral("ann"));
    // Ann starts in department 3, which gives the tree one ticked row to untick later.
    People().AddToDepartment(3, ann);
    TOrvoUsers users;
    TOrvoIDStringList groupings;
    users.GetUserGroupList(groupings);
    ASSERT_EQ(groupings.Count(), 1);
    EXPECT_EQ(groupings.GetObjectID(0), 4);

    QTreeWidget lv;
    users.ViewGroupsForUser(4, ann, lv);
    ASSERT_EQ(lv.topLevelItemCount(), 3);   // Customer Services, Debt Collection, Technicians
    // Finds a row by the department ID in its item data, so the test does not depend on the row
    // order; null when there is none.
    auto row = [&](int deptID) {
        for (int i = 0; i < lv.topLevelItemCount(); ++i)
            if (lv.topLevelItem(i)->data(0, OrvoIDRole).toInt() == deptID)
                return lv.topLevelItem(i);
        return static_cast<QTreeWidgetItem*>(nullptr);
    };
    ASSERT_TRUE(row(3));
    EXPECT_EQ(row(3)->checkState(0), Qt::Checked);
    EXPECT_EQ(row(6)->checkState(0), Qt::Unchecked);

    // Ticked and unticked again: nothing to send. A failing procedure would show any call.
    Db().ExecSQL(QStringLiteral("delete from dbo.UserGrouping where UserGroupingID = 4"));
    // The two steps leave the row in the state it was loaded with, which must count as unchanged.
    row(6)->setCheckState(0, Qt::Checked);
    row(6)->setCheckState(0, Qt::Unchecked);
    EXPECT_NO_THROW(users.SaveGroupsForUser(4, ann, lv));
    // The grouping definition is put back because the next save has real changes to send.
    Db().ExecSQL(QStringLiteral("insert into dbo.UserGrouping values (4, 'Departments', 'Department', 'DeptID', 'DeptContact', 'DeptContactID')"));

    row(6)->setCheckState(0, Qt::Checked);
    row(3)->setCheckState(0, Qt::Unchecked);
    users.SaveGroupsForUser(4, ann, lv);
    // All departments left are joined into one text, so "6" proves both the added membership and
    // the removed one.
    EXPECT_EQ(Scalar(QStringLiteral("select group_concat(DeptID) from dbo.DeptContact where ContactID = :c"), {ann}).toString(),
              QStringLiteral("6"));

    QListWidget notAListView;
    // The message is checked as well as the type, and FAIL ends the test when nothing is thrown.
    try {
        users.SaveGroupsForUser(4, ann, notAListView);
        FAIL();
    } catch (const EOrvoException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Saving only works with TListView's"));
    }

    // Department 6 of grouping 4 has Ann as its one member since the save above.
    users.RefreshViewUsersForGroup(4, 6);
    TOrvoItemList members;
    users.GetUsersForGroupList(members);
    ASSERT_EQ(members.Count(), 1);
    EXPECT_EQ(members.GetItem(0)->GetID(), ann);
    EXPECT_EQ(members.GetItem(0)->GetDescription(), QStringLiteral("Lee, Ann"));
    EXPECT_TRUE(members.GetItem(0)->GetSelected());
}
