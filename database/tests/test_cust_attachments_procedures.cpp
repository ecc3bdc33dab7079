// Customer attachment procedures on a fresh database: the row and list,
// content written at an offset, the staged upload road and sliced reads.
#include "testing/ActingUser.h"
#include "testing/FreshDatabase.h"
#include "testing/ErrorText.h"

namespace {

// Checks how attachment content is written, staged and read, byte for byte, through the stored
// procedures. Each test starts with customer 11 and attachment 5, whose content is filled by Write
// at a zero-based offset. An upload instead grows a new row chunk by chunk under the id made by
// its first chunk, and is listed only once completed. Reads count from one and must name the year
// of the attachment.
class CustAttachmentsProcTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        Exec("insert into dbo.Customer (CustID, AcctName) values (11, 'Acme')");
        Exec("insert into dbo.Attachments (AttachID, FileName, CustID, Subject, CompressTypeId) values (5, 'a.txt', 11, 'S', 1)");
    }
    void Exec(const char* sql, const QVariantList& values = {}) { Db().ExecSQL(QString::fromUtf8(sql), values); }
    QVariant Scalar(const char* sql, const QVariantList& values = {}) { return Db().ExecSQLScalar(QString::fromUtf8(sql), values); }
    QByteArray Content(int id) { return Scalar("select content from dbo.Attachments where AttachID = :A", {id}).toByteArray(); }
    void Write(int offset, const QByteArray& data)
    {
        Exec("exec dbo.spUpdateAttachments @OffSet = :O, @Data = :D, @AttachID = 5", {offset, data});
    }
};

TEST_F(CustAttachmentsProcTest, ContentIsWrittenAtAnOffsetKeepingEveryByte)
{
    // The length is given because the data starts with a zero byte, at which a plain literal would
    // be cut off.
    const QByteArray first("\x00\x01\xff\x80zz", 6);
    Write(0, first);
    EXPECT_EQ(Content(5), first);
    // Offset 6 equals the present length, so this write appends.
    Write(6, QByteArray("\x00\x02", 2));
    EXPECT_EQ(Content(5), first + QByteArray("\x00\x02", 2));
    // Overwrites the bytes at positions 1 and 2 and must leave the tail alone: the length stays 8.
    Write(1, QByteArray("AB"));
    // The literal is split after \x00 because A and B are hex digits and would be read as part of
    // the escape.
    EXPECT_EQ(Content(5), QByteArray("\x00" "AB\x80zz\x00\x02", 8));
    // The content has 8 bytes: offset 8 would append, while 9 would leave a gap and is refused.
    EXPECT_EQ(orvotest::ErrorOf([&] { Write(9, QByteArray("x")); }), QStringLiteral("Offset 9 is outside the attachment's content."));
    EXPECT_EQ(orvotest::ErrorOf([&] { Exec("exec dbo.spUpdateAttachments @OffSet = 0, @Data = :D, @AttachID = 99", {QByteArray("x")}); }),
              QStringLiteral("Unknown attachment 99."));
}

