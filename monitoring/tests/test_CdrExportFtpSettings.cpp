// CDR export FTP destinations over a fresh database: loading a person's or a
// group's destinations, the save by modified status in one transaction, the
// password sealed at rest (an old clear value read as it is), the unassigned
// services and the list copy.
#include "core/session/un_Orvo.h"
#include "core/session/un_Global.h"
#include "testing/ActingUser.h"
#include "testing/FreshDatabase.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_Exceptions.h"
#include "core/security/un_SecretBox.h"
#include "core/system/un_Paths.h"
#include "monitoring/ftpexport/dm_CdrExportFtpSettings.h"
#include "monitoring/ftpexport/un_OrvoCdrExportFtpSettings.h"
#include "platform/data/DatabaseError.h"
#include "testing/QtPrint.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using Ftp = IOrvoCdrExportFtpSettingsPtr;
using Service = IOrvoServiceCdrExportFtpSettingsPtr;
// Calls that use these ids name one owner and pass -1 for the other: (Person, -1) or (-1, Group).
// The two owners let a test check that rows of one do not show up for the other.
constexpr int Person = 41;
constexpr int Group = 7;

// The tests drive one data module, dm, through in-memory lists of destinations that own lists of
// services, then look at the tables or load the rows into a second list. Status and id together
// decide what a save does: an Updated item with id 0 is inserted, one with an id is updated.
class CdrExportFtpTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        // The session's connection is made with the session and takes the
        // session name from the test's connection: the session is made first.
        OrvoGlobals().DBOrvo();
        // The base setup makes the test's own connection, Db(), so the lines below that use it
        // have to stay after this call. The session's connection is a separate one and is given
        // its user on its own.
        OrvoDbTest::SetUp();
        // The program's session acts for a user of the person form's "CDR Export" tab and of the customer group form.
        const int user = orvotest::ActWithRights(Db(), {107, 213, 192});
        // ActWithRights prepares the user through the test's connection. The program's connection
        // is told about that user separately, because the data module's work runs as whoever this
        // context names.
        OrvoGlobals().DBOrvo().SetDataBaseContextInfoForCustContact(OrvoGlobals().DBOrvo().DatabaseConnection(), user);
        // Sealing a password needs the key's settings file, so the root has to point at the
        // temporary folder before a test saves a destination. The token keeps that root in force
        // until it is released.
        FRootToken = TOrvoPaths::SetRootForTests(FRoot.path()); // the sealing key's settings file
        Db().ExecSQL(QStringLiteral("insert into dbo.GroupService (GroupID, description, inbound) values (1, 'Lines', 1), (2, 'Contracts', 0)"));
        // The four services cover the cases of the unassigned list: 10 and 20 in an outbound
        // group, 30 in no group, which counts as outbound there, and 40 in an inbound group, which
        // must stay out.
        Db().ExecSQL(QStringLiteral("insert into dbo.Service (serviceID, Description, GroupID) values "
                                    "(10, 'Voice', 2), (20, 'Data', 2), (30, 'No group', null), (40, 'Inbound lines', 1)"));
    }
    void TearDown() override
    {
        // The root is given back here, ahead of the base teardown, rather than when the member is
        // destroyed.
        FRootToken.Release();
        OrvoDbTest::TearDown();
    }
    QVariant Cell(const QString& SQL) { return Db().ExecSQLScalar(SQL); }
    // The name is appended to the dbo prefix, so it is passed without a schema.
    int Count(const QString& Table) { return Cell(QStringLiteral("select count(*) from dbo.") + Table).toInt(); }

    // Builds a destination inside the list, which owns it, with the same port, user, password and
    // folder for every caller, so tests can compare these with fixed values. The id is left at 0,
    // which marks the destination as not stored yet. The status is set last, so it stands whatever
    // the setters before it do.
    static Ftp AddFtp(IOwnedItemList& List, const QString& Address, TModifiedStatus Status)
    {
        auto ftp = IntfCast<IOrvoCdrExportFtpSettings>(List.Add());
        ftp->SetFtpAddress(Address);
        ftp->SetFtpPort(21);
        ftp->SetFtpUserName(QStringLiteral("cdr"));
        ftp->SetFtpPassword(QStringLiteral("s3cret!"));
        ftp->SetFtpFolder(QStringLiteral("/in"));
        ftp->SetModifiedStatus(Status);
        return ftp;
    }
    // Adds the service to the destination's own list and leaves its id at 0 and its name unset.
    // The name a test sees after a load comes from the Service table, matched by the outbound
    // service id.
    static Service AddService(const Ftp& Owner, int OutServiceID, TModifiedStatus Status, bool Daily = true, bool Recon = false)
    {
        auto service = IntfCast<IOrvoServiceCdrExportFtpSettings>(Owner->GetServices()->Add());
        service->SetOutServiceID(OutServiceID);
        service->SetDaily(Daily);
        service->SetRecon(Recon);
        service->SetModifiedStatus(Status);
        return service;
    }
    static Ftp At(const IOwnedItemListPtr& List, int Index) { return IntfCast<IOrvoCdrExportFtpSettings>(List->Item(Index)); }
    static Service ServiceAt(const Ftp& Owner, int Index)
    {
        return IntfCast<IOrvoServiceCdrExportFtpSettings>(Owner->GetServices()->Item(Index));
    }
    // A person's destination with two services, stored and loaded back.
    IOwnedItemListPtr StoredDestination()
    {
        // The returned list is the reloaded one, so its items have ids and the Unchanged status.
        // Services come back by name: Voice (10) is added first, yet Data (20) is at index 0 and
        // Voice at index 1. Tests that pick a service by index rely on this.
        IOwnedItemListPtr list = NewCdrExportFtpSettingsList();
        Ftp ftp = AddFtp(*list, QStringLiteral("ftp.one"), TModifiedStatus::Inserted);
        AddService(ftp, 10, TModifiedStatus::Inserted);
        AddService(ftp, 20, TModifiedStatus::Inserted, false, true);
        dm.Save(Person, -1, *list);
        IOwnedItemListPtr loaded = NewCdrExportFtpSettingsList();
        dm.LoadCdrSettings(Person, -1, *loaded);
        return loaded;
    }

    QTemporaryDir FRoot;
    rtl::TSeamToken FRootToken; // after the folder: goes before it
    TdmCdrExportFtpSettings dm;
};

