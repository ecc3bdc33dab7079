/*
 * Edits one tariff type in a form that is itself used as an IOrvoTariffType: its getters read the
 * controls and its setters fill them, so Copy_ can bring a whole record in through
 * CopyOrvoTariffType. The constructor builds the controls, fills the VAS groups and locks the
 * inputs; DoDataModeAction unlocks them for an insert only. Save validates both rating option
 * frames before the base class saves. The default factor and maximum discount boxes have their
 * keys filtered by eventFilter.
 */
#include "fm_TariffType.h"
#include "fr_TariffTypeRatingOptions.h"
#include "catalogue/ptts/fm_ViewPTTs.h"
#include "catalogue/ptts/un_PTTs.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/data/dm_Data.h"
#include "core/functions/un_functions.h"
#include "platform/rtl/Format.h"
#include "platform/ui/ui_Layout.h"
#include "shell/base/un_SecureAction.h"
#include "shell/base/un_ShellOpen.h"
#include "shell/frames/kvxLabelEditButton_X.h"
#include "platform/ui/ui_Boundary.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSpinBox>

namespace {

// 100 percent means no limit; the form shows it as an empty box and reads an empty box back as
// 100.
const rtl::Currency NoMaximumDiscount = 100;

// Digits, "." and the copy, backspace, paste and cut characters; keys that
// type nothing (moving, Tab) pass.
bool IsNumberKey(const QKeyEvent& Key)
{
    // Tab carries a tab character as its text, which the test below would refuse, and the user
    // could not leave the box by keyboard.
    if (Key.key() == Qt::Key_Tab || Key.key() == Qt::Key_Backtab)
        return true;
    const QString text = Key.text();
    if (text.isEmpty())
        return true;
    // Control keys arrive as one control character: Ctrl+V is 22, so a paste passes as a single
    // key press whatever the clipboard holds.
    const QChar ch = text.front();
    return ch.isDigit() || ch == QLatin1Char('.') || ch == QChar(3) || ch == QChar(8) || ch == QChar(22) || ch == QChar(24);
}

QString TwoDecimals(rtl::Currency Value) { return rtl::CurrToStrF(Value, 2); }

} // namespace

