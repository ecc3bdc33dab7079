// The CDR export FTP frame over a fresh database: the two trees as a person's
// destinations fill them, the popup commands with the FTP details hook, the
// drops between the trees, and what the frame's save then writes.
#include "core/session/un_Orvo.h"
#include "core/session/un_Global.h"
#include "testing/ActingUser.h"
#include "testing/FreshDatabase.h"
#include "core/system/un_Paths.h"
#include "monitoring/ftpexport/dm_CdrExportFtpSettings.h"
#include "monitoring/ftpexport/fr_CdrExportFtpSettings.h"
#include "monitoring/ftpexport/un_OrvoCdrExportFtpSettings.h"
#include "shell/base/un_SecureAction.h"
#include "testing/QtPrint.h"
#include "testing/ScopedHook.h"

#include <QMenu>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

using Ftp = IOrvoCdrExportFtpSettingsPtr;
using Service = IOrvoServiceCdrExportFtpSettingsPtr;
// The contact whose destinations are shown. The acting user is a different value, returned by
// ActWithRights.
constexpr int FramePerson = 41;

// Starts each test with destination 1 holding two services (Voice daily, Data recon), destination
// 2 holding none, and SMS left unassigned. Tests change the frame through its commands or Drop,
// check the modified status in the list, then save and check the tables.
class CdrExportFtpFrameTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        // The program's session acts for a user of the person form's "CDR Export" tab.
        const int user = orvotest::ActWithRights(Db(), {107, 213});
        OrvoGlobals().DBOrvo().SetDataBaseContextInfoForCustContact(OrvoGlobals().DBOrvo().DatabaseConnection(), user);
        FRootToken = TOrvoPaths::SetRootForTests(FRoot.path()); // the sealing key's settings file
        Db().ExecSQL(QStringLiteral("insert into dbo.Service (serviceID, Description) values (10, 'Voice'), (20, 'Data'), (30, 'SMS')"));
        // One destination has a password and the other has null, so that both the mask and its
        // absence can be checked.
        Db().ExecSQL(QStringLiteral("insert into dbo.CdrToCustContactFTP (ID, contactID, ftpAddress, ftpPort, ftpUsername, ftpPassword, "
                                    "ftpFolder, ftpActiveMode) values (1, %1, 'ftp.one', 21, 'cdr', 'old clear', '/in', 1), "
                                    "(2, %1, 'ftp.two', 2121, 'anon', null, '/', 0)")
                         .arg(FramePerson));
        // Row 5 is Voice and row 6 is Data. Later tests use these IDs to tell a row that was kept
        // from one that was deleted and inserted anew.
        Db().ExecSQL(QStringLiteral("insert into dbo.ServiceCdrToCustContactFTP (Id, cdrToCustContactFTPId, outServiceID, Recon, Daily) "
                                    "values (5, 1, 10, 0, 1), (6, 1, 20, 1, 0)"));
        frame.reset(TfrBasic::Create<TfrCdrExportFtpSettings>());
        frame->SetContactID(FramePerson);
        IOwnedItemListPtr list = NewCdrExportFtpSettingsList();
        TdmCdrExportFtpSettings().LoadCdrSettings(FramePerson, -1, *list);
        // Handing over the list fills both trees, so it comes after the contact is set and the
        // settings are loaded.
        frame->SetCdrFTPAddresses(list);
    }
    void TearDown() override
    {
        // The frame goes while the settings folder and the database are still in place; then the
        // root is given back before the base tears down.
        frame.reset();
        FRootToken.Release();
        OrvoDbTest::TearDown();
    }
    QVariant Cell(const QString& SQL) { return Db().ExecSQLScalar(SQL); }
    QTreeWidget* Upper() const { return frame->tvFTPAddresses; }
    QTreeWidget* Lower() const { return frame->tvUnassignedServices; }
    QStringList LowerTexts() const
    {
        QStringList texts;
        for (int i = 0; i < Lower()->topLevelItemCount(); ++i)
            texts << Lower()->topLevelItem(i)->text(0);
        return texts;
    }
    // Indexes the list and not the tree. A stored destination that was deleted keeps its place, so
    // its status can still be read at the same index.
    Ftp Destination(int Index) const { return IntfCast<IOrvoCdrExportFtpSettings>(frame->GetCdrFTPAddresses()->Item(Index)); }
    // Making the row current is what the commands react to. The row must already sit in a tree.
    void Select(QTreeWidgetItem* Row) const { Row->treeWidget()->setCurrentItem(Row); }
    // Answers the FTP details dialog with these values.
    static std::function<bool(IOrvoCdrExportFtpSettings&)> Answer(const QString& Address, const QString& Password)
    {
        // Returning true stands for an accepted dialog. Only address, password and port are set;
        // the other values stay as the frame passed them. The strings are captured by value, so
        // the hook may outlive this call.
        return [Address, Password](IOrvoCdrExportFtpSettings& Values) {
            Values.SetFtpAddress(Address);
            Values.SetFtpPassword(Password);
            Values.SetFtpPort(21);
            return true;
        };
    }

    QTemporaryDir FRoot;
    rtl::TSeamToken FRootToken; // after the folder: goes before it
    std::unique_ptr<TfrCdrExportFtpSettings> frame;
};

