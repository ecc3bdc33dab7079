#pragma once
// "Customer Attachment": the modal edit form of one customer attachment. In
// insert mode it stores a new file for the form's customer through the upload
// worker; in modify mode it opens an attachment or saves it to a file through
// the download worker, and saves changes of subject and type through the
// record. The form implements the attachment interface over its controls.
//
//   auto* f = TfmBasic::Create<TfmCustAttachments>();
//   f->DataModule()->SetDataMode(TUpdateKind::ukInsert);
//   f->SetCustomerID(custID);
//   f->ShowModal();   // mrOk once the file is stored
//   delete f;         // stops and joins a worker still running
//
// The form owns its workers and joins them before it goes, so no worker
// procedure runs on a freed form; a transfer under way when the form closes
// is cancelled (an upload leaves no attachment).
#include "un_CustAttachments.h"
#include "customers/bases/fm_BasicDBEditCust.h"

#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QEventLoop;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QToolButton;
class TAttachmentDownloadThread;
class TAttachmentUploadThread;
class TfrSelectAttachmentType;
class TSecureAction;

class TfmCustAttachments : public TfmBasicDBEditCust, public virtual IOrvoCustAttachment {
    Q_OBJECT
public:
    // Chunk size of the uploads.
    static constexpr int UploadChunkSize = 10485760;
    // The buffer sizes offered: 32 KiB doubling 16 times; 64 KiB preselected.
    static constexpr std::uint32_t SmallestBufferSize = 32768;
    static constexpr int BufferSizeCount = 16;
    static constexpr std::uint32_t DefaultBufferSize = 65536;
    // Below this a file is stored uncompressed when the check box says so.
    static constexpr int DontCompressBelow = 1048576;

    explicit TfmCustAttachments(QWidget* AOwner = nullptr);
    ~TfmCustAttachments() override;

    // Seams. The customer services workbench's attachments list, refreshed
    // after a new file is stored.
    // Installed by: the customers library's start-up (the workbench's RefreshAttachments).
    static inline std::function<void()> RefreshAttachments;
    // Opens a fetched file; empty: with the desktop's default handler (tests answer it).
    static inline std::function<bool(const QString& AFileName)> OpenDocument;

    // The save dialog's filter for a file name: "PDF Files|*.pdf|All files (*.*)|*.*".
    static QString SaveAsFilter(const QString& AFileName);

    // IOrvoCustAttachment over the controls.
    QString GetFileName() const override;
    void SetFileName(const QString& Value) override;
    int GetTypeID() const override;
    void SetTypeID(int Value) override;
    int GetAttachmentSize() const override { return FAttachmentSize; }
    void SetAttachmentSize(int Value) override;
    int GetCustID() const override { return GetCustomerID(); }
    void SetCustID(int Value) override { SetCustomerID(Value); }
    QString GetSubject() const override;
    void SetSubject(const QString& Value) override;
    rtl::TDateTime GetTimeStamped() const override { return FTimeStamped; }
    int GetUserID() const override { return FUserID; }
    void SetUserID(int Value) override;
    QString GetOriginalFileName() const override { return FOriginalFileName; }
    void SetOriginalFileName(const QString& Value) override { FOriginalFileName = Value; }
    int GetCompressTypeId() const override;
    void SetCompressTypeId(int Value) override;

    void SetID(int Value) override;
    void Copy_(const IOrvoPersistentObject& Src) override;
    // Insert mode: the file's checks, then the upload, waiting for it while
    // processing messages. Modify mode: the record's save.
    void Save() override;
    TfmBasicDBEditDef GetDefinition() const override;
    void DoDataModeAction() override;
    void CheckViewPerm() override;

    bool GetLoadingOrSaving() const { return FLoadingOrSaving; }
    // A worker is still held (it may run on after a cancel).
    bool TransferRunning() const { return FUpload || FDownload; }
    void SetLoadingOrSaving(bool Value);
    // The open dialog; an empty file is refused.
    void SelectFile();
    // The first dropped file becomes the file to store.
    void FilesDropped(const QStringList& AFileNames);
    // Fetch into a private temp file and open it; fetch into a chosen file.
    void ViewAttachment();
    void SaveAttachmentAs();
    // Stops the transfer under way; the form stays open and idle.
    void CancelTransfer();
    // The bytes of the selected entry (the default when none is).
    std::uint32_t SaveBufferSize() const;
    std::uint32_t LoadBufferSize() const;

    // The title of the dialog that chooses the file to store.
    QString OpenDialogTitle;
    QLabel* lblTimeStampedValue = nullptr;
    QLineEdit* lebUser = nullptr;
    TfrSelectAttachmentType* frSelectAttachmentType = nullptr;
    QLineEdit* edtSubject = nullptr;
    QLineEdit* edtFileName = nullptr;
    QToolButton* btnSelectFile = nullptr;
    QLabel* lblFileSizeValue = nullptr;
    QLabel* lblCompression = nullptr;
    QComboBox* cboCompression = nullptr;
    QCheckBox* chkDontCompressSmall = nullptr;
    QGroupBox* gbxBufferSizes = nullptr;
    QComboBox* cboSaveBufSize = nullptr;
    QComboBox* cboLoadBufSize = nullptr;
    QLabel* pnlDrop = nullptr;
    QWidget* pnlMiddle = nullptr;
    QWidget* pnlProgressBar = nullptr;
    QProgressBar* aniCopyFile = nullptr;
    QPushButton* btnCancelTransfer = nullptr;
    QToolButton* tbtViewAttachment = nullptr;
    QToolButton* tbtSaveAttachmentAs = nullptr;
    QMenu* pmAttachment = nullptr;
    TSecureAction* actViewAttachment = nullptr;
    TSecureAction* actSaveAttachmentAs = nullptr;
    TSecureAction* secaSelectFile = nullptr;
    TSecureAction* secaAdjustBufferSize = nullptr;
    TSecureAction* secaSelectCompressType = nullptr;

signals:
    // A worker procedure arrived: after each stored chunk, or the fetched file.
    void TransferProgress();

protected:
    void AfterConstruction() override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    // Closing during a transfer cancels it first.
    void done(int Result) override;
    void closeEvent(QCloseEvent* Event) override;

private:
    void CheckNewFile();
    void StartUpload();
    void WaitForUpload();
    void FetchTo(const QString& ATarget, bool AOpen);
    void AfterFetch(const QString& ATarget, bool AOpen);
    void FetchEnded(unsigned AGeneration);
    void ReleaseDownload();
    void UpdateActions();
    void ShowFetchError(const QString& AText);
    void RemoveViewTarget();

    int FAttachmentSize = 0;
    rtl::TDateTime FTimeStamped = 0;
    int FUserID = -1;
    QString FOriginalFileName;
    int FOriginalFormHeigt = 0;
    int FpnlProgressBarHeight = 0;
    bool FLoadingOrSaving = false;
    bool FCancelUpOrDownload = false;
    bool FFreed = false;
    bool FCommitted = false;
    bool FFetchDone = false;
    unsigned FFetchGeneration = 0;
    QString FRawFile;
    // The private temp file of a View until it is opened.
    QString FViewTarget;
    QEventLoop* FWaitLoop = nullptr;
    std::unique_ptr<TAttachmentUploadThread> FUpload;
    std::unique_ptr<TAttachmentDownloadThread> FDownload;
};
