/*
 * Exercises the dialog and component that export the rows of a tree view to a delimited text file.
 * The fixture gives each test a temporary folder, a view of three rows with one selected, and a
 * writer that already knows the view and a file name. Two tests build the form straight from the
 * writer; the others call Execute, which runs the dialog modally. For those, the code that plays
 * the user is queued with the responder before Execute, and the results are read from the status
 * text and from the files on disk.
 */
#include "shell/dialogs/fm_WriteToFile.h"
#include "shell/frames/kvxLabelEditButton_X.h"
#include "core/domain/un_Exceptions.h"
#include "platform/rtl/StringList.h"
#include "testing/ui/ModalResponder.h"
#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeWidget>
#include "testing/ScopedHook.h"
#include <gtest/gtest.h>

namespace {

// The writer is declared after the view it points to, so it is destroyed first.
struct WriteToFileDialog : ::testing::Test {
    QTemporaryDir dir;
    QTreeWidget view;
    TkvxWriteToFile writer;
    void SetUp() override
    {
        RegisterWriteToFileForm();
        view.setHeaderLabels({"Name", "Code"});
        view.setSelectionMode(QAbstractItemView::ExtendedSelection);
        for (const char* name : {"a", "b", "c"}) {
            auto* row = new QTreeWidgetItem(&view);
            row->setText(0, name);
            row->setText(1, QString(name).toUpper());
        }
        // Row b is the whole selection, which makes an export of selected rows one data line
        // against three for the full view.
        view.topLevelItem(1)->setSelected(true);
        writer.SetWinControl(&view);
        writer.SetFileName(Path("out.txt"));
    }
    QString Path(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }
    // An unreadable or absent file yields a marker text, so a failed comparison tells it apart
    // from an empty file.
    static QByteArray Read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Clicking, rather than setting the checked state, also emits the clicked signal as a user's
    // press would. The ids are the enum values cast to int.
    static void Choose(QButtonGroup* group, int id) { group->button(id)->click(); }
};

} // namespace

TEST_F(WriteToFileDialog, DelimiterChoiceDrivesTheOtherEdit)
{
    TfmWriteToFile form(writer);
    EXPECT_EQ(form.windowTitle(), "Write records to disk");
    // The form is not shown in this test, so isVisible would be false for any control; isVisibleTo
    // asks whether the edit would appear along with the form.
    EXPECT_FALSE(form.edtOther->isVisibleTo(&form));
    EXPECT_EQ(form.GetDelimiter(), ",");
    Choose(form.rgDelimiterButtons, int(TDelimiter::dlOther));
    EXPECT_TRUE(form.edtOther->isVisibleTo(&form));
    // With "other" chosen the delimiter is the edit's text, still empty here.
    EXPECT_EQ(form.GetDelimiter(), "");
    Choose(form.rgDelimiterButtons, int(TDelimiter::dlTab));
    EXPECT_FALSE(form.edtOther->isVisibleTo(&form));
    EXPECT_EQ(form.GetDelimiter(), "\t");
    form.SetDelimiterType(TDelimiter::dlSemicolon);   // from code: as choosing it
    EXPECT_EQ(form.GetDelimiter(), ";");
    EXPECT_TRUE(form.chkBoxUseHeaders->isChecked());
    EXPECT_FALSE(form.chkWrap->isChecked());
}

TEST_F(WriteToFileDialog, SaveBoxNameIsKeptAsChosen)
{
    TfmWriteToFile form(writer);
    uitest::ModalResponder modal;
    // The answers are used in the order queued, one for each trigger of the action. The first has
    // an extension and keeps its upper case; the second has none.
    modal.ExpectFile(Path("Temp/Out.TXT"));
    modal.ExpectFile(Path("Report"));
    form.actFileNameSaveAs->trigger();
    EXPECT_EQ(form.GetFileName(), Path("Temp/Out.TXT"));
    EXPECT_EQ(modal.Asked().front().File.Caption, "Save As ...");
    form.actFileNameSaveAs->trigger();   // no extension: the default one
    EXPECT_EQ(form.GetFileName(), Path("Report.txt"));
}

