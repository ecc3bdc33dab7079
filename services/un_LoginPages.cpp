/*
 * Builds the log-in and change-password pages and answers their requests. Install hands the
 * service an installer that adds four routes when the service starts; the route handlers call the
 * static methods here, which take the service as an argument and keep no state of their own. The
 * log-in page sends name and password as JSON to CheckReply and passes the outcome to its host
 * window. The change-password form posts to its own address, and ChangePassword returns a sentence
 * that ForgotPageHtml sets into the same form.
 */
#include "un_LoginPages.h"
#include "un_LoginStandIn.h"
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>
#include <httplib.h>

namespace {

// The script's request goes to page/check, relative to the page's own address <base>/page, so it
// reaches <base>/page/check. The words it compares must match those of CheckReply; LOCKED and
// UNAVAILABLE have no text of their own and are shown in brackets. A reply that is not JSON counts
// as UNAVAILABLE. The password posted to the host is the one typed, as the reply does not carry
// it.
const char* const LoginPageText = R"HTML(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>The ORVO login</title>
<style>
body { font-family: sans-serif; background: #f3f4f6; margin: 0; }
form { background: #fff; width: 320px; margin: 80px auto; padding: 24px; border-radius: 6px;
       box-shadow: 0 1px 4px rgba(0,0,0,.2); }
label { display: block; margin-top: 12px; font-size: 14px; }
input[type=text], input[type=password] { width: 100%; box-sizing: border-box; padding: 6px; }
button { margin-top: 16px; width: 100%; padding: 8px; }
#status { color: #b00020; min-height: 1.2em; margin-top: 12px; font-size: 14px; }
a { display: block; margin-top: 12px; font-size: 13px; }
</style></head>
<body>
<form id="loginForm" autocomplete="off">
  <h2>The ORVO</h2>
  <label for="name">User name</label><input type="text" id="name" name="name" required>
  <label for="password">Password</label><input type="password" id="password" name="password" required>
  <button type="submit" id="loginButton">Login</button>
  <div id="status"></div>
  <a id="forgot" href="forgot/#forgotPassword">Forgot / Change Password</a>
</form>
<script>
(function () {
  var form = document.getElementById('loginForm');
  var status = document.getElementById('status');
  function post(msg) {
    if (window.orvoHost && window.orvoHost.postMessage) window.orvoHost.postMessage(JSON.stringify(msg));
  }
  form.addEventListener('submit', function (ev) {
    ev.preventDefault();
    var name = document.getElementById('name').value;
    var password = document.getElementById('password').value;
    status.textContent = '';
    var req = new XMLHttpRequest();
    req.open('POST', 'page/check');
    req.setRequestHeader('Content-Type', 'application/json');
    req.onload = function () {
      var reply;
      try { reply = JSON.parse(req.responseText); } catch (e) { reply = { success: 'UNAVAILABLE' }; }
      var s = String(reply.success || '').toUpperCase();
      if (s === 'OK') {
        post({ success: 'OK', id: reply.id, useWindows: !!reply.useWindows, password: password });
      } else {
        status.textContent = s === 'EXPIRED' ? 'Your password expired.'
          : s === 'FAILED' ? 'Username or password incorrect.' : 'Login not possible (' + s + ').';
        post({ success: s });
      }
    };
    req.onerror = function () { status.textContent = 'The login service is currently unavailable'; };
    req.send(JSON.stringify({ name: name, password: password }));
  });
})();
</script>
</body></html>
)HTML";

// Ends inside the open message element, so the text put between head and tail appears below the
// button. The form names no action and therefore posts back to the address it was loaded from.
const char* const ForgotPageHead = R"HTML(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Change Password</title>
<style>
body { font-family: sans-serif; background: #f3f4f6; margin: 0; }
form { background: #fff; width: 320px; margin: 60px auto; padding: 24px; border-radius: 6px;
       box-shadow: 0 1px 4px rgba(0,0,0,.2); }
label { display: block; margin-top: 12px; font-size: 14px; }
input { width: 100%; box-sizing: border-box; padding: 6px; }
button { margin-top: 16px; width: 100%; padding: 8px; }
#message { margin-top: 12px; font-size: 14px; }
</style></head>
<body>
<form method="post" autocomplete="off">
  <h2>Change Password</h2>
  <label for="name">User name</label><input type="text" id="name" name="name" required>
  <label for="old">Current password</label><input type="password" id="old" name="old" required>
  <label for="new">New password</label><input type="password" id="new" name="new" required>
  <label for="confirm">Confirm new password</label><input type="password" id="confirm" name="confirm" required>
  <button type="submit">Change Password</button>
  <div id="message">)HTML";

const char* const ForgotPageTail = R"HTML(</div>
</form>
</body></html>
)HTML";

