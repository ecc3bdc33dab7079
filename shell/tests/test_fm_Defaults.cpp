// The settings windows over a fresh database: the settings row's write
// rules, the key lock, passwords sealed and write-only while every other
// value shows as stored, and the opening of the three maintenance windows
// from their menu rows.
#include "testing/FreshDatabase.h"
#include "core/session/un_CommandLine.h"
#include "core/controls/kvxWriteToFile.h"
#include "core/security/un_SecretBox.h"
#include "core/functions/un_HelperSeams.h"
#include "core/system/un_Paths.h"
#include "database/BackOfficeDatabase.h"
#include "dbengine/EmbeddedDriver.h"
#include "shell/lookups/fm_DBTableGenericEditor.h"
#include "shell/lookups/fm_Defaults.h"
#include "shell/startup/fm_Main.h"
#include "shell/lookups/fm_TaskSubCategories.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_DataGrid.h"
#include "testing/ui/ModalResponder.h"
#include "testing/ScopedHook.h"
#include "shell/frames/un_GridCellText.h"
#include "shell/startup/un_MainMenu.h"
#include "shell/base/un_SecureAction.h"
#include "shell/lookups/un_SettingsEditorInit.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Drives the settings windows as a user would and judges the outcome by what direct SQL then finds
// in dbo.Defaults. A window test searches the list, makes a row current, queues the answers for
// the coming dialog and only then sends the key that opens it, because the key press does not
// return until the dialog has closed. The fixture lays down four known rows and points the sealing
// key at a temporary folder. Two fixtures build on it: one moves the database into a file whose
// bytes can be searched, the other adds the main window and its registered forms.
class SettingsEditorTest : public OrvoDbTest {
protected:
    static void SetUpTestSuite()
    {
        // The test framework runs this once for each suite, ahead of the first SetUp. The derived
        // fixtures inherit it and are suites of their own, so within one process the registrations
        // are made again and have to bear that.
        RegisterBackOfficeDatabase();
        RegisterSettingsEditorDomainClasses();
    }
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        // The sealing key lives in the installation's settings, here a folder of the test's.
        ASSERT_TRUE(FKeyRoot.isValid());
        // The folder has to be the root before anything is sealed or opened, and the token holds
        // that override until TearDown.
        FRootToken = TOrvoPaths::SetRootForTests(FKeyRoot.path());
        // The IDs are given outright so that the tests can address a row even after its key is
        // renamed. The password goes in by plain SQL and so lies unsealed, which lets a test see
        // whether a save that leaves it alone really keeps the stored text.
        Db().ExecSQL(QStringLiteral("insert into dbo.Defaults (DefaultID, description, Value, Notes) values "
                                    "(101, 'SMTPUrl', 'smtp://mail.example', 'outgoing mail'), "
                                    "(102, 'Update/FtpPassword', 'hunter2', null), "
                                    "(103, 'duPRAVELO_UpdateSHA256', 'ab12cd', null), "
                                    "(104, 'SharedFolder', '/srv/share', null)"));
    }
    void TearDown() override
    {
        // The override ends here and not with the token's destructor, which runs only when the
        // fixture is destroyed, after the base has been taken down.
        FRootToken.Release();
        OrvoDbTest::TearDown();
    }
    QTemporaryDir FKeyRoot;
    rtl::TSeamToken FRootToken; // after the folder: goes before it
    // Every read through this seam answers with an empty string while the fixture lives, so a row
    // that a test writes, such as MinSearchLen_Defaults with 2, cannot come back through it and
    // change how the windows behave.
    orvotest::ScopedHook<decltype(THelperSeams::ReadSetting)> FNoSettings{THelperSeams::ReadSetting,
                                                                        [](const QString&) { return QString(); }};
    // The tests on Notes ask the result for isNull, since toString would give the same empty text
    // for NULL and for an empty string.
    QVariant Cell(const QString& SQL) { return Db().ExecSQLScalar(SQL); }

    // The list searched for Text in the Description column.
    std::unique_ptr<TfmViewDefaults> SearchedList(const QString& Text)
    {
        // The caller owns the window. Column and text are set before actRefresh, which searches
        // with them. The text may stand anywhere in the key: Ftp finds Update/FtpPassword, and a
        // lone % brings every row.
        std::unique_ptr<TfmViewDefaults> list(TfmBasic::Create<TfmViewDefaults>());
        list->show();
        list->SetSearchColumn(QStringLiteral("Description"));
        list->cboSearchText->setEditText(Text);
        list->actRefresh->Execute();
        return list;
    }
    // The list's row of a key made current.
    static void GoTo(TfmViewDefaults& List, const QString& Key)
    {
        // A fatal assertion leaves only this helper, not the test that called it. After a failure
        // here the test goes on with some other row current, so later failures may merely follow
        // from this one.
        ASSERT_TRUE(List.DataSource()->Locate(QStringLiteral("description"), Key)) << Key.toStdString();
    }
};

