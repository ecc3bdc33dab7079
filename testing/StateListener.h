#pragma once
// Every test stands alone: a listener that looks at the process-wide state
// (hooks, registries, caches, the factory's classes, open windows, modal
// responders) before and after each test and fails the test that leaves any
// of it changed, naming what was left; then puts it back, so that the next
// test starts as this one did. What a suite's set-up sets lasts for the suite
// and is put back after it. The listener also fails a test at once when a
// modal box stays up that no test answers, with the box's title and text, and
// closes the box.
//
// The test main installs it with what its libraries hold:
//   ::testing::InitGoogleTest(&argc, argv);
//   orvotest::InstallStateListener();
//   orvotest::watch::Customers(); // testing/watch/*State.h, one per library
//   return RUN_ALL_TESTS();
//
// A fixture that owns a whole program or session for its test holds a
// KeptProcessState: what changed goes back when it goes.
#include "platform/rtl/Seam.h"
#include <QCoreApplication>
#include <QStringList>
#include <gtest/gtest.h>
// Executables without widgets have no windows to watch.
#if __has_include(<QApplication>)
#define ORVO_STATE_LISTENER_WIDGETS 1
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#endif

#include <algorithm>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace orvotest {

// One piece of process-wide state: a name, a text that changes whenever the
// state does and, where it can be put back, what takes a copy of it and
// returns what puts the copy back. Objects (sessions, caches) are put back
// before hooks, since their ends may still call hooks.
struct WatchedState {
    std::string Name;
    std::function<std::string()> Snapshot;
    std::function<std::function<void()>()> Keep;
    bool Object = false;
};

inline std::vector<WatchedState>& WatchedStates()
{
    static std::vector<WatchedState> states;
    return states;
}

// Adds a watch; a name watched already is kept once.
inline void Watch(std::string name, std::function<std::string()> snapshot,
                  std::function<std::function<void()>()> keep = {}, bool object = false)
{
    auto& states = WatchedStates();
    for (const auto& s : states)
        if (s.Name == name)
            return;
    states.push_back({std::move(name), std::move(snapshot), std::move(keep), object});
}

// Takes every watched state that can be put back, and puts back at its end
// what changed meanwhile: objects first, then hooks, each in reverse order.
class KeptProcessState {
public:
    KeptProcessState()
    {
        for (const auto& s : WatchedStates())
            FKept.push_back({&s - WatchedStates().data(), s.Snapshot(), s.Keep ? s.Keep() : std::function<void()>()});
    }
    ~KeptProcessState() { Restore(); }
    KeptProcessState(const KeptProcessState&) = delete;
    KeptProcessState& operator=(const KeptProcessState&) = delete;

    // What differs now from when it was taken: name, then and now.
    std::vector<std::vector<std::string>> Changes() const
    {
        std::vector<std::vector<std::string>> out;
        for (const auto& k : FKept) {
            const auto& s = WatchedStates()[k.Index];
            std::string now = s.Snapshot();
            if (now != k.Text)
                out.push_back({s.Name, k.Text, now});
        }
        return out;
    }
    void Restore()
    {
        for (bool objects : {true, false})
            for (auto k = FKept.rbegin(); k != FKept.rend(); ++k) {
                const auto& s = WatchedStates()[k->Index];
                if (s.Object == objects && k->Put && s.Snapshot() != k->Text)
                    k->Put();
            }
        FKept.clear();
    }

private:
    struct Kept {
        std::ptrdiff_t Index;
        std::string Text;
        std::function<void()> Put;
    };
    std::vector<Kept> FKept;
};

namespace detail {

template <class T> struct HookText {
    static std::string Of(const T& value)
    {
        if constexpr (std::is_pointer_v<T>) {
            std::ostringstream s;
            s << reinterpret_cast<const void*>(value);
            return value ? s.str() : std::string("none");
        } else if constexpr (requires { value.join(QStringLiteral(",")); }) {
            return value.join(QStringLiteral(",")).toStdString();
        } else if constexpr (requires { value.toStdString(); }) {
            return value.toStdString();
        } else {
            static_assert(std::is_arithmetic_v<T> || std::is_enum_v<T>, "no text for this kind of hook");
            return std::to_string(static_cast<long long>(value));
        }
    }
};

// A function hook: empty, or the type of what it calls, and the function's
// address when that is a plain function.
template <class R, class... A> struct HookText<std::function<R(A...)>> {
    static std::string Of(const std::function<R(A...)>& f)
    {
        if (!f)
            return "none";
        std::string text = f.target_type().name();
        if (auto* fp = f.template target<R (*)(A...)>()) {
            std::ostringstream s;
            s << " at " << reinterpret_cast<const void*>(*fp);
            text += s.str();
        }
        return text;
    }
};

} // namespace detail

// Watches a hook variable (a std::function, a function pointer, a pointer, a
// string or a number) by reference.
template <class T> void WatchHook(std::string name, T& hook)
{
    T* where = &hook;
    Watch(std::move(name), [where] { return detail::HookText<T>::Of(*where); },
          [where]() -> std::function<void()> { return [where, copy = *where] { *where = copy; }; });
}

// Watches a seam (platform/rtl/Seam.h): the overrides in force and what
// stands now. Overrides a test left in force are dropped.
template <class T> void WatchSeam(std::string name, rtl::TSeam<T>& seam)
{
    rtl::TSeam<T>* where = &seam;
    Watch(std::move(name), [where] {
        std::string ids;
        for (auto id : where->Overrides())
            ids += " " + std::to_string(id);
        return "overrides [" + ids + " ], now " + detail::HookText<T>::Of(where->Current());
    }, [where]() -> std::function<void()> { return [where, kept = where->Overrides()] { where->KeepOnly(kept); }; });
}

