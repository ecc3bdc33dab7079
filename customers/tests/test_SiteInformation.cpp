// The site information frame over a fresh database: the four groups as
// loaded for a stored and a new customer, and the save of what changed (a
// delete for an entry unticked, an insert for one ticked, group by group),
// logged by triggers on the link tables.
#include "customers_fixture.h"
#include "customers/frames/fr_SiteInformation.h"
#include "testing/CaseNames.h"
#include "testing/ErrorText.h"

#include <gtest/gtest.h>
#include <functional>
#include <memory>

using namespace customerstest;

namespace {

// 701 is seeded with links in three of the four link tables and 702 with none. SetUp repeats both
// ids as literals in its SQL.
constexpr int SiteCust = 701;
constexpr int NewSiteCust = 702;

// Tests load the frame for a customer, tick entries through Tick and call Save. Triggers on the
// four link tables record every insert and delete in LinkLog, so Log shows which statements a save
// ran and in what order, while Links shows the rows that remain.
class SiteInformationTest : public CustomerTest {
protected:
    void SetUp() override
    {
        CustomerTest::SetUp();
        Exec("insert into dbo.Customer (CustID, AcctName, AcctNo) values (701, 'Acme', 'A1'), (702, 'Brand New', 'B1')");
        Exec("insert into dbo.TrunkType (id, description) values (1, 'ISDN'), (2, 'Analogue'), (3, 'SIP')");
        Exec("insert into dbo.CallRoutingType (id, description) values (1, 'Local'), (2, 'International')");
        Exec("insert into dbo.PbxOption (id, description) values (1, 'Voicemail'), (2, 'Hunt group'), (3, 'IVR')");
        Exec("insert into dbo.CustAvailableTrunkPort (custID, TrunkTypeId) values (701, 3)");
        Exec("insert into dbo.CustCallRouting (custID, callRoutingId) values (701, 2)");
        Exec("insert into dbo.CustPbxOption (custID, pbxOptionId) values (701, 1), (701, 2)");
        // The log and its triggers come after the seed rows above, so those are not recorded and
        // the log starts empty.
        Exec("create table dbo.LinkLog (seq INTEGER PRIMARY KEY, entry TEXT)");
        // Each item is a link table and its key column, split at the colon below.
        for (const char* link : {"CustAvailableTrunkPort:TrunkTypeId", "CustScannedTrunk:TrunkTypeId", "CustCallRouting:callRoutingId",
                                 "CustPbxOption:pbxOptionId"}) {
            const QStringList parts = QString::fromLatin1(link).split(':');
            for (const char* op : {"insert", "delete"}) {
                // SQLite gives an insert trigger the row as new and a delete trigger the row as
                // old.
                const QString row = QString::fromLatin1(op) == QLatin1String("insert") ? QStringLiteral("new") : QStringLiteral("old");
                // An entry reads operation, table, customer and key, such as "insert CustPbxOption
                // 701 3". LinkLog goes without the dbo prefix because SQLite does not accept a
                // qualified table name for a statement inside a trigger.
                Db().ExecSQL(QStringLiteral("create trigger dbo.trLog%1%2 after %2 on %1 begin insert into LinkLog (entry) "
                                            "values ('%2 %1 ' || %3.custID || ' ' || %3.%4); end")
                                 .arg(parts[0], QString::fromLatin1(op), row, parts[1]));
            }
        }
        Frame.reset(TfrBasic::Create<TfrSiteInformation>());
    }
    void TearDown() override
    {
        // The frame goes before the base class cleans up, as members would otherwise outlive
        // TearDown.
        Frame.reset();
        CustomerTest::TearDown();
    }
    void Exec(const char* SQL) { Db().ExecSQL(QString::fromUtf8(SQL)); }
    QStringList Log()
    {
        QStringList log;
        const QString all = Db().ExecSQLScalar(QStringLiteral("select group_concat(entry, '|') from (select entry from dbo.LinkLog order by seq)"))
                                .toString();
        // With no rows group_concat gives NULL, read here as an empty text. Splitting that would
        // yield a list with one empty entry, so it is caught first.
        return all.isEmpty() ? log : all.split('|');
    }
    QStringList Links(const char* Table, const char* Column, int CustID)
    {
        const QString all = Db().ExecSQLScalar(QStringLiteral("select group_concat(k, ',') from (select %2 as k from dbo.%1 where custID = %3 "
                                                              "order by %2)")
                                                   .arg(QString::fromLatin1(Table), QString::fromLatin1(Column))
                                                   .arg(CustID))
                                .toString();
        return all.isEmpty() ? QStringList() : all.split(',');
    }
    // The entries of a group as "text" with a leading "x " when ticked.
    static QStringList Entries(const ui::GridRow* Group)
    {
        QStringList entries;
        for (int i = 0; i < Group->ChildCount(); ++i) {
            const ui::GridRow* entry = Group->Child(i);
            entries << (entry->Checked() ? QStringLiteral("x ") : QString()) + entry->CellText(0);
        }
        return entries;
    }

public:
    // Ticks (or unticks) an entry as a click on its box does.
    void Tick(ui::GridRow* Group, const QString& Text, bool Checked = true)
    {
        for (int i = 0; i < Group->ChildCount(); ++i) {
            ui::GridRow* entry = Group->Child(i);
            if (entry->CellText(0) != Text)
                continue;
            ui::GridTreeControl* tree = Frame->ElXTreeSiteInfo;
            // The change goes through the model, as a click does, so the frame reacts to it: it
            // notes the change, and in a radio group the entry ticked before is released.
            tree->model()->setData(tree->IndexOf(entry, 0), int(Checked ? Qt::Checked : Qt::Unchecked), Qt::CheckStateRole);
            return;
        }
        ADD_FAILURE() << "no entry " << Text.toStdString();
    }

protected:
    std::unique_ptr<TfrSiteInformation> Frame;
};

TEST_F(SiteInformationTest, AStoredCustomerShowsItsTicksUnderTheFourGroups)
{
    Frame->Load(SiteCust);
    ui::GridTreeControl* tree = Frame->ElXTreeSiteInfo;
    ASSERT_EQ(tree->TopCount(), 4);
    const std::vector<TElXTreeItem_OriginalChecked*> groups{Frame->FElxiAvailTrunkPorts, Frame->FElxiTrunksToBeScanned,
                                                            Frame->FElxiCallsToBeRouted, Frame->FElxiPbxOptions};
    const QStringList captions{"Available trunk ports:", "Trunks to be scanned:", "Calls to be routed:", "PBX options:"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(tree->TopRow(i), groups[i]);
        EXPECT_EQ(groups[i]->CellText(0), captions[i]);
        EXPECT_TRUE(groups[i]->Expanded());
    }
    EXPECT_EQ(Entries(Frame->FElxiAvailTrunkPorts), (QStringList{"<none>", "Analogue", "ISDN", "x SIP"}));
    EXPECT_EQ(Entries(Frame->FElxiTrunksToBeScanned), (QStringList{"x <none>", "Analogue", "ISDN", "SIP"}));
    EXPECT_EQ(Entries(Frame->FElxiCallsToBeRouted), (QStringList{"x International", "Local"}));
    EXPECT_EQ(Entries(Frame->FElxiPbxOptions), (QStringList{"x Hunt group", "IVR", "x Voicemail"}));
    EXPECT_EQ(Frame->FElxiAvailTrunkPorts->Child(0)->Tag(), -1);
    EXPECT_EQ(Frame->FElxiAvailTrunkPorts->Child(3)->Tag(), 3);
    EXPECT_EQ(Frame->FElxiAvailTrunkPorts->Child(1)->GetCheckBoxType(), ui::CheckBoxType::RadioButton);
    EXPECT_EQ(Frame->FElxiPbxOptions->Child(0)->GetCheckBoxType(), ui::CheckBoxType::Normal);
    EXPECT_FALSE(Frame->FSomethingChanged);
}

TEST_F(SiteInformationTest, ANewCustomerHasNothingTickedAndItsFirstSaveInsertsTheChosenTrunk)
{
    // -1 loads the frame for a customer without an ID. The real ID is first given to Save, which
    // then has nothing to delete.
    Frame->Load(-1);
    EXPECT_EQ(Entries(Frame->FElxiAvailTrunkPorts), (QStringList{"x <none>", "Analogue", "ISDN", "SIP"}));
    EXPECT_EQ(Entries(Frame->FElxiTrunksToBeScanned), (QStringList{"x <none>", "Analogue", "ISDN", "SIP"}));
    EXPECT_EQ(Entries(Frame->FElxiCallsToBeRouted), (QStringList{"International", "Local"}));
    EXPECT_EQ(Entries(Frame->FElxiPbxOptions), (QStringList{"Hunt group", "IVR", "Voicemail"}));

    Tick(Frame->FElxiTrunksToBeScanned, QStringLiteral("ISDN"));
    EXPECT_EQ(Entries(Frame->FElxiTrunksToBeScanned), (QStringList{"<none>", "Analogue", "x ISDN", "SIP"}));
    EXPECT_TRUE(Frame->FSomethingChanged);
    Frame->Save(NewSiteCust);
    EXPECT_EQ(Log(), (QStringList{"insert CustScannedTrunk 702 1"}));
}

// Ticks runs after the customer has been loaded, and Written lists the log entries expected, in
// order.
struct SaveCase {
    std::string Name;
    std::function<void(SiteInformationTest&, TfrSiteInformation&)> Ticks;
    QStringList Written;
};

class SiteInformationSaveTest : public SiteInformationTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SiteInformationSaveTest, TheSaveWritesOnlyTheDifferenceGroupByGroup)
{
    Frame->Load(SiteCust);
    GetParam().Ticks(*this, *Frame);
    EXPECT_TRUE(Frame->FSomethingChanged);
    Frame->Save(SiteCust);
    EXPECT_EQ(Log(), GetParam().Written);
    // The flag is not reset by saving, so it cannot be used to tell whether a save is still due.
    EXPECT_TRUE(Frame->FSomethingChanged) << "the save leaves the frame as it was";
}

