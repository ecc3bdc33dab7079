/*
 * Checks how rows of list views, grids and trees become delimited lines and text files, by
 * comparing them with exact text. A test hands a control to the exporter, sets its options and
 * then either fills the lines in memory or executes, which fills them first and afterwards checks
 * the folder, asks about an existing file and writes. Settings stay on the one exporter of a test,
 * so later steps build on earlier ones. A new exporter has all its options on and opens a dialog
 * when executed, so tests that want no dialog set the options first.
 */
#include "core/controls/kvxWriteToFile.h"
#include "platform/data/DataDriver.h"
#include "platform/data/DataSet.h"
#include "platform/data/RowStore.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/ui_DataGrid.h"
#include "platform/ui/ui_GridTree.h"
#include "platform/ui/ui_TreeControl.h"
#include "testing/ui/ModalResponder.h"
#include <QFile>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

using Opt = TWriteToFileOption;

QStringList LinesOf(const TkvxWriteToFile& w)
{
    return w.StringList() ? w.StringList()->ToQStringList() : QStringList();
}

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

struct WriteToFileTest : ::testing::Test {
    QTemporaryDir dir;
    TkvxWriteToFile w;
    QString Path(const QString& name) const { return dir.path() + QLatin1Char('/') + name; }
};

// A list view with the header Name / Code / City and one row A / B / C.
struct ListViewCase : WriteToFileTest {
    QTreeWidget view;
    void SetUp() override
    {
        view.setHeaderLabels({"Name", "Code", "City"});
        auto* row = new QTreeWidgetItem(&view);
        row->setText(0, "A");
        row->setText(1, "B");
        row->setText(2, "C");
        w.SetWinControl(&view);
    }
};

// Serves the rows from memory: Execute hands them over as the only result set, so Rows has to be
// filled before Open is called.
class MemoryDataSet : public db::DataSet {
public:
    db::RowStore Rows;
protected:
    void Execute(db::CommandResult& result) override { result.ResultSets.push_back(Rows); }
};

} // namespace

TEST_F(ListViewCase, DelimitersAndQuotesAsConfigured)
{
    struct Case {
        TWriteToFileOptions Options;
        TDelimiter Type;
        QString Other;
        QString Row;
        const char* Why;
    } cases[] = {
        {{}, TDelimiter::dlSemicolon, {}, "A;B;C", "plain semicolon"},
        {{Opt::optUseQuotes}, TDelimiter::dlComma, {}, "\"A\",\"B\",\"C\"", "quoted comma"},
        {{}, TDelimiter::dlTab, {}, "A\tB\tC", "tab"},
        {{}, TDelimiter::dlDash, {}, "A-B-C", "dash"},
        {{}, TDelimiter::dlOther, "::", "A::B::C", "two-character delimiter cut off completely"},
        {{}, TDelimiter::dlOther, "", "ABC", "empty other delimiter"},
    };
    for (const Case& c : cases) {
        w.SetOptions(c.Options);
        w.SetDelimiterType(c.Type);
        // The named types bring their own character; only dlOther takes the text given to
        // SetDelimiter, which may have two characters or none.
        if (c.Type == TDelimiter::dlOther)
            w.SetDelimiter(c.Other);
        EXPECT_EQ(w.FillLines(), 1) << c.Why;
        EXPECT_EQ(LinesOf(w), QStringList{c.Row}) << c.Why;
    }
}

TEST_F(ListViewCase, HeaderLineAndUnescapedValues)
{
    // Quotes and the comma inside the value are passed on as they are, not doubled or masked, so
    // the middle value comes out as "say "hi", ok".
    view.topLevelItem(0)->setText(1, "say \"hi\", ok");
    w.SetOptions({Opt::optUseQuotes, Opt::optWriteHeaders});
    w.FillLines();
    EXPECT_EQ(LinesOf(w), (QStringList{"\"Name\",\"Code\",\"City\"", "\"A\",\"say \"hi\", ok\",\"C\""}));
}

