// "Customer Attachment" on the offscreen platform: adding a file through the
// upload worker, viewing and saving it through the download worker, the busy
// and cancel states, the file checks, and the form going while a worker runs.
#include "testing/ActingUser.h"
#include "testing/ErrorText.h"
#include "attachment_files.h"
#include "testing/FreshDatabase.h"
#include "testing/QtPrint.h"
#include "testing/ScopedHook.h"
#include "testing/ui/ModalResponder.h"
#include "core/data/dm_Orvo.h"
#include "core/data/un_DataInterface.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/functions/un_functions.h"
#include "core/session/un_Global.h"
#include "core/session/un_Orvo.h"
#include "core/system/un_Paths.h"
#include "customers/attachments/fm_CustAttachments.h"
#include "customers/attachments/fr_SelectAttachmentType.h"
#include "customers/un_CustomersInit.h"
#include "parties/un_PartiesInit.h"
#include "shell/base/un_SecureAction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QUrl>

#include <memory>

namespace custattachmentformtest {

// Adds nothing to its base; it exists so that the factory has a class to create for IID_IOrvoUser.
class TFormTestUser : public TOrvoVanillaPersistentObject {};

// The current user of the tests. The same id owns the contact row and the granted right, and is
// expected as contactID in a stored attachment.
constexpr int UserID = 77;
// The SQL in SetUp writes this id as the literal 11, so the two must change together.
constexpr int CustID = 11;

// Adding goes through a modal form from NewForm, viewing through a form from OpenForm. Both start
// a transfer on a worker whose results reach the form as events, so a test must let events run
// before it looks at the outcome. The hooks record what would have been opened and how often a
// refresh was asked for; the helpers read the table and the temp folder to see what is left
// behind.
class CustAttachmentFormTest : public OrvoDbTest {
protected:
    // The class registrations are made once for the suite, not before each test.
    static void SetUpTestSuite()
    {
        RegisterPartiesDomainClasses();
        RegisterCustomersDomainClasses();
        TOrvoDomainObjectFactory::RegisterImplementation(IID_IOrvoUser, OrvoClassOf<TFormTestUser>());
    }
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        // A private temp folder of this test's own: other test programs write
        // into the shared one while the temp-file checks count its files.
        ASSERT_TRUE(FRoot.isValid());
        FRootToken = TOrvoPaths::SetRootForTests(FRoot.path());
        OrvoGlobals().DBOrvo().DataModule().getCurrentUser()->SetID(UserID);
        Db().ExecSQL(QStringLiteral("insert into dbo.Customer (CustID, AcctName, AcctNo) values (11, 'Acme', 'AC11')"));
        // The user may add attachments, as the workbench's Add asks.
        Db().ExecSQL(QStringLiteral("insert or ignore into dbo.CustContact (contactID, FirstName, LastName) values (:id, 'Ann', 'Upload')"), {UserID});
        orvotest::GrantRights(Db(), UserID, {125});
        // Only this test's types: a fresh installation brings its own.
        Db().ExecSQL(QStringLiteral("delete from dbo.AttachmentType"));
        // Order is inserted first, yet the picker is expected to list Contract first, so a list in
        // order of insertion would fail.
        Db().ExecSQL(QStringLiteral("insert into dbo.AttachmentType (id, Description) values (4, 'Order'), (2, 'Contract')"));
        ASSERT_TRUE(FDir.isValid());
        // Bytes and permissions are taken at the moment of opening, so a test may compare them
        // after the file is removed. Returning true reports the document as opened.
        FOpenDocument.emplace(TfmCustAttachments::OpenDocument, [this](const QString& file) {
            Opened << file;
            OpenedBytes << ReadFile(file);
            OpenedPermissions << QFile::permissions(file);
            return true;
        });
        FRefresh.emplace(TfmCustAttachments::RefreshAttachments, [this] { ++Refreshes; });
    }
    // The hooks, whose lambdas use this fixture, go first; then the root is released, and the
    // database fixture ends last.
    void TearDown() override
    {
        FRefresh.reset();
        FOpenDocument.reset();
        FRootToken.Release();
        OrvoDbTest::TearDown();
    }

