#pragma once
// A fresh database with the reference rows a customer needs (master statuses,
// account types (the six fixed ones, business partner an owner type), statuses, task sub-categories, a company's office), the
// settings the record reads, a logged-in user, and a fake follow-up task
// hook that writes its task into a table of its own on the save's
// connection, so that a rolled-back save leaves no task either.
#include "testing/FreshDatabase.h"
#include "testing/ScopedHook.h"
#include "core/data/dm_Orvo.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/functions/un_HelperSeams.h"
#include "core/session/un_Global.h"
#include "core/session/un_Orvo.h"
#include "customers/record/un_Customers.h"
#include "customers/un_CustomersInit.h"
#include "parties/un_PartiesInit.h"
#include "platform/data/Connection.h"
#include "core/functions/un_functions.h"
#include "shell/base/un_SecureAction.h"
#include <QMap>
#include <set>
#include <memory>
#include <vector>

namespace customerstest {

class TTestUser : public TOrvoVanillaPersistentObject {};

inline constexpr int UserID = 77;
inline constexpr int OpenStatus = 1;      // master status without the complete-data check
inline constexpr int CheckedStatus = 2;   // master status with it
inline constexpr int RestrictedStatus = 3; // only members of group 1 may choose it

// The signed-in user's rights for a test: the security IDs in Held (IDs below
// 1 always pass); the permission hooks are put back with the object.
class THeldRights {
public:
    explicit THeldRights(std::set<int> Ids) : Held(std::move(Ids)) {}
    std::set<int> Held;

private:
    orvotest::ScopedHook<decltype(fn::ViewPermHooks.HasViewPermission)> FHas{
        fn::ViewPermHooks.HasViewPermission, [this](int id) { return id < 1 || Held.count(id) > 0; }};
    orvotest::ScopedHook<decltype(fn::ViewPermHooks.ApplyToAction)> FApply{fn::ViewPermHooks.ApplyToAction, [this](QObject& o) {
        auto* a = qobject_cast<TSecureAction*>(&o);
        if (a)
            a->SetAllowEnabled(a->GetSecurityID() == -1 || Held.count(a->GetSecurityID()) > 0);
        return a != nullptr;
    }};
};

class CustomerTest : public OrvoDbTest {
protected:
    static void SetUpTestSuite()
    {
        RegisterPartiesDomainClasses();
        RegisterCustomersDomainClasses();
        TOrvoDomainObjectFactory::RegisterImplementation(IID_IOrvoUser, OrvoClassOf<TTestUser>());
    }
    void SetUp() override
    {
        // The session's connection is made with the session, on first asking, and
        // takes the session name from the test's connection: it is made first.
        OrvoGlobals().DBOrvo();
        OrvoDbTest::SetUp();
        OrvoGlobals().DBOrvo().DataModule().getCurrentUser()->SetID(UserID);
        Db().ExecSQL(QStringLiteral("delete from dbo.CustCategoryStatus"));
        Db().ExecSQL(QStringLiteral(
            "insert into dbo.CustCategoryStatus (custCategoryStatusID, description, CheckCustData) values "
            "(1, 'ACTIVE', 0), (2, 'VETTED', 1), (3, 'CLOSED', 0)"));
        Db().ExecSQL(QStringLiteral("insert into dbo.GroupContactControl (GroupID, Description) values (901, 'Managers')"));
        Db().ExecSQL(QStringLiteral("insert into dbo.CustCatStatGroup (CustCatStatID, GroupID) values (3, 901)"));
        Db().ExecSQL(QStringLiteral("update dbo.CustType set AcctOwnerFlag = 1 where custTypeID = 6"));
        Db().ExecSQL(QStringLiteral("insert into dbo.StatusCust (statusCustID, description) values (1, 'Good payer'), (2, 'Watch')"));
        Db().ExecSQL(QStringLiteral("delete from dbo.TaskSubCategory"));
        Db().ExecSQL(QStringLiteral("insert into dbo.TaskSubCategory (TaskSubCategoryID, taskCategoryId, description) values "
                                    "(8, 1, 'Updates'), (9, 1, 'Faults')"));
        Db().ExecSQL(QStringLiteral("insert into dbo.SalesIndicator (id, Description, Colour, seq) values (1, 'Hot', 255, 1)"));
        Db().ExecSQL(QStringLiteral("create table dbo.FakeTask (CustomerID INT, Note TEXT)"));
        // The database checks the rights behind the workbench's commands
        // itself: the signed-in user holds those of the customers' Edit and
        // Add, delete, merge, clone, the mass updates, the move of a person's
        // customers, the person form's save and copies of access groups and
        // account views, and the profile values' deletes.
        Db().ExecSQL(QStringLiteral("insert into dbo.GroupContactControl (GroupID, Description) values (990, 'Customer desk')"));
        Db().ExecSQL(QStringLiteral("insert into dbo.GroupContactControlContact (GroupID, ContactID) values (990, :u)"), {UserID});
        Db().ExecSQL(QStringLiteral("insert into dbo.GroupViewPermission (GroupID, ViewPermissionID) values "
                                    "(990, 1), (990, 2), (990, 107), (990, 119), (990, 120), (990, 123), (990, 124), (990, 206), (990, 225), (990, 275), (990, 367), "
                                    "(990, 387), (990, 487)"));
        Db().ExecSQL(QStringLiteral("exec dbo.spSetUserContactIdToContextInfo @ContactID = :u"), {UserID});
    }
    void TearDown() override
    {
        // Windows of the derived tests that still read the settings go
        // with their own tear-down, before this one.
        OrvoDbTest::TearDown();
    }

    static IOrvoCustomerPtr NewCustomer() { return TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustomer>(); }
    // A new customer that passes validation.
    static IOrvoCustomerPtr ValidCustomer(const QString& name = QStringLiteral("Acme"))
    {
        IOrvoCustomerPtr c = NewCustomer();
        c->SetAcctName(name);
        c->SetMasterStatusID(OpenStatus);
        c->SetCompanyID(1);
        c->SetOfficeID(1);
        c->SetDebitOrderDayOfMonth(1);
        return c;
    }
    int Count(const QString& sql) { return Db().ExecSQLScalar(sql).toInt(); }

    QMap<QString, QString> Settings;
    std::vector<TCustomerCreatedTask> Tasks;

private:
    // Put back with the fixture, whatever a derived tear-down calls.
    orvotest::ScopedHook<decltype(THelperSeams::ReadSetting)> FReadSetting{
        THelperSeams::ReadSetting, [this](const QString& key) { return Settings.value(key); }};
    orvotest::ScopedHook<TCustomerSeams::TRecordCreatedTaskHook> FTaskSeam{
        TCustomerSeams::RecordCreatedTask, [this](db::Connection& connection, const TCustomerCreatedTask& task) {
            Tasks.push_back(task);
            connection.ExecSQL(QStringLiteral("insert into dbo.FakeTask (CustomerID, Note) values (:C, :N)"),
                               {task.CustomerID, task.CreatorNote});
        }};
};

} // namespace customerstest
