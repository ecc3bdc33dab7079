// Start-up to the painted log-in window vs a minimal Qt Widgets dialog.
//
// The pair that counts runs processes: the program's own binary against a
// separate bare Qt dialog binary (bare_dialog.cpp), alternated, each timed from
// its spawn to its first painted window, where the preloaded paint probe
// (paint_probe.cpp) ends it. So the loading of each binary's own libraries is
// in its time.
//
// For the record, two children of this benchmark's binary time themselves in
// process from before the application object is made to the first paint of
// the log-in dialog (the program's modules initialised as the program does)
// or of a plain QDialog; both load the same libraries, which that pair omits.
//
// The reference dialog shows a label and a button: any window with text loads
// the font database, which is most of a first paint. A dialog without text
// never does; its pair is printed too, for the record only.
//
//   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build build-rel --target bench_startup && build-rel/bench/bench_startup
#include "app/un_OrvoProgram.h"
#include "app/subsystems/un_SubsystemClasses.h"
#include "bench/un_Paired.h"
#include "shell/startup/fm_Login.h"
#include "shell/startup/un_Application.h"
#include "shell/startup/un_UnitLifecycle.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstring>

namespace {

using Clock = std::chrono::steady_clock;
Clock::time_point StartTime;

// Ends the child at the first paint of the watched window.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(QWidget* w) : FWidget(w) { w->installEventFilter(this); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (o == FWidget && e->type() == QEvent::Paint) {
            FWidget->removeEventFilter(this);
            // Let the paint happen, then report.
            QMetaObject::invokeMethod(this, [] {
                std::printf("%.9f\n", std::chrono::duration<double>(Clock::now() - StartTime).count());
                std::fflush(stdout);
                std::_Exit(0);
            }, Qt::QueuedConnection);
        }
        return false;
    }

private:
    QWidget* FWidget;
};

int LoginChild(int argc, char** argv)
{
    TOrvoApplication app(argc, argv);
    TOrvoApplication::setApplicationName(QStringLiteral("orvo"));
    TUnitLifecycle units;
    // As the program, which starts its subsystems and services once the log-in is on screen.
    AddProgramUnits(units, &LinkedSubsystems, TSubsystemsStart::WhenLoginShown);
    units.Initialize();
    TfmLogin login;
    FirstPaint watch(&login);
    login.show();
    return QApplication::exec();
}

int DialogChild(int argc, char** argv, bool withText)
{
    QApplication app(argc, argv);
    QDialog dialog;
    if (withText) {
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(new QLabel(QStringLiteral("User name"), &dialog));
        layout->addWidget(new QPushButton(QStringLiteral("OK"), &dialog));
    }
    dialog.resize(400, 250);
    FirstPaint watch(&dialog);
    dialog.show();
    return QApplication::exec();
}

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

struct ChildRun {
    double InProcess = 0, Wall = 0;
};

ChildRun RunChild(const char* kind, const QString& home)
{
    QProcess p;
    p.setProcessEnvironment(ChildEnvironment(home));
    const auto t0 = Clock::now();
    p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--startup-child=%1").arg(QLatin1String(kind))});
    p.waitForFinished(-1);
    ChildRun r;
    r.Wall = std::chrono::duration<double>(Clock::now() - t0).count();
    r.InProcess = p.readAllStandardOutput().trimmed().toDouble();
    return r;
}

void PairLoginWith(benchmark::State& state, const char* label, const char* reference)
{
    QTemporaryDir home;
    std::vector<double> wallRatio;
    double loginWall = 0;
    bench::RunPaired(
        state, label,
        [&]() -> double {
            const ChildRun r = RunChild("login", home.path());
            loginWall = r.Wall;
            return r.InProcess;
        },
        [&]() -> double {
            const ChildRun r = RunChild(reference, home.path());
            if (r.Wall > 0)
                wallRatio.push_back(loginWall / r.Wall);
            return r.InProcess;
        });
    state.counters["wall_ratio"] = bench::Median(wallRatio);
}

// The program's binary and the bare dialog's, each from spawn to its first
// painted window; 0 when it did not paint within the time.
double RunToPaint(const QString& program, const QStringList& args, const char* windowClass, const QString& home)
{
    QProcess p;
    QProcessEnvironment env = ChildEnvironment(home);
    env.insert(QStringLiteral("LD_PRELOAD"), QStringLiteral(ORVO_PAINT_PROBE));
    env.insert(QStringLiteral("ORVO_PAINT_PROBE_CLASS"), QString::fromLatin1(windowClass));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const auto t0 = Clock::now();
    p.start(program, args);
    if (!p.waitForFinished(30000)) {
        p.kill();
        p.waitForFinished();
        std::fprintf(stderr, "%s did not paint a %s within 30 s\n", qPrintable(program), windowClass);
        return 0;
    }
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

void BM_PairProgramToPaintedLoginVsBareDialogBinary(benchmark::State& state)
{
    QTemporaryDir home;
    // A user to log in as, so that the program opens at its log-in window.
    {
        QProcess admin;
        admin.setProcessEnvironment(ChildEnvironment(home.path()));
        admin.start(QStringLiteral(ORVO_PROGRAM), {QStringLiteral("--create-admin"), QStringLiteral("bench")});
        admin.write("Bench-Start-2468!\n");
        admin.closeWriteChannel();
        admin.waitForFinished(60000);
    }
    // Once each untimed: the program makes its database on its first start.
    RunToPaint(QStringLiteral(ORVO_PROGRAM), {}, "TfmLogin", home.path());
    RunToPaint(QStringLiteral(ORVO_BARE_DIALOG), {}, "QDialog", home.path());
    bench::RunPaired(
        state, "start-up of the program's binary to its painted log-in vs a bare Qt dialog binary (processes)",
        [&]() -> double { return RunToPaint(QStringLiteral(ORVO_PROGRAM), {}, "TfmLogin", home.path()); },
        [&]() -> double { return RunToPaint(QStringLiteral(ORVO_BARE_DIALOG), {}, "QDialog", home.path()); });
}
// Whole processes vary by a fifth from run to run on a shared machine; 30
// pairs give a median that the next run repeats (12 moved it by 0.3x).
BENCHMARK(BM_PairProgramToPaintedLoginVsBareDialogBinary)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(30);

void BM_PairStartupToPaintedLogin(benchmark::State& state)
{
    PairLoginWith(state, "start-up to painted log-in, children of one binary (in process, for the record)", "dialog");
}
BENCHMARK(BM_PairStartupToPaintedLogin)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

// For the record: against a dialog that shows no text and so loads no fonts.
void BM_PairStartupToPaintedLoginVsEmptyDialog(benchmark::State& state)
{
    PairLoginWith(state, "start-up to painted log-in vs empty dialog (in process, for the record)", "empty-dialog");
}
BENCHMARK(BM_PairStartupToPaintedLoginVsEmptyDialog)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    StartTime = Clock::now();
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--startup-child=login") == 0)
            return LoginChild(argc, argv);
        if (std::strcmp(argv[i], "--startup-child=dialog") == 0)
            return DialogChild(argc, argv, true);
        if (std::strcmp(argv[i], "--startup-child=empty-dialog") == 0)
            return DialogChild(argc, argv, false);
    }
    return bench::RunWidgetBenchmarks(argc, argv);
}
