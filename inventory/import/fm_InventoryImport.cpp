#include "fm_InventoryImport.h"
#include "fm_InventorySerialNo.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "core/lists/un_IDStringList.h"
#include "core/session/un_Default.h"
#include "core/system/un_ExcelUtils.h"
#include "inventory/items/dm_Inventories.h"
#include "inventory/items/un_IDCombo.h"
#include "inventory/stock/dm_Stocks.h"
#include "inventory/stock/un_OrvoStock.h"
#include "inventory/stockforms/fm_ViewStocks.h"
#include "inventory/stockforms/un_StockFormRules.h"
#include "parties/groupings/fr_SelectEntity.h"
#include "parties/pickers/fr_SelectCompany.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"
#include "shell/base/un_SecureAction.h"
#include "platform/ui/ui_Boundary.h"

#include <QButtonGroup>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QListWidget>
#include <QRadioButton>
#include <QTableWidget>
#include <QTextStream>

namespace ImportForm {
constexpr int KindRole = Qt::UserRole + 1;
constexpr int LockedRole = Qt::UserRole + 2;

bool IsWorkbook(const QString& FileName) { return FileName.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive); }


QStringList DropTrailingBlanks(QStringList Fields)
{
    while (!Fields.isEmpty() && Fields.last().isEmpty())
        Fields.removeLast();
    return Fields;
}
} // namespace ImportForm


TfmInventoryImport::TfmInventoryImport(QWidget* AOwner) : TfmBasic(AOwner)
{
    setObjectName(QStringLiteral("fmInventoryImport"));
    setWindowTitle(QStringLiteral("Import Inventory"));
    resize(900, 640);
    auto* actions = new QObject(this);
    actions->setObjectName(QStringLiteral("ActionList1"));
    actSelectStock = NewSecureAction(actions, "actSelectStock", QStringLiteral("Stock: "), {}, [this] { PickStock(); });
    actSelectFile = NewSecureAction(actions, "actSelectFile", QStringLiteral("File: "), {}, [this] { PickFile(); });
    secaLoadFile = NewSecureAction(actions, "secaLoadFile", QStringLiteral("..."), QStringLiteral("Reload same file"),
                                   [this] { LoadFile(edtFileName->text()); });
    actImport = NewSecureAction(actions, "actImport", QStringLiteral("&Import"), {}, [this] { Import(); });

    using namespace ui::layout;
    Column{Row{Button{&btnSelectStock, "btnSelectStock", actSelectStock}, Edit{&edtStock, "edtStock"}.ReadOnly()},
           Panel{&pnlDetails, "pnlDetails",
                 Column{Row{Form{{"Supplier:", Combo{&cboSupplier, "cboSupplier"}},
                                 {"Initial Branch:", Combo{&cboInitialBranch, "cboInitialBranch"}},
                                 {"Grouping:", Widget<TfrSelectEntity>{&frEntity, "frEntity"}},
                                 {"Company:", Widget<TfrSelectCompany>{&frCompany, "frCompany"}},
                                 {"Invoice No:", Edit{&edtInvoiceNo, "edtInvoiceNo"}.MaxLength(50)},
                                 {"Date Purchased:", DateEdit{&dtpPurchased, "dtpPurchased"}.DisplayFormat(QStringLiteral("yyyy/MM/dd"))},
                                 {"Unit Cost(excl):", Edit{&edtUnitCost, "edtUnitCost"}}},
                            Column{Group{QStringLiteral("Seperator:"),
                                         Column{Widget<QRadioButton>{&rbComma, "rbComma"}, Widget<QRadioButton>{&rbSemiColon, "rbSemiColon"},
                                                Row{Widget<QRadioButton>{&rbOther, "rbOther"}, Edit{&edtOtherSeparator, "edtOtherSeparator"}.MaxLength(1)}}},
                                   Group{QStringLiteral("Columns:"),
                                         Column{Widget<QListWidget>{&lbColumns, "lbColumns"},
                                                Row{"Move column",
                                                    ToolButton{&btnColumnUp, "btnColumnUp", "Up", [this] { MoveColumn(-1); }},
                                                    ToolButton{&btnColumnDown, "btnColumnDown", "Down", [this] { MoveColumn(1); }}},
                                                Button{&btnResetColumns, "btnResetColumns", "Reset column order.", [this] { BuildColumnChooser(); }},
                                                Check{&chkIMEIsCompulsary, "chkIMEIsCompulsary", "IMEIs compulsary?"}}}}},
                        Row{Button{&btnSelectFile, "btnSelectFile", actSelectFile}, Edit{&edtFileName, "edtFileName"},
                            ToolButton{&btnLoadFile, "btnLoadFile", secaLoadFile},
                            Button{&btnGenerateSerialNos, "btnGenerateSerialNos", "Generate Serial Numbers",
                                   [this] {
                                       std::unique_ptr<TfmInventorySerialNo> generator(TfmBasic::Create<TfmInventorySerialNo>());
                                       generator->ShowModal();
                                   }},
                            Button{&btnImport, "btnImport", actImport}},
                        Widget<QTableWidget>{&sgItems, "sgItems"}.Grow(1)}}
                .Grow(1)}
        .AttachTo(this);

    rbComma->setText(QStringLiteral("Comma {,}"));
    rbSemiColon->setText(QStringLiteral("Semi-colon {;}"));
    rbOther->setText(QStringLiteral("Other"));
    rbComma->setChecked(true);
    auto* separators = new QButtonGroup(this);
    for (QRadioButton* rb : {rbComma, rbSemiColon, rbOther})
        separators->addButton(rb);
    ui::Connect(separators, &QButtonGroup::buttonClicked, this, [this] {
        if (QFileInfo::exists(edtFileName->text()))
            LoadFile(edtFileName->text());
    });
    ui::Connect(edtOtherSeparator, &QLineEdit::textEdited, this, [this] {
        if (rbOther->isChecked() && QFileInfo::exists(edtFileName->text()))
            LoadFile(edtFileName->text());
    });
    ui::Connect(edtFileName, &QLineEdit::textChanged, this, [this] { UpdateActions(); });
    ui::Connect(lbColumns, &QListWidget::itemChanged, this, [this] { RebuildGrid(); });
    ui::Connect(cboInitialBranch, qOverload<int>(&QComboBox::activated), this, [this] { InitialBranchChanged(); });
    ui::Connect(frEntity->cbEntities, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { UpdateActions(); });
    StockFormRules::InstallMoneyEdit(*edtUnitCost);
    edtUnitCost->setAlignment(Qt::AlignRight);
    edtUnitCost->setText(StockFormRules::ShowMoney(rtl::Currency()));
    dtpPurchased->setDate(rtl::ToQDateTime(TOrvoDefaults::ServerToday()).date());
    sgItems->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgItems->verticalHeader()->setVisible(true);

    // The form's own captions name the two pickers.
    frEntity->lblGrouping->hide();
    frCompany->lblCaption->hide();
    frCompany->GetItems();
    TOrvoIDStringList branches;
    TOrvoInventories().GetStockAccounts(branches);
    IDCombo::Fill(*cboInitialBranch, branches);
    frEntity->Load(-1);
    pnlDetails->setVisible(false);
    UpdateActions();
}

