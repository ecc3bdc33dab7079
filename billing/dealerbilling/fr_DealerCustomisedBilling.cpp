/*
 * Loads, shows and writes one customer's footer logo and label settings for billing documents.
 * FCustID decides what happens: SetCustID stores a different ID and calls Load, while Load and
 * Save return at once for an ID of 0 or below. The controls themselves hold the values, so the
 * getters, the setters and Save work on the widgets with no copy in between. Nothing reaches the
 * database until Save is called.
 */
#include "fr_DealerCustomisedBilling.h"
#include "core/data/un_dbProcedures.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_Layout.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace {

const QString LoadSQL = QStringLiteral("select*\r\nfrom dbo.BusinessPartnerBillingCustomise\r\nwhere(CustID = :CustOD)");
// The values are passed as a plain list without names, so the list in Save has to keep the order
// of these placeholders.
const QString SaveSQL = QStringLiteral(
    "exec dbo.spSaveBusinessPartnerBillingCustomise\r\n@CustID = :CustID, @FooterLogoName = :FooterLogoName, "
    "@ShowPoweredByLable = :ShowPoweredByLable, @LowerFooterLogo = :LowerFooterLogo");

} // namespace

TfrDealerCustomisedBilling::TfrDealerCustomisedBilling(QWidget* AOwner) : TfrBasic(AOwner)
{
    using namespace ui::layout;
    Column{Row{Label{&lblImageName, "lblImageName", "Image Name:"}.Buddy(&edtImageName),
               Edit{&edtImageName, "edtImageName"}.Grow(1)},
           Check{&chkShowPoweredByLabel, "chkShowPoweredByLabel", QStringLiteral("Show \"Powered By\" Label in billing?")},
           Check{&chkLowerFooterLogo, "chkLowerFooterLogo", "Align Footer Logo to bottom?"}.TextLeft(),
           Stretch()}
        .AttachTo(this);
}

void TfrDealerCustomisedBilling::DoAfterConstruction()
{
    TfrBasic::DoAfterConstruction();
    FCustID = -1;
}

void TfrDealerCustomisedBilling::SetCustID(int Value)
{
    if (Value == FCustID)
        return;
    // A new customer just stored keeps what was typed for it; another
    // stored customer must not show the previous one's look.
    if (FCustID > 0)
        EmptyControls();
    // The ID has to be stored before Load runs, because Load takes its query value from FCustID.
    FCustID = Value;
    Load();
}

void TfrDealerCustomisedBilling::EmptyControls()
{
    chkShowPoweredByLabel->setChecked(false);
    edtImageName->clear();
    chkLowerFooterLogo->setChecked(false);
}

void TfrDealerCustomisedBilling::Load()
{
    if (FCustID <= 0)
        return;
    dbproc::QueryDatabase(LoadSQL, {FCustID}, [this](db::DataSet& Row) {
        chkShowPoweredByLabel->setChecked(dbproc::GetDBFieldAsBoolean(Row.FieldByName(QStringLiteral("ShowPoweredByLable"))));
        edtImageName->setText(Row.FieldByName(QStringLiteral("FooterLogoName")).AsString());
        chkLowerFooterLogo->setChecked(dbproc::GetDBFieldAsBoolean(Row.FieldByName(QStringLiteral("LowerFooterLogo"))));
    });
}

void TfrDealerCustomisedBilling::Clear()
{
    chkShowPoweredByLabel->setChecked(false);
    edtImageName->clear();
    // With -1 stored, Load and Save do nothing until SetCustID brings an ID above 0. That call
    // then leaves the controls as they are, since it finds no stored customer to move away from.
    FCustID = -1;
}

void TfrDealerCustomisedBilling::Save()
{
    if (FCustID <= 0)
        return;
    // The order is ID, image name, label box, alignment box. The last two are both booleans, so
    // swapping them would go unnoticed.
    dbproc::ExecSQL(SaveSQL, {FCustID, edtImageName->text(), chkShowPoweredByLabel->isChecked(), chkLowerFooterLogo->isChecked()});
}

QString TfrDealerCustomisedBilling::GetFooterImageName() const { return edtImageName->text(); }
void TfrDealerCustomisedBilling::SetFooterImageName(const QString& Value) { edtImageName->setText(Value); }
bool TfrDealerCustomisedBilling::GetShowPoweredByLabel() const { return chkShowPoweredByLabel->isChecked(); }
void TfrDealerCustomisedBilling::SetShowPoweredByLabel(bool Value) { chkShowPoweredByLabel->setChecked(Value); }
bool TfrDealerCustomisedBilling::GetLowerFooterLogo() const { return chkLowerFooterLogo->isChecked(); }
void TfrDealerCustomisedBilling::SetLowerFooterLogo(bool Value) { chkLowerFooterLogo->setChecked(Value); }
