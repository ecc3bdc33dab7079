/*
 * Searches a table by text and column, lists the rows in a grid and opens an edit form on the
 * current one. The constructor builds controls and actions; AfterConstruction asks the
 * descendant's definition for the data-access object and connects it to the grid. A search runs
 * through RefreshData: text and column go to the data-access object, the view data set is loaded,
 * and the grid's columns are arranged. The edit, add and delete commands set FDataMode and then
 * run actViewRec, whose ViewRec reads it. Grid callbacks and filtered keys go through
 * ExecuteQuietly, which handles their errors.
 */
#include "fm_DBSearchable.h"
#include "platform/ui/ui_HeaderTitles.h"
#include <QResizeEvent>
#include "shell/startup/un_Application.h"
#include "shell/base/un_CustomEditPopupMenu.h"
#include "shell/frames/un_DbGridColumnSelector.h"
#include "un_SecureAction.h"
#include "core/controls/kvxWriteToFile.h"
#include "core/domain/un_Exceptions.h"
#include "core/functions/un_HelperSeams.h"
#include "core/data/un_dbProcedures.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_DataGrid.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Boundary.h"

#include <QComboBox>
#include <algorithm>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QVBoxLayout>

TfmDBSearchable::TfmDBSearchable(QWidget* AOwner) : TfmSearchable(AOwner)
{
    using namespace ui::layout;
    pcDBSearchable = new QTabWidget(this);
    pcDBSearchable->setObjectName(QStringLiteral("pcDBSearchable"));
    tsDBGrid = new QWidget;
    pcDBSearchable->addTab(tsDBGrid, QString());
    // The grid's page shows without a tab; tabs appear once a descendant adds
    // a page. (A hidden tab would hide its page too.)
    pcDBSearchable->setTabBarAutoHide(true);
    // The page is laid out once it is in the tab widget, so the grid is not
    // sized yet: a descendant that moves it into a splitter gets its natural share.
    Column{Widget{&dbgView, "dbgView"}.Setup([](ui::DataGrid& Grid) {
        Grid.SetMultiSelect(true);
        Grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
        Grid.setTabKeyNavigation(true);
        Grid.setFocusPolicy(Qt::ClickFocus);
    })}
        .Margins(0)
        .AttachTo(tsDBGrid);
    MainLayout()->addWidget(pcDBSearchable, 1);

    ActionList = new QObject(this);
    ActionList->setObjectName(QStringLiteral("ActionList"));
    // Does nothing without an edit form or a current row. The mode must be set before actViewRec
    // runs, as ViewRec takes it from FDataMode.
    actEditRec = NewSecureAction(ActionList, "actEditRec", "&Edit", "Edit highlighted record", [this] {
        if (GetDefinition().FormViewClass && HasCurrentRow()) {
            FDataMode = TUpdateKind::ukModify;
            actViewRec->Execute();
        }
    });
    actInsertRec = NewSecureAction(ActionList, "actInsertRec", "&Add", "Add a new record", [this] {
        FDataMode = TUpdateKind::ukInsert;
        actViewRec->Execute();
    });
    actDeleteRec = NewSecureAction(ActionList, "actDeleteRec", "&Delete", "Delete highlighted record", [this] {
        if (HasCurrentRow()) {
            FDataMode = TUpdateKind::ukDelete;
            actViewRec->Execute();
        }
    });
    // The rows are loaded first, because the enabled state of the other actions depends on whether
    // there is a current row. Marks left from the earlier list are cleared afterwards.
    actRefresh = NewSecureAction(ActionList, "actRefresh", "Refresh", "Refresh form information", [this] {
        RefreshData();
        actRefreshControls->Execute();
        dbgView->ClearSelection();
        raise();
    });
    actClose = NewSecureAction(ActionList, "actClose", "&Close", "Close form", [this] { close(); });
    actViewRec = NewSecureAction(ActionList, "actViewRec", {}, {}, [this] { ViewRec(); });
    actSaveResults = NewSecureAction(ActionList, "actSaveResults", "Save information to text file...",
                                     "Save grid information to a text file", [this] { WriteToFile->Execute(); });
    // Only Edit and Save to file follow the row; Add must stay usable on an empty list.
    actRefreshControls = NewSecureAction(ActionList, "actRefreshControls", "actRefreshControls", {}, [this] {
        const bool row = HasCurrentRow();
        actEditRec->SetEnabled(row);
        actSaveResults->SetEnabled(row);
    });
    actEditRec->SetEnabled(false);
    actRefresh->SetEnabled(false);
    actSaveResults->SetEnabled(false);
    actRefresh->setShortcut(QKeySequence(Qt::Key_F5));
    // The key belongs to this window: in the main window's area to the child
    // window the user is in, and not to a window a modal dialog covers.
    actRefresh->setShortcutContext(Qt::WindowShortcut);
    // A shortcut works only when its action belongs to a widget, so the window itself holds the
    // action besides the popup menu.
    addAction(actRefresh);

    WriteToFile = TkvxWriteToFile::NewResultsWriter(this, dbgView);

    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    PopupMenu->addAction(actEditRec);
    PopupMenu->addAction(actInsertRec);
    miColumns = new QMenu(QStringLiteral("Columns"), PopupMenu);
    QAction* columnsItem = PopupMenu->addAction(QStringLiteral("Columns"));
    columnsItem->setObjectName(QStringLiteral("miColumns"));
    PopupMenu->addSeparator();
    PopupMenu->addAction(actRefresh);
    PopupMenu->addSeparator();
    PopupMenu->addAction(actSaveResults);
    ui::Connect(PopupMenu, &QMenu::aboutToShow, this, [this] { UpdatePopupActions(); });
    ui::Connect(columnsItem, &QAction::triggered, this, [this, columnsItem] {
        // The chooser is made on first use, over the columns the grid has then.
        if (!dbgView->findChild<TDbGridColumnSelector*>()) {
            auto* selector = new TDbGridColumnSelector(dbgView, columnsItem);
            selector->SetAutoSizeColumns(FAutoSizeColumns);
            selector->Popup(QCursor::pos());
        }
    });
    dbgView->setContextMenuPolicy(Qt::CustomContextMenu);
    ui::Connect(dbgView, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& Pos) { PopupMenu->popup(dbgView->viewport()->mapToGlobal(Pos)); });
    dbgView->OnDblClick = [this](int, int) { ExecuteQuietly(actEditRec); };
    dbgView->OnSelectionChanged = [this] { ExecuteQuietly(actRefreshControls); };
    // Both the grid and its viewport are watched: the keys are taken from the grid, the width
    // changes from the viewport. The search box is watched together with its line edit, since
    // either can receive the key.
    dbgView->installEventFilter(this);
    dbgView->viewport()->installEventFilter(this);
    cboSearchText->installEventFilter(this);
    if (cboSearchText->lineEdit())
        cboSearchText->lineEdit()->installEventFilter(this);
}