TEST_F(CdrExportFtpFrameTest, TheTreesShowTheDestinationsWithTheirServicesAndMaskThePassword)
{
    ASSERT_EQ(Upper()->topLevelItemCount(), 2);
    EXPECT_EQ(Upper()->headerItem()->text(6), QStringLiteral("Service(s)"));
    EXPECT_EQ(Upper()->treePosition(), 6) << "the hierarchy is drawn in Service(s)";
    QTreeWidgetItem* one = Upper()->topLevelItem(0);
    EXPECT_EQ((QStringList{one->text(0), one->text(1), one->text(2), one->text(3), one->text(4), one->text(5)}),
              (QStringList{"ftp.one", "21", "cdr", TfrCdrExportFtpSettings::PasswordMask(), "/in", "True"}));
    EXPECT_EQ(Upper()->topLevelItem(1)->text(3), QString()) << "no password, no mask";
    EXPECT_TRUE(one->isExpanded());
    ASSERT_EQ(one->childCount(), 2);
    // Columns 7 and 8 are Daily and Recon, so Data, stored as Recon 1 and Daily 0, reads False,
    // True. It stands before Voice although its row ID is the larger.
    EXPECT_EQ((QStringList{one->child(0)->text(6), one->child(0)->text(7), one->child(0)->text(8)}),
              (QStringList{"Data", "False", "True"}));
    EXPECT_EQ(one->child(1)->text(6), QStringLiteral("Voice"));
    // Walks every cell of both levels, so the stored password may not turn up in any column, not
    // just the masked one.
    for (QTreeWidgetItemIterator it(Upper()); *it; ++it)
        for (int c = 0; c < Upper()->columnCount(); ++c)
            EXPECT_FALSE((*it)->text(c).contains(QStringLiteral("old clear")));
    EXPECT_EQ(Lower()->headerItem()->text(0), QStringLiteral("Unassigned Services (Drag to FTP address to use)"));
    EXPECT_EQ(LowerTexts(), QStringList{QStringLiteral("SMS")});
    EXPECT_EQ(frame->pmFTP->actions().size(), 6);
}

