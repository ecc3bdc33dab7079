/*
 * Turns the rows of the bound control into delimited lines in one string list and can save that
 * list to a file. Execute either runs ExecCore directly or shows the dialog, whose Write calls
 * ExecCore while FForm is set. ExecCore takes over the dialog's choices, and FillLines then picks
 * the filler for the control's class. The fillers pass captions to AddHeader and row values to
 * AddData, which share the delimiter, the quote option and the list. An abort from OnExecuting
 * leaves as an exception, so SaveToFile is not reached.
 */
#include "kvxWriteToFile.h"
#include "core/system/un_Paths.h"
#include "platform/data/DataSet.h"
#include "platform/data/Fields.h"
#include "platform/rtl/AnsiText.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/ui_DataGrid.h"
#include "platform/ui/ui_GridTree.h"
#include "platform/ui/ui_Modal.h"
#include "platform/ui/ui_TreeControl.h"
#include <QDir>
#include <algorithm>
#include <QFile>
#include <QSaveFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTableWidget>
#include <QTreeWidget>

QString DelimiterText(TDelimiter Value)
{
    switch (Value) {
    case TDelimiter::dlComma: return QStringLiteral(",");
    case TDelimiter::dlDash: return QStringLiteral("-");
    // No text belongs to dlOther; SetDelimiterType therefore keeps the current delimiter for it.
    case TDelimiter::dlOther: return {};
    case TDelimiter::dlSemicolon: return QStringLiteral(";");
    case TDelimiter::dlTab: return QStringLiteral("\t");
    }
    return {};
}

namespace {

const TkvxWriteToFile::TFormFactory& WriteToFileFormFactory()
{
    return TkvxWriteToFile::FormFactorySeam().Current();
}

// Every run from a '<' up to and including the next '>'.
QString StripTags(const QString& S)
{
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    return QString(S).remove(tags);
}

QString StripTagsOfHtml(const QString& S)
{
    // Text without an "<html>" mark in either case stays whole, so "<5 pcs>" survives while
    // "<HTML><b>Total</b>" becomes "Total".
    return S.toLower().contains(QLatin1String("<html>")) ? StripTags(S) : S;
}

// Depth first, each parent before its children; the starting item itself is left out, which suits
// the invisible root.
void CollectTreeWidgetItems(QTreeWidgetItem* Parent, std::vector<QTreeWidgetItem*>& Out)
{
    for (int i = 0; i < Parent->childCount(); ++i) {
        Out.push_back(Parent->child(i));
        CollectTreeWidgetItems(Parent->child(i), Out);
    }
}

// Whether a row goes into the run under the selection.
bool RowWanted(TSelection Selection, bool IsCurrent, bool IsSelected)
{
    switch (Selection) {
    case TSelection::slAll: return true;
    case TSelection::slCurrent: return IsCurrent;
    case TSelection::slSelected: return IsSelected;
    case TSelection::slNotSelected: return !IsSelected;
    }
    return false;
}

// Pairs BeginUpdate with EndUpdate even when a filler throws, as AddData does on an abort.
class TLinesUpdate {
public:
    explicit TLinesUpdate(rtl::TStringList& L) : FL(L) { FL.BeginUpdate(); }
    ~TLinesUpdate() { FL.EndUpdate(); }
private:
    rtl::TStringList& FL;
};

} // namespace

TkvxWriteToFile::TkvxWriteToFile(QObject* AOwner) : QObject(AOwner) {}

TkvxWriteToFile::~TkvxWriteToFile() = default;

// The writer belongs to AOwner through QObject parentage; with a null owner the caller must delete
// it.
TkvxWriteToFile* TkvxWriteToFile::NewResultsWriter(QObject* AOwner, QWidget* Control)
{
    // The rest are the writer's defaults.
    auto* writer = new TkvxWriteToFile(AOwner);
    writer->SetFileName(TOrvoPaths::UserTempFolder() + QStringLiteral("/Results.txt"));
    writer->SetWinControl(Control);
    return writer;
}
rtl::TSeam<TkvxWriteToFile::TFormFactory>& TkvxWriteToFile::FormFactorySeam()
{
    // Never destroyed: a token may go after every other static object.
    static auto* seam = new rtl::TSeam<TFormFactory>();
    return *seam;
}

rtl::TSeamToken TkvxWriteToFile::SetFormFactory(TFormFactory Factory)
{
    return FormFactorySeam().Override(std::move(Factory));
}

bool TkvxWriteToFile::HasFormFactory()
{
    return bool(WriteToFileFormFactory());
}

