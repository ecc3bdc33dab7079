/*
 * Runs SQL text and stored procedures over ODBC and turns rows, output values and diagnostics into
 * the database layer's own types. A connection opens its handle in the constructor. Execute and
 * ExecProc both resolve named parameters to a list of marker indexes and hand it to RunStatement,
 * which binds, executes, reads the results through FetchResultSet and ReadLong, and copies output
 * values back. Failed driver calls mostly go through CollectDiag, which masks the password kept in
 * FSecret. Transactions nest by a counter, with autocommit off while it is above zero. The
 * connection's handle, read buffer and procedure cache are shared by these calls.
 */
#include "OdbcConnection.h"
#include "OdbcDriver.h"
#include "OdbcText.h"
#include "platform/data/Connection.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Variants.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include <cmath>
#include <cstring>
#include <limits>
#include <sql.h>
#include <sqlext.h>

// W and FromW reinterpret string pointers without converting, so a platform with four-byte
// SQLWCHAR must fail to compile rather than exchange garbled text.
static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "the driver manager must use UTF-16 SQLWCHAR");

namespace db::odbc {

namespace {

// SQL Server's own diagnostic fields and types (ODBC driver extensions).
constexpr SQLSMALLINT DiagSsMsgState = -1150;
constexpr SQLSMALLINT DiagSsSeverity = -1151;
constexpr SQLSMALLINT DiagSsProcName = -1153;
constexpr SQLSMALLINT SsTime2Type = -154;

// This limit counts UTF-16 units and the next one counts bytes; both come to the same storage,
// since 4000 units take 8000 bytes.
constexpr int MaxShortWideParam = 4000;   // longer text goes as a long value
constexpr int MaxShortBinaryParam = 8000;
// Least room given to a text output parameter, in characters, so that a caller who sets no size
// still gets a useful buffer.
constexpr int DefaultOutputChars = 4000;

// ODBC declares its input strings non-const, hence the cast. The pointer belongs to the QString
// and is valid only while that string lives unchanged, so keep the string in a named variable
// across the call.
SQLWCHAR* W(const QString& s) { return const_cast<SQLWCHAR*>(reinterpret_cast<const SQLWCHAR*>(s.utf16())); }
// The count is in UTF-16 units, not bytes. Callers whose driver function reports bytes halve the
// length first.
QString FromW(const SQLWCHAR* p, qsizetype chars) { return QString::fromUtf16(reinterpret_cast<const char16_t*>(p), chars); }

// SQL_NO_DATA is not a success here; callers for whom it is a normal outcome test for it before or
// beside this check.
bool Ok(SQLRETURN rc) { return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO; }

// Returns the one environment handle of the process, created on the first call. Initialisation of
// a function-local static is thread-safe, so concurrent first calls still create a single handle.
SQLHENV Environment()
{
    static SQLHENV env = [] {
        SQLHENV h = SQL_NULL_HENV;
        // A failure is returned as a null handle instead of thrown. A throw would leave the static
        // uninitialised and repeat the attempt on the next call; this way the failure is
        // remembered and each call raises below.
        if (!Ok(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &h)))
            return SQLHENV(SQL_NULL_HENV);
        // The driver manager demands a declared ODBC version before it hands out connection
        // handles, so this has to happen before the environment is used.
        SQLSetEnvAttr(h, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        return h;
    }();
    if (env == SQL_NULL_HENV)
        throw EDatabaseError(QStringLiteral("The ODBC driver manager could not be initialised"));
    return env;
}

// Native numbers are consulted first because they are finer than SQLSTATE, and only for SQL
// Server, since other servers number their errors differently. What they do not settle falls
// through to the SQLSTATE tests: native 2627 gives UniqueKey on SQL Server, while state 22003
// gives Conversion on whatever server sent it.
ErrorKind KindOf(const QString& state, int native, bool sqlServer)
{
    if (sqlServer) {
        switch (native) {
        case 2812: case 208: case 207: case 2809: case 4121: return ErrorKind::ObjectNotFound;
        case 102: case 156: case 170: case 105: return ErrorKind::Syntax;
        case 2627: case 2601: return ErrorKind::UniqueKey;
        case 547: return ErrorKind::ForeignKey;
        case 515: return ErrorKind::NotNull;
        case 201: case 8144: case 8145: case 137: return ErrorKind::ParamMismatch;
        case 245: case 8114: case 241: case 242: case 8115: case 220: return ErrorKind::Conversion;
        case 1205: case 1222: return ErrorKind::Busy;
        default: break;
        }
        // Tested after the switch and before the states, so such a number is ServerRaised whatever
        // SQLSTATE comes with it.
        if (native >= 50000)
            return ErrorKind::ServerRaised;
    }
    // The first two characters of a SQLSTATE are its class, so one prefix covers the whole family
    // of connection errors.
    if (state.startsWith(QLatin1String("08")))
        return ErrorKind::ServerGone;
    if (state == QLatin1String("HYT00") || state == QLatin1String("HYT01"))
        return ErrorKind::Busy;
    if (state.startsWith(QLatin1String("22")))
        return ErrorKind::Conversion;
    if (state == QLatin1String("07001") || state == QLatin1String("07002"))
        return ErrorKind::ParamMismatch;
    if (state == QLatin1String("42S02") || state == QLatin1String("42S22"))
        return ErrorKind::ObjectNotFound;
    return ErrorKind::Other;
}

// Reads the diagnostic records of a handle in order, starting at 1, until the driver has no more.
// Call it straight after the failed call, because the next ODBC call on the same handle discards
// them. The result has at least one item, which Rollback relies on when it takes an empty list to
// mean success.
std::vector<ErrorItem> CollectDiag(SQLSMALLINT type, SQLHANDLE h, bool sqlServer, const QString& secret)
{
    std::vector<ErrorItem> items;
    for (SQLSMALLINT rec = 1;; ++rec) {
        SQLWCHAR state[6] = {};
        SQLINTEGER native = 0;
        std::vector<SQLWCHAR> msg(1024);
        SQLSMALLINT len = 0;
        SQLRETURN rc = SQLGetDiagRecW(type, h, rec, state, &native, msg.data(), SQLSMALLINT(msg.size()), &len);
        // A length at or above the buffer size means the text was cut. The same record is read
        // again with room for the terminator: a message of 1500 units gets a buffer of 1501.
        if (rc == SQL_SUCCESS_WITH_INFO && len >= SQLSMALLINT(msg.size())) {
            msg.resize(std::size_t(len) + 1);
            rc = SQLGetDiagRecW(type, h, rec, state, &native, msg.data(), SQLSMALLINT(msg.size()), &len);
        }
        if (!Ok(rc))
            break;
        ErrorItem it;
        const QString sqlState = FromW(state, 5);
        QString text = FromW(msg.data(), qMin<qsizetype>(len, qsizetype(msg.size()) - 1));
        // Masking comes before the message is split and stored, so the password does not travel on
        // in the exception. It applies from three characters up.
        if (secret.size() >= 3)
            text.replace(secret, QLatin1String("***"));
        it.Message = SplitDiagMessage(text).Message;
        it.Code = int(native);
        it.Kind = KindOf(sqlState, int(native), sqlServer);
        // These fields are driver extensions, so each is optional: when the call fails or gives
        // nothing positive, the item keeps its default.
        if (sqlServer) {
            SQLINTEGER v = 0;
            if (Ok(SQLGetDiagField(type, h, rec, DiagSsSeverity, &v, SQL_IS_INTEGER, nullptr)) && v > 0)
                it.Level = int(v);
            v = 0;
            if (Ok(SQLGetDiagField(type, h, rec, DiagSsMsgState, &v, SQL_IS_INTEGER, nullptr)) && v > 0)
                it.State = int(v);
            SQLWCHAR proc[260] = {};
            SQLSMALLINT plen = 0;
            // This function takes and reports lengths in bytes, unlike SQLGetDiagRecW above, which
            // counts characters. Hence sizeof for the buffer and the halving of the result; 259
            // leaves out the terminator.
            if (Ok(SQLGetDiagFieldW(type, h, rec, DiagSsProcName, proc, SQLSMALLINT(sizeof proc), &plen)) && plen > 0)
                it.ObjectName = FromW(proc, qMin<qsizetype>(plen / 2, 259));
        }
        items.push_back(std::move(it));
    }
    // A driver may fail without leaving a record. The stand-alone item keeps the exception from
    // being empty.
    if (items.empty()) {
        ErrorItem it;
        it.Message = QStringLiteral("ODBC call failed without diagnostics");
        items.push_back(it);
    }
    return items;
}

// Raises an error found on the client in the same form as one from the server. Callers that pass a
// server number pair it with the kind KindOf gives that number, so handlers need not tell the two
// apart. Being noreturn, it can end a branch that otherwise has to yield a value.
[[noreturn]] void RaiseItem(int code, ErrorKind kind, const QString& message, const QString& commandText,
                            const QString& objectName = {})
{
    ErrorItem it;
    it.Code = code;
    it.Kind = kind;
    it.Message = message;
    it.ObjectName = objectName;
    throw EDatabaseError({it}, commandText);
}

// Frees a statement handle on every way out.
struct Stmt {
    SQLHSTMT H = SQL_NULL_HSTMT;
    // Freeing the statement also drops its diagnostics. Raise collects them before it throws, so
    // they are already copied when unwinding gets here.
    ~Stmt() { if (H != SQL_NULL_HSTMT) SQLFreeHandle(SQL_HANDLE_STMT, H); }
};

bool IsTimeOnly(SQLSMALLINT t) { return t == SQL_TYPE_TIME || t == SQL_TIME || t == SsTime2Type; }

// Builds the value to whole seconds and adds the fraction afterwards. For time-only columns the
// date part is ignored, because ODBC fills in the current date when it converts a time to a
// timestamp.
rtl::TDateTime FromTimestamp(const SQL_TIMESTAMP_STRUCT& ts, bool timeOnly)
{
    rtl::TDateTime dt;
    const bool ok = timeOnly ? rtl::TryEncodeTime(ts.hour, ts.minute, ts.second, 0, dt)
                             : rtl::TryEncodeDateTime(ts.year, ts.month, ts.day, ts.hour, ts.minute, ts.second, 0, dt);
    if (!ok)
        throw rtl::EConvertError(QStringLiteral("Invalid date and time value from the server"));
    // The fraction is in nanoseconds and is rounded to milliseconds: 123456700 gives 123. A
    // fraction of 999999900 rounds to 1000, which could not be encoded as a millisecond field, so
    // it is added with IncMilliSecond and carries into the next second.
    const std::int64_t ms = std::llround(double(ts.fraction) / 1e6);
    return ms ? rtl::IncMilliSecond(dt, ms) : dt;
}

SQL_TIMESTAMP_STRUCT ToTimestamp(rtl::TDateTime dt)
{
    const rtl::TSystemTime t = rtl::DecodeDateTime(dt);
    SQL_TIMESTAMP_STRUCT ts{};
    ts.year = SQLSMALLINT(t.Year);
    ts.month = SQLUSMALLINT(t.Month);
    ts.day = SQLUSMALLINT(t.Day);
    ts.hour = SQLUSMALLINT(t.Hour);
    ts.minute = SQLUSMALLINT(t.Minute);
    ts.second = SQLUSMALLINT(t.Second);
    // Milliseconds become nanoseconds, so 123 is sent as 123000000. That fits the three decimal
    // digits declared when the parameter is bound.
    ts.fraction = SQLUINTEGER(t.MSec) * 1000000u;
    return ts;
}

// Picks a binding type from the value when the caller gave none. A null carries no type
// information and goes as text.
FieldType TypeOfValue(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return FieldType::WideString;
    const int id = v.metaType().id();
    // The ids of registered types are known only at run time, so they cannot be case labels and
    // are compared before the switch.
    if (id == qMetaTypeId<rtl::Currency>())
        return FieldType::Currency;
    if (id == qMetaTypeId<rtl::TDateTime>())
        return FieldType::DateTime;
    switch (id) {
    case QMetaType::Int: case QMetaType::Short: case QMetaType::UShort: case QMetaType::Char:
    case QMetaType::SChar: case QMetaType::UChar: return FieldType::Integer;
    // An unsigned 32-bit value can exceed the signed 32-bit range, so it is bound as a 64-bit
    // integer.
    case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong: case QMetaType::Long:
    case QMetaType::ULong: return FieldType::LargeInt;
    case QMetaType::Double: case QMetaType::Float: return FieldType::Float;
    case QMetaType::Bool: return FieldType::Boolean;
    case QMetaType::QByteArray: return FieldType::Blob;
    case QMetaType::QDateTime: case QMetaType::QDate: return FieldType::DateTime;
    default: return FieldType::WideString;
    }
}

// Returns the index of the first parameter of that name, or -1. One leading "@" is ignored on
// either side and case does not matter, so "@Id" finds "ID".
int FindParam(const std::vector<CommandParam>& params, const QString& name)
{
    const QString bare = name.startsWith(QLatin1Char('@')) ? name.mid(1) : name;
    for (std::size_t i = 0; i < params.size(); ++i) {
        const QString& n = params[i].Name;
        const QStringView pn = n.startsWith(QLatin1Char('@')) ? QStringView(n).mid(1) : QStringView(n);
        if (pn.compare(bare, Qt::CaseInsensitive) == 0)
            return int(i);
    }
    return -1;
}

} // namespace

// One bound "?" marker; its buffer stays put until the statement is done.
struct OdbcConnection::Binding {
    // Index into the params vector, used after execution to write an output value back to where it
    // came from.
    int Param = -1;
    FieldType Type = FieldType::Unknown;
    SQLSMALLINT IoType = SQL_PARAM_INPUT;
    SQLSMALLINT CType = SQL_C_WCHAR;
    SQLSMALLINT SqlType = SQL_WVARCHAR;
    SQLULEN ColumnSize = 0;
    SQLSMALLINT Digits = 0;
    std::vector<char> Buf;
    // Works in both directions: before execution it holds the input length in bytes or
    // SQL_NULL_DATA, and for output the driver overwrites it with the returned length or
    // SQL_NULL_DATA.
    SQLLEN Ind = 0;
};

// Allocates the handle, sets the login time-out, connects and then asks the driver for its
// properties. The order matters: the time-out has to be on the handle before the connect starts,
// and the properties can be read only afterwards.
OdbcConnection::OdbcConnection(const DriverParams& params)
{
    SQLHENV env = Environment();
    FSecret = params.value(QStringLiteral("password"));
    SQLHDBC dbc = SQL_NULL_HDBC;
    if (!Ok(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc)))
        throw EDatabaseError(QStringLiteral("Could not allocate an ODBC connection handle"));
    FDbc = dbc;