TEST_F(CdrExportFtpFrameTest, ADestinationAddedThenEditedStaysInsertedAndIsInsertedOnce)
{
    {
        // A null hook means that there is no details dialog. Setting the same list again makes the
        // frame work out its commands anew, here and after the next hook.
        orvotest::ScopedHook none(TfrCdrExportFtpSettings::EditFtpDetails, nullptr);
        frame->SetCdrFTPAddresses(frame->GetCdrFTPAddresses());
        EXPECT_FALSE(frame->secaAddFTP->GetEnabled()) << "no dialog yet";
    }
    orvotest::ScopedHook dialog(TfrCdrExportFtpSettings::EditFtpDetails, Answer(QStringLiteral("ftp.new"), QStringLiteral("pw")));
    frame->SetCdrFTPAddresses(frame->GetCdrFTPAddresses());
    ASSERT_TRUE(frame->secaAddFTP->GetEnabled());
    EXPECT_FALSE(frame->secaEditFTP->GetEnabled()) << "no destination selected";
    frame->secaAddFTP->Execute();
    ASSERT_EQ(frame->GetCdrFTPAddresses()->Count(), 3);
    Ftp added = Destination(2);
    EXPECT_EQ(added->GetModifiedStatus(), TModifiedStatus::Inserted);
    EXPECT_EQ(Upper()->currentItem()->text(0), QStringLiteral("ftp.new"));
    ASSERT_TRUE(frame->secaEditFTP->GetEnabled());
    // Takes the place of the first hook for the edit; each ScopedHook holds until its scope ends.
    orvotest::ScopedHook edit(TfrCdrExportFtpSettings::EditFtpDetails, Answer(QStringLiteral("ftp.newer"), QStringLiteral("pw2")));
    frame->secaEditFTP->Execute();
    // The destination has no row in the database yet, so it must remain Inserted: as Updated, the
    // save would look for a row that does not exist.
    EXPECT_EQ(added->GetModifiedStatus(), TModifiedStatus::Inserted);
    EXPECT_EQ(added->GetFtpAddress(), QStringLiteral("ftp.newer"));

    orvotest::ScopedHook stored(TfrCdrExportFtpSettings::EditFtpDetails, Answer(QStringLiteral("ftp.one.b"), QStringLiteral("pw3")));
    Select(Upper()->topLevelItem(0));
    frame->secaEditFTP->Execute();
    // A stored destination does have a row, so the same edit marks it Updated.
    EXPECT_EQ(Destination(0)->GetModifiedStatus(), TModifiedStatus::Updated);
    EXPECT_EQ(Upper()->topLevelItem(0)->text(0), QStringLiteral("ftp.one.b"));
    EXPECT_EQ(Destination(0)->GetServices()->Count(), 2) << "its services are kept";

    frame->secaSaveFTP->Execute();
    EXPECT_EQ(Cell(QStringLiteral("select count(*) from dbo.CdrToCustContactFTP where ftpAddress = 'ftp.newer'")).toInt(), 1);
    // Two stored and one added make three; an edit saved as a further insert would give four.
    EXPECT_EQ(Cell(QStringLiteral("select count(*) from dbo.CdrToCustContactFTP")).toInt(), 3);
    EXPECT_EQ(Cell(QStringLiteral("select count(*) from dbo.ServiceCdrToCustContactFTP where cdrToCustContactFTPId = 1")).toInt(), 2);
}

