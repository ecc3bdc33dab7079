/*
 * Runs the tariff type search list and passes on the filters a caller sets. They take two routes:
 * the service, prepaid, in-tariff-type and VAS group filters go straight to the data module, while
 * the active-only flag is held by the check box and copied across when a refresh is prepared. The
 * VAS variant adds access to its group filter and inherits the grid, security IDs and refresh.
 */
#include "fm_ViewTariffTypes.h"
#include "fm_TariffType.h"
#include "platform/ui/ui_Layout.h"
#include "shell/base/un_SecureAction.h"

#include <QCheckBox>

TfmViewTariffTypes::TfmViewTariffTypes(QWidget* AOwner) : TfmDBSearchableSelect(AOwner)
{
    setObjectName(QStringLiteral("fmViewTariffTypes"));
    setWindowTitle(QStringLiteral("View Tariff Types"));
    resize(480, 480);
    using namespace ui::layout;
    Row{Check{&chkActiveOnly, "chkActiveOnly", "Active Only"}.Checked(), Stretch(1)}.AddTo(SecondaryLayout());
    actEditRec->SetSecurityID(35);
    actInsertRec->SetSecurityID(35);
}

// Sets the data module to match the check box, which the constructor ticks, so that both agree
// before the first refresh.
void TfmViewTariffTypes::AfterConstruction()
{
    TfmDBSearchableSelect::AfterConstruction();
    TariffTypes().SetActiveOnly(true);
}

TfmDBSearchableDef TfmViewTariffTypes::GetDefinition() const
{
    return {DataInterfaceClassOf<TOrvoTariffTypes>(), FormDBEditClassOf<TfmTariffType>(), QStringLiteral("TariffTypeID")};
}

TfmDBSearchableSelectDef TfmViewTariffTypes::GetSelectDefinition() const { return {QStringLiteral("Description")}; }

std::vector<TDBGridColumn> TfmViewTariffTypes::GetGridColumns() const
{
    return {{QStringLiteral("Description"), QStringLiteral("Description"), 300}};
}

// The cast is unchecked and rests on GetDefinition naming TOrvoTariffTypes as the data class; an
// override naming an unrelated class would break the filter accessors.
TOrvoTariffTypes& TfmViewTariffTypes::TariffTypes() const { return *static_cast<TOrvoTariffTypes*>(DataModule()); }

void TfmViewTariffTypes::InitRefreshData()
{
    // Copied before the base step so that it works with the box as it is now; after
    // SetActiveOnly(false) the data module still holds its old value until this line.
    TariffTypes().SetActiveOnly(chkActiveOnly->isChecked());
    TfmDBSearchableSelect::InitRefreshData();
}

int TfmViewTariffTypes::GetFilterServiceID() const { return TariffTypes().GetFilterServiceID(); }
void TfmViewTariffTypes::SetFilterServiceID(int Value) { TariffTypes().SetFilterServiceID(Value); }
TPrepaidFilter TfmViewTariffTypes::GetPrepaidFilter() const { return TariffTypes().GetPrepaidFilter(); }
void TfmViewTariffTypes::SetPrepaidFilter(TPrepaidFilter Value) { TariffTypes().SetPrepaidFilter(Value); }
int TfmViewTariffTypes::GetInTariffTypeFilterId() const { return TariffTypes().GetInTariffTypeFilterId(); }
void TfmViewTariffTypes::SetInTariffTypeFilterId(int Value) { TariffTypes().SetInTariffTypeFilterId(Value); }
bool TfmViewTariffTypes::GetActiveOnly() const { return chkActiveOnly->isChecked(); }
void TfmViewTariffTypes::SetActiveOnly(bool Value) { chkActiveOnly->setChecked(Value); }
bool TfmViewTariffTypes::GetAllowChangeActiveOnly() const { return chkActiveOnly->isEnabled(); }
// Locks the box against the user only; SetActiveOnly can still change it from code.
void TfmViewTariffTypes::SetAllowChangeActiveOnly(bool Value) { chkActiveOnly->setEnabled(Value); }

TfmViewVASTariffTypes::TfmViewVASTariffTypes(QWidget* AOwner) : TfmViewTariffTypes(AOwner)
{
    setObjectName(QStringLiteral("fmViewVASTariffTypes"));
    setWindowTitle(QStringLiteral("View Value Added Service Tariff Types"));
}

int TfmViewVASTariffTypes::GetVASTariffTypeGroup() const { return TariffTypes().GetVASTariffTypeGroupFilter(); }
void TfmViewVASTariffTypes::SetVASTariffTypeGroup(int Value) { TariffTypes().SetVASTariffTypeGroupFilter(Value); }
