/*
 * Tests TAttachmentREST, the client that uploads and downloads attachments over HTTP. One fixture
 * runs it against TAttachmentStandIn on a fresh database, so that a test can compare the client's
 * result with the stored row; the other uses a plain httplib server that answers whatever the test
 * sets. Scoped hooks replace the client's server addresses and integer settings, while the user
 * name and password come from the global session object. Uploads return the new id or -1,
 * downloads write a file, and failures arrive as exceptions whose class and text are compared.
 */
#include "customers/attachrest/un_AttachmentREST.h"
#include "customers/un_CustomersInit.h"
#include "core/data/dm_Orvo.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "shell/devbench/fm_TestWindow.h"
#include "core/domain/un_Exceptions.h"
#include "core/session/un_Global.h"
#include "services/un_AttachmentStandIn.h"
#include "services/un_LoginStandIn.h"
#include "testing/ErrorText.h"
#include "testing/QtPrint.h"
#include "testing/FreshDatabase.h"
#include "testing/ScopedHook.h"
#include "platform/data/Fields.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <httplib.h>
#include <gtest/gtest.h>
#include <thread>

namespace {

// Which exception a call raised and its message.
template <class F> std::pair<QString, QString> Raised(F&& call)
{
    // Other exception types pass through and fail the test. A call that throws nothing gives
    // "none" with an empty message, so a missing exception shows up as a plain mismatch.
    try {
        call();
    } catch (const rtl::Exception& e) {
        return {e.ClassName(), e.Message()};
    }
    return {QStringLiteral("none"), QString()};
}

TDbSrv ProfileFor(const QString& upload, const QString& download)
{
    TDbSrv s;
    s.AttachmentUploadURL = upload;
    s.AttachmentDownloadURL = download;
    return s;
}

// The client and the stand-in on a fresh database, logged in as "ann".
class AttachmentRestTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        // The customers and attachment types the uploads name.
        Db().ExecSQL(QStringLiteral("insert into dbo.Customer (CustID, AcctName, AcctNo) values (9, 'Nine', 'N9'), (501, 'Five', 'F501')"));
        Db().ExecSQL(QStringLiteral("insert into dbo.AttachmentType (id, Description) values (1, 'Letter'), (4, 'Offer')"));
        // The id 77 is what an upload by ann is later stored under as contactID.
        FLogins.SetPassword(QStringLiteral("ann"), 77, QStringLiteral("s3cret"));
        FService.Start();
        // The lambda asks the service for its addresses at each call, so the service has to be
        // started before the client makes use of the profile.
        FProfile.emplace(TAttachmentREST::ServerProfile,
                         [this] { return ProfileFor(FService.UploadURL(), FService.DownloadURL()); });
        LogIn(QStringLiteral("ann"), QStringLiteral("s3cret"));
        ASSERT_TRUE(FDir.isValid());
    }
    void TearDown() override
    {
        // The service stops before its database goes away, and the log-in is emptied because it is
        // global and would otherwise leak into later tests.
        FService.Stop();
        LogIn({}, {});
        OrvoDbTest::TearDown();
    }
    static void LogIn(const QString& name, const QString& password)
    {
        OrvoGlobals().LoggedInUserName = name;
        OrvoGlobals().LoggedInUserPassword = password;
    }
    QString WriteFile(const QString& name, const QByteArray& data)
    {
        const QString path = FDir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
        return path;
    }
    static QByteArray ReadFile(const QString& path)
    {
        QFile f(path);
        // The marker keeps a file that cannot be opened apart from an empty one, which would
        // compare equal to an empty QByteArray.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    static QByteArray Sample(int size)
    {
        QByteArray b(size, '\0');
        // Gives repeatable binary data with zero and high bytes, so text conversion or truncation
        // would show. The i / 7 part breaks the 256-byte cycle that i * 31 alone would have: index
        // 0 gives 0 and index 256 gives 36.
        for (int i = 0; i < size; ++i) b[i] = char((i * 31 + i / 7) & 0xff);
        return b;
    }

    // Declared before FService, which is constructed from it; members are built in this order and
    // destroyed in reverse.
    TLoginStandIn FLogins;
    TAttachmentStandIn FService{FLogins};
    // Optional so that the hook can be set in SetUp, after the service has started, and not when
    // the fixture is constructed.
    std::optional<orvotest::ScopedHook<decltype(TAttachmentREST::ServerProfile)>> FProfile;
    // Answers the caller's own default for any setting, so the results do not depend on configured
    // values.
    orvotest::ScopedHook<decltype(TAttachmentREST::ReadIntSetting)> FSettings{
        TAttachmentREST::ReadIntSetting, [](const QString&, int d) { return d; }};
    QTemporaryDir FDir;
};