TEST_F(ListViewCase, SelectionOfRows)
{
    auto* second = new QTreeWidgetItem(&view);
    second->setText(0, "X");
    view.setSelectionMode(QAbstractItemView::ExtendedSelection);
    second->setSelected(true);
    // NoUpdate moves the current item without touching the selection. The first row is then
    // current and the second selected, so the two modes cannot be confused.
    view.setCurrentItem(view.topLevelItem(0), 0, QItemSelectionModel::NoUpdate);
    w.SetOptions({});
    w.SetDelimiterType(TDelimiter::dlSemicolon);
    const struct {
        TSelection Sel;
        QStringList Rows;
    } cases[] = {
        {TSelection::slAll, {"A;B;C", "X;;"}},
        {TSelection::slCurrent, {"A;B;C"}},
        {TSelection::slSelected, {"X;;"}},
        {TSelection::slNotSelected, {"A;B;C"}},
    };
    for (const auto& c : cases) {
        w.SetSelection(c.Sel);
        w.FillLines();
        EXPECT_EQ(LinesOf(w), c.Rows) << int(c.Sel);
    }
}

TEST_F(ListViewCase, FileIsAnsiWithCrLfAndNoByteOrderMark)
{
    // Both characters lie outside ASCII: in Windows code page 1252 é is the one byte E9 and € the
    // one byte 80, where UTF-8 would take two and three.
    view.topLevelItem(0)->setText(2, QString::fromUtf8("Café €5"));
    w.SetOptions({Opt::optWriteResultsToFile, Opt::optWriteHeaders});
    w.SetDelimiterType(TDelimiter::dlSemicolon);
    w.SetFileName(Path("Out.TXT"));
    w.Execute();
    EXPECT_EQ(w.Count(), 2);
    // The literal is split after \x80 because a hex escape takes every hex digit that follows and
    // would swallow the 5.
    EXPECT_EQ(ReadAll(Path("Out.TXT")), QByteArray("Name;Code;City\r\nA;B;Caf\xE9 \x80" "5\r\n"));
}

TEST_F(ListViewCase, MissingFolderRaisesAndKeepsLines)
{
    w.SetOptions({Opt::optWriteResultsToFile});
    // A folder that does not exist and a name without any folder are refused alike. The lines are
    // filled before the folder is checked, so they are still there after the error.
    for (const QString& name : {Path("nowhere/out.txt"), QString("out.txt")}) {
        w.SetFileName(name);
        try {
            w.Execute();
            ADD_FAILURE() << "no error for " << name.toStdString();
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message(), "Please enter a valid Folder name.");
        }
        EXPECT_EQ(LinesOf(w), QStringList{"A,B,C"});
    }
    EXPECT_FALSE(QFile::exists(Path("nowhere/out.txt")));
}

TEST_F(ListViewCase, OverwriteOnlyWhenAnsweredYes)
{
    const QString path = Path("old.txt");
    w.SetOptions({Opt::optWriteResultsToFile});
    w.SetFileName(path);
    const QString question = "File '" + path + "'\ralready exists. Overwrite?";
    for (ui::ModalResult answer : {ui::ModalResult::mrNo, ui::ModalResult::mrCancel}) {
        WriteBytes(path, "old");
        uitest::ModalResponder modal;
        modal.ExpectMessage(question, answer);
        w.Execute();
        EXPECT_EQ(ReadAll(path), "old");
        EXPECT_EQ(LinesOf(w), QStringList{"A,B,C"});
    }
    uitest::ModalResponder modal;
    modal.ExpectMessage(question, ui::ModalResult::mrYes);
    w.Execute();
    EXPECT_EQ(ReadAll(path), "A,B,C\r\n");
}

