/*
 * Keeps two lists in step: a move in the tariff type list reloads the tariffs beside it, and a
 * move among the tariffs decides again whether Edit is enabled. The tariffs' data module is made
 * on first use and then feeds the right grid until the form goes. An edit confirmed with OK
 * reloads the tariffs. The scroll handlers refer to this form, so the destructor removes them.
 */
#include "fm_ViewTariffTypesTariffsSupplierDiscounts.h"
#include "dm_TariffsForTariffType.h"
#include "fm_TariffSupplierDiscounts.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_DataGrid.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"
#include "shell/base/un_SecureAction.h"
#include "platform/ui/ui_Boundary.h"

#include <QMenu>

namespace {

// The order here is the display order, and each name must match a field of the tariff query;
// fields not named here stay hidden.
const std::vector<TDBGridColumn> TariffColumns{{QStringLiteral("StartDate"), QStringLiteral("Start Date"), 100},
                                               {QStringLiteral("EndDate"), QStringLiteral("end Date"), 100},
                                               {QStringLiteral("supplierCallDiscount"), QStringLiteral("Supplier Call Discount"), 130},
                                               {QStringLiteral("supplierSubsDiscount"), QStringLiteral("Supplier Subs Discount"), 130}};

} // namespace

TfmViewTariffTypesTariffsSupplierDiscounts::TfmViewTariffTypesTariffsSupplierDiscounts(QWidget* AOwner) : TfmViewTariffTypes(AOwner)
{
    setObjectName(QStringLiteral("fmViewTariffTypesTariffsSupplierDiscounts"));
    setWindowTitle(QStringLiteral("Tariff Types, Tariffs, supplier discounts"));
    using namespace ui::layout;
    SetGridPage(Splitter{Qt::Horizontal, {dbgView, Widget{&dbgTariffs, "dbgTariffs"}}});

    secaEditTariffSupplierDiscounts = NewSecureAction(ActionList, "secaEditTariffSupplierDiscounts", "&Edit", {}, 335,
                                                      [this] { EditTariffSupplierDiscounts(); });
    pumTariffs = new QMenu(this);
    pumTariffs->setObjectName(QStringLiteral("pumTariffs"));
    pumTariffs->addAction(secaEditTariffSupplierDiscounts);
    dbgTariffs->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position is relative to the viewport of the grid, not to its outer frame, so it is
    // mapped from there.
    ui::Connect(dbgTariffs, &QWidget::customContextMenuRequested, this,
                [this](const QPoint& At) { pumTariffs->popup(dbgTariffs->viewport()->mapToGlobal(At)); });
    dbgTariffs->OnDblClick = [this](int, int) { ExecuteQuietly(secaEditTariffSupplierDiscounts); };
}

TfmViewTariffTypesTariffsSupplierDiscounts::~TfmViewTariffTypesTariffsSupplierDiscounts()
{
    // The handlers capture this form, and the type list can outlive this part of it, so a later
    // scroll would call into a destroyed object. The grid is detached here because FTariffs is
    // destroyed right after this body.
    if (db::DataSet* types = DataSource())
        types->AfterScroll = nullptr;
    if (FTariffs)
        FTariffs->qryViewTariffTypeSupplierDiscounts->AfterScroll = nullptr;
    dbgTariffs->SetDataSet(nullptr);
}

void TfmViewTariffTypesTariffsSupplierDiscounts::AfterConstruction()
{
    // The scroll handler is set after the base has finished, so moves made during the base's work
    // do not trigger it.
    TfmViewTariffTypes::AfterConstruction();
    // Every move in the tariff type list shows that type's tariffs.
    DataSource()->AfterScroll = [this](db::DataSet&) { ReloadTariffs(); };
    UpdateEditAction();
}

std::vector<TDBGridColumn> TfmViewTariffTypesTariffsSupplierDiscounts::GetGridColumns() const
{
    return {{QStringLiteral("Description"), QStringLiteral("Tariff Type"), 250}};
}

void TfmViewTariffTypesTariffsSupplierDiscounts::RefreshData()
{
    TfmViewTariffTypes::RefreshData();
    // Called directly so that the right side does not depend on the refresh causing a scroll.
    ReloadTariffs();
}

TdmTariffsForTariffType& TfmViewTariffTypesTariffsSupplierDiscounts::TariffsModule()
{
    // The handler and the grid are attached once, together with the creation; later calls return
    // the same module.
    if (!FTariffs) {
        FTariffs = std::make_unique<TdmTariffsForTariffType>();
        FTariffs->qryViewTariffTypeSupplierDiscounts->AfterScroll = [this](db::DataSet&) { UpdateEditAction(); };
        dbgTariffs->SetDataSet(FTariffs->qryViewTariffTypeSupplierDiscounts);
    }
    return *FTariffs;
}

void TfmViewTariffTypesTariffsSupplierDiscounts::ReloadTariffs()
{
    const int tariffTypeID = HasCurrentRow() ? DataSource()->FieldByName(QStringLiteral("tariffTypeID")).AsInteger() : -1;
    TariffsModule().Load(tariffTypeID);
    // Hides every column, then shows the wanted ones from the left. The position advances only for
    // a field that is found: without EndDate, StartDate takes 0 and supplierCallDiscount takes 1,
    // leaving no gap.
    for (int c = 0; c < dbgTariffs->ColumnCount(); ++c)
        dbgTariffs->SetColumnVisible(c, false);
    int position = 0;
    for (const TDBGridColumn& column : TariffColumns) {
        const int c = dbgTariffs->ColumnOfField(column.FieldName);
        if (c < 0)
            continue;
        dbgTariffs->SetColumnVisible(c, true);
        dbgTariffs->SetColumnTitle(c, column.Title);
        dbgTariffs->MoveColumn(c, position++);
    }
    UpdateEditAction();
}

void TfmViewTariffTypesTariffsSupplierDiscounts::UpdateEditAction()
{
    // Tests FTariffs instead of calling TariffsModule, so that asking does not create the module.
    // The -1 for an empty list fails the comparison and disables Edit.
    secaEditTariffSupplierDiscounts->SetEnabled(FTariffs && FTariffs->GetSelectedTariffID() > 0);
}

void TfmViewTariffTypesTariffsSupplierDiscounts::EditTariffSupplierDiscounts()
{
    const int tariffID = TariffsModule().GetSelectedTariffID();
    if (tariffID <= 0)
        return;
    // The pointer frees the dialog on every way out, also when SetTariffID raises.
    std::unique_ptr<TfmTariffSupplierDiscounts> dialog(TfmBasic::Create<TfmTariffSupplierDiscounts>());
    dialog->SetTariffID(tariffID);
    // Any other result leaves the list and its current row alone.
    if (ui::ShowModal(*dialog) == ui::ModalResult::mrOk)
        ReloadTariffs();
}
