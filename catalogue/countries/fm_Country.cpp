/*
 * Builds the country editor, a form that is itself an IOrvoCountry whose fields live in the edit
 * boxes. Loading and saving can therefore use the same CopyOrvoCountry as the record does, with
 * the form as destination or source. The VAT is the one field converted between text and number on
 * the way.
 */
#include "fm_Country.h"
#include "platform/rtl/Format.h"
#include "platform/ui/ui_Layout.h"
#include "shell/base/un_SecureAction.h"

#include <QLineEdit>

namespace {
// The country list guards its edit and insert actions with the same number; change both together.
constexpr int CountrySecurityID = 24;
} // namespace

TfmCountry::TfmCountry(QWidget* AOwner) : TfmBasicDBEdit(AOwner)
{
    setObjectName(QStringLiteral("fmCountry"));
    setWindowTitle(QStringLiteral("Country"));
    actSave->SetSecurityID(CountrySecurityID);
    using namespace ui::layout;
    // This statement creates the boxes and fills the edt pointers, which are null before it, so no
    // getter or setter may run earlier.
    Column{Form{{"Description:", Edit{&edtDescription, "edtDescription"}.MaxLength(50).MinWidth(250)},
                {"Currency:", Edit{&edtCurrencyDesc, "edtCurrencyDesc"}.MaxLength(50)},
                {"Currency Symbol:", Row{Edit{&edtCurrencyCode, "edtCurrencyCode"}.MaxLength(10).Setup([](QLineEdit& Box) { Box.setMaximumWidth(60); }), Stretch()}},
                {"VAT (Percentage):", Row{Edit{&edtVatPercent, "edtVatPercent"}.Setup([](QLineEdit& Box) { Box.setMaximumWidth(100); }), Stretch()}},
                {"Main ComparativeTelecoms Supplier:",
                 Edit{&edtMainComparativeTelecomSupplier, "edtMainComparativeTelecomSupplier"}.MaxLength(50)},
                {"Main CellularTelecoms Supplier:", Edit{&edtMainCellularTelecomSupplier, "edtMainCellularTelecomSupplier"}.MaxLength(50)}},
           Stretch()}
        .AddTo(MainLayout());
    // A new country starts with a readable number, as GetVatPercent would raise an error on a text
    // that is none.
    edtVatPercent->setText(QStringLiteral("0.00"));
}

TfmBasicDBEditDef TfmCountry::GetDefinition() const { return {DataInterfaceClassOf<TOrvoCountries>(), IOrvoCountry::IID}; }

void TfmCountry::Copy_(const IOrvoPersistentObject& Source)
{
    // The base copies its part first; the boxes are filled only if the source is a country.
    TfmBasicDBEdit::Copy_(Source);
    if (const auto* src = dynamic_cast<const IOrvoCountry*>(&Source))
        CopyOrvoCountry(*src, *this);
}

QString TfmCountry::GetDescription() const { return edtDescription->text(); }
void TfmCountry::SetDescription(const QString& Value) { edtDescription->setText(Value); }
QString TfmCountry::GetCurrencyCode() const { return edtCurrencyCode->text(); }
void TfmCountry::SetCurrencyCode(const QString& Value) { edtCurrencyCode->setText(Value); }
QString TfmCountry::GetCurrencyDesc() const { return edtCurrencyDesc->text(); }
void TfmCountry::SetCurrencyDesc(const QString& Value) { edtCurrencyDesc->setText(Value); }
rtl::Currency TfmCountry::GetVatPercent() const { return rtl::StrToCurr(edtVatPercent->text()); }
// There is no thousands separator, so StrToCurr can read the text back: 17.5 is shown as 17.50 and
// 1234.5 as 1234.50.
void TfmCountry::SetVatPercent(rtl::Currency Value) { edtVatPercent->setText(rtl::FormatCurr(QStringLiteral("#0.00"), Value)); }
QString TfmCountry::GetMainComparativeTelecomSupplier() const { return edtMainComparativeTelecomSupplier->text(); }
void TfmCountry::SetMainComparativeTelecomSupplier(const QString& Value) { edtMainComparativeTelecomSupplier->setText(Value); }
QString TfmCountry::GetMainCellularTelecomSupplier() const { return edtMainCellularTelecomSupplier->text(); }
void TfmCountry::SetMainCellularTelecomSupplier(const QString& Value) { edtMainCellularTelecomSupplier->setText(Value); }
