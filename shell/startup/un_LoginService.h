#pragma once
// Checks a user name and password against the log-in web service of the
// server profile and gives the user's contact ID. Stateless.
#include "core/types/un_TypesEnums.h"
#include <QString>

enum class TAuthenticationScheme { Basic, OAuth2 };

struct TLoginServiceOptions {
    QString BaseURL;          // empty: the server profile's log-in URL
    int TimeOut = 30000;      // ms, connect and read, per request
};

class Authentication {
public:
    Authentication() = delete;

    // AContactID is -1 unless the service confirms a user. Transport and
    // server errors propagate (see the .cpp); refused answers map to a result.
    static LoginAttemptResult Authenticate(const QString& AUserName, const QString& APassword, TLoginType LoginType,
                                           int& AContactID, TAuthenticationScheme AScheme = TAuthenticationScheme::Basic,
                                           const TLoginServiceOptions& AOptions = {});

    static QString RealmText(TLoginType LoginType);
};
