// Start-up where a user can act, as whole processes, each timed from its spawn
// until the preloaded user probe (paint_probe.cpp) finds its window usable:
//  - the log-in window painted and taking a key (its post-paint work done),
//  - after a log-in typed by the probe, the main window with the workbench
//    painted and taking a key,
// both against a bare Qt dialog binary (bare_dialog.cpp) painted and taking a
// key. The medians are the absolute times. With ORVO_BENCH_PROGRAM_BEFORE set
// to another build of the program, the same spans of that binary are paired
// with this one's, so that a change is measured before and after in one run.
//
//   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build build-rel --target bench_startup && build-rel/bench/bench_startup
#include "bench/un_Paired.h"

#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace {

using Clock = std::chrono::steady_clock;

const char* const UserName = "bench";
const char* const Password = "Bench-Start-2468!";

// A home of its own: the program keeps its settings and database per user.
QProcessEnvironment ChildEnvironment(const QString& home)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

// What the probe waits for: the window that must become usable, and for the
// second span the log-in it types and the window it then waits for.
struct Span {
    const char* WindowClass;
    bool LogIn = false;
};
const Span LoginUsable{"TfmLogin"};
const Span WorkbenchUsable{"TfmLogin", true};
const Span DialogUsable{"QDialog"};

// Seconds from spawn to the usable window; 0 when it did not come within the
// time, which fails the bench (a pair with a side that did not start measures nothing).
double RunToUsable(const QString& program, const Span& span, const QString& home)
{
    QProcess p;
    QProcessEnvironment env = ChildEnvironment(home);
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(ORVO_PAINT_PROBE));
    env.insert(QStringLiteral("ORVO_PROBE_CLASS"), QString::fromLatin1(span.WindowClass));
    if (span.LogIn) {
        env.insert(QStringLiteral("ORVO_PROBE_LOGIN"), QStringLiteral("%1\t%2").arg(QLatin1String(UserName), QLatin1String(Password)));
        env.insert(QStringLiteral("ORVO_PROBE_PRESS"), QStringLiteral("Login"));
        env.insert(QStringLiteral("ORVO_PROBE_THEN_CLASS"), QStringLiteral("TfmCustomerServices"));
    }
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const auto t0 = Clock::now();
    p.start(program, {});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        p.kill();
        p.waitForFinished();
        bench::Fail(program.toStdString() + ": no usable " + span.WindowClass + " within 60 s");
        return 0;
    }
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// A fresh home with a user to log in as, each program run once untimed (the
// program makes its database on its first start).
struct Home {
    QTemporaryDir Dir;
    explicit Home(const QString& program)
    {
        QProcess admin;
        admin.setProcessEnvironment(ChildEnvironment(Dir.path()));
        admin.start(program, {QStringLiteral("--create-admin"), QLatin1String(UserName)});
        admin.write(QByteArray(Password) + '\n');
        admin.closeWriteChannel();
        admin.waitForFinished(60000);
        RunToUsable(program, WorkbenchUsable, Dir.path());
    }
    QString Path() const { return Dir.path(); }
};

QString Before() { return qEnvironmentVariable("ORVO_BENCH_PROGRAM_BEFORE"); }

// The raw side's binary (one that cannot start when the raw sides are broken on purpose).
QString BareDialog() { return bench::BreakRaw() ? QStringLiteral("/nonexistent/bench_bare_dialog") : QStringLiteral(ORVO_BARE_DIALOG); }

void PairWithBareDialog(benchmark::State& state, const char* label, const Span& span)
{
    Home home(QStringLiteral(ORVO_PROGRAM));
    RunToUsable(QStringLiteral(ORVO_BARE_DIALOG), DialogUsable, home.Path());
    bench::RunPaired(
        state, label, [&]() -> double { return RunToUsable(QStringLiteral(ORVO_PROGRAM), span, home.Path()); },
        [&]() -> double { return RunToUsable(BareDialog(), DialogUsable, home.Path()); });
}

void PairWithBefore(benchmark::State& state, const char* label, const Span& span)
{
    if (Before().isEmpty()) {
        state.SkipWithError("ORVO_BENCH_PROGRAM_BEFORE names no program");
        return;
    }
    Home home(QStringLiteral(ORVO_PROGRAM)), homeBefore(Before());
    bench::RunPaired(
        state, label, [&]() -> double { return RunToUsable(QStringLiteral(ORVO_PROGRAM), span, home.Path()); },
        [&]() -> double { return RunToUsable(Before(), span, homeBefore.Path()); });
}

const int Pairs = bench::Size(20, 2);

void BM_UsableLoginVsBareDialog(benchmark::State& state)
{
    PairWithBareDialog(state, "program to a usable log-in window vs a bare Qt dialog binary to a usable dialog", LoginUsable);
}
BENCHMARK(BM_UsableLoginVsBareDialog)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(Pairs);

void BM_UsableWorkbenchVsBareDialog(benchmark::State& state)
{
    PairWithBareDialog(state, "program to a usable workbench after a typed log-in vs a bare Qt dialog binary to a usable dialog",
                       WorkbenchUsable);
}
BENCHMARK(BM_UsableWorkbenchVsBareDialog)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(Pairs);

void BM_UsableLoginVsBefore(benchmark::State& state)
{
    PairWithBefore(state, "program to a usable log-in window vs the program before (ORVO_BENCH_PROGRAM_BEFORE)", LoginUsable);
}
BENCHMARK(BM_UsableLoginVsBefore)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(Pairs);

void BM_UsableWorkbenchVsBefore(benchmark::State& state)
{
    PairWithBefore(state, "program to a usable workbench after a typed log-in vs the program before (ORVO_BENCH_PROGRAM_BEFORE)",
                   WorkbenchUsable);
}
BENCHMARK(BM_UsableWorkbenchVsBefore)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(Pairs);

} // namespace

int main(int argc, char** argv)
{
    return bench::RunWidgetBenchmarks(argc, argv);
}
