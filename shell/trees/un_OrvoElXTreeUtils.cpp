/*
 * Turns grid-tree content into tab-separated lines for the clipboard, and holds small row helpers
 * and a date shown in a cell. Whole rows go through markup stripping and the wider quoting rule,
 * with optional headers and check box columns. Selected cells are exported as a rectangle of raw
 * cell text with the stricter rule. Both exporters append to the caller's list, and the copy
 * functions pass them an empty one and send the result on.
 */
#include "un_OrvoElXTreeUtils.h"
#include "un_TreeFrameCommon.h"
#include "core/functions/un_functions.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/ui_ItemViews.h"
#include <QColor>

namespace {

// The destructor also runs when an exception leaves the scope, so each BeginUpdate gets its
// EndUpdate.
class TElXLinesUpdate {
public:
    explicit TElXLinesUpdate(rtl::TStringList& L) : FL(L) { FL.BeginUpdate(); }
    ~TElXLinesUpdate() { FL.EndUpdate(); }
private:
    rtl::TStringList& FL;
};

// Quotes inside the text are doubled: a"b becomes "a""b".
QString QuotedElXField(const QString& S)
{
    QString out = QStringLiteral("\"");
    for (QChar c : S) {
        if (c == QLatin1Char('"'))
            out += QLatin1Char('"');
        out += c;
    }
    return out + QLatin1Char('"');
}

QString ElXExportText(const QString& S)
{
    // A tab in the text would read as a field separator, so it is written as a backslash and the
    // letter t.
    return fn::StripHtmlMarkup(S).replace(QLatin1Char('\t'), QStringLiteral("\\t"));
}

} // namespace

QString ElXTreeDelimitedLine(const QStringList& Fields)
{
    // A lone empty field becomes a pair of quotes, so that its line is not blank; empty fields
    // among others stay bare.
    if (Fields.size() == 1 && Fields.first().isEmpty())
        return QStringLiteral("\"\"");
    QStringList out;
    for (const QString& f : Fields) {
        // Control characters and the space all count, so Net Total is quoted and Total is not.
        const bool quote = std::any_of(f.begin(), f.end(), [](QChar c) { return c.unicode() <= ' ' || c == QLatin1Char('"'); });
        out << (quote ? QuotedElXField(f) : f);
    }
    return out.join(QLatin1Char('\t'));
}

QString ElXTreeStrictDelimitedLine(const QStringList& Fields)
{
    QStringList out;
    // Unlike in ElXTreeDelimitedLine, a space does not cause quoting: Net Total stays bare.
    for (const QString& f : Fields)
        out << (f.contains(QLatin1Char('"')) || f.contains(QLatin1Char('\t')) ? QuotedElXField(f) : f);
    return out.join(QLatin1Char('\t'));
}

void ElXTreeToTabbedLines(ui::GridTreeControl* Tree, rtl::TStringList& Lines, bool IncludeHeaders, bool SelectedOnly)
{
    if (!Tree)
        return;
    TElXLinesUpdate update(Lines);
    const std::vector<ui::GridRow*> rows = Tree->AllRows();
    // The two extra columns need check boxes switched on in the tree and at least one row that
    // shows one; hidden and unselected rows count in this test too.
    const bool checkColumns = Tree->ShowCheckboxes() &&
                              std::any_of(rows.begin(), rows.end(), [](const ui::GridRow* r) { return r->ShowCheckBox(); });
    const int columns = Tree->ColumnCount();
    if (IncludeHeaders) {
        QStringList fields;
        if (checkColumns)
            fields << QStringLiteral("Checked") << QStringLiteral("Check Enabled");
        for (int c = 0; c < columns; ++c)
            if (Tree->ColumnVisible(c))
                fields << ElXExportText(Tree->ColumnCaption(c));
        Lines.Add(ElXTreeDelimitedLine(fields));
    }
    const auto yesNo = [](bool v) { return v ? QStringLiteral("Yes") : QStringLiteral("No"); };
    for (const ui::GridRow* row : rows) {
        // A hidden row is left out even when it is selected.
        if (row->Hidden() || (SelectedOnly && !row->Selected()))
            continue;
        QStringList fields;
        for (int c = 0; c < columns; ++c) {
            if (!Tree->ColumnVisible(c))
                continue;
            if (c == 0 && checkColumns) {
                // A row without a box adds two empty fields instead, so its later fields keep
                // their columns.
                if (row->ShowCheckBox())
                    fields << yesNo(row->Checked()) << yesNo(row->CheckBoxEnabled());
                else
                    fields << QString() << QString();
            }
            QString prefix;
            // A checked box visible in the cell is exported as a mark: Paid becomes [X] Paid,
            // which is then quoted because of its space.
            if (const ui::GridCell* cell = row->FindCell(c);
                cell && cell->OwnStyle() && cell->HasCheckBox() && cell->CheckBoxVisible() && cell->Checked())
                prefix = QStringLiteral("[X] ");
            fields << ElXExportText(prefix + row->CellText(c));
        }
        Lines.Add(ElXTreeDelimitedLine(fields));
    }
}

