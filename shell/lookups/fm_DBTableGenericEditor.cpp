/*
 * Shows a window with a list of tables and, beside it, the values of the selected one, which can
 * be added, renamed or deleted. Refresh sends the three filter texts to the data module, whose
 * observer loads the values as the current table changes. The window has observers of its own on
 * both queries, which choose the visible columns and keep the actions in step with the selection.
 * Each filter box keeps a history of texts used. The edit methods take the selected IDs from the
 * data module, ask the user, and write through it.
 */
#include "fm_DBTableGenericEditor.h"
#include "platform/ui/ui_ItemViews.h"
#include "shell/base/un_SecureAction.h"
#include "core/functions/un_functions.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_DataGrid.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Boundary.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>

TFilterHistoryBox::TFilterHistoryBox(QWidget* AParent) : QWidget(AParent)
{
    // Combo() is this box's own accessor: the factory is named in full.
    using namespace ui::layout;
    // NoInsert stops the combo box from adding typed text to its list on Enter, so AddToHistory
    // alone decides what enters the history.
    Row{ui::layout::Combo{&FCombo, nullptr}
            .Editable()
            .MinWidth(160)
            .Setup([](QComboBox& Box) { Box.setInsertPolicy(QComboBox::NoInsert); })
            .Grow(1),
        // The text stays in the history; clearing does not reload.
        ToolButton{&FClear, nullptr, "X", [this] {
            // Must come before the clearing, because AddToHistory reads the text from the edit
            // field.
            AddToHistory();
            FCombo->setEditText(QString());
        }}.Hint("Clear")}
        .Margins(0)
        .Spacing(1)
        .AttachTo(this);
    UpdateStyle();
}

// Trimmed on reading as well as on setting, so blanks around typed text reach neither the filter
// nor the history.
QString TFilterHistoryBox::Text() const { return FCombo->currentText().trimmed(); }
void TFilterHistoryBox::SetText(const QString& Value) { FCombo->setEditText(Value.trimmed()); }

QStringList TFilterHistoryBox::History() const
{
    QStringList items;
    for (int i = 0; i < FCombo->count(); ++i)
        items << FCombo->itemText(i);
    return items;
}

void TFilterHistoryBox::AddToHistory()
{
    const QString text = Text();
    if (text.isEmpty())
        return;
    ui::PushComboHistory(*FCombo, text, HistoryMax);
    // The first entry changes the look of the box: from then on there is a list to drop down.
    UpdateStyle();
}

bool TFilterHistoryBox::HasDropDownButton() const { return FCombo->count() > 0; }

void TFilterHistoryBox::UpdateStyle()
{
    // Without history the box is a plain edit box.
    FCombo->setStyleSheet(HasDropDownButton() ? QString()
                                              : QStringLiteral("QComboBox::drop-down { width: 0px; border: none; }"
                                                               "QComboBox::down-arrow { image: none; }"));
}

namespace {

// Shows only the named fields, in that order, under their titles.
void GenericEditorShowColumns(ui::DataGrid* Grid, const std::vector<std::pair<QString, QString>>& Columns)
{
    // All columns are hidden first, so a field that is not named does not show up after a reload.
    for (int c = 0; c < Grid->ColumnCount(); ++c)
        Grid->SetColumnVisible(c, false);
    int position = 0;
    for (const auto& [field, title] : Columns) {
        const int c = Grid->ColumnOfField(field);
        // A field missing from the grid is skipped without using up a position: if the first of
        // two is missing, the second goes to position 0.
        if (c < 0)
            continue;
        Grid->SetColumnVisible(c, true);
        Grid->SetColumnTitle(c, title);
        Grid->MoveColumn(c, position++);
    }
}

} // namespace