TEST_F(CustAttachmentsProcTest, AnUploadIsStagedUntilCompletedAndADiscardedOneLeavesNothing)
{
    // New contents come from the form the workbench's Add (125) opens.
    const int clerk = People().AddPerson({.LastName = QStringLiteral("Attachment clerk")});
    orvotest::GrantRights(Db(), clerk, {125});
    orvotest::ActAs(Db(), clerk);
    const char* insert = "exec dbo.spInsertAttachmentWithBlobInChunks @FileName = 'b.bin', @BlobChunk = :B, @typeId = null, "
                         "@CustID = 11, @Subject = 'Up', @contactid = 77, @CompressTypeId = 3, @AttachID = :A OUT";
    // A null @AttachID starts a new upload. The id it makes is not read from the parameter but
    // looked up as the highest one.
    Exec(insert, {QByteArray("\x00\x01", 2), QVariant()});
    const int id = Scalar("select max(AttachID) from dbo.Attachments").toInt();
    ASSERT_GT(id, 5);
    // Passing the id adds to the same upload: two bytes and one byte give a size of 3.
    Exec("exec dbo.spInsertAttachmentWithBlobInChunks @FileName = 'b.bin', @BlobChunk = :B, @CustID = 11, @Subject = 'Up', "
         "@AttachID = :A",
         {QByteArray("\x02", 1), id});
    EXPECT_EQ(Content(id), QByteArray("\x00\x01\x02", 3));
    EXPECT_EQ(Scalar("select AttachmentSize from dbo.Attachments where AttachID = :A", {id}).toInt(), 3);
    // Attachment 5 is the one row, as the upload has not been completed yet.
    EXPECT_EQ(Open(QStringLiteral("exec dbo.spViewCustAttachments @CustID = 11"))->RecordCount(), 1)
        << "only the finished attachment is listed";
    Exec("exec dbo.spCompleteAttachmentUpload @AttachID = :A", {id});
    EXPECT_EQ(orvotest::ErrorOf([&] {
                  Exec("exec dbo.spInsertAttachmentWithBlobInChunks @FileName = 'b.bin', @BlobChunk = :B, @CustID = 11, "
                       "@Subject = 'Up', @AttachID = :A",
                       {QByteArray("x"), id});
              }),
              QStringLiteral("Unknown attachment %1.").arg(id))
        << "a finished attachment takes no more chunks";
    // Discarding applies to unfinished uploads only, so on a completed one it must change nothing.
    Exec("exec dbo.spDiscardAttachmentUpload @AttachID = :A", {id});
    EXPECT_EQ(Scalar("select count(*) from dbo.Attachments where AttachID = :A", {id}).toInt(), 1) << "finished ones stay";
    EXPECT_EQ(orvotest::ErrorOf([&] {
                  Exec("exec dbo.spInsertAttachmentWithBlobInChunks @FileName = 'b.bin', @BlobChunk = :B, @CustID = 99, "
                       "@Subject = 'Up'",
                       {QByteArray("x")});
              }),
              QStringLiteral("Unknown customer 99."));
}

TEST_F(CustAttachmentsProcTest, ContentIsReadWholeOrInOneBasedSlicesOfTheAttachmentsYear)
{
    Write(0, QByteArray("abcdefgh"));
    // The year is taken from the row's own time stamp, so the test holds in whatever year it runs.
    const int year = Scalar("select cast(substr(Timestamped, 1, 4) as integer) from dbo.Attachments where AttachID = 5").toInt();
    // @EndBlock is given a length here, not an end position.
    auto slice = [&](int offset, int length, int y) {
        return Scalar("exec dbo.spReadAttachment @OffSet = :O, @EndBlock = :E, @AttachID = 5, @Year = :Y", {offset, length, y})
            .toByteArray();
    };
    EXPECT_EQ(slice(1, 3, year), QByteArray("abc"));
    // Position 7 of 8 leaves two bytes, so a slice may be shorter than asked; one that starts past
    // the end is empty and no error.
    EXPECT_EQ(slice(7, 3, year), QByteArray("gh"));
    EXPECT_TRUE(slice(9, 3, year).isEmpty());
    EXPECT_EQ(Scalar("exec dbo.spGetCustAttachmentBlob @AttachID = 5, @Year = :Y", {year}).toByteArray(), QByteArray("abcdefgh"));
    EXPECT_TRUE(Scalar("exec dbo.spGetCustAttachmentBlob @AttachID = 5, @Year = :Y", {year - 1}).isNull()) << "another year's partition";
    // Position 0 is refused because slices count from one, unlike the offsets of Write.
    EXPECT_EQ(orvotest::ErrorOf([&] { slice(0, 3, year); }), QStringLiteral("Offset and block length must be positive."));
}

} // namespace
