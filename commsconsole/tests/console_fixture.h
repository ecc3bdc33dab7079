/*
 * Builds the database rows, settings and in-memory list that the console's tests start from. Suite
 * setup registers the domain classes and starts a recorder that the tests of the suite share; each
 * test's setup then clears it, points outgoing mail at its port and, in ConsoleTest, inserts the
 * customers and contacts. The Contacts table feeds both those inserts and FillList, so database
 * and list agree on IDs, names and addresses. Globals and registry are dropped around each
 * database, so the order of the steps in SetUp and TearDown matters.
 */
#pragma once
// Two customers of company 31 ("Orvo Telecom"): Alpha Mining (41) with three
// contacts and Beta Foods (42) with two; Sam (60) serves both, Olga (61)
// owns Beta. The sender, Ann (10), is a contact of the company's own
// customer (40) and sends through a recording SMTP server (aiosmtpd). The
// console's list of the five contacts is built in memory.
#include "tasks_comms/comms/un_CommsConsoleRecipients.h"
#include "tasks_comms/un_TasksCommsInit.h"
#include "catalogue/un_CatalogueInit.h"
#include "customers/un_CustomersInit.h"
#include "parties/un_PartiesInit.h"
#include "shell/users/un_ShellUsersInit.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/registry/un_Registry.h"
#include "core/session/un_Global.h"
#include "core/session/un_Orvo.h"
#include "core/system/un_EmailUtils.h"
#include "core/system/un_Paths.h"
#include "testing/ErrorText.h"
#include "testing/FreshDatabase.h"
#include "testing/QtPrint.h"
#include "testing/SmtpRecorder.h"
#include "testing/ui/ModalResponder.h"
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace consoletest {

// The SQL below writes Ann's ID as a literal 10, so this constant has to keep that value.
inline constexpr int Ann = smtptest::SenderContactID;
inline constexpr int Alpha = 41, Beta = 42, Sam = 60, Olga = 61;
inline constexpr int Al = 51, Bea = 52, Cy = 53, Di = 54, Ed = 55;

// An empty string stands for a missing address or number. ConsoleTest::SetUp stores only the names
// and the e-mail address; Cell and Fax reach the list through FillList, or the database through a
// test's own inserts.
struct ContactRow {
    int ID, CustID;
    const char *First, *Last, *Email, *Cell, *Fax;
};
// The numbers come in several notations on purpose of comparison: the SMS verification accepts
// Bea's +27 form and rejects the local forms that start with 0. Cy, with nothing filled in, gives
// the row without any address.
inline const ContactRow Contacts[] = {
    {Al, Alpha, "Al", "Adams", "al@alpha.test", "082 555 0101", "011 555 0004"},
    {Bea, Alpha, "Bea", "Brown", "bea@alpha.test", "+27 82 555 0102", "(011) 555-0004"},
    {Cy, Alpha, "Cy", "Cole", "", "", ""},
    {Di, Beta, "Di", "Dean", "di@beta.test", "0825550104", "0215550009"},
    {Ed, Beta, "Ed", "Eve", "ed@beta.test", "0825550105", "0215550010"},
};

// A fresh database whose office 901 sends through the recorder (as its
// sender's, Ann's), with the domain classes the console loads.
class ConsoleDbTest : public OrvoDbTest {
protected:
    static void SetUpTestSuite()
    {
        TOrvoDomainObjectFactory::RegisterCoreDomainClasses();
        RegisterShellUserDomainClasses();
        RegisterPartiesDomainClasses();
        RegisterCatalogueDomainClasses();
        RegisterTasksCommsDomainClasses();
        RegisterCustomersDomainClasses();
        Recorder = std::make_unique<smtptest::TSmtpRecorder>();
    }
    static void TearDownTestSuite() { Recorder.reset(); }
    void SetUp() override
    {
        // Checked first, because SendThroughLoopback at the end of this method needs a listening
        // port.
        ASSERT_GT(Recorder->Port(), 0) << "the recording SMTP server did not start";
        OrvoDbTest::SetUp();
        OrvoGlobals().FreeMembers();
        // The token is kept in a member, so the temporary folder stays the root until TearDown
        // releases it.
        FRootToken = TOrvoPaths::SetRootForTests(Root.path());
        TOrvoRegistry::FreeInstance();
        // The recorder outlives a single test; without this, message counts would include the
        // mails of earlier tests.
        Recorder->Clear();
        smtptest::SendThroughLoopback(Db(), Recorder->Port());
    }
    void TearDown() override
    {
        // What the globals and the registry hold goes before the database it came from.
        OrvoGlobals().FreeMembers();
        TOrvoRegistry::FreeInstance();
        FRootToken.Release();
        OrvoDbTest::TearDown();
    }
    QTemporaryDir Root;
    rtl::TSeamToken FRootToken; // after the folder: goes before it
    static inline std::unique_ptr<smtptest::TSmtpRecorder> Recorder;
};

class ConsoleTest : public ConsoleDbTest {
protected:
    void SetUp() override
    {
        ConsoleDbTest::SetUp();
        Db().ExecSQL(QStringLiteral("insert into dbo.company (companyID, CompanyName, DisplayAs, EnquiriesEmailAddr) values "
                                    "(31, 'Orvo Telecom (Pty) Ltd', 'Orvo Telecom', 'help@orvo.test')"));
        Db().ExecSQL(QStringLiteral("insert into dbo.Customer (CustID, AcctName, AcctNo, CompanyID, OfficeID) values "
                                    "(40, 'Orvo Home', 'ORV000', 31, 901), (41, 'Alpha Mining', 'ALP001', 31, 901), "
                                    "(42, 'Beta Foods', 'BET002', 31, 901)"));
        // Contact 10 exists already at this point, so it is moved to customer 40 instead of
        // inserted.
        Db().ExecSQL(QStringLiteral("update dbo.CustContact set CustID = 40 where contactID = 10"));
        Db().ExecSQL(QStringLiteral("insert into dbo.CustContact (contactID, CustID, FirstName, LastName, OfficeID, EMailAddr) values "
                                    "(60, 40, 'Sam', 'Servicer', 901, 'sam@orvo.test'), (61, 40, 'Olga', 'Owner', 901, 'olga@orvo.test')"));
        for (const ContactRow& c : Contacts)
            Db().ExecSQL(QStringLiteral("insert into dbo.CustContact (contactID, CustID, FirstName, LastName, EMailAddr, receivePromotions) "
                                        "values (:i, :c, :f, :l, :e, 1)"),
                         {c.ID, c.CustID, QString::fromLatin1(c.First), QString::fromLatin1(c.Last), QString::fromLatin1(c.Email)});
        Db().ExecSQL(QStringLiteral("insert into dbo.Defaults (description, Value) values ('CustHistSubCatIDReportDone', '61')"));
        // Dropped after the Defaults row is in, so that no registry instance made earlier stays in
        // use without it.
        TOrvoRegistry::FreeInstance();
        OrvoGlobals().DBOrvo().getCurrentUser()->Load(Ann);
    }
    void SetSetting(const QString& Key, const QString& Value)
    {
        // Deleting first leaves one row per key, whether or not the setting existed; freeing the
        // registry afterwards makes the new value count for the next reader.
        Db().ExecSQL(QStringLiteral("delete from dbo.Defaults where description = :k"), {Key});
        Db().ExecSQL(QStringLiteral("insert into dbo.Defaults (description, Value) values (:k, :v)"), {Key, Value});
        TOrvoRegistry::FreeInstance();
    }
    // Both customers with their contacts, all ticked but Ed; Sam serves both, Olga owns Beta.
    static void FillList(TOrvoCommsConsoleCustList& List)
    {
        for (int id : {Alpha, Beta}) {
            auto* cust = static_cast<TOrvoCommsConsoleCustItem*>(List.Add());
            cust->CustID = id;
            cust->AcctName = id == Alpha ? QStringLiteral("Alpha Mining") : QStringLiteral("Beta Foods");
            cust->AcctNo = id == Alpha ? QStringLiteral("ALP001") : QStringLiteral("BET002");
            cust->ServicePersonID = Sam;
            cust->OwnerID = id == Beta ? Olga : Ann;
            cust->SetSelected(true);
            for (const ContactRow& c : Contacts) {
                if (c.CustID != id)
                    continue;
                auto* p = static_cast<TOrvoCommsConsoleContactItem*>(cust->GetContactList().Add());
                p->ContactID = c.ID;
                p->ToName = QStringLiteral("%1, %2").arg(QString::fromLatin1(c.Last), QString::fromLatin1(c.First));
                p->EmailAddress = QString::fromLatin1(c.Email);
                p->CellNo = QString::fromLatin1(c.Cell);
                p->ContactFaxNo = QString::fromLatin1(c.Fax);
                // Four of the five contacts end up ticked, so a list from here has an unticked
                // contact beside a ticked one under Beta.
                p->SetSelected(c.ID != Ed);
            }
        }
    }
    // History tasks as "customer|subject", oldest first.
    QStringList Tasks(QStringList* Notes = nullptr)
    {
        // The join yields one entry per task and customer, and leaves out a task without a
        // customer. The status and priority are checked in here, so every caller tests them too.
        QStringList out;
        auto q = Open(QStringLiteral("select c.CustID, t.Subject, t.CreatorNote, t.StatusID, t.PriorityID from dbo.Task t "
                                     "join dbo.TaskCust c on c.TaskID = t.TaskID order by t.TaskID"));
        for (q->First(); !q->Eof(); q->Next()) {
            out << q->Fields(0).AsString() + QLatin1Char('|') + q->Fields(1).AsString();
            // Notes are appended in the order of the result and the list is not cleared, so pass
            // an empty one to have the indexes match.
            if (Notes)
                *Notes << q->Fields(2).AsString();
            EXPECT_EQ(q->Fields(3).AsInteger(), 4);
            EXPECT_EQ(q->Fields(4).AsInteger(), 17);
        }
        return out;
    }
    static QStringList Strings(const QJsonValue& v)
    {
        QStringList out;
        // A value that is not an array gives an empty list, since toArray then returns an empty
        // array.
        for (const QJsonValue& x : v.toArray())
            out << x.toString();
        return out;
    }
};

} // namespace consoletest
