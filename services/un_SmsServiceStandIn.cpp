/*
 * Answers the e-mail-in-use check from a set of addresses held in memory and records what was
 * asked. Start installs the handler and lets BindAndListen run the server on its own thread, while
 * HandleCheck runs on the server's threads. Settings and records shared between those threads and
 * the caller are therefore guarded by Lock; Stopping is atomic, so a waiting answer can see it
 * without the lock.
 */
#include "un_SmsServiceStandIn.h"
#include "un_StandInListener.h"
#include "core/domain/un_Exceptions.h"
#include <QSet>
#include <httplib.h>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

struct TSmsServiceStandIn::TImpl {
    httplib::Server Server;
    std::thread Listener;
    std::atomic<bool> Stopping{false};
    int Port = 0;
    mutable std::mutex Lock;
    QSet<QString> Registered;
    TBehaviour Behaviour;
    bool Redirected = false;
    QString LastAsked;
    bool CookieSeen = false;
    int Requests = 0;

    // Waits in steps of 5 ms rather than in one sleep, so that Stop cuts a long delay short; 0 ms
    // returns at once.
    void Pause(int ms)
    {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!Stopping && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    void HandleCheck(const httplib::Request& req, httplib::Response& res)
    {
        TBehaviour b;
        bool redirect = false;
        {
            std::lock_guard<std::mutex> g(Lock);
            ++Requests;
            if (req.has_header("Cookie")) CookieSeen = true;
            // Copied under the lock, so the wait and the answer run without holding it, and a
            // SetBehaviour during the wait affects later requests only.
            b = Behaviour;
            // Tested and set under one lock, so of two simultaneous requests only one is
            // redirected. A client that follows the redirect is counted twice in Requests.
            redirect = b.RedirectFirst && !Redirected;
            if (redirect) Redirected = true;
        }
        Pause(b.DelayMs);
        if (redirect) {
            res.status = 302;
            res.set_header("Set-Cookie", "session=standin; Path=/");
            // The target includes the query, so the repeated request still carries "email".
            res.set_header("Location", req.target);
            return;
        }
        if (!req.has_param("email")) {
            res.status = 400;
            res.set_content(R"({"error":"email is required"})", "application/json");
            return;
        }
        const QString email = QString::fromStdString(req.get_param_value("email"));
        bool inUse = false;
        {
            std::lock_guard<std::mutex> g(Lock);
            LastAsked = email;
            inUse = Registered.contains(email.toLower());
        }
        res.status = 200;
        // Null, not empty, selects the JSON answer: an empty but non-null RawAnswer sends an empty
        // body.
        if (!b.RawAnswer.isNull())
            res.set_content(b.RawAnswer.toStdString(), "application/json");
        else
            res.set_content(inUse ? R"({"result":true})" : R"({"result":false})", "application/json");
    }
};

TSmsServiceStandIn::TSmsServiceStandIn() : F(std::make_unique<TImpl>()) {}

TSmsServiceStandIn::~TSmsServiceStandIn()
{
    // Destroying a thread that is still joinable would terminate the program.
    Stop();
}

int TSmsServiceStandIn::Start(int port)
{
    if (Running()) return F->Port;
    // Stop leaves this set; without the reset, a restarted server would skip its delays.
    F->Stopping = false;
    auto& s = F->Server;
    s.set_payload_max_length(64 * 1024);
    s.set_read_timeout(5);
    s.set_write_timeout(5);
    s.set_keep_alive_timeout(2);
    s.Get(CheckPath, [this](const httplib::Request& req, httplib::Response& res) {
        try {
            F->HandleCheck(req, res);
        } catch (...) {
            // Drops whatever the handler had already filled in before it threw.
            res = httplib::Response();
            res.status = 500;
        }
    });
    F->Port = BindAndListen(s, port, QStringLiteral("SMS service"), F->Listener);
    return F->Port;
}

void TSmsServiceStandIn::Stop()
{
    if (!F->Listener.joinable()) return;
    // Set before the join, which would otherwise wait out a running delay.
    F->Stopping = true;
    StopListening(F->Server, F->Listener);
}

bool TSmsServiceStandIn::Running() const
{
    return F->Listener.joinable();
}

int TSmsServiceStandIn::Port() const
{
    return F->Port;
}

QString TSmsServiceStandIn::BaseURL() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(F->Port);
}

void TSmsServiceStandIn::SetRegistered(const QString& EmailAddress, bool Registered)
{
    std::lock_guard<std::mutex> g(F->Lock);
    if (Registered) F->Registered.insert(EmailAddress.toLower());
    else F->Registered.remove(EmailAddress.toLower());
}

void TSmsServiceStandIn::SetBehaviour(const TBehaviour& Behaviour)
{
    std::lock_guard<std::mutex> g(F->Lock);
    F->Behaviour = Behaviour;
    // Each call rearms the redirect, even with unchanged settings.
    F->Redirected = false;
}

QString TSmsServiceStandIn::LastAskedAddress() const
{
    std::lock_guard<std::mutex> g(F->Lock);
    return F->LastAsked;
}

bool TSmsServiceStandIn::CookieSeen() const
{
    std::lock_guard<std::mutex> g(F->Lock);
    return F->CookieSeen;
}

int TSmsServiceStandIn::Requests() const
{
    std::lock_guard<std::mutex> g(F->Lock);
    return F->Requests;
}