TfmDBTableGenericEditor::TfmDBTableGenericEditor(QWidget* AOwner)
    : TfmBasic(AOwner), FDataModule(std::make_unique<TdmTableGenericEditor>())
{
    setObjectName(QStringLiteral("fmDBTableGenericEditor"));
    setWindowTitle(QStringLiteral("Common tables"));

    secaRefresh = NewSecureAction(this, "secaRefresh", "Refresh", {}, [this] { Refresh(); });
    secaRefresh->setShortcut(QKeySequence(Qt::Key_F5));
    // F5 works wherever the focus is inside this window.
    secaRefresh->setShortcutContext(Qt::WindowShortcut);
    addAction(secaRefresh);
    secaAdd = NewSecureAction(this, "secaAdd", "Add", {}, [this] { AddValue(); });
    secaEdit = NewSecureAction(this, "secaEdit", "Edit", {}, [this] { EditValue(); });
    secaDelete = NewSecureAction(this, "secaDelete", "Delete", {}, [this] { DeleteValue(); });
    secaCancel = NewSecureAction(this, "secaCancel", "Cancel", {}, [this] { CloseWithResult(ui::ModalResult::mrCancel); });

    tbMain = new QToolBar(this);
    tbMain->setObjectName(QStringLiteral("tbMain"));
    tbMain->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tbMain->addAction(secaRefresh);
    tbMain->addAction(secaAdd);
    tbMain->addAction(secaEdit);
    tbMain->addSeparator();
    tbMain->addAction(secaCancel);
    ResourceHelper::AddActionImages(ImageList)(secaRefresh, QStringLiteral("Refresh"))(secaAdd, QStringLiteral("New"))(
        secaEdit, QStringLiteral("Edit"))(secaCancel, QStringLiteral("Cancel"));

    using namespace ui::layout;
    const auto readOnlyGrid = [](ui::DataGrid& View) { View.setEditTriggers(QAbstractItemView::NoEditTriggers); };
    Column{tbMain,
           Row{Form{{"Table Name Filter:", Widget{&elcboTableNameFilter, "elcboTableNameFilter"}}},
               Form{{"Table Description Filter:", Widget{&elcboTableDescriptionFilter, "elcboTableDescriptionFilter"}}},
               Form{{"Column Name Filter:", Widget{&elcboColNameFilter, "elcboColNameFilter"}}},
               Stretch()},
           // The lists take the room below the filters.
           ui::layout::Splitter{&Splitter, "Splitter", Qt::Horizontal,
                                {Widget{&dbgTable, "dbgTable"}.Setup(readOnlyGrid), Widget{&dbgValues, "dbgValues"}.Setup(readOnlyGrid).Grow(1)}}
               .Setup([](QSplitter& Panes) { Panes.setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding); })}
        .AttachTo(this);

    pmValues = new QMenu(this);
    pmValues->setObjectName(QStringLiteral("pmValues"));
    pmValues->addAction(secaAdd);
    pmValues->addAction(secaEdit);
    pmValues->addAction(secaDelete);
    dbgValues->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a scroll area, Qt gives this position in viewport coordinates, so it is the viewport
    // that maps it to the screen.
    ui::Connect(dbgValues, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& Pos) { pmValues->popup(dbgValues->viewport()->mapToGlobal(Pos)); });
    // A double click goes through the action, so it does nothing while Edit is disabled.
    dbgValues->OnDblClick = [this](int, int) {
        if (secaEdit->isEnabled())
            secaEdit->Execute();
    };
    dbgTable->OnSelectionChanged = [this] { UpdateActions(); };
    dbgValues->OnSelectionChanged = [this] { UpdateActions(); };

    dbgTable->SetDataSet(FDataModule->qryViewIdDescrTables);
    dbgValues->SetDataSet(FDataModule->qryViewIdDescrTableData);
    // The columns are chosen at each opening of the catalogue, not once here, as the query is not
    // opened in this constructor.
    FTablesObserver = FDataModule->qryViewIdDescrTables->AddObserver([this](db::DataSetEvent E) {
        if (E == db::DataSetEvent::Opened)
            GenericEditorShowColumns(dbgTable, {{QStringLiteral("TableName"), QStringLiteral("Table")},
                                                {QStringLiteral("Description"), QStringLiteral("Description")}});
    });
    FValuesObserver = FDataModule->qryViewIdDescrTableData->AddObserver([this](db::DataSetEvent E) {
        if (E == db::DataSetEvent::Opened)
            GenericEditorShowColumns(dbgValues, {{QStringLiteral("Description"), QStringLiteral("Description")}});
        // Runs on every event, since an opened, emptied or closed value list changes which actions
        // make sense.
        UpdateActions();
    });

    SetTableFilter(QString());
    SetDescriptionFilter(QString());
    SetColNameFilter(QString());
    UpdateActions();
    resize(900, 560);
}

TfmDBTableGenericEditor::~TfmDBTableGenericEditor()
{
    // The data module is a member and is destroyed before QWidget deletes the child grids. The
    // grids must therefore let go of its queries here, and the callbacks go first so that
    // detaching cannot call UpdateActions.
    dbgTable->OnSelectionChanged = nullptr;
    dbgValues->OnSelectionChanged = nullptr;
    FDataModule->qryViewIdDescrTables->RemoveObserver(FTablesObserver);
    FDataModule->qryViewIdDescrTableData->RemoveObserver(FValuesObserver);
    dbgTable->SetDataSet(nullptr);
    dbgValues->SetDataSet(nullptr);
}