#ifdef ORVO_STATE_LISTENER_WIDGETS
// How long a modal box may stay up unanswered before its test fails.
inline int& UnansweredBoxLimitMs()
{
    static int limit = 5000;
    return limit;
}

// What a user reads on a box: its title and its text (a message box's own,
// else the labels it shows).
inline QString BoxTitleAndText(QWidget& box)
{
    QString text;
    if (auto* m = qobject_cast<QMessageBox*>(&box)) {
        text = m->text();
        if (!m->informativeText().isEmpty())
            text += QLatin1Char('\n') + m->informativeText();
    } else {
        QStringList labels;
        for (QLabel* l : box.findChildren<QLabel*>())
            if (l->isVisibleTo(&box) && !l->text().isEmpty())
                labels << l->text();
        text = labels.join(QLatin1Char('\n'));
    }
    return QStringLiteral("%1 \"%2\", title \"%3\", text \"%4\"")
        .arg(QString::fromLatin1(box.metaObject()->className()), box.objectName(), box.windowTitle(), text);
}

// Fails the running test when a modal box has been up longer than the limit,
// and closes the box so that the test goes on.
class UnansweredBoxWatch {
public:
    void Start()
    {
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            return;
        FTimer = new QTimer;
        FTimer->setInterval(std::max(10, std::min(250, UnansweredBoxLimitMs() / 4)));
        QObject::connect(FTimer, &QTimer::timeout, [this] { Check(); });
        FTimer->start();
    }
    void Stop()
    {
        delete FTimer;
        FTimer = nullptr;
        FSeen.clear();
    }

private:
    void Check()
    {
        std::vector<QPointer<QWidget>> late;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!w->isVisible() || !w->isModal())
                continue;
            auto it = FSeen.find(w);
            if (it == FSeen.end() || it->second.first != w) {
                QElapsedTimer t;
                t.start();
                FSeen[w] = {QPointer<QWidget>(w), t};
            } else if (it->second.second.elapsed() > UnansweredBoxLimitMs()) {
                late.push_back(it->second.first);
            }
        }
        for (auto& w : late) {
            if (!w)
                continue;
            ADD_FAILURE() << "A box no test answers stayed up " << UnansweredBoxLimitMs() << " ms: "
                          << BoxTitleAndText(*w).toStdString();
            FSeen.erase(w.data());
            if (auto* d = qobject_cast<QDialog*>(w.data()))
                d->reject();
            else
                w->close();
        }
    }

    QTimer* FTimer = nullptr;
    std::map<QWidget*, std::pair<QPointer<QWidget>, QElapsedTimer>> FSeen;
};

// The windows a user could see.
inline std::string OpenWindows()
{
    QStringList open;
    if (qobject_cast<QApplication*>(QCoreApplication::instance()))
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && !w->inherits("QTipLabel"))
                open << QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(w->metaObject()->className()), w->windowTitle());
    open.sort();
    return open.join(QStringLiteral(", ")).toStdString();
}
#else
class UnansweredBoxWatch {
public:
    void Start() {}
    void Stop() {}
};
#endif

class StateListener : public ::testing::EmptyTestEventListener {
public:
    // What a suite's set-up sets lasts for the suite: it is put back after it.
    void OnTestSuiteStart(const ::testing::TestSuite&) override { FSuite = std::make_unique<KeptProcessState>(); }
    void OnTestSuiteEnd(const ::testing::TestSuite&) override { FSuite.reset(); }
    void OnTestStart(const ::testing::TestInfo&) override
    {
        FTest = std::make_unique<KeptProcessState>();
        FBoxes.Start();
    }
    // Runs before the result is printed: a failure here is the test's own.
    // What it left is put back, so that the next test starts as this one did.
    void OnTestEnd(const ::testing::TestInfo&) override
    {
        FBoxes.Stop();
        // Windows the test closed and left to the event loop go first.
        if (QCoreApplication::instance())
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (const auto& c : FTest->Changes())
            ADD_FAILURE() << "The test left " << c[0] << " changed: " << Difference(c[1], c[2]);
        FTest.reset();
    }

private:
    // Short texts whole; of long ones (lists) the words gone and the words new.
    static std::string Difference(const std::string& was, const std::string& is)
    {
        if (was.size() + is.size() < 300)
            return "it was [" + was + "], it is [" + is + "]";
        auto words = [](const std::string& text) {
            std::vector<std::string> out;
            std::istringstream in(text);
            for (std::string w; in >> w;)
                out.push_back(w);
            return out;
        };
        const auto a = words(was), b = words(is);
        std::string gone, added;
        for (const auto& w : a)
            if (std::find(b.begin(), b.end(), w) == b.end())
                gone += " " + w;
        for (const auto& w : b)
            if (std::find(a.begin(), a.end(), w) == a.end())
                added += " " + w;
        if (gone.empty() && added.empty())
            return "the same entries in another order: it was [" + was + "], it is [" + is + "]";
        return "gone [" + gone + " ], new [" + added + " ]";
    }

    std::unique_ptr<KeptProcessState> FSuite, FTest;
    UnansweredBoxWatch FBoxes;
};

inline void InstallStateListener()
{
    static bool installed = false;
    if (installed)
        return;
    installed = true;
#ifdef ORVO_STATE_LISTENER_WIDGETS
    Watch("the open windows", OpenWindows);
#endif
    ::testing::UnitTest::GetInstance()->listeners().Append(new StateListener);
}

} // namespace orvotest
