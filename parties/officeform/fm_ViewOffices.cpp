/*
 * Supplies the base search form with what is particular to offices: the data interface, the
 * editor, the key field and the grid's single column.
 */
#include "fm_ViewOffices.h"
#include "fm_Office.h"
#include "shell/base/un_SecureAction.h"

namespace {
constexpr int ViewOfficesSecurityID = 72;
} // namespace

TfmViewOffices::TfmViewOffices(QWidget* AOwner) : TfmDBSearchableSelect(AOwner)
{
    setObjectName(QStringLiteral("fmViewOffices"));
    setWindowTitle(QStringLiteral("View Offices"));
    actViewRec->SetSecurityID(ViewOfficesSecurityID);
    actSaveResults->SetSecurityID(ViewOfficesSecurityID);
}

TfmDBSearchableDef TfmViewOffices::GetDefinition() const
{
    return {DataInterfaceClassOf<TOrvoOffices>(), FormDBEditClassOf<TfmOffice>(), QStringLiteral("OfficeID")};
}

// A caller using the form as a picker gets its text from this field, the same one the grid shows.
TfmDBSearchableSelectDef TfmViewOffices::GetSelectDefinition() const { return {QStringLiteral("Description")}; }

std::vector<TDBGridColumn> TfmViewOffices::GetGridColumns() const
{
    return {{QStringLiteral("Description"), QStringLiteral("Description"), 300}};
}
