/*
 * Ties a database transaction to the life of an object. The constructor joins an open transaction
 * or starts one, and a unit that joined does nothing at its end. A unit that started one ends it
 * once, in Complete or else in the destructor, with a shared flag stopping the second of the two.
 */
#include "un_UnitOfWork.h"
#include "core/domain/un_Exceptions.h"
#include "platform/data/Connection.h"
#include <QLoggingCategory>
#include <exception>

TBase_UnitOfWork::TBase_UnitOfWork(db::Connection* AConnection)
    : FConnection(AConnection), FUncaughtAtStart(std::uncaught_exceptions())
{
    if (!AConnection)
        throw EOrvoException(QStringLiteral("TFireDAC_UnitOfWork.Create MUST specify a value"));
}

void TBase_UnitOfWork::Begin()
{
    // Joining leaves FStartedTransaction false, which makes Complete and ReleaseScope return at
    // once.
    if (InTransaction())
        return;
    StartTransaction();
    FStartedTransaction = true;
}

void TBase_UnitOfWork::Complete()
{
    if (FEnded || !FStartedTransaction)
        return;
    // Set before the commit, so that after a failure the destructor does not try to end the
    // transaction again.
    FEnded = true;
    try {
        Commit();
    } catch (...) {
        // A transaction whose commit failed must not stay open for the next
        // unit to join.
        try {
            Rollback();
        } catch (...) {
        }
        throw;
    }
}

void TBase_UnitOfWork::ReleaseScope() noexcept
{
    if (FEnded || !FStartedTransaction)
        return;
    FEnded = true;
    // Comparing counts instead of testing for zero lets a unit created during unwinding work: it
    // starts at 1, and commits if the count is still 1 at its end.
    const bool unwinding = std::uncaught_exceptions() > FUncaughtAtStart;
    try {
        if (unwinding)
            Rollback();
        else
            Commit();
    } catch (const std::exception& e) {
        qWarning("Unit of work: ending the transaction failed: %s", e.what());
        if (!unwinding) {
            try {
                Rollback();
            } catch (...) {
            }
        }
    } catch (...) {
        qWarning("Unit of work: ending the transaction failed");
    }
}

TFireDAC_UnitOfWork::TFireDAC_UnitOfWork(db::Connection* AConnection) : TBase_UnitOfWork(AConnection)
{
    Begin();
}

TFireDAC_UnitOfWork::~TFireDAC_UnitOfWork()
{
    // Called here because in the base destructor the virtual Commit and Rollback would no longer
    // reach this class.
    ReleaseScope();
}

void TFireDAC_UnitOfWork::StartTransaction()
{
    GetConnection()->StartTransaction();
}

bool TFireDAC_UnitOfWork::InTransaction()
{
    return GetConnection()->InTransaction();
}

int TFireDAC_UnitOfWork::TranCount()
{
    return GetConnection()->ExecSQLScalar(QStringLiteral("select TranCount = @@trancount")).toInt();
}

void TFireDAC_UnitOfWork::Commit()
{
    db::Connection& c = *GetConnection();
    if (TranCount() <= 0)
        return;
    // Each Transact-SQL commit lowers @@trancount by one: if this one takes it from 3 to 2, the
    // loop below commits twice more.
    c.Commit();
    // A procedure may have left transactions of its own open.
    if (TranCount() > 0)
        c.ExecSQL(QStringLiteral("while @@trancount > 0 commit tran"));
}

void TFireDAC_UnitOfWork::Rollback()
{
    db::Connection& c = *GetConnection();
    if (TranCount() <= 0)
        return;
    try {
        c.Rollback();
    } catch (...) {
    }
    if (TranCount() > 0)
        c.ExecSQL(QStringLiteral("while @@trancount > 0 rollback tran"));
}

IUnitOfWorkPtr CreateUnitOfWork(db::Connection* AConnection)
{
    return std::make_shared<TFireDAC_UnitOfWork>(AConnection);
}
