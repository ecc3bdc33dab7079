/*
 * Checks the modal calls of ui, namely MessageDlg, ShowModal and the file dialogs, with and
 * without a responder. While a uitest::ModalResponder exists it answers these calls from a list of
 * expectations written beforehand, taken in order, and records what was asked. A call that does
 * not fit the list becomes a nonfatal test failure, which the tests here catch and compare by
 * text. Without a responder the real windows open, and a timer set up before the blocking call
 * operates them. Two small dialogs with known buttons serve as subjects.
 */
#include "platform/ui/ui_Modal.h"
#include "testing/ui/ModalResponder.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

using ui::ModalResult;
using ui::MsgDlgBtn;
using ui::MsgDlgType;

// OK (the default) and Cancel, with a button the user cannot see, one he
// cannot press, and a tool bar action that is hidden.
class TTestDialog : public QDialog {
    Q_OBJECT
public:
    // Every button has this dialog as its parent from the start, so the dialog owns it. The action
    // is likewise a child of the dialog and not of the tool bar.
    TTestDialog()
        : edtName(new QLineEdit(this)), btnOK(new QPushButton("OK", this)), btnCancel(new QPushButton("&Cancel", this)),
          btnHidden(new QPushButton("&Hidden", this)), btnDisabled(new QPushButton("Disabled", this)),
          actHidden(new QAction("Hidden action", this))
    {
        // RejectDialog and the titled form of ExpectDialog pick the dialog by this text, and it
        // appears in the failure messages, so the tests depend on its wording.
        setWindowTitle("Test Dialog");
        auto* layout = new QVBoxLayout(this);
        auto* bar = new QToolBar(this);
        bar->addAction(actHidden);
        for (QWidget* w : std::initializer_list<QWidget*>{bar, edtName, btnOK, btnCancel, btnHidden, btnDisabled})
            layout->addWidget(w);
        btnOK->setDefault(true);
        // An explicit hide() stays in force when the dialog is shown, so this button remains out
        // of the user's sight.
        btnHidden->hide();
        btnDisabled->setEnabled(false);
        actHidden->setVisible(false);
        connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
        connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
        // The two buttons that cannot be pressed are connected to accept on purpose. If a script
        // did get through to one, the dialog would end with mrOk instead of the mrCancel the test
        // expects.
        for (QAbstractButton* b : std::initializer_list<QAbstractButton*>{btnHidden, btnDisabled})
            connect(b, &QPushButton::clicked, this, &QDialog::accept);
        // Connected for the same reason as the hidden button: a triggered action would show in the
        // result.
        connect(actHidden, &QAction::triggered, this, &QDialog::accept);
    }
    QLineEdit* edtName;
    QPushButton* btnOK;
    QPushButton* btnCancel;
    QPushButton* btnHidden;
    QPushButton* btnDisabled;
    QAction* actHidden;
    // Written by a script while it answers, and read after ShowModal has returned, when the dialog
    // is hidden again.
    bool VisibleWhenAnswered = false;
};

// A dialog that offers nothing to press but the title bar's close.
class TBareDialog : public QDialog {
    Q_OBJECT
public:
    TBareDialog() { setWindowTitle("Bare Dialog"); }
};

namespace {

// Runs action on the first modal window that comes up.
void WhenModalShows(std::function<void(QWidget*)> action)
{
    // Must be called before the call that opens the window, since that call blocks and the timer
    // fires inside its event loop. The timer has no parent and goes on looking every 10 ms until a
    // modal window appears. Whatever the action refers to must still exist by then.
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            // Stopped before the action runs, so that an action which runs an event loop is not
            // started again. deleteLater is used because the timer is still in the middle of its
            // own signal, and the function it calls must outlive this run.
            timer->stop();
            timer->deleteLater();
            action(w);
        }
    });
    timer->start(10);
}