    bool ok = false;
    int login = params.value(QStringLiteral("logintimeout")).toInt(&ok);
    // A missing, non-numeric or negative setting takes the default, while an explicit 0 is passed
    // on to the driver.
    if (!ok || login < 0)
        login = DefaultLoginTimeoutSecs;
    // A driver without the attribute still connects; the time-out is then its own.
    SQLSetConnectAttr(dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(SQLULEN(login)), SQL_IS_UINTEGER);
    // What the handle holds when the connect starts (drivers may report their
    // own figure once connected).
    SQLUINTEGER held = 0;
    FLoginTimeout = Ok(SQLGetConnectAttr(dbc, SQL_ATTR_LOGIN_TIMEOUT, &held, SQL_IS_UINTEGER, nullptr)) ? int(held) : -1;
    const int query = params.value(QStringLiteral("querytimeout")).toInt(&ok);
    // Zero stands for "not set": RunStatement then leaves the statement's time-out attribute
    // alone.
    FQueryTimeout = ok && query > 0 ? query : 0;

    // The password has to be known before the connect, since an error text from the driver may
    // quote it and CollectDiag masks only what FSecret holds.
    const QString cs = BuildConnectionString(params);
    if (FSecret.isEmpty())
        FSecret = PasswordOf(cs);   // given inside a full connection string
    SQLSMALLINT outLen = 0;
    // SQL_DRIVER_NOPROMPT makes an incomplete connection string an error instead of opening a
    // dialog.
    const SQLRETURN rc = SQLDriverConnectW(dbc, nullptr, W(cs), SQL_NTS, nullptr, 0, &outLen, SQL_DRIVER_NOPROMPT);
    if (!Ok(rc)) {
        // No command text: the connection string holds the password.
        std::vector<ErrorItem> items = CollectDiag(SQL_HANDLE_DBC, dbc, false, FSecret);
        // A constructor that throws does not run the destructor, so the handle is freed here,
        // after its diagnostics have been read. The server's name is not yet known at this point,
        // so the errors above are classified by SQLSTATE alone.
        SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        FDbc = nullptr;
        throw EDatabaseError(std::move(items), QString());
    }
    SQLWCHAR buf[256] = {};
    SQLSMALLINT len = 0;
    // Both properties are optional. Without the name IsSqlServer answers false, and without the
    // escape character DescribeProc sends names unescaped. Lengths are in bytes here.
    if (Ok(SQLGetInfoW(dbc, SQL_DBMS_NAME, buf, SQLSMALLINT(sizeof buf), &len)))
        FDbmsName = FromW(buf, qMin<qsizetype>(len / 2, 255));
    len = 0;
    std::memset(buf, 0, sizeof buf);
    if (Ok(SQLGetInfoW(dbc, SQL_SEARCH_PATTERN_ESCAPE, buf, SQLSMALLINT(sizeof buf), &len)))
        FPatternEscape = FromW(buf, qMin<qsizetype>(len / 2, 255));
    // Reused by each ReadLong call on this connection. For text, 16384 bytes hold 8191 characters
    // and the terminator.
    FChunk.resize(16384);
}

