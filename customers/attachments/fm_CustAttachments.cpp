/*
 * Edits a customer attachment, uploads the file of a new one and fetches a stored one to open or
 * save it. Save checks the file, compresses it, starts an upload worker and waits in a nested
 * event loop; viewing and saving as both go through FetchTo, whose worker reports to AfterFetch
 * and FetchEnded. FLoadingOrSaving is the busy state that locks the controls, and
 * FCancelUpOrDownload carries a cancel across all steps. Because entering and leaving the busy
 * state processes events, the flags must be reset before it and checked again after it.
 */
#include "fm_CustAttachments.h"
#include "fr_SelectAttachmentType.h"
#include "un_AttachmentThreads.h"
#include "customers/attachrest/un_AttachmentREST.h"
#include "core/controls/un_ResourceHelper.h"
#include "core/data/un_DataInterface.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "core/functions/un_functions.h"
#include "core/session/un_Global.h"
#include "core/session/un_Orvo.h"
#include "core/system/un_OrvoCompressionUtils.h"
#include "platform/data/DataSet.h"
#include "platform/data/Fields.h"
#include "platform/rtl/Format.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"
#include "shell/base/un_SecureAction.h"
#include "shell/users/un_Users.h"
#include "platform/ui/ui_Boundary.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

namespace {

constexpr int SelectCompressTypeSecurityID = 508;
constexpr int AdjustBufferSizeSecurityID = 368;
constexpr int DefaultCompressType = OrvoCompressionUtils::CompressionZip;

bool OpenWithDesktop(const QString& AFileName) { return QDesktopServices::openUrl(QUrl::fromLocalFile(AFileName)); }

// Each entry is twice the one before. The byte count is kept as item data, so the shown text need
// not be parsed back, and the search for the default uses the same value type that was stored.
void FillBufferSizes(QComboBox& Combo)
{
    std::uint32_t bytes = TfmCustAttachments::SmallestBufferSize;
    for (int i = 0; i < TfmCustAttachments::BufferSizeCount; ++i, bytes *= 2)
        Combo.addItem(fn::ConvertBytes(bytes, QStringLiteral("#")), QVariant::fromValue<quint32>(bytes));
    Combo.setCurrentIndex(Combo.findData(QVariant::fromValue<quint32>(TfmCustAttachments::DefaultBufferSize)));
}

// A combo without a selection yields the default size.
std::uint32_t SelectedBufferSize(const QComboBox& Combo)
{
    return Combo.currentIndex() < 0 ? TfmCustAttachments::DefaultBufferSize : Combo.currentData().value<quint32>();
}

} // namespace

