#include "fm_DBTableGenericEditor.h"
#include "platform/ui/ui_ItemViews.h"
#include "shell/base/un_SecureAction.h"
#include "core/functions/un_functions.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_DataGrid.h"
#include "platform/ui/ui_Layout.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

TFilterHistoryBox::TFilterHistoryBox(QWidget* AParent) : QWidget(AParent)
{
    FCombo = new QComboBox(this);
    FCombo->setEditable(true);
    FCombo->setInsertPolicy(QComboBox::NoInsert);
    FCombo->setMinimumWidth(160);
    FClear = new QToolButton(this);
    FClear->setText(QStringLiteral("X"));
    FClear->setToolTip(QStringLiteral("Clear"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    row->addWidget(FCombo, 1);
    row->addWidget(FClear);
    // The text stays in the history; clearing does not reload.
    connect(FClear, &QToolButton::clicked, this, [this] {
        AddToHistory();
        FCombo->setEditText(QString());
    });
    UpdateStyle();
}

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
    for (int c = 0; c < Grid->ColumnCount(); ++c)
        Grid->SetColumnVisible(c, false);
    int position = 0;
    for (const auto& [field, title] : Columns) {
        const int c = Grid->ColumnOfField(field);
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

    auto action = [this](const char* Name, const QString& Caption) {
        auto* a = new TSecureAction(Caption, this);
        a->setObjectName(QString::fromLatin1(Name));
        return a;
    };
    secaRefresh = action("secaRefresh", QStringLiteral("Refresh"));
    secaRefresh->setShortcut(QKeySequence(Qt::Key_F5));
    secaRefresh->setShortcutContext(Qt::WindowShortcut);
    addAction(secaRefresh);
    secaAdd = action("secaAdd", QStringLiteral("Add"));
    secaEdit = action("secaEdit", QStringLiteral("Edit"));
    secaDelete = action("secaDelete", QStringLiteral("Delete"));
    secaCancel = action("secaCancel", QStringLiteral("Cancel"));
    secaRefresh->OnExecute = [this](TSecureAction&) { Refresh(); };
    secaAdd->OnExecute = [this](TSecureAction&) { AddValue(); };
    secaEdit->OnExecute = [this](TSecureAction&) { EditValue(); };
    secaDelete->OnExecute = [this](TSecureAction&) { DeleteValue(); };
    secaCancel->OnExecute = [this](TSecureAction&) {
        if (IsShownModal())
            SetModalResult(ui::ModalResult::mrCancel);
        else
            close();
    };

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

    elcboTableNameFilter = new TFilterHistoryBox(this);
    elcboTableNameFilter->setObjectName(QStringLiteral("elcboTableNameFilter"));
    elcboTableDescriptionFilter = new TFilterHistoryBox(this);
    elcboTableDescriptionFilter->setObjectName(QStringLiteral("elcboTableDescriptionFilter"));
    elcboColNameFilter = new TFilterHistoryBox(this);
    elcboColNameFilter->setObjectName(QStringLiteral("elcboColNameFilter"));

    dbgTable = new ui::DataGrid(this);
    dbgTable->setObjectName(QStringLiteral("dbgTable"));
    dbgTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgValues = new ui::DataGrid(this);
    dbgValues->setObjectName(QStringLiteral("dbgValues"));
    dbgValues->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Splitter = new QSplitter(Qt::Horizontal, this);
    Splitter->addWidget(dbgTable);
    Splitter->addWidget(dbgValues);
    Splitter->setStretchFactor(1, 1);
    Splitter->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);   // the lists take the room below the filters

    pmValues = new QMenu(this);
    pmValues->setObjectName(QStringLiteral("pmValues"));
    pmValues->addAction(secaAdd);
    pmValues->addAction(secaEdit);
    pmValues->addAction(secaDelete);
    dbgValues->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(dbgValues, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& Pos) { pmValues->popup(dbgValues->viewport()->mapToGlobal(Pos)); });
    dbgValues->OnDblClick = [this](int, int) {
        if (secaEdit->isEnabled())
            secaEdit->Execute();
    };
    dbgTable->OnSelectionChanged = [this] { UpdateActions(); };
    dbgValues->OnSelectionChanged = [this] { UpdateActions(); };

    dbgTable->SetDataSet(FDataModule->qryViewIdDescrTables);
    dbgValues->SetDataSet(FDataModule->qryViewIdDescrTableData);
    FTablesObserver = FDataModule->qryViewIdDescrTables->AddObserver([this](db::DataSetEvent E) {
        if (E == db::DataSetEvent::Opened)
            GenericEditorShowColumns(dbgTable, {{QStringLiteral("TableName"), QStringLiteral("Table")},
                                                {QStringLiteral("Description"), QStringLiteral("Description")}});
    });
    FValuesObserver = FDataModule->qryViewIdDescrTableData->AddObserver([this](db::DataSetEvent E) {
        if (E == db::DataSetEvent::Opened)
            GenericEditorShowColumns(dbgValues, {{QStringLiteral("Description"), QStringLiteral("Description")}});
        UpdateActions();
    });

    using namespace ui::layout;
    Column{tbMain,
           Row{Form{{"Table Name Filter:", elcboTableNameFilter}}, Form{{"Table Description Filter:", elcboTableDescriptionFilter}},
               Form{{"Column Name Filter:", elcboColNameFilter}}, Stretch()},
           Item(Splitter)}
        .AttachTo(this);

    SetTableFilter(QString());
    SetDescriptionFilter(QString());
    SetColNameFilter(QString());
    UpdateActions();
    resize(900, 560);
}

