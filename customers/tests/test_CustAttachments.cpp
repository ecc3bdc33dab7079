// Customer attachments: the record's rules, its content written in chunks in
// the save's transaction for every compression type, Cancel in the status
// window rolling the save back, the list front and the file naming.
#include "core/system/un_Paths.h"
#include "testing/ErrorText.h"
#include "testing/FreshDatabase.h"
#include "core/data/dm_Orvo.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/functions/un_functions.h"
#include "core/session/un_Global.h"
#include "core/session/un_Orvo.h"
#include "core/system/un_OrvoCompressionUtils.h"
#include "customers/attachments/dm_CustAttachments.h"
#include "customers/attachments/un_CustAttachments.h"
#include "customers/un_CustomersInit.h"
#include "parties/un_PartiesInit.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/Exception.h"
#include "shell/dialogs/fm_StatusMult.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTemporaryDir>

namespace custattachmenttest {

// Saves attachments through the domain object in the test's own thread and checks the outcome by
// SQL, through a second object or through the list. Save validates first, then packs the source
// file if its type asks for it and writes the content in chunks while the data module's status
// window shows the progress. The fixture gives each test its own program folder, so leftover temp
// files can be found by comparing the folder before and after. The empty user class is what the
// object factory creates for IOrvoUser.
class TAttachmentTestUser : public TOrvoVanillaPersistentObject {};

constexpr int UserID = 77;
constexpr int CustID = 11;

class CustAttachmentTest : public OrvoDbTest {
protected:
    static void SetUpTestSuite()
    {
        RegisterPartiesDomainClasses();
        RegisterCustomersDomainClasses();
        TOrvoDomainObjectFactory::RegisterImplementation(IID_IOrvoUser, OrvoClassOf<TAttachmentTestUser>());
    }
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        // The program's temp folder of this test alone: another process's files
        // would come and go in a shared one while the test counts its own.
        FRootToken = TOrvoPaths::SetRootForTests(FDir.filePath(QStringLiteral("program")));
        // The same id as the person inserted below, whose name the list later shows as the
        // attachment's user.
        OrvoGlobals().DBOrvo().DataModule().getCurrentUser()->SetID(UserID);
        // The second customer exists so that the list test has an attachment to leave out.
        Db().ExecSQL(QStringLiteral("insert into dbo.Customer (CustID, AcctName) values (11, 'Acme'), (12, 'Beta')"));
        Db().ExecSQL(QStringLiteral("insert into dbo.CustContact (contactID, FirstName, LastName) values (77, 'Ann', 'Smith')"));
        Db().ExecSQL(QStringLiteral("insert into dbo.AttachmentType (id, Description) values (4, 'Order')"));
        ASSERT_TRUE(FDir.isValid());
    }
    void TearDown() override
    {
        // The program folder lies inside FDir, so the redirection is dropped while that folder
        // still exists.
        FRootToken.Release();
        OrvoDbTest::TearDown();
    }