TfmInventoryImport::~TfmInventoryImport() = default;

// ---- the stock type

void TfmInventoryImport::PickStock()
{
    std::unique_ptr<TfmViewStocks> stocks(TfmBasic::Create<TfmViewStocks>());
    if (stocks->ShowModal() == ui::ModalResult::mrOk)
        SetStockID(stocks->GetSelectedID());
}

void TfmInventoryImport::SetStockID(int Value)
{
    if (Value == FStockID)
        return;
    FStockID = Value;
    if (Value < 1) {
        FStockID = -1;
        edtStock->clear();
        edtUnitCost->setText(StockFormRules::ShowMoney(rtl::Currency()));
        cboSupplier->clear();
        pnlDetails->setVisible(false);
        UpdateActions();
        return;
    }
    auto stock = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoStock>();
    stock->Load(Value);
    edtUnitCost->setText(StockFormRules::ShowMoney(stock->GetCostPrice()));
    edtStock->setText(stock->GetDescription());
    TOrvoIDStringList suppliers;
    TOrvoStocks().GetSuppliers(Value, suppliers);
    IDCombo::Fill(*cboSupplier, suppliers);
    FServiceAssociable = TOrvoInventories().StockItemIsServiceAssociable(Value);
    chkIMEIsCompulsary->setChecked(stock->GetMandatoryIMEI());
    pnlDetails->setVisible(true);
    BuildColumnChooser();
}

// ---- the columns