TfmCustAttachments::TfmCustAttachments(QWidget* AOwner) : TfmBasicDBEditCust(AOwner)
{
    setObjectName(QStringLiteral("fmCustAttachments"));
    setWindowTitle(QStringLiteral("Customer Attachment"));
    resize(520, 470);

    actSave->SetHint(QStringLiteral("Save information to database and close form"));
    actViewAttachment = NewSecureAction(ActionList1, "actViewAttachment", QStringLiteral("&Open"),
                                        QStringLiteral("View highlighted attachment"), [this] { ViewAttachment(); });
    actSaveAttachmentAs = NewSecureAction(ActionList1, "actSaveAttachmentAs", QStringLiteral("Save &As..."),
                                          QStringLiteral("Save attachment to a file"), [this] { SaveAttachmentAs(); });
    secaSelectFile = NewSecureAction(ActionList1, "secaSelectFile", QStringLiteral("Load file"), QStringLiteral("Load file"),
                                     [this] { SelectFile(); });
    // These two actions have no caption and no handler. They exist to be asked whether the user
    // holds the right, through GetAllowEnabled.
    secaAdjustBufferSize = NewSecureAction(ActionList1, "secaAdjustBufferSize", {}, {}, AdjustBufferSizeSecurityID);
    secaSelectCompressType = NewSecureAction(ActionList1, "secaSelectCompressType", {}, {}, SelectCompressTypeSecurityID);

    tbMain->addSeparator();
    tbMain->addAction(actViewAttachment);
    tbMain->addAction(actSaveAttachmentAs);
    // The toolbar makes its buttons itself when an action is added, so they are looked up
    // afterwards.
    tbtViewAttachment = qobject_cast<QToolButton*>(tbMain->widgetForAction(actViewAttachment));
    tbtSaveAttachmentAs = qobject_cast<QToolButton*>(tbMain->widgetForAction(actSaveAttachmentAs));
    pmAttachment = new QMenu(this);
    pmAttachment->setObjectName(QStringLiteral("pmAttachment"));
    pmAttachment->addAction(actViewAttachment);
    pmAttachment->addAction(actSaveAttachmentAs);

    frSelectAttachmentType = new TfrSelectAttachmentType(this);
    frSelectAttachmentType->lblCaption->setText(QStringLiteral("Attachment Type:"));

    using namespace ui::layout;
    QLabel* lblTimeStamped = nullptr;
    Column{Panel{&pnlMiddle, "pnlMiddle",
                 Column{Form{{Label{&lblTimeStamped, "lblTimeStamped", "&TimeStamped:"},
                              Label{&lblTimeStampedValue, "lblTimeStampedValue", "TimeStamp not assigned"}},
                             {"Us&er: ", Edit{&lebUser, "lebUser"}.ReadOnly()},
                             {static_cast<QWidget*>(frSelectAttachmentType)},
                             {"Su&bject:", Edit{&edtSubject, "edtSubject"}.Placeholder(QStringLiteral("<Required>"))},
                             {"File Name:", Row{Edit{&edtFileName, "edtFileName"}.Grow(1),
                                                ToolButton{&btnSelectFile, "btnSelectFile", "..."}}},
                             {"File Size:", Label{&lblFileSizeValue, "lblFileSizeValue", QString()}},
                             {Label{&lblCompression, "lblCompression", "Compression:"}, Combo{&cboCompression, "cboCompression"}},
                             {Check{&chkDontCompressSmall, "chkDontCompressSmall", "Don't compress < 1 MB."}},
                             {Group{&gbxBufferSizes, "gbxBufferSizes", "Buffer Sizes",
                                    Form{{"Save: ", Combo{&cboSaveBufSize, "cboSaveBufSize"}},
                                         {"Load:", Combo{&cboLoadBufSize, "cboLoadBufSize"}}}}}},
                        Label{&pnlDrop, "pnlDrop", "Drop file here.."}
                            .Setup([](QLabel& Drop) {
                                Drop.setAlignment(Qt::AlignCenter);
                                Drop.setFrameShape(QFrame::StyledPanel);
                                Drop.setMinimumHeight(60);
                                // Without this the label would get no drag events, and the event
                                // filter installed below would have nothing to handle.
                                Drop.setAcceptDrops(true);
                            })
                            .Grow(1)}},
           Panel{&pnlProgressBar, "pnlProgressBar",
                 Row{Widget{&aniCopyFile, "aniCopyFile"}.Grow(1),
                     Button{&btnCancelTransfer, "btnCancelTransfer", "Cancel", [this] { CancelTransfer(); }}}}}
        .AddTo(MainLayout());

    lebUser->setEnabled(false);
    btnSelectFile->setDefaultAction(secaSelectFile);
    // setDefaultAction puts the action's own text on the button, so the short caption is set after
    // it.
    btnSelectFile->setText(QStringLiteral("..."));
    pnlDrop->installEventFilter(this);
    // The animation: a running bar while busy, still otherwise.
    aniCopyFile->setTextVisible(false);
    // Minimum and maximum differ here, which shows a still bar; SetLoadingOrSaving uses 0 to 0,
    // which Qt draws as a running one.
    aniCopyFile->setRange(0, 1);
    pnlMiddle->setContextMenuPolicy(Qt::CustomContextMenu);
    ui::Connect(pnlMiddle, &QWidget::customContextMenuRequested, this,
                [this](const QPoint& At) { pmAttachment->popup(pnlMiddle->mapToGlobal(At)); });
    // Removes the quotes of a pasted path such as "C:\docs\a.pdf". textEdited comes from the
    // user's typing and not from setText, so writing the cleaned name back does not start the
    // handler again.
    ui::Connect(edtFileName, &QLineEdit::textEdited, this, [this] {
        if (DataModule()->GetDataMode() == TUpdateKind::ukInsert)
            SetFileName(GetFileName());
    });

    OpenDialogTitle = QStringLiteral("Max attachment size allowed is %1")
                          .arg(fn::ConvertBytes(std::uint32_t(TAttachmentREST::MaxAttachmentUploadSize()), QStringLiteral("#,")));
    FillBufferSizes(*cboSaveBufSize);
    FillBufferSizes(*cboLoadBufSize);
    // New attachments keep the default compression and buffer sizes.
    const int hiddenHeight = gbxBufferSizes->sizeHint().height() + cboCompression->sizeHint().height()
                             + chkDontCompressSmall->sizeHint().height();
    // The controls are hidden but still read: Save, StartUpload and FetchTo take compression and
    // buffer sizes from them.
    for (QWidget* w : {static_cast<QWidget*>(lblCompression), static_cast<QWidget*>(cboCompression),
                       static_cast<QWidget*>(chkDontCompressSmall), static_cast<QWidget*>(gbxBufferSizes)})
        w->hide();
    resize(width(), height() - hiddenHeight);
}

