/*
 * Sets up the editor and the list of holiday names by handing their captions, data classes and
 * columns to the generic lookup forms, which do the work. The list names the editor as its edit
 * form.
 */
#include "fm_HolidayDescriptions.h"
#include "shell/base/un_SecureAction.h"

TfmHolidayDescription::TfmHolidayDescription(QWidget* AOwner)
    : TfmLookupEdit({QStringLiteral("Holiday Name"), QStringLiteral("&Description:"), DataInterfaceClassOf<TOrvoHolidayDescriptions>(),
                     IOrvoHolidayDescription::IID},
                    AOwner)
{
    setObjectName(QStringLiteral("fmHolidayDescription"));
}

// Trimming on reading as well as on writing also removes the blanks a user types after the value
// was set.
QString TfmHolidayDescription::GetDescription() const { return TfmLookupEdit::GetDescription().trimmed(); }
void TfmHolidayDescription::SetDescription(const QString& Value) { TfmLookupEdit::SetDescription(Value.trimmed()); }

TfmViewHolidayDescriptions::TfmViewHolidayDescriptions(QWidget* AOwner)
    : TfmViewLookup({QStringLiteral("Holiday Descriptions"), DataInterfaceClassOf<TOrvoHolidayDescriptions>(),
                     FormDBEditClassOf<TfmHolidayDescription>(), QStringLiteral("HolidayDescriptionId"),
                     {{QStringLiteral("Description"), QStringLiteral("Description"), 377}}, QStringLiteral("Description")},
                    AOwner)
{
    setObjectName(QStringLiteral("fmViewHolidayDescriptions"));
    // Editing and inserting carry different security IDs, so the two commands are checked
    // separately.
    actEditRec->SetSecurityID(287);
    actInsertRec->SetSecurityID(286);
}