// The verdict rests on the key's name alone, whatever its case: Password, PWD and passwd count.
// Secret, Token, Key and the SHA names do not, and their values are shown as stored.
TEST(PasswordSettingKeys, AreToldByTheirNames)
{
    const struct {
        const char* Key;
        bool Password;
    } cases[] = {
        {"Update/FtpPassword", true},      {"SMTPPassword", true},  {"SMTP_PWD", true},        {"db_passwd", true},
        {"duPRAVELO_UpdateSHA256", false}, {"ClientSecret", false}, {"ApiToken", false},       {"LicenceKey", false},
        {"sha1_of_installer", false},      {"SMTPUrl", false},      {"SharedFolder", false},   {"DefaultCompanyID", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsPasswordDefaultKey(QLatin1String(c.Key)), c.Password) << c.Key;
    // The mask is eight asterisks even for the one-character value x, so it does not give away how
    // long the password is.
    EXPECT_EQ(DisplayedDefaultValue(QStringLiteral("FtpPassword"), QStringLiteral("x")), QStringLiteral("********"));
    EXPECT_EQ(DisplayedDefaultValue(QStringLiteral("FtpPassword"), QString()), QString()) << "nothing stored, nothing to hide";
    EXPECT_EQ(DisplayedDefaultValue(QStringLiteral("SMTPUrl"), QStringLiteral("x")), QStringLiteral("x"));
}

TEST_F(SettingsEditorTest, SettingsRowWritesOnlyChangesAndStoresEmptyNotesAsNull)
{
    // The first half writes back what is already stored. A setter that wrote without comparing
    // would take the dataset out of Browse, and the state check below would catch it.
    TOrvoDefault row;
    row.Load(101);
    EXPECT_EQ(row.GetDescription(), QStringLiteral("SMTPUrl"));
    EXPECT_EQ(row.GetNotes(), QStringLiteral("outgoing mail"));
    row.SetValue(QStringLiteral("smtp://mail.example"));
    row.SetDescription(QStringLiteral("SMTPUrl"));
    row.SetNotes(QStringLiteral("outgoing mail\r\n"));   // the memo's form of the same text
    EXPECT_EQ(row.GetDataSet()->State(), db::DataSetState::Browse) << "an unchanged text leaves the row alone";
    // Empty notes do count as a change from the stored text, and Save turns them into NULL, not
    // into an empty string.
    row.SetNotes(QString());
    row.Save();
    EXPECT_TRUE(Cell(QStringLiteral("select Notes from dbo.Defaults where DefaultID = 101")).isNull());
    EXPECT_EQ(Cell(QStringLiteral("select Value from dbo.Defaults where DefaultID = 101")).toString(), QStringLiteral("smtp://mail.example"));

    TOrvoDefault fresh;   // no validation: an empty value is saved as it is
    fresh.SetDescription(QStringLiteral("NewKey1"));
    fresh.Save();
    // A row not yet saved has no real ID, the edit window shows -1 for one, so a positive number
    // means that Save inserted the row and took over its key.
    ASSERT_GT(fresh.GetID(), 0);
    EXPECT_EQ(Cell(QStringLiteral("select count(*) from dbo.Defaults where description = 'NewKey1'")).toInt(), 1);
}

TEST_F(SettingsEditorTest, ListMasksPasswordsOnScreenAndInItsResultsFileAndShowsEveryOtherValue)
{
    auto list = SearchedList(QStringLiteral("%"));
    EXPECT_EQ(list->windowTitle(), QStringLiteral("View Defaults"));
    ASSERT_GE(list->DataSource()->RecordCount(), 4);
    // Collected by key, so the checks do not depend on the order in which the search returns the
    // rows.
    QMap<QString, QString> shown;
    ui::DataGrid* grid = list->dbgView;
    // Columns are looked up by field name, so moving or adding a grid column does not upset the
    // test.
    const int key = grid->ColumnOfField(QStringLiteral("description"));
    const int value = grid->ColumnOfField(QStringLiteral("Value"));
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        shown[GridCellText(grid, r, key)] = GridCellText(grid, r, value);
    EXPECT_EQ(shown[QStringLiteral("Update/FtpPassword")], QStringLiteral("********"));
    EXPECT_EQ(shown[QStringLiteral("duPRAVELO_UpdateSHA256")], QStringLiteral("ab12cd")) << "a checksum is no password";
    EXPECT_EQ(shown[QStringLiteral("SMTPUrl")], QStringLiteral("smtp://mail.example"));
    EXPECT_EQ(shown[QStringLiteral("SharedFolder")], QStringLiteral("/srv/share"));

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("results.txt"));
    // Options and file name are both in place before actSaveResults runs, as the action writes
    // with whatever they hold at that moment.
    list->WriteToFile->SetOptions(TWriteToFileOptions{TWriteToFileOption::optUseQuotes, TWriteToFileOption::optWriteResultsToFile});
    list->WriteToFile->SetFileName(file);
    list->actSaveResults->Execute();
    QFile written(file);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QString text = QString::fromLocal8Bit(written.readAll());
    // The password of row 102 is stored in clear here, so its absence from the file is owed to
    // masking at the time of writing and not to sealing.
    EXPECT_FALSE(text.contains(QStringLiteral("hunter2"))) << text.toStdString();
    // The quoted pair also fixes the layout: the key and its value are neighbouring columns,
    // parted by a comma without a space.
    EXPECT_TRUE(text.contains(QStringLiteral("\"duPRAVELO_UpdateSHA256\",\"ab12cd\"")));
    EXPECT_TRUE(text.contains(QStringLiteral("\"Update/FtpPassword\",\"********\"")));
    EXPECT_TRUE(text.contains(QStringLiteral("smtp://mail.example")));
}

