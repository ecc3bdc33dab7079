/*
 * Loads, lists and saves customer attachments and sends the content of a new one to the server.
 * The constructor declares the statements; after the generic save has inserted the row, AfterSave
 * compresses the source file and hands it to the blob manipulator, which calls back for each
 * chunk. That callback writes the chunk under the row's ID, kept in FCurrPointer, and moves the
 * progress bars. Cancel in the status window aborts the manipulator, and AfterSave then ends with
 * an exception.
 */
#include "dm_CustAttachments.h"
#include "un_CustAttachments.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "core/system/un_OrvoCompressionUtils.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/Exception.h"
#include "shell/dialogs/fm_StatusMult.h"

#include <QCoreApplication>
#include <QFile>

using db::FieldType;

// Parameters set after their statements are declared.
namespace CustAttachmentsParam {
// The same names stand as :markers in the SQL text or as parameters of the stored procedure, so
// both places must change together.
const QString AttachID = QStringLiteral("AttachID");
const QString Year = QStringLiteral("Year");
const QString CustID = QStringLiteral("CustID");
const QString AttachmentTypeID = QStringLiteral("AttachmentTypeID");
const QString OffSet = QStringLiteral("OffSet");
const QString Data = QStringLiteral("Data");
} // namespace CustAttachmentsParam

namespace {

// Raises on an object of another kind, so the caller can use the reference without a null check.
IOrvoCustAttachment& AttachmentOf(IOrvoPersistentObject& Object)
{
    auto* attachment = dynamic_cast<IOrvoCustAttachment*>(&Object);
    if (!attachment)
        RaiseIntfCastError();
    return *attachment;
}

// Deletes the compressed copy on every way out.
class TTempFileGuard {
public:
    explicit TTempFileGuard(QString FileName) : FFileName(std::move(FileName)) {}
    // Removing a file that does not exist merely returns false, so the guard may be set up before
    // the file is written.
    ~TTempFileGuard() { QFile::remove(FFileName); }
    // A copy would delete the file as soon as the first of the two went out of scope.
    TTempFileGuard(const TTempFileGuard&) = delete;
    TTempFileGuard& operator=(const TTempFileGuard&) = delete;

private:
    QString FFileName;
};

} // namespace

TdmCustAttachments::TdmCustAttachments()
{
    using namespace CustAttachmentsParam;
    qryGetCustAttachment = AddQuery(QStringLiteral("qryGetCustAttachment"),
                                    QStringLiteral("EXEC dbo.spGetCustAttachment @AttachID = :AttachID, @Year = :Year"),
                                    {{AttachID, FieldType::Integer}, {Year, FieldType::Integer}});
    // The row comes from a procedure call, which names no table to write to, so table and key are
    // given here. AttachID is also the identity column.
    db::UpdateOptions& updates = qryGetCustAttachment->GetUpdateOptions();
    updates.UpdateTableName = QStringLiteral("dbo.Attachments");
    updates.KeyFields = QStringLiteral("AttachID");
    updates.AutoIncFields = QStringLiteral("AttachID");
    updates.EnableDelete = false;
    qryViewCustAttachments = AddQuery(QStringLiteral("qryViewCustAttachments"),
                                      QStringLiteral("EXEC dbo.spViewCustAttachments @CustID = :CustID, "
                                                     "@AttachmentTypeID = :AttachmentTypeID"),
                                      {{CustID, FieldType::Integer}, {AttachmentTypeID, FieldType::Integer}});
    spUpdateAttachments = AddStoredProc(QStringLiteral("spUpdateAttachments"), QStringLiteral("dbo.spUpdateAttachments"),
                                        {db::ReturnValue,
                                         {OffSet, FieldType::Integer},
                                         {Data, FieldType::Blob},
                                         {AttachID, FieldType::Integer}});
}

TdmCustAttachments::~TdmCustAttachments() = default;

TdmDataDef TdmCustAttachments::GetDataDef() const
{
    return {OrvoClassOf<TOrvoCustAttachment>(), QStringLiteral("CustAttachments")};
}

// The server stamps the row; the content is written by the chunks.
QStringList TdmCustAttachments::GetFieldsExcludedFromUpdate() const { return {QStringLiteral("Timestamped")}; }

TOrvoBlobManipulator& TdmCustAttachments::BlobManipulator() const
{
    // Built on first use; the member is mutable because the const buffer size getter also comes
    // through here.
    if (!FBLOBManipulator)
        FBLOBManipulator = std::make_unique<TOrvoBlobManipulator>();
    return *FBLOBManipulator;
}