TfmCustAttachments::~TfmCustAttachments()
{
    // First: a worker procedure arriving from here on does nothing.
    FFreed = true;
    // The form can be destroyed from inside WaitForUpload's loop. The loop lives on that method's
    // stack and must end, so that the method can see the form is gone and return.
    if (FWaitLoop)
        FWaitLoop->quit();
    // The workers go before the files they use are removed below.
    FUpload.reset();
    ReleaseDownload();
    RemoveViewTarget();
    if (!FRawFile.isEmpty())
        QFile::remove(FRawFile);
    // The override cursor belongs to the whole application and is stacked; left unrestored, the
    // other windows would keep the wait cursor.
    if (FLoadingOrSaving)
        QApplication::restoreOverrideCursor();
}

void TfmCustAttachments::AfterConstruction()
{
    frSelectAttachmentType->AfterConstruction();
    // The combo must be filled before SetCompressTypeId is called below: that call looks the ID up
    // among the items and selects nothing when the list is empty.
    dbproc::QueryDatabase(QStringLiteral("select*from dbo.CompressType order by id"), [this](db::DataSet& Row) {
        cboCompression->addItem(Row.FieldByName(QStringLiteral("description")).AsString(),
                                Row.FieldByName(QStringLiteral("id")).AsInteger());
    });
    TfmBasicDBEditCust::AfterConstruction();
    const int saveImage = ResourceHelper::AddImageListFromBitmapResources(ImageList, QStringLiteral("Save"));
    if (saveImage >= 0)
        actSaveAttachmentAs->setIcon(ImageList.Icon(saveImage));
    SetCompressTypeId(DefaultCompressType);
    // Both heights are the basis for every later resize in SetLoadingOrSaving, so they are taken
    // before its first call.
    FOriginalFormHeigt = height();
    FpnlProgressBarHeight = pnlProgressBar->sizeHint().height();
    // Switched off from on, so that the form is shortened by the progress panel.
    FLoadingOrSaving = true;
    // Pairs with the restoreOverrideCursor that SetLoadingOrSaving(false) performs; without it
    // that call would take away a cursor set by someone else.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SetLoadingOrSaving(false);
}

TfmBasicDBEditDef TfmCustAttachments::GetDefinition() const
{
    return {DataInterfaceClassOf<TOrvoCustAttachments>(), IOrvoCustAttachment::IID};
}

// Offers the file's own type first: "report.pdf" gives "PDF Files|*.pdf|All files (*.*)|*.*". A
// name without an extension gets just the general entry.
QString TfmCustAttachments::SaveAsFilter(const QString& AFileName)
{
    const QString all = QStringLiteral("All files (*.*)|*.*");
    const QString ext = QFileInfo(AFileName).suffix();
    if (ext.isEmpty())
        return all;
    return ext.toUpper() + QStringLiteral(" Files|*.") + ext + QStringLiteral("|") + all;
}

// ---- the attachment over the controls

QString TfmCustAttachments::GetFileName() const
{
    // Strips quotes at both ends, also repeated ones; quotes inside the name stay.
    QString name = edtFileName->text();
    while (name.startsWith(QLatin1Char('"')))
        name.remove(0, 1);
    while (name.endsWith(QLatin1Char('"')))
        name.chop(1);
    return name;
}

void TfmCustAttachments::SetFileName(const QString& Value)
{
    // Setting the text moves the cursor to the end, which would disturb typing in the middle, so
    // an unchanged name is left alone.
    if (edtFileName->text() != Value)
        edtFileName->setText(Value);
    UpdateActions();
}

int TfmCustAttachments::GetTypeID() const
{
    IIdentityDescriptionPtr selected = frSelectAttachmentType->GetSelected();
    // No selected type is reported as -1.
    return selected ? selected->getId() : -1;
}

