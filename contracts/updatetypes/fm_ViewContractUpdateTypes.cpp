/*
 * Lists contract update sub-types in a searchable grid with a category filter above it. The filter
 * entries are loaded once after construction, each carrying its update type ID. On a refresh the
 * chosen ID is handed to the data object, which sends it along with the search parameters.
 */
#include "fm_ViewContractUpdateTypes.h"
#include "fm_ContractUpdateTypes.h"
#include "un_ContractUpdateTypes.h"
#include "platform/ui/ui_Layout.h"

#include <QComboBox>
#include <QLabel>

TfmViewContractUpdateTypes::TfmViewContractUpdateTypes(QWidget* AOwner) : TfmDBSearchableSelect(AOwner)
{
    setObjectName(QStringLiteral("fmViewContractUpdateTypes"));
    setWindowTitle(QStringLiteral("View Contract Update Types"));
    resize(620, 440);
    using namespace ui::layout;
    Row{Label{&lblCategoryFilter, "lblCategoryFilter", "Category Filter:"}.Buddy(&cboCategoryFilter),
        Combo{&cboCategoryFilter, "cboCategoryFilter"}.MinWidth(200), Stretch()}
        .AddTo(SecondaryLayout());
}

// Ties the list to its data object and to the editor window, with "SubTypeID" as the field that
// identifies a row.
TfmDBSearchableDef TfmViewContractUpdateTypes::GetDefinition() const
{
    return {DataInterfaceClassOf<un_ContractUpdateTypes::TOrvoContractUpdateTypes>(), FormDBEditClassOf<TfmContractUpdateTypes>(),
            QStringLiteral("SubTypeID")};
}

TfmDBSearchableSelectDef TfmViewContractUpdateTypes::GetSelectDefinition() const { return {QStringLiteral("SubTypeDescription")}; }

std::vector<TDBGridColumn> TfmViewContractUpdateTypes::GetGridColumns() const
{
    return {{QStringLiteral("typeDescription"), QStringLiteral("Category Description"), 200},
            {QStringLiteral("SubTypeDescription"), QStringLiteral("Sub Category Description"), 250},
            {QStringLiteral("Obsolete"), QStringLiteral("Obsolete"), 70}};
}

// The ID travels as the entry's item data, so the order of the entries does not matter to the
// filter. "<all>" carries -1, the value the data module sends as null.
void TfmViewContractUpdateTypes::AfterConstruction()
{
    TfmDBSearchableSelect::AfterConstruction();
    cboCategoryFilter->clear();
    cboCategoryFilter->addItem(QStringLiteral("<all>"), -1);
    static_cast<un_ContractUpdateTypes::TOrvoContractUpdateTypes*>(DataModule())
        ->EnumUpdateTypes([this](int ID, const QString& Description) { cboCategoryFilter->addItem(Description, ID); });
    cboCategoryFilter->setCurrentIndex(0);
}

// The filter has to be set before the base call, which prepares the refresh; otherwise the list
// would use the previous choice. An entry with ID 7 sets the filter to 7, and no selection counts
// as "<all>".
void TfmViewContractUpdateTypes::InitRefreshData()
{
    const int index = cboCategoryFilter->currentIndex();
    static_cast<un_ContractUpdateTypes::TOrvoContractUpdateTypes*>(DataModule())
        ->SetTypeIDFilter(index < 0 ? -1 : cboCategoryFilter->itemData(index).toInt());
    TfmDBSearchableSelect::InitRefreshData();
}