void TkvxWriteToFile::SetDelimiter(const QString& Value)
{
    if (Value != FDelimiter)
        FDelimiter = Value;
}

void TkvxWriteToFile::SetDelimiterType(TDelimiter Value)
{
    // Changing to a named type replaces the delimiter text, but setting the same type again does
    // not: with dlComma and a custom "|", another dlComma leaves "|".
    if (Value != FDelimiterType && Value != TDelimiter::dlOther)
        SetDelimiter(DelimiterText(Value));
    FDelimiterType = Value;
}

void TkvxWriteToFile::SetOptions(TWriteToFileOptions Value)
{
    if (Value != FOptions)
        FOptions = Value;
}

bool TkvxWriteToFile::ListViewShowsCheckBoxes(const QWidget* ListView)
{
    auto* view = qobject_cast<const QTreeWidget*>(ListView);
    if (!view)
        return false;
    // The property decides in both directions: when it is false, check states on the rows are
    // ignored.
    const QVariant prop = view->property("Checkboxes");
    if (prop.isValid())
        return prop.toBool();
    // Looks at column 0 of the top-level rows only. The role holds no valid value until a check
    // state has been set.
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        if (view->topLevelItem(i)->data(0, Qt::CheckStateRole).isValid())
            return true;
    return false;
}

void TkvxWriteToFile::SetListViewSelectionType(TListViewSelectionType Value)
{
    // The test applies to the control bound at this moment, so bind the control before asking for
    // lvtChecked. With no control, or with a tree, the value is accepted untested.
    QWidget* control = FWinControl;
    const bool plainListView = qobject_cast<QTreeWidget*>(control) && !qobject_cast<ui::TreeControl*>(control);
    if (Value == TListViewSelectionType::lvtChecked && plainListView && !ListViewShowsCheckBoxes(control))
        throw rtl::Exception(QStringLiteral("Error -- setting list view selection type as lvtChecked,\r"
                                            "but list view is not set to show checkboxes."));
    FLVSelectionType = Value;
}

void TkvxWriteToFile::SetWinControl(QWidget* Value)
{
    if (Value && !qobject_cast<QTreeWidget*>(Value) && !qobject_cast<QTableWidget*>(Value) &&
        !qobject_cast<ui::DataGrid*>(Value) && !qobject_cast<ui::GridTreeControl*>(Value))
        throw EInvalidWinControl(QStringLiteral("Control must be derived from:\rTListView,\rTDBGrid \rTStringGrid\r or TElTree"));
    // A QPointer: if the widget is destroyed it turns null, and a later run gives no lines.
    FWinControl = Value;
}

void TkvxWriteToFile::Execute()
{
    if (OnBeforeExecute)
        OnBeforeExecute(this);
    // OnExecuting gets this flag by reference; left over from an aborted run, it would stop the
    // new one at its first row even if the handler did nothing.
    FAborted = false;
    if (!FStringList)
        FStringList = std::make_unique<rtl::TStringList>();
    if (FOptions.Contains(TWriteToFileOption::optShowForm))
        ShowWriteToFileForm();
    else
        FCount = ExecCore();
    // Not reached when the run throws, so cleanup that must follow an abort cannot rely on this
    // event.
    if (OnAfterExecute)
        OnAfterExecute(this);
}

void TkvxWriteToFile::ShowWriteToFileForm()
{
    // A copy: the dialog may end the override that made it.
    const TFormFactory factory = WriteToFileFormFactory();
    if (!factory)
        throw rtl::Exception(QStringLiteral("The write-to-file dialog is not available."));
    std::unique_ptr<IWriteToFileForm> form = factory(*this);
    form->SetFileName(FFileName);
    form->SetDelimiterType(FDelimiterType);
    form->SetDelimiter(FDelimiter);
    form->SetSelection(FSelection);
    form->SetUseQuotes(FOptions.Contains(TWriteToFileOption::optUseQuotes));
    form->SetUseHeaders(FOptions.Contains(TWriteToFileOption::optWriteHeaders));
    form->SetFileFilter(FFileFilter);
    form->SetDefaultExt(FDefaultExt);
    // From here on ExecCore reads its settings from the dialog. The pointer does not own the form.
    FForm = form.get();
    // Declared after the form, so it is destroyed first: FForm is null again before the form goes,
    // also when the dialog throws.
    struct TFormReset {
        IWriteToFileForm*& F;
        ~TFormReset() { F = nullptr; }
    } reset{FForm};
    form->ShowModalForm();
}

