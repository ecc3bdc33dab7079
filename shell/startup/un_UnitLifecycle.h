#pragma once
// The program's module start-up and shutdown, as one explicit list instead of
// static constructors: steps start in the order they were added and finish in
// exactly the reverse order. A step with no start-up code (a module that only
// frees what it made on first use) counts as started as soon as the list runs.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class TUnitLifecycle {
public:
    using TStep = std::function<void()>;

    // Adds a module; either function may be empty.
    TUnitLifecycle& Add(const QString& AName, TStep AInitialize, TStep AFinalize = {});

    // Runs every start-up step once, in order. When one raises, the modules
    // started so far (the failing one included) are shut down in reverse
    // order and the error propagates.
    void Initialize();
    // Runs the shutdown of every started module once, in reverse order. A step
    // that raises does not stop the others; the first error is raised again
    // after the last step.
    void Finalize();

    bool Initialized() const { return FStarted > 0; }
    QStringList Names() const;

    // Observes every step as it runs ("init <name>" / "final <name>").
    std::function<void(const QString& AEvent)> OnStep;

private:
    struct TUnit {
        QString Name;
        TStep Init;
        TStep Final;
    };
    std::vector<TUnit> FUnits;
    std::size_t FStarted = 0;   // units [0, FStarted) have started
};