    QTemporaryDir FRoot;
    rtl::TSeamToken FRootToken; // after the folder: goes before it
    std::optional<orvotest::ScopedHook<decltype(TfmCustAttachments::OpenDocument)>> FOpenDocument;
    std::optional<orvotest::ScopedHook<decltype(TfmCustAttachments::RefreshAttachments)>> FRefresh;
    // Source files go into FDir, not into the redirected root, so they do not disturb the lists
    // TempFiles makes.
    QString WriteFile(const QString& name, const QByteArray& bytes) { return attachmenttesting::WriteFile(FDir, name, bytes); }
    static QByteArray ReadFile(const QString& path) { return attachmenttesting::ReadFile(path); }
    static QByteArray Pattern(int size) { return attachmenttesting::Pattern(size); }
    // Counts the whole table, whoever the customer is, so a row stored under a wrong customer
    // would be noticed too.
    int Rows() { return Db().ExecSQLScalar(QStringLiteral("select count(*) from dbo.Attachments")).toInt(); }
    // The highest id is the row just stored, provided it is asked for right after a successful
    // Add.
    int LastID() { return Db().ExecSQLScalar(QStringLiteral("select max(AttachID) from dbo.Attachments")).toInt(); }
    // Sorted by name, so that lists taken before and after a transfer can be compared directly.
    static QStringList TempFiles()
    {
        return QDir(fn::GetOrvoInstanceManagedTempFolderName()).entryList(QDir::Files, QDir::Name);
    }

