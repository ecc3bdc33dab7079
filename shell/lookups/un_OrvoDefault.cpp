/*
 * Reads and writes one settings row through its fields, seals the value of a password key on the
 * way in and masks it for display. The key decides how the value is treated, so the two setters
 * depend on their order.
 */
#include "un_OrvoDefault.h"
#include "core/session/un_Default.h"
#include "core/security/un_SecretBox.h"
#include "core/data/un_dbProcedures.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/StringList.h"

#include <QRegularExpression>

void CopyOrvoDefault(const IOrvoDefault& Source, IOrvoDefault& Destination)
{
    // The description goes first because SetValue reads it to decide on sealing.
    Destination.SetDescription(Source.GetDescription());
    Destination.SetValue(Source.GetValue());
    Destination.SetNotes(Source.GetNotes());
}

TOrvoDefault::TOrvoDefault() : TOrvoID(DataModuleClassOf<TdmDefaults>()) {}

QString TOrvoDefault::GetDescription() const { return GetFieldStr(QStringLiteral("description")); }

void TOrvoDefault::SetDescription(const QString& Value)
{
    if (Value != GetDescription())
        SetFieldStrAsIs(QStringLiteral("description"), Value);
}

QString TOrvoDefault::GetValue() const { return GetFieldStr(QStringLiteral("Value")); }

void TOrvoDefault::SetValue(const QString& Value)
{
    // Compared with the stored text, which is sealed for a password, so the same password given in
    // plain text counts as a change.
    if (Value == GetValue())
        return;
    // Copying a row passes on the sealed text, which must not be sealed twice.
    const bool seal = IsPasswordDefaultKey(GetDescription()) && !TSecretBox::IsSealed(Value);
    SetFieldStrAsIs(QStringLiteral("Value"), seal ? TSecretBox::Seal(Value) : Value);
}

QString TOrvoDefault::GetNotes() const
{
    CheckActive();
    return dbproc::GetDBMemoFieldValue(FieldByName(QStringLiteral("Notes")));
}

namespace {
// A memo's text as it is stored: each line ended by CR LF.
QString DefaultMemoStored(const QString& Value)
{
    rtl::TStringList lines;
    lines.SetText(Value);
    return lines.Text();
}
} // namespace

void TOrvoDefault::SetNotes(const QString& Value)
{
    // Both sides are brought to the same line ends, so "a\nb" equals a stored "a\r\nb" and the row
    // is not put in edit mode.
    if (DefaultMemoStored(Value) == DefaultMemoStored(GetNotes()))
        return;
    EnsureEditMode();
    dbproc::SetDBMemoNullableFieldValue(FieldByName(QStringLiteral("Notes")), Value);
}

void TOrvoDefault::Copy_(const IOrvoPersistentObject& Source)
{
    TOrvoID::Copy_(Source);
    if (const auto* src = dynamic_cast<const IOrvoDefault*>(&Source))
        CopyOrvoDefault(*src, *this);
}

bool IsPasswordDefaultKey(const QString& Key)
{
    static const QRegularExpression password(QStringLiteral("password|passwd|pwd"), QRegularExpression::CaseInsensitiveOption);
    return password.match(Key).hasMatch();
}

QString DisplayedDefaultValue(const QString& Key, const QString& Value)
{
    // An empty password is shown as empty, so the user can tell that none is set.
    return !Value.isEmpty() && IsPasswordDefaultKey(Key) ? QString::fromLatin1(DefaultSecretMask) : Value;
}