INSTANTIATE_TEST_SUITE_P(
    Customers, SiteInformationSaveTest,
    ::testing::Values(
        SaveCase{"AnOptionSwappedIsADeleteThenAnInsert",
                 [](SiteInformationTest& T, TfrSiteInformation& F) {
                     // IVR is ticked before Voicemail is unticked, yet the delete is logged first:
                     // within a group the save sets its own order, whatever the order of the
                     // clicks.
                     T.Tick(F.FElxiPbxOptions, QStringLiteral("IVR"));
                     T.Tick(F.FElxiPbxOptions, QStringLiteral("Voicemail"), false);
                 },
                 {"delete CustPbxOption 701 1", "insert CustPbxOption 701 3"}},
        SaveCase{"TickedAndUntickedAgainWritesNothing",
                 [](SiteInformationTest& T, TfrSiteInformation& F) {
                     // The entry ends up as it was stored. The frame still counts as changed, but
                     // the comparison finds no difference and runs no statement.
                     T.Tick(F.FElxiCallsToBeRouted, QStringLiteral("Local"));
                     T.Tick(F.FElxiCallsToBeRouted, QStringLiteral("Local"), false);
                 },
                 {}},
        SaveCase{"NoneRemovesTheStoredTrunk",
                 [](SiteInformationTest& T, TfrSiteInformation& F) {
                     T.Tick(F.FElxiAvailTrunkPorts, QStringLiteral("<none>"));
                 },
                 {"delete CustAvailableTrunkPort 701 3"}},
        SaveCase{"EveryGroupInTheSaveOrder",
                 [](SiteInformationTest& T, TfrSiteInformation& F) {
                     // The clicks run from the last group to the first two, but the log follows
                     // the save's order: scanned trunks, available ports, call routing, PBX
                     // options. Picking ISDN also releases SIP, hence a delete and an insert for
                     // that one tick.
                     T.Tick(F.FElxiPbxOptions, QStringLiteral("Hunt group"), false);
                     T.Tick(F.FElxiCallsToBeRouted, QStringLiteral("Local"));
                     T.Tick(F.FElxiAvailTrunkPorts, QStringLiteral("ISDN"));
                     T.Tick(F.FElxiTrunksToBeScanned, QStringLiteral("Analogue"));
                 },
                 {"insert CustScannedTrunk 701 2", "delete CustAvailableTrunkPort 701 3", "insert CustAvailableTrunkPort 701 1",
                  "insert CustCallRouting 701 1", "delete CustPbxOption 701 2"}}),
    orvotest::CaseName());

