#pragma once
// Unit of work: a reference-counted transaction scope on a connection. The
// unit that starts the transaction ends it when its last reference goes:
// rolled back while an exception propagates, committed otherwise. A unit made
// while a transaction is open joins it and leaves it to its owner.
//
// Commit errors cannot leave a destructor, so code that wants them calls
// Complete() at the end of its normal path; the release is the safety net.
#include "core/domain/un_Interfaces.h"

namespace db { class Connection; }

class IUnitOfWork : public virtual IInterface {
public:
    static inline const QUuid IID{QStringLiteral("{7F6FD62F-09C4-48C3-A26C-4FA25F861482}")};
    // Ends the scope on the normal path now: commits what this unit started
    // (nothing when it joined). A failed commit rolls back and raises.
    virtual void Complete() = 0;
};
using IUnitOfWorkPtr = std::shared_ptr<IUnitOfWork>;

class TBase_UnitOfWork : public TInterfacedObject, public virtual IUnitOfWork {
public:
    TBase_UnitOfWork(const TBase_UnitOfWork&) = delete;
    TBase_UnitOfWork& operator=(const TBase_UnitOfWork&) = delete;

    db::Connection* GetConnection() const { return FConnection; }
    bool GetStartedTransaction() const { return FStartedTransaction; }
    // True once Complete() or the release has ended the scope.
    bool GetEnded() const { return FEnded; }

    void Complete() override;

    virtual void StartTransaction() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
    virtual bool InTransaction() = 0;

protected:
    explicit TBase_UnitOfWork(db::Connection* AConnection);
    // Joins an open transaction or starts one; called by the concrete class's
    // constructor (virtual calls do not reach it from here).
    void Begin();
    // The release: called by the concrete class's destructor. Never throws.
    void ReleaseScope() noexcept;

private:
    db::Connection* FConnection;
    bool FStartedTransaction = false;
    bool FEnded = false;
    int FUncaughtAtStart;
};

class TFireDAC_UnitOfWork : public TBase_UnitOfWork {
public:
    // EOrvoException "TFireDAC_UnitOfWork.Create MUST specify a value" without a connection.
    explicit TFireDAC_UnitOfWork(db::Connection* AConnection);
    ~TFireDAC_UnitOfWork() override;

    void StartTransaction() override;
    // Commits through the connection; ends transactions a procedure left open.
    void Commit() override;
    // Rolls back through the connection (its error ignored), then ends what is left.
    void Rollback() override;
    bool InTransaction() override;

private:
    int TranCount();
};

IUnitOfWorkPtr CreateUnitOfWork(db::Connection* AConnection);
