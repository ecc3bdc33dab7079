// The string grid over a task's notes: rows come from the map (created,
// created by, subject) under the columns' header, an empty list leaves one
// empty data row, paging commands follow the map, and the frame's commands
// and cell selection reach the host.
#include "tasks_fixture.h"
#include "tasks_comms/grids/fr_StringGrid.h"
#include "tasks_comms/grids/un_StringGridMaps.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "shell/base/un_SecureAction.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <memory>

using namespace taskstest;

namespace {

// QTableWidget::item returns null for a cell that was never filled. Mapping that to an empty
// string means a missing item and a blank item read the same, so tests can compare text without
// checking for null.
QString Cell(TfrStringGrid& Frame, int Row, int Column)
{
    const QTableWidgetItem* item = Frame.sgData->item(Row, Column);
    return item ? item->text() : QString();
}

// Three pages of two rows each, counting the paging calls.
class TPagedMap : public TOrvoStringGridListMap {
public:
    // The text carries both numbers, so a stale row can be told from a refilled one: on page 2 the
    // first row reads "p2r0". Pages count from 1, rows from 0.
    void FillRow(int Index, QStringList& Row) override { Row = {QStringLiteral("p%1r%2").arg(FPage).arg(Index)}; }
    void UpdateItem(int, const QStringList&) override {}
    int GetCount() const override { return 2; }
    void Reset() override { FPage = 1; }
    // Together with PreviousPage this keeps FPage within 1 to 3: a step past either end stays
    // where it is instead of failing.
    void NextPage() override { FPage = std::min(FPage + 1, 3); }
    void PreviousPage() override { FPage = std::max(FPage - 1, 1); }
    int GetPageCount() const override { return 3; }
    int GetPageNumber() const override { return FPage; }
    bool IsSinglePage() const override { return false; }

private:
    int FPage = 1;
};

// Notes have to belong to a stored task, so SetUp saves one and keeps its ID for StoredNote.
// NoteMap then wraps such notes in the list and map that the frame displays.
class StringGridTest : public TasksTest {
protected:
    void SetUp() override
    {
        TasksTest::SetUp();
        auto task = NewTask(QStringLiteral("Host"));
        task->Save();
        FTaskID = task->GetID();
        frame.reset(TfrBasic::Create<TfrStringGrid>());
        // Only the first element names std::pair. The element type is deduced from it, with the
        // literal decaying to const char*, and the remaining braces are converted to that type.
        for (const auto& [caption, width] : {std::pair{"CreatedDT", 110}, {"Created By", 110}, {"Subject", 160}}) {
            TOrvoStringGridColumn* column = frame->Columns().Add();
            column->Caption = QString::fromLatin1(caption);
            column->Width = width;
        }
    }
    // A stored note written by the current user, as loaded again.
    IOrvoTaskNotePtr StoredNote(const QString& Subject)
    {
        // The note is saved and then read into a second object, so the grid tests see what storage
        // returns and not merely what was set in memory.
        auto note = NewNote(Subject, QStringLiteral("details"));
        note->SetTaskID(FTaskID);
        note->Save();
        auto loaded = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoTaskNote>();
        loaded->Load(note->GetID());
        return loaded;
    }
    // With empty braces the map still gets a list, an empty one and not a null pointer. The map is
    // shared with the caller, so a test can go on changing its list after the frame has received
    // it.
    std::shared_ptr<TOrvoStringGridTaskNoteListMap> NoteMap(std::initializer_list<IOrvoTaskNotePtr> Notes)
    {
        auto list = std::make_shared<TOrvoTaskNoteList>();
        for (const IOrvoTaskNotePtr& note : Notes)
            list->Add(note);
        auto map = std::make_shared<TOrvoStringGridTaskNoteListMap>();
        map->SetList(list);
        return map;
    }