TfmDBSearchable::~TfmDBSearchable()
{
    // The callback goes first, so that detaching the data set can't run an action of a window
    // being destroyed. The data set must be detached here because FDataModule, a member, ends
    // before the grid, a child widget.
    dbgView->OnSelectionChanged = nullptr;
    dbgView->SetDataSet(nullptr);
}

void TfmDBSearchable::AfterConstruction()
{
    const TfmDBSearchableDef def = GetDefinition();
    // The steps below need this object: the grid shows its view data set, and UpdateSearchHint
    // asks it for the table name.
    FDataModule = def.DataModuleClass();
    dbgView->SetDataSet(FDataModule->ViewDataset());
    InitSearchColumns();
    UpdateSearchHint();
    // Refresh follows the search text from the start, not from its first
    // change: a list whose empty text searches everything can search at once.
    UpdateRefreshAction();
    FAutoSizeColumns = GetDefaultAutoSizeColumns();
    // The proportional sizing gives the widths; values are not to push the columns past the grid.
    ui::SetProportionalColumns(*dbgView->horizontalHeader(), FAutoSizeColumns);
    TfmSearchable::AfterConstruction();
    // A menu the edit already has is kept.
    if (!GetPopupMenu(cboSearchText))
        new TCustomEditPopupMenu(cboSearchText);
    ResourceHelper::AddActionImages(ImageList)(actEditRec, QStringLiteral("Edit"))(actInsertRec, QStringLiteral("New"))(
        actDeleteRec, QStringLiteral("Delete"))(actRefresh, QStringLiteral("Refresh"))(actSaveResults, QStringLiteral("SaveDisk"))(
        actClose, QStringLiteral("Close"));
}

// Is nullptr until AfterConstruction has made the data-access object.
db::DataSet* TfmDBSearchable::DataSource() const { return FDataModule ? FDataModule->ViewDataset() : nullptr; }