TfmDBTableGenericEditor::~TfmDBTableGenericEditor()
{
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

void TfmDBTableGenericEditor::UpdateActions()
{
    secaAdd->SetEnabled(FDataModule->ATableSelected());
    const bool row = FDataModule->ADescriptionSelected();
    secaEdit->SetEnabled(row);
    secaDelete->SetEnabled(row);
}

void TfmDBTableGenericEditor::Refresh()
{
    FDataModule->OpenTablesQry(GetTableFilter(), GetDescriptionFilter(), GetColNameFilter());
    for (TFilterHistoryBox* box : {elcboTableNameFilter, elcboTableDescriptionFilter, elcboColNameFilter})
        box->AddToHistory();
    UpdateActions();
}

void TfmDBTableGenericEditor::AddValue()
{
    const TdmTableGenericEditor::TTableDescr table = FDataModule->GetSelectedTable();
    if (table.id == -1)
        return;
    QString text;
    if (!fn::InputQueryMaxLen(QStringLiteral("Add ") + table.Description, table.DescriptionColName, 255, text) || text.isEmpty())
        return;
    FDataModule->UpdateIdDescrTableData(table.id, -1, text);
    FDataModule->OpenTablesQry(GetTableFilter(), GetDescriptionFilter(), GetColNameFilter());
    // The reload starts at the first table: go back to the one just added to.
    FDataModule->qryViewIdDescrTables->Locate(QStringLiteral("id"), table.id);
    UpdateActions();
}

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
    const TdmTableGenericEditor::TTableDescr table = FDataModule->GetSelectedTable();
    const IIdentityDescriptionPtr row = FDataModule->GetSelectedDescription();
    if (table.id == -1 || row->getId() == -1)
        return;
    if (ui::MessageDlg(QStringLiteral("Delete the selected item.\r\nAre you sure?"), ui::MsgDlgType::mtWarning,
                       {ui::MsgDlgBtn::mbYes, ui::MsgDlgBtn::mbCancel}) != ui::ModalResult::mrYes)
        return;
    FDataModule->DeleteIdDescrTableData(table.id, row->getId());
    UpdateActions();
}
