#pragma once
// A fresh database with what inventory records need: a logged-in user (the
// session acts for him; he holds the stock room's commands), an
// owner company, an office with two stock accounts (the main one and a
// second one owned by the user), a hardware supplier, a customer of the
// office, groupings of each, a stock group and a stock type.
#include "core/data/dm_Orvo.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/session/un_Default.h"
#include "core/session/un_Global.h"
#include "core/session/un_Orvo.h"
#include "dbengine/EngineApi.h"
#include "inventory/items/un_IOrvoInventory.h"
#include "inventory/un_InventoryInit.h"
#include "platform/data/Connection.h"
#include "shell/base/un_SecureAction.h"
#include "shell/users/un_UserViewPermissionsGroups.h"
#include "testing/ActingUser.h"
#include "testing/FreshDatabase.h"
#include "testing/ui/MenuRowTest.h"
#include <set>
#include <QVariant>

namespace inventorytest {

class TTestUser : public TOrvoVanillaPersistentObject {};

inline constexpr int UserID = 77;
inline constexpr int Company = 1;
inline constexpr int Office = 3;
inline constexpr int MainBranch = 501;     // main stock account of the office
inline constexpr int SecondBranch = 502;   // another stock account, owned by the user
inline constexpr int Supplier = 503;
inline constexpr int Customer = 504;
inline constexpr int MainShelf = 601;      // groupings of the main branch
inline constexpr int MainReturns = 602;
inline constexpr int SecondShelf = 603;
inline constexpr int SupplierShelf = 604;
inline constexpr int CustomerSite = 605;
inline constexpr int StockGroup = 2;
inline constexpr int Handset = 30;

inline rtl::TDateTime TestNow() { return rtl::TDateTime(45292.5); }   // 2024-01-01 12:00

class InventoryTest : public OrvoDbTest {
protected:
    static void SetUpTestSuite()
    {
        RegisterInventoryDomainClasses();
        TOrvoDomainObjectFactory::RegisterImplementation(IID_IOrvoUser, OrvoClassOf<TTestUser>());
    }
    void SetUp() override
    {
        // The session's connection is made with the session, on first asking, and
        // takes the session name from the test's connection: it is made first.
        OrvoGlobals().DBOrvo();
        OrvoDbTest::SetUp();
        TOrvoDefaults::SetServerClock(TestNow);
        dbengine::SetServerClock(TestNow);
        OrvoGlobals().DBOrvo().DataModule().getCurrentUser()->SetID(UserID);
        Db().ExecSQL(QStringLiteral("insert into dbo.office (officeID, description, RegionalStockAccountCustID) values (3, 'Harbour', 501)"));
        Db().ExecSQL(QStringLiteral("insert into dbo.Customer (CustID, AcctName, AcctNo, OfficeID, UOwnerID) values "
                                    "(501, 'Harbour Stock', 'HS1', 3, null), (502, 'Harbour Spares', 'HS2', 3, 77), "
                                    "(503, 'Device Supply', 'SUP1', 3, null), (504, 'Acme', 'AC1', 3, null)"));
        Db().ExecSQL(QStringLiteral("insert into dbo.customerLinkCustType (custID, custTypeID) values (501, 5), (502, 5), (503, 2)"));
        Db().ExecSQL(QStringLiteral("insert into dbo.CustomerEntity (ID, CustID, Description) values (601, 501, 'Shelf'), "
                                    "(602, 501, 'Returns'), (603, 502, 'Spares shelf'), (604, 503, 'Warehouse'), (605, 504, 'Site')"));
        Db().ExecSQL(QStringLiteral("insert into dbo.CustContact (contactID, OfficeID, FirstName, LastName, login) values "
                                    "(77, 3, 'Sam', 'Stores', 'sstores')"));
        Db().ExecSQL(QStringLiteral("insert into dbo.GroupStock (GroupID, Description) values (2, 'Handsets')"));
        Db().ExecSQL(QStringLiteral("insert into dbo.Stock (stockID, description, GroupID) values (30, 'Handset X', 2)"));
        // The item form and new transactions (132), their list (131), Import Inventory (175), Move
        // Inventory (199), SIM Swop and Replace (403), the service form (33).
        orvotest::GrantRights(Db(), UserID, {131, 132, 175, 199, 403, 33});
        orvotest::ActAs(Db(), UserID);
    }
    void TearDown() override
    {
        dbengine::SetServerClock({});
        TOrvoDefaults::SetServerClock({});
        OrvoDbTest::TearDown();
    }

    // A handset delivered from the supplier to the main branch's shelf.
    static int NewHandset(const QString& Serial)
    {
        auto item = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoInventory>();
        item->SetSerialNo(Serial);
        item->SetStockID(Handset);
        item->SetCompanyID(Company);
        item->SetEntityID(MainShelf);
        item->SetInvoiceNo(QStringLiteral("INV-1"));
        item->SetSupplierCustID(Supplier);
        item->SetInitialBranchCustID(MainBranch);
        item->Save();
        return item->GetID();
    }

    QVariant Scalar(const QString& SQL)
    {
        auto q = Open(SQL);
        return q->Eof() ? QVariant() : q->Fields(0).Value();
    }

    // The user acting in the session, holding the write-off list's rights
    // (219, 220, 238) as the engine checks them.
    void ActWithWriteOffRights()
    {
        Db().ExecSQL(QStringLiteral("exec dbo.spSetUserContactIdToContextInfo @contactID = 77"));
        Db().ExecSQL(QStringLiteral("insert or ignore into dbo.ViewPermission (ViewPermissionID, Description) values "
                                    "(219, 'Write Off'), (220, 'secaWriteOff'), (238, 'secaRestoreWrittenOff')"));
        Db().ExecSQL(QStringLiteral("insert or ignore into dbo.GroupContactControl (GroupID, Description) values (19, 'Write-off')"));
        Db().ExecSQL(QStringLiteral("insert or ignore into dbo.GroupContactControlContact (GroupID, ContactID) values (19, 77)"));
        Db().ExecSQL(QStringLiteral("insert or ignore into dbo.GroupViewPermission (GroupID, ViewPermissionID) values "
                                    "(19, 219), (19, 220), (19, 238)"));
    }
};

// The subsystem's windows, with every right unless a test refuses it.
class InventoryWindowTest : public InventoryTest {
protected:
    static void SetUpTestSuite()
    {
        InventoryTest::SetUpTestSuite();
        RegisterInventoryForms();
    }
    void SetUp() override
    {
        InventoryTest::SetUp();
        InitializePermissionSet();
        FSavedCheck = TSecureAction::GetSecureActionList()->GetPermissionCheck();
        TSecureAction::GetSecureActionList()->SetPermissionCheck([this](int ID) { return Refused.count(ID) == 0; });
    }
    void TearDown() override
    {
        TSecureAction::GetSecureActionList()->SetPermissionCheck(FSavedCheck);
        InventoryTest::TearDown();
    }

    std::set<int> Refused;

private:
    TSecureActionList::TPermissionCheck FSavedCheck;
};

// The menu rows of the subsystem's windows.
class InventoryMenuRowTest : public orvotest::MenuRowTest {
protected:
    static void SetUpTestSuite()
    {
        RegisterInventoryDomainClasses();
        RegisterInventoryForms();
    }
};

} // namespace inventorytest