TEST_F(SettingsEditorTest, EditFormLocksTheKeyOfAnExistingSettingUntilUnlocked)
{
    auto list = SearchedList(QStringLiteral("SMTP"));
    GoTo(*list, QStringLiteral("SMTPUrl"));
    uitest::ModalResponder modal;
    // The body runs while the dialog is open. It has to end by saving or closing, or the key press
    // that opened the dialog would not return.
    modal.ExpectDialog<TfmDefault>([](TfmDefault& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Default"));
        EXPECT_EQ(d.GetID(), 101);
        EXPECT_FALSE(d.edtDescription->isEnabled());
        EXPECT_FALSE(d.secaUnlockDescription->isChecked());
        EXPECT_TRUE(d.PopupMenu->actions().contains(d.secaUnlockDescription));
        EXPECT_GT(d.PopupMenu->actions().size(), 1) << "the standard edit items join the unlock item";
        EXPECT_EQ(d.edtValue->text(), QStringLiteral("smtp://mail.example"));
        EXPECT_EQ(d.memoNotes->toPlainText(), QStringLiteral("outgoing mail"));
        // Every activation flips the lock, whether by Execute or by trigger: the key is locked at
        // opening, open after this call, locked again after the trigger and open once more for the
        // renaming.
        d.secaUnlockDescription->Execute();
        EXPECT_TRUE(d.edtDescription->isEnabled());
        d.secaUnlockDescription->trigger();   // as from the key's menu
        EXPECT_FALSE(d.edtDescription->isEnabled());
        EXPECT_FALSE(d.secaUnlockDescription->isChecked());
        d.secaUnlockDescription->Execute();
        d.edtDescription->setText(QStringLiteral("SMTPServerUrl"));
        d.edtValue->setText(QStringLiteral("smtp://relay.example"));
        d.memoNotes->setPlainText(QString());
        d.actSave->Execute();
    });
    QTest::keyClick(list->dbgView, Qt::Key_Return);
    // Joining the columns lets one comparison cover both. In SQL a NULL on either side makes the
    // whole expression NULL, so a lost value would show as empty text. The row is found by its ID
    // because its key has just changed.
    EXPECT_EQ(Cell(QStringLiteral("select description || '=' || Value from dbo.Defaults where DefaultID = 101")).toString(),
              QStringLiteral("SMTPServerUrl=smtp://relay.example"));
    EXPECT_TRUE(Cell(QStringLiteral("select Notes from dbo.Defaults where DefaultID = 101")).isNull());

    // A setting that does not exist yet has no key to protect, so the dialog for ID -1 starts
    // unlocked, with the unlock item already checked.
    modal.ExpectDialog<TfmDefault>([](TfmDefault& d) {
        EXPECT_EQ(d.GetID(), -1);
        EXPECT_TRUE(d.edtDescription->isEnabled());
        EXPECT_TRUE(d.secaUnlockDescription->isChecked());
        EXPECT_EQ(d.actSave->GetSecurityID(), 49);
        d.edtDescription->setText(QStringLiteral("MinSearchLen_Defaults"));
        d.edtValue->setText(QStringLiteral("2"));
        d.actSave->Execute();
    });
    // The result is read by SQL and not from the list, which is still narrowed to SMTP, a text the
    // new key does not contain.
    QTest::keyClick(list->dbgView, Qt::Key_Insert);
    EXPECT_EQ(Cell(QStringLiteral("select Value from dbo.Defaults where description = 'MinSearchLen_Defaults'")).toString(),
              QStringLiteral("2"));
}

