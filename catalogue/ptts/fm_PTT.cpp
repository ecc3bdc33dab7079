/*
 * Edits one PTT by making the form itself an IOrvoPTT: its getters and setters work on the
 * widgets, so CopyOrvoPTT can fill the form from a record or a record from the form. The country
 * passes through two static hooks, one giving its text and one letting the user choose.
 */
#include "fm_PTT.h"
#include "shell/base/un_SecureAction.h"
#include "shell/base/un_ShellOpen.h"
#include "shell/frames/kvxLabelEditButton_X.h"
#include "platform/ui/ui_Layout.h"

#include <QLineEdit>

TfmPTT::TfmPTT(QWidget* AOwner) : TfmBasicDBEdit(AOwner)
{
    setObjectName(QStringLiteral("fmPTT"));
    setWindowTitle(QStringLiteral("PTT"));
    actShowCountry = NewSecureAction(ActionList1, "actShowCountry", QStringLiteral("Countr&y: "), {}, [this] { ShowCountry(); });
    // The help file shipped with the program, opened by the desktop's own
    // handler: no program is started by name.
    actHelp = NewSecureAction(ActionList1, "actHelp", QStringLiteral("Help"), {}, [] {
        TShellOpen::OpenHelpFile(QStringLiteral("rates_module.chm"), QStringLiteral("/tariff_type.html"));
    });
    actHelp->setShortcut(Qt::Key_F1);
    // A QAction's shortcut works only once the action belongs to a widget, so F1 depends on this
    // line.
    addAction(actHelp);
    actSave->SetSecurityID(31);

    using namespace ui::layout;
    Form{{"&Description:", Edit{&edtDescription, "edtDescription"}.MinWidth(300)},
         {Widget{&lebCountry, "lebCountry"}.Setup([this](TkvxLabelEditButtonXID& Box) {
             Box.LabelControl().SetCaption(QStringLiteral("Countr&y: "));
             Box.SetAction(actShowCountry);
         })}}
        .AddTo(MainLayout());
}

void TfmPTT::AfterConstruction()
{
    TfmBasicDBEdit::AfterConstruction();
    // Tested once for each form: a PickCountry installed later does not enable the button of a
    // form already built.
    actShowCountry->SetEnabled(bool(PickCountry));
}

TfmBasicDBEditDef TfmPTT::GetDefinition() const { return {DataInterfaceClassOf<TOrvoPTTs>(), IOrvoPTT::IID}; }

void TfmPTT::Copy_(const IOrvoPersistentObject& Src)
{
    TfmBasicDBEdit::Copy_(Src);
    if (const auto* src = dynamic_cast<const IOrvoPTT*>(&Src))
        CopyOrvoPTT(*src, *this);
}

QString TfmPTT::GetDescription() const { return edtDescription->text(); }
void TfmPTT::SetDescription(const QString& Value) { edtDescription->setText(Value); }
int TfmPTT::GetCountryID() const { return lebCountry->GetID(); }

void TfmPTT::SetCountryID(int Value)
{
    // Saves a second description lookup, as when the picker returns the country already shown.
    if (Value == lebCountry->GetID())
        return;
    // Handled before the lookup, so CountryDescription is not asked about -1.
    if (Value == -1) {
        lebCountry->SetID(-1);
        lebCountry->EditControl().SetText(QString());
        return;
    }
    // Fetched before the box is touched: if the hook throws, the old ID and text stay together.
    // Without a hook, country 27 shows as "27".
    const QString description = CountryDescription ? CountryDescription(Value) : QString::number(Value);
    lebCountry->SetID(Value);
    lebCountry->EditControl().SetText(description);
}

void TfmPTT::ShowCountry()
{
    // The picker changes a copy, which is dropped on cancel, so the box then keeps its country.
    int chosen = GetCountryID();
    if (PickCountry && PickCountry(chosen))
        SetCountryID(chosen);
}
