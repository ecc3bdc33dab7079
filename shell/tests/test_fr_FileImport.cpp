// The delimited-file import frame and its window: how lines split into
// fields, what the tree shows after a load, the row interface callers use,
// and the window handing every row to its caller.
#include "shell/import/fm_FileImport.h"
#include "shell/import/fr_FileImport.h"
#include "testing/ui/ModalResponder.h"
#include "testing/ui/UserPress.h"
#include "shell/base/un_SecureAction.h"
#include "platform/rtl/Exception.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Follows delimited-file import from raw bytes to the rows a caller reads. The splitting and
// reading functions are checked alone first, then a frame made anew for each test loads temporary
// files, and last the window runs modally around that frame. Putting a name into the file edit
// loads the file at once, so tests choose the delimiter, columns and header tick before it. Rows
// are read back through Row(), whose result is good only until the next load.
struct SplitCase {
    const char* Line;
    char Delimiter;
    QStringList Fields;
};

TEST(FileImportSplit, StrictSplitRules)
{
    // A delimiter at the end gives one more empty field, so "a;b;" has three and ";" has two, but
    // an empty line has none at all. Quotes protect a delimiter, a doubled quote inside them
    // stands for one, and a quote left open runs to the end of the line. Spaces around fields are
    // kept.
    const SplitCase cases[] = {
        {"a;b;", ';', {"a", "b", ""}},
        {"\"x;y\";z", ';', {"x;y", "z"}},
        {" a ; b", ';', {" a ", " b"}},
        {"", ';', {}},
        {";", ';', {"", ""}},
        {"\"he said \"\"hi\"\"\";2", ';', {"he said \"hi\"", "2"}},
        {"\"open;to the end", ';', {"open;to the end"}},
        {"a\tb c\t", '\t', {"a", "b c", ""}},
        {"1|2|3", '|', {"1", "2", "3"}},
        {"a,b;c", ';', {"a,b", "c"}},
    };
    for (const SplitCase& c : cases)
        EXPECT_EQ(TfrFileImport::SplitLine(QString::fromUtf8(c.Line), QLatin1Char(c.Delimiter)), c.Fields) << c.Line;
}

TEST(FileImportSplit, LinesKeepTheirEncoding)
{
    QTemporaryDir dir;
    const QString ansi = dir.filePath(QStringLiteral("ansi.txt"));
    const QString utf8 = dir.filePath(QStringLiteral("utf8.txt"));
    QFile a(ansi), u(utf8);
    ASSERT_TRUE(a.open(QIODevice::WriteOnly) && u.open(QIODevice::WriteOnly));
    // Without a byte order mark the byte E9 is read as a single-byte é. The empty middle line must
    // survive as an empty string, and the last line counts although nothing ends it.
    a.write("Caf\xE9;1\r\n\r\nlast");
    // The byte order mark selects UTF-8 and must not end up in the first field. The literal is
    // broken after BF because the C of "Caf" is a hex digit and would otherwise be read as part of
    // the escape. The closing newline adds no third line.
    u.write("\xEF\xBB\xBF" "Caf\xC3\xA9;1\nx\n");
    // Closing flushes the buffered bytes; the reader opens the files by name and would otherwise
    // find them incomplete.
    a.close();
    u.close();
    EXPECT_EQ(TfrFileImport::ReadTextLines(ansi), (QStringList{QStringLiteral("Caf\u00e9;1"), QString(), QStringLiteral("last")}));
    EXPECT_EQ(TfrFileImport::ReadTextLines(utf8), (QStringList{QStringLiteral("Caf\u00e9;1"), QStringLiteral("x")}));
    // A missing file throws, so it can't be mistaken for an empty one.
    EXPECT_THROW(TfrFileImport::ReadTextLines(dir.filePath(QStringLiteral("missing.txt"))), rtl::Exception);
}

class FileImportFrameTest : public ::testing::Test {
protected:
    void SetUp() override { Frame = TfrBasic::Create<TfrFileImport>(); }
    // The frame goes before the fixture's members, so the temporary directory is still there for
    // as long as the frame lives.
    void TearDown() override { delete Frame; }