OdbcConnection::~OdbcConnection()
{
    if (!FDbc)
        return;
    // Disconnecting fails while a transaction is open, so it is rolled back first. Return codes
    // are ignored because a destructor has nobody to report to.
    if (FTranCount > 0)
        SQLEndTran(SQL_HANDLE_DBC, FDbc, SQL_ROLLBACK);
    SQLDisconnect(FDbc);
    SQLFreeHandle(SQL_HANDLE_DBC, FDbc);
}

bool OdbcConnection::IsSqlServer() const
{
    // Compares a part of the name without regard to case, so "Microsoft SQL Server" matches.
    return FDbmsName.contains(QLatin1String("SQL Server"), Qt::CaseInsensitive);
}

// Pass the handle on which the call failed. For a failed statement allocation that is the
// connection, because no statement handle exists to carry the diagnostics.
void OdbcConnection::Raise(short handleType, void* handle, const QString& commandText) const
{
    throw EDatabaseError(CollectDiag(handleType, handle, IsSqlServer(), FSecret), commandText);
}

// Replaces named placeholders by "?" markers and finds the parameter for each marker. A name that
// t.Names holds twice puts the same index in the list twice, and the parameter is then bound once
// for each marker. An unknown name raises before the statement is sent.
void OdbcConnection::Execute(const QString& sql, std::vector<CommandParam>& params, CommandResult& result)
{
    const TranslatedSql t = TranslatePlaceholders(sql);
    std::vector<int> markers;
    markers.reserve(std::size_t(t.Names.size()));
    for (const QString& name : t.Names) {
        const int i = FindParam(params, name);
        if (i < 0)
            RaiseItem(137, ErrorKind::ParamMismatch, QStringLiteral("Must declare the scalar variable \"@%1\".").arg(name), sql);
        markers.push_back(i);
    }
    // A parameterised statement runs in a scope of its own on the server, so a
    // later "select scope_identity()" sees nothing: ask in the same batch.
    const bool identity = IsSqlServer() && IsInsertCommand(sql);
    // The line break keeps the added SELECT out of a "--" comment at the end of the caller's text,
    // and the semicolon ends the caller's statement.
    const QString text = identity ? t.Text + QStringLiteral("\n;SELECT CAST(SCOPE_IDENTITY() AS BIGINT)") : t.Text;
    // The caller's own text goes along for error messages, so the added SELECT does not show up
    // there. The last argument makes RunStatement take the additional result set out again.
    RunStatement(text, markers, params, result, sql, identity);
}

