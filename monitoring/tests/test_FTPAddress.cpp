// The "FTP Details" dialog through its real widgets: what a new one shows,
// the destination copied in and out unchanged, and the write-only password,
// also as the destinations' frame opens the dialog.
#include "testing/FreshDatabase.h"
#include "core/system/un_Paths.h"
#include "monitoring/ftpexport/fm_FTPAddress.h"
#include "monitoring/ftpexport/fr_CdrExportFtpSettings.h"
#include "monitoring/ftpexport/un_OrvoCdrExportFtpSettings.h"
#include "shell/base/un_SecureAction.h"
#include "testing/QtPrint.h"
#include "testing/ScopedHook.h"
#include "testing/ui/ModalResponder.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// Checks the FTP details dialog alone and as the destinations' frame opens it, with one sample
// destination as the common starting point. The same copy function moves values from a destination
// into the dialog and back out, so the tests can compare both ends. A stored password passes
// through without being shown: an empty edit keeps it, typed text replaces it, and the clear
// button removes it. In the frame tests a modal responder plays the user, and the result is read
// from the frame's list once the dialog has closed.
std::shared_ptr<TOrvoCdrExportFtpSettings> StoredDestination()
{
    auto ftp = std::make_shared<TOrvoCdrExportFtpSettings>();
    ftp->SetId(7);
    ftp->SetFtpAddress(QStringLiteral("ftp.example.net"));
    // Port 2121 and the active mode below differ from what a new dialog shows (21, unticked), so a
    // value lost in copying cannot pass as a default.
    ftp->SetFtpPort(2121);
    ftp->SetFtpUserName(QStringLiteral("cdr"));
    ftp->SetFtpPassword(QStringLiteral("s3cret"));
    ftp->SetFtpFolder(QStringLiteral("/in"));
    ftp->SetftpActiveMode(true);
    // Not the Unchanged of a new dialog, so the round trip also proves that the status is carried
    // along.
    ftp->SetModifiedStatus(TModifiedStatus::Updated);
    auto service = IntfCast<IOrvoServiceCdrExportFtpSettings>(ftp->GetServices()->Add());
    service->SetId(5);
    service->SetOutServiceID(10);
    service->SetOutService(QStringLiteral("Voice"));
    service->SetDaily(true);
    return ftp;
}

} // namespace

TEST(FTPAddressDialog, ANewDialogShowsPort21AnUntickedActiveModeAndNoPreview)
{
    std::unique_ptr<TfmFTPAddress> d(TfmBasic::Create<TfmFTPAddress>());
    EXPECT_EQ(d->windowTitle(), QStringLiteral("FTP Details"));
    EXPECT_EQ(d->spePort->value(), 21);
    EXPECT_EQ(d->spePort->maximum(), 9999999);
    EXPECT_FALSE(d->chkActiveMode->isChecked());
    EXPECT_EQ(d->chkActiveMode->text(), QStringLiteral("Active Mode:"));
    EXPECT_FALSE(d->actPreview->isVisible());
    EXPECT_EQ(d->GetModifiedStatus(), TModifiedStatus::Unchanged);
    EXPECT_EQ(d->GetServices()->Count(), 0);
}