TEST_F(CdrExportFtpTest, LoadingWithoutAPersonOrGroupEmptiesTheListWithoutAskingTheDatabase)
{
    // With the table gone, a query on it would raise an error, so a load that does not throw shows
    // that the module returned before asking the database.
    Db().ExecSQL(QStringLiteral("drop table dbo.CdrToCustContactFTP"));
    // Both -1 and 0 mean no owner, in either position. None of the four pairs holds a positive id.
    const struct {
        int ContactID, CustGroupID;
    } cases[] = {{-1, -1}, {0, -1}, {0, 0}, {-1, 0}};
    for (const auto& t : cases) {
        IOwnedItemListPtr list = NewCdrExportFtpSettingsList();
        // The list starts with one item, so a count of 0 afterwards shows that it was emptied and
        // not merely left alone.
        list->Add();
        EXPECT_NO_THROW(dm.LoadCdrSettings(t.ContactID, t.CustGroupID, *list)) << t.ContactID << "/" << t.CustGroupID;
        EXPECT_EQ(list->Count(), 0);
    }
}

TEST_F(CdrExportFtpTest, NewDestinationsAndServicesAreInsertedWithTheirIdsAndLoadBackForTheirOwnerOnly)
{
    IOwnedItemListPtr list = NewCdrExportFtpSettingsList();
    Ftp ftp = AddFtp(*list, QStringLiteral("ftp.one"), TModifiedStatus::Inserted);
    ftp->SetftpActiveMode(true);
    Service voice = AddService(ftp, 10, TModifiedStatus::Inserted, true, false);
    Service data = AddService(ftp, 20, TModifiedStatus::Updated, false, true); // never stored: inserted
    Ftp edited = AddFtp(*list, QStringLiteral("ftp.two"), TModifiedStatus::Updated); // never stored: inserted
    // An item with the Unchanged status is passed over even though it has no id: it gets none from
    // the save, and the table ends up with two rows for the three items.
    Ftp untouched = AddFtp(*list, QStringLiteral("ftp.skip"), TModifiedStatus::Unchanged);
    dm.Save(Person, -1, *list);

    // The save writes new ids back into the caller's objects. A destination's id must be known
    // before its services are stored, since they carry it as their owner. The growing ids also
    // show that items are inserted in list order.
    ASSERT_GT(ftp->GetId(), 0);
    ASSERT_GT(edited->GetId(), ftp->GetId());
    EXPECT_EQ(untouched->GetId(), 0);
    ASSERT_GT(voice->GetId(), 0);
    ASSERT_GT(data->GetId(), voice->GetId());
    EXPECT_EQ(voice->GetCdrExportFtpSettingsID(), ftp->GetId());
    EXPECT_EQ(data->GetCdrExportFtpSettingsID(), ftp->GetId());
    EXPECT_EQ(ftp->GetModifiedStatus(), TModifiedStatus::Inserted) << "statuses are left as they are";
    EXPECT_EQ(data->GetModifiedStatus(), TModifiedStatus::Updated);
    EXPECT_EQ(Count(QStringLiteral("CdrToCustContactFTP")), 2);
    EXPECT_TRUE(Cell(QStringLiteral("select custGroupID from dbo.CdrToCustContactFTP where ID = %1").arg(ftp->GetId())).isNull())
        << "a person's destination has no group";

    // A second owner's destination makes the next load meaningful: without the owner in its
    // condition, it would return three rows instead of two.
    IOwnedItemListPtr other = NewCdrExportFtpSettingsList();
    AddFtp(*other, QStringLiteral("ftp.group"), TModifiedStatus::Inserted);
    dm.Save(-1, Group, *other);

    IOwnedItemListPtr loaded = NewCdrExportFtpSettingsList();
    dm.LoadCdrSettings(Person, -1, *loaded);
    ASSERT_EQ(loaded->Count(), 2);
    Ftp first = At(loaded, 0);
    EXPECT_EQ(first->GetId(), ftp->GetId());
    EXPECT_EQ(first->GetFtpAddress(), QStringLiteral("ftp.one"));
    EXPECT_EQ(first->GetFtpPort(), 21);
    EXPECT_EQ(first->GetFtpUserName(), QStringLiteral("cdr"));
    EXPECT_EQ(first->GetFtpPassword(), QStringLiteral("s3cret!"));
    EXPECT_EQ(first->GetFtpFolder(), QStringLiteral("/in"));
    EXPECT_TRUE(first->GetftpActiveMode());
    EXPECT_EQ(first->GetModifiedStatus(), TModifiedStatus::Unchanged);
    ASSERT_EQ(first->GetServices()->Count(), 2);
    Service loadedData = ServiceAt(first, 0); // by service name
    EXPECT_EQ(loadedData->GetOutService(), QStringLiteral("Data"));
    EXPECT_EQ(loadedData->GetOutServiceID(), 20);
    EXPECT_EQ(loadedData->GetCdrExportFtpSettingsID(), ftp->GetId());
    EXPECT_TRUE(loadedData->GetRecon());
    EXPECT_FALSE(loadedData->GetDaily());
    EXPECT_EQ(ServiceAt(first, 1)->GetOutService(), QStringLiteral("Voice"));
    EXPECT_EQ(At(loaded, 1)->GetFtpAddress(), QStringLiteral("ftp.two"));

    // The list still holds the person's two destinations here. The count of 1 shows that a load
    // replaces the contents and does not append to them.
    dm.LoadCdrSettings(-1, Group, *loaded);
    ASSERT_EQ(loaded->Count(), 1);
    EXPECT_EQ(At(loaded, 0)->GetFtpAddress(), QStringLiteral("ftp.group"));
}