void TfmCustAttachments::SetTypeID(int Value)
{
    IIdentityDescriptionPtr item;
    // SelectID also hands back the item it finds; here just the selection matters.
    frSelectAttachmentType->GetItems()->SelectID(Value, item);
}

void TfmCustAttachments::SetAttachmentSize(int Value)
{
    FAttachmentSize = Value;
    // A size below 1 shows as blank, though the field keeps the value; FetchTo treats it as
    // unknown.
    lblFileSizeValue->setText(Value < 1 ? QString() : fn::ConvertBytes(std::uint32_t(Value), QStringLiteral("#.####,")));
}

QString TfmCustAttachments::GetSubject() const { return edtSubject->text(); }
void TfmCustAttachments::SetSubject(const QString& Value) { edtSubject->setText(Value); }

void TfmCustAttachments::SetUserID(int Value)
{
    FUserID = Value;
    // Cleared first, so the previous user's name does not remain when there is no user or the
    // object cannot be created.
    lebUser->clear();
    if (Value == -1)
        return;
    auto user = std::dynamic_pointer_cast<IOrvoUser>(TOrvoDomainObjectFactory::GetInstance().CreatePersistentObject(IOrvoUser::IID));
    if (!user)
        return;
    user->Load(Value);
    lebUser->setText(user->GetFullName());
}

int TfmCustAttachments::GetCompressTypeId() const
{
    // -1 means nothing is selected.
    return cboCompression->currentIndex() < 0 ? -1 : cboCompression->currentData().toInt();
}

// An ID that is not in the list clears the selection, and GetCompressTypeId then returns -1.
void TfmCustAttachments::SetCompressTypeId(int Value) { cboCompression->setCurrentIndex(cboCompression->findData(Value)); }

// ---- form steps

void TfmCustAttachments::SetID(int Value)
{
    TfmBasicDBEditCust::SetID(Value);
    // Whether the record is new depends on its ID, so the rights are worked out again after each
    // change.
    CheckViewPerm();
}

void TfmCustAttachments::Copy_(const IOrvoPersistentObject& Src)
{
    TfmBasicDBEditCust::Copy_(Src);
    // A source of another kind is copied by the base alone.
    if (const auto* src = dynamic_cast<const IOrvoCustAttachment*>(&Src)) {
        CopyOrvoCustAttachment(*src, *this);
        // Kept as a raw value; DoDataModeAction turns it into the label text.
        FTimeStamped = src->GetTimeStamped();
    }
}

void TfmCustAttachments::DoDataModeAction()
{
    TfmBasicDBEditCust::DoDataModeAction();
    // Zero stands for a row the server has not stamped.
    lblTimeStampedValue->setText(FTimeStamped == 0 ? QStringLiteral("TimeStamp not assigned") : rtl::DateTimeToStr(FTimeStamped));
    const bool inserting = DataModule()->GetDataMode() == TUpdateKind::ukInsert;
    // The file can be chosen for a new attachment only; a save in another mode writes no content.
    edtFileName->setEnabled(inserting);
    secaSelectFile->SetEnabled(inserting);
    UpdateActions();
}

void TfmCustAttachments::CheckViewPerm()
{
    TfmBasicDBEditCust::CheckViewPerm();
    if (!secaSelectCompressType)
        return;   // the base constructor's check, before the controls exist
    const bool isNew = GetID() <= 0;
    // Compression can be chosen only with the right for it and before the content is stored,
    // because a fetch later unpacks with the stored type.
    const bool compressable = secaSelectCompressType->GetAllowEnabled() && isNew;
    cboCompression->setEnabled(compressable);
    chkDontCompressSmall->setEnabled(compressable);
    pnlDrop->setVisible(isNew);
}

void TfmCustAttachments::UpdateActions()
{
    // The method may be reached before the constructor has created the actions.
    if (!actViewAttachment)
        return;
    // Just a stored attachment with a name can be fetched, and one transfer runs at a time.
    // IsCreated is asked before the data module is touched, so the order of the conditions
    // matters.
    const bool canFetch = !FLoadingOrSaving && !GetFileName().isEmpty() && IsCreated()
                          && DataModule()->GetDataMode() == TUpdateKind::ukModify;
    actViewAttachment->SetEnabled(canFetch);
    actSaveAttachmentAs->SetEnabled(canFetch);
}