    // Each call takes the next number, import1.txt, import2.txt and so on, because QLineEdit
    // signals no change when it is given the text it already has. The file is closed when f goes
    // out of scope, so its content is on disk before the name reaches the caller.
    QString WriteFile(const QByteArray& Content)
    {
        const QString name = Dir.filePath(QStringLiteral("import%1.txt").arg(++FFiles));
        QFile f(name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Content);
        return name;
    }
    // findText gives -1 for a caption that isn't in the list, which would leave the box with
    // nothing chosen, so the caption must match exactly.
    void ChooseDelimiter(const QString& Caption) { Frame->cboDelimiter->setCurrentIndex(Frame->cboDelimiter->findText(Caption)); }
    // Fetches the row afresh on every call, so it can be used again after a reload, when an
    // earlier row interface would throw.
    QStringList Fields(int Row) const
    {
        const auto row = Frame->Row(Row);
        QStringList f;
        for (int i = 0; i < row->Count(); ++i)
            f << row->GetItem(i);
        return f;
    }

    QTemporaryDir Dir;
    TfrFileImport* Frame = nullptr;

private:
    int FFiles = 0;
};

TEST_F(FileImportFrameTest, DelimitersAndLoadCommand)
{
    QStringList captions;
    for (int i = 0; i < Frame->cboDelimiter->count(); ++i)
        captions << Frame->cboDelimiter->itemText(i);
    EXPECT_EQ(captions, (QStringList{"Semi-colon ;", "Comma ,", "Tab", "Pipe |", "Other"}));
    EXPECT_EQ(Frame->CurrentDelimiter(), QLatin1Char(';'));
    EXPECT_FALSE(Frame->secaLoadFile->isEnabled());   // no file yet

    ChooseDelimiter(QStringLiteral("Other"));
    // isHidden() reads the edit's own flag. The frame is never shown here, so isVisible() would be
    // false whatever the choice.
    EXPECT_FALSE(Frame->edOtherDelimiter->isHidden());
    EXPECT_EQ(Frame->CurrentDelimiter(), QLatin1Char(','));
    Frame->edOtherDelimiter->clear();
    // With "Other" chosen the delimiter is taken from the edit, which starts out with a comma; an
    // emptied edit falls back to '*', so there is always a delimiter to split by.
    EXPECT_EQ(Frame->CurrentDelimiter(), QLatin1Char('*'));
    Frame->edOtherDelimiter->setText(QStringLiteral("#"));
    EXPECT_EQ(Frame->CurrentDelimiter(), QLatin1Char('#'));
    ChooseDelimiter(QStringLiteral("Tab"));
    EXPECT_TRUE(Frame->edOtherDelimiter->isHidden());
}