    // Replaces an existing file of that name. The file is closed on return, so its bytes are
    // complete for the save.
    QString WriteSource(const QString& name, const QByteArray& bytes)
    {
        const QString path = FDir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    static QByteArray Pattern(int size)
    {
        QByteArray bytes(size, Qt::Uninitialized);
        // The first term alone repeats every 256 bytes, which would make all chunks of 8192 alike.
        // The second shifts it: byte 0 is 0, while byte 8192 is (57344 + 32) % 256 = 32, so
        // swapped or repeated chunks show up.
        for (int i = 0; i < size; ++i)
            bytes[i] = char((i * 7 + i / 251) % 256);
        return bytes;
    }
    // Returns an unsaved attachment with a valid subject and names, which tests then spoil or
    // override. The size is taken from the caller, not measured from the file.
    static IOrvoCustAttachmentPtr NewAttachment(const QString& source, int size, int compressType)
    {
        IOrvoCustAttachmentPtr a = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustAttachment>();
        a->SetCustID(CustID);
        a->SetSubject(QStringLiteral("Signed order"));
        a->SetOriginalFileName(source);
        a->SetFileName(source);
        a->SetAttachmentSize(size);
        a->SetCompressTypeId(compressType);
        return a;
    }
    // Reaches behind the interface for the chunk size and the status window. The cast throws if
    // the factory created some other class.
    static TdmCustAttachments& Dm(const IOrvoCustAttachmentPtr& a)
    {
        return *static_cast<TdmCustAttachments*>(dynamic_cast<TOrvoCustAttachment&>(*a).GetDataModule());
    }
    // The stored content, decompressed by its compression type.
    QByteArray StoredContent(int attachID, int compressType)
    {
        const QByteArray stored =
            Db().ExecSQLScalar(QStringLiteral("select content from dbo.Attachments where AttachID = :A"), {attachID}).toByteArray();
        const QString packed = FDir.filePath(QStringLiteral("stored.bin"));
        const QString plain = FDir.filePath(QStringLiteral("plain.bin"));
        // Both names are reused for every call, so a result left by an earlier case must not be
        // taken for this one.
        QFile::remove(packed);
        QFile::remove(plain);
        QFile file(packed);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(stored);
        // Closed before unpacking, since bytes still buffered would be missing from the file that
        // DecompressFile opens.
        file.close();
        OrvoCompressionUtils::DecompressFile(packed, plain, compressType);
        QFile result(plain);
        EXPECT_TRUE(result.open(QIODevice::ReadOnly));
        return result.readAll();
    }
    int AttachmentRows() { return Db().ExecSQLScalar(QStringLiteral("select count(*) from dbo.Attachments")).toInt(); }
    static QStringList TempFiles()
    {
        return QDir(fn::GetOrvoInstanceManagedTempFolderName()).entryList(QDir::Files);
    }

    QTemporaryDir FDir;
    rtl::TSeamToken FRootToken; // after the folder: goes before it
};

TEST_F(CustAttachmentTest, ANewAttachmentStoresItsContentInChunksForEveryCompressionType)
{
    struct Case {
        const char* Name;
        int CompressType;
        int Size;
    };
    // With 8192-byte chunks, 3 * 8192 + 100 = 24676 bytes take three full chunks and a short one,
    // and 16384 take exactly two. The empty file still gets a row and an id here, unlike in the
    // upload worker.
    const Case cases[] = {
        {"none, several chunks", OrvoCompressionUtils::CompressionNone, 3 * 8192 + 100},
        {"none, exactly two chunks", OrvoCompressionUtils::CompressionNone, 2 * 8192},
        {"none, smaller than one chunk", OrvoCompressionUtils::CompressionNone, 10},
        {"none, empty", OrvoCompressionUtils::CompressionNone, 0},
        {"zip", OrvoCompressionUtils::CompressionZip, 40000},
        {"gzip", OrvoCompressionUtils::CompressionGzip, 40000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const QByteArray bytes = Pattern(c.Size);
        const QStringList tempBefore = TempFiles();
        const QString source = WriteSource(QStringLiteral("offer.pdf"), bytes);
        IOrvoCustAttachmentPtr a = NewAttachment(source, c.Size, c.CompressType);
        // Must come before Save. 8192 is also the smallest size allowed, so small files are enough
        // to need several chunks.
        Dm(a).SetWriteBufferSize(8192);
        a->Save();
        ASSERT_GT(a->GetID(), 0);
        EXPECT_EQ(StoredContent(a->GetID(), c.CompressType), bytes);
        EXPECT_EQ(TempFiles(), tempBefore) << "the compressed copy is deleted";
        TfmStatusMult& status = Dm(a).StatusForm();
        EXPECT_EQ(status.GetCaption1(), QStringLiteral("Saving file \"offer.pdf\""));
        // The bar runs to the size set on the attachment, which is the unpacked size for zip and
        // gzip too.
        EXPECT_EQ(status.GetProgressBar1Max(), c.Size);
        EXPECT_TRUE(status.isVisible()) << "the window stays until the attachment goes";
    }
}

TEST_F(CustAttachmentTest, ASavedAttachmentReadsBackItsRowAndAChangeWritesOnlyTheRow)
{
    const QString source = WriteSource(QStringLiteral("offer.pdf"), Pattern(100));
    // The source path starts with two blanks and the save still finds the file, so leading blanks
    // in it do not count.
    IOrvoCustAttachmentPtr a = NewAttachment(QStringLiteral("  ") + source, 100, OrvoCompressionUtils::CompressionGzip);
    a->SetFileName(source);
    a->SetTypeID(-1);
    a->Save();
    const int id = a->GetID();

    IOrvoCustAttachmentPtr b = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustAttachment>();
    b->Load(id);
    EXPECT_EQ(b->GetFileName(), QStringLiteral("offer.pdf")) << "the setter keeps only the name part";
    EXPECT_EQ(b->GetTypeID(), -1);
    // No type is -1 in the object but null in the table, and the load turns it back into -1.
    EXPECT_TRUE(Db().ExecSQLScalar(QStringLiteral("select TypeID from dbo.Attachments where AttachID = :A"), {id}).isNull());
    EXPECT_EQ(b->GetCustID(), CustID);
    // The test sets no user on the attachment. The save takes the signed-in one.
    EXPECT_EQ(b->GetUserID(), UserID);
    EXPECT_EQ(b->GetAttachmentSize(), 100);
    EXPECT_EQ(b->GetCompressTypeId(), OrvoCompressionUtils::CompressionGzip);
    EXPECT_GT(double(b->GetTimeStamped()), 0.0) << "stamped by the server";

    // The source file is gone: a change of an existing attachment does not look for it.
    QFile::remove(source);
    // Read before the change, to compare with what is stored after it.
    const QByteArray content =
        Db().ExecSQLScalar(QStringLiteral("select content from dbo.Attachments where AttachID = :A"), {id}).toByteArray();
    b->SetSubject(QStringLiteral("Countersigned"));
    b->SetTypeID(4);
    b->Save();
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select Subject from dbo.Attachments where AttachID = :A"), {id}).toString(),
              QStringLiteral("Countersigned"));
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select content from dbo.Attachments where AttachID = :A"), {id}).toByteArray(),
              content);
}