int TkvxWriteToFile::ExecCore()
{
    if (!FStringList)
        FStringList = std::make_unique<rtl::TStringList>();
    // The option alone is not enough: ExecCore called with no dialog on show uses the component's
    // own settings.
    if (FOptions.Contains(TWriteToFileOption::optShowForm) && FForm) {
        FFileName = FForm->GetFileName();
        SetDelimiterType(FForm->GetDelimiterType());
        // Must follow the type, because SetDelimiterType can overwrite the text. With dlOther and
        // "|" in the dialog, this call is what brings in the "|".
        SetDelimiter(FForm->GetDelimiter());
        FSelection = FForm->GetSelection();
        // The quote and header choices go back into FOptions, so the next dialog opens with them.
        if (FForm->GetUseQuotes())
            FOptions.Include(TWriteToFileOption::optUseQuotes);
        else
            FOptions.Exclude(TWriteToFileOption::optUseQuotes);
        if (FForm->GetUseHeaders())
            FOptions.Include(TWriteToFileOption::optWriteHeaders);
        else
            FOptions.Exclude(TWriteToFileOption::optWriteHeaders);
    }
    return FillLines();
}

int TkvxWriteToFile::FillLines()
{
    if (!FStringList)
        FStringList = std::make_unique<rtl::TStringList>();
    {
        // The inner block ends the list update before the file is saved.
        TLinesUpdate update(*FStringList);
        // Each run starts afresh; after an abort the list holds the lines added up to then.
        FStringList->Clear();
        if (QWidget* control = FWinControl) {
            // The tree is a list view too: it is told apart first.
            if (qobject_cast<ui::TreeControl*>(control))
                FillTree(*control);
            else if (qobject_cast<QTreeWidget*>(control))
                FillListView(*control);
            else if (qobject_cast<QTableWidget*>(control))
                FillStringGrid(*control);
            else if (qobject_cast<ui::DataGrid*>(control))
                FillDataGrid(*control);
            else if (qobject_cast<ui::GridTreeControl*>(control))
                FillGridTree(*control);
        }
    }
    if (FOptions.Contains(TWriteToFileOption::optWriteResultsToFile))
        SaveToFile();
    // Counts lines, not records: a header and three rows give 4. Declining to overwrite the file
    // does not change the result.
    return FStringList->Count();
}

void TkvxWriteToFile::AddHeader(const QStringList& Captions)
{
    if (!FOptions.Contains(TWriteToFileOption::optWriteHeaders) || Captions.isEmpty())
        return;
    // With quotes and a comma, the captions ID and Name become "ID","Name". The header does not
    // pass through OnExecuting.
    const QString q = FOptions.Contains(TWriteToFileOption::optUseQuotes) ? QStringLiteral("\"") : QString();
    QString line = q + Captions.first() + q;
    for (int i = 1; i < Captions.size(); ++i)
        line += FDelimiter + q + Captions[i] + q;
    FStringList->Add(line);
}

void TkvxWriteToFile::AddData(const QStringList& Values)
{
    const QString q = FOptions.Contains(TWriteToFileOption::optUseQuotes) ? QStringLiteral("\"") : QString();
    QString line;
    for (const QString& v : Values)
        line += q + v + q + FDelimiter;
    // Each value was followed by a delimiter, so the last one is cut off at its full length. With
    // no values the line is empty and stays so.
    line.chop(FDelimiter.size());
    if (OnExecuting) {
        // The count is the index this line will get: 1 for the first row below a header, 0 without
        // one. The handler may rewrite the line before it is added.
        OnExecuting(this, FStringList->Count(), line, FAborted);
        if (FAborted)
            throw rtl::EAbort(QStringLiteral("Operation aborted"));
    }
    FStringList->Add(line);
}

void TkvxWriteToFile::FillListView(QWidget& Control)
{
    // The cast relies on FillLines having tested the class; the other fillers depend on it in the
    // same way.
    auto& view = static_cast<QTreeWidget&>(Control);
    const int columns = view.columnCount();
    if (columns > 0 && view.headerItem()) {
        QStringList captions;
        for (int c = 0; c < columns; ++c)
            captions << view.headerItem()->text(c);
        AddHeader(captions);
    }
    std::vector<QTreeWidgetItem*> items;
    CollectTreeWidgetItems(view.invisibleRootItem(), items);
    const bool byCheck = FLVSelectionType == TListViewSelectionType::lvtChecked;
    for (QTreeWidgetItem* item : items) {
        // In check mode ticks take the place of the selection, so slNotSelected means unticked. An
        // item that never had a check state reads as unchecked.
        const bool selected = byCheck ? item->checkState(0) == Qt::Checked : item->isSelected();
        if (!RowWanted(FSelection, item == view.currentItem(), selected))
            continue;
        QStringList values;
        // A view with no columns writes no header but still gives one value for each row.
        for (int c = 0; c < std::max(columns, 1); ++c)
            values << item->text(c);
        AddData(values);
    }
}