TEST_F(CdrExportFtpTest, StoredDestinationsAndServicesAreUpdatedAndDeletedByTheirStatus)
{
    IOwnedItemListPtr list = StoredDestination();
    ASSERT_EQ(list->Count(), 1);
    Ftp ftp = At(list, 0);
    ftp->SetFtpAddress(QStringLiteral("ftp.renamed"));
    ftp->SetFtpPort(2121);
    ftp->SetModifiedStatus(TModifiedStatus::Updated);
    // The indexes follow the name order of the loaded list, Data before Voice, and not the order
    // in which the services were added.
    Service data = ServiceAt(ftp, 0);
    Service voice = ServiceAt(ftp, 1);
    data->SetDaily(true);
    data->SetModifiedStatus(TModifiedStatus::Updated);
    voice->SetModifiedStatus(TModifiedStatus::Deleted);
    AddService(ftp, 30, TModifiedStatus::Inserted);
    dm.Save(Person, -1, *list);

    IOwnedItemListPtr loaded = NewCdrExportFtpSettingsList();
    dm.LoadCdrSettings(Person, -1, *loaded);
    ASSERT_EQ(loaded->Count(), 1);
    Ftp again = At(loaded, 0);
    EXPECT_EQ(again->GetFtpAddress(), QStringLiteral("ftp.renamed"));
    EXPECT_EQ(again->GetFtpPort(), 2121);
    // The password was not edited, but the update writes the destination again, so this checks
    // that it survives being read, sealed and stored once more.
    EXPECT_EQ(again->GetFtpPassword(), QStringLiteral("s3cret!"));
    // Two services were stored, Voice was deleted and service 30 was added: 2 - 1 + 1 = 2. By
    // name, Data comes before No group.
    ASSERT_EQ(again->GetServices()->Count(), 2);
    EXPECT_EQ(ServiceAt(again, 0)->GetOutService(), QStringLiteral("Data"));
    EXPECT_TRUE(ServiceAt(again, 0)->GetDaily());
    EXPECT_EQ(ServiceAt(again, 0)->GetId(), data->GetId()) << "updated in place";
    EXPECT_EQ(ServiceAt(again, 1)->GetOutService(), QStringLiteral("No group"));

    // A stored destination with its stored services: the services go first,
    // the destination in the second pass.
    Ftp gone = At(loaded, 0);
    // Marking the destination alone is not what this test covers: its services are marked too, so
    // both tables can be checked for 0 rows. The items stay in the list with their Deleted status
    // after the save.
    gone->SetModifiedStatus(TModifiedStatus::Deleted);
    for (int i = 0; i < gone->GetServices()->Count(); ++i)
        ServiceAt(gone, i)->SetModifiedStatus(TModifiedStatus::Deleted);
    dm.Save(Person, -1, *loaded);
    EXPECT_EQ(Count(QStringLiteral("CdrToCustContactFTP")), 0);
    EXPECT_EQ(Count(QStringLiteral("ServiceCdrToCustContactFTP")), 0);
    EXPECT_EQ(gone->GetModifiedStatus(), TModifiedStatus::Deleted);
}

