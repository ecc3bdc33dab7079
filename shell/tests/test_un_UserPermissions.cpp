// Customer view permissions of one user: the stored grants as a tree, and
// saving the edited tree back.
#include "shell_users_fixture.h"
#include "testing/ActingUser.h"
#include "shell/users/dm_Users.h"
#include "core/controls/un_ControlData.h"
#include "shell/users/un_UserPermissions.h"
#include "shell/users/un_Users.h"
#include "platform/data/DatabaseError.h"
#include <QTreeWidget>

namespace {

// P is the person whose permissions are edited. Alpha (A) owns the customers A1 and A2, Beta (B)
// owns B1. Each test stores grants, loads them into Tree, may change the tree as a user would, and
// saves it back, comparing what the two grant tables then hold.
class UserPermissionsTest : public ShellUsersDbTest {
public:   // the case table below reaches the helpers through the fixture
    void SetUp() override
    {
        ShellUsersDbTest::SetUp();
        P = AddPerson(QStringLiteral("Prime"), {}, QStringLiteral("prime"));
        A = AddPerson(QStringLiteral("Alpha"), {}, QStringLiteral("alpha"));
        B = AddPerson(QStringLiteral("Beta"), {}, QStringLiteral("beta"));
        A1 = AddCustomer(QStringLiteral("Acme"), A);
        A2 = AddCustomer(QStringLiteral("Apex"), A);
        B1 = AddCustomer(QStringLiteral("Bolt"), B);
        Users = std::make_unique<TOrvoUsers>();
        // Selects whose grants Load and Save work on, so it has to follow the creation of P.
        Users->SetViewPermissionUserID(P);
    }
    // Lets P see all customers of user u. GrantCust, in contrast, opens a single customer.
    void GrantUser(int u) { Db().ExecSQL(QStringLiteral("insert into dbo.ViewPermContact values (:p, :u)"), {P, u}); }
    void GrantCust(int c) { Db().ExecSQL(QStringLiteral("insert into dbo.ViewPermCust values (:p, :c)"), {P, c}); }
    // "U" for an all-customers grant, "Cn" for a customer, sorted.
    QString Stored()
    {
        // Customer 1 is left out here, and the table-driven test spares its row when clearing. P
        // is bound twice because the query names two parameters. Grants for user 12 and customer
        // 30 come back as "C30 U12".
        QStringList g = Scalar(QStringLiteral("select group_concat(g, ' ') from (select 'U' || ViewContactID as g from dbo.ViewPermContact "
                                              "where ContactID = :p union all select 'C' || CustID from dbo.ViewPermCust where ContactID = :p2 "
                                              "and CustID <> 1)"),
                               {P, P})
                            .toString()
                            .split(QLatin1Char(' '), Qt::SkipEmptyParts);
        g.sort();
        return g.join(QLatin1Char(' '));
    }
    // Puts expected grants into the same text order as Stored, where "C10" comes before "C9", so
    // cases may list them in any order.
    static QString Sorted(QStringList g)
    {
        g.sort();
        return g.join(QLatin1Char(' '));
    }
    // The tree owns the new node. A top-level node without children stands for all customers of
    // that user, and the first child added by CustNode narrows it to chosen ones.
    QTreeWidgetItem* UserNode(int id, const QString& name = QStringLiteral("x"))
    {
        auto* n = new QTreeWidgetItem(&Tree, QStringList{name});
        n->setData(0, OrvoIDRole, id);
        return n;
    }
    void CustNode(QTreeWidgetItem* user, int id)
    {
        auto* n = new QTreeWidgetItem(user, QStringList{QStringLiteral("c")});
        n->setData(0, OrvoIDRole, id);
    }
    void Load() { Users->ViewPermissions().AssignTo(Tree); }
    void Save() { Users->ViewPermissions().Assign(Tree); }
    QString U(int id) { return QStringLiteral("U%1").arg(id); }
    QString C(int id) { return QStringLiteral("C%1").arg(id); }

    int P = 0, A = 0, B = 0, A1 = 0, A2 = 0, B1 = 0;
    std::unique_ptr<TOrvoUsers> Users;
    QTreeWidget Tree;
};

} // namespace

