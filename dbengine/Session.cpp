#include "EngineInternal.h"
#include "EmbeddedDriver.h"
#include "platform/data/Variants.h"
#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QVarLengthArray>
#include <QFileInfo>
#include <QStandardPaths>
#include <atomic>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace dbengine {

namespace {

std::atomic<int> NextSpid{51};

std::mutex ScanObserverMutex;
ScanObserver ScanObserverFn;
std::atomic<bool> ScanObserverSet{false};

// Hands the statement's scan counts to the observer and starts them again.
void NoteScans(sqlite3_stmt* s)
{
    if (!ScanObserverSet.load(std::memory_order_relaxed))
        return;
    const int scans = sqlite3_stmt_status(s, SQLITE_STMTSTATUS_FULLSCAN_STEP, 1);
    const int autoIndex = sqlite3_stmt_status(s, SQLITE_STMTSTATUS_AUTOINDEX, 1);
    if (scans == 0 && autoIndex == 0)
        return;
    const std::lock_guard lock(ScanObserverMutex);
    if (!ScanObserverFn)
        return;
    // The text with its bound values, so that the report shows the look-up.
    char* expanded = sqlite3_expanded_sql(s);
    ScanObserverFn(QString::fromUtf8(expanded ? expanded : sqlite3_sql(s)), scans, autoIndex);
    sqlite3_free(expanded);
}

std::mutex WriteObserverMutex;
WriteObserver WriteObserverFn;
std::atomic<bool> WriteObserverSet{false};

void NoteWrite(sqlite3_stmt* s)
{
    if (!WriteObserverSet.load(std::memory_order_relaxed) || sqlite3_stmt_readonly(s))
        return;
    const std::lock_guard lock(WriteObserverMutex);
    if (WriteObserverFn)
        WriteObserverFn(QString::fromUtf8(sqlite3_sql(s)));
}

struct StmtGuard {
    sqlite3_stmt* S;
    ~StmtGuard()
    {
        NoteScans(S);
        sqlite3_reset(S);
        sqlite3_clear_bindings(S);
    }
};

// SQLite would bind a NaN as NULL and keep an infinity; the server takes
// neither as a float parameter, whatever the statement does with it.
void RefuseNonFinite(sqlite3_stmt* st, int i, double d)
{
    if (std::isfinite(d))
        return;
    const char* name = sqlite3_bind_parameter_name(st, i);
    QString shown = name && name[0] != '?' ? QString::fromUtf8(name + 1) : QString();
    if (!shown.isEmpty())
        shown.prepend(QLatin1Char('@'));
    RaiseSqlError(8023, QStringLiteral("The incoming tabular data stream (TDS) remote procedure call (RPC) protocol stream is incorrect. "
                                       "Parameter %1 (\"%2\"): The supplied value is not a valid instance of data type float. Check the "
                                       "source data for invalid values. An example of an invalid value is data of numeric type with scale "
                                       "greater than precision.")
                            .arg(i)
                            .arg(shown),
                  db::ErrorKind::Conversion);
}

void BindValue(sqlite3_stmt* st, int i, const QVariant& v)
{
    if (db::VarIsNull(v)) {
        sqlite3_bind_null(st, i);
        return;
    }
    const QMetaType t = v.metaType();
    if (t == QMetaType::fromType<rtl::Currency>()) {
        sqlite3_bind_double(st, i, v.value<rtl::Currency>().ToDouble());
        return;
    }
    if (t == QMetaType::fromType<rtl::TDateTime>()) {
        const QByteArray u = rtl::DateTimeToISO(v.value<rtl::TDateTime>()).toUtf8();
        sqlite3_bind_text(st, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        return;
    }
    switch (t.id()) {
    case QMetaType::Int:
        sqlite3_bind_int(st, i, *static_cast<const int*>(v.constData()));
        return;
    case QMetaType::LongLong:
        sqlite3_bind_int64(st, i, *static_cast<const qint64*>(v.constData()));
        return;
    case QMetaType::Bool:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        sqlite3_bind_int64(st, i, v.toLongLong());
        return;
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        RefuseNonFinite(st, i, d);
        sqlite3_bind_double(st, i, d);
        return;
    }
    case QMetaType::QByteArray: {
        const QByteArray b = v.toByteArray();
        sqlite3_bind_blob(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        return;
    }
    case QMetaType::QDateTime:
    case QMetaType::QDate: {
        const QByteArray u = rtl::DateTimeToISO(db::VarToDateTime(v)).toUtf8();
        sqlite3_bind_text(st, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        return;
    }
    default: {
        const QByteArray u = db::VarToString(v).toUtf8();
        sqlite3_bind_text(st, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
        return;
    }
    }
}

QString SqlTypeName(db::FieldType t)
{
    switch (t) {
    case db::FieldType::Integer: return QStringLiteral("int");
    case db::FieldType::LargeInt: return QStringLiteral("bigint");
    case db::FieldType::Float: return QStringLiteral("float");
    case db::FieldType::Currency: return QStringLiteral("money");
    case db::FieldType::Boolean: return QStringLiteral("bit");
    case db::FieldType::DateTime: return QStringLiteral("datetime");
    case db::FieldType::String: return QStringLiteral("varchar");
    case db::FieldType::WideString: return QStringLiteral("nvarchar");
    case db::FieldType::Memo: return QStringLiteral("varchar(max)");
    case db::FieldType::WideMemo: return QStringLiteral("nvarchar(max)");
    case db::FieldType::Blob: return QStringLiteral("varbinary");
    case db::FieldType::Unknown: return QStringLiteral("sql_variant");
    }
    return QStringLiteral("sql_variant");
}

QString DeclTypeName(db::FieldType t)
{
    switch (t) {
    case db::FieldType::Integer: return QStringLiteral("INTEGER");
    case db::FieldType::LargeInt: return QStringLiteral("BIGINT");
    case db::FieldType::Float: return QStringLiteral("FLOAT");
    case db::FieldType::Currency: return QStringLiteral("MONEY");
    case db::FieldType::Boolean: return QStringLiteral("BIT");
    case db::FieldType::DateTime: return QStringLiteral("DATETIME");
    case db::FieldType::String: return QStringLiteral("VARCHAR COLLATE ORVO_CI");
    case db::FieldType::Memo: return QStringLiteral("TEXT COLLATE ORVO_CI");
    case db::FieldType::WideMemo: return QStringLiteral("NTEXT COLLATE ORVO_CI");
    case db::FieldType::Blob: return QStringLiteral("BLOB");
    default: return QStringLiteral("NVARCHAR COLLATE ORVO_CI");
    }
}

QString SourceTypeName(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<rtl::Currency>())
        return QStringLiteral("money");
    switch (v.metaType().id()) {
    case QMetaType::QString: return QStringLiteral("nvarchar");
    case QMetaType::Double: return QStringLiteral("float");
    case QMetaType::QByteArray: return QStringLiteral("varbinary");
    case QMetaType::Int: return QStringLiteral("int");
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return QStringLiteral("bigint");
    default: return QStringLiteral("nvarchar");
    }
}

// 1753-01-01 and 9999-12-31 as days from 1899-12-30.
constexpr double FirstServerDay = -53688;
constexpr double LastServerDay = 2958465;

// Converts an argument to the parameter's type as the server would for a
// procedure call; failures raise 8114.
QVariant ConvertArg(const QVariant& v, db::FieldType type)
{
    if (db::VarIsNull(v))
        return {};
    auto fail = [&]() -> QVariant {
        RaiseSqlError(8114, QStringLiteral("Error converting data type %1 to %2.").arg(SourceTypeName(v), SqlTypeName(type)),
                      db::ErrorKind::Conversion);
    };
    // The common case: the value already has the parameter's type.
    if ((type == db::FieldType::Integer && v.metaType().id() == QMetaType::Int)
        || (type == db::FieldType::LargeInt && v.metaType().id() == QMetaType::LongLong))
        return v;
    const bool isText = v.metaType().id() == QMetaType::QString;
    const QString s = isText ? v.toString().trimmed() : QString();
    bool ok = false;
    switch (type) {
    case db::FieldType::Integer:
    case db::FieldType::LargeInt: {
        if (isText) {
            const qint64 r = s.toLongLong(&ok);
            if (!ok || (type == db::FieldType::Integer && (r < INT_MIN || r > INT_MAX))) return fail();
            return type == db::FieldType::Integer ? QVariant(int(r)) : QVariant(r);
        }
        if (v.metaType().id() == QMetaType::Double) {
            const double d = std::trunc(v.toDouble());
            // 2^63 is the first double past the 64-bit range.
            if (!std::isfinite(d) || (type == db::FieldType::Integer && (d < INT_MIN || d > INT_MAX))
                || d < -9223372036854775808.0 || d >= 9223372036854775808.0)
                return fail();
            return type == db::FieldType::Integer ? QVariant(int(d)) : QVariant(qint64(d));
        }
        if (v.metaType().id() == QMetaType::ULongLong && v.toULongLong() > quint64(std::numeric_limits<qint64>::max()))
            return fail();
        qint64 r = 0;
        try {
            r = db::VarToInt64(v);
        } catch (const rtl::Exception&) {
            return fail();
        }
        // Narrowing would silently name another row.
        if (type == db::FieldType::Integer && (r < INT_MIN || r > INT_MAX))
            return fail();
        return type == db::FieldType::Integer ? QVariant(int(r)) : QVariant(r);
    }
    case db::FieldType::Boolean:
        if (isText) {
            if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0) return true;
            if (s.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0) return false;
            const double d = s.toDouble(&ok);
            if (!ok) return fail();
            return d != 0;
        }
        try { return db::VarToBool(v); } catch (const rtl::Exception&) { return fail(); }
    case db::FieldType::Float:
    case db::FieldType::Currency: {
        const bool money = type == db::FieldType::Currency;
        if (money && v.metaType() == QMetaType::fromType<rtl::Currency>())
            return v;
        if (money && isText) {
            const QByteArray u = s.toLatin1();
            std::int64_t raw = 0;
            if (CurrencyRawFromText(u.constData(), int(u.size()), raw))
                return QVariant::fromValue(rtl::Currency::FromRaw(raw));
        }
        if (money && (v.metaType().id() == QMetaType::Int || v.metaType().id() == QMetaType::LongLong)) {
            std::int64_t raw = 0;
            if (__builtin_mul_overflow(v.toLongLong(), rtl::Currency::Scale, &raw))
                RaiseMoneyOverflow();
            return QVariant::fromValue(rtl::Currency::FromRaw(raw));
        }
        double d = 0;
        if (isText) {
            d = s.toDouble(&ok);
            if (!ok) return fail();
        } else {
            try { d = db::VarToDouble(v); } catch (const rtl::Exception&) { return fail(); }
        }
        // Neither type holds NaN; an infinity is past every range.
        if (std::isnan(d) || (!money && std::isinf(d)))
            return fail();
        if (!money) return d;
        const std::int64_t raw = CurrencyRawFromDouble(d);
        // A limit in decimals was read above; as a double, text past it reads as the limit.
        if (isText && (raw == std::numeric_limits<std::int64_t>::max() || raw == std::numeric_limits<std::int64_t>::min()))
            RaiseMoneyOverflow();
        return QVariant::fromValue(rtl::Currency::FromRaw(raw));
    }
    case db::FieldType::DateTime: {
        rtl::TDateTime r;
        if (isText) {
            double d = 0;
            const QByteArray u = s.toUtf8();
            bool read = FastIsoUtf8(u.constData(), int(u.size()), d);
            if (read)
                r = rtl::TDateTime(d);
            else
                read = rtl::TryISOToDateTime(s, r);
            for (const char* f : {"yyyyMMdd", "yyyy/MM/dd", "yyyy/MM/dd HH:mm:ss", "yyyyMMdd HH:mm:ss"}) {
                if (read) break;
                const QDateTime dt = QDateTime::fromString(s, QString::fromLatin1(f));
                if (dt.isValid()) {
                    r = rtl::FromQDateTime(dt);
                    read = true;
                }
            }
            if (!read)
                RaiseSqlError(241, QStringLiteral("Conversion failed when converting date and/or time from character string."),
                              db::ErrorKind::Conversion);
        } else {
            try { r = db::VarToDateTime(v); } catch (const rtl::Exception&) { return fail(); }
        }
        // The server's datetime: 1753-01-01 to 9999-12-31 (before 1899-12-30 the day counts down, its time up).
        const double day = std::trunc(r.Value);
        if (!(day >= FirstServerDay && day <= LastServerDay))
            RaiseSqlError(242, QStringLiteral("The conversion of a %1 data type to a datetime data type resulted in an out-of-range value.")
                                   .arg(isText ? QStringLiteral("nvarchar") : QStringLiteral("datetime2")),
                          db::ErrorKind::Conversion);
        return QVariant::fromValue(r);
    }
    case db::FieldType::Blob:
        return QVariant(db::VarToBytes(v));
    case db::FieldType::Unknown:
        return v;
    default:
        return QVariant(db::VarToString(v));
    }
}

QStringView BareName(QStringView name)
{
    return name.startsWith(QLatin1Char('@')) ? name.mid(1) : name;
}

// Names compare without regard to case; most differ in length, which is cheaper to see.
bool SameName(QStringView a, QStringView b)
{
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

const QVariant* FindNamed(const std::vector<db::CommandParam>& params, QStringView name)
{
    for (const auto& p : params)
        if (SameName(BareName(p.Name), name))
            return &p.Value;
    return nullptr;
}

db::CommandParam* FindCommandParam(std::vector<db::CommandParam>& params, QStringView name)
{
    if (name.startsWith(QLatin1Char('@')) || name.startsWith(QLatin1Char(':')))
        name = name.mid(1);
    for (auto& p : params) {
        QStringView n(p.Name);
        if (n.startsWith(QLatin1Char('@'))) n = n.mid(1);
        if (SameName(n, name))
            return &p;
    }
    return nullptr;
}

} // namespace

void SetScanObserver(ScanObserver observer)
{
    const std::lock_guard lock(ScanObserverMutex);
    ScanObserverSet = bool(observer);
    ScanObserverFn = std::move(observer);
}

void SetWriteObserver(WriteObserver observer)
{
    const std::lock_guard lock(WriteObserverMutex);
    WriteObserverSet = bool(observer);
    WriteObserverFn = std::move(observer);
}

QString InMemoryDatabaseUri(const QString& name) { return QStringLiteral("file:/orvo_%1?vfs=memdb").arg(name); }

QString DatabaseFilePath(const QString& databaseName, const QString& folder)
{
    static const QRegularExpression safe(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_.-]{0,100}$"));
    if (!safe.match(databaseName).hasMatch() || databaseName.contains(QLatin1String("..")))
        RaiseSqlError(911, QStringLiteral("Database '%1' does not exist. Make sure that the name is entered correctly.").arg(databaseName),
                      db::ErrorKind::ObjectNotFound);
    const QString dir = folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) : folder;
    QDir().mkpath(dir);
    ::chmod(QFile::encodeName(dir).constData(), 0700);
    return QDir(dir).filePath(databaseName + QLatin1String(".db"));
}

// ---- generated statements of cached updates

namespace {

void BindCell(sqlite3_stmt* st, int i, const db::RowStore& store, int row, int col)
{
    if (store.IsNull(row, col)) {
        sqlite3_bind_null(st, i);
        return;
    }
    // As BindValue binds the value the store gives for the column's type.
    switch (store.Column(col).Type) {
    case db::FieldType::Integer:
    case db::FieldType::LargeInt:
    case db::FieldType::Boolean:
        sqlite3_bind_int64(st, i, store.Int(row, col));
        return;
    case db::FieldType::Currency:
        sqlite3_bind_double(st, i, rtl::Currency::FromRaw(store.Int(row, col)).ToDouble());
        return;
    case db::FieldType::Float:
        RefuseNonFinite(st, i, store.Double(row, col));
        sqlite3_bind_double(st, i, store.Double(row, col));
        return;
    case db::FieldType::DateTime: {
        // DateTimeToISO's text, without a format pass per row.
        const rtl::TDateTime dt(store.Double(row, col));
        const rtl::TSystemTime t = rtl::DecodeDateTime(dt);
        if (t.Year < 0 || t.Year > 9999 || t.Month < 0 || t.Day < 0 || t.Hour < 0 || t.Minute < 0 || t.Second < 0
            || t.MSec < 0 || t.MSec > 999) {
            const QByteArray u = rtl::DateTimeToISO(dt).toUtf8();
            sqlite3_bind_text(st, i, u.constData(), int(u.size()), SQLITE_TRANSIENT);
            return;
        }
        char b[23];
        WriteDateTimeText({t.Year, t.Month, t.Day, t.Hour, t.Minute, t.Second, t.MSec}, b);
        sqlite3_bind_text(st, i, b, 23, SQLITE_TRANSIENT);
        return;
    }
    case db::FieldType::Blob: {
        const QByteArrayView b = store.Bytes(row, col);
        sqlite3_bind_blob(st, i, b.data(), int(b.size()), SQLITE_STATIC);
        return;
    }
    default: {
        // The store's bytes stay put until the bindings are cleared after the step.
        const QByteArrayView b = store.Bytes(row, col);
        sqlite3_bind_text(st, i, b.data(), int(b.size()), SQLITE_STATIC);
        return;
    }
    }
}

} // namespace

class SqliteSession::PreparedDml final : public db::IPreparedCommand {
public:
    PreparedDml(SqliteSession* s, sqlite3_stmt* st, QString sql, bool isInsert)
        : FSession(s), FStmt(st), FSql(std::move(sql)), FInsert(isInsert)
    {
    }
    ~PreparedDml() override
    {
        if (FSession)
            FSession->Forget(this);
        Detach();
    }
    void Detach()
    {
        sqlite3_finalize(FStmt);
        FStmt = nullptr;
        FSession = nullptr;
    }
    void Execute(const db::RowStore* store, int row, const std::vector<int>& columns, const std::vector<QVariant>& values,
                 db::CommandResult& result) override
    {
        if (!FSession)
            RaiseSqlError(0, QStringLiteral("Connection is closed"), db::ErrorKind::ServerGone);
        StmtGuard guard{FStmt};
        int i = 1;
        if (store)
            for (int c : columns)
                BindCell(FStmt, i++, *store, row, c);
        for (const QVariant& v : values)
            BindValue(FStmt, i++, v);
        FSession->StepDml(FStmt, FInsert, FSql, result);
    }

private:
    SqliteSession* FSession;
    sqlite3_stmt* FStmt;
    QString FSql;
    bool FInsert;
};

// ---- SqliteSession

QVariant SessionScalar(SqliteSession* s, const char* sql);

SqliteSession::SqliteSession(const db::DriverParams& params) : FSpid(NextSpid++)
{
    // The destructor does not run for a constructor that throws.
    try {
        Open(params);
    } catch (...) {
        Close();
        throw;
    }
}

void SqliteSession::Open(const db::DriverParams& params)
{
    const QString name = params.value(QStringLiteral("database"), QStringLiteral("DRMQ"));
    const bool memory = params.value(QStringLiteral("storage")).compare(QLatin1String("memory"), Qt::CaseInsensitive) == 0;
    bool ok = false;
    int busy = params.value(QStringLiteral("busytimeout")).toInt(&ok);
    if (!ok) busy = 5000;
    // SQL Server's HOST_NAME() is the workstation part of the client's "Workstation ID".
    FHostName = params.value(QStringLiteral("workstation")).section(QStringLiteral(" @ "), 0, 0).trimmed();
    if (FHostName.isEmpty())
        FHostName = QSysInfo::machineHostName();

    int rc = sqlite3_open_v2(":memory:", &FDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK)
        RaiseSqlError(4060, QStringLiteral("Cannot open database \"%1\" requested by the login.").arg(name), db::ErrorKind::ServerGone);
    sqlite3_extended_result_codes(FDb, 1);
    sqlite3_busy_timeout(FDb, busy);
    RegisterSqlFunctions(FDb, this);

    QString target;
    if (memory) {
        static const QRegularExpression safe(QStringLiteral("^[A-Za-z0-9_.-]{1,100}$"));
        if (!safe.match(name).hasMatch())
            RaiseSqlError(911, QStringLiteral("Database '%1' does not exist. Make sure that the name is entered correctly.").arg(name),
                          db::ErrorKind::ObjectNotFound);
        target = InMemoryDatabaseUri(name);
    } else {
        target = DatabaseFilePath(name, params.value(QStringLiteral("folder")));
        const QByteArray path = QFile::encodeName(target);
        // Owner-only from the start; SQLite gives its -wal and -shm files the same mode.
        const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd >= 0) {
            ::fchmod(fd, 0600);
            ::close(fd);
        }
    }
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(FDb, "ATTACH DATABASE ? AS dbo", -1, &st, nullptr);
    const QByteArray t = target.toUtf8();
    sqlite3_bind_text(st, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
    rc = sqlite3_step(st);
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        const QString msg = QString::fromUtf8(sqlite3_errmsg(FDb));
        RaiseSqlError(4060, QStringLiteral("Cannot open database \"%1\" requested by the login. %2").arg(name, msg),
                      db::ErrorKind::ServerGone);
    }
    if (!memory) {
        ExecSimple("PRAGMA dbo.journal_mode=WAL");
        ExecSimple("PRAGMA dbo.synchronous=NORMAL");
    }
    ExecSimple("PRAGMA foreign_keys=ON");

