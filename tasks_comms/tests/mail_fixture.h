/*
 * Gives a mail test a reset database, an emptied recorder and a logged-in sender, so that the test
 * only builds a message, sends it and reads back what the recorder kept. The recorder is started
 * once per suite and shared through a static member, while database, registry and current user are
 * set up again around each test. The mail sender depends on settings that the program reads
 * through the registry, so the fixture drops the registry instance after changing them; a test
 * that edits them itself must do the same before it builds a sender.
 */
#pragma once
// A fresh database whose current user (Ann, 10) belongs to an office whose
// SMTP URL is 127.0.0.1, with the setting "SMTPPort" pointing at a recording
// SMTP server of the test's own (aiosmtpd): each message it accepts is kept
// as a JSON summary (envelope, decoded headers, body, attachments).
#include "tasks_comms/mail/un_BasicEmail.h"
#include "tasks_comms/un_TasksCommsInit.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/registry/un_Registry.h"
#include "core/session/un_Global.h"
#include "core/session/un_Orvo.h"
#include "parties/un_PartiesInit.h"
#include "shell/users/un_ShellUsersInit.h"
#include "testing/ActingUser.h"
#include "testing/FreshDatabase.h"
#include "testing/SmtpRecorder.h"
#include "testing/QtPrint.h"
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <memory>

namespace mailtest {

inline constexpr int Ann = smtptest::SenderContactID;

using smtptest::ClosedPort;
using smtptest::TSmtpRecorder;

// A missing key or a value that is no array gives an empty list, so a comparison fails with a
// readable difference.
inline QStringList Strings(const QJsonValue& v)
{
    QStringList out;
    for (const QJsonValue& x : v.toArray()) out << x.toString();
    return out;
}

class MailTest : public OrvoDbTest {
protected:
    static void SetUpTestSuite()
    {
        TOrvoDomainObjectFactory::RegisterCoreDomainClasses();
        RegisterShellUserDomainClasses();
        RegisterPartiesDomainClasses();
        RegisterTasksCommsDomainClasses();
        Recorder = std::make_unique<TSmtpRecorder>();
    }
    static void TearDownTestSuite() { Recorder.reset(); }
    void SetUp() override
    {
        // A fatal failure in SetUp keeps gtest from running the test body, though TearDown still
        // runs.
        ASSERT_GT(Recorder->Port(), 0) << "the recording SMTP server did not start";
        OrvoDbTest::SetUp();
        TOrvoRegistry::FreeInstance();
        // The recorder outlives a single test, and the tests compare exact message counts.
        Recorder->Clear();
        smtptest::SendThroughLoopback(Db(), Recorder->Port());
        TOrvoRegistry::FreeInstance();
        OrvoGlobals().DBOrvo().getCurrentUser()->Load(Ann);
        // The sessions act for her, as after the log-in.
        OrvoGlobals().DBOrvo().SetDataBaseContextInfoForCustContact(OrvoGlobals().DBOrvo().DatabaseConnection(), Ann);
        orvotest::ActAs(Db(), Ann);
    }
    void TearDown() override
    {
        // The globals hand out a database connection, so they are freed before the base class
        // tears the database down.
        OrvoGlobals().FreeMembers();
        TOrvoRegistry::FreeInstance();
        OrvoDbTest::TearDown();
    }
    void SetPort(int Port)
    {
        // Deleting first leaves one row for the setting, whether or not there was one before.
        Db().ExecSQL(QStringLiteral("delete from dbo.Defaults where description = 'SMTPPort'"));
        Db().ExecSQL(QStringLiteral("insert into dbo.Defaults (description, Value) values ('SMTPPort', :v)"),
                     {QString::number(Port)});
        TOrvoRegistry::FreeInstance();
    }
    static TMailMessage Message(const QString& Subject = QStringLiteral("Hello"))
    {
        TMailMessage m;
        m.From = QStringLiteral("Ann Owner <ann@example.com>");
        m.Recipients << QStringLiteral("bob@example.com");
        m.Subject = Subject;
        m.Body = QStringLiteral("Line one\nLine two\n");
        return m;
    }
    // Counts the sender's notifications.
    struct TEvents {
        int Sent = 0;
        int Errors = 0;
        QString LastError;
    };
    // The handlers keep a reference to Events, so it must live for as long as Mail can still emit.
    static void Watch(TOrvoBasicEmail& Mail, TEvents& Events)
    {
        QObject::connect(&Mail, &TOrvoBasicEmail::OnEmail, [&Events](TOrvoBasicEmail*) { ++Events.Sent; });
        QObject::connect(&Mail, &TOrvoBasicEmail::OnError, [&Events](TOrvoBasicEmail* m) {
            ++Events.Errors;
            Events.LastError = m->LastError();
        });
    }
    QString WriteFile(const QString& Name, const QByteArray& Data)
    {
        const QString path = FFiles.filePath(Name);
        QFile f(path);
        // EXPECT rather than ASSERT, because the fatal form cannot be used in a function that
        // returns a value. The file is closed when f goes out of scope, so its content is complete
        // when the caller gets the path.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Data);
        return path;
    }

    static inline std::unique_ptr<TSmtpRecorder> Recorder;
    QTemporaryDir FFiles;
};

} // namespace mailtest