void TfmInventoryImport::BuildColumnChooser()
{
    const QSignalBlocker blocker(lbColumns);
    lbColumns->clear();
    auto add = [this](const QString& Text, TColumnKind Kind, bool Ticked, bool Changeable) {
        auto* item = new QListWidgetItem(Text, lbColumns);
        item->setData(ImportForm::KindRole, int(Kind));
        item->setData(ImportForm::LockedRole, !Changeable);
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        if (Changeable)
            flags |= Qt::ItemIsUserCheckable;
        item->setFlags(flags);
        item->setCheckState(Ticked ? Qt::Checked : Qt::Unchecked);
    };
    add(QStringLiteral("Serial No"), TColumnKind::SerialNo, true, false);
    add(QStringLiteral("HTN"), TColumnKind::HTN, false, true);
    if (FServiceAssociable) {
        add(QStringLiteral("Line No"), TColumnKind::LineNo, true, true);
        add(QStringLiteral("Service"), TColumnKind::Service, true, true);
    }
    int imeis = 0;
    if (FStockID > 0) {
        auto stock = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoStock>();
        stock->Load(FStockID);
        imeis = stock->GetNoOfIMEI();
    }
    const bool imeiChangeable = chkIMEIsCompulsary->isChecked();
    if (imeis == 1)
        add(QStringLiteral("IMEI"), TColumnKind::IMEI, true, imeiChangeable);
    else
        for (int i = 1; i <= imeis; ++i)
            add(QStringLiteral("IMEI %1").arg(i), TColumnKind::IMEI, true, imeiChangeable);
    RebuildGrid();
}

void TfmInventoryImport::MoveColumn(int Delta)
{
    const int row = lbColumns->currentRow();
    const int target = row + Delta;
    if (row < 0 || target < 0 || target >= lbColumns->count())
        return;
    {
        const QSignalBlocker blocker(lbColumns);
        QListWidgetItem* item = lbColumns->takeItem(row);
        lbColumns->insertItem(target, item);
        lbColumns->setCurrentRow(target);
    }
    RebuildGrid();
}

void TfmInventoryImport::RebuildGrid()
{
    QStringList titles;
    QVector<TColumnKind> kinds;
    for (int i = 0; i < lbColumns->count(); ++i)
        if (lbColumns->item(i)->checkState() == Qt::Checked) {
            titles << lbColumns->item(i)->text();
            kinds << TColumnKind(lbColumns->item(i)->data(ImportForm::KindRole).toInt());
        }
    const int extra = FWidest - int(titles.size());
    for (int i = 1; i <= extra; ++i)
        titles << QStringLiteral("Not imported %1").arg(i);
    const int columns = int(titles.size());
    sgItems->clear();
    sgItems->setColumnCount(columns);
    sgItems->setHorizontalHeaderLabels(titles);
    for (int c = 0; c < columns; ++c)
        sgItems->horizontalHeaderItem(c)->setData(ImportForm::KindRole, c < kinds.size() ? int(kinds[c]) : int(TColumnKind::NotImported));
    sgItems->setRowCount(int(FRows.size()));
    for (int r = 0; r < FRows.size(); ++r)
        for (int c = 0; c < FRows[r].size() && c < columns; ++c)
            sgItems->setItem(r, c, new QTableWidgetItem(FRows[r][c]));
    UpdateActions();
}

// ---- the file

QChar TfmInventoryImport::Separator() const
{
    if (rbSemiColon->isChecked())
        return QLatin1Char(';');
    if (rbOther->isChecked())
        return edtOtherSeparator->text().isEmpty() ? QLatin1Char(' ') : edtOtherSeparator->text().at(0);
    return QLatin1Char(',');
}

QVector<QStringList> TfmInventoryImport::ReadRows(const QString& FileName, QChar Separator)
{
    QVector<QStringList> rows;
    if (ImportForm::IsWorkbook(FileName)) {
        TGenericMatrix<QString> sheet;
        ExcelUtils::LoadToMatrix(sheet, FileName);
        for (std::uint32_t r = 0; r < sheet.FRowCount; ++r) {
            QStringList fields;
            for (std::uint32_t c = 0; c < sheet.FColCount; ++c)
                fields << sheet.Matrix[r][c];
            fields = ImportForm::DropTrailingBlanks(fields);
            if (!fields.isEmpty())
                rows << fields;
        }
        return rows;
    }
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw EOrvoException(QStringLiteral("Cannot open file \"%1\".").arg(FileName));
    QTextStream in(&file);
    rtl::TStringList fields;
    fields.StrictDelimiter = true;
    fields.Delimiter = Separator;
    fields.QuoteChar = QLatin1Char('"');
    while (!in.atEnd()) {
        const QString line = in.readLine();
        fields.SetDelimitedText(line);
        if (fields.Count() == 0)
            continue;
        QStringList row;
        for (int i = 0; i < fields.Count(); ++i)
            row << fields[i];
        rows << row;
    }
    return rows;
}

