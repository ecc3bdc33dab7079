#pragma once
// Stand-in of the outside SMS service's e-mail-in-use check: plain HTTP on
// 127.0.0.1 over an in-memory set of registered addresses.
//
//   GET /orvo/emailinuse?email=<address>   200 {"result": true|false}
//                                          400 {"error": ...} without "email"
//
// Tests shape the answers through TBehaviour (slow, raw, redirected first).
#include <QByteArray>
#include <QString>
#include <memory>

class TSmsServiceStandIn {
public:
    static constexpr const char* CheckPath = "/orvo/emailinuse";

    struct TBehaviour {
        int DelayMs = 0;              // waited before each answer
        QByteArray RawAnswer;         // when set, sent instead of the JSON answer
        bool RedirectFirst = false;   // the check answers 302 to itself once, with a cookie
    };

    TSmsServiceStandIn();
    ~TSmsServiceStandIn();
    TSmsServiceStandIn(const TSmsServiceStandIn&) = delete;
    TSmsServiceStandIn& operator=(const TSmsServiceStandIn&) = delete;

    // Listens on 127.0.0.1; port 0 takes a free port. Returns the bound port;
    // raises EOrvoException when it cannot listen.
    int Start(int port = 0);
    void Stop();
    bool Running() const;
    int Port() const;
    QString BaseURL() const;   // "http://127.0.0.1:<port>"

    // Addresses compare without regard to case.
    void SetRegistered(const QString& EmailAddress, bool Registered = true);
    void SetBehaviour(const TBehaviour& Behaviour);   // may be called while running

    // What the last check asked: the address as decoded, and whether any
    // request of it carried a cookie.
    QString LastAskedAddress() const;
    bool CookieSeen() const;
    int Requests() const;

private:
    struct TImpl;
    std::unique_ptr<TImpl> F;
};