TEST_F(UserPermissionsTest, TreeShowsUsersWithTheirChosenCustomers)
{
    GrantUser(A);
    GrantCust(B1);
    Load();
    ASSERT_EQ(Tree.topLevelItemCount(), 2);
    EXPECT_EQ(Tree.topLevelItem(0)->text(0), QStringLiteral("Alpha"));
    EXPECT_EQ(Tree.topLevelItem(0)->childCount(), 0);   // all of Alpha's customers
    // Beta has no grant of her own. The grant for Bolt alone brings her in as the parent node of
    // her customer.
    EXPECT_EQ(Tree.topLevelItem(1)->data(0, OrvoIDRole).toInt(), B);
    ASSERT_EQ(Tree.topLevelItem(1)->childCount(), 1);
    EXPECT_EQ(Tree.topLevelItem(1)->child(0)->text(0), QStringLiteral("Bolt"));
    EXPECT_EQ(Tree.topLevelItem(1)->child(0)->data(0, OrvoIDRole).toInt(), B1);

    TUserPermissionsList& list = Users->ViewPermissions();
    EXPECT_EQ(&list, &Users->ViewPermissions());
    // The lookup changes its argument: the customer's ID goes in and 1 comes back, so the variable
    // must be set anew before the next search.
    int value = B1;
    ASSERT_TRUE(list.FindPermission(value, false));
    EXPECT_EQ(value, 1);
    value = 12345;
    EXPECT_FALSE(list.FindPermission(value, true));
}

TEST_F(UserPermissionsTest, SaveWritesWhatTheTreeChanged)
{
    orvotest::ActAsAdministrator(Db());
    // Stored writes the grants that exist beforehand, Edit changes the loaded tree, and Expected
    // names the grants after saving. All three receive the fixture, so the lambdas need no
    // captures to reach its helpers and IDs.
    struct TCase {
        const char* Name;
        std::function<void(UserPermissionsTest&)> Stored;
        std::function<void(UserPermissionsTest&)> Edit;   // on the loaded tree
        std::function<QStringList(UserPermissionsTest&)> Expected;
    };
    const TCase cases[] = {
        {"unchanged", [](auto& t) { t.GrantUser(t.A); t.GrantCust(t.B1); }, [](auto&) {},
         [](auto& t) { return QStringList{t.U(t.A), t.C(t.B1)}; }},
        {"another user added", [](auto& t) { t.GrantUser(t.A); }, [](auto& t) { t.UserNode(t.B); },
         [](auto& t) { return QStringList{t.U(t.A), t.U(t.B)}; }},
        {"customer added", [](auto& t) { t.GrantCust(t.A1); }, [](auto& t) { t.CustNode(t.Tree.topLevelItem(0), t.A2); },
         [](auto& t) { return QStringList{t.C(t.A1), t.C(t.A2)}; }},
        {"clear all", [](auto& t) { t.GrantUser(t.A); t.GrantCust(t.A1); t.GrantCust(t.B1); }, [](auto& t) { t.Tree.clear(); },
         [](auto&) { return QStringList(); }},
        // From all of Alpha's customers to one: the all-customers grant goes,
        // the single grant made by the same save stays.
        {"all to chosen", [](auto& t) { t.GrantUser(t.A); },
         [](auto& t) { t.CustNode(t.Tree.topLevelItem(0), t.A1); }, [](auto& t) { return QStringList{t.C(t.A1)}; }},
        // From chosen customers to all of them.
        {"chosen to all", [](auto& t) { t.GrantCust(t.A1); }, [](auto& t) { delete t.Tree.topLevelItem(0)->child(0); },
         [](auto& t) { return QStringList{t.U(t.A)}; }},
    };
    for (const TCase& c : cases) {
        // The cases share one database, so the grants left by the case before must go first.
        Db().ExecSQL(QStringLiteral("delete from dbo.ViewPermContact"));
        Db().ExecSQL(QStringLiteral("delete from dbo.ViewPermCust where CustID <> 1"));
        c.Stored(*this);
        // Loading has to come between storing and editing: several edits take topLevelItem(0),
        // which exists only once the grants are in the tree. It also replaces the nodes of the
        // previous case.
        Load();
        c.Edit(*this);
        Save();
        EXPECT_EQ(Stored(), Sorted(c.Expected(*this))) << c.Name;
    }
}

TEST_F(UserPermissionsTest, FailedSaveLeavesTheGrantsAsTheyWere)
{
    GrantUser(A);
    Load();
    Tree.clear();
    UserNode(B);                                 // granted first ...
    CustNode(UserNode(P), 999);                  // ... then this grant fails
    // RAISE(ABORT) undoes the failing statement but keeps earlier ones of the same transaction.
    // The grant to B would therefore survive unless the save itself rolls back.
    Db().ExecSQL(QStringLiteral("CREATE TRIGGER dbo.trFailGrant BEFORE INSERT ON ViewPermCust WHEN NEW.CustID = 999 "
                                "BEGIN SELECT RAISE(ABORT, 'grant refused'); END"));
    EXPECT_THROW(Save(), db::EDatabaseError);
    // Neither half of the save may remain: A's grant, gone from the tree, is still stored, and B's
    // new grant is not.
    EXPECT_EQ(Stored(), U(A));
    // An open transaction would swallow later writes on this connection, so the failure must end
    // it too.
    EXPECT_FALSE(Db().InTransaction());
}