void TfmInventoryImport::LoadFile(const QString& FileName)
{
    FRows.clear();
    FWidest = 0;
    try {
        FRows = ReadRows(FileName, Separator());
    } catch (...) {
        RebuildGrid();
        throw;
    }
    for (const QStringList& row : FRows)
        FWidest = std::max<int>(FWidest, row.size());
    RebuildGrid();
}

void TfmInventoryImport::PickFile()
{
    const QString name =
        ui::GetOpenFileName(this, QStringLiteral("File: "), {},
                            ui::QtFileFilter(QStringLiteral("Comma Separated Values (*.csv)|*.csv|Excel|*.xlsx|All Files (*.*)|*.*")));
    if (name.isEmpty())
        return;
    edtFileName->setText(name);
    LoadFile(name);
}

// ---- branch, grouping and import

void TfmInventoryImport::InitialBranchChanged()
{
    frEntity->Load(IDCombo::DataOf(*cboInitialBranch));
    UpdateActions();
}

void TfmInventoryImport::UpdateActions()
{
    secaLoadFile->SetEnabled(!edtFileName->text().isEmpty());
    const int grouping = frEntity->GetEntityID();
    actImport->SetEnabled(sgItems->rowCount() > 0 && FStockID > 0 && (grouping > 0 || frEntity->IsOtherSelected()));
}

TOrvoVanillaInventories TfmInventoryImport::BuildItems()
{
    TOrvoVanillaInventories items;
    items.reserve(std::size_t(sgItems->rowCount()));
    bool hasLineColumn = false;
    for (int c = 0; c < sgItems->columnCount(); ++c)
        hasLineColumn = hasLineColumn || TColumnKind(sgItems->horizontalHeaderItem(c)->data(ImportForm::KindRole).toInt()) == TColumnKind::LineNo;
    std::unique_ptr<TdmInventoryImport> lines;
    for (int r = 0; r < sgItems->rowCount(); ++r) {
        TOrvoVanillaInventory item;
        for (int c = 0; c < sgItems->columnCount(); ++c) {
            const QString text = sgItems->item(r, c) ? sgItems->item(r, c)->text() : QString();
            switch (TColumnKind(sgItems->horizontalHeaderItem(c)->data(ImportForm::KindRole).toInt())) {
            case TColumnKind::SerialNo: item.SerialNo = text; break;
            case TColumnKind::HTN: item.HTbarcodeNumber = text; break;
            case TColumnKind::LineNo: item.LineNo = text; break;
            case TColumnKind::Service: item.ServiceDescription = text; break;
            case TColumnKind::IMEI: item.IMEIs << text; break;
            case TColumnKind::NotImported: break;
            }
        }
        if (hasLineColumn) {
            const bool hasLine = !item.LineNo.isEmpty();
            const bool hasService = !item.ServiceDescription.isEmpty();
            if (hasLine && hasService) {
                if (!lines)
                    lines = std::make_unique<TdmInventoryImport>();
                item.LineID = lines->GetLineID(item.LineNo, item.ServiceDescription);
                // An item meant for a line must not arrive without it.
                if (item.LineID < 1)
                    throw EOrvoException(QStringLiteral("Lineno %1 of service %2 not found in row %3")
                                             .arg(item.LineNo, item.ServiceDescription)
                                             .arg(r + 1));
            } else if (hasService)
                throw EOrvoException(QStringLiteral("Service %1 without lineno in row %2").arg(item.ServiceDescription).arg(r + 1));
            else if (hasLine)
                throw EOrvoException(QStringLiteral("Lineno %1 without service in row %2").arg(item.LineNo).arg(r + 1));
        }
        items.push_back(std::move(item));
    }
    return items;
}

void TfmInventoryImport::Import()
{
    const TOrvoVanillaInventories items = BuildItems();
    frEntity->Save();
    TOrvoInventoryImport::Import(items, IDCombo::DataOf(*cboInitialBranch), frCompany->GetItems()->GetSelectedID(), frEntity->GetEntityID(),
                                 FStockID, IDCombo::DataOf(*cboSupplier), edtStock->text(), edtInvoiceNo->text(),
                                 rtl::FromQDate(dtpPurchased->date()), StockFormRules::ReadMoney(edtUnitCost->text()));
    ui::ShowMessage(QStringLiteral("Successfully imported ") + QString::number(items.size()) + QStringLiteral(" items."), this);
}
