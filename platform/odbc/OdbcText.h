#pragma once
// Text the ODBC route builds: the connection string, the SQL text with "?"
// markers, the procedure call escape, the driver-name mask. Pure functions,
// no ODBC calls.
#include "platform/data/DataDriver.h"
#include "platform/rtl/Currency.h"
#include <QString>
#include <QStringList>
#include <vector>

namespace db::odbc {

inline constexpr const char* DefaultOdbcDriverName = "ODBC Driver 17 for SQL Server";
inline constexpr int DefaultLoginTimeoutSecs = 15;

// A connection-string value: wrapped in braces (with '}' doubled) when it holds
// ';', '{', '}' or '=' or begins or ends with a space, so that no value can end
// its attribute and start another.
QString QuoteConnectionValue(const QString& value);

// The ODBC connection string for the definition's parameters (lower-case names):
// Driver={ODBCDriver param or the default}, Server, Database, UID/PWD or
// Trusted_Connection=yes (OSAuthent=Yes), MARS_Connection=yes (MARS=Yes), APP
// (ApplicationName), WSID (Workstation). "ODBCConnectionString" is used as is.
QString BuildConnectionString(const DriverParams& params);
// The PWD (or Password) value of a connection string, braces removed; empty
// when there is none. Messages are scrubbed of it.
QString PasswordOf(const QString& connectionString);

// ":Name" placeholders turned into "?" markers; Names holds one entry per
// marker, in text order (a name used twice appears twice). Quoted text,
// [bracketed] names, comments and "::" stay untouched.
struct TranslatedSql {
    QString Text;
    QStringList Names;
};
TranslatedSql TranslatePlaceholders(const QString& sql);

// True when the first keyword of the command (after blanks and comments) is INSERT.
bool IsInsertCommand(const QString& sql);

// A procedure name as the call escape writes it: each part bare when it is a
// plain identifier, otherwise in brackets with ']' doubled.
struct ProcName {
    QString Catalog;   // empty when not given
    QString Schema;    // empty when not given
    QString Name;
};
ProcName ParseProcName(const QString& procName);
QString FormatProcName(const ProcName& name);

// The call escape for a procedure, with the arguments in the order the server
// described them. Slots: index into the caller's parameters for every "?" in
// text order. The return value gets "? =" when the caller has a Result
// parameter; a described parameter the caller left out is an empty argument
// (the server uses its default), trailing ones are dropped. A caller's
// parameter the server does not know raises EDatabaseError.
struct ProcCall {
    QString Text;
    std::vector<int> Slots;
};
ProcCall BuildProcCall(const QString& procName, const std::vector<ProcParamDesc>& described,
                       const std::vector<CommandParam>& params);

// Case-insensitive match where '*' stands for any run of characters.
bool MatchesMask(const QString& name, const QString& mask);

// "[Microsoft][ODBC Driver 17 for SQL Server][SQL Server]Message" split into
// the bracketed source prefix and the server's message. Texts without the
// "[SQL Server]" group (driver manager, driver) stay whole in Message.
struct DiagText {
    QString Source;
    QString Message;
};
DiagText SplitDiagMessage(const QString& text);

// The field type of a column or parameter the driver describes with an ODBC
// SQL type, its size and decimal digits.
FieldType FieldTypeForSql(int sqlType, qulonglong size, int digits);

// Money as the decimal text sent to the server ("-123.4567") and back from
// it; the parse is exact and false when the value does not fit.
QString MoneyText(rtl::Currency c);
bool ParseMoneyText(QString s, rtl::Currency& out);

} // namespace db::odbc