    // A file made before the accent-aware text order keeps its text indexes in
    // the old order: rebuild them once, under the write lock.
    if (!memory && SessionScalar(this, "PRAGMA dbo.user_version").toInt() < 1) {
        ExecSimple("BEGIN IMMEDIATE");
        try {
            if (SessionScalar(this, "PRAGMA dbo.user_version").toInt() < 1) {
                ExecSimple("REINDEX ORVO_CI");
                ExecSimple("PRAGMA dbo.user_version = 1");
            }
            ExecSimple("COMMIT");
        } catch (...) {
            sqlite3_exec(FDb, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }

    // A file made before the columns' checks gains them once; a new file has them from its schema scripts.
    if (!memory && SessionScalar(this, "PRAGMA dbo.user_version").toInt() < 2) {
        ExecSimple("BEGIN IMMEDIATE");
        try {
            if (SessionScalar(this, "PRAGMA dbo.user_version").toInt() < 2) {
                AddColumnChecks(TextAndMoneyChecks);
                ExecSimple("PRAGMA dbo.user_version = 2");
            }
            ExecSimple("COMMIT");
        } catch (...) {
            sqlite3_exec(FDb, "PRAGMA writable_schema = OFF", nullptr, nullptr, nullptr);
            sqlite3_exec(FDb, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }

    // A file made before the date checks gains them, its date-times their
    // order and their one stored form. Its rows stay: a date the check would
    // refuse is kept as it is, and refused only when it is written again.
    if (!memory && SessionScalar(this, "PRAGMA dbo.user_version").toInt() < 3) {
        ExecSimple("BEGIN IMMEDIATE");
        try {
            if (SessionScalar(this, "PRAGMA dbo.user_version").toInt() < 3) {
                AddColumnChecks(DateChecks);
                const db::RowStore dates = Query(
                    QStringLiteral("select m.name, c.name from dbo.sqlite_master m, pragma_table_info(m.name, 'dbo') c "
                                   "where m.type = 'table' and m.name not like 'sqlite%' and upper(c.type) = 'DATETIME'"),
                    {});
                for (int r = 0; r < dates.RowCount(); ++r) {
                    const QString table = dates.Value(r, 0).toString(), column = dates.Value(r, 1).toString();
                    ExecSimple(QStringLiteral("UPDATE dbo.\"%1\" SET \"%2\" = orvo_datetime(\"%2\") WHERE orvo_datetime_odd(\"%2\")")
                                   .arg(table, column)
                                   .toUtf8()
                                   .constData());
                }
                ExecSimple("PRAGMA dbo.user_version = 3");
            }
            ExecSimple("COMMIT");
        } catch (...) {
            sqlite3_exec(FDb, "PRAGMA writable_schema = OFF", nullptr, nullptr, nullptr);
            sqlite3_exec(FDb, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }

    // A file made before the numeric checks gains them, and its N texts'
    // checks count UTF-16 units. Its rows stay as they are: a value the new
    // rules refuse is refused only when it is written again.
    if (!memory && SessionScalar(this, "PRAGMA dbo.user_version").toInt() < 4) {
        ExecSimple("BEGIN IMMEDIATE");
        try {
            if (SessionScalar(this, "PRAGMA dbo.user_version").toInt() < 4) {
                AddColumnChecks(NumericChecks);
                ExecSimple("PRAGMA dbo.user_version = 4");
            }
            ExecSimple("COMMIT");
        } catch (...) {
            sqlite3_exec(FDb, "PRAGMA writable_schema = OFF", nullptr, nullptr, nullptr);
            sqlite3_exec(FDb, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }

    // A database without objects gets every registered script; one whose
    // fixed rows were last written by other scripts than those registered now
    // gains the rows it lacks. Both under the write lock, checked again there.
    std::vector<ScriptDef> schema, seed, fixed;
    QString digest;
    {
        auto& r = Registry::Instance();
        std::lock_guard lock(r.Mutex);
        schema = r.Schema;
        seed = r.Seed;
        fixed = r.FixedRows;
        digest = r.FixedRowsDigest;
    }
    const auto isEmpty = [this] { return SessionScalar(this, "select count(*) from dbo.sqlite_master").toInt() == 0; };
    const auto fixedRowsCurrent = [this, &digest] {
        if (SessionScalar(this, "select count(*) from dbo.sqlite_master where type = 'table' and name = 'EngineFixedRows'").toInt() == 0)
            return digest.isEmpty();
        return Query(QStringLiteral("select 1 from dbo.EngineFixedRows where Digest = ?"), {digest}).RowCount() > 0;
    };
    const auto runScripts = [this](const std::vector<ScriptDef>& scripts, const char* kind) {
        for (const ScriptDef& s : scripts) {
            std::vector<db::CommandParam> none;
            db::CommandResult r;
            try {
                ExecuteBatch(s.Sql, none, r);
            } catch (const db::EDatabaseError& e) {
                RaiseSqlError(50000, QStringLiteral("%1 script %2/%3 failed: %4").arg(QLatin1String(kind), s.Module, s.Name, e.Message()));
            }
        }
    };
    const auto writeFixedRows = [&] {
        runScripts(fixed, "Fixed rows");
        ExecSimple("CREATE TABLE IF NOT EXISTS dbo.EngineFixedRows (Digest TEXT NOT NULL)");
        ExecSimple("DELETE FROM dbo.EngineFixedRows");
        // A hex digest; written straight, so the session's last identity stays unset.
        ExecSimple(QStringLiteral("INSERT INTO dbo.EngineFixedRows (Digest) VALUES ('%1')").arg(digest).toUtf8().constData());
    };
    if (isEmpty() || !fixedRowsCurrent()) {
        ExecSimple("BEGIN IMMEDIATE");
        try {
            if (isEmpty()) {
                for (const ScriptDef& s : schema) {
                    char* err = nullptr;
                    const QByteArray ddl = PrepareDdl(s.Sql).toUtf8();
                    if (sqlite3_exec(FDb, ddl.constData(), nullptr, nullptr, &err) != SQLITE_OK) {
                        const QString msg = QString::fromUtf8(err ? err : "");
                        sqlite3_free(err);
                        RaiseSqlError(50000, QStringLiteral("Schema script %1/%2 failed: %3").arg(s.Module, s.Name, msg));
                    }
                }
                // The seed may name fixed rows (the administrators' right).
                writeFixedRows();
                runScripts(seed, "Seed");
            }
            if (!fixedRowsCurrent())
                writeFixedRows();
            ExecSimple("COMMIT");
        } catch (...) {
            sqlite3_exec(FDb, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }
}

void SqliteSession::AddColumnChecks(int checks)
{
    const db::RowStore tables = Query(QStringLiteral("select name, sql from dbo.sqlite_master where type = 'table' and sql is not null "
                                                     "and name not like 'sqlite%'"),
                                      {});
    std::vector<std::pair<QString, QString>> changed;
    // Each new definition is tried on a scratch database first: a definition
    // SQLite could not read back would leave the file unreadable.
    sqlite3* scratch = nullptr;
    sqlite3_open_v2(":memory:", &scratch, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    RegisterSqlFunctions(scratch, this);
    for (int r = 0; r < tables.RowCount(); ++r) {
        const QString sql = tables.Value(r, 1).toString();
        const bool had = checks & DateChecks      ? sql.contains(QLatin1String("orvo_datetime_ok("))
                         : checks & NumericChecks ? sql.contains(QLatin1String("orvo_bad_number("))
                                                  : sql.contains(QLatin1String("orvo_too_long(")) || sql.contains(QLatin1String("orvo_bad_money("));
        QString checked = WithColumnChecks(checks & DateChecks ? WithDateCollation(sql) : sql, checks);
        if (checks & NumericChecks)
            checked = WithTextBytesPrefilters(checked);
        if (checked == sql || had)
            continue;
        if (sqlite3_exec(scratch, checked.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK)
            changed.emplace_back(tables.Value(r, 0).toString(), checked);
    }
    sqlite3_close(scratch);
    if (changed.empty())
        return;
    // The documented way to change constraints in place; the file's format stays as it is.
    const qint64 version = SessionScalar(this, "PRAGMA dbo.schema_version").toLongLong();
    ExecSimple("PRAGMA writable_schema = ON");
    sqlite3_stmt* st = nullptr;
    const char* update = "update dbo.sqlite_master set sql = ? where type = 'table' and name = ?";
    if (sqlite3_prepare_v2(FDb, update, -1, &st, nullptr) != SQLITE_OK)
        RaiseSqlite(FDb, SQLITE_ERROR, QString::fromLatin1(update));
    for (const auto& [name, sql] : changed) {
        const QByteArray s = sql.toUtf8(), n = name.toUtf8();
        sqlite3_bind_text(st, 1, s.constData(), int(s.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, n.constData(), int(n.size()), SQLITE_TRANSIENT);
        const int rc = sqlite3_step(st);
        sqlite3_reset(st);
        if (rc != SQLITE_DONE) {
            sqlite3_finalize(st);
            RaiseSqlite(FDb, rc, QString::fromLatin1(update));
        }
    }
    sqlite3_finalize(st);
    ExecSimple(QStringLiteral("PRAGMA dbo.schema_version = %1").arg(version + 1).toUtf8().constData());
    ExecSimple("PRAGMA writable_schema = OFF");
    FinalizeStatements();
    // The indexes on date-times in their new order, once the new definitions
    // are read (a statement that reads the schema reloads it).
    if (checks & DateChecks) {
        ExecSimple("SELECT count(*) FROM dbo.sqlite_master");
        ExecSimple("REINDEX ORVO_DT");
    }
}

std::vector<WrittenColumn> SqliteSession::TableColumns(const QString& table)
{
    // Remembered while the schema stays as it is.
    const qint64 cookie = SessionScalar(this, "PRAGMA dbo.schema_version").toLongLong();
    if (cookie != FTableColumnsCookie) {
        FTableColumns.clear();
        FTableColumnsCookie = cookie;
    }
    const QString key = table.toLower();
    if (const auto it = FTableColumns.constFind(key); it != FTableColumns.constEnd())
        return it.value();
    std::vector<WrittenColumn>& columns = FTableColumns[key];
    // The statement's declared types, without running it (cheaper than the table_info pragma).
    QString quoted = table;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    const QByteArray sql = QStringLiteral("SELECT * FROM dbo.\"%1\"").arg(quoted).toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(FDb, sql.constData(), int(sql.size()), &st, nullptr) == SQLITE_OK && st) {
        for (int i = 0; i < sqlite3_column_count(st); ++i) {
            const char* type = sqlite3_column_decltype(st, i);
            const bool date = type && qstricmp(type, "DATETIME") == 0;
            columns.push_back({QString::fromUtf8(sqlite3_column_name(st, i)),
                               date ? ValueWrap{QStringLiteral("orvo_datetime("), QStringLiteral(")")} : NumericWrap(NumericTypeOfColumn(type))});
        }
    }
    sqlite3_finalize(st);
    return columns;
}

QString SqliteSession::WithDateForm(const QString& sql)
{
    return RewriteDateWrites(sql, [this](const QString& table) { return TableColumns(table); });
}

SqliteSession::~SqliteSession() { Close(); }

void SqliteSession::FinalizeStatements()
{
    for (auto it = FStatements.begin(); it != FStatements.end(); ++it)
        sqlite3_finalize(it.value());
    FStatements.clear();
    FWritten.clear();
    FColumns.clear();
}

void SqliteSession::Close()
{
    for (PreparedDml* p : std::set<PreparedDml*>(FPrepared))
        p->Detach();
    FPrepared.clear();
    FinalizeStatements();
    for (Savepoint& sp : FSavepoints) {
        sqlite3_finalize(sp.Open);
        sqlite3_finalize(sp.Release);
        sqlite3_finalize(sp.RollbackTo);
    }
    FSavepoints.clear();
    for (sqlite3_stmt** st : {&FBegin, &FBeginImmediate, &FCommit, &FRollback}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
    if (FDb) {
        if (!sqlite3_get_autocommit(FDb))
            sqlite3_exec(FDb, "ROLLBACK", nullptr, nullptr, nullptr);
        // Also frees the scalar functions' user data.
        sqlite3_close_v2(FDb);
        FDb = nullptr;
    }
}

void SqliteSession::RunControl(sqlite3_stmt*& slot, const char* sql, bool raise)
{
    if (!slot) {
        const int rc = sqlite3_prepare_v3(FDb, sql, -1, SQLITE_PREPARE_PERSISTENT, &slot, nullptr);
        if (rc != SQLITE_OK) {
            slot = nullptr;
            if (raise)
                RaiseSqlite(FDb, rc, QString::fromUtf8(sql));
            return;
        }
    }
    StmtGuard guard{slot};
    const int rc = sqlite3_step(slot);
    if (rc != SQLITE_DONE && raise)
        RaiseSqlite(FDb, rc, QString::fromUtf8(sqlite3_sql(slot)));
}

void SqliteSession::RunSavepoint(int depth, SavepointStep step, bool raise)
{
    if (FSavepoints.size() <= std::size_t(depth))
        FSavepoints.resize(std::size_t(depth) + 1);
    Savepoint& s = FSavepoints[std::size_t(depth)];
    sqlite3_stmt*& slot = step == SavepointStep::Open ? s.Open : step == SavepointStep::Release ? s.Release : s.RollbackTo;
    QByteArray sql;
    if (!slot) {
        sql = step == SavepointStep::Open ? "SAVEPOINT " : step == SavepointStep::Release ? "RELEASE " : "ROLLBACK TO ";
        sql += "orvo_p" + QByteArray::number(depth);
    }
    RunControl(slot, sql.constData(), raise);
}

void SqliteSession::ExecSimple(const char* sql)
{
    const int rc = sqlite3_exec(FDb, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        RaiseSqlite(FDb, rc, QString::fromUtf8(sql));
}

sqlite3_stmt* SqliteSession::Prepare(const QString& sql)
{
    const auto it = FStatements.constFind(sql);
    if (it != FStatements.constEnd())
        return it.value();
    sqlite3_stmt* st = nullptr;
    const QByteArray u = WithDateForm(sql).toUtf8();
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v3(FDb, u.constData(), int(u.size()), SQLITE_PREPARE_PERSISTENT, &st, &tail);
    if (rc != SQLITE_OK)
        RaiseSqlite(FDb, rc, sql);
    if (!st)
        RaiseSqlError(102, QStringLiteral("Incorrect syntax near '%1'.").arg(sql.trimmed().left(30)), db::ErrorKind::Syntax);
    if (tail && QByteArray(tail).trimmed().size() > 0 && QByteArray(tail).trimmed() != ";") {
        sqlite3_finalize(st);
        RaiseSqlError(102, QStringLiteral("Incorrect syntax near '%1'.").arg(QString::fromUtf8(tail).trimmed().left(30)),
                      db::ErrorKind::Syntax);
    }
    FStatements.insert(sql, st);
    return st;
}

void SqliteSession::Bind(sqlite3_stmt* st, const QString& sql, const QVariantList& values,
                         const std::function<const QVariant*(QStringView)>& named)
{
    const int count = sqlite3_bind_parameter_count(st);
    int pos = 0;
    for (int i = 1; i <= count; ++i) {
        const char* n = sqlite3_bind_parameter_name(st, i);
        if (!n || n[0] == '?') {
            if (pos < values.size())
                BindValue(st, i, values[pos]);
            ++pos;
            continue;
        }
        // Placeholder names are ASCII: read them without a QString.
        char16_t buffer[64];
        qsizetype length = 0;
        for (const char* c = n + 1; *c && length < 64 && static_cast<unsigned char>(*c) < 0x80; ++c)
            buffer[length++] = char16_t(static_cast<unsigned char>(*c));
        const QString wide = n[1 + length] ? QString::fromUtf8(n + 1) : QString();
        const QStringView name = wide.isNull() ? QStringView(buffer, length) : QStringView(wide);
        const QVariant* v = named ? named(name) : nullptr;
        if (!v) {
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
            db::ErrorItem it;
            it.Code = 137;
            it.Kind = db::ErrorKind::ParamMismatch;
            it.Message = QStringLiteral("Must declare the scalar variable \"@%1\".").arg(name);
            throw db::EDatabaseError(std::vector<db::ErrorItem>{it}, sql);
        }
        BindValue(st, i, *v);
    }
}

namespace {

QString NameOf(const char* utf8) { return utf8 ? QString::fromUtf8(utf8) : QString(); }

} // namespace

const SqliteSession::ColumnCache& SqliteSession::Columns(sqlite3_stmt* st)
{
    // SQLite prepares a statement again after a schema change; its columns may differ then.
    const int reprepared = sqlite3_stmt_status(st, SQLITE_STMTSTATUS_REPREPARE, 0);
    ColumnCache& cache = FColumns[st];
    if (cache.Reprepared == reprepared)
        return cache;
    const int n = sqlite3_column_count(st);
    std::vector<db::ColumnDesc> cols(static_cast<std::size_t>(n));
    std::vector<db::FieldType> castTypes;
    bool castTypesRead = false;
    for (int i = 0; i < n; ++i) {
        db::ColumnDesc& c = cols[std::size_t(i)];
        c.Name = NameOf(sqlite3_column_name(st, i));
        const char* decl = sqlite3_column_decltype(st, i);
        int size = 0, scale = 0;
        c.Type = TypeFromDecl(decl, &size, &scale);
        c.Size = size;
        c.Scale = scale;
        if (!decl) {
            // A computed column: a CAST in the select list names its type.
            if (!castTypesRead) {
                castTypesRead = true;
                const char* text = sqlite3_sql(st);
                if (text && (strcasestr(text, "cast") || strstr(text, "orvo_datetime")))
                    castTypes = CastColumnTypes(QString::fromUtf8(text));
                if (int(castTypes.size()) != n)
                    castTypes.clear();
            }
            if (!castTypes.empty())
                c.Type = castTypes[std::size_t(i)];
        }
        const char* table = sqlite3_column_table_name(st, i);
        c.OriginKnown = true;
        if (table) {
            const char* dbName = sqlite3_column_database_name(st, i);
            const char* origin = sqlite3_column_origin_name(st, i);
            c.OriginTable = NameOf(table);
            c.OriginColumn = NameOf(origin);
            const char* dtype = nullptr;
            const char* coll = nullptr;
            int notNull = 0, pk = 0, autoinc = 0;
            if (sqlite3_table_column_metadata(FDb, dbName, table, origin, &dtype, &coll, &notNull, &pk, &autoinc) == SQLITE_OK) {
                c.InKey = pk != 0;
                c.Nullable = notNull == 0;
                c.AutoInc = autoinc != 0 || (pk && dtype && qstricmp(dtype, "INTEGER") == 0);
            }
        }
    }
    cache.Untyped = std::any_of(cols.begin(), cols.end(), [](const db::ColumnDesc& c) { return c.Type == db::FieldType::Unknown; });
    cache.Columns = std::make_shared<const std::vector<db::ColumnDesc>>(std::move(cols));
    cache.Reprepared = reprepared;
    return cache;
}

db::RowStore SqliteSession::StartResult(sqlite3_stmt* st, const ColumnTypes& types, bool haveRow)
{
    const ColumnCache& cache = Columns(st);
    bool retyped = false;
    for (const auto& t : types)
        for (const db::ColumnDesc& c : *cache.Columns)
            retyped = retyped || t.first.compare(c.Name, Qt::CaseInsensitive) == 0;
    // Every result of the statement shares one list unless its types differ.
    if (!retyped && !cache.Untyped)
        return db::RowStore(cache.Columns);
    std::vector<db::ColumnDesc> cols = *cache.Columns;
    for (int i = 0; i < int(cols.size()); ++i) {
        db::ColumnDesc& c = cols[std::size_t(i)];
        // Types the procedure declares win over the statement's.
        for (const auto& t : types)
            if (t.first.compare(c.Name, Qt::CaseInsensitive) == 0)
                c.Type = t.second;
        if (c.Type == db::FieldType::Unknown) {
            switch (haveRow ? sqlite3_column_type(st, i) : SQLITE_NULL) {
            case SQLITE_INTEGER: {
                const qint64 v = sqlite3_column_int64(st, i);
                c.Type = (v >= INT_MIN && v <= INT_MAX) ? db::FieldType::Integer : db::FieldType::LargeInt;
                break;
            }
            case SQLITE_FLOAT: c.Type = db::FieldType::Float; break;
            case SQLITE_BLOB: c.Type = db::FieldType::Blob; break;
            default: c.Type = db::FieldType::WideString; break;
            }
        }
    }
    return db::RowStore(std::move(cols));
}

void SqliteSession::Fetch(sqlite3_stmt* st, db::RowStore& into, const ColumnTypes&, int maxRows, bool haveFirstRow, int rc)
{
    const int n = into.ColumnCount();
    std::vector<db::FieldType> types(static_cast<std::size_t>(n));
    for (int c = 0; c < n; ++c)
        types[std::size_t(c)] = into.Column(c).Type;
    int rows = 0;
    while (haveFirstRow && (maxRows <= 0 || rows < maxRows)) {
        const int r = into.AppendRow();
        for (int c = 0; c < n; ++c) {
            // One value handle per cell: cheaper than a sqlite3_column_* call per read.
            sqlite3_value* v = sqlite3_column_value(st, c);
            const int ct = sqlite3_value_type(v);
            if (ct == SQLITE_NULL)
                continue;
            switch (types[std::size_t(c)]) {
            case db::FieldType::Integer:
            case db::FieldType::LargeInt:
            case db::FieldType::Boolean:
                into.SetInt(r, c, sqlite3_value_int64(v));
                break;
            case db::FieldType::Currency: {
                std::int64_t raw = 0;
                if (ct == SQLITE_INTEGER) {
                    if (__builtin_mul_overflow(sqlite3_value_int64(v), rtl::Currency::Scale, &raw))
                        RaiseMoneyOverflow();
                } else if (ct != SQLITE_TEXT
                         || !CurrencyRawFromText(reinterpret_cast<const char*>(sqlite3_value_text(v)), sqlite3_value_bytes(v), raw))
                    raw = CurrencyRawFromDouble(sqlite3_value_double(v));
                into.SetInt(r, c, raw);
                break;
            }
            case db::FieldType::Float:
                into.SetDouble(r, c, sqlite3_value_double(v));
                break;
            case db::FieldType::DateTime:
                if (ct == SQLITE_TEXT) {
                    const char* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
                    const int len = sqlite3_value_bytes(v);
                    double d = 0;
                    if (FastIsoUtf8(t, len, d)) {
                        into.SetDouble(r, c, d);
                    } else {
                        rtl::TDateTime dt;
                        if (rtl::TryISOToDateTime(QString::fromUtf8(t, len), dt))
                            into.SetDouble(r, c, dt.Value);
                    }
                } else {
                    into.SetDouble(r, c, sqlite3_value_double(v));
                }
                break;
            case db::FieldType::Blob: {
                const void* b = sqlite3_value_blob(v);
                into.SetBytes(r, c, static_cast<const char*>(b), sqlite3_value_bytes(v));
                break;
            }
            default: {
                const char* t = reinterpret_cast<const char*>(sqlite3_value_text(v));
                into.SetBytes(r, c, t, sqlite3_value_bytes(v));
                break;
            }
            }
        }
        ++rows;
        rc = sqlite3_step(st);
        haveFirstRow = rc == SQLITE_ROW;
    }
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        RaiseSqlite(FDb, rc, QString::fromUtf8(sqlite3_sql(st)));
}

void SqliteSession::NoteIdentity(sqlite3_stmt* st, qint64 before)
{
    if (sqlite3_stmt_readonly(st) || sqlite3_changes64(FDb) <= 0)
        return;
    const qint64 last = sqlite3_last_insert_rowid(FDb);
    const char* sql = sqlite3_sql(st);
    while (sql && *sql && (*sql == ' ' || *sql == '\n' || *sql == '\t' || *sql == '\r')) ++sql;
    if (last != before || (sql && qstrnicmp(sql, "insert", 6) == 0)) {
        FLastIdentity = last;
        FHasIdentity = true;
    }
}

sqlite3_stmt* SqliteSession::PrepareWritten(const QString& sql)
{
    const auto it = FWritten.constFind(sql);
    if (it != FWritten.constEnd())
        return it.value();
    std::vector<QString> tableFunctions;
    const QString rewritten = RewritePlain(sql, tableFunctions);
    // Table functions need a batch to materialise them; run such text as written.
    sqlite3_stmt* st = Prepare(tableFunctions.empty() ? rewritten : sql);
    FWritten.insert(sql, st);
    return st;
}

qint64 SqliteSession::Exec(const QString& sql, const QVariantList& values,
                           const std::function<const QVariant*(QStringView)>& named)
{
    sqlite3_stmt* st = PrepareWritten(sql);
    StmtGuard guard{st};
    Bind(st, sql, values, named);
    NoteWrite(st);
    const qint64 before = sqlite3_last_insert_rowid(FDb);
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {}
    if (rc != SQLITE_DONE)
        RaiseSqlite(FDb, rc, sql);
    NoteIdentity(st, before);
    return sqlite3_stmt_readonly(st) ? 0 : sqlite3_changes64(FDb);
}

db::RowStore SqliteSession::Query(const QString& sql, const QVariantList& values,
                                  const std::function<const QVariant*(QStringView)>& named,
                                  const ColumnTypes& types, int maxRows)
{
    sqlite3_stmt* st = PrepareWritten(sql);
    StmtGuard guard{st};
    Bind(st, sql, values, named);
    NoteWrite(st);
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        RaiseSqlite(FDb, rc, sql);
    db::RowStore rs = StartResult(st, types, rc == SQLITE_ROW);
    if (maxRows <= 0)
        maxRows = FRowCount;
    Fetch(st, rs, types, maxRows, rc == SQLITE_ROW, rc);
    return rs;
}

std::unique_ptr<db::IPreparedCommand> SqliteSession::PrepareCommand(const QString& sql)
{
    sqlite3_stmt* st = nullptr;
    const QByteArray u = WithDateForm(sql).toUtf8();
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v3(FDb, u.constData(), int(u.size()), SQLITE_PREPARE_PERSISTENT, &st, &tail);
    if (rc != SQLITE_OK)
        RaiseSqlite(FDb, rc, sql);
    if (!st || sqlite3_column_count(st) > 0 || (tail && QByteArray(tail).trimmed().size() > 0)) {
        // Not one plain statement: the batch path reads it.
        sqlite3_finalize(st);
        return nullptr;
    }
    const bool isInsert = u.trimmed().left(6).compare("insert", Qt::CaseInsensitive) == 0;
    auto p = std::make_unique<PreparedDml>(this, st, sql, isInsert);
    FPrepared.insert(p.get());
    return p;
}

void SqliteSession::StepDml(sqlite3_stmt* st, bool isInsert, const QString& sql, db::CommandResult& result)
{
    const qint64 before = sqlite3_last_insert_rowid(FDb);
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        if (FTranCount > 0 && sqlite3_get_autocommit(FDb))
            FTranCount = 0;   // SQLite ended the transaction itself
        RaiseSqlite(FDb, rc, sql);
    }
    const qint64 changes = sqlite3_changes64(FDb);
    result.RowsAffected = result.RowsAffected < 0 ? changes : result.RowsAffected + changes;
    if (changes > 0) {
        const qint64 last = sqlite3_last_insert_rowid(FDb);
        if (isInsert || last != before) {
            FLastIdentity = last;
            FHasIdentity = true;
        }
        if (isInsert) {
            result.HasInsertId = true;
            result.LastInsertId = FLastIdentity;
        }
    }
}

QVariant SessionScalar(SqliteSession* s, const char* sql)
{
    const db::RowStore r = s->Query(QString::fromUtf8(sql), {});
    return r.RowCount() > 0 && r.ColumnCount() > 0 ? r.Value(0, 0) : QVariant();
}

// ---- transactions with the server's nesting rules

void SqliteSession::BeginTran()
{
    if (FTranCount == 0 && sqlite3_get_autocommit(FDb))
        RunControl(FBeginImmediate, "BEGIN IMMEDIATE");
    // Inside a procedure the physical transaction is already open; it now
    // belongs to the client's transaction.
    ++FTranCount;
}

void SqliteSession::CommitTran()
{
    if (FTranCount == 0)
        RaiseSqlError(3902, QStringLiteral("The COMMIT TRANSACTION request has no corresponding BEGIN TRANSACTION."));
    if (FTranCount == 1 && !sqlite3_get_autocommit(FDb))
        RunControl(FCommit, "COMMIT");
    --FTranCount;
}

void SqliteSession::RollbackTran()
{
    if (FTranCount == 0)
        RaiseSqlError(3903, QStringLiteral("The ROLLBACK TRANSACTION request has no corresponding BEGIN TRANSACTION."));
    FTranCount = 0;
    if (!sqlite3_get_autocommit(FDb))
        RunControl(FRollback, "ROLLBACK");
}

void SqliteSession::Reset()
{
    if (!sqlite3_get_autocommit(FDb))
        sqlite3_exec(FDb, "ROLLBACK", nullptr, nullptr, nullptr);
    FTranCount = 0;
    FContactId = 0;
    FNoCount = false;
    FRowCount = 0;
    FHasIdentity = false;
    FLastIdentity = 0;
}

// ---- batches

void SqliteSession::ExecuteBatch(const QString& text, std::vector<db::CommandParam>& params, db::CommandResult& result)
{
    if (FProcDepth == 0 && FStatements.size() > 500)
        FinalizeStatements();
    const std::shared_ptr<const Batch> batch = ParseBatch(text);
    CompileWhole(*batch);
    std::vector<db::ErrorItem> ended;   // of statements the batch went on after
    for (const Statement& s : batch->Statements) {
        switch (s.StatementKind) {
        case Statement::SetNoCount: FNoCount = s.BoolValue; break;
        case Statement::SetRowCount:
            if (!s.RowCountParam.isEmpty()) {
                const db::CommandParam* p = FindCommandParam(params, s.RowCountParam);
                FRowCount = p ? int(db::VarToInt64(p->Value)) : 0;
            } else {
                FRowCount = s.RowCountValue;
            }
            break;
        case Statement::WhileTranCommit: while (FTranCount > 0) CommitTran(); break;
        case Statement::WhileTranRollback: if (FTranCount > 0) RollbackTran(); break;
        case Statement::BeginTran: BeginTran(); break;
        case Statement::CommitTran: CommitTran(); break;
        case Statement::RollbackTran: RollbackTran(); break;
        case Statement::Exec: {
            std::vector<db::CommandParam> provided;
            std::vector<db::CommandParam*> targets;
            for (const ExecArg& a : s.Args) {
                db::CommandParam p;
                p.Name = a.Name;
                db::CommandParam* target = nullptr;
                if (a.ValueKind == ExecArg::Param) {
                    target = FindCommandParam(params, a.ParamName);
                    if (target) p.Value = target->Value;
                } else if (a.ValueKind == ExecArg::Default) {
                    p.Direction = db::ParamDirection::Result;   // marks "take the default"
                } else {
                    p.Value = a.Value;
                }
                if (a.Output && p.Direction != db::ParamDirection::Result)
                    p.Direction = db::ParamDirection::InputOutput;
                provided.push_back(std::move(p));
                targets.push_back(a.Output ? target : nullptr);
            }
            db::CommandParam ret;
            ret.Name = QStringLiteral("RETURN_VALUE");
            ret.Direction = db::ParamDirection::Result;
            provided.push_back(ret);
            targets.push_back(s.ReturnParam.isEmpty() ? nullptr : FindCommandParam(params, s.ReturnParam));
            CallProcedure(s.ProcName, provided, result, false);
            for (std::size_t i = 0; i < provided.size(); ++i)
                if (targets[i])
                    targets[i]->Value = provided[i].Value;
            break;
        }
        case Statement::Plain:
            try {
                RunSql(s, params, result);
            } catch (const db::EDatabaseError& e) {
                const bool goOn = EndsOnlyTheStatement(e) && &s != &batch->Statements.back();
                if (ended.empty() && !goOn)
                    throw;
                ended.insert(ended.end(), e.Errors().begin(), e.Errors().end());
                if (!goOn)
                    throw db::EDatabaseError(ended, text);
            }
            break;
        }
    }
    if (!ended.empty())
        throw db::EDatabaseError(ended, text);
}

void SqliteSession::RunSql(const Statement& s, std::vector<db::CommandParam>& params, db::CommandResult& result)
{
    std::vector<QString> temps;
    const QString sql = s.TableFunctions.empty() ? s.Sql : MaterialiseTableFunctions(s, params, temps);
    sqlite3_stmt* st = Prepare(sql);
    StmtGuard guard{st};
    Bind(st, s.Text, {}, [&](QStringView name) { return FindNamed(params, name); });
    const qint64 before = sqlite3_last_insert_rowid(FDb);
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        if (FTranCount > 0 && sqlite3_get_autocommit(FDb))
            FTranCount = 0;   // SQLite ended the transaction itself
        RaiseSqlite(FDb, rc, s.Text);
    }
    if (sqlite3_column_count(st) > 0) {
        db::RowStore rs = StartResult(st, {}, rc == SQLITE_ROW);
        int maxRows = result.MaxRows;
        if (FRowCount > 0 && (maxRows <= 0 || FRowCount < maxRows))
            maxRows = FRowCount;
        Fetch(st, rs, {}, maxRows, rc == SQLITE_ROW, rc);
        result.ResultSets.push_back(std::move(rs));
    } else {
        const qint64 changes = sqlite3_stmt_readonly(st) ? 0 : sqlite3_changes64(FDb);
        result.RowsAffected = result.RowsAffected < 0 ? changes : result.RowsAffected + changes;
        NoteIdentity(st, before);
        if (changes > 0 && FHasIdentity && qstrnicmp(QByteArray(sqlite3_sql(st)).trimmed().constData(), "insert", 6) == 0) {
            result.HasInsertId = true;
            result.LastInsertId = FLastIdentity;
        }
    }
}

QString SqliteSession::MaterialiseTableFunctions(const Statement& s, std::vector<db::CommandParam>& params,
                                                 std::vector<QString>& tempTables)
{
    QString sql = s.Sql;
    for (std::size_t k = 0; k < s.TableFunctions.size(); ++k) {
        const QString token = QStringLiteral("orvo_tvf_%1").arg(k);
        const int at = int(sql.indexOf(token + QLatin1Char('(')));
        const auto fn = FindTableFunction(s.TableFunctions[k]);
        if (at < 0 || !fn)
            RaiseSqlError(208, QStringLiteral("Invalid object name 'dbo.%1'.").arg(s.TableFunctions[k]), db::ErrorKind::ObjectNotFound);
        int i = at + int(token.size()) + 1, depth = 1;
        const int argStart = i;
        bool quoted = false;
        for (; i < sql.size() && depth > 0; ++i) {
            const QChar c = sql[i];
            if (c == QLatin1Char('\'')) quoted = !quoted;
            else if (!quoted && c == QLatin1Char('(')) ++depth;
            else if (!quoted && c == QLatin1Char(')')) --depth;
        }
        const QString argText = sql.mid(argStart, i - 1 - argStart).trimmed();
        QVariantList args;
        if (!argText.isEmpty()) {
            // Arguments are bound values or literals, read as an EXEC's.
            for (const ExecArg& a : ParseBatch(QStringLiteral("exec orvo_tvf ") + argText)->Statements.front().Args) {
                if (a.ValueKind == ExecArg::Param) {
                    const QVariant* v = FindNamed(params, a.ParamName);
                    args << (v ? *v : QVariant());
                } else {
                    args << a.Value;
                }
            }
        }
        db::CommandResult fnResult;
        std::vector<db::CommandParam> noArgs;
        ProcContext ctx(*this, nullptr, noArgs, fnResult);
        fn->Body(ctx, args);
        if (fnResult.ResultSets.empty())
            RaiseSqlError(50000, QStringLiteral("Function dbo.%1 returned no table.").arg(fn->Name));
        const db::RowStore& rs = fnResult.ResultSets.front();
        const QString table = QStringLiteral("orvo_tvf_%1").arg(k);
        ExecSimple(QStringLiteral("DROP TABLE IF EXISTS temp.%1").arg(table).toUtf8().constData());
        QStringList cols, marks;
        for (const db::ColumnDesc& c : rs.Columns()) {
            QString n = c.Name;
            n.replace(QLatin1String("\""), QLatin1String("\"\""));
            cols << QStringLiteral("\"%1\" %2").arg(n, DeclTypeName(c.Type));
            marks << QStringLiteral("?");
        }
        ExecSimple(QStringLiteral("CREATE TEMP TABLE %1 (%2)").arg(table, cols.join(QLatin1String(", "))).toUtf8().constData());
        const QString insert = QStringLiteral("INSERT INTO temp.%1 VALUES (%2)").arg(table, marks.join(QLatin1String(", ")));
        for (int r = 0; r < rs.RowCount(); ++r) {
            QVariantList row;
            for (int c = 0; c < rs.ColumnCount(); ++c)
                row << rs.Value(r, c);
            Exec(insert, row);
        }
        tempTables.push_back(table);
        sql.replace(at, i - at, QStringLiteral("temp.") + table);
    }
    return sql;
}

// ---- procedures

std::vector<db::ProcParamDesc> SqliteSession::Describe(const QString& name)
{
    const ProcedureDef* def = FindProcedure(name);
    if (!def)
        RaiseSqlError(2812, QStringLiteral("Could not find stored procedure '%1'.").arg(DisplayName(name)), db::ErrorKind::ObjectNotFound);
    std::vector<db::ProcParamDesc> r;
    r.push_back({QStringLiteral("@RETURN_VALUE"), db::FieldType::Integer, db::ParamDirection::Result, 0, false});
    for (const ProcParam& p : def->Params)
        r.push_back({p.Name, p.Type, p.Direction, p.Size, p.HasDefault});
    return r;
}

const ProcedureDef* SqliteSession::Procedure(const QString& nameAsWritten)
{
    const unsigned generation = Registry::Instance().ProcedureGeneration.load(std::memory_order_acquire);
    if (generation != FProcedureGeneration || FProcedures.size() > 1000) {
        FProcedures.clear();
        FProcedureGeneration = generation;
    }
    const auto it = FProcedures.constFind(nameAsWritten);
    if (it != FProcedures.constEnd())
        return it.value();
    const ProcedureDef* def = FindProcedure(nameAsWritten);
    if (def)
        FProcedures.insert(nameAsWritten, def);
    return def;
}

void SqliteSession::CallProcedure(const QString& nameAsWritten, std::vector<db::CommandParam>& args,
                                  db::CommandResult& result, bool rpc)
{
    const ProcedureDef* def = Procedure(nameAsWritten);
    if (!def)
        RaiseSqlError(2812, QStringLiteral("Could not find stored procedure '%1'.").arg(DisplayName(nameAsWritten)),
                      db::ErrorKind::ObjectNotFound, 16, 62);
    const std::size_t n = def->Params.size();
    std::vector<db::CommandParam> call;
    call.reserve(n + 1);                 // and the return value
    call.resize(n);
    QVarLengthArray<int, 16> source(qsizetype(n), -1);      // index into args
    QVarLengthArray<bool, 16> useDefault(qsizetype(n), false);
    int returnArg = -1;
    std::size_t positional = 0;
    for (std::size_t a = 0; a < args.size(); ++a) {
        const db::CommandParam& given = args[a];
        QStringView gname(given.Name);
        if (gname.startsWith(QLatin1Char('@'))) gname = gname.mid(1);
        if (given.Direction == db::ParamDirection::Result && SameName(gname, u"RETURN_VALUE")) {
            returnArg = int(a);
            continue;
        }
        std::size_t idx = n;
        if (gname.isEmpty()) {
            if (positional >= n)
                RaiseSqlError(8144, QStringLiteral("Procedure or function %1 has too many arguments specified.").arg(def->Name),
                              db::ErrorKind::ParamMismatch, 16, 2, def->Name);
            idx = positional++;
        } else {
            for (std::size_t i = 0; i < n; ++i)
                if (SameName(QStringView(def->Params[i].Name).mid(1), gname)) { idx = i; break; }
            if (idx == n) {
                if (rpc && (given.Direction == db::ParamDirection::Input) && db::VarIsNull(given.Value))
                    continue;   // an unset parameter the client declared itself
                RaiseSqlError(8145, QStringLiteral("@%1 is not a parameter for procedure %2.").arg(gname.toString(), def->Name),
                              db::ErrorKind::ParamMismatch, 16, 2, def->Name);
            }
        }
        source[idx] = int(a);
        useDefault[idx] = !rpc && given.Direction == db::ParamDirection::Result;
    }
    auto fillCall = [&] {
        for (std::size_t i = 0; i < n; ++i) {
            const ProcParam& p = def->Params[i];
            call[i].Name = p.Name;   // with '@': lookups ignore it
            call[i].Type = p.Type;
            call[i].Direction = p.Direction;
            call[i].Size = p.Size;
            if (source[i] < 0 || useDefault[i]) {
                if (!p.HasDefault)
                    RaiseSqlError(201, QStringLiteral("Procedure or function '%1' expects parameter '%2', which was not supplied.")
                                           .arg(def->Name, p.Name),
                                  db::ErrorKind::ParamMismatch, 16, 4, def->Name);
                call[i].Value = p.Default;
            } else {
                call[i].Value = ConvertArg(args[std::size_t(source[i])].Value, p.Type);
                // As the server does, text longer than a sized parameter is cut to its size.
                if (p.Size > 0 && (p.Type == db::FieldType::String || p.Type == db::FieldType::WideString)
                    && call[i].Value.metaType().id() == QMetaType::QString) {
                    const QString& text = *static_cast<const QString*>(call[i].Value.constData());
                    if (text.size() > p.Size)
                        call[i].Value = text.left(p.Size);
                }
            }
        }
    };
    fillCall();

    // Each call is atomic: a failing procedure leaves nothing half-written
    // and the transaction count as it was.
    const bool own = sqlite3_get_autocommit(FDb) != 0;
    const int tranBefore = FTranCount;
    const std::size_t resultSetsBefore = result.ResultSets.size();
    const qint64 identityBefore = FLastIdentity;
    const bool hasIdentityBefore = FHasIdentity;
    const int depth = FProcDepth;
    // The procedure's own transaction starts deferred, so that reading
    // procedures never wait for a writer. One that then writes after another
    // connection committed cannot: its snapshot is stale, and SQLite refuses
    // at once instead of waiting. Such a call runs once more with the write
    // lock taken first, which waits within the busy time-out. Nothing has
    // reached the client yet: results go back when the call returns.
    bool immediate = false;
    auto undo = [&] {
        --FProcDepth;
        if (!sqlite3_get_autocommit(FDb)) {
            if (own) {
                RunControl(FRollback, "ROLLBACK", false);
            } else {
                RunSavepoint(depth, SavepointStep::RollbackTo, false);
                RunSavepoint(depth, SavepointStep::Release, false);
            }
        }
        FTranCount = sqlite3_get_autocommit(FDb) ? 0 : tranBefore;
    };
    int returnValue = 0;
    for (;;) {
        if (!own)
            RunSavepoint(depth, SavepointStep::Open, true);
        else if (immediate)
            RunControl(FBeginImmediate, "BEGIN IMMEDIATE");
        else
            RunControl(FBegin, "BEGIN");
        ++FProcDepth;
        try {
            ProcContext ctx(*this, def, call, result);
            db::CommandParam rv;
            rv.Name = QStringLiteral("RETURN_VALUE");
            rv.Direction = db::ParamDirection::Result;
            rv.Value = 0;
            call.push_back(rv);
            def->Body(ctx);
            const QVariant& rvValue = call.back().Value;
            returnValue = rvValue.metaType().id() == QMetaType::Int ? *static_cast<const int*>(rvValue.constData())
                                                                   : int(db::VarToInt64(rvValue));
            call.pop_back();
        } catch (const db::EDatabaseError& e) {
            undo();
            if (!own || immediate || e.ErrorCode() != 1222 || !sqlite3_get_autocommit(FDb))
                throw;
            immediate = true;
            result.ResultSets.resize(resultSetsBefore);
            FLastIdentity = identityBefore;
            FHasIdentity = hasIdentityBefore;
            call.resize(n);
            fillCall();
            continue;
        } catch (...) {
            undo();
            throw;
        }
        break;
    }
    --FProcDepth;
    if (!sqlite3_get_autocommit(FDb) && !(own && FTranCount > 0)) {
        if (!own) {
            RunSavepoint(depth, SavepointStep::Release, false);
        } else {
            // A failed commit is the call's failure.
            try {
                RunControl(FCommit, "COMMIT");
            } catch (...) {
                if (!sqlite3_get_autocommit(FDb))
                    RunControl(FRollback, "ROLLBACK", false);
                throw;
            }
        }
    }
    if (FTranCount > 0 && sqlite3_get_autocommit(FDb))
        FTranCount = 0;

    for (std::size_t i = 0; i < n; ++i)
        if (source[i] >= 0 && def->Params[i].Direction != db::ParamDirection::Input) {
            db::CommandParam& target = args[std::size_t(source[i])];
            if (rpc ? target.Direction != db::ParamDirection::Input : target.Direction == db::ParamDirection::InputOutput)
                target.Value = call[i].Value;
        }
    if (returnArg >= 0)
        args[std::size_t(returnArg)].Value = returnValue;
}

// ---- ProcContext

ProcContext::ProcContext(Session& session, const ProcedureDef* def, std::vector<db::CommandParam>& args,
                         db::CommandResult& result)
    : FSession(session), FDef(def), FArgs(args), FResult(result)
{
}

QString ProcContext::ProcName() const { return FDef ? FDef->Name : QString(); }

int ProcContext::ArgIndex(const QString& name) const
{
    QStringView n(name);
    if (n.startsWith(QLatin1Char('@'))) n = n.mid(1);
    for (std::size_t i = 0; i < FArgs.size(); ++i)
        if (SameName(BareName(FArgs[i].Name), n))
            return int(i);
    return -1;
}

bool ProcContext::Has(const QString& name) const { return ArgIndex(name) >= 0; }

QVariant ProcContext::Arg(const QString& name) const
{
    const int i = ArgIndex(name);
    if (i < 0)
        RaiseSqlError(137, QStringLiteral("Must declare the scalar variable \"@%1\".").arg(QString(name).remove(QLatin1Char('@'))));
    return FArgs[std::size_t(i)].Value;
}

bool ProcContext::IsNull(const QString& name) const { return db::VarIsNull(Arg(name)); }
int ProcContext::ArgInt(const QString& name) const { return int(db::VarToInt64(Arg(name))); }
qint64 ProcContext::ArgInt64(const QString& name) const { return db::VarToInt64(Arg(name)); }
double ProcContext::ArgFloat(const QString& name) const { return db::VarToDouble(Arg(name)); }
rtl::Currency ProcContext::ArgCurr(const QString& name) const { return db::VarToCurrency(Arg(name)); }
bool ProcContext::ArgBool(const QString& name) const { return db::VarToBool(Arg(name)); }
QString ProcContext::ArgStr(const QString& name) const { return db::VarToString(Arg(name)); }
rtl::TDateTime ProcContext::ArgDate(const QString& name) const { return db::VarToDateTime(Arg(name)); }

void ProcContext::SetOutput(const QString& name, const QVariant& value)
{
    const int i = ArgIndex(name);
    if (i < 0)
        RaiseSqlError(137, QStringLiteral("Must declare the scalar variable \"@%1\".").arg(QString(name).remove(QLatin1Char('@'))));
    FArgs[std::size_t(i)].Value = value;
}

void ProcContext::SetReturnValue(int value)
{
    const int i = ArgIndex(QStringLiteral("RETURN_VALUE"));
    if (i >= 0)
        FArgs[std::size_t(i)].Value = value;
}

qint64 ProcContext::Exec(const QString& sql, const QVariantList& values)
{
    return FSession.Exec(sql, values, [this](QStringView n) { return FindNamed(FArgs, n); });
}

QVariant ProcContext::Scalar(const QString& sql, const QVariantList& values)
{
    const db::RowStore r = FSession.Query(sql, values, [this](QStringView n) { return FindNamed(FArgs, n); }, {}, 1);
    return r.RowCount() > 0 && r.ColumnCount() > 0 ? r.Value(0, 0) : QVariant();
}

db::RowStore ProcContext::Query(const QString& sql, const QVariantList& values, const ColumnTypes& types)
{
    return FSession.Query(sql, values, [this](QStringView n) { return FindNamed(FArgs, n); }, types, 0);
}

db::RowStore& ProcContext::Select(const QString& sql, const QVariantList& values, const ColumnTypes& types)
{
    FResult.ResultSets.push_back(Query(sql, values, types));
    return FResult.ResultSets.back();
}

db::RowStore& ProcContext::AddResultSet(std::vector<db::ColumnDesc> columns)
{
    FResult.ResultSets.emplace_back(std::move(columns));
    return FResult.ResultSets.back();
}

qint64 ProcContext::LastIdentity() const { return FSession.LastIdentity(); }

void ProcContext::RaiseError(const QString& message, int number, int severity, int state)
{
    RaiseSqlError(number, message, db::ErrorKind::ServerRaised, severity, state, ProcName());
}

} // namespace dbengine
