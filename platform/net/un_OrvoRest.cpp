#include "un_OrvoRest.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

net::THTTPClient* RestUtils::GetHTTPClient(net::TRestClient* AClient) noexcept
{
    return AClient ? AClient->HTTPClient() : nullptr;
}

net::THTTPProtocolVersion RestUtils::GetHTTPProtocolVersion(net::TRestClient* AClient) noexcept
{
    net::THTTPClient* h = GetHTTPClient(AClient);
    return h ? h->ProtocolVersion : net::THTTPProtocolVersion::None;
}

void RestUtils::SetHTTPProtocolVersion(net::TRestClient* AClient, net::THTTPProtocolVersion AVersion) noexcept
{
    if (net::THTTPClient* h = GetHTTPClient(AClient)) h->ProtocolVersion = AVersion;
}

namespace {

// Shared between the caller and the worker; outlives whichever ends last.
struct AsyncCell {
    std::mutex Lock;
    std::condition_variable Done;
    bool Finished = false;
    std::atomic<bool> Abandoned{false};
    net::TTransferResult Result;
};

} // namespace

TExecAsyncResult OrvoRestExecAsync(net::TRestClient& AClient, net::TRestRequest& ARequest, int ATimeOut)
{
    AClient.ConnectTimeout = ATimeOut;
    AClient.ReadTimeout = ATimeOut;
    ARequest.ConnectTimeout = ATimeOut;
    ARequest.ReadTimeout = ATimeOut;

    net::TTransferSpec spec;
    try {
        spec = ARequest.BuildTransfer();
    } catch (...) {
        return TExecAsyncResult::Error;
    }
    // The caller's clock decides the time-out; the transfer's own limits are
    // only a backstop so that an abandoned worker ends.
    spec.ConnectTimeout = ATimeOut + 1000;
    spec.TotalTimeout = ATimeOut + 1000;
    auto cell = std::make_shared<AsyncCell>();
    // The worker runs on a copy of the request and never touches the wrapper,
    // so a late completion after a time-out only reaches the shared cell. Once
    // the caller has given up, the worker stops at its next progress call.
    spec.Cancelled = [weak = std::weak_ptr<AsyncCell>(cell)] {
        auto c = weak.lock();
        return !c || c->Abandoned.load();
    };
    std::thread([cell, spec = std::move(spec)] {
        net::TTransferResult r = net::PerformTransfer(spec);
        std::lock_guard<std::mutex> g(cell->Lock);
        cell->Result = std::move(r);
        cell->Finished = true;
        cell->Done.notify_all();
    }).detach();

    QElapsedTimer started;
    started.start();
    for (;;) {
        {
            std::unique_lock<std::mutex> g(cell->Lock);
            if (cell->Done.wait_for(g, std::chrono::milliseconds(2), [&] { return cell->Finished; })) break;
        }
        QCoreApplication::processEvents();
        if (started.elapsed() > ATimeOut) {
            cell->Abandoned = true;
            return TExecAsyncResult::TimedOut;
        }
    }
    try {
        ARequest.Complete(cell->Result);
        return TExecAsyncResult::Success;
    } catch (...) {
        return TExecAsyncResult::Error;
    }
}