    // A form for a new attachment of customer 11. It is not shown yet: the caller shows it or runs
    // it through ShowModal.
    static std::unique_ptr<TfmCustAttachments> NewForm()
    {
        std::unique_ptr<TfmCustAttachments> f(TfmBasic::Create<TfmCustAttachments>());
        f->DataModule()->SetDataMode(TUpdateKind::ukInsert);
        f->SetCustomerID(CustID);
        return f;
    }
    // A stored attachment, shown as the workbench shows it.
    static std::unique_ptr<TfmCustAttachments> OpenForm(int id)
    {
        std::unique_ptr<TfmCustAttachments> f(TfmBasic::Create<TfmCustAttachments>());
        f->DataModule()->SetDataMode(TUpdateKind::ukModify);
        f->SetCustomerID(CustID);
        // From here the form has the stored fields. The file content is not part of that: it is
        // fetched only when the attachment is viewed or saved to a file.
        f->SetID(id);
        f->show();
        return f;
    }
    // Stores the file through the form as a user does; the form's result.
    ui::ModalResult Add(const QString& fileText, int compressType = 2, int custID = CustID,
                        const std::function<void(TfmCustAttachments&)>& before = {})
    {
        uitest::ModalResponder modal;
        return Add(modal, fileText, compressType, custID, before);
    }
    // Takes the caller's responder, so a test can expect further dialogs while the form is open.
    // The customer set here replaces the one from NewForm.
    ui::ModalResult Add(uitest::ModalResponder& modal, const QString& fileText, int compressType, int custID,
                        const std::function<void(TfmCustAttachments&)>& before)
    {
        std::unique_ptr<TfmCustAttachments> f = NewForm();
        f->SetCustomerID(custID);
        modal.ExpectDialog<TfmCustAttachments>([&](TfmCustAttachments& d) {
            d.edtFileName->setText(fileText);
            d.edtSubject->setText(QStringLiteral("Signed order"));
            d.SetTypeID(4);
            d.SetCompressTypeId(compressType);
            // Runs after the fields are filled and before the save, so a test can override a
            // value, connect to a signal or replace the save handler.
            if (before)
                before(d);
            d.actSave->Execute();
        });
        // Returns when the form has closed. A stored file gives mrOk; a save that was cancelled or
        // failed leaves the form open, and the result is then mrCancel.
        return f->ShowModal();
    }
    // Until the form holds no worker: its procedures arrive as events.
    static void WaitForWorker(TfmCustAttachments& f)
    {
        // Asks for the worker and not for the busy state, because a cancelled form is idle at once
        // while its worker may still be running. Each pass sleeps until an event arrives instead
        // of spinning.
        while (f.TransferRunning())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

    QTemporaryDir FDir;
    QStringList Opened;
    QList<QByteArray> OpenedBytes;
    QList<QFileDevice::Permissions> OpenedPermissions;
    int Refreshes = 0;

private:
    orvotest::ScopedHook<std::function<bool(const QString&)>> FOpen{TfmCustAttachments::OpenDocument};
};

TEST_F(CustAttachmentFormTest, ANewFormOffersTheDefaultsAndHidesWhatNewAttachmentsDoNotChange)
{
    std::unique_ptr<TfmCustAttachments> f = NewForm();
    // Children of a hidden window are never visible, so without this call the checks for hidden
    // widgets below would pass without proving anything.
    f->show();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Customer Attachment"));
    ASSERT_EQ(f->cboSaveBufSize->count(), TfmCustAttachments::BufferSizeCount);
    EXPECT_EQ(f->cboSaveBufSize->itemText(0), QStringLiteral("32 kiB"));
    // The last of the sixteen entries fits sizes that double from 32 kiB: 32 kiB times 2 to the
    // power 15 is 1 GiB.
    EXPECT_EQ(f->cboSaveBufSize->itemText(15), QStringLiteral("1 GiB"));
    EXPECT_EQ(f->cboLoadBufSize->currentText(), QStringLiteral("64 kiB"));
    // 64 kiB in bytes, 64 * 1024; the entry's text and the number used must agree.
    EXPECT_EQ(f->SaveBufferSize(), 65536u);
    EXPECT_EQ(f->cboCompression->count(), 3);
    EXPECT_EQ(f->GetCompressTypeId(), 2);
    // The casts give the list a single element type, which the loop over a braced list needs.
    for (QWidget* hidden : {static_cast<QWidget*>(f->cboCompression), static_cast<QWidget*>(f->chkDontCompressSmall),
                            static_cast<QWidget*>(f->gbxBufferSizes), f->pnlProgressBar})
        EXPECT_FALSE(hidden->isVisible()) << hidden->objectName().toStdString();
    EXPECT_TRUE(f->pnlDrop->isVisible());
    EXPECT_TRUE(f->edtFileName->isEnabled());
    EXPECT_TRUE(f->secaSelectFile->isEnabled());
    EXPECT_FALSE(f->actViewAttachment->isEnabled()) << "nothing stored to open";
    EXPECT_EQ(f->lblTimeStampedValue->text(), QStringLiteral("TimeStamp not assigned"));
    EXPECT_EQ(f->edtSubject->placeholderText(), QStringLiteral("<Required>"));
    EXPECT_EQ(f->OpenDialogTitle, QStringLiteral("Max attachment size allowed is 20 MiB"));
    EXPECT_EQ(f->btnSelectFile->text(), QStringLiteral("..."));
    EXPECT_EQ(f->tbtViewAttachment->text(), QStringLiteral("Open")) << "the view action's caption";
    EXPECT_EQ(f->frSelectAttachmentType->lblCaption->text(), QStringLiteral("Attachment Type:"));
    // The number comes from the customer row of SetUp, so setting the customer id was enough to
    // look it up.
    EXPECT_EQ(f->edtAccountNo->text(), QStringLiteral("AC11"));
}

TEST_F(CustAttachmentFormTest, TheTypePickerListsItsNullEntriesFirstAndSelectsTheFirst)
{
    struct Case {
        bool Filter;
        QStringList Entries;
        int SelectedID;
    };
    // Both versions start with -1 selected, but the first entry differs: no type when editing, no
    // restriction when filtering.
    const Case cases[] = {
        {false, {"<none>", "Contract", "Order"}, -1},
        {true, {"<all>", "<none>", "Contract", "Order"}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Filter ? "filter" : "edit");
        std::unique_ptr<TfrSelectAttachmentType> picker(TfrBasic::Create<TfrSelectAttachmentType>());
        EXPECT_EQ(picker->lblCaption->text(), QStringLiteral("Type:"));
        // Switching the version rebuilds the entries, so it can be called on a picker that already
        // exists.
        picker->SetIsFilterVersion(c.Filter);
        QStringList shown;
        for (int i = 0; i < picker->FComboBox->count(); ++i)
            shown << picker->FComboBox->itemText(i);
        EXPECT_EQ(shown, c.Entries);
        EXPECT_EQ(picker->FComboBox->currentIndex(), 0);
        EXPECT_EQ(picker->GetItems()->GetSelectedID(), c.SelectedID);
    }
    std::unique_ptr<TfrSelectAttachmentType> filter(TfrBasic::Create<TfrSelectAttachmentType>());
    filter->SetIsFilterVersion(true);
    IIdentityDescriptionPtr item;
    // In a filter, id 0 means attachments without a type, while -1 means all of them; the two must
    // not be mixed up.
    filter->GetItems()->SelectID(0, item);
    EXPECT_EQ(filter->FComboBox->currentText(), QStringLiteral("<none>"));
}

TEST_F(CustAttachmentFormTest, TheSaveAsFilterOffersTheExtensionThenAllFiles)
{
    // The group's name is upper-cased while the mask keeps the case of the file: scan.Tiff gives
    // "TIFF Files" with "*.Tiff". The folder plays no part, and a name without an extension gets
    // only the entry for all files.
    const std::pair<const char*, const char*> cases[] = {
        {"offer.pdf", "PDF Files|*.pdf|All files (*.*)|*.*"},
        {"/tmp/scan.Tiff", "TIFF Files|*.Tiff|All files (*.*)|*.*"},
        {"README", "All files (*.*)|*.*"},
    };
    for (const auto& [name, filter] : cases)
        EXPECT_EQ(TfmCustAttachments::SaveAsFilter(QString::fromUtf8(name)), QString::fromUtf8(filter)) << name;
}

TEST_F(CustAttachmentFormTest, AddedFileIsStoredAndOpensAsItsSourceForEveryCompressionType)
{
    // 70000 bytes are more than the default 64 kiB buffer holds (65536), so the content does not
    // fit into a single buffer of that size.
    const QByteArray bytes = Pattern(70000);
    const QString source = WriteFile(QStringLiteral("offer.pdf"), bytes);
    const QStringList tempBefore = TempFiles();
    for (const int type : {1, 2, 3}) {
        SCOPED_TRACE(type);
        // The hook's records add up, and each pass expects to find only its own opened file.
        Opened.clear();
        OpenedBytes.clear();
        OpenedPermissions.clear();
        // Quotes of a pasted path are dropped.
        ASSERT_EQ(Add(QLatin1Char('"') + source + QLatin1Char('"'), type), ui::ModalResult::mrOk);
        const int id = LastID();
        // One joined text checks six columns at once. The file name is stored without its folder,
        // and the contact is the current user, 77.
        EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select FileName || '|' || TypeID || '|' || CustID || '|' || Subject || '|' "
                                                    "|| CompressTypeId || '|' || contactID from dbo.Attachments where AttachID = :id"),
                                     {id})
                      .toString(),
                  QStringLiteral("offer.pdf|4|11|Signed order|%1|77").arg(type));
        EXPECT_EQ(TempFiles(), tempBefore) << "the compressed copy goes with the upload";

        // A second form reads the attachment back from the database, so nothing left over in the
        // adding form can make the comparison pass.
        std::unique_ptr<TfmCustAttachments> f = OpenForm(id);
        EXPECT_EQ(f->GetSubject(), QStringLiteral("Signed order"));
        EXPECT_EQ(f->GetTypeID(), 4);
        EXPECT_EQ(f->GetCompressTypeId(), type);
        EXPECT_NE(f->lblTimeStampedValue->text(), QStringLiteral("TimeStamp not assigned"));
        EXPECT_FALSE(f->edtFileName->isEnabled());
        EXPECT_FALSE(f->pnlDrop->isVisible());
        ASSERT_TRUE(f->actViewAttachment->isEnabled());
        f->actViewAttachment->Execute();
        // Execute only starts the fetch; the document is opened later, through events that this
        // wait lets run.
        WaitForWorker(*f);
        ASSERT_EQ(Opened.size(), 1);
        EXPECT_EQ(OpenedBytes.first(), bytes);
        EXPECT_EQ(QFileInfo(Opened.first()).absolutePath(), QFileInfo(fn::GetOrvoInstanceManagedTempFolderName()).absoluteFilePath());
        EXPECT_EQ(QFileInfo(Opened.first()).suffix(), QStringLiteral("pdf"));
        // The mask leaves out the owner's read and write bits; an empty result means the other
        // bits named here are clear.
        EXPECT_EQ(OpenedPermissions.first() & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther
                                               | QFileDevice::WriteOther | QFileDevice::ExeOwner),
                  QFileDevice::Permissions())
            << "mode 0600";
        EXPECT_FALSE(f->GetLoadingOrSaving());
        EXPECT_EQ(TempFiles().size(), tempBefore.size() + 1) << "only the opened file stays";
        // The opened file is left for its viewer, so the test removes it to let the next pass
        // start from the same temp folder.
        QFile::remove(Opened.first());
    }
    // Three passes with one add and one view each give three refreshes, so adding asks for one and
    // viewing does not.
    EXPECT_EQ(Refreshes, 3);
}

