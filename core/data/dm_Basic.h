#pragma once
// Base of every data module: a container of datasets and connections bound to
// the session. Datasets that name no connection run on the session connection
// (the one registered as "DRMQ"); every connection of a module is tagged with
// the current user's contact ID after each connect and reconnect.
//
// Components are made through AddQuery / AddStoredProc / AddConnection in the
// module's constructor; each is bound as it is added. A statement with
// parameters is declared with them (platform/data/ParamDecls.h); a name that
// is set again later is a constant next to the statement, so that a typo does
// not compile (a namespace named after the module: sources are compiled in
// batches, where file-local names of two modules would meet):
//
//   namespace ThingsParam {
//   const QString ThingID = QStringLiteral("ThingID");
//   }
//   qryGetThing = AddQuery(QStringLiteral("qryGetThing"), QStringLiteral("EXEC dbo.spGetThing @ThingID = :ThingID"),
//                          {{ThingsParam::ThingID, db::FieldType::Integer}});
//   qryViewThings = AddQuery(QStringLiteral("qryViewThings"),
//                            QStringLiteral("EXEC dbo.spViewThings @SearchColumn = :SearchColumn, @SearchText = :SearchText"),
//                            {SearchColumnParam, SearchTextParam});
//   spThingUpdate = AddStoredProc(QStringLiteral("spThingUpdate"), QStringLiteral("dbo.spThingUpdate"),
//                                 {db::ReturnValue,
//                                  {ThingsParam::ThingID, db::FieldType::Integer, db::ParamDirection::InputOutput},
//                                  {"Name", db::FieldType::WideString, db::ParamDirection::Input, 50}});
//   ...
//   spThingUpdate->ParamByName(ThingsParam::ThingID).SetAsInteger(ID);
//
// A query whose declarations do not name exactly its SQL's placeholders
// raises EDataSetError in the module's constructor.
#include "platform/data/ParamDecls.h"
#include <QString>
#include <functional>
#include <memory>
#include <vector>

namespace db {
class Connection;
class DataSet;
class Query;
class StoredProc;
} // namespace db

class IOrvoPersistentObject;

// The after-save notification: the saved object.
using TDataSaveEvent = std::function<void(IOrvoPersistentObject& SavedObject)>;

class TdmBasic {
public:
    TdmBasic();
    virtual ~TdmBasic();
    TdmBasic(const TdmBasic&) = delete;
    TdmBasic& operator=(const TdmBasic&) = delete;

    // The class name as the system reports it ("TdmAuditEntries").
    virtual QString ClassName() const;
    virtual bool UsePooledConnectionDef() const { return true; }

    // The connection the module works on (not owned); the session connection
    // when none was given.
    db::Connection* GetDatabaseConnection() const;
    // Runs ToDo in a transaction on the module's connection (joining one that
    // is open); raises when the module has no connection.
    void InTransaction(const std::function<void()>& ToDo);
    virtual void SetDatabaseConnection(db::Connection* Value);

    TDataSaveEvent DataSaveEvent;

    // The session's main connection: the one registered as "DRMQ", else the
    // one SessionConnectionProvider makes (the global variables install it).
    static db::Connection* SessionConnection();
    // Installed by: the global variables (core/session/un_Global.cpp).
    static inline std::function<db::Connection*()> SessionConnectionProvider;

    const std::vector<std::unique_ptr<db::DataSet>>& DataSets() const { return FDataSets; }
    const std::vector<std::unique_ptr<db::Connection>>& Connections() const { return FConnections; }

protected:
    // A query or procedure; with an empty connection name it runs on the session connection.
    db::Query* AddQuery(const QString& Name, const QString& SQL, const QString& ConnectionName = {});
    db::StoredProc* AddStoredProc(const QString& Name, const QString& ProcName, const QString& ConnectionName = {});
    // A dataset bound to one of the module's own connections.
    db::Query* AddQuery(const QString& Name, const QString& SQL, db::Connection& Connection);
    db::StoredProc* AddStoredProc(const QString& Name, const QString& ProcName, db::Connection& Connection);
    // The same, with the statement's parameters declared.
    db::Query* AddQuery(const QString& Name, const QString& SQL, std::initializer_list<db::QueryParam> Params,
                        const QString& ConnectionName = {});
    db::StoredProc* AddStoredProc(const QString& Name, const QString& ProcName,
                                  std::initializer_list<db::ProcParam> Params, const QString& ConnectionName = {});
    // The same with a list of declarations kept by name (db::Joined puts lists together).
    db::Query* AddQuery(const QString& Name, const QString& SQL, const db::QueryParams& Params,
                        const QString& ConnectionName = {});
    db::StoredProc* AddStoredProc(const QString& Name, const QString& ProcName, const db::ProcParams& Params,
                                  const QString& ConnectionName = {});
    db::Query* AddQuery(const QString& Name, const QString& SQL, std::initializer_list<db::QueryParam> Params,
                        db::Connection& Connection);
    db::StoredProc* AddStoredProc(const QString& Name, const QString& ProcName,
                                  std::initializer_list<db::ProcParam> Params, db::Connection& Connection);
    // The search pair of list statements (:SearchColumn, :SearchText): text,
    // empty until set.
    static inline const db::QueryParam SearchColumnParam{QStringLiteral("SearchColumn"), db::FieldType::WideString, QString()};
    static inline const db::QueryParam SearchTextParam{QStringLiteral("SearchText"), db::FieldType::WideString, QString()};
    // A connection of the module, on the pooled definition, with the contact-ID hooks.
    db::Connection* AddConnection(const QString& ConnectionName, const QString& DriverName = {});

private:
    void BindDataSet(db::DataSet& DataSet, const QString& ConnectionName);
    void BindConnection(db::Connection& Connection);
    db::Connection* FDatabaseConnection = nullptr;
    std::vector<std::unique_ptr<db::Connection>> FConnections;
    std::vector<std::unique_ptr<db::DataSet>> FDataSets;
};
