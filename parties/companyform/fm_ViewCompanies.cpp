/*
 * Lists the companies in a searchable grid and opens TfmCompany to edit or add one. The
 * three-state box drives two separate paths: its handler only rewrites the caption, while
 * RefreshData passes the state to the data module before the inherited refresh runs. The search
 * columns are first built by the base class and then trimmed here.
 */
#include "fm_ViewCompanies.h"
#include "fm_Company.h"
#include "core/functions/un_functions.h"
#include "platform/ui/ui_Layout.h"
#include "shell/base/un_SecureAction.h"

#include <QComboBox>

namespace {
constexpr int ViewCompaniesSecurityID = 25;
// Serves both as the grid caption and as the text InitSearchColumns removes, so the two stay in
// step if it changes.
const QString ViewCompaniesEnabledColumn = QStringLiteral("Enabled");
} // namespace

// Replaces Qt's own tristate order, which goes from unchecked to partially checked and then to
// checked.
void TEnabledFilterCheckBox::nextCheckState()
{
    switch (checkState()) {
    case Qt::Unchecked:
        setCheckState(Qt::Checked);
        break;
    case Qt::Checked:
        setCheckState(Qt::PartiallyChecked);
        break;
    case Qt::PartiallyChecked:
        setCheckState(Qt::Unchecked);
        break;
    }
}

TfmViewCompanies::TfmViewCompanies(QWidget* AOwner) : TfmDBSearchableSelect(AOwner)
{
    setObjectName(QStringLiteral("fmViewCompanies"));
    setWindowTitle(QStringLiteral("View Companies"));
    actEditRec->SetSecurityID(ViewCompaniesSecurityID);
    actInsertRec->SetSecurityID(ViewCompaniesSecurityID);
    using namespace ui::layout;
    Row{Check<TEnabledFilterCheckBox>{&chkEnabledFilter, "chkEnabledFilter", QString(), [this] { UpdateEnabledFilterCaption(); }}.Setup([](TEnabledFilterCheckBox& C) {
            C.setTristate(true);
            C.setCheckState(Qt::Checked);
        }),
        Stretch()}
        .AddTo(SecondaryLayout());
    // The box is created with an empty caption, so the first one is derived here from the initial
    // checked state.
    UpdateEnabledFilterCaption();
}

TfmDBSearchableDef TfmViewCompanies::GetDefinition() const
{
    return {DataInterfaceClassOf<TOrvoCompanies>(), FormDBEditClassOf<TfmCompany>(), QStringLiteral("CompanyID")};
}

TfmDBSearchableSelectDef TfmViewCompanies::GetSelectDefinition() const { return {QStringLiteral("CompanyName")}; }

std::vector<TDBGridColumn> TfmViewCompanies::GetGridColumns() const
{
    return {{QStringLiteral("CompanyName"), QStringLiteral("Name"), 200},
            {QStringLiteral("DisplayAs"), QStringLiteral("Display As"), 200},
            {QStringLiteral("ShortDesc"), QStringLiteral("Short Name"), 100},
            {QStringLiteral("Enabled"), ViewCompaniesEnabledColumn, 60}};
}

void TfmViewCompanies::InitSearchColumns()
{
    TfmDBSearchableSelect::InitSearchColumns();
    // The column has to leave both the list and the combo box, or the two would disagree. Both
    // matches ignore case.
    GetSearchColumns().removeIf([](const QString& Column) { return Column.compare(ViewCompaniesEnabledColumn, Qt::CaseInsensitive) == 0; });
    const int index = cboSearchColumns->findText(ViewCompaniesEnabledColumn, Qt::MatchFixedString);
    // findText gives -1 when the entry is absent.
    if (index >= 0)
        cboSearchColumns->removeItem(index);
}

void TfmViewCompanies::RefreshData()
{
    // The cast relies on GetDefinition naming TOrvoCompanies as the data class.
    static_cast<TOrvoCompanies*>(DataModule())->SetEnabledFilter(fn::CheckBoxStateToTNullBoolean(chkEnabledFilter->checkState()));
    TfmDBSearchableSelect::RefreshData();
}

void TfmViewCompanies::UpdateEnabledFilterCaption()
{
    switch (chkEnabledFilter->checkState()) {
    case Qt::Unchecked:
        chkEnabledFilter->setText(QStringLiteral("Disabled only"));
        break;
    case Qt::Checked:
        chkEnabledFilter->setText(QStringLiteral("Enabled only"));
        break;
    case Qt::PartiallyChecked:
        chkEnabledFilter->setText(QStringLiteral("Enabled and Disabled"));
        break;
    }
}