// Asks for the procedure's declared parameters, builds the call from them and runs it; the slots
// of the call are the marker indexes into params. Type and size found here are written into the
// caller's parameters.
void OdbcConnection::ExecProc(const QString& procName, std::vector<CommandParam>& params, CommandResult& result)
{
    const std::vector<ProcParamDesc> described = DescribeProc(procName);
    const ProcCall call = BuildProcCall(procName, described, params);
    // Untyped arguments take the type the server declared.
    for (CommandParam& p : params) {
        if (p.Type != FieldType::Unknown)
            continue;
        for (const ProcParamDesc& d : described) {
            const QStringView dn = d.Name.startsWith(QLatin1Char('@')) ? QStringView(d.Name).mid(1) : QStringView(d.Name);
            const QStringView pn = p.Name.startsWith(QLatin1Char('@')) ? QStringView(p.Name).mid(1) : QStringView(p.Name);
            // The return value is matched by its direction, because its name is up to the server;
            // the others are matched by name without "@" and case.
            if ((p.Direction == ParamDirection::Result && d.Direction == ParamDirection::Result)
                || (p.Direction != ParamDirection::Result && dn.compare(pn, Qt::CaseInsensitive) == 0)) {
                p.Type = d.Type;
                // A size set by the caller wins over the declared one.
                if (p.Size == 0)
                    p.Size = d.Size;
                break;
            }
        }
    }
    RunStatement(call.Text, call.Slots, params, result, procName, false);
}