    int FTaskID = -1;
    std::unique_ptr<TfrStringGrid> frame;
};

TEST_F(StringGridTest, AnEmptyListLeavesOneEmptyDataRowOnPageOneOfOne)
{
    frame->SetStringGridMap(NoteMap({}));
    // Two rows are the header plus the single blank row kept for an empty list. Four columns are
    // the three added in SetUp plus a leading one that the grid adds at index 0.
    EXPECT_EQ(frame->sgData->rowCount(), 2);
    EXPECT_EQ(frame->sgData->columnCount(), 4);
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(Cell(*frame, 1, c), QString()) << c;
    EXPECT_EQ(frame->lblStatus->text(), QStringLiteral("Page 1/1"));
    EXPECT_FALSE(frame->actNext->isEnabled());
    EXPECT_FALSE(frame->actPrevious->isEnabled());
}

TEST_F(StringGridTest, NotesShowUnderTheHeaderWithCreatedTimeCreatorAndSubject)
{
    const IOrvoTaskNotePtr first = StoredNote(QStringLiteral("Called"));
    const IOrvoTaskNotePtr second = StoredNote(QStringLiteral("Visited"));
    frame->SetStringGridMap(NoteMap({first, second}));

    ASSERT_EQ(frame->sgData->rowCount(), 3);
    EXPECT_EQ(Cell(*frame, 0, 1), QStringLiteral("CreatedDT"));
    EXPECT_EQ(Cell(*frame, 0, 2), QStringLiteral("Created By"));
    EXPECT_EQ(Cell(*frame, 0, 3), QStringLiteral("Subject"));
    // Grid column 3 is the third entry of the column list, because the leading column shifts each
    // one by one. The width of 160 given to "Subject" must arrive there and not at index 2.
    EXPECT_EQ(frame->sgData->columnWidth(3), 160);
    EXPECT_EQ(Cell(*frame, 1, 0), QString());
    // The expected text is built from Now() at this point, so the check depends on the clock still
    // giving the same text as when the note was saved.
    EXPECT_EQ(Cell(*frame, 1, 1), rtl::DateTimeToStr(Now()));
    EXPECT_EQ(Cell(*frame, 1, 2), QStringLiteral("Owner, Ann"));
    EXPECT_EQ(Cell(*frame, 1, 3), QStringLiteral("Called"));
    EXPECT_EQ(Cell(*frame, 2, 3), QStringLiteral("Visited"));
}

TEST_F(StringGridTest, CreatedByShowsWhicheverNameTheCreatorHas)
{
    struct Case {
        const char* First;
        const char* Last;
        const char* Shown;
    };
    // The comma belongs only between two names: "Both" and "Cy" give "Both, Cy", while a lone
    // first or last name appears without any separator.
    const Case cases[] = {{"", "Solo", "Solo"}, {"Only", "", "Only"}, {"Cy", "Both", "Both, Cy"}};
    int contactID = 50;
    for (const Case& c : cases) {
        // Each case gets its own contact, with IDs 51, 52 and 53, so the inserts do not collide
        // and a name from one case cannot show up in the next.
        ++contactID;
        Db().ExecSQL(QStringLiteral("insert into dbo.CustContact (contactID, FirstName, LastName) values (%1, '%2', '%3')")
                         .arg(contactID).arg(QString::fromLatin1(c.First), QString::fromLatin1(c.Last)));
        // The user has to be switched before StoredNote runs, because the note takes its creator
        // from whoever is current when it is written.
        SetCurrentUser(contactID);
        frame->SetStringGridMap(NoteMap({StoredNote(QStringLiteral("Note"))}));
        EXPECT_EQ(Cell(*frame, 1, 2), QString::fromLatin1(c.Shown)) << c.First << "/" << c.Last;
    }
}

TEST_F(StringGridTest, RefreshShowsNotesAddedToTheListSinceTheMapWasSet)
{
    auto map = NoteMap({});
    frame->SetStringGridMap(map);
    // The note goes straight into the list behind the map, without passing through the frame;
    // Refresh is what makes the frame read the list again. The row count is 2 before and after,
    // since the note replaces the blank row, so it is the subject text that proves the refresh.
    map->GetList()->Add(StoredNote(QStringLiteral("Later")));
    frame->Refresh();
    ASSERT_EQ(frame->sgData->rowCount(), 2);
    EXPECT_EQ(Cell(*frame, 1, 3), QStringLiteral("Later"));
}

TEST_F(StringGridTest, UpdateItemWritesTheSecondStringIntoTheNotesSubject)
{
    const IOrvoTaskNotePtr note = StoredNote(QStringLiteral("Old"));
    auto map = NoteMap({note});
    // The subject is taken from index 1 of the strings, although the grid shows it in the last
    // column. "x" and "y" are there so that reading a neighbouring index would fail the test.
    map->UpdateItem(0, {QStringLiteral("x"), QStringLiteral("New"), QStringLiteral("y")});
    EXPECT_EQ(note->GetSubject(), QStringLiteral("New"));
}

TEST_F(StringGridTest, SelectingTheFirstDataCellGivesColumnAndRowZeroAndTellsTheHost)
{
    frame->SetStringGridMap(NoteMap({StoredNote(QStringLiteral("A")), StoredNote(QStringLiteral("B"))}));
    std::vector<std::pair<int, int>> seen;
    // The handler is attached after the map is set, so selection changes made while the grid fills
    // are not recorded.
    frame->OnSelectCell = [&](TfrStringGrid* f) { seen.emplace_back(f->SelCol(), f->SelRow()); };
    frame->sgData->setCurrentCell(1, 1);
    // Qt takes row then column, while the recorded pair is column then row, each without the
    // header offset: cell (2, 3) becomes column 3 - 1 = 2 and row 2 - 1 = 1, giving {2, 1}.
    frame->sgData->setCurrentCell(2, 3);
    const std::vector<std::pair<int, int>> expected{{0, 0}, {2, 1}};
    EXPECT_EQ(seen, expected);
}

TEST_F(StringGridTest, PagingCommandsFollowTheMapAndRefillTheRows)
{
    frame->SetStringGridMap(std::make_shared<TPagedMap>());
    // Both commands are enabled although the map stands on page 1, so being at the first page does
    // not disable Previous; the map's own limits absorb a step too far.
    ASSERT_TRUE(frame->actNext->isEnabled());
    ASSERT_TRUE(frame->actPrevious->isEnabled());
    EXPECT_EQ(frame->lblStatus->text(), QStringLiteral("Page 1/3"));

    frame->btnNext->click();
    EXPECT_EQ(frame->lblStatus->text(), QStringLiteral("Page 2/3"));
    // The status text alone would not show that the rows were read again. The page number inside
    // the cell text does.
    EXPECT_EQ(Cell(*frame, 1, 1), QStringLiteral("p2r0"));
    frame->btnPrevious->click();
    EXPECT_EQ(Cell(*frame, 2, 1), QStringLiteral("p1r1"));
    frame->btnNext->click();
    frame->btnRefresh->click(); // starts over
    EXPECT_EQ(frame->lblStatus->text(), QStringLiteral("Page 1/3"));
}

TEST_F(StringGridTest, AddAndDeleteReachTheHostOnlyWhileEnabled)
{
    frame->SetStringGridMap(NoteMap({}));
    int adds = 0;
    int deletes = 0;
    frame->OnAdd = [&](TfrStringGrid*) { ++adds; };
    frame->OnDelete = [&](TfrStringGrid*) { ++deletes; };
    // Add is called directly and delete goes through its action, so both ways in are covered. The
    // later calls repeat them unchanged, and the counters staying at 1 show that disabling blocks
    // each.
    frame->Add();
    TfrBasic::ExecuteAction(frame->actDelete);
    EXPECT_EQ(adds, 1);
    EXPECT_EQ(deletes, 1);

    frame->EnableAdd(false);
    frame->EnableDelete(false);
    frame->Add();
    TfrBasic::ExecuteAction(frame->actDelete);
    EXPECT_EQ(adds, 1);
    EXPECT_EQ(deletes, 1);
}

TEST_F(StringGridTest, TheGridIsReadOnlyUntilTheHostAllowsEditing)
{
    EXPECT_TRUE(frame->GetStringGridReadOnly());
    EXPECT_EQ(frame->sgData->editTriggers(), QAbstractItemView::NoEditTriggers);
    frame->SetStringGridReadOnly(false);
    // Only the presence of some edit trigger is required here, not a particular one.
    EXPECT_NE(frame->sgData->editTriggers(), QAbstractItemView::NoEditTriggers);
}

TEST(StringGridColumnList, AColumnOutsideTheListIsRefused)
{
    TOrvoStringGridColumnList columns;
    columns.Add()->Caption = QStringLiteral("A");
    // Inserting at 0 pushes "A" to index 1, and deleting index 0 brings it back. One column is
    // then left, so index 1 is just past the end and -1 just before the start.
    columns.Insert(0, std::make_unique<TOrvoStringGridColumn>());
    EXPECT_EQ(columns.Count(), 2);
    EXPECT_EQ(columns.Columns(1)->Caption, QStringLiteral("A"));
    columns.Delete(0);
    EXPECT_EQ(columns.Columns(0)->Caption, QStringLiteral("A"));
    EXPECT_THROW(columns.Columns(1), rtl::EListError);
    EXPECT_THROW(columns.Delete(-1), rtl::EListError);
}

} // namespace