TEST_F(FileImportFrameTest, TopPanelControlsCarryTheirNamesCaptionsAndTabOrder)
{
    struct Control {
        QWidget* Widget;
        const char* Name;  // "" for the controls that have none
        const char* Text;
        const char* Hint;
    };
    const Control controls[] = {
        {Frame->lblDelimiter, "", "Delimiter:", ""},
        {Frame->cboDelimiter, "cboDelimiter", "Semi-colon ;", ""},
        {Frame->edOtherDelimiter, "edOtherDelimiter", ",", ""},
        {Frame->Label1, "", "File name?", ""},
        {Frame->JvFilenameEdit, "JvFilenameEdit", "", ""},
        {Frame->btnBrowse, "", "...", "Browse"},
        {Frame->spbLoad, "spbLoad", "Reload", "Load"}, // the command's own caption
        {Frame->chkFirstRowHeaders, "chkFirstRowHeaders", "Headers is first row?", ""},
        {Frame->bbtOK, "bbtOK", "OK", ""},
        {Frame->bbtnClose, "bbtnClose", "Close", ""},
    };
    // Whatever isn't a button, label or line edit is taken to be a combo box without a check, so
    // another kind of control in the table needs its own branch here.
    const auto textOf = [](QWidget* W) {
        if (auto* b = qobject_cast<QAbstractButton*>(W))
            return b->text();
        if (auto* l = qobject_cast<QLabel*>(W))
            return l->text();
        if (auto* e = qobject_cast<QLineEdit*>(W))
            return e->text();
        return qobject_cast<QComboBox*>(W)->currentText();
    };
    for (const Control& c : controls) {
        ASSERT_NE(c.Widget, nullptr) << c.Text;
        EXPECT_EQ(c.Widget->objectName(), QLatin1String(c.Name)) << c.Text;
        EXPECT_EQ(textOf(c.Widget), QString::fromUtf8(c.Text)) << c.Name;
        EXPECT_EQ(c.Widget->toolTip(), QString::fromUtf8(c.Hint)) << c.Name;
        EXPECT_EQ(c.Widget->parentWidget(), Frame) << c.Name;
    }
    EXPECT_EQ(Frame->lblDelimiter->buddy(), Frame->cboDelimiter);
    EXPECT_EQ(Frame->Label1->buddy(), Frame->JvFilenameEdit);
    EXPECT_EQ(Frame->spbLoad->defaultAction(), Frame->secaLoadFile);
    EXPECT_TRUE(Frame->chkFirstRowHeaders->isChecked());
    // Visibility is asked relative to the frame, since nothing counts as visible on its own while
    // the frame is not on screen.
    EXPECT_FALSE(Frame->edOtherDelimiter->isVisibleTo(Frame)) << "shown only for \"Other\"";
    EXPECT_TRUE(Frame->JvFilenameEdit->isVisibleTo(Frame));

    // The panel above the tree, left to right.
    auto* column = qobject_cast<QBoxLayout*>(Frame->layout());
    ASSERT_NE(column, nullptr);
    ASSERT_NE(column->itemAt(0)->layout(), nullptr);
    // Index 1, as the delimiter's label takes the first place.
    EXPECT_EQ(column->itemAt(0)->layout()->indexOf(Frame->cboDelimiter), 1);
    EXPECT_EQ(column->itemAt(1)->widget(), Frame->AnElTree);

    // Tab follows the panel left to right.
    const QList<QWidget*> row{Frame->cboDelimiter,       Frame->JvFilenameEdit, Frame->btnBrowse, Frame->spbLoad,
                              Frame->chkFirstRowHeaders, Frame->bbtOK,          Frame->bbtnClose};
    QList<QWidget*> chain;
    QWidget* w = Frame->cboDelimiter;
    // The focus chain is a ring that also passes through widgets outside this list, such as
    // labels, so the walk keeps only the listed ones and ends when it is back at the start.
    do {
        if (row.contains(w))
            chain << w;
        w = w->nextInFocusChain();
    } while (w != Frame->cboDelimiter);
    EXPECT_EQ(chain, row);
}

TEST_F(FileImportFrameTest, TabFileLoadsWhenTheNameIsGiven)
{
    ChooseDelimiter(QStringLiteral("Tab"));
    Frame->SetColumns({QStringLiteral("Serial"), QStringLiteral("Account")});
    // The last line has a tab inside quotes, which must stay in the field: "SN\t2" is one field
    // and A2 the second.
    Frame->JvFilenameEdit->setText(WriteFile("Serial\tAccount\r\nSN 1\tA1\r\n\"SN\t2\"\tA2\r\n"));
    EXPECT_TRUE(Frame->secaLoadFile->isEnabled());
    // The header line is counted although it is hidden, so data rows start at index 1.
    ASSERT_EQ(Frame->RowCount(), 3);
    EXPECT_EQ(Fields(1), (QStringList{"SN 1", "A1"}));
    EXPECT_EQ(Fields(2), (QStringList{"SN\t2", "A2"}));
    EXPECT_TRUE(Frame->Row(0)->Hidden());
    EXPECT_TRUE(Frame->Row(1)->Checked());
    // Section 0 is the message column and has no name; the names given to SetColumns start at
    // section 1.
    EXPECT_EQ(Frame->AnElTree->SectionText(1), QStringLiteral("Serial"));
    EXPECT_EQ(Frame->AnElTree->SectionText(0), QString());
}

TEST_F(FileImportFrameTest, LongLinesAddHeaderSections)
{
    Frame->SetColumns({"A", "B", "C", "D", "E"});
    // Unticked before loading, so the first line is an ordinary visible row.
    Frame->chkFirstRowHeaders->setChecked(false);
    Frame->JvFilenameEdit->setText(WriteFile("1;2;3;4;5\n1;2;3;4;5;6;7\n"));
    // The message column and five named ones make six; the second line has seven fields, so 7 + 1
    // = 8 sections are needed.
    EXPECT_EQ(Frame->AnElTree->SectionCount(), 8);
    EXPECT_EQ(Frame->RowCount(), 2);
    EXPECT_FALSE(Frame->Row(0)->Hidden());
}