TEST_F(SettingsEditorTest, EditFormNeverShowsAStoredSecretAndReplacesItOnlyWhenRetyped)
{
    auto list = SearchedList(QStringLiteral("Ftp"));
    GoTo(*list, QStringLiteral("Update/FtpPassword"));
    uitest::ModalResponder modal;
    // The box starts empty with the mask only as its placeholder, so neither the secret nor the
    // asterisks can be taken for typed text. Saving the notes with the box untouched must leave
    // Value alone.
    modal.ExpectDialog<TfmDefault>([](TfmDefault& d) {
        EXPECT_TRUE(d.ValueMasked());
        EXPECT_EQ(d.edtValue->text(), QString());
        EXPECT_EQ(d.edtValue->placeholderText(), QStringLiteral("********"));
        EXPECT_EQ(d.edtValue->echoMode(), QLineEdit::Password);
        d.memoNotes->setPlainText(QStringLiteral("rotated yearly"));
        d.actSave->Execute();
    });
    QTest::keyClick(list->dbgView, Qt::Key_Return);
    // The value is still the clear text put in by SetUp: a password that is not retyped is not
    // sealed in passing either.
    EXPECT_EQ(Cell(QStringLiteral("select Value || '/' || Notes from dbo.Defaults where DefaultID = 102")).toString(),
              QStringLiteral("hunter2/rotated yearly\r\n"))
        << "saving other fields keeps the secret; a memo's lines end in CR LF";

    // Located anew, so the test does not depend on where the list stands after the dialog's save.
    GoTo(*list, QStringLiteral("Update/FtpPassword"));
    modal.ExpectDialog<TfmDefault>([](TfmDefault& d) {
        // Sent as key presses because these raise the line edit's textEdited signal, as a user's
        // typing does, while setText raises only textChanged.
        QTest::keyClicks(d.edtValue, QStringLiteral("n3w"));
        d.actSave->Execute();
    });
    QTest::keyClick(list->dbgView, Qt::Key_Return);
    // Kept for the end of the test, where the same sealed text must still be in the row.
    const QString stored = Cell(QStringLiteral("select Value from dbo.Defaults where DefaultID = 102")).toString();
    EXPECT_TRUE(TSecretBox::IsSealed(stored)) << stored.toStdString();
    EXPECT_EQ(TSecretBox::Open(stored), QStringLiteral("n3w"));

    // Typing and then emptying the box leaves the stored password; another
    // save sends it back sealed as it was, not sealed twice.
    GoTo(*list, QStringLiteral("Update/FtpPassword"));
    modal.ExpectDialog<TfmDefault>([](TfmDefault& d) {
        EXPECT_TRUE(d.ValueMasked());
        QTest::keyClicks(d.edtValue, QStringLiteral("x"));
        QTest::keyClick(d.edtValue, Qt::Key_Backspace);
        d.memoNotes->setPlainText(QStringLiteral("kept"));
        d.actSave->Execute();
    });
    QTest::keyClick(list->dbgView, Qt::Key_Return);
    // Compared in its sealed form. Opening it first would need to allow for a second layer, while
    // a value sealed twice simply differs from the text kept above.
    EXPECT_EQ(Cell(QStringLiteral("select Value from dbo.Defaults where DefaultID = 102")).toString(), stored);
}