TEST_F(CustAttachmentFormTest, SavingAStoredAttachmentChangesItsSubjectAndTypeAndKeepsItsContent)
{
    const QByteArray bytes = Pattern(12000);
    ASSERT_EQ(Add(WriteFile(QStringLiteral("offer.pdf"), bytes)), ui::ModalResult::mrOk);
    const int id = LastID();
    std::unique_ptr<TfmCustAttachments> f = OpenForm(id);
    f->edtSubject->setText(QStringLiteral("Countersigned order"));
    f->SetTypeID(2);
    // The form is in modify mode here, so the same save action changes the stored row instead of
    // adding one.
    f->actSave->Execute();
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select Subject || '|' || TypeID || '|' || FileName from dbo.Attachments "
                                                "where AttachID = :id"),
                                 {id})
                  .toString(),
              QStringLiteral("Countersigned order|2|offer.pdf"));
    // Viewing from a fresh form fetches the bytes from the database again, which shows that the
    // save left the content alone.
    std::unique_ptr<TfmCustAttachments> again = OpenForm(id);
    again->actViewAttachment->Execute();
    WaitForWorker(*again);
    ASSERT_EQ(OpenedBytes.size(), 1);
    EXPECT_EQ(OpenedBytes.first(), bytes);
}

TEST_F(CustAttachmentFormTest, ASmallFileIsStoredUncompressedOnlyWhenTheCheckBoxSaysSo)
{
    const QString source = WriteFile(QStringLiteral("note.txt"), Pattern(5000));
    for (const bool dontCompress : {false, true}) {
        SCOPED_TRACE(dontCompress);
        // Compression type 2 is asked for both times. With the box ticked the 5000 bytes are
        // stored as type 1 instead, and without it type 2 stays.
        ASSERT_EQ(Add(source, 2, CustID, [&](TfmCustAttachments& d) { d.chkDontCompressSmall->setChecked(dontCompress); }),
                  ui::ModalResult::mrOk);
        EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select CompressTypeId from dbo.Attachments where AttachID = :id"), {LastID()})
                      .toInt(),
                  dontCompress ? 1 : 2);
    }
}