void CopyElXTreeRowsToClipboard(ui::GridTreeControl* Tree, bool IncludeHeaders, bool SelectedOnly)
{
    rtl::TStringList lines;
    ElXTreeToTabbedLines(Tree, lines, IncludeHeaders, SelectedOnly);
    ui::CopyLinesToClipboard(lines.ToQStringList());
}

void ElXTreeSelectedCellsToLines(ui::GridTreeControl* Tree, rtl::TStringList& Lines)
{
    if (!Tree)
        return;
    const std::vector<ui::GridRow*> rows = Tree->AllRows();
    const int columns = Tree->ColumnCount();
    // These become the bounds of the smallest rectangle around the selection, with -1 for nothing
    // found yet. Selected cells at row 2, column 1 and row 4, column 3 give three lines of three
    // fields, in which unselected cells are empty.
    int minRow = -1, maxRow = -1, minCell = -1, maxCell = -1;
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < columns; ++c)
            if (Tree->IsCellSelected(rows[std::size_t(r)], c)) {
                if (minRow < 0)
                    minRow = r;
                maxRow = r;
                minCell = minCell < 0 ? c : std::min(minCell, c);
                maxCell = std::max(maxCell, c);
            }
    if (minRow < 0)
        return;
    TElXLinesUpdate update(Lines);
    for (int r = minRow; r <= maxRow; ++r) {
        const ui::GridRow* row = rows[std::size_t(r)];
        QStringList fields;
        for (int c = minCell; c <= maxCell; ++c)
            fields << (Tree->IsCellSelected(row, c) ? row->CellText(c) : QString());
        Lines.Add(ElXTreeStrictDelimitedLine(fields));
    }
}

void CopyElXTreeSelectedCellsToClipboard(ui::GridTreeControl* Tree)
{
    rtl::TStringList lines;
    ElXTreeSelectedCellsToLines(Tree, lines);
    ui::CopyLinesToClipboard(lines.ToQStringList());
}

// Looks at direct children only and returns the first match when several share the tag.
ui::GridRow* FindElXTreeChildByTag(ui::GridRow* Item, int Tag)
{
    if (!Item)
        return nullptr;
    for (int i = 0; i < Item->ChildCount(); ++i)
        if (ui::GridRow* c = Item->Child(i); c && c->Tag() == Tag)
            return c;
    return nullptr;
}

// Returns Item itself, null included, so the call can be used inside an expression.
ui::GridRow* ResetElXTreeItemColors(ui::GridRow* Item)
{
    if (!Item)
        return Item;
    Item->SetParentColors(false);
    Item->SetTextColor(Qt::black);
    Item->SetBkColor(Qt::white);
    return Item;
}

namespace un_OrvoElXTreeUtils {

void TElXTreeCellNullDateTime::Assign(const INullDateTimePtr& Source) { AssignShownNullDateTime(*this, Source); }

void TElXTreeCellNullDateTime::SetIsNull(bool Value)
{
    // The flag is stored first because ShowText reads the state back through GetAsCompactString.
    // The text is rewritten even when the value is unchanged.
    TNullDateTime::SetIsNull(Value);
    ShowText();
}

void TElXTreeCellNullDateTime::SetDateTime(rtl::TDateTime Value)
{
    TNullDateTime::SetDateTime(Value);
    ShowText();
}

void TElXTreeCellNullDateTime::ShowText()
{
    if (FCell)
        FCell->SetText(GetAsCompactString());
}

} // namespace un_OrvoElXTreeUtils