void TkvxWriteToFile::FillStringGrid(QWidget& Control)
{
    auto& grid = static_cast<QTableWidget&>(Control);
    // These two choices add no lines for a string grid, and SaveToFile then writes nothing.
    if (FSelection == TSelection::slSelected || FSelection == TSelection::slNotSelected)
        return;
    for (int r = 0; r < grid.rowCount(); ++r) {
        if (FSelection == TSelection::slCurrent && r != grid.currentRow())
            continue;
        QStringList values;
        for (int c = 0; c < grid.columnCount(); ++c) {
            // A cell that was never filled has no item; an empty value in its place keeps the
            // later columns aligned.
            const QTableWidgetItem* cell = grid.item(r, c);
            values << (cell ? cell->text() : QString());
        }
        AddData(values);
    }
}

void TkvxWriteToFile::FillDataGrid(QWidget& Control)
{
    auto& grid = static_cast<ui::DataGrid&>(Control);
    db::DataSet* ds = grid.GetDataSet();
    // Grid columns in their order on screen: the shown ones and the hidden
    // ones the window titled; fields it only carries along stay out.
    std::vector<int> columns;
    for (int v = 0; v < grid.horizontalHeader()->count(); ++v) {
        // Converts a screen position to a column index: if the user dragged column 2 of three to
        // the front, the order becomes 2, 0, 1.
        const int c = grid.horizontalHeader()->logicalIndex(v);
        if (grid.ColumnVisible(c) || grid.HasOwnColumnTitle(c))
            columns.push_back(c);
    }
    if (!columns.empty()) {
        QStringList captions;
        for (int c : columns)
            captions << grid.ColumnTitle(c);
        AddHeader(captions);
    }
    // The header is already in the list, so a closed data set can still give a file with just that
    // line.
    if (!ds || !ds->Active())
        return;
    // Reads the record the data set stands on, so the cursor must be moved before each call.
    auto rowValues = [&] {
        QStringList values;
        for (int c : columns) {
            const db::Field* field = ds->FindField(grid.ColumnFieldName(c));
            // A missing or blob field becomes an empty value, so the row keeps as many values as
            // the header has captions.
            values << (field && !field->IsBlob() ? field->AsString() : QString());
        }
        return values;
    };
    // The grid's model resets when the controls come back, which drops the
    // row selection: the same rows are selected again afterwards.
    const std::vector<int> selectedRows = grid.SelectedRows();   // 0-based record indexes
    struct TReselect {
        ui::DataGrid& Grid;
        const std::vector<int>& Rows;
        ~TReselect()
        {
            for (int row : Rows)
                if (!Grid.IsRowSelected(row))
                    Grid.SelectRow(row, true);
        }
    } reselect{grid, selectedRows};
    // The order of these locals matters, as they are undone in reverse: first the record position,
    // then the disabled controls, and last the row selection, which the model reset would
    // otherwise drop. An abort takes the same path.
    db::ControlsDisabled disabled(ds);
    const int current = ds->RecNo();
    struct TBack {
        db::DataSet* D;
        int RecNo;
        ~TBack()
        {
            // Skips the move if there was no current record or the data set now has fewer records
            // than that number.
            if (RecNo > 0 && D->RecordCount() >= RecNo)
                D->SetRecNo(RecNo);
        }
    } back{ds, current};
    ds->First();
    switch (FSelection) {
    case TSelection::slAll:
        for (; !ds->Eof(); ds->Next())
            AddData(rowValues());
        break;
    case TSelection::slCurrent:
        // No current record, as in an empty data set, means no row.
        if (current > 0) {
            ds->SetRecNo(current);
            AddData(rowValues());
        }
        break;
    case TSelection::slSelected:
        for (int row : selectedRows) {
            // Selected rows count from 0 and record numbers from 1, so row 0 is record 1.
            ds->SetRecNo(row + 1);
            AddData(rowValues());
        }
        break;
    case TSelection::slNotSelected:
        // The row counter moves in step with the cursor to match the 0-based selection. With four
        // records and rows 1 and 3 selected, rows 0 and 2 are written.
        for (int row = 0; !ds->Eof(); ds->Next(), ++row)
            if (std::find(selectedRows.begin(), selectedRows.end(), row) == selectedRows.end())
                AddData(rowValues());
        break;
    }
}