TEST(Modal, MessagesGoToTheResponder)
{
    uitest::ModalResponder modal;
    // The expectations are used up in this order, one for each call below. The first needs the
    // exact text, the second a part of it, and an empty text accepts any message, here
    // "Overwrite?".
    modal.ExpectMessage("Delete the selected item?", ModalResult::mrYes)
        .ExpectMessageContaining("could not", ModalResult::mrOk)
        .ExpectMessage({}, ModalResult::mrYesToAll);
    EXPECT_EQ(ui::MessageDlg("Delete the selected item?", MsgDlgType::mtConfirmation, ui::mbYesNo),
              ModalResult::mrYes);
    EXPECT_EQ(ui::MessageDlg("The file could not be read.", MsgDlgType::mtError, MsgDlgBtn::mbOK),
              ModalResult::mrOk);
    EXPECT_EQ(ui::MessageDlg("Overwrite?", MsgDlgType::mtWarning, ui::mbYesAllNoAllCancel, 0, MsgDlgBtn::mbNo),
              ModalResult::mrYesToAll);
    ASSERT_EQ(modal.Asked().size(), 3u);
    EXPECT_EQ(modal.Asked()[0].Type, MsgDlgType::mtConfirmation);
    EXPECT_EQ(modal.Asked()[0].Buttons, ui::mbYesNo);
    EXPECT_EQ(modal.Asked()[1].Type, MsgDlgType::mtError);
    // Items lists the buttons in one set order, with NoToAll before YesToAll, which the comparison
    // depends on.
    EXPECT_EQ(modal.Asked()[2].Buttons.Items(),
              (QList<MsgDlgBtn>{MsgDlgBtn::mbYes, MsgDlgBtn::mbNo, MsgDlgBtn::mbCancel, MsgDlgBtn::mbNoToAll,
                                MsgDlgBtn::mbYesToAll}));
    // Done tells that no expectation is left over, so each of the three was used.
    EXPECT_TRUE(modal.Done());
}

TEST(Modal, DialogsAreFilledAndClosedByTheResponder)
{
    uitest::ModalResponder modal;
    // Five scripts for five showings of the same dialog: press a button, close with a given
    // result, reject, do nothing, and press the default button.
    modal.ExpectDialog<TTestDialog>([](TTestDialog& d) {
             d.VisibleWhenAnswered = d.isVisible() && d.edtName->isVisible();
             d.edtName->setText("typed");
             uitest::Press(d, "OK");
         })
        .ExpectDialog<TTestDialog>([](TTestDialog& d) { ui::CloseModal(d, ModalResult::mrRetry); })
        .RejectDialog("Test Dialog")
        .ExpectDialog("Test Dialog", [](QDialog&) {}) // left open
        .ExpectDialog<TTestDialog>();                 // its default button
    // One dialog is reused for all five showings, so each must leave it closed and ready to be
    // shown again.
    TTestDialog dlg;
    EXPECT_EQ(ui::ShowModal(dlg), ModalResult::mrOk);
    EXPECT_EQ(dlg.edtName->text(), "typed");
    // The flag was set inside the script, so the dialog and its edit were really on screen when
    // the answer was given.
    EXPECT_TRUE(dlg.VisibleWhenAnswered);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(ui::ShowModal(dlg), ModalResult::mrRetry);
    EXPECT_EQ(ui::ShowModal(dlg), ModalResult::mrCancel);
    // The fourth script closes nothing. ShowModal must still return, with mrCancel, rather than
    // wait for a user.
    EXPECT_EQ(ui::ShowModal(dlg), ModalResult::mrCancel);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(ui::ShowModal(dlg), ModalResult::mrOk);
    ASSERT_EQ(modal.Asked().size(), 5u);
    EXPECT_EQ(modal.Asked()[0].ClassName, "TTestDialog");
    EXPECT_EQ(modal.Asked()[0].Text, "Test Dialog");
}