TEST_F(ListViewCase, ExecutingHandlerChangesLinesOrAbortsSilently)
{
    w.SetOptions({Opt::optWriteResultsToFile, Opt::optWriteHeaders});
    w.SetFileName(Path("ev.txt"));
    QList<int> counts;
    // The handler gets the number of lines stored so far and may change the line through its
    // reference before it is stored.
    w.OnExecuting = [&](QObject*, int count, QString& line, bool&) {
        counts << count;
        line += "!";
    };
    w.Execute();
    EXPECT_EQ(counts, QList<int>{1});   // the header line is stored before
    EXPECT_EQ(ReadAll(Path("ev.txt")), "Name,Code,City\r\nA,B,C!\r\n");

    w.SetFileName(Path("aborted.txt"));
    w.OnExecuting = [](QObject*, int, QString&, bool& abort) { abort = true; };
    EXPECT_THROW(w.Execute(), rtl::EAbort);
    EXPECT_FALSE(QFile::exists(Path("aborted.txt")));
}

TEST_F(ListViewCase, ControlAndSelectionTypeChecks)
{
    QWidget plain;
    try {
        w.SetWinControl(&plain);
        ADD_FAILURE();
    } catch (const EInvalidWinControl& e) {
        EXPECT_EQ(e.Message(), "Control must be derived from:\rTListView,\rTDBGrid \rTStringGrid\r or TElTree");
    }
    EXPECT_EQ(w.GetWinControl(), &view);
    try {
        // No item has a checkbox yet, so lvtChecked is refused and the former type stays; once the
        // item can be checked the same call passes.
        w.SetListViewSelectionType(TListViewSelectionType::lvtChecked);
        ADD_FAILURE();
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Error -- setting list view selection type as lvtChecked,\r"
                               "but list view is not set to show checkboxes.");
    }
    EXPECT_EQ(w.GetListViewSelectionType(), TListViewSelectionType::lvtSelection);

    view.topLevelItem(0)->setFlags(view.topLevelItem(0)->flags() | Qt::ItemIsUserCheckable);
    view.topLevelItem(0)->setCheckState(0, Qt::Checked);
    w.SetListViewSelectionType(TListViewSelectionType::lvtChecked);
    w.SetOptions({});
    // With lvtChecked, selected means checked: the row is written though it is not highlighted in
    // the view.
    w.SetSelection(TSelection::slSelected);
    w.FillLines();
    EXPECT_EQ(LinesOf(w), QStringList{"A,B,C"});
}

TEST_F(WriteToFileTest, StringGridHasNoHeaderAndNoSelectedRows)
{
    QTableWidget grid(2, 2);
    grid.setHorizontalHeaderLabels({"H1", "H2"});
    grid.setItem(0, 0, new QTableWidgetItem("a"));
    grid.setItem(1, 1, new QTableWidgetItem("d"));
    grid.setCurrentCell(1, 0);
    w.SetWinControl(&grid);
    // Headers are asked for, but a string grid writes none: H1 and H2 do not appear in the file.
    w.SetOptions({Opt::optWriteHeaders, Opt::optWriteResultsToFile});
    w.SetFileName(Path("grid.txt"));
    w.SetSelection(TSelection::slSelected);
    w.Execute();
    // No row qualifies, so Execute makes no file at all instead of an empty one.
    EXPECT_EQ(w.Count(), 0);
    EXPECT_FALSE(QFile::exists(Path("grid.txt")));
    w.SetSelection(TSelection::slAll);
    w.Execute();
    EXPECT_EQ(ReadAll(Path("grid.txt")), "a,\r\n,d\r\n");
    w.SetOptions({});
    w.SetSelection(TSelection::slCurrent);
    w.FillLines();
    EXPECT_EQ(LinesOf(w), QStringList{",d"});
}