TEST(FTPAddressDialog, ADestinationCopiedInAndOutUnchangedKeepsEveryValueAndNeverShowsItsPassword)
{
    std::unique_ptr<TfmFTPAddress> d(TfmBasic::Create<TfmFTPAddress>());
    auto stored = StoredDestination();
    // The dialog itself is the target: it takes part in the copy just as a destination object
    // does.
    CopyOrvoCdrExportFtpSettings(*stored, *d);
    EXPECT_EQ(d->edtAddress->text(), QStringLiteral("ftp.example.net"));
    EXPECT_EQ(d->spePort->value(), 2121);
    EXPECT_TRUE(d->edtPassword->text().isEmpty()) << "the stored password is not put on the screen";
    EXPECT_EQ(d->edtPassword->echoMode(), QLineEdit::Password);

    // A second, empty object receives the values, so what is checked below can come only from the
    // dialog.
    auto back = std::make_shared<TOrvoCdrExportFtpSettings>();
    CopyOrvoCdrExportFtpSettings(*d, *back);
    EXPECT_EQ(back->GetId(), 7);
    EXPECT_EQ(back->GetFtpAddress(), QStringLiteral("ftp.example.net"));
    EXPECT_EQ(back->GetFtpPort(), 2121);
    EXPECT_EQ(back->GetFtpUserName(), QStringLiteral("cdr"));
    EXPECT_EQ(back->GetFtpPassword(), QStringLiteral("s3cret")) << "empty means unchanged";
    EXPECT_EQ(back->GetFtpFolder(), QStringLiteral("/in"));
    EXPECT_TRUE(back->GetftpActiveMode());
    EXPECT_EQ(back->GetModifiedStatus(), TModifiedStatus::Updated);
    ASSERT_EQ(back->GetServices()->Count(), 1);
    auto service = IntfCast<IOrvoServiceCdrExportFtpSettings>(back->GetServices()->Item(0));
    EXPECT_EQ(service->GetOutService(), QStringLiteral("Voice"));
    EXPECT_TRUE(service->GetDaily());
}

TEST(FTPAddressDialog, ATypedPasswordReplacesTheStoredOne)
{
    std::unique_ptr<TfmFTPAddress> d(TfmBasic::Create<TfmFTPAddress>());
    // The temporary pointer is gone after this statement; the dialog has to live on the values
    // copied into it.
    CopyOrvoCdrExportFtpSettings(*StoredDestination(), *d);
    // Key events go through the edit as a user's typing does, whereas setText would not raise the
    // textEdited signal.
    QTest::keyClicks(d->edtPassword, QStringLiteral("n3w"));
    EXPECT_EQ(d->GetPassword(), QStringLiteral("n3w"));
}

namespace {

// Puts the sample destination into a real frame with its row selected, ready for the edit action.
// Tests open the dialog from there and look at the result through Destination().
class FTPAddressFromFrameTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        FRootToken = TOrvoPaths::SetRootForTests(FRoot.path());
        // Service 10 is the one the sample destination refers to; 30 is a service it does not use.
        Db().ExecSQL(QStringLiteral("insert into dbo.Service (serviceID, Description) values (10, 'Voice'), (30, 'SMS')"));
        frame.reset(TfrBasic::Create<TfrCdrExportFtpSettings>());
        frame->SetContactID(41);
        IOwnedItemListPtr list = NewCdrExportFtpSettingsList();
        auto ftp = IntfCast<IOrvoCdrExportFtpSettings>(list->Add());
        CopyOrvoCdrExportFtpSettings(*StoredDestination(), *ftp);
        // The copy brought the status Updated with it. Without this reset the tests could not tell
        // an edit from a cancelled dialog.
        ftp->SetModifiedStatus(TModifiedStatus::Unchanged);
        frame->SetCdrFTPAddresses(list);
        // The edit action works on the selected row, so one must be current before it runs.
        frame->tvFTPAddresses->setCurrentItem(frame->tvFTPAddresses->topLevelItem(0));
    }
    void TearDown() override
    {
        // The frame goes first, while the root folder and the database it was working with are
        // still in place.
        frame.reset();
        FRootToken.Release();
        OrvoDbTest::TearDown();
    }
    // Fetches the item from the frame's list at each call, so a check made after the dialog sees
    // the current state.
    IOrvoCdrExportFtpSettingsPtr Destination() const
    {
        return IntfCast<IOrvoCdrExportFtpSettings>(frame->GetCdrFTPAddresses()->Item(0));
    }

    QTemporaryDir FRoot;
    rtl::TSeamToken FRootToken; // after the folder: goes before it
    // Starts empty for each test; one that needs the dialog calls RegisterFtpDetailsDialog before
    // it runs the edit action.
    orvotest::ScopedHook<decltype(TfrCdrExportFtpSettings::EditFtpDetails)> FHook{TfrCdrExportFtpSettings::EditFtpDetails, nullptr};
    std::unique_ptr<TfrCdrExportFtpSettings> frame;
};

} // namespace

