/*
 * Edits the import settings of one service, with the form's controls as the storage. The nested
 * TStat presents those controls as an ordinary statistic: assigning to it fills the form, and
 * reading from it returns what the user has entered. Assign also remembers its source, which undo
 * assigns again. Saving first checks the three address fields and then passes to the base form, so
 * an invalid address stops it with an exception.
 */
#include "fm_EditInServiceCDRImportSettings.h"
#include "catalogue/servicepickers/fr_SelectInService.h"
#include "core/domain/un_Exceptions.h"
#include "core/system/un_EmailUtils.h"
#include "platform/ui/ui_Layout.h"
#include "shell/base/un_SecureAction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>

namespace CDRImportSettingsRules {

// Returns the first bad address, trimmed, or an empty string when none is bad. Blank parts are
// skipped, so a trailing semicolon is accepted. An empty result can therefore also mean that the
// text held no address, which CheckAddresses has to tell apart.
QString FirstInvalidAddress(const QString& Text)
{
    for (const QString& part : Text.split(QLatin1Char(';'))) {
        const QString address = part.trimmed();
        if (!address.isEmpty() && !IsValidEmail(address))
            return address;
    }
    return {};
}

void CheckAddresses(const QString& Field, const QString& Text)
{
    // The address fields are optional, so blank text passes.
    if (Text.trimmed().isEmpty())
        return;
    // For "; ;" this returns an empty string, as each part is blank. The check below then joins
    // the non-empty parts into a single space, trims it to nothing and reports the whole text as
    // bad.
    QString bad = FirstInvalidAddress(Text);
    // Only separators: no address at all.
    if (bad.isEmpty() && Text.split(QLatin1Char(';'), Qt::SkipEmptyParts).join(QString()).trimmed().isEmpty())
        bad = Text;
    // Both values go into one arg call, so a %1 typed into the address is not taken for a
    // placeholder.
    if (!bad.isEmpty())
        throw EOrvoException(InvalidEmailFormat.arg(Field, bad));
}

} // namespace CDRImportSettingsRules

// The settings live in the controls; InService and the weekday averages in
// memory; there are no weeks.
class TfmEditInServiceCDRImportSettings::TStat : public TOrvoInServicesCDRStatMemoryAbstract {
public:
    // Holds a plain reference to the form, so the statistic may be used only while the form
    // exists, even though Stat() hands it out as a shared pointer.
    explicit TStat(TfmEditInServiceCDRImportSettings& Form) : FForm(Form) {}

    // The source is remembered after the base has taken over the values, so an exception there
    // leaves the former undo source in place. A source that is not a service statistic casts to
    // null, and undo then does nothing.
    void Assign(const IOrvoServiceCDRStatBasePtr& Source) override
    {
        TOrvoInServicesCDRStatMemoryAbstract::Assign(Source);
        FForm.FSourceStat = std::dynamic_pointer_cast<IOrvoInServicesCDRStat>(Source);
    }
    // No week can be added and the count stays 0, so this object cannot serve as a target for
    // loading days.
    IOrvoInServicesCDRStatWeekPtr AddInServicesCDRStatWeek() override { return nullptr; }
    IOrvoInServicesCDRStatWeekPtr GetInServicesCDRStatWeek(int) const override { return nullptr; }
    int GetInServicesCDRStatWeekCount() const override { return 0; }
    void ClearWeeks() override {}