TEST_F(SiteInformationTest, SavingTwiceWithTheSameTicksNeverDuplicatesALink)
{
    Frame->Load(SiteCust);
    Tick(Frame->FElxiPbxOptions, QStringLiteral("IVR"));
    Frame->Save(SiteCust);
    // The frame still counts as changed, so this save does run; it must compare with what the
    // first one stored, or IVR would be inserted again.
    Frame->Save(SiteCust);
    EXPECT_EQ(Links("CustPbxOption", "pbxOptionId", SiteCust), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(Log(), (QStringList{"insert CustPbxOption 701 3"}));

    Frame->Load(SiteCust);
    EXPECT_EQ(Entries(Frame->FElxiPbxOptions), (QStringList{"x Hunt group", "x IVR", "x Voicemail"}));
}

TEST_F(SiteInformationTest, AFailedStatementRollsTheWholeSaveBack)
{
    // Refuses id 3, which is IVR. PBX options are saved last, so the delete of the trunk port has
    // already run when this fails.
    Exec("create trigger dbo.trNoIVR before insert on CustPbxOption when new.pbxOptionId = 3 begin select raise(abort, 'IVR refused'); end");
    Frame->Load(SiteCust);
    Tick(Frame->FElxiAvailTrunkPorts, QStringLiteral("<none>"));
    Tick(Frame->FElxiPbxOptions, QStringLiteral("IVR"));
    EXPECT_TRUE(orvotest::ErrorOf([&] { Frame->Save(SiteCust); }).contains(QStringLiteral("IVR refused")));
    // raise(abort) undoes just the failing statement by itself, so the port comes back only if the
    // whole save runs in one transaction.
    EXPECT_EQ(Links("CustAvailableTrunkPort", "TrunkTypeId", SiteCust), (QStringList{"3"})) << "the earlier delete is undone";
    // The triggers write their entries in that same transaction, so the record of the delete is
    // rolled back with it.
    EXPECT_EQ(Log(), QStringList());
}

} // namespace