TEST_F(FTPAddressFromFrameTest, EditingThroughTheFrameKeepsAnUntouchedPasswordAndMarksTheDestinationUpdated)
{
    RegisterFtpDetailsDialog();
    uitest::ModalResponder modal;
    // The handler is set before Execute below, since that call does not return until the dialog is
    // closed. Saving inside the handler is what closes it.
    modal.ExpectDialog<TfmFTPAddress>([](TfmFTPAddress& d) {
        EXPECT_TRUE(d.edtPassword->text().isEmpty());
        EXPECT_EQ(d.edtUserName->text(), QStringLiteral("cdr"));
        d.edtFolder->setText(QStringLiteral("/out"));
        d.actSave->Execute();
    });
    frame->secaEditFTP->Execute();
    EXPECT_EQ(Destination()->GetFtpFolder(), QStringLiteral("/out"));
    EXPECT_EQ(Destination()->GetFtpPassword(), QStringLiteral("s3cret"));
    EXPECT_EQ(Destination()->GetModifiedStatus(), TModifiedStatus::Updated);
    // The sample's one service must survive an edit that did not touch it.
    EXPECT_EQ(Destination()->GetServices()->Count(), 1);
}

// The "X" beside the password removes the stored one: saved through the
// frame, the destination holds none and the list shows no mask.
TEST_F(FTPAddressFromFrameTest, TheXBesideThePasswordRemovesTheStoredOne)
{
    RegisterFtpDetailsDialog();
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmFTPAddress>([](TfmFTPAddress& d) {
        // A failing ASSERT leaves only this handler and not the test, and the save at its end is
        // then not reached.
        ASSERT_TRUE(d.btnClearPassword->isVisible());
        ASSERT_TRUE(d.btnClearPassword->isEnabled());
        EXPECT_EQ(d.btnClearPassword->text(), QStringLiteral("X"));
        EXPECT_EQ(d.btnClearPassword->toolTip(), QStringLiteral("Remove the stored password"));
        EXPECT_EQ(d.edtPassword->placeholderText(), QStringLiteral("(unchanged)"));
        // The click takes effect in the dialog at once, but the frame's destination gets the
        // change only through the save.
        d.btnClearPassword->click();
        EXPECT_EQ(d.edtPassword->placeholderText(), QString()) << "nothing stored any more";
        EXPECT_FALSE(d.btnClearPassword->isEnabled());
        d.actSave->Execute();
    });
    frame->secaEditFTP->Execute();
    EXPECT_EQ(Destination()->GetFtpPassword(), QString());
    EXPECT_EQ(Destination()->GetModifiedStatus(), TModifiedStatus::Updated);
    // Column 3 is where the list shows the password's mask.
    EXPECT_EQ(frame->tvFTPAddresses->topLevelItem(0)->text(3), QString());
}

TEST(FTPAddressDialog, ANewDialogHasNoPasswordToRemove)
{
    std::unique_ptr<TfmFTPAddress> d(TfmBasic::Create<TfmFTPAddress>());
    EXPECT_FALSE(d->btnClearPassword->isEnabled());
    // The disabled button does not stand in the way of a first password: typed text counts without
    // a stored one.
    QTest::keyClicks(d->edtPassword, QStringLiteral("n3w"));
    EXPECT_EQ(d->GetPassword(), QStringLiteral("n3w"));
}

TEST_F(FTPAddressFromFrameTest, ACancelledDialogChangesNothing)
{
    RegisterFtpDetailsDialog();
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmFTPAddress>([](TfmFTPAddress& d) {
        // Text is typed before the cancel, so the test would catch a dialog that writes its edits
        // back too early.
        QTest::keyClicks(d.edtPassword, QStringLiteral("typed"));
        d.actCancel->Execute();
    });
    frame->secaEditFTP->Execute();
    EXPECT_EQ(Destination()->GetFtpPassword(), QStringLiteral("s3cret"));
    EXPECT_EQ(Destination()->GetModifiedStatus(), TModifiedStatus::Unchanged);
}