TfmStatusMult& TdmCustAttachments::StatusForm() const
{
    if (!FStatusForm) {
        FStatusForm = std::make_unique<TfmStatusMult>();
        // The handler captures this, which holds because the module owns the window. It only asks
        // for the abort; AfterSave finds the cancel flag once SaveBlob returns.
        FStatusForm->OnCancelEvent = [this](QObject*) {
            FStatusForm->hide();
            BlobManipulator().AbortOperation();
        };
    }
    return *FStatusForm;
}

void TdmCustAttachments::AfterSave(IOrvoPersistentObject& Object)
{
    TdmData::AfterSave(Object);
    // Content is written for a new row only; saving a changed subject or type leaves the stored
    // content alone.
    if (GetDataMode() != TUpdateKind::ukInsert)
        return;
    IOrvoCustAttachment& attachment = AttachmentOf(Object);
    TOrvoBlobManipulator& blobs = BlobManipulator();
    TfmStatusMult& status = StatusForm();
    const int size = attachment.GetAttachmentSize();

    // The handler stays on the manipulator after this method returns. Its reference to the status
    // window remains valid because both belong to the module.
    blobs.OnStatusSaveBlob = [this, &status](TOrvoBlobManipulator*, qint64 Offset, qint64 ChunkSize, const char* Chunk, qint64) {
        using namespace CustAttachmentsParam;
        spUpdateAttachments->ParamByName(AttachID).SetAsInteger(FCurrPointer);
        spUpdateAttachments->ParamByName(OffSet).SetAsInteger(int(Offset));
        // This constructor copies the bytes, so the parameter does not point into the
        // manipulator's buffer.
        spUpdateAttachments->ParamByName(Data).SetAsBytes(QByteArray(Chunk, qsizetype(ChunkSize)));
        spUpdateAttachments->ExecProc();
        status.SetProgressBar1Pos(status.GetProgressBar1Pos() + int(ChunkSize));
        status.SetCaption2(QStringLiteral("Overall Saving Progress..."));
        status.SetProgressBar2Pos(status.GetProgressBar2Pos() + int(ChunkSize));
        // Lets the window repaint and a click on Cancel get through between two chunks; without it
        // the loop would block both.
        QCoreApplication::processEvents();
    };
    // The manipulator is reused for later saves, so the handlers not wanted here are cleared
    // explicitly.
    blobs.OnCancelSaveBlob = nullptr;
    blobs.OnStatusSaveBlobComplete = nullptr;

    status.SetProgressBar2Max(size);
    status.SetProgressBar2Pos(0);
    status.SetBottomVisible(true);
    status.show();
    // Read after the insert, when the row has its ID; the chunk handler needs it before SaveBlob
    // starts.
    FCurrPointer = attachment.GetID();
    status.SetCaption1(QStringLiteral("Saving file \"%1\"").arg(attachment.GetFileName()));
    status.SetProgressBar1Pos(0);
    status.SetProgressBar1Max(size);

    const QString source = attachment.GetOriginalFileName().trimmed();
    const QString compressed = GetCompressTypeTempFileName(source, attachment.GetCompressTypeId());
    // Set before compressing, so a half-written file is removed too if CompressFile throws.
    TTempFileGuard guard(compressed);
    OrvoCompressionUtils::CompressFile(source, compressed, attachment.GetCompressTypeId());
    blobs.SaveBlob(compressed);
    // SaveBlob can return after a cancel, so the flag has to be asked; the exception is what stops
    // the save from completing.
    if (blobs.GetCancelOperation())
        throw rtl::EAbort(QStringLiteral("Operation aborted"));
}

void TdmCustAttachments::LoadViewDataSet()
{
    // Record numbers start at 1, so 0 means there is no position to restore.
    const int recNo = qryViewCustAttachments->Active() ? qryViewCustAttachments->RecNo() : 0;
    TdmData::LoadViewDataSet();
    if (recNo > 0 && qryViewCustAttachments->RecordCount() > 0)
        qryViewCustAttachments->SetRecNo(std::min(recNo, qryViewCustAttachments->RecordCount()));
}

int TdmCustAttachments::GetCustID() const
{
    // The filter has no field of its own; the query parameter holds it.
    return dbproc::GetDBIntParamValue(qryViewCustAttachments->ParamByName(CustAttachmentsParam::CustID));
}

void TdmCustAttachments::SetCustID(int Value) { dbproc::SetDBIntParamValue(qryViewCustAttachments->ParamByName(CustAttachmentsParam::CustID), Value); }

int TdmCustAttachments::GetAttachmentTypeID() const
{
    return dbproc::GetDBIntParamValue(qryViewCustAttachments->ParamByName(CustAttachmentsParam::AttachmentTypeID));
}

void TdmCustAttachments::SetAttachmentTypeID(int Value)
{
    dbproc::SetDBIntParamValue(qryViewCustAttachments->ParamByName(CustAttachmentsParam::AttachmentTypeID), Value);
}