TEST_F(CustAttachmentTest, ValidationRefusesBeforeAnythingIsWritten)
{
    const QString source = WriteSource(QStringLiteral("offer.pdf"), Pattern(10));
    struct Case {
        const char* Name;
        QString Subject;
        QString FileName;
        QString Original;
        QString Error;
    };
    // Each case spoils one thing and keeps the others valid, so the message can come from one rule
    // alone. The last message names the file without its folder.
    const Case cases[] = {
        {"blank subject", QStringLiteral("  "), source, source, QStringLiteral("Subject cannot be empty.")},
        {"no file name", QStringLiteral("Order"), QString(), source, QStringLiteral("File Name cannot be empty.")},
        {"no source file", QStringLiteral("Order"), QStringLiteral("gone.pdf"), FDir.filePath(QStringLiteral("gone.pdf")),
         QStringLiteral("File does not exist: gone.pdf")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        IOrvoCustAttachmentPtr a = NewAttachment(c.Original, 10, OrvoCompressionUtils::CompressionNone);
        a->SetSubject(c.Subject);
        a->SetFileName(c.FileName);
        EXPECT_EQ(orvotest::ErrorOf([&] { a->Save(); }), c.Error);
        // Holds across the loop because no case may store anything.
        EXPECT_EQ(AttachmentRows(), 0);
    }
}

TEST_F(CustAttachmentTest, CancelInTheStatusWindowRollsTheSaveBackSilently)
{
    const QStringList tempBefore = TempFiles();
    const QString source = WriteSource(QStringLiteral("big.bin"), Pattern(5 * 8192));
    IOrvoCustAttachmentPtr a = NewAttachment(source, 5 * 8192, OrvoCompressionUtils::CompressionNone);
    TdmCustAttachments& dm = Dm(a);
    dm.SetWriteBufferSize(8192);
    // Delivered when the first chunk's handler lets pending messages run.
    QMetaObject::invokeMethod(qApp, [&dm] { dm.StatusForm().btnCancel->click(); }, Qt::QueuedConnection);
    // The cancel reaches the caller as EAbort, so code after a Save is skipped although no message
    // is shown.
    EXPECT_THROW(a->Save(), rtl::EAbort);
    EXPECT_EQ(AttachmentRows(), 0);
    // After a cancel the window is hidden, whereas after a successful save it stays visible.
    EXPECT_FALSE(dm.StatusForm().isVisible());
    EXPECT_EQ(TempFiles(), tempBefore);
}

TEST_F(CustAttachmentTest, AFailingCompressionPropagatesAndLeavesNoRow)
{
    // A folder exists but cannot be read as a file.
    const QString folder = FDir.filePath(QStringLiteral("folder.pdf"));
    // Because the path exists it passes the check for a missing source, and the failure comes from
    // the packing step.
    ASSERT_TRUE(QDir().mkpath(folder));
    IOrvoCustAttachmentPtr a = NewAttachment(folder, 10, OrvoCompressionUtils::CompressionGzip);
    EXPECT_THROW(a->Save(), rtl::Exception);
    EXPECT_EQ(AttachmentRows(), 0);
}

TEST_F(CustAttachmentTest, AWriteBufferBelowTheManipulatorsMinimumIsRefused)
{
    TOrvoCustAttachments attachments;
    EXPECT_EQ(orvotest::ErrorOf([&] { attachments.SetWriteBufferSize(8191); }),
              QStringLiteral("Buffer size must be between 8192 and 8388608"));
    // A refused size leaves the previous one in place, here the default of 1 MiB. The bounds are 8
    // KiB and 8 MiB, both given in bytes.
    EXPECT_EQ(attachments.GetWriteBufferSize(), 1048576u);
}

TEST_F(CustAttachmentTest, TheListShowsACustomersAttachmentsFilteredByType)
{
    // Two attachments for customer 11, one of type 4 and one without a type, and one of type 4 for
    // customer 12. Filtering by customer leaves 2, and adding type 4 leaves 1.
    for (const auto& [cust, type] : {std::pair{11, 4}, std::pair{11, -1}, std::pair{12, 4}}) {
        const QString source = WriteSource(QStringLiteral("a.txt"), "abc");
        IOrvoCustAttachmentPtr a = NewAttachment(source, 3, OrvoCompressionUtils::CompressionNone);
        a->SetCustID(cust);
        a->SetTypeID(type);
        a->Save();
    }
    TOrvoCustAttachments attachments;
    EXPECT_EQ(attachments.GetCustID(), -1);
    attachments.SetCustID(CustID);
    attachments.LoadViewDataSet();
    // Taken once and read again after the second load, which refills this same data set.
    db::DataSet& list = *attachments.ViewDataset();
    EXPECT_EQ(list.RecordCount(), 2);
    attachments.SetAttachmentTypeID(4);
    attachments.LoadViewDataSet();
    // Asserted, because the fields below are read from the current record.
    ASSERT_EQ(list.RecordCount(), 1);
    // The name and the type text are joined in from the person and type rows that SetUp inserted.
    EXPECT_EQ(list.FieldByName(QStringLiteral("FullName")).AsString(), QStringLiteral("Ann Smith"));
    EXPECT_EQ(list.FieldByName(QStringLiteral("AttachmentType")).AsString(), QStringLiteral("Order"));
    EXPECT_EQ(list.FieldByName(QStringLiteral("FileName")).AsString(), QStringLiteral("a.txt"));
    EXPECT_EQ(list.FieldByName(QStringLiteral("AttachmentSize")).AsInteger(), 3);
    EXPECT_EQ(attachments.GetAttachmentTypeID(), 4);
}

TEST(CustAttachmentNaming, FilesAreNamedByCompressionType)
{
    struct Case {
        int Type;
        const char* Extension;
        const char* FileName;
    };
    // Types 2 and 3 replace the extension. Type 1 and unknown types such as 7 and 0 keep the name
    // as it is and give "*" as extension.
    const Case cases[] = {{1, "*", "offer.pdf"}, {2, "zip", "offer.zip"}, {3, "gz", "offer.gz"}, {7, "*", "offer.pdf"}, {0, "*", "offer.pdf"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Type);
        EXPECT_EQ(GetCompressTypeExtension(c.Type), QString::fromLatin1(c.Extension));
        EXPECT_EQ(GetCompressTypeFileName(QStringLiteral("offer.pdf"), c.Type), QString::fromLatin1(c.FileName));
        const QFileInfo temp(GetCompressTypeTempFileName(QStringLiteral("/home/x/docs/offer.pdf"), c.Type));
        // The source's folder is dropped: a file from /home/x/docs gets its temp name in the
        // program's own temp folder.
        EXPECT_EQ(temp.absolutePath(), QFileInfo(fn::GetOrvoInstanceManagedTempFolderName()).absoluteFilePath());
        EXPECT_EQ(temp.suffix(), QFileInfo(QString::fromLatin1(c.FileName)).suffix());
        // Just the beginning is fixed, so callers should not count on the full temp name being
        // "offer" plus the suffix.
        EXPECT_TRUE(temp.fileName().startsWith(QStringLiteral("offer")));
    }
}

} // namespace custattachmenttest
