/*
 * Lets another thread have work done on the GUI thread and blocks that thread until the work ends.
 * Run puts a shared job in the queue and posts a call to RunPending, which takes jobs in the order
 * they came. The job's State, guarded by its own lock, settles whether the GUI thread starts it or
 * the waiting caller gives up first.
 */
#include "un_GuiThreadWork.h"
#include "platform/ui/ui_Boundary.h"
#include <QCoreApplication>
#include <QThread>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>

namespace guithreadwork {

// State goes from Waiting to Running to Done, or from Waiting to Dropped, and never back.
struct TJob {
    enum class TState { Waiting, Running, Done, Dropped };
    std::function<void()> Work;
    std::mutex Lock;
    std::condition_variable Changed;
    TState State = TState::Waiting;
    std::exception_ptr Failure;
};

std::mutex QueueLock;
std::deque<std::shared_ptr<TJob>> Queue;

bool OnGuiThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

} // namespace guithreadwork

bool TGuiThreadWork::Run(const std::function<void()>& Work, int StartTimeoutMs)
{
    using namespace guithreadwork;
    if (OnGuiThread() || !QCoreApplication::instance()) {
        Work();
        return true;
    }
    // Shared, because after a timeout the queue still holds the job when Run has returned.
    auto job = std::make_shared<TJob>();
    job->Work = Work;
    {
        std::lock_guard<std::mutex> g(QueueLock);
        Queue.push_back(job);
    }
    ui::InvokeMethod(QCoreApplication::instance(), [] { RunPending(); }, Qt::QueuedConnection);
    std::unique_lock<std::mutex> l(job->Lock);
    if (!job->Changed.wait_for(l, std::chrono::milliseconds(StartTimeoutMs), [&] { return job->State != TJob::TState::Waiting; })) {
        job->State = TJob::TState::Dropped;
        return false;
    }
    // No time limit here: Work may refer to the caller's locals, so Run must not return while it
    // is running.
    job->Changed.wait(l, [&] { return job->State == TJob::TState::Done; });
    if (job->Failure)
        std::rethrow_exception(job->Failure);
    return true;
}

void TGuiThreadWork::RunPending()
{
    using namespace guithreadwork;
    if (!OnGuiThread())
        return;
    for (;;) {
        std::shared_ptr<TJob> job;
        {
            std::lock_guard<std::mutex> g(QueueLock);
            if (Queue.empty())
                return;
            job = Queue.front();
            Queue.pop_front();
        }
        {
            std::lock_guard<std::mutex> g(job->Lock);
            if (job->State != TJob::TState::Waiting)
                continue;
            job->State = TJob::TState::Running;
        }
        job->Changed.notify_all();
        std::exception_ptr failure;
        try {
            // Called with neither lock held, so other threads can queue jobs meanwhile.
            job->Work();
        } catch (...) {
            failure = std::current_exception();
        }
        {
            std::lock_guard<std::mutex> g(job->Lock);
            job->Failure = failure;
            job->State = TJob::TState::Done;
        }
        job->Changed.notify_all();
    }
}