void TfmDBSearchable::SetGridPage(const ui::layout::Item& Content)
{
    auto* page = static_cast<QVBoxLayout*>(tsDBGrid->layout());
    // Takes the grid out of the layout without deleting it, so that Content can place it again,
    // for instance inside a splitter.
    page->removeWidget(dbgView);
    Content.AddTo(page);
}

bool TfmDBSearchable::HasCurrentRow() const
{
    const db::DataSet* ds = DataSource();
    return ds && ds->Active() && !ds->IsEmpty();
}

QString TfmDBSearchable::GetDBSearchColumn() const
{
    const QString caption = GetSearchColumn();
    // The descendant's own column list decides first, by exact title; the grid's columns are asked
    // only when no title matches.
    for (const TDBGridColumn& c : GetGridColumns())
        if (c.Title == caption)
            return c.FieldName;
    return dbproc::GetFieldNameFromDBGridCol(dbgView, caption);
}

void TfmDBSearchable::InitSearchColumns()
{
    const std::vector<TDBGridColumn> columns = GetGridColumns();
    QStringList offered = GetUseTheseSearchColumns();
    // A list the descendant gives keeps its order; only the one derived from the grid's titles is
    // sorted.
    if (offered.isEmpty()) {
        for (const TDBGridColumn& c : columns)
            offered << c.Title;
        offered.sort();
    }
    GetSearchColumns() = offered;
    {
        // Filling the box isn't a user's choice, so its signals are held back until the list and
        // the selection are complete.
        const QSignalBlocker blocker(cboSearchColumns);
        cboSearchColumns->clear();
        cboSearchColumns->addItems(offered);
        // A combo box selects the first entry added to it. Clearing that lets the first grid
        // column win: with columns Name and Code the box lists Code, Name and starts on Name.
        cboSearchColumns->setCurrentIndex(-1);
        if (!offered.isEmpty() && !columns.empty())
            cboSearchColumns->setCurrentIndex(cboSearchColumns->findText(columns.front().Title));
    }
    // Reached when the first grid column isn't among the offered ones. The column whose field is
    // the current search field is tried next, then the first offered title.
    if (cboSearchColumns->currentIndex() < 0) {
        for (const TDBGridColumn& c : columns)
            if (c.FieldName.compare(GetDBSearchColumn(), Qt::CaseInsensitive) == 0)
                SetSearchColumn(c.Title);
    }
    if (cboSearchColumns->currentIndex() < 0 && !offered.isEmpty())
        SetSearchColumn(offered.front());
}

void TfmDBSearchable::UpdateSearchHint()
{
    // "MinSearchLen_<table>": 1 when missing or not a number; kept in a byte.
    bool ok = false;
    const QString text = THelperSeams::Setting(FDataModule->GetTableName()).trimmed();
    const int value = text.toInt(&ok);
    // Only the low eight bits are kept: 3 stays 3, but 300 becomes 44. The value is stored before
    // the inherited step builds the hint.
    FSearchLength = quint8(ok ? value : 1);
    TfmSearchable::UpdateSearchHint();
}

// With a minimum of 3, "ab" disables Refresh and "abc" enables it; with 0 even an empty text can
// be searched.
void TfmDBSearchable::UpdateRefreshAction() { actRefresh->SetEnabled(GetSearchText().length() >= GetMinSearchLen()); }

void TfmDBSearchable::cboSearchTextChange()
{
    UpdateRefreshAction();
    TfmSearchable::cboSearchTextChange();
}

void TfmDBSearchable::SearchTimerElapsed()
{
    TfmSearchable::SearchTimerElapsed();
    // A search started by the timer doesn't pass through actRefresh, so the row-dependent actions
    // are updated here.
    actRefreshControls->Execute();
}

void TfmDBSearchable::ApplySearchText()
{
    const QString text = GetSearchText();
    // Plain text is searched anywhere in the column: "smith" becomes "%smith%". Text with its own
    // wildcard, such as "sm%", is passed as typed, and an empty text becomes "%%".
    FDataModule->SetSearchText(text.contains(QLatin1Char('%')) ? text : QStringLiteral("%") + text + QStringLiteral("%"));
}

void TfmDBSearchable::InitRefreshData()
{
    // Stops a search still waiting on the timer; it would otherwise repeat the one about to run.
    GetTimer()->stop();
    ApplySearchText();
    FDataModule->SetSearchColumn(GetDBSearchColumn());
}

