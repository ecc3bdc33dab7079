#pragma once
// Asks the outside SMS service whether an e-mail address is already
// registered there: GET https://<host>/orvo/emailinuse?email=<address>, the
// answer a JSON object with the Boolean "result". The host is the setting
// "SmsServiceHost"; redirects are followed (never from HTTPS down to HTTP),
// no cookies are kept, certificates are verified.
#include <QString>
#include <functional>

class TZavSmsHelper {
public:
    static constexpr const char* HostSettingKey = "SmsServiceHost";
    static constexpr const char* ResourcePath = "/orvo/emailinuse";
    static constexpr const char* RegisteredText = "The email address %s is already registered on the SMS server!";
    static constexpr int MaxRedirects = 5;

    // The service's answer ("result"); network and JSON errors are raised.
    static bool IsAlreadyRegistered(const QString& EmailAddress);
    // EOrvoException "The email address %s is already registered on the SMS server!"
    static void CheckAlreadyRegistered(const QString& EmailAddress);
    // The check's address for EmailAddress (the address percent-encoded).
    static QString CheckURL(const QString& EmailAddress);

    // Seams. The service's base URL; by default "https://" + the host setting.
    static inline std::function<QString()> ServiceBaseURL;
    // Connection time-out and answer time-out, each in ms.
    static inline int TimeOutMs = 10000;
};
