// Customer attachments: the attachment row and list, content written at an
// offset (the record's own save), the upload road that inserts with the
// first chunk and appends the rest, and whole or sliced reads of the content.
// Rows of an upload in progress are staged: no reader sees them until the
// upload completes, and a discarded upload leaves nothing behind.
#include "CustAttachmentsDatabase.h"
#include "dbengine/ProcToolkit.h"
#include "database/procedures/shell/ViewPermissionProcedures.h"

using namespace dbengine;
using namespace dbengine::proc;

namespace {

// The column list of the single-row read; content is left out, so reading a row's details does not
// load the file itself.
const QString RowColumns = QStringLiteral(
    "AttachID, FileName, TypeID, AttachmentSize, CustID, Subject, Timestamped, contactID, CompressTypeId");

// The attachment's row filter; the year (when given) is that of its time stamp.
QString VisibleAttachment(ProcContext& c, QVariantList& values)
{
    // Extends the caller's value list as it builds the text. A caller whose own placeholders stand
    // before this where clause must therefore have added their values already, as spReadAttachment
    // does with its offset and length.
    QString where = QStringLiteral(" where AttachID = ? and Staged = 0");
    values << c.Arg(QStringLiteral("@AttachID"));
    // A null year means no year filter, so the attachment is found by its ID alone.
    if (c.Has(QStringLiteral("@Year")) && !c.IsNull(QStringLiteral("@Year"))) {
        where += QStringLiteral(" and cast(substr(Timestamped, 1, 4) as integer) = ?");
        // The stamp is text that starts with the four-digit year, so '2024-03-15' gives 2024 and
        // matches a @Year of 2024.
        values << c.ArgInt(QStringLiteral("@Year"));
    }
    return where;
}

void RaiseUnknownAttachment(ProcContext& c)
{
    // Gives "Unknown attachment 12." or, for a null ID, "Unknown attachment NULL." instead of a
    // misleading number. The code after each call relies on RaiseError not returning: it goes on
    // to read row 0 or to report success.
    c.RaiseError(QStringLiteral("Unknown attachment %1.")
                     .arg(c.IsNull(QStringLiteral("@AttachID")) ? QStringLiteral("NULL")
                                                                : QString::number(c.ArgInt(QStringLiteral("@AttachID")))));
}

ProcParam BlobParam(const QString& name) { return In(name, db::FieldType::Blob); }

// New contents come only from the attachment form opened by the workbench's Add.
void RequireAddAttachments(ProcContext& c)
{
    // The upload's three steps, adding a chunk, completing and discarding, each call this first,
    // so losing the permission between two steps stops the upload at the next one.
    RequireSessionViewPermission(c, 125, QStringLiteral("You do not have permission to add customer attachments."));
}

} // namespace