TEST_F(WriteToFileTest, DataGridCurrentSelectedAndNotSelected)
{
    MemoryDataSet ds;
    std::vector<db::ColumnDesc> cols(2);
    cols[0].Name = "ID";
    cols[0].Type = db::FieldType::Integer;
    cols[1].Name = "Name";
    cols[1].Type = db::FieldType::String;
    ds.Rows = db::RowStore(cols);
    for (int i = 0; i < 4; ++i) {
        const int r = ds.Rows.AppendRow();
        ds.Rows.SetInt(r, 0, i);
        ds.Rows.SetText(r, 1, QStringLiteral("n%1").arg(i));
    }
    ds.Open();
    ui::DataGrid grid;
    grid.SetDataSet(&ds);
    grid.SetMultiSelect(true);
    // Record numbers start at 1 and SelectRow counts from 0: record 3 is the row with ID 2, while
    // the selected rows 0 and 3 hold the IDs 0 and 3.
    ds.SetRecNo(3);
    grid.SelectRow(0, true);
    grid.SelectRow(3, true);
    ASSERT_EQ(grid.SelectedRows(), (std::vector<int>{0, 3}));
    w.SetWinControl(&grid);
    w.SetOptions({Opt::optWriteHeaders});
    w.SetSelection(TSelection::slCurrent);
    w.FillLines();
    EXPECT_EQ(LinesOf(w), (QStringList{"ID,Name", "2,n2"}));
    EXPECT_EQ(ds.RecNo(), 3);
    w.SetSelection(TSelection::slSelected);
    w.FillLines();
    EXPECT_EQ(LinesOf(w), (QStringList{"ID,Name", "0,n0", "3,n3"}));
    w.SetSelection(TSelection::slNotSelected);
    w.FillLines();
    EXPECT_EQ(LinesOf(w), (QStringList{"ID,Name", "1,n1", "2,n2"}));
    EXPECT_EQ(ds.RecNo(), 3);
    EXPECT_EQ(grid.SelectedRows(), (std::vector<int>{0, 3}));   // the user's selection survives

    // A hidden field is written only when the window made it a column of its own.
    grid.SetColumnVisible(0, false);
    w.SetSelection(TSelection::slCurrent);
    w.FillLines();
    EXPECT_EQ(LinesOf(w), (QStringList{"Name", "n2"}));
    // A title of its own makes the hidden column count as set up by the window, so its field is
    // written again under that title.
    grid.SetColumnTitle(0, QStringLiteral("Number"));
    w.FillLines();
    EXPECT_EQ(LinesOf(w), (QStringList{"Number,Name", "2,n2"}));
    grid.SetDataSet(nullptr);
}

TEST_F(WriteToFileTest, TreeWritesEveryColumnTextAndAllSections)
{
    ui::TreeControl tree;
    tree.SetSections({"Name", "<b>Code</b>", "Hidden"});
    // Hiding the section does not keep it out of the file, and neither does hiding the child row
    // below.
    tree.SetSectionVisible(2, false);
    ui::TreeItem* top = tree.AddItem();
    top->SetText("<i>Top</i>");
    // With the item's own text this makes four values for three sections; all are written, while
    // the child without column texts gives a single value and no trailing delimiters.
    top->SetColumnTexts({"1", "x", "extra"});
    ui::TreeItem* child = tree.AddItem(top);
    child->SetText("Child");
    child->SetHidden(true);
    w.SetWinControl(&tree);
    w.SetOptions({Opt::optWriteHeaders});
    w.FillLines();
    EXPECT_EQ(LinesOf(w), (QStringList{"Name,<b>Code</b>,Hidden", "<i>Top</i>,1,x,extra", "Child"}));
}

TEST_F(WriteToFileTest, GridTreeCheckCellsAndHtmlMarkup)
{
    ui::GridTreeControl tree;
    // The tags go and nothing takes the place of the line break, so the title becomes LineName.
    // The plain tree control, by contrast, kept its markup.
    tree.AddColumn("<html>Line<br />Name</html>");
    tree.AddColumn("Active", 80, ui::EditorKind::CheckBox);
    const Qt::CheckState states[] = {Qt::Checked, Qt::Unchecked, Qt::PartiallyChecked};
    for (Qt::CheckState s : states) {
        ui::GridRow* row = tree.AddRow();
        row->SetCellText(0, "<html><b>r</b></html>");
        row->Cell(1).SetHasCheckBox(true);
        row->Cell(1).SetCheckBoxType(ui::CheckBoxType::ThreeState);
        row->Cell(1).SetCheckBoxState(s);
    }
    w.SetWinControl(&tree);
    w.SetOptions({Opt::optWriteHeaders});
    w.FillLines();
    // A check cell writes Yes or No with a leading blank, which is part of the value; the
    // undecided state gives its own text without one.
    EXPECT_EQ(LinesOf(w), (QStringList{"LineName,Active", "r, Yes", "r, No", "r,<none>"}));
}