// Common path of Execute and ExecProc: bind one buffer for each marker, execute, read the results
// to the end, take out the identity value, then copy output values back. markers[k] is the index
// in params for the marker at position k + 1. An error leaves by exception, and Stmt frees the
// handle.
void OdbcConnection::RunStatement(const QString& text, const std::vector<int>& markers, std::vector<CommandParam>& params,
                                  CommandResult& result, const QString& commandText, bool fetchIdentity)
{
    Stmt st;
    if (!Ok(SQLAllocHandle(SQL_HANDLE_STMT, FDbc, &st.H)))
        Raise(SQL_HANDLE_DBC, FDbc, commandText);
    if (FQueryTimeout > 0)
        SQLSetStmtAttr(st.H, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(SQLULEN(FQueryTimeout)), SQL_IS_UINTEGER);

    // Created at full size and not grown afterwards: the driver keeps the addresses of each buffer
    // and indicator, and a reallocation would leave it with dangling pointers.
    std::vector<Binding> binds(markers.size());
    for (std::size_t k = 0; k < markers.size(); ++k) {
        Binding& b = binds[k];
        CommandParam& p = params[std::size_t(markers[k])];
        b.Param = markers[k];
        const bool isNull = VarIsNull(p.Value);
        // A declared type wins; the value decides only when the type is Unknown.
        b.Type = p.Type != FieldType::Unknown ? p.Type : TypeOfValue(p.Value);
        switch (p.Direction) {
        case ParamDirection::Input: b.IoType = SQL_PARAM_INPUT; break;
        case ParamDirection::Output: b.IoType = SQL_PARAM_OUTPUT; break;
        case ParamDirection::InputOutput: b.IoType = SQL_PARAM_INPUT_OUTPUT; break;
        // A procedure's return value is an integer, so a type set by the caller is overruled.
        case ParamDirection::Result: b.IoType = SQL_PARAM_OUTPUT; b.Type = FieldType::Integer; break;
        }
        // False for a null and for parameters that only receive. Their buffer is still allocated,
        // because the driver may need it to return a value.
        const bool sendValue = !isNull && p.Direction != ParamDirection::Output && p.Direction != ParamDirection::Result;
        const bool output = b.IoType != SQL_PARAM_INPUT;
        try {
            switch (b.Type) {
            case FieldType::Integer: {
                b.CType = SQL_C_SLONG; b.SqlType = SQL_INTEGER; b.ColumnSize = 10;
                b.Buf.assign(sizeof(SQLINTEGER), 0);
                if (sendValue) {
                    const std::int64_t v = VarToInt64(p.Value);
                    // Checked before the cast, which would otherwise silently change the value:
                    // 2147483648 raises instead of arriving as a negative number.
                    if (v < std::numeric_limits<SQLINTEGER>::min() || v > std::numeric_limits<SQLINTEGER>::max())
                        RaiseItem(8115, ErrorKind::Conversion,
                                  QStringLiteral("Arithmetic overflow error converting expression to data type int."), commandText);
                    const SQLINTEGER x = SQLINTEGER(v);
                    std::memcpy(b.Buf.data(), &x, sizeof x);
                }
                b.Ind = sizeof(SQLINTEGER);
                break;
            }
            case FieldType::LargeInt: {
                b.CType = SQL_C_SBIGINT; b.SqlType = SQL_BIGINT; b.ColumnSize = 19;
                b.Buf.assign(sizeof(SQLBIGINT), 0);
                if (sendValue) {
                    const SQLBIGINT x = VarToInt64(p.Value);
                    std::memcpy(b.Buf.data(), &x, sizeof x);
                }
                b.Ind = sizeof(SQLBIGINT);
                break;
            }
            case FieldType::Float: {
                b.CType = SQL_C_DOUBLE; b.SqlType = SQL_FLOAT; b.ColumnSize = 15;
                b.Buf.assign(sizeof(double), 0);
                if (sendValue) {
                    const double x = VarToDouble(p.Value);
                    std::memcpy(b.Buf.data(), &x, sizeof x);
                }
                b.Ind = sizeof(double);
                break;
            }
            case FieldType::Currency: {
                // Money goes as decimal text with four places: exact, no
                // floating-point step and no numeric-struct descriptor set-up.
                b.CType = SQL_C_CHAR; b.SqlType = SQL_DECIMAL; b.ColumnSize = 19; b.Digits = 4;
                // Also large enough for a returned value: 19 digits, sign, point and terminator
                // need 22 bytes.
                b.Buf.assign(48, 0);
                if (sendValue) {
                    const QByteArray s = MoneyText(VarToCurrency(p.Value)).toLatin1();
                    std::memcpy(b.Buf.data(), s.constData(), std::size_t(s.size()));
                    b.Ind = SQLLEN(s.size());
                }
                break;
            }
            case FieldType::Boolean: {
                b.CType = SQL_C_BIT; b.SqlType = SQL_BIT; b.ColumnSize = 1;
                b.Buf.assign(1, 0);
                if (sendValue)
                    b.Buf[0] = VarToBool(p.Value) ? 1 : 0;
                b.Ind = 1;
                break;
            }
            case FieldType::DateTime: {
                // The text form "yyyy-mm-dd hh:mm:ss.fff" has 23 characters, three of them
                // decimals, which gives the column size and digits.
                b.CType = SQL_C_TYPE_TIMESTAMP; b.SqlType = SQL_TYPE_TIMESTAMP; b.ColumnSize = 23; b.Digits = 3;
                b.Buf.assign(sizeof(SQL_TIMESTAMP_STRUCT), 0);
                if (sendValue) {
                    const SQL_TIMESTAMP_STRUCT ts = ToTimestamp(VarToDateTime(p.Value));
                    std::memcpy(b.Buf.data(), &ts, sizeof ts);
                }
                b.Ind = sizeof(SQL_TIMESTAMP_STRUCT);
                break;
            }
            case FieldType::Blob: {
                const QByteArray v = sendValue ? VarToBytes(p.Value) : QByteArray();
                // Input needs exactly its own length. For output the buffer has to hold what comes
                // back, so it takes the largest of declared size, current value and 8000 bytes.
                const qsizetype cap = output ? qMax<qsizetype>(qMax<qsizetype>(p.Size, v.size()), MaxShortBinaryParam) : v.size();
                b.CType = SQL_C_BINARY;
                // An input of 8000 bytes still goes as varbinary, one of 8001 as a long value.
                b.SqlType = cap > MaxShortBinaryParam ? SQL_LONGVARBINARY : SQL_VARBINARY;
                // An empty value is declared with size 1, as a zero column size is rejected for
                // variable-length types. The indicator stays 0, so the server receives an empty
                // value and not a null.
                b.ColumnSize = SQLULEN(qMax<qsizetype>(cap, 1));
                b.Buf.assign(std::size_t(qMax<qsizetype>(cap, 1)), 0);
                if (!v.isEmpty())
                    std::memcpy(b.Buf.data(), v.constData(), std::size_t(v.size()));
                b.Ind = SQLLEN(v.size());
                break;
            }
            case FieldType::Unknown:
            case FieldType::String:
            case FieldType::WideString:
            case FieldType::Memo:
            case FieldType::WideMemo: {
                const QString v = sendValue ? VarToString(p.Value) : QString();
                const qsizetype chars = output ? qMax<qsizetype>(qMax<qsizetype>(p.Size, v.size()), DefaultOutputChars) : v.size();
                b.CType = SQL_C_WCHAR;
                b.SqlType = chars > MaxShortWideParam ? SQL_WLONGVARCHAR : SQL_WVARCHAR;
                b.ColumnSize = SQLULEN(qMax<qsizetype>(chars, 1));
                // One unit more than the text for the terminator. An input of 5 characters gets a
                // buffer of 12 bytes and an indicator of 10, because the indicator counts bytes
                // without the terminator.
                b.Buf.assign(std::size_t(chars + 1) * sizeof(SQLWCHAR), 0);
                if (!v.isEmpty())
                    std::memcpy(b.Buf.data(), v.utf16(), std::size_t(v.size()) * sizeof(SQLWCHAR));
                b.Ind = SQLLEN(v.size()) * SQLLEN(sizeof(SQLWCHAR));
                break;
            }
            }
        } catch (const rtl::EConvertError& e) {
            // The conversion helpers do not know which parameter they work for, so its name is
            // added here.
            RaiseItem(0, ErrorKind::Conversion, QStringLiteral("Parameter [%1]: %2").arg(p.Name, e.Message()), commandText);
        }
        // Has to follow the switch, whose cases set a length even when there is no value to send.
        if (!sendValue)
            b.Ind = SQL_NULL_DATA;
        // Markers count from 1. The buffer length lets the driver limit what it writes for output
        // parameters.
        const SQLRETURN rc = SQLBindParameter(st.H, SQLUSMALLINT(k + 1), b.IoType, b.CType, b.SqlType, b.ColumnSize,
                                              b.Digits, b.Buf.data(), SQLLEN(b.Buf.size()), &b.Ind);
        if (!Ok(rc))
            Raise(SQL_HANDLE_STMT, st.H, commandText);
    }

    // SQL_NO_DATA is the normal answer to an update or delete that touched no row, so it is not
    // raised.
    SQLRETURN rc = SQLExecDirectW(st.H, W(text), SQL_NTS);
    if (!Ok(rc) && rc != SQL_NO_DATA)
        Raise(SQL_HANDLE_STMT, st.H, commandText);
    // The caller's result may already hold sets, so the identity step below must check that this
    // statement added one.
    const std::size_t setsBefore = result.ResultSets.size();
    // A batch gives a series of results, each either a row set or a row count. RowsAffected keeps
    // the last count reported: an update of 3 rows followed by one of 1 row leaves 1. A result
    // without a count leaves it as it was.
    for (;;) {
        SQLSMALLINT cols = 0;
        if (rc != SQL_NO_DATA && !Ok(SQLNumResultCols(st.H, &cols)))
            Raise(SQL_HANDLE_STMT, st.H, commandText);
        if (cols > 0) {
            FetchResultSet(st.H, cols, result, commandText);
        } else {
            SQLLEN n = -1;
            if (Ok(SQLRowCount(st.H, &n)) && n >= 0)
                result.RowsAffected = n;
        }
        // Also brings out errors from later statements of the batch, which SQLExecDirectW does not
        // report when the first one succeeded.
        rc = SQLMoreResults(st.H);
        if (rc == SQL_NO_DATA)
            break;
        if (!Ok(rc))
            Raise(SQL_HANDLE_STMT, st.H, commandText);
    }
    // The added SELECT comes last, so its set is at the back. The set is removed even if it holds
    // a null, as it does for a table without an identity column; HasInsertId is then left
    // untouched.
    if (fetchIdentity && result.ResultSets.size() > setsBefore) {
        const RowStore& last = result.ResultSets.back();
        if (last.ColumnCount() == 1 && last.RowCount() == 1 && !last.IsNull(0, 0)) {
            result.HasInsertId = true;
            result.LastInsertId = last.Int(0, 0);
        }
        result.ResultSets.pop_back();
    }

    // Output values arrive once every result has been read.
    for (const Binding& b : binds) {
        if (b.IoType == SQL_PARAM_INPUT)
            continue;
        CommandParam& p = params[std::size_t(b.Param)];
        // A null from the server becomes an invalid QVariant, whatever the type.
        if (b.Ind == SQL_NULL_DATA) {
            p.Value = QVariant();
            continue;
        }
        switch (b.Type) {
        // The bytes are copied out instead of read through a cast pointer, because the buffer is
        // an array of char.
        case FieldType::Integer: { SQLINTEGER x; std::memcpy(&x, b.Buf.data(), sizeof x); p.Value = int(x); break; }
        case FieldType::LargeInt: { SQLBIGINT x; std::memcpy(&x, b.Buf.data(), sizeof x); p.Value = qint64(x); break; }
        case FieldType::Float: { double x; std::memcpy(&x, b.Buf.data(), sizeof x); p.Value = x; break; }
        case FieldType::Boolean: p.Value = b.Buf[0] != 0; break;
        case FieldType::Currency: {
            rtl::Currency c;
            // For a truncated value the indicator can report the full length rather than what was
            // stored, so it is limited to the buffer. The blob and text cases do the same.
            const qsizetype n = qMin<qsizetype>(b.Ind, qsizetype(b.Buf.size()) - 1);
            if (!ParseMoneyText(QString::fromLatin1(b.Buf.data(), n), c))
                RaiseItem(8115, ErrorKind::Conversion, QStringLiteral("Arithmetic overflow error converting numeric to data type money."), commandText);
            p.Value = QVariant::fromValue(c);
            break;
        }
        case FieldType::DateTime: {
            SQL_TIMESTAMP_STRUCT ts;
            std::memcpy(&ts, b.Buf.data(), sizeof ts);
            p.Value = QVariant::fromValue(FromTimestamp(ts, false));
            break;
        }
        case FieldType::Blob: {
            const qsizetype n = qMin<qsizetype>(b.Ind, qsizetype(b.Buf.size()));
            p.Value = QByteArray(b.Buf.data(), n);
            break;
        }
        case FieldType::Unknown:
        case FieldType::String:
        case FieldType::WideString:
        case FieldType::Memo:
        case FieldType::WideMemo: {
            // Bytes without the terminator, halved to characters: an indicator of 10 in the
            // default buffer of 8002 bytes gives 5.
            const qsizetype n = qMin<qsizetype>(b.Ind, qsizetype(b.Buf.size()) - qsizetype(sizeof(SQLWCHAR))) / qsizetype(sizeof(SQLWCHAR));
            p.Value = FromW(reinterpret_cast<const SQLWCHAR*>(b.Buf.data()), n);
            break;
        }
        }
    }
}

