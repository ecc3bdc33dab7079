#pragma once
// One settings row of dbo.Defaults as a domain object (key, value, notes),
// and the rule that decides which settings hold secrets.
#include "core/domain/un_OrvoID.h"
#include <QUuid>

class IOrvoDefault : public virtual IOrvoPersistentObject {
public:
    static inline const QUuid IID{QStringLiteral("{F2AB0F0F-677B-4610-9775-43E377E9BF64}")};
    virtual QString GetDescription() const = 0;
    virtual void SetDescription(const QString& Value) = 0;
    virtual QString GetValue() const = 0;
    virtual void SetValue(const QString& Value) = 0;
    virtual QString GetNotes() const = 0;
    virtual void SetNotes(const QString& Value) = 0;
};
using IOrvoDefaultPtr = std::shared_ptr<IOrvoDefault>;

// Description, value, notes.
void CopyOrvoDefault(const IOrvoDefault& Source, IOrvoDefault& Destination);

// Served by TdmDefaults of the settings store; a setter writes only a
// changed text, so an unchanged value stays out of the save. The value of a
// password key is written sealed (set the key first); a value that arrives
// sealed already is written as it is.
class TOrvoDefault : public TOrvoID, public virtual IOrvoDefault {
public:
    TOrvoDefault();

    QString GetDescription() const override;
    void SetDescription(const QString& Value) override;
    QString GetValue() const override;
    void SetValue(const QString& Value) override;
    QString GetNotes() const override;
    void SetNotes(const QString& Value) override;   // empty: null
    void Copy_(const IOrvoPersistentObject& Source) override;
};

// What the settings windows show instead of a stored password.
inline constexpr const char* DefaultSecretMask = "********";
// A key naming a password: it contains, without regard to case, "Password",
// "Passwd" or "Pwd". Such a value is kept sealed (TSecretBox) and shown
// write-only; every other value is shown and edited as it is stored.
bool IsPasswordDefaultKey(const QString& Key);
// The text to show for a setting: the mask for a password that is not empty.
QString DisplayedDefaultValue(const QString& Key, const QString& Value);