TEST_F(AttachmentRestTest, UploadAnswersTheNewIdFromLocationAndDownloadGivesTheSameBytesBackGzipped)
{
    const QByteArray content = Sample(200000);
    const QString source = WriteFile(QStringLiteral("offer.pdf"), content);
    TAttachmentREST up;
    const int id = up.Save(501, QStringLiteral("Signed offer"), 4, source);
    ASSERT_GT(id, 0);
    // The id Save returns has to be the one the service named, not a number found some other way.
    EXPECT_TRUE(up.OrvoRest()->Response()->HeaderValue(QStringLiteral("Location")).endsWith(QStringLiteral("/%1").arg(id)));

    db::Query q(&Db());
    q.SetSQL(QStringLiteral("select CustID, Subject, TypeID, FileName, AttachmentSize, contactID from dbo.Attachments "
                            "where AttachID = :AttachID"));
    q.ParamByName(QStringLiteral("AttachID")).SetValue(id);
    q.Open();
    ASSERT_FALSE(q.Eof());
    EXPECT_EQ(q.FieldByName(QStringLiteral("CustID")).AsInteger(), 501);
    EXPECT_EQ(q.FieldByName(QStringLiteral("Subject")).AsString(), "Signed offer");
    EXPECT_EQ(q.FieldByName(QStringLiteral("TypeID")).AsInteger(), 4);
    EXPECT_EQ(q.FieldByName(QStringLiteral("FileName")).AsString(), "offer.pdf");
    EXPECT_EQ(q.FieldByName(QStringLiteral("AttachmentSize")).AsInteger(), 200000);
    // The contact comes from the log-in, as Save is given no contact of its own.
    EXPECT_EQ(q.FieldByName(QStringLiteral("contactID")).AsInteger(), 77);

    TAttachmentREST down;
    const QString target = FDir.filePath(QStringLiteral("back.pdf"));
    down.Load(id, target, false);
    // The body travelled packed, so the equal bytes below show that the client unpacked it before
    // writing the file.
    EXPECT_EQ(down.OrvoRest()->Response()->ContentEncoding.toLower(), "gzip");
    EXPECT_EQ(ReadFile(target), content);
    // Masks out the read bits for group and others and expects nothing left: a downloaded
    // attachment may be private, so other accounts on the machine must not read it.
    EXPECT_EQ(QFile::permissions(target) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
}

// An empty user class, enough to give the object factory an implementation of IID_IOrvoUser for
// this test.
class TBenchTestUser : public TOrvoVanillaPersistentObject {};

TEST_F(AttachmentRestTest, TheTestBenchHooksUploadNameAndDownloadThroughTheService)
{
    // Scoped because RegisterCustomersDomainClasses fills these global hooks, and they should not
    // stay set for other tests.
    orvotest::ScopedHook<TTestBenchHooks> hooks(TfmTestWindow::Hooks);
    TOrvoDomainObjectFactory::RegisterImplementation(IID_IOrvoUser, OrvoClassOf<TBenchTestUser>());
    RegisterCustomersDomainClasses();
    ASSERT_TRUE(TfmTestWindow::Hooks.SaveAttachment && TfmTestWindow::Hooks.AttachmentFileName
                && TfmTestWindow::Hooks.DownloadAttachment);
    const QByteArray content = Sample(5000);
    TfmTestWindow::Hooks.SaveAttachment(501, WriteFile(QStringLiteral("AttachmentTest.txt"), content), QStringLiteral("Subject"), 1,
                                        false);
    // The id is looked up in the table instead of being taken from the hook. The highest one is
    // the upload above, as the database is fresh and holds no other attachment for customer 501.
    const int id = Db().ExecSQLScalar(QStringLiteral("select max(AttachID) from dbo.Attachments where CustID = 501")).toInt();
    ASSERT_GT(id, 0);
    EXPECT_EQ(TfmTestWindow::Hooks.AttachmentFileName(id), QStringLiteral("AttachmentTest.txt"));
    const QString target = FDir.filePath(QStringLiteral("back.txt"));
    TfmTestWindow::Hooks.DownloadAttachment(id, target);
    EXPECT_EQ(ReadFile(target), content);
}

TEST_F(AttachmentRestTest, UploadWithoutTypeSendsNoTypeAndAnEmptySubjectIsStillSent)
{
    const QString source = WriteFile(QStringLiteral("a.txt"), "abc");
    TAttachmentREST up;
    const int id = up.Save(9, QString(), 0, source);
    ASSERT_GT(id, 0);   // the service refuses an upload without a subject part
    // Type 0 means no type, and it must be stored as NULL; a stored 0 would name an attachment
    // type that does not exist.
    const QVariant type = Db().ExecSQLScalar(QStringLiteral("select TypeID from dbo.Attachments where AttachID = :ID"), {id});
    EXPECT_TRUE(type.isNull());
}

TEST_F(AttachmentRestTest, DownloadOfAnAttachmentWithoutContentSaysNoFileDataAndWritesNoFile)
{
    const QString source = WriteFile(QStringLiteral("empty.bin"), QByteArray());
    TAttachmentREST up;
    const int id = up.Save(9, QStringLiteral("Empty"), 1, source);
    ASSERT_GT(id, 0);
    TAttachmentREST down;
    const QString target = FDir.filePath(QStringLiteral("none.bin"));
    // A file of zero bytes is stored normally, but its download answers 204. Although that is a
    // success status, the client raises an exception, so callers cannot mistake it for a finished
    // download.
    EXPECT_EQ(Raised([&] { down.Load(id, target, false); }),
              std::make_pair(QStringLiteral("EOrvoRestResponseException"), QStringLiteral("No file data is available. (204)")));
    // Not even an empty target may be left behind.
    EXPECT_FALSE(QFile::exists(target));
}

TEST_F(AttachmentRestTest, DownloadOfAnUnknownAttachmentGivesTheReasonPhraseAndStatus)
{
    TAttachmentREST down;
    // A failed download reports the HTTP reason phrase with the status, whereas a failed upload
    // quotes the response body, as in "No such customer (404)".
    EXPECT_EQ(Raised([&] { down.Load(123456, FDir.filePath(QStringLiteral("x")), false); }),
              std::make_pair(QStringLiteral("EOrvoRestResponseException"), QStringLiteral("Not Found (404)")));
}

TEST_F(AttachmentRestTest, UploadForAnUnknownCustomerIsNotFoundAndStoresNothing)
{
    const QString source = WriteFile(QStringLiteral("note.txt"), "note");
    // The first number fits an int but has no customer row. The second is above 2147483647, the
    // largest 32-bit int, and must also end as not found instead of being cut down to some other
    // id.
    for (const char* customer : {"4242", "99999999999"}) {
        SCOPED_TRACE(customer);
        httplib::Client client("127.0.0.1", FService.Port());
        client.set_basic_auth("ann", "s3cret");
        // Each part lists name, content, file name and content type. The request is complete, so
        // the unknown customer is the reason left for refusing it.
        const httplib::MultipartFormDataItems parts = {{"subject", "S", "", ""}, {"filename", "note", "note.txt", "text/plain"}};
        const auto answer = client.Post(std::string(TAttachmentStandIn::BasePath) + "/" + customer, parts);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 404);
        EXPECT_EQ(answer->body, "No such customer");
    }
    TAttachmentREST up;
    // Upload errors carry the class name in front of the text and a line break at the end;
    // download errors come without either.
    EXPECT_EQ(Raised([&] { up.Save(4242, QStringLiteral("S"), 0, source); }),
              std::make_pair(QStringLiteral("EOrvoRestRequestException"),
                             QStringLiteral("EOrvoRestRequestException: No such customer (404)\r\n")));
    // Covers the two raw requests as well as the client's upload, since none of them may leave a
    // row.
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select count(*) from dbo.Attachments")).toInt(), 0);
    httplib::Client client("127.0.0.1", FService.Port());
    client.set_basic_auth("ann", "s3cret");
    const auto download = client.Get(std::string(TAttachmentStandIn::BasePath) + "/download/99999999999");
    ASSERT_TRUE(download);
    EXPECT_EQ(download->status, 404);
}