TEST_F(WriteToFileDialog, WritesAgainWithOtherSettings)
{
    writer.SetOptions({TWriteToFileOption::optShowForm, TWriteToFileOption::optWriteResultsToFile,
                       TWriteToFileOption::optWriteHeaders});
    uitest::ModalResponder modal;
    QString firstStatus, secondStatus;
    modal.ExpectDialog<TfmWriteToFile>([&](TfmWriteToFile& form) {
        EXPECT_EQ(form.GetFileName(), Path("out.txt"));
        Choose(form.rgDelimiterButtons, int(TDelimiter::dlSemicolon));
        form.actWrite->trigger();
        // The dialog stays open after a write, which lets one run produce two files with different
        // settings.
        firstStatus = form.StatusText();
        EXPECT_EQ(Read(Path("out.txt")), "Name;Code\r\na;A\r\nb;B\r\nc;C\r\n");
        // The semicolon chosen before the first write still applies to the second, as the expected
        // text of sel.txt shows.
        form.SetFileName(Path("sel.txt"));
        Choose(form.rgWriteButtons, int(TSelection::slSelected));
        form.chkWrap->setChecked(true);
        form.actWrite->trigger();
        secondStatus = form.StatusText();
        form.actClose->trigger();
    });
    writer.Execute();
    // The header counts as a line: 1 + 3 rows gives 4, and 1 + the selected row b gives 2.
    EXPECT_EQ(firstStatus, "No. of lines created: 4");
    EXPECT_EQ(secondStatus, "No. of lines created: 2");
    // Wrapping quotes the header cells as well as the data, and the last line ends in CR LF too.
    EXPECT_EQ(Read(Path("sel.txt")), "\"Name\";\"Code\"\r\n\"b\";\"B\"\r\n");
    // The component keeps the settings last confirmed.
    EXPECT_EQ(writer.GetFileName(), Path("sel.txt"));
    EXPECT_EQ(writer.GetSelection(), TSelection::slSelected);
    EXPECT_EQ(writer.GetDelimiter(), ";");
}

TEST_F(WriteToFileDialog, FailureShowsInStatusBarAndErrorDialog)
{
    writer.SetOptions({TWriteToFileOption::optShowForm, TWriteToFileOption::optWriteResultsToFile});
    QString shown;
    // The hook catches the message that would otherwise be shown to the user. It captures shown by
    // reference, so that string is declared before it.
    orvotest::ScopedHook hook(EOrvoException::ShowExceptionHook,
                              [&](const std::exception& e) { shown = EOrvoException::ExceptionMessage(e); });
    uitest::ModalResponder modal;
    QString status;
    modal.ExpectDialog<TfmWriteToFile>([&](TfmWriteToFile& form) {
        // No folder named missing is created in the temporary folder, so the write fails on the
        // path.
        form.SetFileName(Path("missing/out.txt"));
        form.actWrite->trigger();
        status = form.StatusText();
        // A failed write leaves the dialog open, so the handler closes it to let Execute return.
        form.reject();
    });
    writer.Execute();
    EXPECT_EQ(status, "An error ocurred.");
    EXPECT_EQ(shown, "Please enter a valid Folder name.");
}

TEST_F(WriteToFileDialog, EscapeClosesWithoutWriting)
{
    writer.SetOptions({TWriteToFileOption::optShowForm, TWriteToFileOption::optWriteResultsToFile});
    uitest::ModalResponder modal;
    modal.ExpectDialog<TfmWriteToFile>([](TfmWriteToFile& form) {
        // Makes the form visible first, so that the check after Esc proves a change.
        form.show();
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(&form, &esc);
        EXPECT_FALSE(form.isVisible());
    });
    writer.Execute();
    // Writing to a file was enabled and a name was set, so its absence shows that nothing was
    // written on the way out.
    EXPECT_FALSE(QFile::exists(Path("out.txt")));
}