TEST_F(CdrExportFtpTest, AServiceMovedToAnotherDestinationFollowsItsNewOwner)
{
    IOwnedItemListPtr list = StoredDestination();
    Ftp second = AddFtp(*list, QStringLiteral("ftp.two"), TModifiedStatus::Inserted);
    // A stored service dragged under the new destination.
    Service moved = ServiceAt(At(list, 0), 1);
    const int movedID = moved->GetId();
    // The service is taken out of the first destination's list without being marked Deleted, so
    // the save finds it under its new owner alone and has no reason to delete the row.
    At(list, 0)->GetServices()->Delete(1);
    auto copy = IntfCast<IOrvoServiceCdrExportFtpSettings>(second->GetServices()->Add());
    // The copy carries the stored id. With that id and the Updated status the save changes the
    // existing row; with id 0 it would insert a second one.
    CopyOrvoServiceCdrExportFtpSettings(*moved, *copy);
    copy->SetModifiedStatus(TModifiedStatus::Updated);
    // The new destination has no id until this save inserts it, so the moved service can get its
    // owner's id only after that insert. The stored row is then checked against the id read back.
    dm.Save(Person, -1, *list);
    EXPECT_EQ(copy->GetId(), movedID);
    EXPECT_EQ(copy->GetCdrExportFtpSettingsID(), second->GetId());
    EXPECT_EQ(Cell(QStringLiteral("select cdrToCustContactFTPId from dbo.ServiceCdrToCustContactFTP where Id = %1").arg(movedID)).toInt(),
              second->GetId());
}