TEST_F(CustAttachmentFormTest, SaveAsWritesTheChosenFileWithoutOpeningIt)
{
    const QByteArray bytes = Pattern(9000);
    ASSERT_EQ(Add(WriteFile(QStringLiteral("offer.pdf"), bytes)), ui::ModalResult::mrOk);
    std::unique_ptr<TfmCustAttachments> f = OpenForm(LastID());
    const QString target = FDir.filePath(QStringLiteral("copy.pdf"));
    uitest::ModalResponder modal;
    // The answer must be set up before the action runs, because the file dialog comes up inside
    // Execute.
    modal.ExpectFile(target);
    f->actSaveAttachmentAs->Execute();
    WaitForWorker(*f);
    ASSERT_EQ(modal.Asked().size(), 1u);
    EXPECT_EQ(modal.Asked().front().File.Kind, ui::FileDialogKind::Save);
    EXPECT_EQ(modal.Asked().front().File.Caption, QStringLiteral("Save attachment"));
    // SaveAsFilter separates its parts with bars; by the time the dialog is asked for, the filter
    // has Qt's form with ";;" between the entries.
    EXPECT_EQ(modal.Asked().front().File.Filter, QStringLiteral("PDF Files (*.pdf);;All files (*.*)"));
    // The bytes at the target equal the source, so what lands there is the unpacked content.
    EXPECT_EQ(ReadFile(target), bytes);
    EXPECT_TRUE(Opened.isEmpty());
}

TEST_F(CustAttachmentFormTest, AnEmptySizeWithTheSizeAsChunkStillFetchesTheWholeContent)
{
    const QByteArray bytes = Pattern(40000);
    ASSERT_EQ(Add(WriteFile(QStringLiteral("offer.pdf"), bytes)), ui::ModalResult::mrOk);
    // With the recorded size at 0, a chunk taken from that size is 0 too. The fetch must then read
    // the content as a whole instead of taking 0 for nothing to read: all 40000 bytes are
    // expected.
    Db().ExecSQL(QStringLiteral("update dbo.Attachments set AttachmentSize = 0"));
    std::unique_ptr<TfmCustAttachments> f = OpenForm(LastID());
    // Makes sure the form really loaded the zero; otherwise the test would run the ordinary fetch
    // and prove nothing.
    ASSERT_EQ(f->GetAttachmentSize(), 0);
    // Without the buffer-size right the chunk is the attachment's size.
    f->secaAdjustBufferSize->SetAllowEnabled(false);
    f->actViewAttachment->Execute();
    WaitForWorker(*f);
    ASSERT_EQ(OpenedBytes.size(), 1);
    EXPECT_EQ(OpenedBytes.first(), bytes);
}