TEST_F(CdrExportFtpFrameTest, DeletingAStoredDestinationHidesItAndDeletesItsServicesFirst)
{
    Select(Upper()->topLevelItem(0));
    frame->secaDeleteFTP->Execute();
    // The item is only hidden, and its entry stays in the list as Deleted, because the save needs
    // it to remove the row. Its services are marked in the same way.
    EXPECT_TRUE(Upper()->topLevelItem(0)->isHidden());
    EXPECT_EQ(Destination(0)->GetModifiedStatus(), TModifiedStatus::Deleted);
    EXPECT_EQ(IntfCast<IOrvoServiceCdrExportFtpSettings>(Destination(0)->GetServices()->Item(0))->GetModifiedStatus(),
              TModifiedStatus::Deleted);
    // The services freed by the deletion are appended after SMS in the order they had under the
    // destination.
    EXPECT_EQ(LowerTexts(), (QStringList{"SMS", "Data", "Voice"}));
    frame->secaSaveFTP->Execute();
    EXPECT_EQ(Cell(QStringLiteral("select count(*) from dbo.CdrToCustContactFTP")).toInt(), 1);
    EXPECT_EQ(Cell(QStringLiteral("select count(*) from dbo.ServiceCdrToCustContactFTP")).toInt(), 0);

    // An added destination just goes.
    orvotest::ScopedHook dialog(TfrCdrExportFtpSettings::EditFtpDetails, Answer(QStringLiteral("ftp.tmp"), QString()));
    frame->SetCdrFTPAddresses(frame->GetCdrFTPAddresses());
    frame->secaAddFTP->Execute();
    // Adding made the new destination current, so the delete applies to it. It was never stored,
    // so it leaves the list at once instead of staying there hidden.
    frame->secaDeleteFTP->Execute();
    EXPECT_EQ(frame->GetCdrFTPAddresses()->Count(), 2);
}

TEST_F(CdrExportFtpFrameTest, AnUnassignedServiceDroppedOnANewDestinationIsInsertedAfterIt)
{
    orvotest::ScopedHook dialog(TfrCdrExportFtpSettings::EditFtpDetails, Answer(QStringLiteral("ftp.new"), QStringLiteral("pw")));
    frame->secaAddFTP->Execute();
    // The two stored destinations are at 0 and 1, so the new one is at 2.
    QTreeWidgetItem* target = Upper()->topLevelItem(2);
    ASSERT_TRUE(frame->Drop(Lower()->topLevelItem(0), Upper(), target));
    EXPECT_TRUE(LowerTexts().isEmpty());
    Ftp added = Destination(2);
    ASSERT_EQ(added->GetServices()->Count(), 1);
    Service sms = IntfCast<IOrvoServiceCdrExportFtpSettings>(added->GetServices()->Item(0));
    EXPECT_EQ(sms->GetModifiedStatus(), TModifiedStatus::Inserted);
    EXPECT_TRUE(Upper()->topLevelItem(2)->isExpanded());
    frame->secaSaveFTP->Execute();
    // The new destination gets its ID during the save, and the service row must carry that ID. The
    // destination is therefore written first and its ID passed on to the service, which has no
    // valid parent to point to before then.
    ASSERT_GT(added->GetId(), 2);
    EXPECT_EQ(sms->GetCdrExportFtpSettingsID(), added->GetId());
    EXPECT_EQ(Cell(QStringLiteral("select cdrToCustContactFTPId from dbo.ServiceCdrToCustContactFTP where outServiceID = 30")).toInt(),
              added->GetId());
}