TEST_F(FileImportFrameTest, ALineOfManyFieldsGetsItsSectionsInOneChange)
{
    Frame->SetColumns({"Serial", "Account"});
    QStringList fields;
    for (int i = 0; i < 10000; ++i)
        fields << QStringLiteral("f%1").arg(i);
    int changes = 0;
    // Connected after SetColumns, so only the load is counted. Growing the header one section at a
    // time would raise this signal thousands of times for the long line; the load must do it in
    // one step.
    QObject::connect(Frame->AnElTree->header(), &QHeaderView::sectionCountChanged, [&changes] { ++changes; });
    Frame->chkFirstRowHeaders->setChecked(false);
    // Four lines: two fields, ten thousand fields, none, and one. The blank line remains a row
    // with no fields, so row indexes keep matching the file's lines.
    Frame->JvFilenameEdit->setText(WriteFile("a;b\n" + fields.join(u';').toUtf8() + "\n\nx\n"));
    EXPECT_EQ(changes, 1);
    ASSERT_EQ(Frame->AnElTree->SectionCount(), 10001);
    EXPECT_EQ(Frame->AnElTree->SectionText(0), QString());
    EXPECT_EQ(Frame->AnElTree->SectionText(1), QStringLiteral("Serial"));
    EXPECT_EQ(Frame->AnElTree->SectionText(2), QStringLiteral("Account"));
    // This section lies beyond the named columns. Its heading must be empty and not the section
    // number that Qt's models give by default.
    EXPECT_EQ(Frame->AnElTree->model()->headerData(10000, Qt::Horizontal).toString(), QString());
    ASSERT_EQ(Frame->RowCount(), 4);
    EXPECT_EQ(Fields(0), (QStringList{"a", "b"}));
    EXPECT_EQ(Fields(1), fields);
    EXPECT_EQ(Fields(2), QStringList());
    EXPECT_EQ(Fields(3), QStringList{"x"});

    // A shorter file keeps the sections and their names.
    Frame->JvFilenameEdit->setText(WriteFile("1;2;3\n"));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Frame->AnElTree->SectionCount(), 10001);
    EXPECT_EQ(Frame->AnElTree->SectionText(1), QStringLiteral("Serial"));
    EXPECT_EQ(Fields(0), (QStringList{"1", "2", "3"}));
}

TEST_F(FileImportFrameTest, HeaderLineHiddenOnlyWhileTicked)
{
    Frame->JvFilenameEdit->setText(WriteFile("h1;h2\nv1;v2\n"));
    ASSERT_EQ(Frame->AnElTree->SectionCount(), 3); // no columns named: the message column and two
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Frame->AnElTree->model()->headerData(i, Qt::Horizontal).toString(), QString()) << i;
    EXPECT_TRUE(Frame->Row(0)->Hidden());
    Frame->chkFirstRowHeaders->setChecked(false);
    EXPECT_FALSE(Frame->Row(0)->Hidden());
    // The tick changes only whether the first line shows. The count stays at 2 either way, so the
    // row numbers a caller holds don't shift.
    EXPECT_EQ(Frame->RowCount(), 2);
    Frame->chkFirstRowHeaders->setChecked(true);
    EXPECT_TRUE(Frame->Row(0)->Hidden());
    EXPECT_EQ(Frame->RowCount(), 2);
}

