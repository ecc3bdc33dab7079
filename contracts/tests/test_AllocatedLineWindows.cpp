// What the allocations and service links held by the database show in the
// windows: "View Lines" from the menu lists an assigned line, the allocation
// dialog's line picker leaves out a line another contract holds, the contract
// tariff period picker offers only the service's tariff types, and the line
// form lists the customers the line was allocated to.
#include "catalogue/tarifftypes/fm_ViewTariffTypes.h"
#include "contracts/allocations/fm_LineAllocation.h"
#include "contracts/lineform/fm_Line.h"
#include "contracts/linesearch/fm_ViewLines.h"
#include "contracts/perioddialogs/fm_ContractTariffType.h"
#include "core/registry/un_Registry.h"
#include "platform/data/DataSet.h"
#include "testing/QtPrint.h"
#include "testing/ui/MenuRowTest.h"
#include "testing/ui/ModalResponder.h"
#include "allocation_fixture.h"
#include "held_rights.h"

#include <QComboBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

namespace allocatedlinestest {

using namespace allocationtest;

// A column of every row of a window's list, in order.
QStringList ColumnOf(db::DataSet& Rows, const QString& Name)
{
    QStringList values;
    // Rewinds first, so a caller may read two columns of the same dataset one after the other, as
    // the menu test does; the cursor is left at the end.
    for (Rows.First(); !Rows.Eof(); Rows.Next())
        values << Rows.FieldByName(Name).AsString();
    return values;
}

// Adds two contracts with line leases to the allocation fixture's rows. Each test runs with the
// process-wide registry instance dropped before and after it, so nothing read for one database
// reaches the next.
class AllocatedLineWindowsTest : public AllocationTest {
protected:
    void SetUp() override
    {
        // The base set-up comes first, since the inserts below need its database and refer to its
        // customers and lines.
        AllocationTest::SetUp();
        contractstest::RegisterLineWindowClasses();
        // The pickers read the process-wide registry: fresh for this database.
        TOrvoRegistry::FreeInstance();
        // Line 7 is the other customer's since March; line 8 was Acme's in 2023.
        Exec("insert into dbo.CustomerEntity (ID, CustID, Description) values (70, 501, 'Head office'), (71, 502, 'Main')");
        Exec("insert into dbo.Contract (ContractID, CustID, OutServiceID, EntityID) values (900, 502, 41, 71), (901, 501, 41, 70)");
        Exec("insert into dbo.ContractLease (ContractID, ActiveDate, DisconDate, LineID) values "
             "(900, '2024-03-01 00:00:00', null, 7), (901, '2023-02-01 00:00:00', '2023-11-30 23:59:59', 8)");
    }
    void TearDown() override
    {
        TOrvoRegistry::FreeInstance();
        AllocationTest::TearDown();
    }
};

TEST_F(AllocatedLineWindowsTest, TheAllocationPickerLeavesOutALineAnotherContractHolds)
{
    std::unique_ptr<TfmLineAllocation> f(TfmBasic::Create<TfmLineAllocation>());
    f->SetOutServiceID(CellService);
    QStringList offered;
    // The expectation is queued before Execute because the picker is modal: the handler has to
    // fill the list and close the dialog while Execute is still running.
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmViewLines>([&offered](TfmViewLines& d) {
        EXPECT_TRUE(d.rbUnassigned->isChecked());
        d.cboSearchText->setEditText(QStringLiteral("082"));
        d.RefreshData();
        // The values are copied out while the dialog is open, so the comparison after Execute
        // doesn't touch the dialog.
        offered = ColumnOf(*d.DataSource(), QStringLiteral("LineNo"));
        d.reject();
    });
    f->actViewLines->Execute();
    EXPECT_EQ(offered, QStringList({"0821110002", "0821110003"}));
}

TEST_F(AllocatedLineWindowsTest, TheContractTariffPeriodPickerOffersOnlyTheServicesTariffTypes)
{
    // Every tariff type is made active and not prepaid, so that neither flag can be what keeps a
    // type off the list and only the link to the service is tested.
    Exec("update dbo.TariffType set IsActive = 1, Prepaid = 0");
    // Each of the two types is linked to a different service. Both names match the search text
    // below, so the one that is left out is left out by its link.
    Exec("insert into dbo.ServiceTariffType (serviceId, TariffTypeID) values (41, 12), (40, 11)");
    std::unique_ptr<TfmContractTariffType> f(TfmBasic::Create<TfmContractTariffType>());
    f->SetCustID(Customer);
    f->SetServiceID(CellService);
    f->SetDataMode(TUpdateKind::ukInsert);
    QStringList offered;
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmViewTariffTypes>([&offered](TfmViewTariffTypes& d) {
        d.cboSearchText->setEditText(QStringLiteral("a"));   // both names hold an a
        d.RefreshData();
        offered = ColumnOf(*d.DataSource(), QStringLiteral("description"));
        d.reject();
    });
    f->actTariffType->trigger();
    EXPECT_EQ(offered, QStringList({"Capped"}));
}

TEST_F(AllocatedLineWindowsTest, TheLineFormListsTheCustomersTheLineWasAllocatedTo)
{
    // Opens a new line form for each line. The mode and the ID are set before DoDataModeAction,
    // which loads by them. The four cells are joined with a bar, so an empty cell still shows as
    // an empty place.
    const auto history = [](int LineID) {
        std::unique_ptr<TfmLine> f(TfmBasic::Create<TfmLine>());
        f->DataModule()->SetDataMode(TUpdateKind::ukModify);
        f->SetID(LineID);
        f->DoDataModeAction();
        QStringList rows;
        for (int i = 0; i < f->lvCustHistory->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = f->lvCustHistory->topLevelItem(i);
            rows << QStringList({item->text(0), item->text(1), item->text(2), item->text(3)}).join(QLatin1Char('|'));
        }
        return rows;
    };
    // An open lease leaves the last cell empty, a finished one shows its end, and a line with no
    // lease gets one placeholder row instead of an empty list.
    EXPECT_EQ(history(7), QStringList({"OT002|Other|2024/03/01 00:00:00|"}));
    EXPECT_EQ(history(8), QStringList({"AC001|Acme Traders|2023/02/01 00:00:00|2023/11/30 23:59:59"}));
    EXPECT_EQ(history(9), QStringList({"Unassigned...|||"}));
}

TEST_F(AllocatedLineWindowsTest, TheLineFormsHistoryRowsAreDrawnInTheirMasterStatusColourAsTheStatusWindowStoresIt)
{
    Exec("insert into dbo.CustCategoryStatus (custCategoryStatusID, description) values (90, 'Coloured')");
    Exec("update dbo.Customer set MasterStatusID = 90 where CustID = 502");
    struct Case {
        const char* Stored;
        QColor Drawn;
    };
    // A colour may be stored as a name, as hexadecimal or as a decimal number, with blue in the
    // high byte and red in the low one: $00FF0000 is blue, and 32768 is $8000, which gives green
    // 128. Text that is not understood, such as "red", and empty text fall back to black.
    for (const Case& c : {Case{"clRed", QColor(255, 0, 0)}, Case{"$00FF0000", QColor(0, 0, 255)}, Case{"32768", QColor(0, 128, 0)},
                          Case{"red", QColor(Qt::black)}, Case{"", QColor(Qt::black)}}) {
        SCOPED_TRACE(c.Stored);
        Db().ExecSQL(QStringLiteral("update dbo.CustCategoryStatus set colour = :p1 where custCategoryStatusID = 90"),
                     {QString::fromLatin1(c.Stored)});
        // The form is made anew in each round, after the update, so that it reads the colour just
        // stored.
        std::unique_ptr<TfmLine> f(TfmBasic::Create<TfmLine>());
        f->DataModule()->SetDataMode(TUpdateKind::ukModify);
        f->SetID(7);
        f->DoDataModeAction();
        ASSERT_EQ(f->lvCustHistory->topLevelItemCount(), 1);
        for (int col = 0; col < 4; ++col)
            EXPECT_EQ(f->lvCustHistory->topLevelItem(0)->foreground(col).color(), c.Drawn) << col;
    }
}

class AllocatedLinesMenuTest : public orvotest::MenuRowTest {
protected:
    // Runs once, before the first test's SetUp, so the domain classes and forms are registered
    // before a main window asks for them.
    static void SetUpTestSuite()
    {
        contractstest::RegisterLineWindowClasses();
        RegisterContractsForms();
    }
    void SetUp() override
    {
        MenuRowTest::SetUp();
        TOrvoRegistry::FreeInstance();
        Db().ExecSQL("insert into dbo.Customer (CustID, AcctName, AcctNo) values (501, 'Acme Traders', 'AC001')");
        // The lines belong to service 50 in an inbound group, while the contract is on service 41
        // in a group that is not inbound.
        Db().ExecSQL("insert into dbo.GroupService (GroupID, description, inbound) values (1, 'SIMs', 1), (3, 'Cellular', 0)");
        Db().ExecSQL("insert into dbo.Service (serviceID, Description, GroupID, AllocateType, isActive) values "
                     "(41, 'Cell plan', 3, 1, 1), (50, 'SIM line', 1, 0, 1)");
        Db().ExecSQL("insert into dbo.Line (LineID, ServiceID, LineNo) values (7, 50, '0821110001'), (8, 50, '0821110002')");
        Db().ExecSQL("insert into dbo.Contract (ContractID, CustID, OutServiceID) values (900, 501, 41)");
        Db().ExecSQL("insert into dbo.ContractLease (ContractID, ActiveDate, LineID) values (900, '2024-03-01', 7)");
    }
    void TearDown() override
    {
        TOrvoRegistry::FreeInstance();
        MenuRowTest::TearDown();
    }
};

TEST_F(AllocatedLinesMenuTest, ViewLinesFromTheMenuListsTheAssignedLine)
{
    auto* main = new TfmMain;
    main->SecureAction(QStringLiteral("actMaintLines"))->Execute();
    ASSERT_EQ(main->MdiArea->subWindowList().size(), 1);
    auto* lines = qobject_cast<TfmViewLines*>(main->MdiArea->subWindowList().first()->widget());
    ASSERT_NE(lines, nullptr);
    // The test sets neither button: the menu command itself has to open the window on assigned
    // outbound lines.
    EXPECT_TRUE(lines->rbOutbound->isChecked());
    EXPECT_TRUE(lines->rbAssigned->isChecked());
    lines->cboSearchText->setEditText(QStringLiteral("082"));
    lines->RefreshData();
    EXPECT_EQ(ColumnOf(*lines->DataSource(), QStringLiteral("LineNo")), QStringList({"0821110001"}));
    EXPECT_EQ(ColumnOf(*lines->DataSource(), QStringLiteral("IsAllocated")), QStringList({"True"}));
    main->FCloseWithoutWarning = true;
    delete main;
}

} // namespace allocatedlinestest
