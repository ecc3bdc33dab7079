/*
 * Creates and owns the datasets and connections of a data module and finds the connection it works
 * on. The Add methods build an object, bind it, store it in a vector and return a plain pointer
 * for the module's fields; the overloads with parameters call the simpler ones and then declare
 * them. Datasets are bound either by connection name or directly to a connection object.
 * InTransaction works on the connection set for the module or, failing that, the session's.
 */
#include "dm_Basic.h"
#include "core/domain/un_Exceptions.h"
#include "core/domain/un_Interfaces.h"
#include "un_dbProcedures.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include <typeinfo>

TdmBasic::TdmBasic() = default;

TdmBasic::~TdmBasic()
{
    // Datasets go before the connections they may use. Each failure is swallowed on its own, since
    // an exception leaving a destructor ends the program and would leave the remaining objects
    // open.
    for (auto& ds : FDataSets) {
        try {
            ds->Close();
            if (ds->Prepared())
                ds->Unprepare();
        } catch (...) {
        }
    }
    FDataSets.clear();
    for (auto& c : FConnections) {
        try {
            c->Close();
        } catch (...) {
        }
    }
    FConnections.clear();
}

// typeid on *this gives the derived class, but inside a constructor only the class being
// constructed.
QString TdmBasic::ClassName() const { return OrvoClassName(typeid(*this)); }

db::Connection* TdmBasic::GetDatabaseConnection() const
{
    // Looked up on each call, so a module without its own connection follows a session connection
    // made later.
    return FDatabaseConnection ? FDatabaseConnection : SessionConnection();
}

void TdmBasic::SetDatabaseConnection(db::Connection* Value) { FDatabaseConnection = Value; }

db::Connection* TdmBasic::SessionConnection()
{
    if (db::Connection* c = db::Connection::FindByName(dbproc::MainConnectionName))
        return c;
    // Can be null, so callers must test the result as InTransaction does.
    return SessionConnectionProvider ? SessionConnectionProvider() : nullptr;
}

void TdmBasic::BindDataSet(db::DataSet& DataSet, const QString& ConnectionName)
{
    // Bound by name, so that the datasets follow the session connection
    // wherever it is made.
    DataSet.SetConnectionName(ConnectionName.isEmpty() ? dbproc::MainConnectionName : ConnectionName);
}

db::Query* TdmBasic::AddQuery(const QString& Name, const QString& SQL, const QString& ConnectionName)
{
    auto q = std::make_unique<db::Query>();
    q->Name = Name;
    BindDataSet(*q, ConnectionName);
    q->SetSQL(SQL);
    // Taken before the move empties q. It stays valid when FDataSets grows, because only the
    // unique_ptrs move, and dies with the module.
    db::Query* r = q.get();
    FDataSets.push_back(std::move(q));
    return r;
}

db::StoredProc* TdmBasic::AddStoredProc(const QString& Name, const QString& ProcName, const QString& ConnectionName)
{
    auto p = std::make_unique<db::StoredProc>();
    p->Name = Name;
    BindDataSet(*p, ConnectionName);
    p->SetStoredProcName(ProcName);
    db::StoredProc* r = p.get();
    FDataSets.push_back(std::move(p));
    return r;
}

db::Query* TdmBasic::AddQuery(const QString& Name, const QString& SQL, db::Connection& Connection)
{
    // Bound by pointer, not by name: the connection must live as long as the query.
    auto q = std::make_unique<db::Query>(&Connection);
    q->Name = Name;
    q->SetSQL(SQL);
    db::Query* r = q.get();
    FDataSets.push_back(std::move(q));
    return r;
}

db::StoredProc* TdmBasic::AddStoredProc(const QString& Name, const QString& ProcName, db::Connection& Connection)
{
    auto p = std::make_unique<db::StoredProc>(&Connection);
    p->Name = Name;
    p->SetStoredProcName(ProcName);
    db::StoredProc* r = p.get();
    FDataSets.push_back(std::move(p));
    return r;
}

db::Query* TdmBasic::AddQuery(const QString& Name, const QString& SQL, std::initializer_list<db::QueryParam> Params,
                               const QString& ConnectionName)
{
    db::Query* q = AddQuery(Name, SQL, ConnectionName);
    // The query is already in FDataSets, so if a mismatch raises here it is still freed with the
    // module.
    db::DeclareParams(*q, Params);
    return q;
}

db::StoredProc* TdmBasic::AddStoredProc(const QString& Name, const QString& ProcName,
                                        std::initializer_list<db::ProcParam> Params, const QString& ConnectionName)
{
    db::StoredProc* p = AddStoredProc(Name, ProcName, ConnectionName);
    db::DeclareParams(*p, Params);
    return p;
}

db::Query* TdmBasic::AddQuery(const QString& Name, const QString& SQL, const db::QueryParams& Params,
                               const QString& ConnectionName)
{
    db::Query* q = AddQuery(Name, SQL, ConnectionName);
    db::DeclareParams(*q, Params);
    return q;
}

db::StoredProc* TdmBasic::AddStoredProc(const QString& Name, const QString& ProcName, const db::ProcParams& Params,
                                        const QString& ConnectionName)
{
    db::StoredProc* p = AddStoredProc(Name, ProcName, ConnectionName);
    db::DeclareParams(*p, Params);
    return p;
}

db::Query* TdmBasic::AddQuery(const QString& Name, const QString& SQL, std::initializer_list<db::QueryParam> Params,
                               db::Connection& Connection)
{
    db::Query* q = AddQuery(Name, SQL, Connection);
    db::DeclareParams(*q, Params);
    return q;
}

db::StoredProc* TdmBasic::AddStoredProc(const QString& Name, const QString& ProcName,
                                        std::initializer_list<db::ProcParam> Params, db::Connection& Connection)
{
    db::StoredProc* p = AddStoredProc(Name, ProcName, Connection);
    db::DeclareParams(*p, Params);
    return p;
}

db::Connection* TdmBasic::AddConnection(const QString& ConnectionName, const QString& DriverName)
{
    auto c = std::make_unique<db::Connection>(ConnectionName);
    // Must precede BindConnection, which tests the driver name.
    c->SetDriverName(DriverName);
    BindConnection(*c);
    db::Connection* r = c.get();
    FConnections.push_back(std::move(c));
    return r;
}

void TdmBasic::BindConnection(db::Connection& Connection)
{
    if (UsePooledConnectionDef() && Connection.DriverName().compare(QLatin1String("MSSQL"), Qt::CaseInsensitive) == 0)
        dbproc::SetupFDConnectionForOrvo(Connection);
    // A restored connection gets the same set-up as a first one. The hooks capture nothing and so
    // do not depend on the module being alive.
    Connection.AfterConnect = [](db::Connection& c) { dbproc::CommonInitDB(c); };
    Connection.AfterRestore = [](db::Connection& c) { dbproc::CommonInitDB(c); };
    Connection.BeforeDisconnect = [](db::Connection& c) { dbproc::CommonUnInitDB(c); };
    dbproc::SetupFDConnectionForOrvo(Connection);
}

void TdmBasic::InTransaction(const std::function<void()>& ToDo)
{
    db::Connection* connection = GetDatabaseConnection();
    if (!connection)
        throw EOrvoException(QStringLiteral("Object [%1] connection is not defined").arg(ClassName()));
    dbproc::DoInTransaction(*connection, ToDo);
}