void TfmCustAttachments::SetLoadingOrSaving(bool Value)
{
    // A repeated call with the same value does nothing, which keeps each override cursor paired
    // with one restore.
    if (Value == FLoadingOrSaving)
        return;
    FLoadingOrSaving = Value;
    for (TSecureAction* a : {actSave, actCancel, actUndo})
        a->SetEnabled(!Value);
    pnlTop->setEnabled(!Value);
    pnlMiddle->setEnabled(!Value);
    UpdateActions();
    if (Value) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        setCursor(Qt::WaitCursor);
        // The form grows by the height of the progress panel while busy and shrinks by the same
        // amount afterwards.
        resize(width(), FOriginalFormHeigt);
        aniCopyFile->setRange(0, 0);
        btnCancelTransfer->show();
        pnlProgressBar->show();
    } else {
        QApplication::restoreOverrideCursor();
        unsetCursor();
        resize(width(), FOriginalFormHeigt - FpnlProgressBarHeight);
        aniCopyFile->setRange(0, 1);
        btnCancelTransfer->hide();
        pnlProgressBar->hide();
        // Leaving the busy state also wakes WaitForUpload, whether the transfer was committed or
        // cancelled.
        if (FWaitLoop)
            FWaitLoop->quit();
    }
    // Clicks and queued worker calls can run inside this call, so a caller must expect that the
    // transfer was cancelled when it returns.
    QCoreApplication::processEvents();
}

void TfmCustAttachments::SelectFile()
{
    const QString file = ui::GetOpenFileName(this, OpenDialogTitle, GetFileName());
    if (file.isEmpty())
        return;
    const int size = fn::GetFileSize(file);
    // Refused before any field is changed, so the earlier choice stays in place.
    if (size == 0)
        throw EOrvoException(QStringLiteral("Error -- Cannot save empty files!"));
    SetFileName(file);
    SetAttachmentSize(size);
    SetOriginalFileName(file);
}

void TfmCustAttachments::FilesDropped(const QStringList& AFileNames)
{
    // One attachment holds one file, so further dropped files are ignored. Size and original name
    // are not set here; CheckNewFile sets them when saving.
    if (!AFileNames.isEmpty())
        SetFileName(AFileNames.first());
}

bool TfmCustAttachments::eventFilter(QObject* Watched, QEvent* Event)
{
    return ui::GuardedEvent(Event, [&]() -> bool {
        if (Watched == pnlDrop && (Event->type() == QEvent::DragEnter || Event->type() == QEvent::Drop)) {
            // A drag-enter event derives from the drop event in Qt, so one cast serves both.
            auto* drop = static_cast<QDropEvent*>(Event);
            // Returning false leaves the event to the label itself.
            if (!drop->mimeData()->hasUrls())
                return false;
            // Qt delivers a drop only to a widget that accepted the drag when it entered.
            if (Event->type() == QEvent::DragEnter) {
                drop->acceptProposedAction();
                return true;
            }
            // Addresses that are not local files are left out. If none is left, FilesDropped gets
            // an empty list and changes nothing.
            QStringList files;
            for (const QUrl& url : drop->mimeData()->urls())
                if (url.isLocalFile())
                    files << url.toLocalFile();
            FilesDropped(files);
            drop->acceptProposedAction();
            return true;
        }
        return TfmBasicDBEditCust::eventFilter(Watched, Event);
    });
}

void TfmCustAttachments::done(int Result)
{
    // Accepting or rejecting the dialog during a transfer cancels it first, so no busy state is
    // left when the form closes.
    if (FLoadingOrSaving)
        CancelTransfer();
    TfmBasicDBEditCust::done(Result);
}

void TfmCustAttachments::closeEvent(QCloseEvent* Event)
{
    // Closing the window is another way out and needs the same cancel. If both run, the second
    // finds the busy state already off.
    if (FLoadingOrSaving)
        CancelTransfer();
    TfmBasicDBEditCust::closeEvent(Event);
}

void TfmCustAttachments::CancelTransfer()
{
    // Set before the busy state ends, because the code woken by that step reads the flag to tell a
    // cancel from a failure.
    FCancelUpOrDownload = true;
    // Only a request: the worker stops when it next looks at it, and the object stays until
    // WaitForUpload or ReleaseDownload lets it go.
    if (FUpload)
        FUpload->requestInterruption();
    if (FDownload)
        FDownload->requestInterruption();
    SetLoadingOrSaving(false);
}