TEST_F(CustAttachmentFormTest, AFetchThatFailsInTheWorkerEndsTheBusyStateWithItsMessageAndOpensNothing)
{
    const QString source = WriteFile(QStringLiteral("offer.pdf"), Pattern(30000));
    const QStringList tempBefore = TempFiles();
    // The two passes take the two ways of fetching: size 0 without the buffer right reads the
    // content as a whole, and otherwise it is read in chunks. Both must end the same way for the
    // user.
    for (const bool wholeContent : {true, false}) {
        SCOPED_TRACE(wholeContent);
        // Each pass needs its own attachment, as the pass before it emptied the table.
        ASSERT_EQ(Add(source), ui::ModalResult::mrOk);
        const int id = LastID();
        std::unique_ptr<TfmCustAttachments> f = OpenForm(id);
        // Gone since the form loaded it.
        Db().ExecSQL(QStringLiteral("delete from dbo.Attachments"));
        f->secaAdjustBufferSize->SetAllowEnabled(!wholeContent);
        if (wholeContent)
            f->SetAttachmentSize(0);
        uitest::ModalResponder modal;
        // The chunked road reads no bytes, which do not unpack.
        modal.ExpectMessage(wholeContent ? QStringLiteral("Attachment %1 not found\r\nException").arg(id) : QString(),
                            ui::ModalResult::mrOk);
        // The failure happens in the worker, so it reaches the user as a message while events run
        // and does not come out of Execute as an exception.
        f->actViewAttachment->Execute();
        WaitForWorker(*f);
        EXPECT_FALSE(f->GetLoadingOrSaving());
        EXPECT_TRUE(Opened.isEmpty());
        // The temp folder is as it was before the first pass, so a failed fetch leaves no partial
        // file behind.
        EXPECT_EQ(TempFiles(), tempBefore);
    }
}

TEST_F(CustAttachmentFormTest, AFetchIsBusyUntilItEndsAndCancelOpensNothing)
{
    ASSERT_EQ(Add(WriteFile(QStringLiteral("offer.pdf"), Pattern(30000))), ui::ModalResult::mrOk);
    const QStringList tempBefore = TempFiles();
    std::unique_ptr<TfmCustAttachments> f = OpenForm(LastID());
    // No events are processed between this call and the checks below. Even if the worker finishes
    // early, its result cannot reach the form yet, so the busy state is certain to be seen.
    f->actViewAttachment->Execute();
    // Busy: nothing that starts another transfer or closes the form.
    EXPECT_TRUE(f->GetLoadingOrSaving());
    for (TSecureAction* a : {f->actSave, f->actCancel, f->actUndo, f->actViewAttachment, f->actSaveAttachmentAs})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_FALSE(f->pnlMiddle->isEnabled());
    EXPECT_TRUE(f->pnlProgressBar->isVisible());
    EXPECT_TRUE(f->btnCancelTransfer->isVisible());

    f->btnCancelTransfer->click();
    EXPECT_FALSE(f->GetLoadingOrSaving()) << "idle at once";
    EXPECT_FALSE(f->pnlProgressBar->isVisible());
    EXPECT_TRUE(f->actViewAttachment->isEnabled());
    // The form already counts as idle, but the cancelled worker may still be running. The temp
    // files can be judged only after it has gone.
    WaitForWorker(*f);
    EXPECT_TRUE(Opened.isEmpty());
    EXPECT_EQ(TempFiles(), tempBefore) << "neither the fetched bytes nor the view's file stay";

    // The next View works as usual.
    f->actViewAttachment->Execute();
    // One opened document, not two: the cancelled fetch must not deliver its result late, together
    // with this one.
    WaitForWorker(*f);
    EXPECT_EQ(Opened.size(), 1);
}