// What a user cannot press is refused: the dialog stays as it was, and so
// closes cancelled, and the failure names what he could have pressed.
TEST(Modal, TheResponderRefusesToPressAHiddenOrDisabledButton)
{
    // Captions are given without the mnemonic sign: "Hidden" stands for the button "&Hidden". A
    // caption that exists but cannot be used and one that does not exist give different reasons.
    // The first text also lists the buttons that remain, OK and Cancel.
    const struct {
        const char* Caption;
        const char* Failure;
    } cases[] = {
        {"Hidden", "\"Hidden\" cannot be pressed in TTestDialog \"Test Dialog\" (it is hidden or disabled); the user could press: "
                   "OK, Cancel"},
        {"Disabled", "\"Disabled\" cannot be pressed in TTestDialog \"Test Dialog\" (it is hidden or disabled)"},
        {"Hidden action", "\"Hidden action\" cannot be pressed in TTestDialog \"Test Dialog\" (it is hidden or disabled)"},
        {"Apply", "\"Apply\" cannot be pressed in TTestDialog \"Test Dialog\" (there is no such button)"},
    };
    for (const auto& c : cases) {
        TTestDialog dlg;
        // Declared outside the macro so that it can be checked afterwards. The macro expects
        // exactly one failure, so a failing check inside would be counted along with the one under
        // test.
        ModalResult result = ModalResult::mrNone;
        // The failure only has to contain the given text, which is why the later cases can leave
        // out the list of buttons.
        EXPECT_NONFATAL_FAILURE(
            {
                uitest::ModalResponder modal;
                modal.ExpectDialog<TTestDialog>([&c](TTestDialog& d) { uitest::Press(d, c.Caption); });
                result = ui::ShowModal(dlg);
            },
            c.Failure);
        EXPECT_EQ(result, ModalResult::mrCancel) << c.Caption;
    }
    // ExpectDialog without a script presses the default button. The bare dialog has none, so this
    // is reported and the dialog ends as cancelled.
    EXPECT_NONFATAL_FAILURE(
        {
            uitest::ModalResponder modal;
            modal.ExpectDialog<TBareDialog>();
            TBareDialog bare;
            EXPECT_EQ(ui::ShowModal(bare), ModalResult::mrCancel);
        },
        "TBareDialog \"Bare Dialog\" has no default button to press");
    // Turned down without a Cancel: the user presses Esc.
    uitest::ModalResponder modal;
    modal.RejectDialog("Bare Dialog");
    TBareDialog bare;
    EXPECT_EQ(ui::ShowModal(bare), ModalResult::mrCancel);
    EXPECT_TRUE(modal.Done());
}

TEST(Modal, FileDialogsGoToTheResponder)
{
    uitest::ModalResponder modal;
    // The three answers are a path with the filter picked by the user, an empty path for a
    // cancelled dialog, and a folder.
    modal.ExpectFile("/tmp/letter.rtf", "Rich Text Files (*.RTF)").ExpectFile({}).ExpectFile("/tmp");
    const QString filter = ui::QtFileFilter("Rich Text Files (*.RTF)|*.RTF|Text Files (*.TXT)|*.TXT");
    QString selected;
    EXPECT_EQ(ui::GetOpenFileName(nullptr, "Open", "/home", filter, &selected), "/tmp/letter.rtf");
    // The filter named in the expectation comes back through the pointer, as if the user had
    // picked it in the list.
    EXPECT_EQ(selected, "Rich Text Files (*.RTF)");
    EXPECT_EQ(ui::GetSaveFileName(nullptr, "Save As", {}, filter), QString());
    EXPECT_EQ(ui::GetExistingDirectory(nullptr, "Folder"), "/tmp");
    ASSERT_EQ(modal.Asked().size(), 3u);
    EXPECT_EQ(modal.Asked()[0].File.Kind, ui::FileDialogKind::Open);
    EXPECT_EQ(modal.Asked()[0].File.Dir, "/home");
    // What is recorded is the filter in Qt form, with entries joined by two semicolons, because it
    // was converted before the call.
    EXPECT_EQ(modal.Asked()[0].File.Filter, "Rich Text Files (*.RTF);;Text Files (*.TXT)");
    EXPECT_EQ(modal.Asked()[1].File.Kind, ui::FileDialogKind::Save);
    EXPECT_EQ(modal.Asked()[2].File.Kind, ui::FileDialogKind::Directory);
}