TEST_F(CdrExportFtpTest, TheStoredPasswordIsSealedAndAnOldClearValueIsReadAsItIs)
{
    IOwnedItemListPtr list = StoredDestination();
    // The table holds a single destination here, so the query needs no condition. It reads the
    // column directly, past the module that would open the sealed value.
    const QString stored = Cell(QStringLiteral("select ftpPassword from dbo.CdrToCustContactFTP")).toString();
    EXPECT_TRUE(TSecretBox::IsSealed(stored));
    EXPECT_FALSE(stored.contains(QStringLiteral("s3cret!")));
    EXPECT_EQ(At(list, 0)->GetFtpPassword(), QStringLiteral("s3cret!"));

    // These rows bypass the module to imitate values stored unsealed: one clear password and one
    // null. The single arg call fills both places marked %1.
    Db().ExecSQL(QStringLiteral("insert into dbo.CdrToCustContactFTP (contactID, ftpAddress, ftpPort, ftpPassword, ftpActiveMode) "
                                "values (%1, 'ftp.old', 21, 'plain old', 0), (%1, 'ftp.none', 21, null, 0)")
                     .arg(Person));
    dm.LoadCdrSettings(Person, -1, *list);
    // One destination from the helper and two inserted ones make three. They come back in the
    // order of insertion and not by address, since ftp.old is at index 1 ahead of ftp.none.
    ASSERT_EQ(list->Count(), 3);
    EXPECT_EQ(At(list, 1)->GetFtpPassword(), QStringLiteral("plain old"));
    EXPECT_EQ(At(list, 2)->GetFtpPassword(), QString());

    // Saved again, the old value is sealed; an empty one stays empty.
    At(list, 1)->SetModifiedStatus(TModifiedStatus::Updated);
    At(list, 2)->SetModifiedStatus(TModifiedStatus::Updated);
    dm.Save(Person, -1, *list);
    EXPECT_TRUE(TSecretBox::IsSealed(Cell(QStringLiteral("select ftpPassword from dbo.CdrToCustContactFTP where ftpAddress = 'ftp.old'")).toString()));
    // A null value and an empty string both compare equal to an empty QString here, so the check
    // is that nothing was sealed for an empty password, whichever of the two is stored.
    EXPECT_EQ(Cell(QStringLiteral("select ftpPassword from dbo.CdrToCustContactFTP where ftpAddress = 'ftp.none'")).toString(), QString());

    // The value starts with the marker of a sealed one, so it is not taken for an old clear
    // password. As it cannot be opened, the load must raise an error and not hand the raw text to
    // the caller.
    Db().ExecSQL(QStringLiteral("update dbo.CdrToCustContactFTP set ftpPassword = '%1' where ftpAddress = 'ftp.old'")
                     .arg(QString::fromLatin1(TSecretBox::Marker) + QStringLiteral("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA")));
    try {
        dm.LoadCdrSettings(Person, -1, *list);
        // FAIL records the failure and returns from the test, so reaching it means that the load
        // raised nothing. The same pattern is used in the other try blocks.
        FAIL() << "loaded";
    } catch (const EOrvoException& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("A stored secret could not be read."));
    }
}