TEST_F(SettingsEditorTest, EditFormShowsAndEditsAChecksumAsStored)
{
    auto list = SearchedList(QStringLiteral("SHA"));
    GoTo(*list, QStringLiteral("duPRAVELO_UpdateSHA256"));
    uitest::ModalResponder modal;
    // The counterpart of the password case: the box holds the stored text in normal echo, and the
    // new value reaches the table as typed, so it can be compared without opening it.
    modal.ExpectDialog<TfmDefault>([](TfmDefault& d) {
        EXPECT_FALSE(d.ValueMasked());
        EXPECT_EQ(d.edtValue->echoMode(), QLineEdit::Normal);
        EXPECT_EQ(d.edtValue->text(), QStringLiteral("ab12cd"));
        d.edtValue->setText(QStringLiteral("ef34"));
        d.actSave->Execute();
    });
    QTest::keyClick(list->dbgView, Qt::Key_Return);
    EXPECT_EQ(Cell(QStringLiteral("select Value from dbo.Defaults where DefaultID = 103")).toString(), QStringLiteral("ef34"));
}

// The settings kept in a database file, as the program keeps them.
class SettingsEditorFileTest : public SettingsEditorTest {
protected:
    void SetUp() override
    {
        SettingsEditorTest::SetUp();
        ASSERT_TRUE(FData.isValid());
        // The connection closes before its pool, and the pool before its definition is replaced.
        // The new definition carries the same name, so Db() opens the file without being told of
        // the change.
        Db().Close();
        auto& pools = db::ConnectionManager::Instance();
        pools.ClosePool(QString::fromLatin1(orvotest::PooledDefinitionName));
        // Database and Folder together give the path Settings.db in the temporary folder, the name
        // FileBytes puts together again.
        pools.AddConnectionDef(QString::fromLatin1(orvotest::PooledDefinitionName), QString::fromLatin1(dbengine::EmbeddedDriverId),
                               {QStringLiteral("Database=Settings"), QStringLiteral("Folder=") + FData.path(),
                                QStringLiteral("Pooled=True")});
        Db().Open();
    }
    // Every byte of the file and of its write-ahead log.
    QByteArray FileBytes() const
    {
        // A committed row may still be only in the write-ahead log, so looking at the main file
        // alone could miss a clear password. A file that does not open is passed over, which is
        // why the caller also checks that there are bytes and that the row's key is among them.
        QByteArray all;
        for (const char* suffix : {".db", ".db-wal"}) {
            QFile f(FData.filePath(QStringLiteral("Settings") + QLatin1String(suffix)));
            if (f.open(QIODevice::ReadOnly))
                all += f.readAll();
        }
        return all;
    }
    QTemporaryDir FData;
};

TEST_F(SettingsEditorFileTest, TheSmtpPasswordSavedThroughTheWindowIsNowhereInTheFileInClearText)
{
    const QString password = QStringLiteral("Tr1cky-SMTP-pass");
    auto list = SearchedList(QStringLiteral("%"));
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmDefault>([&](TfmDefault& d) {
        // The key is filled in first because the value box follows it: as soon as the name reads
        // as a password, the box hides what is typed, even for a row not yet saved.
        d.edtDescription->setText(QStringLiteral("SMTPPassword"));
        EXPECT_EQ(d.edtValue->echoMode(), QLineEdit::Password);
        QTest::keyClicks(d.edtValue, password);
        d.actSave->Execute();
    });
    QTest::keyClick(list->dbgView, Qt::Key_Insert);
    const QString stored = Cell(QStringLiteral("select Value from dbo.Defaults where description = 'SMTPPassword'")).toString();
    EXPECT_EQ(TSecretBox::Open(stored), password) << "the mail client opens what the window sealed";
    const QByteArray bytes = FileBytes();
    ASSERT_FALSE(bytes.isEmpty());
    // Without this check the two searches below would pass just as well on bytes that never held
    // the row.
    EXPECT_TRUE(bytes.contains(QByteArrayLiteral("SMTPPassword"))) << "the row is in the file";
    EXPECT_FALSE(bytes.contains(password.toUtf8()));
    // A password that was only encoded would get past the plain search, so its Base64 form is
    // looked for too.
    EXPECT_FALSE(bytes.contains(password.toUtf8().toBase64()));
    // The list is read again so that it holds the new row. Its cell must show the mask, not the
    // sealed text that is now stored.
    list->actRefresh->Execute();
    GoTo(*list, QStringLiteral("SMTPPassword"));
    ui::DataGrid* grid = list->dbgView;
    EXPECT_EQ(GridCellText(grid, grid->currentIndex().row(), grid->ColumnOfField(QStringLiteral("Value"))), QStringLiteral("********"));
}