TEST_F(CdrExportFtpFrameTest, DropsAreTakenOnlyWhereTheyMeanSomething)
{
    QTreeWidgetItem* one = Upper()->topLevelItem(0);
    QTreeWidgetItem* two = Upper()->topLevelItem(1);
    QTreeWidgetItem* data = one->child(0);
    QTreeWidgetItem* sms = Lower()->topLevelItem(0);
    // A service may go to a different destination or back to the unassigned tree, and an
    // unassigned one only onto a destination. Destinations themselves cannot be dragged, and a
    // service row is never a target.
    const struct {
        const char* What;
        QTreeWidgetItem* Dragged;
        QTreeWidget* Tree;
        QTreeWidgetItem* Target;
        bool Taken;
    } cases[] = {
        {"a service on its own destination", data, Upper(), one, false},
        {"a service on a service", data, Upper(), one->child(1), false},
        {"a destination", one, Upper(), two, false},
        {"an unassigned service on a service", sms, Upper(), data, false},
        {"an unassigned service on nothing", sms, Upper(), nullptr, false},
        {"an unassigned service on its own tree", sms, Lower(), nullptr, false},
        {"a service on another destination", data, Upper(), two, true},
        {"a service on the unassigned tree", data, Lower(), nullptr, true},
        {"an unassigned service on a destination", sms, Upper(), two, true},
    };
    // CanDrop only answers and moves nothing, so all the cases can share the same rows.
    for (const auto& t : cases)
        EXPECT_EQ(frame->CanDrop(t.Dragged, t.Tree, t.Target), t.Taken) << t.What;
    EXPECT_FALSE(frame->Drop(data, Upper(), one));
    EXPECT_EQ(one->childCount(), 2) << "a refused drop changes nothing";

    ASSERT_TRUE(frame->Drop(data, Upper(), two));
    Service moved = IntfCast<IOrvoServiceCdrExportFtpSettings>(Destination(1)->GetServices()->Item(0));
    EXPECT_EQ(moved->GetOutService(), QStringLiteral("Data"));
    // A direct move keeps the stored row and changes its parent, hence Updated: row 6 goes from
    // destination 1 to 2 under the same ID.
    EXPECT_EQ(moved->GetModifiedStatus(), TModifiedStatus::Updated);
    frame->secaSaveFTP->Execute();
    EXPECT_EQ(Cell(QStringLiteral("select cdrToCustContactFTPId from dbo.ServiceCdrToCustContactFTP where Id = 6")).toInt(), 2);
}

TEST_F(CdrExportFtpFrameTest, ServiceRowsFlipTheirFlagsAndARemovedServiceCanBeGivenAgain)
{
    Select(Upper()->topLevelItem(0));
    // The service commands belong to service rows; on a destination the flag is hidden and the
    // removal disabled.
    EXPECT_FALSE(frame->actReceiveDaily->GetVisible()) << "a destination row";
    EXPECT_FALSE(frame->actRemoveService->GetEnabled());
    Select(Upper()->topLevelItem(0)->child(1)); // Voice: daily
    ASSERT_TRUE(frame->actReceiveDaily->GetVisible());
    EXPECT_TRUE(frame->actReceiveDaily->isChecked());
    EXPECT_FALSE(frame->actReceiveRecon->isChecked());
    // Executing the command flips the flag. Voice starts as daily only, so Recon turns true, and
    // the tree shows it in column 8 at once.
    frame->actReceiveRecon->Execute();
    Service voice = IntfCast<IOrvoServiceCdrExportFtpSettings>(Destination(0)->GetServices()->Item(1));
    EXPECT_TRUE(voice->GetRecon());
    EXPECT_EQ(voice->GetModifiedStatus(), TModifiedStatus::Updated);
    EXPECT_EQ(Upper()->topLevelItem(0)->child(1)->text(8), QStringLiteral("True"));

    ASSERT_TRUE(frame->actRemoveService->GetEnabled());
    frame->actRemoveService->Execute();
    // Deleted replaces the earlier Updated, so the save removes the row and does not write the
    // flag changed just before.
    EXPECT_EQ(voice->GetModifiedStatus(), TModifiedStatus::Deleted);
    EXPECT_TRUE(Upper()->topLevelItem(0)->child(1)->isHidden());
    EXPECT_EQ(LowerTexts(), (QStringList{"SMS", "Voice"}));
    // Given to the other destination again, it is a new row there.
    ASSERT_TRUE(frame->Drop(Lower()->topLevelItem(1), Upper(), Upper()->topLevelItem(1)));
    // Unlike a direct move, removing and giving again makes two changes: stored row 5 is deleted
    // from destination 1, and a new row for service 10 is inserted under destination 2.
    frame->secaSaveFTP->Execute();
    EXPECT_EQ(Cell(QStringLiteral("select count(*) from dbo.ServiceCdrToCustContactFTP where Id = 5")).toInt(), 0);
    EXPECT_EQ(Cell(QStringLiteral("select cdrToCustContactFTPId from dbo.ServiceCdrToCustContactFTP where outServiceID = 10")).toInt(), 2);
}

} // namespace