TEST_F(AttachmentRestTest, BadCredentialsAreInvalidPasswordOnDownloadAndARequestErrorOnUpload)
{
    const QString source = WriteFile(QStringLiteral("a.txt"), "abc");
    // Uploaded while the log-in is still good, so the downloads below ask for an attachment that
    // exists and fail because of the credentials alone.
    const int id = TAttachmentREST().Save(9, QStringLiteral("S"), 0, source);
    ASSERT_GT(id, 0);
    struct Case {
        const char* Name;
        const char* Password;
    };
    // A wrong password, an unknown name and no credentials at all must give the same answers, so
    // that a caller cannot find out which names exist.
    for (const Case c : {Case{"ann", "wrong"}, Case{"nobody", "s3cret"}, Case{"", ""}}) {
        SCOPED_TRACE(c.Name);
        LogIn(QString::fromLatin1(c.Name), QString::fromLatin1(c.Password));
        TAttachmentREST down;
        const QString target = FDir.filePath(QStringLiteral("denied.txt"));
        // Here the client replaces the 401 with its own fixed text and no status; the upload below
        // passes on the service's body.
        EXPECT_EQ(Raised([&] { down.Load(id, target, false); }),
                  std::make_pair(QStringLiteral("EOrvoRestResponseException"), QStringLiteral("Invalid Password")));
        EXPECT_FALSE(QFile::exists(target));

        TAttachmentREST up;
        const auto [cls, msg] = Raised([&] { up.Save(9, QStringLiteral("S"), 0, source); });
        EXPECT_EQ(cls, "EOrvoRestRequestException");
        EXPECT_EQ(msg, QStringLiteral("EOrvoRestRequestException: %1 (401)\r\n")
                           .arg(QString::fromLatin1(TAttachmentStandIn::BadCredentialsBody)));
    }
}