// Adds the program's main window, so that the settings windows can be opened by form class as the
// menu does. The fixture owns the window and makes it last, once root, arguments and form classes
// are set.
class SettingsEditorMenuTest : public SettingsEditorTest {
protected:
    void SetUp() override
    {
        SettingsEditorTest::SetUp();
        ASSERT_TRUE(FRoot.isValid());
        // This token hides the base fixture's member of the same name. Both overrides are held at
        // once, and TearDown releases this one before the base releases its own.
        FRootToken = TOrvoPaths::SetRootForTests(FRoot.path());
        TCommandLine::SetArguments({QStringLiteral("-noversioncheck")});
        RegisterSettingsEditorForms();
        Main = new TfmMain;
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp: the window goes while its form classes,
        // arguments and root are still there. Unregistering the three classes keeps them from
        // reaching later tests in the same process.
        Main->FCloseWithoutWarning = true;
        delete Main;
        for (const char* name : {"TfmViewDefaults", "TfmViewTaskSubCategories", "TfmDBTableGenericEditor"})
            TfmMain::UnregisterFormClass(QLatin1String(name));
        TCommandLine::ResetArguments();
        FRootToken.Release();
        SettingsEditorTest::TearDown();
    }
    QTemporaryDir FRoot;
    rtl::TSeamToken FRootToken; // after the folder: goes before it
    // Reloading does nothing while the fixture lives, so making the main window does not call the
    // real routine.
    orvotest::ScopedHook<decltype(TfmMain::ReloadPermissionSet)> FNoReload{TfmMain::ReloadPermissionSet, [] {}};
    TfmMain* Main = nullptr;
};

TEST_F(SettingsEditorMenuTest, MenuRowsOpenTheRegisteredWindowsUnderTheirSecurityIDs)
{
    const struct {
        const char* FormClass;
        const char* Action;
        int SecurityID;
        const char* Caption;
    } rows[] = {
        {"TfmViewDefaults", "actMaintDefaults", 49, "View Defaults"},
        {"TfmViewTaskSubCategories", "actMaintTaskSubcategories", 144, "Task Subcategories"},
        {"TfmDBTableGenericEditor", "secaEditUtilityData", 459, "Common tables"},
    };
    for (const auto& r : rows) {
        const TMainMenuRow* row = nullptr;
        // The search does not stop at a match, so of two rows with one form class the later would
        // count. The pointer is used after the loop, so the rows have to outlive it.
        for (const TMainMenuRow& m : MainMenuRows())
            if (qstrcmp(m.FormClass, r.FormClass) == 0)
                row = &m;
        ASSERT_NE(row, nullptr) << r.FormClass;
        EXPECT_STREQ(row->Action, r.Action);
        EXPECT_EQ(row->SecurityID, r.SecurityID) << r.FormClass;
        // ShowForm knows the window only by its class name, so this also proves that
        // RegisterSettingsEditorForms registered the class under the name the menu row carries.
        QWidget* window = Main->ShowForm(QLatin1String(r.FormClass));
        ASSERT_NE(window, nullptr) << r.FormClass;
        EXPECT_EQ(window->windowTitle(), QLatin1String(r.Caption));
        EXPECT_EQ(Main->ShowForm(QLatin1String(r.FormClass)), window) << "a second opening brings the first to the front";
    }
}

} // namespace