TfmTariffType::TfmTariffType(QWidget* AOwner) : TfmBasicDBEdit(AOwner)
{
    setObjectName(QStringLiteral("fmTariffType"));
    setWindowTitle(QStringLiteral("Tariff Type"));
    // Created before the layout, because the PTT box's setup takes this action while the controls
    // are being built.
    actGetPTT = NewSecureAction(ActionList1, "actGetPTT", QStringLiteral("PTT: "), {}, [this] { GetPTT(); });
    // The help file shipped with the program, opened by the desktop's own
    // handler: no program is started by name.
    actHelp = NewSecureAction(ActionList1, "actHelp", QStringLiteral("Help"), {}, [] {
        TShellOpen::OpenHelpFile(QStringLiteral("rates_module.chm"), QStringLiteral("/tariff_type.html"));
    });
    actHelp->setShortcut(Qt::Key_F1);
    addAction(actHelp);
    actSave->SetSecurityID(35);

    using namespace ui::layout;
    Column{Form{{Widget{&lebPTT, "lebPTT"}.Setup([this](TkvxLabelEditButtonXID& Box) {
                    Box.LabelControl().SetCaption(QStringLiteral("PTT: "));
                    Box.SetAction(actGetPTT);
                })},
                {"&Description:", Edit{&edtDescription, "edtDescription"}.Hint("Description of Tariff Type").MinWidth(300)},
                {"VAS Group:", Combo{&cbTariffTypeGroup, "cbTariffTypeGroup"}},
                {"Sales Points:", Edit{&meSalesPoints, "meSalesPoints"}.Setup([](QLineEdit& Edit) {
                     Edit.setMaxLength(7);
                     Edit.setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}(\\.\\d{0,2})?")), &Edit));
                 })},
                {"Default Factor:", Edit{&edtDefaultFactor, "edtDefaultFactor"}},
                {Check{&chkDiscountTariff, "chkDiscountTariff", "Discount?"}},
                {Check{&chkActive, "chkActive", "Active?"}},
                {"Std Contract Months: ", Spin{&speContractMonths, "speContractMonths"}.Range(0, 1000)},
                {Check{&chkPublishToWebsite, "chkPublishToWebsite", "Publish to website?"}},
                {Check{&chkPrepaid, "chkPrepaid", "Prepaid?"}},
                {"Max Disc(%):", Edit{&ledMaximumDiscount, "ledMaximumDiscount"}.Setup([](QLineEdit& Edit) {
                     Edit.setPlaceholderText(QStringLiteral("0.00"));
                 })}},
           Group{&gbxRatingOptions, "gbxRatingOptions", "Rating & Rounding Options",
                 Row{Widget{&frRatingOptionsInbound, "frRatingOptionsInbound"}, Widget{&frRatingOptionsOutbound, "frRatingOptionsOutbound"}}},
           Row{"Generate Alerts for Loss Against comparative >", Spin{&speCmpLossPercent, "speCmpLossPercent"}.Range(0, 99), "%", Stretch(1)},
           Group{"Router Code(s) mask",
                 Edit{&edtAllowedRouterCodes, "edtAllowedRouterCodes"}.Setup([](QLineEdit& Edit) { Edit.setMaxLength(200); })}}
        .AddTo(MainLayout());

    // The inbound frame holds the CHK options and the outbound frame the CUST options; the rating
    // option getters and setters further down rely on this pairing.
    frRatingOptionsInbound->SetCaption(QStringLiteral("Inbound (\"Check\" cost)"));
    frRatingOptionsInbound->SetRateType(QStringLiteral("CHK"));
    frRatingOptionsInbound->SetIsInbound(true);
    frRatingOptionsOutbound->SetCaption(QStringLiteral("Outbound (\"Customer\" and \"Comparative\" cost)"));
    frRatingOptionsOutbound->SetRateType(QStringLiteral("CUST"));
    frRatingOptionsOutbound->SetIsInbound(false);
    // Only these two boxes are filtered; the sales points box has a validator of its own, at most
    // four digits and two decimals, so 9999.99 just fits its seven characters.
    for (QLineEdit* box : {edtDefaultFactor, ledMaximumDiscount})
        box->installEventFilter(this);

    // The combo entries are added in list order, so a combo index is also an index into the group
    // list. The group getter and setter depend on that.
    TOrvoTariffTypes().GetTariffTypeGroups(VASGroups());
    for (int i = 0; i < VASGroups().Count(); ++i)
        cbTariffTypeGroup->addItem(VASGroups().GetDescriptionValue(i));
    // Qt selects the first entry added to an empty combo box; without this a form with no group
    // would appear to have one.
    cbTariffTypeGroup->setCurrentIndex(-1);

    // A stored tariff type is shown, not changed; only a new one is typed in.
    SetInputsEnabled(false);
}

// The save action is switched together with the inputs, so a locked form cannot be saved through
// it.
void TfmTariffType::SetInputsEnabled(bool Value)
{
    fn::EnableControls({lebPTT, edtDescription, cbTariffTypeGroup, meSalesPoints, edtDefaultFactor, chkDiscountTariff, chkActive,
                        speContractMonths, chkPublishToWebsite, chkPrepaid, ledMaximumDiscount, gbxRatingOptions, speCmpLossPercent,
                        edtAllowedRouterCodes},
                       Value);
    actGetPTT->SetEnabled(Value);
    actSave->SetEnabled(Value);
}

void TfmTariffType::DoDataModeAction()
{
    TfmBasicDBEdit::DoDataModeAction();
    // Without this a fresh installation has no way to a first tariff type.
    SetInputsEnabled(DataModule()->GetDataMode() == TUpdateKind::ukInsert);
}

TfmTariffType::~TfmTariffType() = default;

void TfmTariffType::AfterConstruction()
{
    TfmBasicDBEdit::AfterConstruction();
    // Starting values for a new record. Setting a check box from code works even while the inputs
    // are locked.
    chkActive->setChecked(true);
    FBillingPeriodStartDay = 1;
}