TEST_F(CustAttachmentFormTest, CancelDuringAnUploadLeavesTheFormOpenIdleAndNoAttachment)
{
    const QString source = WriteFile(QStringLiteral("offer.pdf"), Pattern(30000));
    // Both flags start with the value the test does not expect, so a save handler that never ran
    // would fail the checks.
    bool visibleAfterSave = false;
    bool busyAfterSave = true;
    // The progress signal arrives while Save is still running, so cancelling from it hits the
    // upload in the middle.
    const ui::ModalResult result = Add(source, 2, CustID, [&](TfmCustAttachments& d) {
        QObject::connect(&d, &TfmCustAttachments::TransferProgress, &d, [&d] {
            // Twice is as once.
            d.btnCancelTransfer->click();
            d.CancelTransfer();
        });
        // Replaces the action's handler to read the form's state directly after Save returns,
        // before the dialog is left and closed by other means. By then the upload has ended and
        // the form is idle again.
        d.actSave->OnExecute = [&d, &visibleAfterSave, &busyAfterSave](TSecureAction&) {
            d.Save();
            visibleAfterSave = d.isVisible();
            busyAfterSave = d.GetLoadingOrSaving();
        };
    });
    EXPECT_TRUE(visibleAfterSave);
    EXPECT_FALSE(busyAfterSave);
    EXPECT_EQ(result, ui::ModalResult::mrCancel) << "left open: the user closes it";
    EXPECT_EQ(Rows(), 0);
    // No row was stored, so the caller is not told to refresh its list.
    EXPECT_EQ(Refreshes, 0);
}

TEST_F(CustAttachmentFormTest, AnUploadFailingInTheWorkerEndsTheBusyStateWithItsMessage)
{
    uitest::ModalResponder modal;
    bool busyAfterSave = true;
    // Customer 99 does not exist. The form accepts it and the upload starts; the refusal comes
    // from the database.
    const ui::ModalResult result =
        Add(modal, WriteFile(QStringLiteral("offer.pdf"), Pattern(3000)), 2, 99, [&](TfmCustAttachments& d) {
            // Added while the form is already open, so it follows the expectation for the form
            // itself, in the order the two dialogs appear. The message carries the exception's
            // class on its second line.
            modal.ExpectMessage(QStringLiteral("Unknown customer 99.\r\nEDatabaseError"), ui::ModalResult::mrOk);
            d.actSave->OnExecute = [&d, &busyAfterSave](TSecureAction&) {
                d.Save();
                busyAfterSave = d.GetLoadingOrSaving();
            };
        });
    EXPECT_FALSE(busyAfterSave);
    // After the failure the form stays open so that the user can try again; it returns mrCancel
    // only once it is closed.
    EXPECT_EQ(result, ui::ModalResult::mrCancel);
    EXPECT_EQ(Rows(), 0);
}