QString HtmlEscaped(const QString& s)
{
    return s.toHtmlEscaped();
}

void SetPageHeaders(httplib::Response& res)
{
    // no-store keeps the pages and the check replies out of caches, nosniff holds the browser to
    // the declared content type, and frame-ancestors keeps the pages from being shown inside a
    // frame.
    res.set_header("Cache-Control", "no-store");
    res.set_header("X-Content-Type-Options", "nosniff");
    res.set_header("Content-Security-Policy", "frame-ancestors 'none'");
}

QString FormValue(const httplib::Request& req, const char* key)
{
    // Form fields arrive url-encoded in the body.
    const QUrlQuery q(QString::fromUtf8(QByteArray::fromStdString(req.body)).replace(QLatin1Char('+'), QLatin1Char(' ')));
    // The plus signs were turned into blanks before parsing because QUrlQuery leaves them alone. A
    // typed plus arrives as %2B and is decoded only here, so a+b%2Bc gives "a b+c". A missing
    // field gives an empty string.
    return q.queryItemValue(QString::fromLatin1(key), QUrl::FullyDecoded);
}

} // namespace

QString TLoginPages::LoginPageURL(const TLoginStandIn& Service)
{
    // BaseURL contains the bound port, so the address is usable only after the service has
    // started.
    return Service.BaseURL() + QString::fromLatin1(PageSuffix);
}

QString TLoginPages::ForgotPasswordURL(const TLoginStandIn& Service)
{
    return Service.BaseURL() + QString::fromLatin1(ForgotSuffix);
}

QByteArray TLoginPages::LoginPageHtml()
{
    return QByteArray(LoginPageText);
}

QByteArray TLoginPages::ForgotPageHtml(const QString& Message)
{
    // The message is escaped because it lands in markup; an empty one gives the blank form.
    return QByteArray(ForgotPageHead) + HtmlEscaped(Message).toUtf8() + QByteArray(ForgotPageTail);
}

QByteArray TLoginPages::CheckReply(TLoginStandIn& Service, const QByteArray& RequestBody)
{
    // Text that is not a JSON object gives an empty object here, so it ends as an empty name and
    // is answered FAILED.
    const QJsonObject in = QJsonDocument::fromJson(RequestBody).object();
    QJsonObject out;
    const QString name = in.value(QStringLiteral("name")).toString();
    const QString password = in.value(QStringLiteral("password")).toString();
    int contactID = -1;
    // An empty name is refused without a hash or a database query.
    const auto v = name.isEmpty() ? TLoginStandIn::TPasswordCheck::Refused
                                  : Service.CheckPassword(name, password, &contactID);
    // The words are a contract with the page's script and the host window. Only an accepted check
    // carries the contact ID, though contactID is also filled for expired and locked accounts.
    switch (v) {
    case TLoginStandIn::TPasswordCheck::Accepted:
        out.insert(QStringLiteral("success"), QStringLiteral("OK"));
        out.insert(QStringLiteral("id"), contactID);
        out.insert(QStringLiteral("useWindows"), false);
        break;
    case TLoginStandIn::TPasswordCheck::Expired:
        out.insert(QStringLiteral("success"), QStringLiteral("EXPIRED"));
        break;
    case TLoginStandIn::TPasswordCheck::InvalidStatus:
        out.insert(QStringLiteral("success"), QStringLiteral("LOCKED"));
        break;
    case TLoginStandIn::TPasswordCheck::Unavailable:
        out.insert(QStringLiteral("success"), QStringLiteral("UNAVAILABLE"));
        break;
    case TLoginStandIn::TPasswordCheck::Refused:
        out.insert(QStringLiteral("success"), QStringLiteral("FAILED"));
        break;
    }
    return QJsonDocument(out).toJson(QJsonDocument::Compact);
}