TEST_F(AttachmentRestTest, UploadRefusesAMissingFileAndOneAboveTheLimitBeforeSending)
{
    TAttachmentREST up;
    const QString missing = FDir.filePath(QStringLiteral("gone.pdf"));
    // Customer 1 is not in the database. If a request were sent it would end in "No such
    // customer", so the file message proves that the check comes first.
    EXPECT_EQ(orvotest::ErrorOf([&] { up.Save(1, QStringLiteral("S"), 0, missing); }),
              QStringLiteral("File does not exist: %1").arg(missing));

    // Lies over the fixture's hook until the test ends and changes the one setting; other keys
    // still answer their default.
    orvotest::ScopedHook limit(TAttachmentREST::ReadIntSetting,
                               [](const QString& key, int d) { return key == "C_MaxAttachmentUploadSize" ? 10 : d; });
    const QString atLimit = WriteFile(QStringLiteral("ten.bin"), Sample(10));
    const QString above = WriteFile(QStringLiteral("eleven.bin"), Sample(11));
    // The limit itself is allowed: with a limit of 10, ten bytes pass and eleven are refused.
    EXPECT_EQ(orvotest::ErrorOf([&] { TAttachmentREST::CheckUploadFileSize(atLimit); }), "no error");
    EXPECT_EQ(orvotest::ErrorOf([&] { up.Save(1, QStringLiteral("S"), 0, above); }), "Max attachment size allowed is 10.00 B");
}

TEST(AttachmentRestLimits, MinusOneMeansTheBuiltInLimitAndAnyOtherValueIsTheLimit)
{
    struct Case {
        int Setting;
        int Upload;
        int Download;
    };
    // The built-in limits are 20 MiB (20 * 1048576 = 20971520) for uploads and 142 MiB (142 *
    // 1048576 = 148897792) for downloads. Zero is a real limit of no bytes and does not switch the
    // check off.
    for (const Case c : {Case{-1, 20971520, 148897792}, Case{0, 0, 0}, Case{5000, 5000, 5000}}) {
        SCOPED_TRACE(c.Setting);
        orvotest::ScopedHook hook(TAttachmentREST::ReadIntSetting, [&](const QString&, int) { return c.Setting; });
        EXPECT_EQ(TAttachmentREST::MaxAttachmentUploadSize(), c.Upload);
        EXPECT_EQ(TAttachmentREST::MaxAttachmentDownloadSize(), c.Download);
    }
    // The loop's hook has ended by now, so -1 is set again to bring back the built-in download
    // limit. Exactly 148897792 bytes pass and one more is refused.
    orvotest::ScopedHook builtIn(TAttachmentREST::ReadIntSetting, [](const QString&, int) { return -1; });
    EXPECT_EQ(orvotest::ErrorOf([] { TAttachmentREST::CheckDownLoadFileSize(148897792); }), "no error");
    EXPECT_EQ(orvotest::ErrorOf([] { TAttachmentREST::CheckDownLoadFileSize(148897793); }),
              "Max attachment size that can be opened  is 142.00 MiB");
}

