/*
 * Shows a customer's twenty traffic flags as check boxes and tracks whether they differ from what
 * was read. Load fills the boxes and Original with the same values; each click then compares the
 * two and switches the "Modified" label and the save button. Save sends all the boxes to a stored
 * procedure, and the save button's handler loads again afterwards so that Original matches the
 * stored state. Column names, captions, statement parameters and bound values all follow the order
 * of TCheckBoxRow and TCheckBoxCol, so a change to either enum has to be carried through each of
 * them.
 */
#include "fr_CustTraffic.h"
#include "un_VariablesRecords.h"
#include "core/data/un_dbProcedures.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_GridTree.h"
#include "platform/ui/ui_Layout.h"

#include <QFont>
#include <QLabel>
#include <QStringList>
#include <QToolButton>

namespace {

// Storage columns are row prefix + direction and kind, in the grid's order.
const char* const TrafficRowPrefixes[TfrCustTraffic::RowCount] = {"Vosk", "ThirdParty"};
// Indexed by the value of TCheckBoxCol: the first five are outbound, the last five inbound. A
// different order would tie boxes to the wrong stored flags.
const char* const TrafficKinds[TfrCustTraffic::ColCount] = {"OutFixedLine", "OutMobile", "OutInternational", "OutOther", "OutOverflow",
                                                             "InAll", "InPartial", "InForward", "InCallback", "InCUG"};

// Row 0, column 5 gives "VoskInAll"; row 1, column 3 gives "ThirdPartyOutOther".
QString TrafficColumnName(int Row, int Col)
{
    return QString::fromLatin1(TrafficRowPrefixes[Row]) + QString::fromLatin1(TrafficKinds[Col]);
}

// "exec dbo.spSaveCustTrafficFlags" with @custID and each flag on a line of its own.
QString SaveTrafficFlagsSQL()
{
    // The customer comes first, then the flags row by row; Save lists its values in this same
    // order.
    QStringList lines{QStringLiteral("@custID = :custID")};
    for (int row = 0; row < TfrCustTraffic::RowCount; ++row)
        for (int col = 0; col < TfrCustTraffic::ColCount; ++col)
            lines << QStringLiteral("@%1 = :%1").arg(TrafficColumnName(row, col));
    return QStringLiteral("exec dbo.spSaveCustTrafficFlags\n") + lines.join(QStringLiteral(",\n"));
}

using TTrafficMap = VariablesRecords<QString, TfrCustTraffic::TCheckBoxRow, TfrCustTraffic::TCheckBoxCol>;

// The column read into each box.
std::shared_ptr<TTrafficMap::IBuilder> TrafficLoadMap()
{
    // Stays null until the first pair, which creates the map; the other nineteen are added to that
    // one by its call operator.
    std::shared_ptr<TTrafficMap::IBuilder> map;
    for (int row = 0; row < TfrCustTraffic::RowCount; ++row)
        for (int col = 0; col < TfrCustTraffic::ColCount; ++col) {
            const auto r = TfrCustTraffic::TCheckBoxRow(row);
            const auto c = TfrCustTraffic::TCheckBoxCol(col);
            // The one name spelt otherwise; field names match without regard to case.
            const QString name = r == TfrCustTraffic::TCheckBoxRow::ThirdParty && c == TfrCustTraffic::TCheckBoxCol::Calback
                                     ? QStringLiteral("ThirdPartyInCAllback")
                                     : TrafficColumnName(row, col);
            if (!map)
                map = TTrafficMap::GetVariablesRecords(name, r, c);
            else
                (*map)(name, r, c);
        }
    return map;
}

} // namespace

// Builds the tool panel and the grid, then adds the two fixed rows. The rows exist from here on,
// so the other methods can address them by index without checking.
TfrCustTraffic::TfrCustTraffic(QWidget* AOwner) : TfrCustInfo(AOwner)
{
    setObjectName(QStringLiteral("frCustTraffic"));
    using namespace ui::layout;
    Column{Panel{&pnlTop, "pnlTop",
                 Row{ToolButton{&sbtSave, "sbtSave", "Save Traffic", [this] { sbtSaveClick(); }},
                     Label{&lblModified, "lblModified", "Modified"}, Stretch(),
                     ToolButton{&sbtUndo, "sbtUndo", "Undo ", [this] { sbtUndoClick(); }}}
                     .Margins(2)},
           Widget{&elxtChecksBoxes, "elxtChecksBoxes"}
               .Setup([this](ui::GridTreeControl& Grid) {
                   Grid.setFont(QFont(QStringLiteral("Segoe UI"), 9));
                   // The caption column goes in first, which is why GridColumn adds 1 to a flag's
                   // column.
                   Grid.AddColumn(QString(), 90, ui::EditorKind::None);
                   const char* const captions[ColCount] = {"Fixed Line", "Mobile", "International", "Other", "Overflow/ Redundancy",
                                                           "All", "Partial", "Forward", "Callback", "CUG"};
                   for (const char* caption : captions) {
                       ui::GridColumn column;
                       column.Caption = QString::fromLatin1(caption);
                       column.Width = 80;
                       column.Alignment = Qt::AlignCenter;
                       column.Sortable = false;
                       column.Editor = ui::EditorKind::None;
                       Grid.AddColumn(column);
                   }
                   // The bands cover grid columns 1 to 5 and 6 to 10, taken from the enum so that
                   // they move with it.
                   Grid.SetHeaderBands({{QStringLiteral("Outbound Traffic"), GridColumn(TCheckBoxCol::FixedLine),
                                         GridColumn(TCheckBoxCol::Overflow)},
                                        {QStringLiteral("Inbound Traffic"), GridColumn(TCheckBoxCol::All), GridColumn(TCheckBoxCol::CUG)}});
                   Grid.SetFixedColumns(1);
                   Grid.SetRowSelect(false);
                   Grid.setRootIsDecorated(false);
                   Grid.OnCellCheckBoxClick = [this](ui::GridRow*, int) { UpdateModified(); };
               })
               .Grow(1)}
        .Margins(0)
        .AttachTo(this);
    lblModified->hide();
    // Matches FModified, which starts as false: nothing has been read or changed yet.
    sbtSave->setEnabled(false);

    // Added in the order of TCheckBoxRow, because TopRow is called with the enum's value.
    for (const char* caption : {"Vosk Qel", "Third Party"}) {
        ui::GridRow* row = elxtChecksBoxes->AddRow();
        row->SetCellText(0, QString::fromLatin1(caption));
        for (int col = 0; col < ColCount; ++col) {
            ui::GridCell& cell = row->Cell(GridColumn(TCheckBoxCol(col)));
            cell.UseOwnStyle();
            cell.SetAlignment(Qt::AlignCenter);
            cell.SetHasCheckBox(true);
        }
    }
}