void TfmDBSearchable::RefreshData()
{
    TfmSearchable::RefreshData();
    InitRefreshData();
    // Kept so that Enter can tell new text from text already searched. It is set before loading,
    // so a text whose load failed counts as searched too.
    FSearchedText = GetSearchText();
    FDataModule->LoadViewDataSet();
    ApplyGridColumns();
}

void TfmDBSearchable::ApplyGridColumns()
{
    const std::vector<TDBGridColumn> columns = GetGridColumns();
    // First pass: grid columns missing from the descendant's list are hidden. Field names are
    // compared without regard to case.
    for (int c = 0; c < dbgView->ColumnCount(); ++c) {
        const QString field = dbgView->ColumnFieldName(c);
        const auto it = std::find_if(columns.begin(), columns.end(), [&](const TDBGridColumn& g) {
            return g.FieldName.compare(field, Qt::CaseInsensitive) == 0;
        });
        dbgView->SetColumnVisible(c, it != columns.end());
    }
    int position = 0;
    for (const TDBGridColumn& g : columns) {
        // Second pass: a listed column the grid doesn't have is skipped without using up a
        // position. With A, B, C listed and B missing, A goes to 0 and C to 1.
        const int c = dbgView->ColumnOfField(g.FieldName);
        if (c < 0)
            continue;
        if (dbgView->ColumnTitle(c) != g.Title)
            dbgView->SetColumnTitle(c, g.Title);
        if (!FColumnsSized)
            dbgView->SetColumnWidth(c, g.Width);
        dbgView->MoveColumn(c, position++);
    }
    // Widths the user changed survive later searches.
    FColumnsSized = true;
    // With auto-sizing on, the widths are fitted after each load, whatever was set above.
    if (FAutoSizeColumns)
        dbproc::SizeGridColumns(dbgView, {});
}

void TfmDBSearchable::ViewRec()
{
    const TfmDBSearchableDef def = GetDefinition();
    // Comes before the other checks, so deleting reports this error even for a list without an
    // edit form.
    if (FDataMode == TUpdateKind::ukDelete)
        throw EOrvoException(QStringLiteral("Delete not implemented."));
    if (FDataMode != TUpdateKind::ukInsert && !HasCurrentRow())
        return;
    if (!def.FormViewClass)
        return;
    // Owned here, because a modal window is only hidden when it closes; the form is freed on
    // return and on an exception.
    std::unique_ptr<TfmBasicDBEdit> form(def.FormViewClass());
    // Insert has no row to read, so -1 stands for "none". For other modes the check above
    // guarantees a current row.
    const int id = FDataMode == TUpdateKind::ukInsert ? -1 : DataSource()->FieldByName(def.IDField).AsInteger();
    const auto prepare = [this, &form] {
        if (OnShowEditForm)
            OnShowEditForm(*form);
    };
    // The handler in prepare runs once the form has its mode and ID but before it is shown. The
    // list is refreshed only when the form closed with OK.
    if (form->ShowInMode(FDataMode, id, prepare))
        RefreshAfterEdit();
}

void TfmDBSearchable::RefreshAfterEdit()
{
    // What was just saved is listed at once: a list not searched yet, or
    // whose text is too short to search, searches everything.
    const QString all = QStringLiteral("%");
    // With a minimum of 1, an empty text is replaced by "%". With a minimum of 3, "%" is itself
    // too short, so the text stays.
    if (GetSearchText().length() < GetMinSearchLen() && all.length() >= GetMinSearchLen()) {
        const QString typed = cboSearchText->currentText();
        SetSearchText(all);
        // A list whose own rule does not search everything keeps what was typed.
        if (!actRefresh->isEnabled())
            SetSearchText(typed);
    }
    // Does nothing while Refresh is disabled, so a list that may not search yet is left as it is.
    ExecuteQuietly(actRefresh);
}

void TfmDBSearchable::UpdatePopupActions()
{
    const bool hasForm = bool(GetDefinition().FormViewClass);
    actEditRec->SetEnabled(hasForm && HasCurrentRow());
    // Add stays as the list set it; only a list without an edit form loses it.
    if (!hasForm)
        actInsertRec->SetEnabled(false);
}