    // A stored service keeps its ID even when the picker does not list it
    // (an inactive service); a new one takes the picker's choice.
    int GetInServiceID() const override
    {
        // A stored 42 is returned whatever the picker shows; a stored -1 or 0 gives way to the
        // picker's selection.
        const int stored = TOrvoInServicesCDRStatMemoryAbstract::GetInServiceID();
        return stored >= 1 ? stored : FForm.frSelectInService->GetItems()->GetSelectedID();
    }
    void SetInServiceID(int Value) override
    {
        // Stored before the picker is touched, so GetInServiceID returns a real ID even when the
        // picker cannot select it.
        TOrvoInServicesCDRStatMemoryAbstract::SetInServiceID(Value);
        IIdentityDescriptionPtr chosen;
        try {
            FForm.frSelectInService->GetItems()->SelectID(Value, chosen);
        } catch (const EItemNotFoundException&) {
            // Not offered (a service no longer active): nothing is shown chosen.
            FForm.frSelectInService->GetItems()->SelectID(-1, chosen);
        }
        // An existing service cannot be switched to another: 42 locks the picker, while -1 or 0
        // leaves it open for a choice.
        FForm.frSelectInService->setEnabled(Value < 1);
    }
    // Like the other setting getters, this reads the control and not the base's copy, so unsaved
    // edits are included.
    int GetServiceIncompleteDropPercent() const override { return FForm.speIncompleteDropPercent->value(); }
    void SetServiceIncompleteDropPercent(int Value) override
    {
        TOrvoInServicesCDRStatMemoryAbstract::SetServiceIncompleteDropPercent(Value);
        FForm.speIncompleteDropPercent->setValue(Value);
    }
    int GetContractAlertableDropPercent() const override { return FForm.speContractDropPercent->value(); }
    void SetContractAlertableDropPercent(int Value) override
    {
        TOrvoInServicesCDRStatMemoryAbstract::SetContractAlertableDropPercent(Value);
        FForm.speContractDropPercent->setValue(Value);
    }
    int GetAcceptableTimeLagDays() const override { return FForm.speTimeLagDays->value(); }
    void SetAcceptableTimeLagDays(int Value) override
    {
        TOrvoInServicesCDRStatMemoryAbstract::SetAcceptableTimeLagDays(Value);
        FForm.speTimeLagDays->setValue(Value);
    }
    bool GetEnableSupplierAlerts() const override { return FForm.chkEnableSupplierAlerts->isChecked(); }
    void SetEnableSupplierAlerts(bool Value) override { FForm.chkEnableSupplierAlerts->setChecked(Value); }
    QString GetProviderName() const override { return FForm.edtProviderName->text(); }
    void SetProviderName(const QString& Value) override
    {
        TOrvoInServicesCDRStatMemoryAbstract::SetProviderName(Value);
        FForm.edtProviderName->setText(Value);
    }
    QString GetProviderEmail() const override { return FForm.edtProviderEmail->text(); }
    void SetProviderEmail(const QString& Value) override
    {
        TOrvoInServicesCDRStatMemoryAbstract::SetProviderEmail(Value);
        FForm.edtProviderEmail->setText(Value);
    }
    QString GetCCEmail() const override { return FForm.edtCCEmail->text(); }
    void SetCCEmail(const QString& Value) override
    {
        TOrvoInServicesCDRStatMemoryAbstract::SetCCEmail(Value);
        FForm.edtCCEmail->setText(Value);
    }
    QString GetBCCEmail() const override { return FForm.edtBCCEmail->text(); }
    void SetBCCEmail(const QString& Value) override
    {
        TOrvoInServicesCDRStatMemoryAbstract::SetBCCEmail(Value);
        FForm.edtBCCEmail->setText(Value);
    }

private:
    TfmEditInServiceCDRImportSettings& FForm;
};

TfmEditInServiceCDRImportSettings::TfmEditInServiceCDRImportSettings(QWidget* AOwner) : TfmBasicEdit(AOwner)
{
    setObjectName(QStringLiteral("fmEditInServiceCDRImportSettings"));
    setWindowTitle(QStringLiteral("In Service CDR Import Settings"));
    frSelectInService = TfrBasic::Create<TfrSelectInService>(this);
    // Settings belong to one service, so the picker may be empty but offers no entry for all
    // services.
    frSelectInService->SetSelectNothing(true);
    frSelectInService->SetIncludeAllServices(false);
    using namespace ui::layout;
    // Also used for the days field. A spin box clamps what it is given, so setting 120 shows 99,
    // and the getter returns 99 too.
    auto percent = [](QSpinBox& s) { s.setRange(0, 99); };
    Column{frSelectInService,
           Form{{"CDR Incomplete %", Spin{&speIncompleteDropPercent, "speIncompleteDropPercent"}.Setup(percent)},
                {"Contract Drop %", Spin{&speContractDropPercent, "speContractDropPercent"}.Setup(percent)},
                {"Time Lag (Days)", Spin{&speTimeLagDays, "speTimeLagDays"}.Setup(percent)},
                {Check{&chkEnableSupplierAlerts, "chkEnableSupplierAlerts", "Send Supplier Alerts ?"}.TextLeft()}},
           Group{"Supplier emails to: ",
                 Form{{"Name:", Edit{&edtProviderName, "edtProviderName"}.MaxLength(50).MinWidth(260)},
                      {"Email:", Edit{&edtProviderEmail, "edtProviderEmail"}.MaxLength(1000)},
                      {"CC:", Edit{&edtCCEmail, "edtCCEmail"}.MaxLength(1000)},
                      {"BCC:", Edit{&edtBCCEmail, "edtBCCEmail"}.MaxLength(1000)}}}}
        .Margins(8)
        .AddTo(MainLayout());
    actSave->SetSecurityID(secEditServiceSettings);
    // Created after the layout, because its methods use the controls that the layout fills in.
    FStat = std::make_shared<TStat>(*this);
    // Goes back to the source's values as they are now. Before the first Assign there is no
    // source, and undo leaves the controls alone.
    actUndo->OnExecute = [this](TSecureAction&) {
        if (FSourceStat)
            FStat->Assign(FSourceStat);
    };
}

TfmEditInServiceCDRImportSettings::~TfmEditInServiceCDRImportSettings() = default;

// Hands out the same live object on each call, not a snapshot, so later typing shows through it.
IOrvoInServicesCDRStatPtr TfmEditInServiceCDRImportSettings::Stat() const { return FStat; }

// The checks must come before the base Save. They run in order and the first failure throws, so
// one bad field is reported at a time.
void TfmEditInServiceCDRImportSettings::Save()
{
    using namespace CDRImportSettingsRules;
    CheckAddresses(EMail, edtProviderEmail->text());
    CheckAddresses(CCEMail, edtCCEmail->text());
    CheckAddresses(BCCEMail, edtBCCEmail->text());
    TfmBasicEdit::Save();
}