TfmBasicDBEditDef TfmTariffType::GetDefinition() const { return {DataInterfaceClassOf<TOrvoTariffTypes>(), IOrvoTariffType::IID}; }

// Created on first use, which is in the constructor; the group getter and setter use the pointer
// directly and need it to exist.
TOrvoIDStringList& TfmTariffType::VASGroups()
{
    if (!FVASGroups)
        FVASGroups = std::make_unique<TOrvoIDStringList>();
    return *FVASGroups;
}

void TfmTariffType::Copy_(const IOrvoPersistentObject& Src)
{
    TfmBasicDBEdit::Copy_(Src);
    // A source that is not a tariff type gets the base class copy only.
    if (const auto* src = dynamic_cast<const IOrvoTariffType*>(&Src))
        CopyOrvoTariffType(*src, *this);
}

void TfmTariffType::Save()
{
    // Both checks come before the base save, so an exception from either one stops the save before
    // it starts.
    frRatingOptionsInbound->Validate();
    frRatingOptionsOutbound->Validate();
    TfmBasicDBEdit::Save();
}

TOrvoTariffTypeRatingOptions& TfmTariffType::GetCHKRatingOptions() const { return frRatingOptionsInbound->GetRatingOptions(); }
void TfmTariffType::SetCHKRatingOptions(const TOrvoTariffTypeRatingOptions& Value) { frRatingOptionsInbound->SetRatingOptions(Value); }
TOrvoTariffTypeRatingOptions& TfmTariffType::GetCUSTRatingOptions() const { return frRatingOptionsOutbound->GetRatingOptions(); }
void TfmTariffType::SetCUSTRatingOptions(const TOrvoTariffTypeRatingOptions& Value) { frRatingOptionsOutbound->SetRatingOptions(Value); }

// Commas are dropped before parsing, so "1,250.50" reads as 1250.50; text that is not a number
// reads as 0.
rtl::Currency TfmTariffType::GetDefaultFactor() const { return rtl::StrToCurrDef(edtDefaultFactor->text().remove(QLatin1Char(',')), 0); }
void TfmTariffType::SetDefaultFactor(rtl::Currency Value) { edtDefaultFactor->setText(TwoDecimals(Value)); }
QString TfmTariffType::GetDescription() const { return edtDescription->text(); }
void TfmTariffType::SetDescription(const QString& Value) { edtDescription->setText(Value); }
bool TfmTariffType::GetIsActive() const { return chkActive->isChecked(); }
void TfmTariffType::SetIsActive(bool Value) { chkActive->setChecked(Value); }
bool TfmTariffType::GetIsDiscountTariff() const { return chkDiscountTariff->isChecked(); }
void TfmTariffType::SetIsDiscountTariff(bool Value) { chkDiscountTariff->setChecked(Value); }
// The 0 a new record's null column reads names no PTT either: the record's
// check refuses -1 only.
int TfmTariffType::GetPTTID() const { return lebPTT->GetID() > 0 ? lebPTT->GetID() : -1; }

void TfmTariffType::SetPTTID(int Value)
{
    // Returns early for the PTT already shown, which spares a load from the database.
    if (Value == lebPTT->GetID())
        return;
    QString description;
    // A null PTT column reads 0, which names no PTT either.
    if (Value > 0) {
        // Only the description is needed from the PTT. It is loaded before the box changes, so a
        // failed load leaves the old ID and text together.
        auto ptt = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoPTT>();
        ptt->Load(Value);
        description = ptt->GetDescription();
    }
    lebPTT->SetID(Value);
    lebPTT->EditControl().SetText(description);
}

bool TfmTariffType::GetPublishToWebsite() const { return chkPublishToWebsite->isChecked(); }
void TfmTariffType::SetPublishToWebsite(bool Value) { chkPublishToWebsite->setChecked(Value); }

rtl::Currency TfmTariffType::GetSalesPoints() const
{
    // An empty box converts to 0.
    return rtl::Currency(meSalesPoints->text().trimmed().toDouble());
}