TEST(Modal, InnerResponderWinsUntilItGoes)
{
    // No responder may be left over from another test, or the comparisons below would start from
    // the wrong one.
    EXPECT_EQ(ui::CurrentResponder(), nullptr);
    uitest::ModalResponder outer;
    outer.ExpectMessage("second", ModalResult::mrNo);
    {
        // The later responder takes over for the length of this block, and the one before it is
        // current again when the block ends. The message expected by the outer one stays unused
        // until then.
        uitest::ModalResponder inner;
        inner.ExpectMessage("first", ModalResult::mrYes);
        EXPECT_EQ(ui::CurrentResponder(), &inner);
        EXPECT_EQ(ui::MessageDlg("first", MsgDlgType::mtConfirmation, ui::mbYesNo), ModalResult::mrYes);
    }
    EXPECT_EQ(ui::CurrentResponder(), &outer);
    EXPECT_EQ(ui::MessageDlg("second", MsgDlgType::mtConfirmation, ui::mbYesNo), ModalResult::mrNo);
}

TEST(Modal, ScriptMismatchesFailTheTest)
{
    // A call with nothing expected is reported, yet it still returns mrCancel, so the code under
    // test goes on instead of blocking.
    EXPECT_NONFATAL_FAILURE(
        {
            uitest::ModalResponder modal;
            EXPECT_EQ(ui::MessageDlg("Surprise", MsgDlgType::mtWarning, MsgDlgBtn::mbOK), ModalResult::mrCancel);
        },
        "Unexpected message \"Surprise\"");
    EXPECT_NONFATAL_FAILURE(
        {
            uitest::ModalResponder modal;
            modal.ExpectMessage("Save changes?", ModalResult::mrYes);
            ui::MessageDlg("Discard changes?", MsgDlgType::mtConfirmation, ui::mbYesNo);
        },
        "Expected message \"Save changes?\", shown: message \"Discard changes?\"");
    // A dialog where a message was expected is a mismatch of kind. It is named by class and title,
    // and ends as cancelled.
    EXPECT_NONFATAL_FAILURE(
        {
            uitest::ModalResponder modal;
            modal.ExpectMessage("Save changes?", ModalResult::mrYes);
            TTestDialog dlg;
            EXPECT_EQ(ui::ShowModal(dlg), ModalResult::mrCancel);
        },
        "Expected message \"Save changes?\", shown: dialog TTestDialog \"Test Dialog\"");
    EXPECT_NONFATAL_FAILURE(
        {
            uitest::ModalResponder modal;
            modal.ExpectDialog<QFileDialog>();
            TTestDialog dlg;
            ui::ShowModal(dlg);
        },
        "Expected dialog of class QFileDialog, shown: dialog TTestDialog");
    // Expectations left over are reported when the responder is destroyed. It therefore has to
    // live inside this block, so that the failure falls within the macro.
    EXPECT_NONFATAL_FAILURE(
        {
            uitest::ModalResponder modal;
            modal.ExpectFile("/tmp/x");
        },
        "Expected but never shown: file dialog answered \"/tmp/x\"");
}

