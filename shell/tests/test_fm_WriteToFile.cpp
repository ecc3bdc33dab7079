/*
 * Checks the export of a tree widget's rows to a delimited text file, both through the dialog and
 * through the component that opens it. The fixture gives the component a three-row tree and a file
 * name in a temporary folder. Some tests build the form directly on the component and look at its
 * controls. The others queue a callback that plays the user and then call Execute, which runs the
 * callback while the dialog is open. Settings travel from the component into the form and, after a
 * confirmed write, back again.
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
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include "testing/ScopedHook.h"
#include "shell_form_checks.h"
#include <gtest/gtest.h>

namespace {

struct WriteToFileDialog : ::testing::Test {
    // The folder and the files in it are removed with the fixture, so no test sees the output of
    // another.
    QTemporaryDir dir;
    QTreeWidget view;
    // Declared after view, so it is destroyed first and never outlives the tree that it was given.
    TkvxWriteToFile writer;
    void SetUp() override
    {
        RegisterWriteToFileForm();
        view.setHeaderLabels({"Name", "Code"});
        view.setSelectionMode(QAbstractItemView::ExtendedSelection);
        for (const char* name : {"a", "b", "c"}) {
            // Passing the tree as parent appends the row and makes the tree its owner, so no
            // delete is needed.
            auto* row = new QTreeWidgetItem(&view);
            row->setText(0, name);
            row->setText(1, QString(name).toUpper());
        }
        // Only row b is selected, so an export of the selection has exactly one data line.
        view.topLevelItem(1)->setSelected(true);
        writer.SetWinControl(&view);
        writer.SetFileName(Path("out.txt"));
    }
    QString Path(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }
    // The file is opened without text translation, so the comparison sees the real "\r\n". The
    // mark "<missing>" keeps a file that cannot be opened apart from an empty one.
    static QByteArray Read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // A click is used so that the handlers of the button and its group run as they do for a user.
    // The id has to exist in the group, since the button is not checked for null.
    static void Choose(QButtonGroup* group, int id) { group->button(id)->click(); }
};

} // namespace

TEST_F(WriteToFileDialog, DelimiterChoiceDrivesTheOtherEdit)
{
    TfmWriteToFile form(writer);
    EXPECT_EQ(form.windowTitle(), "Write records to disk");
    // The form is never shown in this test, so isVisible would be false for every control.
    // isVisibleTo tells whether the box would appear along with the form.
    EXPECT_FALSE(form.edtOther->isVisibleTo(&form));
    EXPECT_EQ(form.GetDelimiter(), ",");
    Choose(form.rgDelimiterButtons, int(TDelimiter::dlOther));
    EXPECT_TRUE(form.edtOther->isVisibleTo(&form));
    // "Other" takes its delimiter from the edit box, which is still empty.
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
    // The two answers are used in the order they are queued, one for each save box. The folder
    // "Temp" need not exist, since nothing is written here.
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
        // The text is copied out now, because the checks after Execute can no longer rely on the
        // form.
        firstStatus = form.StatusText();
        // One header and three rows make the four lines counted in the status, and the last line
        // ends with a line break too.
        EXPECT_EQ(Read(Path("out.txt")), "Name;Code\r\na;A\r\nb;B\r\nc;C\r\n");
        form.SetFileName(Path("sel.txt"));
        // The header and row b make two lines. Wrapping puts quotes around the header fields as
        // well as the values.
        Choose(form.rgWriteButtons, int(TSelection::slSelected));
        form.chkWrap->setChecked(true);
        form.actWrite->trigger();
        secondStatus = form.StatusText();
        form.actClose->trigger();
    });
    writer.Execute();
    EXPECT_EQ(firstStatus, "No. of lines created: 4");
    EXPECT_EQ(secondStatus, "No. of lines created: 2");
    EXPECT_EQ(Read(Path("sel.txt")), "\"Name\";\"Code\"\r\n\"b\";\"B\"\r\n");
    // The component keeps the settings last confirmed.
    EXPECT_EQ(writer.GetFileName(), Path("sel.txt"));
    // The second write differed from the first in file, selection and wrapping. The component must
    // hold the later values, with the semicolon carried over from the first write.
    EXPECT_EQ(writer.GetSelection(), TSelection::slSelected);
    EXPECT_EQ(writer.GetDelimiter(), ";");
}

TEST_F(WriteToFileDialog, FailureShowsInStatusBarAndErrorDialog)
{
    writer.SetOptions({TWriteToFileOption::optShowForm, TWriteToFileOption::optWriteResultsToFile});
    QString shown;
    // Catches the text that would otherwise go to an error window. The hook is a local object, so
    // it stays in place until Execute has returned.
    orvotest::ScopedHook hook(EOrvoException::ShowExceptionHook,
                              [&](const std::exception& e) { shown = EOrvoException::ExceptionMessage(e); });
    uitest::ModalResponder modal;
    QString status;
    modal.ExpectDialog<TfmWriteToFile>([&](TfmWriteToFile& form) {
        // The folder "missing" was never created in the temporary directory, which is what makes
        // the write fail.
        form.SetFileName(Path("missing/out.txt"));
        form.actWrite->trigger();
        status = form.StatusText();
        // A failed write leaves the dialog open, so the callback closes it itself.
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
        // The form has to be visible first, or the check after the key press would hold without
        // Esc doing anything.
        form.show();
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // sendEvent delivers the key before it returns, so the result can be checked on the next
        // line.
        QApplication::sendEvent(&form, &esc);
        EXPECT_FALSE(form.isVisible());
    });
    writer.Execute();
    EXPECT_FALSE(QFile::exists(Path("out.txt")));
}

TEST_F(WriteToFileDialog, ControlsKeepTheirCaptionsPlacesAndTabOrder)
{
    TfmWriteToFile form(writer);
    // An empty name means that the control has no object name. The ampersand in a caption marks
    // the letter used as its keyboard shortcut.
    const struct {
        QObject* Control;
        const char* Name;
        const char* Caption;
    } controls[] = {
        {form.lebFileName, "lebFileName", ""},       {form.edtOther, "edtOther", ""},
        {form.rgDelimiterList, "", " &Delimiters "}, {form.rgWrite, "", " &Selection "},
        {form.chkBoxUseHeaders, "", "Put header columns in the file?"},
        {form.chkWrap, "", "Wrap each field in quotes?"},
        {form.StatusBar1, "", ""},
    };
    for (const auto& c : controls) {
        ASSERT_NE(c.Control, nullptr) << c.Caption << c.Name;
        EXPECT_EQ(c.Control->objectName(), QLatin1String(c.Name)) << c.Caption;
        EXPECT_EQ(CaptionOf(c.Control), QLatin1String(c.Caption)) << c.Name;
        // Shows that the control sits somewhere below the form in the object tree, so it is
        // destroyed along with it.
        EXPECT_TRUE(form.findChildren<QObject*>().contains(c.Control)) << c.Caption << c.Name;
    }
    EXPECT_EQ(form.lebFileName->LabelControl().GetCaption(), "FileName: ");
    EXPECT_EQ(form.lebFileName->ButtonControl().GetCaption(), "...");
    EXPECT_FALSE(form.lebFileName->EditControl().GetReadOnly());
    EXPECT_EQ(form.lebFileName->EditControl().GetWidth(), 300);
    EXPECT_EQ(form.edtOther->maximumWidth(), 40);
    EXPECT_FALSE(form.StatusBar1->isSizeGripEnabled());
    // With this constraint the dialog keeps the size its layout asks for and cannot be resized by
    // the user.
    EXPECT_EQ(form.layout()->sizeConstraint(), QLayout::SetFixedSize);

    // The delimiters in two columns read down, the selections in one; each
    // button answers with the value it stands for.
    auto* grid = qobject_cast<QGridLayout*>(form.rgDelimiterList->layout());
    ASSERT_NE(grid, nullptr);
    // Five buttons filled downwards put Comma, Dash and Other in the first column, and Semicolon
    // and Tab in the second. The button ids are the enumeration values, so the checked id can be
    // turned straight into a delimiter.
    const struct {
        TDelimiter Value;
        const char* Caption;
        int Row, Column;
    } delimiters[] = {{TDelimiter::dlComma, "Comma", 0, 0},     {TDelimiter::dlDash, "Dash", 1, 0},
                      {TDelimiter::dlOther, "Other", 2, 0},     {TDelimiter::dlSemicolon, "Semicolon", 0, 1},
                      {TDelimiter::dlTab, "Tab", 1, 1}};
    for (const auto& d : delimiters) {
        QAbstractButton* b = form.rgDelimiterButtons->button(int(d.Value));
        ASSERT_NE(b, nullptr) << d.Caption;
        EXPECT_EQ(b->text(), QLatin1String(d.Caption));
        EXPECT_EQ(b->parentWidget(), form.rgDelimiterList) << d.Caption;
        ASSERT_NE(grid->itemAtPosition(d.Row, d.Column), nullptr) << d.Caption;
        EXPECT_EQ(grid->itemAtPosition(d.Row, d.Column)->widget(), b) << d.Caption;
    }
    const char* selections[] = {"All", "Current", "Selected", "Not Selected"};
    // The ids 0 to 3 are also the positions in the layout, so reordering the captions would change
    // what each id selects.
    for (int i = 0; i < 4; ++i) {
        QAbstractButton* b = form.rgWriteButtons->button(i);
        ASSERT_NE(b, nullptr) << selections[i];
        EXPECT_EQ(b->text(), QLatin1String(selections[i]));
        EXPECT_EQ(form.rgWrite->layout()->itemAt(i)->widget(), b);
    }
    EXPECT_TRUE(form.rgDelimiterButtons->button(int(TDelimiter::dlComma))->isChecked());
    EXPECT_TRUE(form.rgWriteButtons->button(int(TSelection::slAll))->isChecked());

    // Tool bar on top, status bar at the bottom, the body between with its own margins.
    form.show();
    // Qt may put off laying out the children. Activating the layout settles it now, so the
    // positions read next are final.
    form.layout()->activate();
    auto* toolBar = form.findChild<QToolBar*>();
    ASSERT_NE(toolBar, nullptr);
    EXPECT_EQ(toolBar->geometry().top(), 0);
    EXPECT_EQ(form.StatusBar1->geometry().bottom(), form.rect().bottom());
    EXPECT_EQ(form.lebFileName->x(), 8);
    // QRect::right is the last column inside the rectangle, and the form's last column is width -
    // 1. In a form 400 wide, an edit from x 8 with a width of 384 has its right at 391, and 399 -
    // 391 gives the margin of 8.
    EXPECT_EQ(form.width() - 1 - form.lebFileName->geometry().right(), 8);
    // The other delimiter's box sits level with the bottom of the delimiters.
    form.rgDelimiterButtons->button(int(TDelimiter::dlOther))->click();
    // The click has made the edit box visible, which changes the layout, so it is settled again
    // before the box is measured.
    form.layout()->activate();
    EXPECT_EQ(form.edtOther->geometry().bottom(), form.rgDelimiterList->geometry().bottom());
    EXPECT_GT(form.edtOther->x(), form.rgDelimiterList->geometry().right());
    EXPECT_LT(form.edtOther->geometry().right(), form.rgWrite->x());

    // The file name control is made up of several widgets, and the tab key stops at the edit and
    // the button inside it.
    QWidget* fileEdit = form.lebFileName->findChild<QLineEdit*>();
    QWidget* fileButton = form.lebFileName->findChild<QToolButton*>();
    // Each button group is represented by its first button. The box for the other delimiter comes
    // between the two groups, as it does on the form.
    const QList<QWidget*> order{fileEdit,
                                fileButton,
                                form.rgDelimiterButtons->button(int(TDelimiter::dlComma)),
                                form.edtOther,
                                form.rgWriteButtons->button(int(TSelection::slAll)),
                                form.chkBoxUseHeaders,
                                form.chkWrap};
    EXPECT_EQ(TabOrderOf(order), order);
}