QString TfmDBTableGenericEditor::GetTableFilter() const { return elcboTableNameFilter->Text(); }
void TfmDBTableGenericEditor::SetTableFilter(const QString& Value) { elcboTableNameFilter->SetText(Value); }
QString TfmDBTableGenericEditor::GetDescriptionFilter() const { return elcboTableDescriptionFilter->Text(); }
void TfmDBTableGenericEditor::SetDescriptionFilter(const QString& Value) { elcboTableDescriptionFilter->SetText(Value); }
QString TfmDBTableGenericEditor::GetColNameFilter() const { return elcboColNameFilter->Text(); }
void TfmDBTableGenericEditor::SetColNameFilter(const QString& Value) { elcboColNameFilter->SetText(Value); }

// Add needs only a selected table, so a table without values can get its first one. Edit and
// Delete need a current value row.
void TfmDBTableGenericEditor::UpdateActions()
{
    secaAdd->SetEnabled(FDataModule->ATableSelected());
    const bool row = FDataModule->ADescriptionSelected();
    secaEdit->SetEnabled(row);
    secaDelete->SetEnabled(row);
}

void TfmDBTableGenericEditor::Refresh()
{
    // The query is opened before the texts go into the history, so filters whose opening throws
    // are not remembered.
    FDataModule->OpenTablesQry(GetTableFilter(), GetDescriptionFilter(), GetColNameFilter());
    for (TFilterHistoryBox* box : {elcboTableNameFilter, elcboTableDescriptionFilter, elcboColNameFilter})
        box->AddToHistory();
    UpdateActions();
}

void TfmDBTableGenericEditor::AddValue()
{
    // Taken as a copy before the reload, because its ID is needed afterwards to find the table
    // again.
    const TdmTableGenericEditor::TTableDescr table = FDataModule->GetSelectedTable();
    if (table.id == -1)
        return;
    QString text;
    // The limit of 255 equals the size declared for the Value parameter. A cancelled or empty
    // input adds nothing.
    if (!fn::InputQueryMaxLen(QStringLiteral("Add ") + table.Description, table.DescriptionColName, 255, text) || text.isEmpty())
        return;
    // The item ID -1 asks for an insert. For table 7 the call is (7, -1, text); after the reload,
    // Locate goes back to ID 7 and the observer loads that table's values.
    FDataModule->UpdateIdDescrTableData(table.id, -1, text);
    FDataModule->OpenTablesQry(GetTableFilter(), GetDescriptionFilter(), GetColNameFilter());
    // The reload starts at the first table: go back to the one just added to.
    FDataModule->qryViewIdDescrTables->Locate(QStringLiteral("id"), table.id);
    UpdateActions();
}

// The text starts as the present description, and an unchanged one is not written. The data module
// reloads the values itself, so the catalogue keeps its place.
void TfmDBTableGenericEditor::EditValue()
{
    const TdmTableGenericEditor::TTableDescr table = FDataModule->GetSelectedTable();
    const IIdentityDescriptionPtr row = FDataModule->GetSelectedDescription();
    if (table.id == -1 || row->getId() == -1)
        return;
    QString text = row->getDescription();
    if (!fn::InputQueryMaxLen(QStringLiteral("Edit ") + table.Description, table.DescriptionColName, 255, text) ||
        text == row->getDescription())
        return;
    FDataModule->UpdateIdDescrTableData(table.id, row->getId(), text);
    UpdateActions();
}

void TfmDBTableGenericEditor::DeleteValue()
{
    // Both IDs are read before the question is asked, so the row deleted is the one that was
    // selected when the dialog opened.
    const TdmTableGenericEditor::TTableDescr table = FDataModule->GetSelectedTable();
    const IIdentityDescriptionPtr row = FDataModule->GetSelectedDescription();
    if (table.id == -1 || row->getId() == -1)
        return;
    // Any result other than Yes keeps the row.
    if (ui::MessageDlg(QStringLiteral("Delete the selected item.\r\nAre you sure?"), ui::MsgDlgType::mtWarning,
                       {ui::MsgDlgBtn::mbYes, ui::MsgDlgBtn::mbCancel}) != ui::ModalResult::mrYes)
        return;
    FDataModule->DeleteIdDescrTableData(table.id, row->getId());
    UpdateActions();
}
