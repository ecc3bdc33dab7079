#pragma once
// One ODBC connection handle behind db::IDriverConnection.
#include "platform/data/DataDriver.h"
#include <QHash>
#include <QString>
#include <vector>

namespace db::odbc {

class OdbcConnection : public IDriverConnection {
public:
    // Connects at once; raises EDatabaseError when it cannot.
    explicit OdbcConnection(const DriverParams& params);
    ~OdbcConnection() override;
    OdbcConnection(const OdbcConnection&) = delete;
    OdbcConnection& operator=(const OdbcConnection&) = delete;

    void Execute(const QString& sql, std::vector<CommandParam>& params, CommandResult& result) override;
    void ExecProc(const QString& procName, std::vector<CommandParam>& params, CommandResult& result) override;
    std::vector<ProcParamDesc> DescribeProc(const QString& procName) override;
    void StartTransaction() override;
    void Commit() override;
    void Rollback() override;
    int TransactionCount() override { return FTranCount; }
    void Reset() override;

    // The server product the driver reports (e.g. "Microsoft SQL Server").
    const QString& DbmsName() const { return FDbmsName; }
    // The login time-out attribute as the handle held it when the connect began (seconds).
    int LoginTimeout() const { return FLoginTimeout; }
    int QueryTimeout() const { return FQueryTimeout; }

private:
    struct Binding;
    void RunStatement(const QString& text, const std::vector<int>& markers, std::vector<CommandParam>& params,
                      CommandResult& result, const QString& commandText, bool fetchIdentity);
    void FetchResultSet(void* stmt, int columns, CommandResult& result, const QString& commandText);
    QByteArray ReadLong(void* stmt, int col, short cType, bool& isNull, const QString& commandText);
    [[noreturn]] void Raise(short handleType, void* handle, const QString& commandText) const;
    void SetAutoCommit(bool on);
    bool IsSqlServer() const;

    void* FDbc = nullptr;
    QString FDbmsName;
    QString FSecret;            // the password, scrubbed from every message
    QString FPatternEscape;
    int FLoginTimeout = -1;
    int FQueryTimeout = 0;
    int FTranCount = 0;
    QHash<QString, std::vector<ProcParamDesc>> FProcCache;
    std::vector<char> FChunk;   // SQLGetData buffer, reused
};

} // namespace db::odbc
