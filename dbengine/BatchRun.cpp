// A batch as the server runs it: compiled whole before any statement runs,
// and a statement's error ending that statement or the batch as the
// server's does.
#include "EngineInternal.h"

namespace dbengine {

void SqliteSession::CompileWhole(const Batch& batch)
{
    if (batch.Statements.size() < 2)
        return;
    // A statement may name what an earlier one creates: only a syntax error
    // counts now, the rest is found when the statement runs.
    for (const Statement& s : batch.Statements) {
        if (s.StatementKind != Statement::Plain || !s.TableFunctions.empty())
            continue;
        try {
            Prepare(s.Sql);
        } catch (const db::EDatabaseError& e) {
            if (e.Kind() == db::ErrorKind::Syntax)
                throw;
        }
    }
}

bool EndsOnlyTheStatement(const db::EDatabaseError& e)
{
    // Without XACT_ABORT the server goes on after a key, constraint, NULL,
    // truncation or lock time-out error; a conversion, an overflow, a name it
    // cannot resolve or anything else ends the batch.
    switch (e.ErrorCode()) {
    case 2627:
    case 2601:
    case 547:
    case 515:
    case 2628:
    case 8152:
    case 1222:
        return true;
    default:
        return false;
    }
}

} // namespace dbengine
