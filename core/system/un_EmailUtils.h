#pragma once
// E-mail address checks and address lists. The pattern comes from the setting
// "C_PerlRegEx_EmailAddress", read once per process, else the built-in one.
#include <QList>
#include <QString>

struct TEmailAddressItem {
    QString Name;       // display name
    QString Address;
};
using TEmailAddressList = QList<TEmailAddressItem>;

// The cached pattern text that every unit checking addresses uses.
QString OrvoEmailPattern();
// Forgets the cached pattern so that the next check reads the setting again (tests).
void ResetOrvoEmailPattern();

// Case-insensitive, "." matching line breaks; rtl::Exception when the pattern does not compile.
bool IsValidEmail(const QString& Text);
// One address per item of AddressText (";", blanks and control characters outside
// double quotes separate); "OrvoCurrentUserEmail" stands for the logged-in user's address.
void EmailTextToAddressList(const QString& DisplayName, const QString& AddressText, TEmailAddressList& List);
// The same addresses alone, for a message's To, Cc or Bcc list.
QStringList EmailTextToAddresses(const QString& AddressText);