namespace {

// Plays the dialog: remembers what it was given and writes once with other settings.
class FakeForm : public IWriteToFileForm {
public:
    explicit FakeForm(TkvxWriteToFile& o) : Owner(o) {}
    TkvxWriteToFile& Owner;
    QString File, Delim, Filter, Ext;
    TDelimiter Type = TDelimiter::dlComma;
    TSelection Sel = TSelection::slAll;
    bool Quotes = false, Headers = false;
    // Static, as the factory gives the form away and the test keeps no pointer to it. Entries are
    // only added, so the log also fixes the order in which the settings arrive.
    static inline QStringList Given;
    static inline int Written = -1;
    QString GetFileName() const override { return File; }
    void SetFileName(const QString& v) override { File = v; Given << "file=" + v; }
    TDelimiter GetDelimiterType() const override { return Type; }
    void SetDelimiterType(TDelimiter v) override { Type = v; Given << QString("type=%1").arg(int(v)); }
    QString GetDelimiter() const override { return Delim; }
    void SetDelimiter(const QString& v) override { Delim = v; Given << "delim=" + v; }
    TSelection GetSelection() const override { return Sel; }
    void SetSelection(TSelection v) override { Sel = v; Given << QString("sel=%1").arg(int(v)); }
    bool GetUseQuotes() const override { return Quotes; }
    void SetUseQuotes(bool v) override { Quotes = v; Given << QString("quotes=%1").arg(v); }
    bool GetUseHeaders() const override { return Headers; }
    void SetUseHeaders(bool v) override { Headers = v; Given << QString("headers=%1").arg(v); }
    QString GetFileFilter() const override { return Filter; }
    void SetFileFilter(const QString& v) override { Filter = v; Given << "filter=" + v; }
    QString GetDefaultExt() const override { return Ext; }
    void SetDefaultExt(const QString& v) override { Ext = v; Given << "ext=" + v; }
    void ShowModalForm() override
    {
        // The fields are set directly and not through the setters, so the log keeps only what the
        // component passed in.
        Type = TDelimiter::dlSemicolon;
        Delim = ";";
        Quotes = false;
        Headers = false;
        // ExecCore takes the settings from the form, so the values just set decide the output; it
        // returns the number of lines written, 1 here.
        Written = Owner.ExecCore();
    }
};

} // namespace

TEST_F(ListViewCase, DialogGetsTheSettingsAndWritesWithItsOwn)
{
    {
        // The factory holds for as long as the token lives, so the block puts the former one back
        // before the checks.
        const rtl::TSeamToken fake =
            TkvxWriteToFile::SetFormFactory([](TkvxWriteToFile& o) { return std::make_unique<FakeForm>(o); });
        w.SetFileName(Path("dlg.txt"));
        w.SetFileFilter("Text (*.txt)");
        w.Execute();   // all four options: the dialog is shown
    }
    EXPECT_EQ(FakeForm::Given, (QStringList{"file=" + Path("dlg.txt"), "type=0", "delim=,", "sel=0", "quotes=1",
                                            "headers=1", "filter=Text (*.txt)", "ext=txt"}));
    EXPECT_EQ(FakeForm::Written, 1);
    EXPECT_EQ(ReadAll(Path("dlg.txt")), "A;B;C\r\n");
    // The component keeps what the dialog confirmed.
    EXPECT_EQ(w.GetDelimiter(), ";");
    EXPECT_FALSE(w.GetOptions().Contains(Opt::optUseQuotes));
    // Count reads 0 after a dialog run, so the number of lines written has to come from the result
    // of ExecCore.
    EXPECT_EQ(w.Count(), 0);
}
