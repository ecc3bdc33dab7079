#pragma once
// The web pages of the log-in stand-in: the log-in page that the web-page
// log-in window shows, and the forgotten-password page.
//
//   GET  <base>/page           the log-in page
//   POST <base>/page/check     {"name": ..., "password": ...} ->
//                              {"success": "OK"|"FAILED"|"EXPIRED"|"LOCKED"|"UNAVAILABLE",
//                               "id": <contact ID>, "useWindows": false}
//   GET  <base>/forgot         the change-password form
//   POST <base>/forgot         name, old, new, confirm (form fields) -> result page
//
// The log-in page posts the outcome to its host window as a JSON text through
// window.orvoHost.postMessage (installed by the host): the members "success",
// "id", "useWindows" and, on acceptance, the typed "password".
// Passwords are checked and stored only by the stand-in (salted hashes);
// nothing about a request is logged.
#include <QByteArray>
#include <QString>

class TLoginStandIn;

class TLoginPages {
public:
    TLoginPages() = delete;
    static constexpr const char* PageSuffix = "/page";
    static constexpr const char* ForgotSuffix = "/forgot";

    // Adds the routes to the service; call before it starts.
    static void Install(TLoginStandIn& Service);

    // The profile's web-page log-in and forgotten-password addresses.
    static QString LoginPageURL(const TLoginStandIn& Service);
    static QString ForgotPasswordURL(const TLoginStandIn& Service);

    // The answer of the check request for a name and password.
    static QByteArray CheckReply(TLoginStandIn& Service, const QByteArray& RequestBody);
    // Changes the password after checking the old one; the text shown to the user.
    static QString ChangePassword(TLoginStandIn& Service, const QString& Name, const QString& OldPassword,
                                  const QString& NewPassword, const QString& Confirm);

    static QByteArray LoginPageHtml();
    static QByteArray ForgotPageHtml(const QString& Message = {});
};