TEST_F(CdrExportFtpTest, AFailingProcedureUndoesTheWholeSaveButKeepsTheIdsReadBack)
{
    IOwnedItemListPtr list = NewCdrExportFtpSettingsList();
    Ftp added = AddFtp(*list, QStringLiteral("ftp.new"), TModifiedStatus::Inserted);
    Service service = AddService(added, 10, TModifiedStatus::Inserted);
    Ftp missing = AddFtp(*list, QStringLiteral("ftp.missing"), TModifiedStatus::Updated);
    // An id other than 0 with the Updated status leads to an update, and no row has id 99. The
    // failure comes after the first destination and its service have been inserted, which gives
    // the rollback something to undo.
    missing->SetId(99);
    try {
        dm.Save(Person, -1, *list);
        FAIL() << "saved";
    } catch (const db::EDatabaseError& e) {
        EXPECT_EQ(e.First().Message, QStringLiteral("The FTP destination 99 does not exist."));
    }
    // The rollback removes the rows but does not reset the objects, so after a failed save they
    // hold ids that match no row.
    EXPECT_GT(added->GetId(), 0);
    EXPECT_GT(service->GetId(), 0);
    EXPECT_EQ(Count(QStringLiteral("CdrToCustContactFTP")), 0);
    EXPECT_EQ(Count(QStringLiteral("ServiceCdrToCustContactFTP")), 0);
}

TEST_F(CdrExportFtpTest, ASaveInsideAnOpenTransactionJoinsIt)
{
    IOwnedItemListPtr list = NewCdrExportFtpSettingsList();
    AddFtp(*list, QStringLiteral("ftp.joined"), TModifiedStatus::Inserted);
    // The save finishes normally and the error comes after it. If the save committed on its own
    // instead of joining the outer transaction, its row would still be there at the end.
    EXPECT_THROW(dbproc::DoInTransaction(Db(),
                                         [&] {
                                             dm.Save(Person, -1, *list);
                                             throw EOrvoException(QStringLiteral("the person's save failed"));
                                         }),
                 EOrvoException);
    EXPECT_EQ(Count(QStringLiteral("CdrToCustContactFTP")), 0);
}

TEST_F(CdrExportFtpTest, UnassignedServicesAreTheOutboundOnesNoDestinationOfTheOwnerExports)
{
    // The returned list is not needed; the call is made for the rows it stores.
    StoredDestination(); // Voice and Data for the person
    IOwnedItemListPtr group = NewCdrExportFtpSettingsList();
    AddService(AddFtp(*group, QStringLiteral("ftp.group"), TModifiedStatus::Inserted), 30, TModifiedStatus::Inserted);
    dm.Save(-1, Group, *group);

    // Returns the unassigned services as "id name" in the order loaded. The list is made for
    // service items directly, without a destination around them, and starts with one item so that
    // a load which failed to empty it would show an extra entry.
    auto names = [this](int ContactID, int CustGroupID) {
        auto list = std::make_shared<TOrvoVanillaOwnedItemList>(InterfacedClassOf<TOrvoCdrExportFtpSettingsService>());
        list->Add();
        dm.LoadUnassignedServiceSettings(ContactID, CustGroupID, *list);
        QStringList shown;
        for (int i = 0; i < list->Count(); ++i) {
            auto s = IntfCast<IOrvoServiceCdrExportFtpSettings>(list->Item(i));
            shown << QStringLiteral("%1 %2").arg(s->GetOutServiceID()).arg(s->GetOutService());
        }
        return shown;
    };
    // The person exports 10 and 20, leaving 30. The group exports 30, leaving 20 and 10, so one
    // owner's services do not count for the other. Owner 99 has no destinations and gets all
    // three. Service 40 is inbound and appears in none of them. Results are ordered by name.
    EXPECT_EQ(names(Person, -1), QStringList{QStringLiteral("30 No group")});
    EXPECT_EQ(names(-1, Group), (QStringList{QStringLiteral("20 Data"), QStringLiteral("10 Voice")}));
    EXPECT_EQ(names(99, -1), (QStringList{QStringLiteral("20 Data"), QStringLiteral("30 No group"), QStringLiteral("10 Voice")}));
}