TEST_F(AttachmentRestTest, ASlowAnswerEndsInARequestErrorAfterTheTimeOut)
{
    const QString source = WriteFile(QStringLiteral("a.txt"), "abc");
    // The client gives up after 300 ms while the service waits 5000 ms, which leaves a wide margin
    // on a slow machine.
    orvotest::ScopedHook shortCalls(TAttachmentREST::CallTimeOutMs, 300);
    TAttachmentStandIn::TLimits slow;
    slow.DelayMs = 5000;
    FService.SetLimits(slow);
    TAttachmentREST up;
    EXPECT_EQ(Raised([&] { up.Save(9, QStringLiteral("S"), 0, source); }),
              std::make_pair(QStringLiteral("EOrvoRestRequestException"),
                             QStringLiteral("ERESTException: REST request failed: The operation timed out\r\n")));
    TAttachmentREST down;
    // Attachment 1 was never stored, but the time-out comes before any answer could say so. With
    // no response to report, the exception is the request class, not the response class that a 404
    // gives.
    EXPECT_EQ(Raised([&] { down.Load(1, FDir.filePath(QStringLiteral("late")), false); }).first, "EOrvoRestRequestException");
}

TEST_F(AttachmentRestTest, DownloadReportsProgressUpToTheContentLength)
{
    const QByteArray content = Sample(300000);
    // Uploaded before the pacing is set, so only the transfers under test are slowed.
    const int id = TAttachmentREST().Save(9, QStringLiteral("S"), 0, WriteFile(QStringLiteral("p.bin"), content));
    ASSERT_GT(id, 0);
    TAttachmentStandIn::TLimits paced;
    // Small pieces with a pause between them make the body arrive in steps, giving the progress
    // callback something to report along the way.
    paced.ChunkBytes = 16 * 1024;
    paced.ChunkDelayMs = 5;
    FService.SetLimits(paced);

    TAttachmentREST down;
    qint64 total = 0, last = 0;
    bool backwards = false;
    down.ReceiveDataCallBack = [&](TAttachmentREST* sender, qint64 length, qint64 done, bool&) {
        EXPECT_EQ(sender, &down);
        total = length;
        // Stays true once progress has dropped, so a single step back is still seen after the
        // transfer has ended.
        backwards = backwards || done < last;
        last = done;
    };
    const QString target = FDir.filePath(QStringLiteral("p.out"));
    down.Load(id, target, false);
    EXPECT_EQ(ReadFile(target), content);
    // Checked only for being positive: the length is that of the body as sent, which may be
    // gzipped and so differ from the file's size.
    EXPECT_GT(total, 0);
    EXPECT_EQ(last, total);
    EXPECT_FALSE(backwards);

    TAttachmentREST up;
    qint64 sent = 0, sendTotal = 0;
    up.SendDataCallBack = [&](TAttachmentREST*, qint64 length, qint64 done, bool&) {
        sendTotal = length;
        sent = done;
    };
    EXPECT_GT(up.Save(9, QStringLiteral("S"), 0, WriteFile(QStringLiteral("q.bin"), content)), 0);
    EXPECT_GT(sendTotal, qint64(content.size()));   // the multipart body around the file
    EXPECT_EQ(sent, sendTotal);
}

TEST_F(AttachmentRestTest, CancelDuringATransferEndsQuietlyWithNoIdAndNoFile)
{
    const QByteArray content = Sample(300000);
    const int id = TAttachmentREST().Save(9, QStringLiteral("S"), 0, WriteFile(QStringLiteral("c.bin"), content));
    ASSERT_GT(id, 0);
    TAttachmentStandIn::TLimits paced;
    paced.ChunkBytes = 8 * 1024;
    paced.ChunkDelayMs = 20;
    FService.SetLimits(paced);

    TAttachmentREST down;
    bool received = false;
    // Cancelling waits for the first received bytes, so it hits a running transfer and not one
    // that has yet to begin.
    down.ReceiveDataCallBack = [&](TAttachmentREST*, qint64, qint64 done, bool&) { received = received || done > 0; };
    down.CancelRequestFunc = [&] { return received; };
    const QString target = FDir.filePath(QStringLiteral("c.out"));
    // Cancelling raises nothing, so a caller has to ask RequestCancelled to tell it from a
    // finished download.
    EXPECT_EQ(orvotest::ErrorOf([&] { down.Load(id, target, false); }), "no error");
    EXPECT_TRUE(down.RequestCancelled());
    EXPECT_FALSE(QFile::exists(target));

    // An upload cancelled while the service is slow to answer.
    TAttachmentStandIn::TLimits slow;
    slow.DelayMs = 3000;
    FService.SetLimits(slow);
    TAttachmentREST up;
    int asked = 0;
    // The first question is answered with no and the second with yes, so the upload gets under way
    // before it is cancelled.
    up.CancelRequestFunc = [&] { return ++asked > 1; };
    // Save also returns -1 when Location holds no usable id, which is why RequestCancelled is
    // checked as well.
    EXPECT_EQ(up.Save(9, QStringLiteral("S"), 0, WriteFile(QStringLiteral("d.bin"), content)), -1);
    EXPECT_TRUE(up.RequestCancelled());
}