std::uint32_t TfmCustAttachments::SaveBufferSize() const { return SelectedBufferSize(*cboSaveBufSize); }
std::uint32_t TfmCustAttachments::LoadBufferSize() const { return SelectedBufferSize(*cboLoadBufSize); }

// ---- storing a new file

void TfmCustAttachments::Save()
{
    static_cast<TOrvoCustAttachments*>(DataModule())->SetWriteBufferSize(SaveBufferSize());
    // An existing attachment has no file to upload, so the generic save is enough.
    if (DataModule()->GetDataMode() != TUpdateKind::ukInsert) {
        TfmBasicDBEditCust::Save();
        return;
    }
    if (FLoadingOrSaving)
        return;
    // Runs before the busy state, so a refused file leaves the form ready for another try.
    CheckNewFile();
    // Both flags are reset before the busy state starts: Cancel can already be pressed inside that
    // call, and a later reset would lose it.
    FCancelUpOrDownload = false;
    FCommitted = false;
    SetLoadingOrSaving(true);
    // Cancel may be pressed while the busy state shows.
    if (FCancelUpOrDownload)
        return;
    try {
        StartUpload();
    } catch (...) {
        // The controls must be released before the error leaves, or the form would stay locked.
        SetLoadingOrSaving(false);
        throw;
    }
    WaitForUpload();
}

void TfmCustAttachments::CheckNewFile()
{
    // The name may have been typed or dropped instead of picked in the dialog, so the original
    // name is taken from the edit field again.
    SetOriginalFileName(GetFileName());
    const QString file = GetOriginalFileName();
    if (!QFileInfo(file).isFile())
        throw EOrvoException(QStringLiteral("File does not exist: %1").arg(file));
    const int size = fn::FileSize(file);
    if (size == 0)
        throw EOrvoException(QStringLiteral("File %1 size is zero.").arg(file));
    if (fn::FileInUse(file))
        throw EOrvoException(QStringLiteral("File %1 is open in another application.").arg(file));
    // Measured again at this point, since the file may have changed after it was chosen.
    SetAttachmentSize(size);
    // With the box ticked, a file under the limit switches the combo to no compression, and
    // StartUpload then reads that choice.
    if (chkDontCompressSmall->isChecked() && size < DontCompressBelow)
        SetCompressTypeId(OrvoCompressionUtils::CompressionNone);
}

void TfmCustAttachments::StartUpload()
{
    // The name goes into a member, so WaitForUpload or the destructor can remove the file however
    // the upload ends.
    FRawFile = GetCompressTypeTempFileName(GetFileName(), GetCompressTypeId());
    OrvoCompressionUtils::CompressFile(GetOriginalFileName(), FRawFile, GetCompressTypeId());
    // CompressFile's result is judged by its output: when no file was written, the type counts as
    // unknown.
    if (!QFileInfo(FRawFile).isFile())
        throw EOrvoException(QStringLiteral("Compression type %1 is unknown.").arg(GetCompressTypeId()));
    const int userID = OrvoGlobals().DBOrvo().getCurrentUser()->GetID();
    auto afterCommit = [this] {
        if (FFreed)
            return;
        // Set before the busy state ends, since that wakes WaitForUpload, which would otherwise
        // take the upload for a failed one.
        FCommitted = true;
        QString refreshError;
        try {
            if (RefreshAttachments)
                RefreshAttachments();
        } catch (const std::exception& e) {
            // Kept back until the form has been told to close, so that a refresh error does not
            // stop the closing.
            refreshError = EOrvoException::ExceptionMessage(e);
        }
        SetLoadingOrSaving(false);
        CloseWithResult(ui::ModalResult::mrOk);
        // The file is stored: a list that could not follow is only reported.
        if (!refreshError.isEmpty())
            ui::ShowMessage(refreshError);
    };
    auto afterExecute = [this] {
        if (FFreed)
            return;
        emit TransferProgress();
        // Repeats the request for a Cancel that came while FUpload was still empty and so could
        // not reach the worker.
        if (FCancelUpOrDownload && FUpload)
            FUpload->requestInterruption();
    };
    // The name is stored without its folder: "C:/docs/a.pdf" becomes "a.pdf". The content comes
    // from the compressed file.
    FUpload = std::make_unique<TAttachmentUploadThread>(QFileInfo(GetFileName()).fileName(), GetTypeID(), GetCustID(), GetSubject(),
                                                        userID, GetCompressTypeId(), FRawFile, TNullableBlobChunkSize(UploadChunkSize),
                                                        afterCommit, afterExecute);
}