void TkvxWriteToFile::FillTree(QWidget& Control)
{
    auto& tree = static_cast<ui::TreeControl&>(Control);
    if (tree.SectionCount() > 0) {
        QStringList captions;
        for (int s = 0; s < tree.SectionCount(); ++s)
            captions << tree.SectionText(s);
        AddHeader(captions);
    }
    const bool byCheck = FLVSelectionType == TListViewSelectionType::lvtChecked;
    const ui::TreeItem* focused = tree.ItemFocused();
    for (ui::TreeItem* item : tree.AllItems()) {
        const bool selected = byCheck ? item->Checked() : item->Selected();
        // Without a focused item the pointer is null and matches no row, so slCurrent writes
        // nothing.
        if (!RowWanted(FSelection, item == focused, selected))
            continue;
        // The item's own text forms the first value; the other columns follow it.
        QStringList values{item->Text()};
        values += item->ColumnTexts();
        AddData(values);
    }
}

void TkvxWriteToFile::FillGridTree(QWidget& Control)
{
    auto& tree = static_cast<ui::GridTreeControl&>(Control);
    const int columns = tree.ColumnCount();
    if (columns > 0) {
        QStringList captions;
        for (int c = 0; c < columns; ++c)
            captions << StripTagsOfHtml(tree.ColumnCaption(c));
        AddHeader(captions);
    }
    const bool byCheck = FLVSelectionType == TListViewSelectionType::lvtChecked;
    const ui::GridRow* focused = tree.ItemFocused();
    for (ui::GridRow* row : tree.AllRows()) {
        const bool selected = byCheck ? row->Checked() : row->Selected();
        if (!RowWanted(FSelection, row == focused, selected))
            continue;
        QStringList values;
        for (int c = 0; c < columns; ++c) {
            QString text = StripTagsOfHtml(row->CellText(c));
            const ui::GridCell* cell = row->FindCell(c);
            const bool checkColumn = tree.Column(c).Editor == ui::EditorKind::CheckBox;
            // A check state is written only where the stripped text is empty, so a cell showing
            // "12" keeps it. An empty, unticked cell in a check box column gives " No"; where
            // FindCell returns null the value stays empty.
            if (text.isEmpty() && cell && (cell->HasCheckBox() || checkColumn)) {
                switch (cell->CheckBoxState()) {
                case Qt::Checked: text = QStringLiteral(" Yes"); break;
                case Qt::Unchecked: text = QStringLiteral(" No"); break;
                case Qt::PartiallyChecked: text = QStringLiteral("<none>"); break;
                }
            }
            values << text;
        }
        AddData(values);
    }
}

void TkvxWriteToFile::SaveToFile()
{
    // An empty list neither creates a file nor touches an existing one.
    if (!FStringList || FStringList->Count() == 0)
        return;
    // The folder part of the name; a bare name has none, as on the original platform.
    const int slash = FFileName.lastIndexOf(QLatin1Char('/'));
    const QString folder = slash < 0 ? QString() : FFileName.left(slash + 1);
    // The empty test is needed because QDir takes an empty path as the current directory, which
    // would let a bare "a.txt" through. "out/a.txt" needs an existing "out/".
    if (folder.isEmpty() || !QDir(folder).exists())
        throw rtl::Exception(QStringLiteral("Please enter a valid Folder name."));
    if (QFileInfo::exists(FFileName)) {
        const ui::ModalResult answer =
            ui::MessageDlg(QStringLiteral("File '") + FFileName + QStringLiteral("'\r") +
                               QStringLiteral("already exists. Overwrite?"),
                           ui::MsgDlgType::mtWarning, ui::mbYesNoCancel);
        // No and Cancel both return without an error; the lines stay in the list and can be saved
        // later.
        if (answer != ui::ModalResult::mrYes)
            return;
    }
    QString text;
    for (int i = 0; i < FStringList->Count(); ++i)
        text += FStringList->Strings(i) + QStringLiteral("\r\n");
    const QByteArray bytes = rtl::AnsiBytes(text);
    // Replaces the file whole, or leaves it as it was.
    QSaveFile file(FFileName);
    // The write must take every byte and commit must succeed; until commit, the data is in a
    // temporary file that QSaveFile discards on failure.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw rtl::Exception(QStringLiteral("Cannot write the file '") + FFileName + QStringLiteral("': ") +
                             file.errorString());
}