// Returns the whole value of one column as raw bytes, and for text as UTF-16 without terminators.
// An empty result with isNull false is an empty value. Read the columns of a row from left to
// right, as drivers need not support going back; both callers do so.
QByteArray OdbcConnection::ReadLong(void* stmt, int col, short cType, bool& isNull, const QString& commandText)
{
    // Reads a value in chunks; text chunks end with a two-byte terminator.
    QByteArray out;
    isNull = false;
    const qsizetype term = cType == SQL_C_WCHAR ? qsizetype(sizeof(SQLWCHAR)) : 0;
    for (;;) {
        SQLLEN ind = 0;
        // Each call on the same column continues where the last one stopped, and ind reports what
        // was left before this call.
        const SQLRETURN rc = SQLGetData(stmt, SQLUSMALLINT(col), cType, FChunk.data(), SQLLEN(FChunk.size()), &ind);
        // The value was already used up by the previous piece; what has been collected is
        // complete.
        if (rc == SQL_NO_DATA)
            break;
        if (!Ok(rc))
            Raise(SQL_HANDLE_STMT, stmt, commandText);
        if (ind == SQL_NULL_DATA) {
            isNull = true;
            return {};
        }
        const qsizetype avail = qsizetype(FChunk.size()) - term;
        // More is left than fits, or the driver cannot say how much. A blob of 40000 bytes comes
        // in three pieces: ind is 40000, then 23616, then 7232, and only the last one fits the
        // 16384-byte buffer. Text uses two bytes fewer in each piece, which drops the terminator
        // from between the pieces.
        if (ind == SQL_NO_TOTAL || ind > avail) {
            out.append(FChunk.data(), avail);
            if (rc == SQL_SUCCESS)
                break;
            continue;
        }
        out.append(FChunk.data(), qsizetype(ind));
        break;
    }
    return out;
}

// Describes the columns first, since their types decide how each cell is read, and then fetches
// the rows. The set joins the result only when it is complete, so an error on the way leaves no
// partial set behind.
void OdbcConnection::FetchResultSet(void* stmt, int columns, CommandResult& result, const QString& commandText)
{
    std::vector<ColumnDesc> descs(static_cast<std::size_t>(columns));
    std::vector<SQLSMALLINT> sqlTypes(static_cast<std::size_t>(columns));
    bool anyOrigin = false;
    for (int c = 0; c < columns; ++c) {
        SQLWCHAR name[256] = {};
        SQLSMALLINT nameLen = 0, type = 0, digits = 0, nullable = SQL_NULLABLE_UNKNOWN;
        SQLULEN size = 0;
        if (!Ok(SQLDescribeColW(stmt, SQLUSMALLINT(c + 1), name, 256, &nameLen, &type, &size, &digits, &nullable)))
            Raise(SQL_HANDLE_STMT, stmt, commandText);
        ColumnDesc& d = descs[std::size_t(c)];
        d.Name = FromW(name, qMin<qsizetype>(nameLen, 255));
        d.Type = FieldTypeForSql(type, size, digits);
        sqlTypes[std::size_t(c)] = type;
        // Sizes beyond the int range, as some drivers report for unlimited columns, are not
        // stored.
        if (IsBytesType(d.Type) && size <= SQLULEN(std::numeric_limits<int>::max()))
            d.Size = int(size);
        if (d.Type == FieldType::Currency || d.Type == FieldType::Float) {
            d.Precision = int(qMin<SQLULEN>(size, 64));
            d.Scale = digits;
        }
        // A driver that does not know counts as nullable; only a definite "no nulls" clears the
        // flag.
        d.Nullable = nullable != SQL_NO_NULLS;
        SQLLEN autoInc = SQL_FALSE;
        if (Ok(SQLColAttributeW(stmt, SQLUSMALLINT(c + 1), SQL_DESC_AUTO_UNIQUE_VALUE, nullptr, 0, nullptr, &autoInc)))
            d.AutoInc = autoInc == SQL_TRUE;
        SQLWCHAR buf[256] = {};
        SQLSMALLINT len = 0;
        // Optional information: a driver that does not support the attribute, or a column without
        // a base table, leaves the origin empty.
        if (Ok(SQLColAttributeW(stmt, SQLUSMALLINT(c + 1), SQL_DESC_BASE_TABLE_NAME, buf, SQLSMALLINT(sizeof buf), &len, nullptr)) && len > 0) {
            d.OriginTable = FromW(buf, qMin<qsizetype>(len / 2, 255));
            anyOrigin = true;
            len = 0;
            std::memset(buf, 0, sizeof buf);
            if (Ok(SQLColAttributeW(stmt, SQLUSMALLINT(c + 1), SQL_DESC_BASE_COLUMN_NAME, buf, SQLSMALLINT(sizeof buf), &len, nullptr)) && len > 0)
                d.OriginColumn = FromW(buf, qMin<qsizetype>(len / 2, 255));
        }
    }
    // The driver either tells where columns come from or not at all; only then
    // does an empty origin mean a computed column.
    if (anyOrigin)
        for (ColumnDesc& d : descs)
            d.OriginKnown = true;

    RowStore rs(std::move(descs));
    const int maxRows = result.MaxRows;
    // A limit of zero or less means no limit. It applies to each set separately, and rows beyond
    // it are dropped when RunStatement moves to the next result.
    for (int row = 0; maxRows <= 0 || row < maxRows; ++row) {
        const SQLRETURN rc = SQLFetch(stmt);
        if (rc == SQL_NO_DATA)
            break;
        if (!Ok(rc))
            Raise(SQL_HANDLE_STMT, stmt, commandText);
        const int r = rs.AppendRow();
        for (int c = 0; c < columns; ++c) {
            const SQLUSMALLINT col = SQLUSMALLINT(c + 1);
            SQLLEN ind = 0;
            SQLRETURN g = SQL_SUCCESS;
            switch (rs.Column(c).Type) {
            case FieldType::Integer:
            case FieldType::LargeInt: {
                // Both integer types are read as 64 bits, so one case serves each width.
                SQLBIGINT v = 0;
                g = SQLGetData(stmt, col, SQL_C_SBIGINT, &v, 0, &ind);
                // A null is not written, so the cell stays as AppendRow made it. The other types
                // follow the same rule.
                if (Ok(g) && ind != SQL_NULL_DATA)
                    rs.SetInt(r, c, v);
                break;
            }
            case FieldType::Boolean: {
                unsigned char v = 0;
                g = SQLGetData(stmt, col, SQL_C_BIT, &v, 0, &ind);
                if (Ok(g) && ind != SQL_NULL_DATA)
                    rs.SetInt(r, c, v ? 1 : 0);
                break;
            }
            case FieldType::Float: {
                double v = 0;
                g = SQLGetData(stmt, col, SQL_C_DOUBLE, &v, 0, &ind);
                if (Ok(g) && ind != SQL_NULL_DATA)
                    rs.SetDouble(r, c, v);
                break;
            }
            case FieldType::Currency: {
                char buf[64] = {};
                g = SQLGetData(stmt, col, SQL_C_CHAR, buf, sizeof buf, &ind);
                if (Ok(g) && ind != SQL_NULL_DATA) {
                    rtl::Currency v;
                    if (!ParseMoneyText(QString::fromLatin1(buf), v))
                        RaiseItem(8115, ErrorKind::Conversion,
                                  QStringLiteral("Arithmetic overflow error converting numeric to data type money."), commandText);
                    // The scaled integer is stored, not a double, so the amount stays exact.
                    rs.SetInt(r, c, v.Raw());
                }
                break;
            }
            case FieldType::DateTime: {
                SQL_TIMESTAMP_STRUCT ts{};
                g = SQLGetData(stmt, col, SQL_C_TYPE_TIMESTAMP, &ts, sizeof ts, &ind);
                if (Ok(g) && ind != SQL_NULL_DATA) {
                    try {
                        // The field type is DateTime for times as well; only the driver's type
                        // code saved above tells them apart.
                        rs.SetDouble(r, c, FromTimestamp(ts, IsTimeOnly(sqlTypes[std::size_t(c)])).Value);
                    } catch (const rtl::EConvertError& e) {
                        RaiseItem(0, ErrorKind::Conversion, e.Message(), commandText);
                    }
                }
                break;
            }
            case FieldType::Blob: {
                bool isNull = false;
                const QByteArray v = ReadLong(stmt, c + 1, SQL_C_BINARY, isNull, commandText);
                if (!isNull)
                    rs.SetBytes(r, c, v.constData(), v.size());
                // Leaves the switch and skips the check of g below, which this case does not set.
                // ReadLong raises its own errors.
                continue;
            }
            case FieldType::Unknown:
            case FieldType::String:
            case FieldType::WideString:
            case FieldType::Memo:
            case FieldType::WideMemo: {
                bool isNull = false;
                const QByteArray v = ReadLong(stmt, c + 1, SQL_C_WCHAR, isNull, commandText);
                if (!isNull)
                    rs.SetText(r, c, FromW(reinterpret_cast<const SQLWCHAR*>(v.constData()), v.size() / 2));
                continue;
            }
            }
            if (!Ok(g))
                Raise(SQL_HANDLE_STMT, stmt, commandText);
        }
    }
    rs.Squeeze();
    result.ResultSets.push_back(std::move(rs));
}