void TfmCustAttachments::WaitForUpload()
{
    // Becomes null when the form is destroyed, which is the one thing that can be asked after the
    // loop without touching a member.
    QPointer<TfmCustAttachments> self(this);
    {
        QEventLoop loop;
        FWaitLoop = &loop;
        // Queued, so a worker that ends just after the check below is still noticed: the quit
        // waits in the event queue and is delivered once the loop runs.
        ui::Connect(FUpload.get(), &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
        // The loop is skipped when the upload has already ended or been cancelled, as nothing
        // might wake it then.
        if (!FUpload->isFinished() && FLoadingOrSaving && !FCancelUpOrDownload)
            loop.exec();
        // The form may have gone while the loop ran (a window that is not
        // modal frees itself when closed); its destructor joined the worker.
        if (!self)
            return;
        FWaitLoop = nullptr;
    }
    // Joining: a cancelled worker discards what it staged before it ends.
    std::unique_ptr<TAttachmentUploadThread> worker = std::move(FUpload);
    if (FCancelUpOrDownload)
        worker->requestInterruption();
    // Read while the worker still exists; the text is needed after it is gone.
    const QString error = worker->GetErrorText();
    worker.reset();
    // The worker reads this file, so it is removed only after the worker has been released.
    QFile::remove(FRawFile);
    FRawFile.clear();
    // Nothing is left to do in either case: the commit callback or CancelTransfer has already
    // ended the busy state.
    if (FCommitted || FCancelUpOrDownload)
        return;
    // Failed: in a statement (the worker showed its message) or before the
    // first one (the raw file unreadable, no connection), which shows none.
    SetLoadingOrSaving(false);
    if (error.isEmpty())
        ui::ShowMessage(QStringLiteral("The attachment %1 was not stored.").arg(QFileInfo(GetFileName()).fileName()), this);
}

// ---- fetching a stored file

void TfmCustAttachments::ViewAttachment()
{
    if (FLoadingOrSaving)
        return;
    // A free name in the private temp folder, taken at once and private.
    const QString target = fn::GetTmpFileName(fn::FixFilenameIllegalChars(GetFileName()));
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // Remembered so that each way a fetch can fail removes the reserved file. SaveAttachmentAs
    // does not set it, so a file the user chose is not removed through it.
    FViewTarget = target;
    try {
        FetchTo(target, true);
    } catch (...) {
        RemoveViewTarget();
        throw;
    }
}

void TfmCustAttachments::SaveAttachmentAs()
{
    const QString ext = QFileInfo(GetFileName()).suffix();
    QString selected;
    const QString target = ui::GetSaveFileName(this, QStringLiteral("Save attachment"), GetFileName(),
                                               ui::QtFileFilter(SaveAsFilter(GetFileName())), &selected);
    if (target.isEmpty())
        return;
    QString file = target;
    // A name typed without an extension gets the stored one: "report" for a PDF attachment becomes
    // "report.pdf".
    if (!ext.isEmpty() && QFileInfo(file).suffix().isEmpty())
        file += QLatin1Char('.') + ext;
    FetchTo(file, false);
}

void TfmCustAttachments::FetchTo(const QString& ATarget, bool AOpen)
{
    if (FLoadingOrSaving)
        return;
    // Lets go of a worker left from an earlier, cancelled fetch, together with its temp file.
    ReleaseDownload();
    FCancelUpOrDownload = false;
    FFetchDone = false;
    SetLoadingOrSaving(true);
    // Cancel came while the busy state was being shown, and no worker has been started yet.
    if (FCancelUpOrDownload) {
        RemoveViewTarget();
        return;
    }
    TNullableBlobChunkSize chunk;
    // With the right to adjust buffers the chosen load size applies. Otherwise the chunk is the
    // full known size, so an attachment of 5000 bytes is asked for in one chunk of 5000.
    if (secaAdjustBufferSize->GetAllowEnabled())
        chunk = TBlobChunkSizeRange(LoadBufferSize());
    else if (GetAttachmentSize() > 0)
        chunk = GetAttachmentSize();
    // An empty or unknown size fetches the whole content in one statement.
    const unsigned generation = ++FFetchGeneration;
    try {
        // Target and open flag are captured by value, because the callback runs after this method
        // may have returned.
        FDownload = std::make_unique<TAttachmentDownloadThread>(ATarget, *this, chunk,
                                                                [this, ATarget, AOpen] { AfterFetch(ATarget, AOpen); });
    } catch (...) {
        if (!FFreed)
            SetLoadingOrSaving(false);
        throw;
    }
    // The whole-content road calls nothing when it fails.
    ui::Connect(FDownload.get(), &QThread::finished, this, [this, generation] { FetchEnded(generation); }, Qt::QueuedConnection);
    // The worker starts in its constructor and may have finished before the
    // connection: the form would stay busy for good. A second call finds no worker.
    if (FDownload->isFinished())
        ui::InvokeMethod(this, [this, generation] { FetchEnded(generation); }, Qt::QueuedConnection);
}

void TfmCustAttachments::AfterFetch(const QString& ATarget, bool AOpen)
{
    if (FFreed || !FDownload)
        return;
    // Tells FetchEnded that the outcome was dealt with here, so it merely releases the worker.
    FFetchDone = true;
    emit TransferProgress();
    // Name and error text are copied out of the worker first, because SetLoadingOrSaving below
    // processes events.
    const QString temp = FDownload->GetTempFileName();
    const QString error = FDownload->GetErrorText();
    if (FCancelUpOrDownload) {
        // Cancelled: nothing is written and nothing opened.
        QFile::remove(temp);
        RemoveViewTarget();
        return;
    }
    SetLoadingOrSaving(false);
    if (!error.isEmpty()) {
        // Failed: a part of the file is not opened as if it were the whole.
        QFile::remove(temp);
        RemoveViewTarget();
        ShowFetchError(error);
        return;
    }
    try {
        OrvoCompressionUtils::DecompressFile(temp, ATarget, GetCompressTypeId());
        if (AOpen)
            QFile::setPermissions(ATarget, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // The limit is applied to the unpacked size, which a small compressed download does not
        // reveal. The file is deleted before CheckDownLoadFileSize is called with that size.
        const qint64 size = QFileInfo(ATarget).size();
        if (size > TAttachmentREST::MaxAttachmentDownloadSize()) {
            QFile::remove(ATarget);
            TAttachmentREST::CheckDownLoadFileSize(size);
        }
        // The desktop opens it unless a hook stands in (a test's).
        if (AOpen)
            OpenDocument ? OpenDocument(ATarget) : OpenWithDesktop(ATarget);
        // Opened: the file stays for its viewer; the temp-file deleter takes it later.
        FViewTarget.clear();
    } catch (const std::exception& e) {
        // The error is shown here and not passed on, since this runs as the worker's callback and
        // ViewAttachment has already returned. For a save to a chosen file FViewTarget is empty
        // and nothing is removed by this call.
        RemoveViewTarget();
        ShowFetchError(EOrvoException::ExceptionMessage(e));
    }
    // The downloaded copy is no longer needed, whether unpacking worked or not.
    QFile::remove(temp);
}

void TfmCustAttachments::FetchEnded(unsigned AGeneration)
{
    // A queued call can arrive late. If fetch 1 was cancelled and fetch 2 started, the call
    // carrying 1 finds the counter at 2 and leaves the new worker alone.
    if (FFreed || AGeneration != FFetchGeneration || !FDownload)
        return;
    // Both values are read before the worker is released.
    const bool reported = FFetchDone;
    const QString error = FDownload->GetErrorText();
    ReleaseDownload();
    if (reported)
        return;
    // Reached when the worker ended without its callback, so the reserved file for viewing holds
    // nothing to open.
    RemoveViewTarget();
    // CancelTransfer has already ended the busy state, and a cancel needs no message.
    if (FCancelUpOrDownload)
        return;
    SetLoadingOrSaving(false);
    if (!error.isEmpty())
        ShowFetchError(error);
}

void TfmCustAttachments::RemoveViewTarget()
{
    if (!FViewTarget.isEmpty())
        QFile::remove(FViewTarget);
    // With the name cleared, a second call does nothing.
    FViewTarget.clear();
}

void TfmCustAttachments::ReleaseDownload()
{
    if (!FDownload)
        return;
    // The name belongs to the worker and is taken before the reset; the file is removed
    // afterwards, when the worker no longer uses it.
    const QString temp = FDownload->GetTempFileName();
    FDownload.reset();
    QFile::remove(temp);
}

void TfmCustAttachments::ShowFetchError(const QString& AText) { ui::ShowMessage(AText, this); }