void RegisterCustAttachmentsProcedures()
{
    RegisterProcedure(QStringLiteral("dbo.spGetCustAttachment"), {Int("@AttachID"), Int("@Year").Opt()}, [](ProcContext& c) {
        QVariantList values;
        const QString where = VisibleAttachment(c, values);
        // An unknown ID, a staged row and a year that does not match all give an empty result set
        // rather than an error.
        c.Select(QStringLiteral("select %1 from dbo.Attachments%2").arg(RowColumns, where), values,
                 {DateColumn(QStringLiteral("Timestamped"))});
    });

    RegisterProcedure(QStringLiteral("dbo.spViewCustAttachments"), {Int("@CustID").Opt(), Int("@AttachmentTypeID").Opt()},
                      [](ProcContext& c) {
                          // The left joins keep attachments whose contact or type is missing. The
                          // coalesce calls keep a missing first or last name from turning the
                          // whole name null, and trim removes the blank that is then left over.
                          QString sql = QStringLiteral(
                              "select a.AttachID as ID, a.Subject, "
                              "trim(coalesce(p.FirstName, '') || ' ' || coalesce(p.LastName, '')) as FullName, "
                              "a.FileName, a.Timestamped, t.Description as AttachmentType, a.AttachmentSize, a.TypeID, "
                              "a.CompressTypeId from dbo.Attachments a "
                              "left join dbo.CustContact p on p.contactID = a.contactID "
                              "left join dbo.AttachmentType t on t.id = a.TypeID where a.Staged = 0");
                          QVariantList values;
                          // Both filters are optional and add up; without @CustID the list covers
                          // every customer's finished attachments.
                          if (!c.IsNull(QStringLiteral("@CustID"))) {
                              sql += QStringLiteral(" and a.CustID = ?");
                              values << c.ArgInt(QStringLiteral("@CustID"));
                          }
                          if (!c.IsNull(QStringLiteral("@AttachmentTypeID"))) {
                              sql += QStringLiteral(" and a.TypeID = ?");
                              values << c.ArgInt(QStringLiteral("@AttachmentTypeID"));
                          }
                          // Newest first; AttachID settles the order of rows with the same time
                          // stamp, so the list does not shuffle between calls.
                          c.Select(sql + QStringLiteral(" order by a.Timestamped desc, a.AttachID desc"), values,
                                   {DateColumn(QStringLiteral("Timestamped"))});
                      });

    // Writes @Data over the content from byte @OffSet (0-based), growing it
    // as needed; an offset past the end would leave a gap and is refused.
    RegisterProcedure(QStringLiteral("dbo.spUpdateAttachments"), {Int("@OffSet"), BlobParam(QStringLiteral("@Data")), Int("@AttachID")},
                      [](ProcContext& c) {
                          // The content is declared a Blob so that it comes back as bytes for the
                          // splice below.
                          const db::RowStore row =
                              c.Query(QStringLiteral("select content from dbo.Attachments where AttachID = ?"), {c.Arg("@AttachID")},
                                      {{QStringLiteral("content"), db::FieldType::Blob}});
                          if (row.RowCount() == 0)
                              RaiseUnknownAttachment(c);
                          QByteArray content = row.Value(0, 0).toByteArray();
                          const int offset = c.ArgInt(QStringLiteral("@OffSet"));
                          // An offset equal to the size is accepted, because that is a plain
                          // append. The null test is needed besides the range test so that a
                          // missing offset is refused rather than taken for a number.
                          if (c.IsNull(QStringLiteral("@OffSet")) || offset < 0 || offset > content.size())
                              c.RaiseError(QStringLiteral("Offset %1 is outside the attachment's content.").arg(offset));
                          const QByteArray data = c.Arg(QStringLiteral("@Data")).toByteArray();
                          // Replaces just the bytes that exist behind the offset and lets the rest
                          // of the data grow the array. With 10 bytes of content and 5 bytes of
                          // data, offset 8 replaces min(5, 2) = 2 bytes and gives 13; offset 10
                          // replaces none and gives 15; offset 0 overwrites 5 and leaves 10.
                          content.replace(offset, std::min<qint64>(data.size(), content.size() - offset), data);
                          c.Exec(QStringLiteral("update dbo.Attachments set content = ? where AttachID = ?"), {content, c.Arg("@AttachID")});
                          c.SetReturnValue(0);
                      });

    // With @AttachID null: a new staged row holding the first chunk (its ID
    // comes back in @AttachID); else the chunk is appended to that staged row.
    RegisterProcedure(QStringLiteral("dbo.spInsertAttachmentWithBlobInChunks"),
                      {Text("@FileName", 255), BlobParam(QStringLiteral("@BlobChunk")), Int("@typeId").Opt(), Int("@CustID"),
                       Text("@Subject", 255), Int("@contactid").Opt(), Int("@CompressTypeId").Opt(), Int("@AttachID").Output().Opt()},
                      [](ProcContext& c) {
                          RequireAddAttachments(c);
                          const QByteArray chunk = c.Arg(QStringLiteral("@BlobChunk")).toByteArray();
                          if (c.IsNull(QStringLiteral("@AttachID"))) {
                              // The customer is checked on the first chunk alone; later chunks go
                              // to a row that already carries its customer. The null test comes
                              // first, so the count runs only for a given ID.
                              if (c.IsNull(QStringLiteral("@CustID"))
                                  || c.Scalar(QStringLiteral("select count(*) from dbo.Customer where CustID = ?"),
                                              {c.ArgInt(QStringLiteral("@CustID"))})
                                             .toInt()
                                         == 0)
                                  c.RaiseError(QStringLiteral("Unknown customer %1.")
                                                   .arg(c.IsNull(QStringLiteral("@CustID"))
                                                            ? QStringLiteral("NULL")
                                                            : QString::number(c.ArgInt(QStringLiteral("@CustID")))));
                              // Staged is set to 1 here, which hides the row from
                              // VisibleAttachment and from the list until
                              // spCompleteAttachmentUpload clears it. AttachmentSize starts as the
                              // size of this first chunk.
                              c.Exec(QStringLiteral("insert into dbo.Attachments (FileName, TypeID, AttachmentSize, CustID, Subject, "
                                                    "contactID, CompressTypeId, content, Staged) "
                                                    "values (?, ?, ?, ?, ?, ?, ?, ?, 1)"),
                                     {c.Arg("@FileName"), c.Arg("@typeId"), qint64(chunk.size()), c.Arg("@CustID"), c.Arg("@Subject"),
                                      c.Arg("@contactid"), c.Arg("@CompressTypeId"), chunk});
                              // The caller must pass this ID with each further chunk; calling
                              // again with a null ID would start a second row.
                              c.SetOutput(QStringLiteral("@AttachID"), c.LastIdentity());
                          } else {
                              // The filter on Staged = 1 means a completed attachment cannot be
                              // extended this way: its ID is reported as unknown.
                              const db::RowStore row = c.Query(
                                  QStringLiteral("select content from dbo.Attachments where AttachID = ? and Staged = 1"),
                                  {c.Arg("@AttachID")}, {{QStringLiteral("content"), db::FieldType::Blob}});
                              if (row.RowCount() == 0)
                                  RaiseUnknownAttachment(c);
                              // Chunks are joined in the order they arrive, with no offset to sort
                              // them by, so the caller must send them one after the other. The
                              // other arguments, such as the file name and subject, are not looked
                              // at in this branch.
                              const QByteArray content = row.Value(0, 0).toByteArray() + chunk;
                              // The size is taken from the joined content, not added up
                              // separately: 1000 bytes followed by a chunk of 500 store 1500.
                              c.Exec(QStringLiteral("update dbo.Attachments set content = ?, AttachmentSize = ? where AttachID = ?"),
                                     {content, qint64(content.size()), c.Arg("@AttachID")});
                          }
                          c.SetReturnValue(0);
                      });

    // The upload's last step: the staged row becomes an attachment.
    RegisterProcedure(QStringLiteral("dbo.spCompleteAttachmentUpload"), {Int("@AttachID")}, [](ProcContext& c) {
        RequireAddAttachments(c);
        // Exec gives the number of rows changed. None means that the ID is unknown or the upload
        // was completed before, so a second call for the same ID raises an error.
        if (c.Exec(QStringLiteral("update dbo.Attachments set Staged = 0 where AttachID = ? and Staged = 1"), {c.Arg("@AttachID")}) == 0)
            RaiseUnknownAttachment(c);
        c.SetReturnValue(0);
    });

    // A failed or cancelled upload: its staged row goes (a finished one stays).
    RegisterProcedure(QStringLiteral("dbo.spDiscardAttachmentUpload"), {Int("@AttachID")}, [](ProcContext& c) {
        RequireAddAttachments(c);
        // Finding nothing to delete is not an error here, so the call may be repeated, or made
        // after the upload has completed, without effect.
        c.Exec(QStringLiteral("delete from dbo.Attachments where AttachID = ? and Staged = 1"), {c.Arg("@AttachID")});
        c.SetReturnValue(0);
    });

    RegisterProcedure(QStringLiteral("dbo.spGetCustAttachmentBlob"), {Int("@AttachID"), Int("@Year")}, [](ProcContext& c) {
        QVariantList values;
        const QString where = VisibleAttachment(c, values);
        // The content is renamed to BLOB, the same column name spReadAttachment uses, so a caller
        // can read either result the same way.
        c.Select(QStringLiteral("select content as BLOB from dbo.Attachments%1").arg(where), values,
                 {{QStringLiteral("BLOB"), db::FieldType::Blob}});
    });

    // @EndBlock bytes from the 1-based @OffSet; empty past the end.
    RegisterProcedure(QStringLiteral("dbo.spReadAttachment"), {Int("@OffSet"), Int("@EndBlock"), Int("@AttachID"), Int("@Year")},
                      [](ProcContext& c) {
                          // Offsets start at 1 here, unlike the 0-based ones of
                          // spUpdateAttachments. Zero and negative values are refused because
                          // substr would give them another meaning, such as counting from the end.
                          if (c.IsNull(QStringLiteral("@OffSet")) || c.ArgInt(QStringLiteral("@OffSet")) < 1
                              || c.IsNull(QStringLiteral("@EndBlock")) || c.ArgInt(QStringLiteral("@EndBlock")) < 1)
                              c.RaiseError(QStringLiteral("Offset and block length must be positive."));
                          // These two values belong to the placeholders in the select list, so
                          // they must be in the list before VisibleAttachment adds those of the
                          // where clause.
                          QVariantList values{c.ArgInt(QStringLiteral("@OffSet")), c.ArgInt(QStringLiteral("@EndBlock"))};
                          const QString where = VisibleAttachment(c, values);
                          // @EndBlock is a length, not an end position. For 5000 bytes of content
                          // read in blocks of 4096, offset 1 gives 4096 bytes, offset 4097 gives
                          // the remaining 904, and offset 8193 gives an empty value.
                          c.Select(QStringLiteral("select substr(content, ?, ?) as BLOB from dbo.Attachments%1").arg(where), values,
                                   {{QStringLiteral("BLOB"), db::FieldType::Blob}});
                      });
}
