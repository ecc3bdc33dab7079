#pragma once
// Asks the outside SMS service whether an e-mail address is already
// registered there (HTTPS GET of its e-mail-in-use endpoint).
#include <QString>

class TZavSmsHelper {
public:
    // The service's answer ("result"); network and JSON errors are raised.
    static bool IsAlreadyRegistered(const QString& EmailAddress);
    // EOrvoException "The email address %s is already registered on the SMS server!"
    static void CheckAlreadyRegistered(const QString& EmailAddress);
};