// Gets the parameters of a procedure from the driver's catalog and remembers them. The cache key
// is the name as the caller wrote it, in lower case, so "dbo.Get" and "GET" have separate entries
// while "Get" and "GET" share one.
std::vector<ProcParamDesc> OdbcConnection::DescribeProc(const QString& procName)
{
    const QString key = procName.toLower();
    if (const auto it = FProcCache.constFind(key); it != FProcCache.constEnd())
        return it.value();

    const ProcName pn = ParseProcName(procName);
    // Schema and name are search patterns in this catalog call, where "_" stands for one arbitrary
    // character. With the escape "\", get_user is sent as get\_user. The escape character itself
    // is escaped too. The catalog is not a pattern and is passed as it is.
    auto pattern = [&](const QString& s) {
        if (FPatternEscape.isEmpty())
            return s;
        QString r;
        for (QChar c : s) {
            if (c == QLatin1Char('_') || c == QLatin1Char('%') || QString(c) == FPatternEscape)
                r += FPatternEscape;
            r += c;
        }
        return r;
    };
    Stmt st;
    if (!Ok(SQLAllocHandle(SQL_HANDLE_STMT, FDbc, &st.H)))
        Raise(SQL_HANDLE_DBC, FDbc, procName);
    const QString catalog = pn.Catalog, schema = pattern(pn.Schema), name = pattern(pn.Name);
    const QString allColumns = QStringLiteral("%");
    // A part missing from the name is passed as null, which means no restriction; an empty string
    // would ask for objects without a schema or catalog.
    if (!Ok(SQLProcedureColumnsW(st.H, catalog.isEmpty() ? nullptr : W(catalog), catalog.isEmpty() ? 0 : SQL_NTS,
                                 schema.isEmpty() ? nullptr : W(schema), schema.isEmpty() ? 0 : SQL_NTS, W(name), SQL_NTS,
                                 W(allColumns), SQL_NTS)))
        Raise(SQL_HANDLE_STMT, st.H, procName);

    auto text = [&](int col) {
        bool isNull = false;
        const QByteArray v = ReadLong(st.H, col, SQL_C_WCHAR, isNull, procName);
        return std::pair<QString, bool>(FromW(reinterpret_cast<const SQLWCHAR*>(v.constData()), v.size() / 2), isNull);
    };
    // An unreadable or null number counts as 0, which the code below accepts for size and digits.
    auto number = [&](int col) {
        SQLBIGINT v = 0;
        SQLLEN ind = 0;
        if (!Ok(SQLGetData(st.H, SQLUSMALLINT(col), SQL_C_SBIGINT, &v, 0, &ind)) || ind == SQL_NULL_DATA)
            return SQLBIGINT(0);
        return v;
    };
    struct Row { QString Schema; ProcParamDesc Desc; };
    std::vector<Row> rows;
    for (;;) {
        const SQLRETURN rc = SQLFetch(st.H);
        if (rc == SQL_NO_DATA)
            break;
        if (!Ok(rc))
            Raise(SQL_HANDLE_STMT, st.H, procName);
        // The column numbers are those of the ODBC result set: schema, procedure, column name,
        // column kind, data type, size, decimal digits and default. They are read in rising order,
        // before the filters below.
        Row row;
        row.Schema = text(2).first;
        // The returned name is quoted before parsing, so that a dot in it does not split it; a "]"
        // inside is doubled, and a]b becomes [a]]b].
        const ProcName got = ParseProcName(QLatin1Char('[') + text(3).first.replace(QLatin1String("]"), QLatin1String("]]")) + QLatin1Char(']'));
        const QString colName = text(4).first;
        const SQLBIGINT kind = number(5);
        const SQLSMALLINT type = SQLSMALLINT(number(6));
        const SQLBIGINT size = number(8);
        const SQLSMALLINT digits = SQLSMALLINT(number(10));
        // A null default column means that the parameter has none.
        const bool hasDefault = !text(14).second;
        // The pattern may match more names than the one asked for.
        if (got.Name.compare(pn.Name, Qt::CaseInsensitive) != 0)
            continue;
        // Describes a column of a result set the procedure returns, not a parameter.
        if (kind == SQL_RESULT_COL)
            continue;
        row.Desc.Name = colName;
        row.Desc.Type = FieldTypeForSql(type, SQLULEN(qMax<SQLBIGINT>(size, 0)), digits);
        switch (kind) {
        case SQL_PARAM_INPUT_OUTPUT: row.Desc.Direction = ParamDirection::InputOutput; break;
        case SQL_PARAM_OUTPUT: row.Desc.Direction = ParamDirection::Output; break;
        case SQL_RETURN_VALUE: row.Desc.Direction = ParamDirection::Result; break;
        default: row.Desc.Direction = ParamDirection::Input; break;
        }
        if (IsBytesType(row.Desc.Type) && size > 0 && size <= std::numeric_limits<int>::max())
            row.Desc.Size = int(size);
        row.Desc.HasDefault = hasDefault;
        rows.push_back(std::move(row));
    }
    // Without a schema in the name the server resolves "dbo" first.
    QString useSchema;
    for (const Row& r : rows)
        if (r.Schema.compare(QLatin1String("dbo"), Qt::CaseInsensitive) == 0)
            useSchema = r.Schema;
    // With no match in dbo, the schema of the first row is taken.
    if (useSchema.isNull() && !rows.empty())
        useSchema = rows.front().Schema;
    std::vector<ProcParamDesc> out;
    // Procedures of the same name in several schemas would otherwise have their parameters mixed
    // into one list. If both dbo and sales have one, only those of dbo remain.
    for (Row& r : rows)
        if (r.Schema == useSchema)
            out.push_back(std::move(r.Desc));
    // Without a single matching row the procedure counts as unknown, and the error has the number
    // and kind the server's own message would get.
    if (out.empty())
        RaiseItem(2812, ErrorKind::ObjectNotFound, QStringLiteral("Could not find stored procedure '%1'.").arg(procName),
                  procName, pn.Name);
    // Reached only on success, so a procedure that was not found is looked up again next time.
    FProcCache.insert(key, out);
    return out;
}