void TfmTariffType::SetSalesPoints(rtl::Currency Value) { meSalesPoints->setText(rtl::FormatCurr(QStringLiteral("###0.00"), Value)); }
int TfmTariffType::GetStdContractMonths() const { return speContractMonths->value(); }
void TfmTariffType::SetStdContractMonths(int Value) { speContractMonths->setValue(Value); }

int TfmTariffType::GetVASTariffTypeGroup() const
{
    const int index = cbTariffTypeGroup->currentIndex();
    // No selection has index -1 and answers -1, meaning no group.
    return index >= 0 && index < FVASGroups->Count() ? FVASGroups->GetObjectID(index) : -1;
}

void TfmTariffType::SetVASTariffTypeGroup(int Value) { cbTariffTypeGroup->setCurrentIndex(FVASGroups->GetIndexOfID(Value)); }
// The spin box runs from 0 to 99, so the value fits a qint8 and the mask changes nothing.
qint8 TfmTariffType::GetCmpLossAlertPercent() const { return qint8(speCmpLossPercent->value() & 0xFF); }
void TfmTariffType::SetCmpLossAlertPercent(qint8 Value) { speCmpLossPercent->setValue(Value); }
QString TfmTariffType::GetAllowedRouterCodes() const { return edtAllowedRouterCodes->text(); }
void TfmTariffType::SetAllowedRouterCodes(const QString& Value) { edtAllowedRouterCodes->setText(Value); }
bool TfmTariffType::GetPrepaid() const { return chkPrepaid->isChecked(); }
void TfmTariffType::SetPrepaid(bool Value) { chkPrepaid->setChecked(Value); }

rtl::Currency TfmTariffType::GetMaximumDiscount() const
{
    const QString text = ledMaximumDiscount->text().trimmed();
    // Trimmed first, so a box holding only blanks also counts as no limit.
    return text.isEmpty() ? NoMaximumDiscount : rtl::StrToCurr(text);
}

void TfmTariffType::SetMaximumDiscount(rtl::Currency Value)
{
    // The reverse of the getter: 100 empties the box, while 12.5 is shown with two decimals.
    ledMaximumDiscount->setText(Value == NoMaximumDiscount ? QString() : TwoDecimals(Value));
}

void TfmTariffType::LoadByDescription(const QString& Description)
{
    // The entity does the lookup. The cast is to a reference, so an entity of another type throws
    // std::bad_cast.
    dynamic_cast<IOrvoTariffType&>(*GetEntity()).LoadByDescription(Description);
}

void TfmTariffType::GetPTT()
{
    // The picker is destroyed when this method ends, and its ID is read before that. Any result
    // other than OK leaves the PTT as it was.
    std::unique_ptr<TfmViewPTTs> picker(TfmBasic::Create<TfmViewPTTs>());
    if (picker->ShowModal() == ui::ModalResult::mrOk)
        SetPTTID(picker->GetSelectedID());
}

// Rewrites the box with the value that GetDefaultFactor would read, so the user sees what will be
// stored: "2" gets two decimals and unreadable text becomes zero.
void TfmTariffType::NormaliseDefaultFactor()
{
    rtl::Currency value = 0;
    if (!rtl::TryStrToCurr(edtDefaultFactor->text().remove(QLatin1Char(',')), value))
        value = 0;
    SetDefaultFactor(value);
}

bool TfmTariffType::eventFilter(QObject* Watched, QEvent* Event)
{
    return ui::GuardedEvent(Event, [&]() -> bool {
        // Returning true swallows the key, so the box never receives it.
        if (Event->type() == QEvent::KeyPress && !IsNumberKey(*static_cast<QKeyEvent*>(Event)))
            return true;
        // The maximum discount box is not rewritten here, because its empty state has a meaning.
        // The event is still passed on, so the box handles losing the focus as usual.
        if (Watched == edtDefaultFactor && Event->type() == QEvent::FocusOut)
            NormaliseDefaultFactor();
        return TfmBasicDBEdit::eventFilter(Watched, Event);
    });
}
