/*
 * Lets the user pick a company, one of its offices and two whole-number levels, and hands the
 * result back through the getters. Choosing a company refills the office combo through
 * LoadOffices, so a caller must set the company before the office. The levels live twice, as text
 * in the edits and as numbers in FHoldLevel and FReorderLevel; typed text reaches the numbers in
 * Save, once the company and office checks have passed.
 */
#include "fm_StockOfficeLevel.h"
#include "un_StockFormRules.h"
#include "core/controls/un_ControlData.h"
#include "core/domain/un_Exceptions.h"
#include "core/lists/un_IDStringList.h"
#include "parties/companies/un_Companies.h"
#include "parties/offices/un_Offices.h"
#include "platform/rtl/Format.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Boundary.h"

#include <QComboBox>
#include <QLineEdit>

namespace {
int StockLevelComboID(const QComboBox& Combo)
{
    // With no entry selected, currentData gives an invalid variant whose toInt is 0, which would
    // look like an ID; the index test turns that case into -1.
    return Combo.currentIndex() < 0 ? -1 : Combo.currentData(OrvoIDRole).toInt();
}
} // namespace

TfmStockOfficeLevel::TfmStockOfficeLevel(QWidget* AOwner) : TfmBasicEdit(AOwner)
{
    setObjectName(QStringLiteral("fmStockOfficeLevel"));
    setWindowTitle(QStringLiteral("Stock Levels"));
    using namespace ui::layout;
    Form{{"Company:", Combo{&cboCompany, "cboCompany"}.MinWidth(220)},
         {"Office:", Combo{&cboOffice, "cboOffice"}},
         {"Hold Level:", Edit{&edtHoldLevel, "edtHoldLevel"}.Setup([](QLineEdit& E) { StockFormRules::InstallLevelEdit(E); })},
         {"Reorder Level:", Edit{&edtReorderLevel, "edtReorderLevel"}.Setup([](QLineEdit& E) { StockFormRules::InstallLevelEdit(E); })}}
        .AddTo(MainLayout());
    TOrvoIDStringList companies;
    TOrvoCompanies().GetCompanies(companies);
    companies.AssignTo(*cboCompany);
    // Connected after the companies are assigned, so filling the combo does not run LoadOffices.
    ui::Connect(cboCompany, &QComboBox::currentIndexChanged, this, [this] { LoadOffices(); });
    edtHoldLevel->setText(QStringLiteral("0"));
    edtReorderLevel->setText(QStringLiteral("0"));
}

void TfmStockOfficeLevel::LoadOffices()
{
    // Cleared before the company is tested, so without a company the office combo stays empty
    // instead of keeping the offices of the previous one.
    cboOffice->clear();
    const int company = GetCompanyID();
    if (company == -1)
        return;
    TOrvoIDStringList offices;
    TOrvoOffices().GetOffices(company, offices);
    offices.AssignTo(*cboOffice);
}

int TfmStockOfficeLevel::GetCompanyID() const { return StockLevelComboID(*cboCompany); }

void TfmStockOfficeLevel::SetCompanyID(int Value)
{
    // An unknown ID gives index -1, which deselects the company and so empties the offices.
    const int index = cboCompany->findData(Value, OrvoIDRole);
    // Setting a combo to the index it already has emits no signal, so the offices are loaded
    // directly here; in the other branch the signal connected in the constructor does it.
    if (index == cboCompany->currentIndex())
        LoadOffices();
    else
        cboCompany->setCurrentIndex(index);
}

QString TfmStockOfficeLevel::GetCompanyDesc() const { return cboCompany->currentText(); }
int TfmStockOfficeLevel::GetOfficeID() const { return StockLevelComboID(*cboOffice); }
void TfmStockOfficeLevel::SetOfficeID(int Value) { cboOffice->setCurrentIndex(cboOffice->findData(Value, OrvoIDRole)); }
QString TfmStockOfficeLevel::GetOfficeDesc() const { return cboOffice->currentText(); }

void TfmStockOfficeLevel::SetHoldLevel(int Value)
{
    FHoldLevel = Value;
    edtHoldLevel->setText(QString::number(Value));
}

void TfmStockOfficeLevel::SetReorderLevel(int Value)
{
    FReorderLevel = Value;
    edtReorderLevel->setText(QString::number(Value));
}

void TfmStockOfficeLevel::Save()
{
    // Both choices are tested before a level is read, so a missing choice leaves the stored levels
    // unchanged.
    if (GetCompanyID() == -1)
        throw EMustBeSelected(StockLevelNoCompanyCaption);
    if (GetOfficeID() == -1)
        throw EMustBeSelected(StockLevelNoOfficeCaption);
    FHoldLevel = rtl::StrToInt(edtHoldLevel->text());
    FReorderLevel = rtl::StrToInt(edtReorderLevel->text());
    // The base Save comes last, when the getters already return the new levels.
    TfmBasicEdit::Save();
}