TEST_F(CustAttachmentFormTest, TheFileChecksRaiseBeforeAnythingIsStored)
{
    const QString empty = WriteFile(QStringLiteral("empty.txt"), {});
    const QString missing = FDir.filePath(QStringLiteral("missing.txt"));
    const QString good = WriteFile(QStringLiteral("good.txt"), Pattern(100));
    struct Case {
        const char* Name;
        QString File;
        int CompressType;
        QString Error;
    };
    // The first two cases fail because of the file. The third has a good file and fails on the
    // compression type alone.
    const Case cases[] = {
        {"missing", missing, 2, QStringLiteral("File does not exist: %1").arg(missing)},
        {"empty", empty, 2, QStringLiteral("File %1 size is zero.").arg(empty)},
        {"no compression type", good, -1, QStringLiteral("Compression type -1 is unknown.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::unique_ptr<TfmCustAttachments> f = NewForm();
        f->show();
        f->edtFileName->setText(c.File);
        f->edtSubject->setText(QStringLiteral("Offer"));
        f->SetCompressTypeId(c.CompressType);
        // These errors come straight out of Execute, before a worker is started, so no events need
        // to run and the form is idle right away.
        EXPECT_EQ(orvotest::ErrorOf([&] { f->actSave->Execute(); }), c.Error);
        EXPECT_FALSE(f->GetLoadingOrSaving());
        EXPECT_TRUE(f->actSave->isEnabled());
        EXPECT_FALSE(f->pnlProgressBar->isVisible());
    }
    // Checked once after the loop: the three refused saves together stored nothing.
    EXPECT_EQ(Rows(), 0);
}

TEST_F(CustAttachmentFormTest, ChoosingOrDroppingAFileFillsTheFileFields)
{
    std::unique_ptr<TfmCustAttachments> f = NewForm();
    f->show();
    const QString empty = WriteFile(QStringLiteral("empty.txt"), {});
    const QString good = WriteFile(QStringLiteral("good.txt"), Pattern(3000));
    uitest::ModalResponder modal;
    // The two answers are used in this order: the empty file for the first choice, the good one
    // for the second.
    modal.ExpectFile(empty).ExpectFile(good);
    EXPECT_EQ(orvotest::ErrorOf([&] { f->secaSelectFile->Execute(); }), QStringLiteral("Error -- Cannot save empty files!"));
    // The refused file leaves no trace in the form, so the second choice starts from empty fields.
    EXPECT_TRUE(f->GetFileName().isEmpty());
    f->secaSelectFile->Execute();
    EXPECT_EQ(modal.Asked().back().File.Caption, QStringLiteral("Max attachment size allowed is 20 MiB"));
    EXPECT_EQ(f->GetFileName(), good);
    EXPECT_EQ(f->GetOriginalFileName(), good);
    EXPECT_EQ(f->GetAttachmentSize(), 3000);
    // 3000 bytes divided by 1024 are 2.9297 kiB, shown with four decimals.
    EXPECT_EQ(f->lblFileSizeValue->text(), QStringLiteral("2.9297 kiB"));

    QMimeData mime;
    // The empty file comes first on purpose: its name is expected in the form, so the drop takes
    // the first entry and does not look for a better one.
    mime.setUrls({QUrl::fromLocalFile(empty), QUrl::fromLocalFile(good)});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // The event is sent straight to the panel, with no real drag; Qt offers a drop only to a
    // widget that accepted the drag on entry, hence the check that follows.
    QCoreApplication::sendEvent(f->pnlDrop, &enter);
    EXPECT_TRUE(enter.isAccepted()) << "files are welcome";
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(f->pnlDrop, &drop);
    EXPECT_EQ(f->GetFileName(), empty) << "the first dropped file";
}

TEST_F(CustAttachmentFormTest, ClosingOrFreeingTheFormDuringATransferDoesNotCrashAndStoresNothing)
{
    const QString source = WriteFile(QStringLiteral("offer.pdf"), Pattern(50000));
    // A modal form closed from its caption while the upload runs.
    const ui::ModalResult result = Add(source, 2, CustID, [](TfmCustAttachments& d) {
        // reject() runs from inside the progress signal, while Save is still waiting for its
        // worker further down the stack.
        QObject::connect(&d, &TfmCustAttachments::TransferProgress, &d, [&d] { d.reject(); });
    });
    EXPECT_EQ(result, ui::ModalResult::mrCancel);
    EXPECT_EQ(Rows(), 0);

    // A form that is not modal frees itself when closed, while it waits for its worker.
    QPointer<TfmCustAttachments> loose = NewForm().release();
    loose->show();
    loose->edtFileName->setText(source);
    loose->edtSubject->setText(QStringLiteral("Offer"));
    // The close call comes while the form's own save is running, so the form must not be deleted
    // there and then. It waits for a deferred delete.
    QObject::connect(loose.data(), &TfmCustAttachments::TransferProgress, loose.data(), [&loose] { loose->close(); });
    loose->actSave->Execute();
    // deleteLater takes effect only when its event is handled, which may need more than one round.
    // The loop stops as soon as the pointer is null, and after five rounds the check below fails
    // instead of hanging.
    for (int i = 0; i < 5 && loose; ++i)
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(loose.isNull());
    EXPECT_EQ(Rows(), 0);

    // A form freed while its fetch runs: the worker is joined, its procedure never runs.
    ASSERT_EQ(Add(source), ui::ModalResult::mrOk);
    // The list is taken after the add, so what the fetch leaves behind is the only difference that
    // can show.
    const QStringList tempBefore = TempFiles();
    std::unique_ptr<TfmCustAttachments> f = OpenForm(LastID());
    f->actViewAttachment->Execute();
    // Destroys the form straight after the fetch began, with no event handled in between, so the
    // fetch's result cannot have been delivered yet.
    f.reset();
    // Gives whatever the worker may still have posted a chance to arrive; if it reached the freed
    // form, it would show here.
    QCoreApplication::processEvents();
    EXPECT_TRUE(Opened.isEmpty());
    EXPECT_EQ(TempFiles(), tempBefore);
}

} // namespace custattachmentformtest