void TfrCustTraffic::SetCustID(int Value)
{
    // Setting the same customer again does not reload, so ticks not yet saved are kept.
    if (Value == GetCustID())
        return;
    // The ID has to be stored before Load, which takes it from GetCustID.
    TfrCustInfo::SetCustID(Value);
    Load();
}

bool TfrCustTraffic::GetChecked(TCheckBoxRow Row, TCheckBoxCol Col) const
{
    const ui::GridCell* cell = elxtChecksBoxes->TopRow(int(Row))->FindCell(GridColumn(Col));
    // A cell that FindCell does not return counts as unticked.
    return cell && cell->Checked();
}

void TfrCustTraffic::SetChecked(TCheckBoxRow Row, TCheckBoxCol Col, bool Value)
{
    elxtChecksBoxes->TopRow(int(Row))->Cell(GridColumn(Col)).SetChecked(Value);
}

// Leaves Original alone, so a later UpdateModified compares the emptied boxes with the flags read
// before; Load resets both.
void TfrCustTraffic::ClearAllCheckBoxes()
{
    for (int row = 0; row < RowCount; ++row)
        for (int col = 0; col < ColCount; ++col)
            SetChecked(TCheckBoxRow(row), TCheckBoxCol(col), false);
}

// Enables or disables each flag's check box; the save and undo buttons are not affected.
void TfrCustTraffic::SetAllowEdit(bool Value)
{
    for (int row = 0; row < RowCount; ++row)
        for (int col = 0; col < ColCount; ++col)
            elxtChecksBoxes->TopRow(row)->Cell(GridColumn(TCheckBoxCol(col))).SetCheckBoxEnabled(Value);
}

// Resets the boxes and Original before querying, so a customer without a stored row ends with
// every flag false on both sides, and the first tick then counts as a change.
void TfrCustTraffic::Load()
{
    TfrCustInfo::Load();
    ClearAllCheckBoxes();
    // What was read for another customer is no longer what the boxes are compared with.
    Original = {};
    // An ID of 0 or below is no stored customer: the boxes stay empty and no query runs.
    if (GetCustID() <= 0) {
        SetModified(false);
        return;
    }
    const auto map = TrafficLoadMap();
    dbproc::QueryDatabase(QStringLiteral("select*from dbo.CustTrafficFlags where custID = :custID"), {GetCustID()}, [&](db::DataSet& Row) {
        for (const auto& record : map->GetList()) {
            const bool value = dbproc::GetDBFieldAsBoolean(Row.FieldByName(record.Field1));
            SetChecked(record.Field2, record.Field3, value);
            // Box and Original get the same value, so the comparison in UpdateModified starts out
            // equal.
            Original[int(record.Field2)][int(record.Field3)] = value;
        }
    });
    // Also reached when the query found no row for the customer.
    FTrafficLoaded = true;
    SetModified(false);
}

// Binds 21 values, the customer and then twenty flags, in the order SaveTrafficFlagsSQL names
// them. It leaves Original and the modified state as they are; sbtSaveClick brings them up to date
// by loading again.
void TfrCustTraffic::Save()
{
    QVariantList values{GetCustID()};
    for (int row = 0; row < RowCount; ++row)
        for (int col = 0; col < ColCount; ++col)
            values << GetChecked(TCheckBoxRow(row), TCheckBoxCol(col));
    dbproc::ExecSQL(SaveTrafficFlagsSQL(), values);
}

// The one place that changes FModified, so that the flag, the label and the save button stay in
// step.
void TfrCustTraffic::SetModified(bool Value)
{
    FModified = Value;
    lblModified->setVisible(Value);
    sbtSave->setEnabled(Value);
}

// Compares every box with Original instead of just noting the click, so ticking a box and
// unticking it again ends as unmodified. The loops stop at the first difference.
void TfrCustTraffic::UpdateModified()
{
    bool modified = false;
    for (int row = 0; row < RowCount && !modified; ++row)
        for (int col = 0; col < ColCount && !modified; ++col)
            modified = GetChecked(TCheckBoxRow(row), TCheckBoxCol(col)) != Original[row][col];
    SetModified(modified);
}

void TfrCustTraffic::sbtSaveClick()
{
    if (GetCustID() <= 0)
        return;
    Save();
    // Reading back makes the saved flags the new Original, which hides "Modified" and disables the
    // button.
    Load();
}

void TfrCustTraffic::sbtUndoClick()
{
    // Reads from the database instead of restoring Original, so flags stored by someone else in
    // the meantime appear too.
    Load();
}