TEST_F(CdrExportFtpTest, TheListCopyCopiesEveryDestinationWithItsOwnCopiesOfTheServices)
{
    IOwnedItemListPtr source = NewCdrExportFtpSettingsList();
    Ftp ftp = AddFtp(*source, QStringLiteral("ftp.one"), TModifiedStatus::Updated);
    // The ids are set by hand, as no database row is involved in this test. The values differ from
    // the defaults so that a field left out of the copy would be noticed.
    ftp->SetId(5);
    ftp->SetftpActiveMode(true);
    Service service = AddService(ftp, 10, TModifiedStatus::Deleted, true, true);
    service->SetId(8);
    service->SetCdrExportFtpSettingsID(5);
    service->SetOutService(QStringLiteral("Voice"));
    AddFtp(*source, QStringLiteral("ftp.two"), TModifiedStatus::Inserted);

    IOwnedItemListPtr copy = NewCdrExportFtpSettingsList();
    // The target starts with an item of its own. Two items after the copy, the first of them
    // ftp.one, show that the old contents were dropped.
    AddFtp(*copy, QStringLiteral("stale"), TModifiedStatus::Unchanged);
    CopyOrvoCdrExportFtpSettingsList(*source, *copy);
    ASSERT_EQ(copy->Count(), 2);
    Ftp first = At(copy, 0);
    // This compares the objects themselves, as does the check on the service below: the copy must
    // hold its own, so that editing it leaves the source alone.
    EXPECT_NE(first, ftp);
    EXPECT_EQ(first->GetId(), 5);
    EXPECT_EQ(first->GetFtpAddress(), QStringLiteral("ftp.one"));
    EXPECT_EQ(first->GetFtpPort(), 21);
    EXPECT_EQ(first->GetFtpUserName(), QStringLiteral("cdr"));
    EXPECT_EQ(first->GetFtpPassword(), QStringLiteral("s3cret!"));
    EXPECT_EQ(first->GetFtpFolder(), QStringLiteral("/in"));
    EXPECT_TRUE(first->GetftpActiveMode());
    EXPECT_EQ(first->GetModifiedStatus(), TModifiedStatus::Updated);
    ASSERT_EQ(first->GetServices()->Count(), 1);
    Service copied = ServiceAt(first, 0);
    EXPECT_NE(copied, service);
    EXPECT_EQ(copied->GetId(), 8);
    EXPECT_EQ(copied->GetCdrExportFtpSettingsID(), 5);
    EXPECT_EQ(copied->GetOutServiceID(), 10);
    EXPECT_EQ(copied->GetOutService(), QStringLiteral("Voice"));
    EXPECT_TRUE(copied->GetRecon());
    EXPECT_TRUE(copied->GetDaily());
    // Items marked Deleted are copied with their status and not filtered out; otherwise a save of
    // the copy would not know which rows to delete.
    EXPECT_EQ(copied->GetModifiedStatus(), TModifiedStatus::Deleted);
    EXPECT_EQ(At(copy, 1)->GetModifiedStatus(), TModifiedStatus::Inserted);
}

} // namespace
