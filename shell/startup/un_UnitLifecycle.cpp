#include "un_UnitLifecycle.h"
#include <exception>

TUnitLifecycle& TUnitLifecycle::Add(const QString& AName, TStep AInitialize, TStep AFinalize)
{
    FUnits.push_back({AName, std::move(AInitialize), std::move(AFinalize)});
    return *this;
}

QStringList TUnitLifecycle::Names() const
{
    QStringList names;
    for (const TUnit& u : FUnits)
        names << u.Name;
    return names;
}

void TUnitLifecycle::Initialize()
{
    while (FStarted < FUnits.size()) {
        TUnit& u = FUnits[FStarted];
        // Counted before it runs: a failing module still gets its shutdown.
        ++FStarted;
        if (OnStep)
            OnStep(QStringLiteral("init ") + u.Name);
        try {
            if (u.Init)
                u.Init();
        } catch (...) {
            try {
                Finalize();
            } catch (...) {
                // The start-up error is the one that matters.
            }
            throw;
        }
    }
}

void TUnitLifecycle::Finalize()
{
    std::exception_ptr first;
    while (FStarted > 0) {
        TUnit& u = FUnits[--FStarted];
        if (OnStep)
            OnStep(QStringLiteral("final ") + u.Name);
        try {
            if (u.Final)
                u.Final();
        } catch (...) {
            if (!first)
                first = std::current_exception();
        }
    }
    if (first)
        std::rethrow_exception(first);
}