TEST_F(FileImportFrameTest, ErrorMarkAndRowAccess)
{
    Frame->JvFilenameEdit->setText(WriteFile("h\nv1;v2\n"));
    // Kept through the whole test, so that its end can show what happens to a row held across a
    // reload.
    const auto row = Frame->Row(1);
    // The cast is unchecked and relies on the frame filling its tree with this item class. The
    // pointer is not used again once the file is reloaded.
    auto* item = static_cast<TFileImportElTreeItem*>(Frame->AnElTree->TopItem(1));
    EXPECT_FALSE(Frame->HasError());
    row->SetError(QStringLiteral("Unknown serial"));
    EXPECT_TRUE(row->HasError());
    // One marked row is enough for the frame as a whole to report an error.
    EXPECT_TRUE(Frame->HasError());
    // The message is the item's own text, so it shows in column 0 and leaves the fields beside it
    // as they were.
    EXPECT_EQ(item->Text(), QStringLiteral("Unknown serial"));
    EXPECT_EQ(item->Color(), QColor(255, 0, 0));
    row->ClearError();
    EXPECT_EQ(item->data(0, Qt::ToolTipRole).toString(), QString());

    // A long message widens its column to read whole, and is the row's tip.
    const QString longMessage = QStringLiteral("All fields MUST be specified");
    row->SetError(longMessage);
    EXPECT_EQ(item->data(0, Qt::ToolTipRole).toString(), longMessage);
    // Called through the base class because QTreeView declares this method protected, while
    // QAbstractItemView has it public.
    EXPECT_GE(Frame->AnElTree->columnWidth(0), static_cast<const QAbstractItemView*>(Frame->AnElTree)->sizeHintForColumn(0));
    EXPECT_GE(Frame->AnElTree->columnWidth(0), Frame->AnElTree->fontMetrics().horizontalAdvance(longMessage));
    row->ClearError();
    EXPECT_FALSE(Frame->HasError());
    EXPECT_EQ(item->Text(), QString());
    EXPECT_EQ(item->Color(), QColor(0, 0, 0));

    row->SetItem(1, QStringLiteral("changed"));
    EXPECT_EQ(row->GetItem(1), QStringLiteral("changed"));
    // Fields are numbered from 0 and this line has two, so index 2 is the first one out of range;
    // the same holds for row 2 of two rows below.
    EXPECT_THROW(row->GetItem(2), rtl::EListError);
    EXPECT_THROW(Frame->Row(2), rtl::EListError);

    // A row handed out before a reload is gone afterwards, and says so.
    Frame->LoadFile();
    EXPECT_THROW(row->Count(), rtl::EListError);
}

// The frame rejects no row: short, long and fitting rows all reach the
// caller, unmarked, when the user presses OK.
TEST(FileImportWindow, OkHandsOnRowsOfEveryShapeUnmarked)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("f.csv"));
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Serial;Account\nS1;A1\nS2\nS3;A3;extra\n");
    f.close();
    std::unique_ptr<TfmFileImport> fm(TfmBasic::Create<TfmFileImport>());
    fm->SetColumns({QStringLiteral("Serial"), QStringLiteral("Account")});
    uitest::ModalResponder modal;
    // Registered before ShowModal, which returns only when the window closes; the steps run while
    // it is open.
    modal.ExpectDialog<TfmFileImport>([&name](TfmFileImport& Window) {
        // Giving the name loads the file, so the rows are there before OK is pressed.
        Window.frFileImport->JvFilenameEdit->setText(name);
        uitest::Press(Window, QStringLiteral("OK"));
    });
    EXPECT_EQ(fm->ShowModal(), ui::ModalResult::mrOk);
    // The header line is handed on as row 0, which puts the one-field line S2 at index 2 and the
    // three-field line at index 3. The rows can still be read after the window has closed.
    ASSERT_EQ(fm->RowCount(), 4);
    EXPECT_FALSE(fm->HasError());
    EXPECT_EQ(fm->Row(2)->Count(), 1);
    EXPECT_EQ(fm->Row(3)->Count(), 3);
}

TEST(FileImportWindow, TheCompletedFrameFillsTheWindowAndCloseEndsItWithClose)
{
    std::unique_ptr<TfmFileImport> fm(TfmBasic::Create<TfmFileImport>());
    ASSERT_NE(fm->frFileImport, nullptr);
    EXPECT_EQ(fm->findChild<TfrFileImport*>(QStringLiteral("frFileImport")), fm->frFileImport);
    EXPECT_EQ(fm->frFileImport->parentWidget(), fm.get());
    EXPECT_TRUE(fm->frFileImport->Constructed());
    ASSERT_NE(fm->layout(), nullptr);
    EXPECT_EQ(fm->layout()->contentsMargins(), QMargins(0, 0, 0, 0));
    EXPECT_EQ(fm->layout()->itemAt(0)->widget(), fm->frFileImport);

    uitest::ModalResponder modal;
    // The button belongs to the frame, yet it must end the window around it, with mrClose and not
    // the OK result.
    modal.ExpectDialog<TfmFileImport>([](TfmFileImport& Window) { Window.frFileImport->bbtnClose->click(); });
    EXPECT_EQ(fm->ShowModal(), ui::ModalResult::mrClose);
}

} // namespace