void TfmDBSearchable::GetSelectedItems(const QString& IDField, const QString& TextField, TOrvoIDStringList& List)
{
    // Cleared before any check, so a closed or empty data set gives an empty list and not the
    // previous one.
    List.Clear();
    db::DataSet* ds = DataSource();
    if (!ds || !ds->Active() || ds->IsEmpty())
        return;
    // With nothing marked, the current record counts as the selection. Grid rows count from 0 and
    // record numbers from 1: record 5 is row 4.
    if (dbgView->SelectedCount() == 0)
        dbgView->SelectRow(ds->RecNo() - 1, true);
    const std::vector<int> rows = dbgView->SelectedRows();
    const int current = ds->RecNo();
    {
        // Keeps the grid from following each record move. The block ends before the move back, so
        // the grid does follow that one.
        db::ControlsDisabled disabled(ds);
        for (int row : rows) {
            ds->SetRecNo(row + 1);
            List.Add(ds->FieldByName(TextField).AsString(), ds->FieldByName(IDField).AsInteger());
        }
    }
    // The items are already collected, so failing to return to the earlier record doesn't spoil
    // the result.
    try {
        ds->SetRecNo(current);
    } catch (const std::exception&) {
    }
    // The grid follows the record it is moved to; the marks stay as they were.
    for (int row : rows)
        dbgView->SelectRow(row, true);
}

void TfmDBSearchable::FormKeyDown(QKeyEvent* Key)
{
    const Qt::KeyboardModifiers all = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
    // Shift+Ctrl+Alt+F12 also sets the stored minimum search length to 0. The key isn't accepted
    // here, so the inherited handler still sees it.
    if (Key->key() == Qt::Key_F12 && (Key->modifiers() & all) == all)
        FSearchLength = 0;
    TfmSearchable::FormKeyDown(Key);
}

void TfmDBSearchable::ExecuteQuietly(TSecureAction* Action)
{
    // A disabled action is skipped silently, so a key or double click can't get round its enabled
    // state.
    if (!Action || !Action->isEnabled())
        return;
    try {
        // EAbort ends the action without a message; any other exception goes to the application's
        // handler. Nothing is thrown on into the callback or event filter that called this.
        Action->Execute();
    } catch (const rtl::EAbort&) {
    } catch (...) {
        TOrvoApplication::HandleCurrentException();
    }
}

bool TfmDBSearchable::eventFilter(QObject* Watched, QEvent* Event)
{
    return ui::GuardedEvent(Event, [&]() -> bool {
        // The grid's width can change after the form's resize, or without one
        // (laid out again when its window comes back): the columns follow it.
        if (Watched == dbgView->viewport() && Event->type() == QEvent::Resize) {
            const auto* resize = static_cast<QResizeEvent*>(Event);
            // Only a change of width matters: going from 400x300 to 400x500 leaves the columns
            // alone.
            if (resize->size().width() != resize->oldSize().width() && FAutoSizeColumns && HasCurrentRow())
                dbproc::SizeGridColumns(dbgView, {});
            return false;
        }
        const bool ours = Watched == dbgView || Watched == cboSearchText || Watched == cboSearchText->lineEdit();
        if (ours && Event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(Event);
            // Enter on the numeric keypad carries the keypad modifier; without it, both Enter keys
            // count as unmodified.
            const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
            if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && mods == Qt::NoModifier) {
                // In the search box, Enter searches when the text differs from the last search and
                // Refresh is enabled. Otherwise, and whenever the grid has the key, it runs
                // EnterAction().
                const bool newText = Watched != dbgView && FSearchedText != GetSearchText();
                ExecuteQuietly(newText && actRefresh->isEnabled() ? actRefresh : EnterAction());
                // The key is consumed even when the action was disabled and did nothing.
                return true;
            }
            // Shift+Insert is left to the control, where it pastes.
            if (key->key() == Qt::Key_Insert && !(mods & Qt::ShiftModifier)) {
                ExecuteQuietly(actInsertRec);
                return true;
            }
            // Needs Ctrl alone, so plain Delete still edits the search text.
            if (key->key() == Qt::Key_Delete && mods == Qt::ControlModifier) {
                ExecuteQuietly(actDeleteRec);
                return true;
            }
        }
        return TfmSearchable::eventFilter(Watched, Event);
    });
}

void TfmDBSearchable::resizeEvent(QResizeEvent* Event)
{
    TfmSearchable::resizeEvent(Event);
    // Without rows the columns keep their widths; RefreshData fits them after the next load.
    if (FAutoSizeColumns && HasCurrentRow())
        dbproc::SizeGridColumns(dbgView, {});
}