QString TLoginPages::ChangePassword(TLoginStandIn& Service, const QString& Name, const QString& OldPassword,
                                    const QString& NewPassword, const QString& Confirm)
{
    // The form checks come first because they cost nothing, while CheckPassword derives a hash and
    // queries the store. The name is trimmed only for this test and is looked up as typed.
    if (Name.trimmed().isEmpty() || NewPassword.isEmpty())
        return QStringLiteral("Please fill in every field.");
    if (NewPassword != Confirm) return QStringLiteral("The new passwords do not match.");
    int contactID = -1;
    // Expired goes on like Accepted, since a new password is what makes such an account usable
    // again. A locked account must stop here: SetPassword sets LoginStatus back to 0 and would
    // unlock it.
    switch (Service.CheckPassword(Name, OldPassword, &contactID)) {
    case TLoginStandIn::TPasswordCheck::Accepted:
    case TLoginStandIn::TPasswordCheck::Expired:
        break;
    case TLoginStandIn::TPasswordCheck::InvalidStatus:
        return QStringLiteral("Account locked. Please contact the Information Services Desk.");
    case TLoginStandIn::TPasswordCheck::Unavailable:
        return QStringLiteral("The login service is currently unavailable");
    case TLoginStandIn::TPasswordCheck::Refused:
        return QStringLiteral("Username or password incorrect.");
    }
    // Compared only after the old password has proved right, so with a wrong one the user hears of
    // that first.
    if (NewPassword == OldPassword) return QStringLiteral("The new password must differ from the current one.");
    // Writes back the contact ID that the check has just read, so the account keeps its contact.
    Service.SetPassword(Name, contactID, NewPassword);
    return QStringLiteral("Your password has been changed.");
}

void TLoginPages::Install(TLoginStandIn& Service)
{
    // The installer outlives this call: AddRoutes stores it and Start runs it. It therefore
    // captures a pointer to the service and not the local parameter.
    TLoginStandIn* service = &Service;
    Service.AddRoutes([service](httplib::Server& s) {
        const std::string base = TLoginStandIn::BasePath;
        s.Get(base + PageSuffix, [](const httplib::Request&, httplib::Response& res) {
            SetPageHeaders(res);
            res.set_content(LoginPageText, "text/html; charset=utf-8");
        });
        s.Post(base + PageSuffix + "/check", [service](const httplib::Request& req, httplib::Response& res) {
            SetPageHeaders(res);
            // An unreachable store is already an ordinary reply, so only other failures get here.
            // Their 500 has no JSON body, and the page shows it as UNAVAILABLE.
            try {
                res.set_content(CheckReply(*service, QByteArray::fromStdString(req.body)).toStdString(),
                                "application/json");
            } catch (...) {
                res.status = 500;
            }
        });
        // The closing slash is optional because the log-in page links to forgot/ while
        // ForgotPasswordURL ends without one.
        s.Get(base + ForgotSuffix + "/?", [](const httplib::Request&, httplib::Response& res) {
            SetPageHeaders(res);
            res.set_content(ForgotPageHtml().toStdString(), "text/html; charset=utf-8");
        });
        s.Post(base + ForgotSuffix + "/?", [service](const httplib::Request& req, httplib::Response& res) {
            SetPageHeaders(res);
            QString message;
            // A failure to store the password is shown as a message in the form, with the normal
            // status, so the user can try again.
            try {
                message = ChangePassword(*service, FormValue(req, "name"), FormValue(req, "old"),
                                         FormValue(req, "new"), FormValue(req, "confirm"));
            } catch (...) {
                message = QStringLiteral("The password could not be changed.");
            }
            res.set_content(ForgotPageHtml(message).toStdString(), "text/html; charset=utf-8");
        });
    });
}