TEST(Modal, WithoutResponderTheRealWindowsAreShown)
{
    // With a responder in place no real window would need the timer, so the rest of the test makes
    // no sense unless there is none.
    ASSERT_EQ(ui::CurrentResponder(), nullptr);
    TTestDialog dlg;
    // Set up before ShowModal, which does not return until the window is closed.
    WhenModalShows([&dlg](QWidget* w) {
        EXPECT_EQ(w, &dlg);
        ui::CloseModal(dlg, ModalResult::mrIgnore);
    });
    EXPECT_EQ(ui::ShowModal(dlg), ModalResult::mrIgnore);

    QString title, text;
    QStringList captions;
    WhenModalShows([&](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        title = box->windowTitle();
        text = box->text();
        for (QAbstractButton* b : box->buttons())
            captions << b->text();
        // The order of the buttons in a message box depends on the platform, so the captions are
        // sorted before they are compared. The ampersand sorts before letters, which puts "&No"
        // and "&Yes" ahead of "Cancel".
        captions.sort();
        // Clicks the button found by its caption, so the result mrNo has to come from the real
        // button.
        for (QAbstractButton* b : box->buttons())
            if (b->text() == "&No")
                b->click();
    });
    EXPECT_EQ(ui::MessageDlg("Really?", MsgDlgType::mtConfirmation, ui::mbYesNoCancel), ModalResult::mrNo);
    EXPECT_EQ(title, "Confirm");
    EXPECT_EQ(text, "Really?");
    EXPECT_EQ(captions, (QStringList{"&No", "&Yes", "Cancel"}));

    // Closes the box without clicking a button, which must count as Cancel.
    WhenModalShows([](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), "Warning");
        box->reject(); // Escape
    });
    EXPECT_EQ(ui::MessageDlg("Careful", MsgDlgType::mtWarning, ui::mbOKCancel), ModalResult::mrCancel);

    WhenModalShows([](QWidget* w) {
        auto* fd = qobject_cast<QFileDialog*>(w);
        ASSERT_NE(fd, nullptr);
        EXPECT_EQ(fd->windowTitle(), "Open letter");
        fd->reject();
    });
    // Asks for Qt's own file dialog, a widget that the timer can find and reject; the platform's
    // own dialog could not be operated this way.
    EXPECT_EQ(ui::GetOpenFileName(nullptr, "Open letter", QDir::tempPath(), "Text Files (*.TXT)",
                                  nullptr, QFileDialog::DontUseNativeDialog),
              QString());
}

TEST(Modal, ResultsTitlesAndFilters)
{
    // QDialog knows just two codes, 1 for Accepted and 0 for Rejected, which become mrOk and
    // mrCancel. Other numbers are read as results of their own, such as 6 for mrYes, and those not
    // known here, 10 and 99, fall back to mrCancel.
    const std::pair<int, ModalResult> codes[] = {
        {QDialog::Accepted, ModalResult::mrOk}, {QDialog::Rejected, ModalResult::mrCancel},
        {2, ModalResult::mrCancel},             {6, ModalResult::mrYes},
        {8, ModalResult::mrClose},              {14, ModalResult::mrYesToAll},
        {10, ModalResult::mrCancel},            {99, ModalResult::mrCancel},
    };
    for (const auto& [code, result] : codes)
        EXPECT_EQ(ui::ModalResultOfCode(code), result) << code;
    EXPECT_EQ(ui::ModalResultName(ModalResult::mrNoToAll), "mrNoToAll");

    EXPECT_EQ(ui::MsgDlgTitle(MsgDlgType::mtWarning), "Warning");
    EXPECT_EQ(ui::MsgDlgTitle(MsgDlgType::mtError), "Error");
    EXPECT_EQ(ui::MsgDlgTitle(MsgDlgType::mtInformation), "Information");
    EXPECT_EQ(ui::MsgDlgTitle(MsgDlgType::mtConfirmation), "Confirm");

    // Input has descriptions and patterns separated by bars. A description that already shows its
    // pattern in brackets is kept as it is, semicolons included. One without, like "Images", gets
    // the pattern added with spaces in place of semicolons. Text already in Qt form passes through
    // unchanged.
    const std::pair<const char*, const char*> filters[] = {
        {"Rich Text Files (*.RTF)|*.RTF|Text Files (*.TXT)|*.TXT", "Rich Text Files (*.RTF);;Text Files (*.TXT)"},
        {"Excell files (*.xlsx)|*.xlsx", "Excell files (*.xlsx)"},
        {"Images|*.bmp;*.png", "Images (*.bmp *.png)"},
        {"CSV (*.csv;*.txt)|*.csv;*.txt", "CSV (*.csv;*.txt)"},
        {"Already Qt (*.txt);;All (*)", "Already Qt (*.txt);;All (*)"},
    };
    for (const auto& [in, out] : filters)
        EXPECT_EQ(ui::QtFileFilter(in), out) << in;
}

} // namespace

#include "test_ui_Modal.moc"
