// Start-up to the painted log-in window vs a minimal Qt Widgets dialog. The
// program has no switch that quits at the log-in window, so each run is a
// fresh child process of this benchmark: it times itself from before the
// application object is made to the first paint of the log-in dialog (the
// program's modules initialised as the program does) or of a plain QDialog,
// prints the seconds and ends. The parent also times the whole child, from
// spawn to exit, which adds loading the same binary to both.
//
// The reference dialog shows a label and a button: any window with text loads
// the font database, which is most of a first paint. A dialog without text
// never does; its pair is printed too, for the record only.
//
//   cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release
//   cmake --build build-rel --target bench_startup && build-rel/bench/bench_startup
#include "app/un_OrvoProgram.h"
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
    AddProgramUnits(units);
    units.Initialize();
    TEmbeddedLoginService service;
    service.StartIfEmbedded();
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

struct ChildRun {
    double InProcess = 0, Wall = 0;
};

ChildRun RunChild(const char* kind, const QString& home)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // A home of its own: the program keeps its settings and database per user.
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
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

void BM_PairStartupToPaintedLogin(benchmark::State& state)
{
    PairLoginWith(state, "start-up to painted log-in (in process)", "dialog");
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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    bench::PrintPairSummary();
    return 0;
}