// Switching autocommit on commits a transaction that is still open, so Commit and Rollback end
// theirs before they call this. The error text names the statement the switch stands for.
void OdbcConnection::SetAutoCommit(bool on)
{
    const SQLULEN v = on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF;
    if (!Ok(SQLSetConnectAttr(FDbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(v), SQL_IS_UINTEGER)))
        Raise(SQL_HANDLE_DBC, FDbc, on ? QStringLiteral("COMMIT TRANSACTION") : QStringLiteral("BEGIN TRANSACTION"));
}

// Only the outermost call reaches the server. The count rises after the switch has succeeded, so a
// failed start leaves it at 0.
void OdbcConnection::StartTransaction()
{
    if (FTranCount == 0)
        SetAutoCommit(false);
    ++FTranCount;
}

void OdbcConnection::Commit()
{
    if (FTranCount == 0)
        return;
    // An inner commit only lowers the count. After two starts the first commit takes it from 2 to
    // 1, and the second one commits on the server.
    if (FTranCount > 1) {
        --FTranCount;
        return;
    }
    // If this raises, the count is still 1, so the caller can roll back afterwards.
    if (!Ok(SQLEndTran(SQL_HANDLE_DBC, FDbc, SQL_COMMIT)))
        Raise(SQL_HANDLE_DBC, FDbc, QStringLiteral("COMMIT TRANSACTION"));
    FTranCount = 0;
    SetAutoCommit(true);
}

// Ends the whole nest at once, whatever its depth: a count of 3 goes straight to 0. Without an
// open transaction it does nothing.
void OdbcConnection::Rollback()
{
    if (FTranCount == 0)
        return;
    // The count is cleared even when the server has already ended the transaction.
    FTranCount = 0;
    const SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, FDbc, SQL_ROLLBACK);
    std::vector<ErrorItem> items;
    // Collected before autocommit is switched, since that call on the same handle would discard
    // the diagnostics.
    if (!Ok(rc))
        items = CollectDiag(SQL_HANDLE_DBC, FDbc, IsSqlServer(), FSecret);
    // Done even after a failed rollback, so the connection does not stay in manual commit mode;
    // the rollback's error is raised after it.
    SetAutoCommit(true);
    if (!items.empty())
        throw EDatabaseError(std::move(items), QStringLiteral("ROLLBACK TRANSACTION"));
}

// Ends a transaction left open, at whatever depth, and does nothing when there is none.
void OdbcConnection::Reset()
{
    Rollback();
}

// ---- driver

QString OdbcDriver::Id() const { return QString::fromLatin1(OdbcDriverId); }

// The constructor does the connecting, so the caller gets an open connection or an exception, not
// a null pointer.
std::unique_ptr<IDriverConnection> OdbcDriver::Connect(const DriverParams& params)
{
    return std::make_unique<OdbcConnection>(params);
}

void RegisterOdbcDriver()
{
    // The manager replaces a driver of the same id.
    ConnectionManager::Instance().RegisterDriver(std::make_shared<OdbcDriver>());
}

// Lists the driver names known to the driver manager. The first call asks for the first entry and
// later ones for the next.
QStringList InstalledDrivers()
{
    QStringList names;
    SQLHENV env = Environment();
    SQLUSMALLINT dir = SQL_FETCH_FIRST;
    for (;;) {
        SQLWCHAR desc[512] = {};
        SQLWCHAR attrs[2048] = {};
        SQLSMALLINT descLen = 0, attrLen = 0;
        const SQLRETURN rc = SQLDriversW(env, dir, desc, 512, &descLen, attrs, 2048, &attrLen);
        // The normal end of the list and a failure both stop here, so an error gives the names
        // read so far instead of an exception.
        if (!Ok(rc))
            break;
        // Lengths are in characters in this call, so nothing is halved; a longer name is cut to
        // 511.
        names << FromW(desc, qMin<qsizetype>(descLen, 511));
        dir = SQL_FETCH_NEXT;
    }
    return names;
}

// One matching name is enough, and an empty list gives false. The list is read afresh on each
// call.
bool IsDriverInstalled(const QString& mask)
{
    const QStringList names = InstalledDrivers();
    return std::any_of(names.begin(), names.end(), [&](const QString& n) { return MatchesMask(n, mask); });
}

} // namespace db::odbc