// A peer answering whatever the test sets, for the answers the stand-in never gives.
class FixedAnswerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The handlers read the fixture's fields at each request, so a test can change the answer
        // between calls without installing a new handler.
        FServer.Post(R"(/up/[0-9]+)", [this](const httplib::Request&, httplib::Response& res) {
            res.status = 201;
            res.set_header("Location", FLocation);
        });
        FServer.Get(R"(/down/[0-9]+)", [this](const httplib::Request&, httplib::Response& res) {
            res.status = 200;
            res.set_header("Content-Encoding", FEncoding);
            res.set_content(FBody, "application/octet-stream");
        });
        // Binding here, before the thread starts, makes the port known for the addresses below.
        FPort = FServer.bind_to_any_port("127.0.0.1");
        ASSERT_GT(FPort, 0);
        FThread = std::thread([this] { FServer.listen_after_bind(); });
        const QString base = QStringLiteral("http://127.0.0.1:%1").arg(FPort);
        // base is captured by value because it is local to SetUp, while the hook lives on with the
        // fixture.
        FProfile.emplace(TAttachmentREST::ServerProfile, [base] { return ProfileFor(base + "/up", base + "/down"); });
        ASSERT_TRUE(FDir.isValid());
    }
    void TearDown() override
    {
        // Must come before join, since listen_after_bind returns only once the server is stopped.
        FServer.stop();
        FThread.join();
    }
    httplib::Server FServer;
    std::thread FThread;
    int FPort = 0;
    std::string FLocation;
    std::string FEncoding;
    std::string FBody;
    std::optional<orvotest::ScopedHook<decltype(TAttachmentREST::ServerProfile)>> FProfile;
    orvotest::ScopedHook<decltype(TAttachmentREST::ReadIntSetting)> FSettings{
        TAttachmentREST::ReadIntSetting, [](const QString&, int d) { return d; }};
    QTemporaryDir FDir;
};

TEST_F(FixedAnswerTest, TheIdIsTheLastPieceOfLocationWhenItIsAPositiveNumber)
{
    const QString source = FDir.filePath(QStringLiteral("f.txt"));
    QFile f(source);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    // Closed so that the byte is on disk before Save reads the file.
    f.close();
    struct Case {
        const char* Location;
        int Id;
    };
    for (const Case c : {Case{"http://h/a/b/42", 42}, Case{"/x/7", 7}, Case{"http://h/a/42/", -1},
                         Case{"http://h/a/abc", -1}, Case{"http://h/a/0", -1}, Case{"", -1}}) {
        SCOPED_TRACE(c.Location);
        FLocation = c.Location;
        // The server answered 201 in every case, so -1 here means stored under an unknown id and
        // raises no exception.
        EXPECT_EQ(TAttachmentREST().Save(1, QStringLiteral("S"), 0, source), c.Id);
    }
}

TEST_F(FixedAnswerTest, ContentEncodingGzipInAnyCaseIsUnpackedAndOtherwiseWrittenAsItCame)
{
    const QByteArray plain = "attachment text";
    const QByteArray gz = QByteArray::fromHex(   // gzip of "attachment text"
        "1f8b08000000000000034b2c29494ccec84dcd2b512849ad280100e6c47ab80f000000");
    struct Case {
        const char* Encoding;
        QByteArray Body;
        QByteArray Written;
    };
    // The header alone decides: "gzip" and "GZIP" both lead to unpacking, while "identity" leaves
    // the body as it is.
    for (const Case& c : {Case{"gzip", gz, plain}, Case{"GZIP", gz, plain}, Case{"identity", plain, plain}}) {
        SCOPED_TRACE(c.Encoding);
        FEncoding = c.Encoding;
        FBody = c.Body.toStdString();
        const QString target = FDir.filePath(QStringLiteral("out_%1").arg(QString::fromLatin1(c.Encoding)));
        TAttachmentREST().Load(5, target, false);
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), c.Written);
    }
}

} // namespace
