/*
 * Carries out a client's commands on SQLite as a SQL Server session would. The connection's main
 * database is an empty one in memory; the real one is attached under the name dbo, so server-style
 * table names resolve. A batch is parsed into statements; a plain one is rewritten, prepared once,
 * bound, stepped and fetched, while an EXEC goes to CallProcedure, whose body comes back through
 * Query and Exec. The session shares its transaction count, row limit, last identity and statement
 * caches among these paths. Statements must be finalised before the connection closes, and the
 * caches are emptied only between batches or on closing.
 */
#include "EngineInternal.h"
#include "EmbeddedDriver.h"
#include "SessionParts.h"
#include "platform/data/Variants.h"
#include <QDir>
#include <QSet>
#include <QFile>
#include <QSysInfo>
#include <QVarLengthArray>
#include <algorithm>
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

// Atomic, so that sessions opened at the same time on different threads get different numbers; the
// first one gets 51.
std::atomic<int> NextSpid{51};

std::mutex ScanObserverMutex;
ScanObserver ScanObserverFn;
// Mirrors whether the function is set, so that a statement without an observer costs one atomic
// read and no lock. The function itself is tested again under the mutex, which is why a relaxed
// read will do.
std::atomic<bool> ScanObserverSet{false};

// Hands the statement's scan counts to the observer and starts them again.
void NoteScans(sqlite3_stmt* s)
{
    if (!ScanObserverSet.load(std::memory_order_relaxed))
        return;
    // The last argument sets the counter back to zero, so each report covers one run of a cached
    // statement and not its whole life.
    const int scans = sqlite3_stmt_status(s, SQLITE_STMTSTATUS_FULLSCAN_STEP, 1);
    const int autoIndex = sqlite3_stmt_status(s, SQLITE_STMTSTATUS_AUTOINDEX, 1);
    if (scans == 0 && autoIndex == 0)
        return;
    // The observer is called with this mutex held. It must not set an observer itself, nor run SQL
    // that scans, as either would lock the same mutex again.
    const std::lock_guard lock(ScanObserverMutex);
    if (!ScanObserverFn)
        return;
    // The text with its bound values, so that the report shows the look-up.
    char* expanded = sqlite3_expanded_sql(s);
    // Expanding the text can fail and give null; the statement's own text with its placeholders is
    // used then, and freeing null does nothing.
    ScanObserverFn(QString::fromUtf8(expanded ? expanded : sqlite3_sql(s)), scans, autoIndex);
    sqlite3_free(expanded);
}

std::mutex WriteObserverMutex;
WriteObserver WriteObserverFn;
std::atomic<bool> WriteObserverSet{false};

// Exec and Query call this after binding and before stepping, so the observer also hears of a
// write that then fails. It gets the text with placeholders, not the values.
void NoteWrite(sqlite3_stmt* s)
{
    if (!WriteObserverSet.load(std::memory_order_relaxed) || sqlite3_stmt_readonly(s))
        return;
    const std::lock_guard lock(WriteObserverMutex);
    if (WriteObserverFn)
        WriteObserverFn(QString::fromUtf8(sqlite3_sql(s)));
}

// Makes a cached statement ready for its next use on every way out, exceptions included. A
// statement left unreset would keep its read open, and old bindings would show up where Bind
// leaves a placeholder without a value.
struct StmtGuard {
    sqlite3_stmt* S;
    ~StmtGuard()
    {
        // Comes first: the report expands the bound values, which are gone after the clearing
        // below.
        NoteScans(S);
        sqlite3_reset(S);
        sqlite3_clear_bindings(S);
    }
};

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

// With this VFS a name that starts with a slash is shared by the connections of the process, so
// sessions that use the same name see the same data. It lasts as long as one of them is open.
QString InMemoryDatabaseUri(const QString& name) { return QStringLiteral("file:/orvo_%1?vfs=memdb").arg(name); }

QString DatabaseFilePath(const QString& databaseName, const QString& folder)
{
    // The name becomes part of a path. It may hold 1 to 101 characters, no slash, and no dot or
    // dash at its start, so "../x" gets the same error 911 as a database that does not exist.
    static const QRegularExpression safe(QStringLiteral("^[A-Za-z0-9_][A-Za-z0-9_.-]{0,100}$"));
    if (!safe.match(databaseName).hasMatch() || databaseName.contains(QLatin1String("..")))
        RaiseSqlError(911, QStringLiteral("Database '%1' does not exist. Make sure that the name is entered correctly.").arg(databaseName),
                      db::ErrorKind::ObjectNotFound);
    const QString dir = folder.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) : folder;
    // Creates missing parents and leaves an existing folder in place. The mode set next applies to
    // that folder too, so a shared folder passed in becomes the owner's alone.
    QDir().mkpath(dir);
    ::chmod(QFile::encodeName(dir).constData(), 0700);
    return QDir(dir).filePath(databaseName + QLatin1String(".db"));
}

// ---- generated statements of cached updates

class SqliteSession::PreparedDml final : public db::IPreparedCommand {
public:
    // Takes over the statement; from here on Detach is what finalises it.
    PreparedDml(SqliteSession* s, sqlite3_stmt* st, QString sql, bool isInsert)
        : FSession(s), FStmt(st), FSql(std::move(sql)), FInsert(isInsert)
    {
    }
    // FSession is null when the session closed first; otherwise the session must forget this
    // object, or its Close would later call a dead one.
    ~PreparedDml() override
    {
        if (FSession)
            FSession->Forget(this);
        Detach();
    }
    // Called by the session's Close as well as by the destructor. The second call finds a null
    // statement, for which finalising does nothing.
    void Detach()
    {
        sqlite3_finalize(FStmt);
        FStmt = nullptr;
        FSession = nullptr;
    }
    void Execute(const db::RowStore* store, int row, const std::vector<int>& columns, const std::vector<QVariant>& values,
                 db::CommandResult& result) override
    {
        // The caller can own this command longer than the session lives; after Detach there is no
        // statement left to run.
        if (!FSession)
            RaiseSqlError(0, QStringLiteral("Connection is closed"), db::ErrorKind::ServerGone);
        StmtGuard guard{FStmt};
        // SQLite numbers parameters from 1. The row's cells come first, in the order of `columns`,
        // then the loose values: two columns and one value fill 1, 2 and 3, and the SQL must place
        // its markers in that order.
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
        // Close copes with a half-opened session, because each handle it releases may still be
        // null.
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
    // A missing or non-numeric setting gives 5000 milliseconds, while a given 0 stays 0 and means
    // not waiting at all.
    if (!ok) busy = 5000;
    // SQL Server's HOST_NAME() is the workstation part of the client's "Workstation ID".
    FHostName = params.value(QStringLiteral("workstation")).section(QStringLiteral(" @ "), 0, 0).trimmed();
    // The text before the first " @ " counts: "PC7 @ Sales" gives "PC7". When nothing is left, the
    // machine's own name stands in.
    if (FHostName.isEmpty())
        FHostName = QSysInfo::machineHostName();

    // URI names are switched on because ATTACH gets "file:/...?vfs=memdb" for a database in
    // memory. NOMUTEX means that one thread at a time may use the session. Even a failed open can
    // leave a handle, which the constructor's Close releases.
    int rc = sqlite3_open_v2(":memory:", &FDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK)
        RaiseSqlError(4060, QStringLiteral("Cannot open database \"%1\" requested by the login.").arg(name), db::ErrorKind::ServerGone);
    sqlite3_extended_result_codes(FDb, 1);
    sqlite3_busy_timeout(FDb, busy);
    // Has to precede work on the tables: the checks that ColumnCheck writes into them call orvo_
    // functions, which belong to the connection and not to the file.
    RegisterSqlFunctions(FDb, this);

    QString target;
    if (memory) {
        // This name goes into a URI, so characters with a meaning there, such as "?", "&" or "%",
        // are refused.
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
    // The path is bound and not pasted in, so a quote in a folder's name needs no escaping. Should
    // the prepare fail, st stays null, and stepping null does not give SQLITE_DONE, which leads to
    // the same error branch.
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
        // In WAL mode readers and the writer do not block each other. With synchronous NORMAL a
        // power cut may lose the latest commits, but it does not damage the file. The journal mode
        // cannot be changed inside a transaction, hence its place before the scripts.
        ExecSimple("PRAGMA dbo.journal_mode=WAL");
        ExecSimple("PRAGMA dbo.synchronous=NORMAL");
    }
    ExecSimple("PRAGMA foreign_keys=ON");

    if (!memory)
        UpgradeFile();

    // A database without objects gets every registered script; one whose
    // fixed rows were last written by other scripts than those registered now
    // gains the rows it lacks. Both under the write lock, checked again there.
    std::vector<ScriptDef> schema, seed, fixed;
    // The scripts are copied under the registry's lock and run without it: a script that executes
    // a procedure looks it up in the registry and takes that same lock.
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
    // Without the marker table the rows are current only if no fixed-rows script is registered,
    // that is, if the digest is empty. With it, the stored digest must equal the registered one.
    const auto fixedRowsCurrent = [this, &digest] {
        if (SessionScalar(this, "select count(*) from dbo.sqlite_master where type = 'table' and name = 'EngineFixedRows'").toInt() == 0)
            return digest.isEmpty();
        return Query(QStringLiteral("select 1 from dbo.EngineFixedRows where Digest = ?"), {digest}).RowCount() > 0;
    };
    // Names the script in the error: the original message comes after the kind, the module and the
    // script's name, under number 50000.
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
    // Runs all fixed-rows scripts, also on a database that has some of the rows already, so each
    // script must cope with rows that exist. The marker table is emptied first and so keeps a
    // single digest.
    const auto writeFixedRows = [&] {
        runScripts(fixed, "Fixed rows");
        ExecSimple("CREATE TABLE IF NOT EXISTS dbo.EngineFixedRows (Digest TEXT NOT NULL)");
        ExecSimple("DELETE FROM dbo.EngineFixedRows");
        // A hex digest; written straight, so the session's last identity stays unset.
        ExecSimple(QStringLiteral("INSERT INTO dbo.EngineFixedRows (Digest) VALUES ('%1')").arg(digest).toUtf8().constData());
    };
    // Asked first without a lock, so that opening a finished database does not wait for a writer.
    // Another session may fill the database between this test and BEGIN IMMEDIATE, which is why
    // both questions are asked again inside.
    if (isEmpty() || !fixedRowsCurrent()) {
        ExecSimple("BEGIN IMMEDIATE");
        try {
            if (isEmpty()) {
                for (const ScriptDef& s : schema) {
                    char* err = nullptr;
                    // Schema text runs straight through sqlite3_exec, which takes several
                    // statements at once, while seeds and fixed rows go through ExecuteBatch and
                    // may use the server's syntax.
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
            // Serves a database that has its objects but was written with other fixed-rows
            // scripts: they run again and the new digest is stored.
            if (!fixedRowsCurrent())
                writeFixedRows();
            ExecSimple("COMMIT");
        } catch (...) {
            // The result is ignored, so that the caller sees the error that stopped the scripts
            // and not one from the rollback.
            sqlite3_exec(FDb, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }
}


// The schema's version, read without the front end (whose rewrites ask for it).
qint64 SqliteSession::SchemaCookie()
{
    // Prepared on first use and kept, since several look-ups ask for it. SQLite raises this number
    // with each schema change, whichever connection makes it; -1 stands for a failed read.
    if (!FSchemaVersion && sqlite3_prepare_v3(FDb, "PRAGMA dbo.schema_version", -1, SQLITE_PREPARE_PERSISTENT, &FSchemaVersion, nullptr) != SQLITE_OK) {
        sqlite3_finalize(FSchemaVersion);
        FSchemaVersion = nullptr;
        return -1;
    }
    const qint64 cookie = sqlite3_step(FSchemaVersion) == SQLITE_ROW ? sqlite3_column_int64(FSchemaVersion, 0) : -1;
    sqlite3_reset(FSchemaVersion);
    return cookie;
}

std::vector<WrittenColumn> SqliteSession::TableColumns(const QString& table)
{
    // Remembered while the schema stays as it is.
    const qint64 cookie = SchemaCookie();
    // FTables and FTableColumns share this one cookie, so they are dropped together. FTables stays
    // empty here, which tells DateColumnsOf to load it again.
    if (cookie != FTableColumnsCookie) {
        FTables.clear();
        FTableColumns.clear();
        FTableColumnsCookie = cookie;
    }
    const QString key = table.toLower();
    if (const auto it = FTableColumns.constFind(key); it != FTableColumns.constEnd())
        return it.value();
    // The entry is created before the table is looked up, so an unknown name is remembered as a
    // table without columns until the schema changes.
    std::vector<WrittenColumn>& columns = FTableColumns[key];
    // The statement's declared types, without running it (cheaper than the table_info pragma).
    QString quoted = table;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    const QByteArray sql = QStringLiteral("SELECT * FROM dbo.\"%1\"").arg(quoted).toUtf8();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(FDb, sql.constData(), int(sql.size()), &st, nullptr) == SQLITE_OK && st) {
        for (int i = 0; i < sqlite3_column_count(st); ++i) {
            const char* type = sqlite3_column_decltype(st, i);
            // The declared type is null for a computed column of a view, so it is tested before
            // the comparison. A date column's values are wrapped as orvo_datetime(...), others as
            // their numeric type asks.
            const bool date = type && qstricmp(type, "DATETIME") == 0;
            columns.push_back({QString::fromUtf8(sqlite3_column_name(st, i)),
                               date ? ValueWrap{QStringLiteral("orvo_datetime("), QStringLiteral(")")} : NumericWrap(NumericTypeOfColumn(type)), date});
        }
    }
    sqlite3_finalize(st);
    return columns;
}

// Returns a test for names that are date columns in the tables this statement mentions, or an
// empty function if there are none, which lets the caller skip the rewrite.
std::function<bool(const QString&)> SqliteSession::DateColumnsOf(const QString& masked)
{
    const qint64 cookie = SchemaCookie();
    // An empty FTables also means reload, because TableColumns may have cleared it and stored the
    // new cookie already.
    if (cookie != FTableColumnsCookie || FTables.isEmpty()) {
        FTableColumns.clear();
        FTables.clear();
        FTableColumnsCookie = cookie;
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(FDb, "select name from dbo.sqlite_master where type in ('table', 'view')", -1, &st, nullptr) == SQLITE_OK)
            while (sqlite3_step(st) == SQLITE_ROW)
                FTables.insert(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))).toLower(), true);
        sqlite3_finalize(st);
    }
    // The tables are the statement's words that name one.
    QSet<QString> dated, other;
    const int n = int(masked.size());
    char16_t buffer[128];
    for (int i = 0; i < n;) {
        const QChar c = masked[i];
        if (c.isDigit()) {
            // A number is no name, nor is what follows its first digit.
            while (i < n && (masked[i].isLetterOrNumber() || masked[i] == QLatin1Char('_'))) ++i;
            continue;
        }
        if (!(c.isLetter() || c == QLatin1Char('_'))) {
            ++i;
            continue;
        }
        const int start = i;
        while (i < n && (masked[i].isLetterOrNumber() || masked[i] == QLatin1Char('_'))) ++i;
        // A longer word does not fit the buffer and is passed over, so a table with such a name
        // adds no columns here.
        if (i - start > 128)
            continue;
        for (int k = start; k < i; ++k)
            buffer[k - start] = masked[k].toLower().unicode();
        // The word looked up in place, without a copy of its own.
        const QString word = QString::fromRawData(reinterpret_cast<const QChar*>(buffer), i - start);
        if (!FTables.contains(word))
            continue;
        // A real copy is passed because `word` only points into the buffer, which the next word
        // overwrites. TableColumns keeps its lower-case key, and for a name already in lower case
        // that key could share this same memory.
        for (const WrittenColumn& column : TableColumns(QString(word.constData(), word.size())))
            (column.Date ? dated : other).insert(column.Name.toLower());
    }
    // A name that is a date in one of the tables and something else in another is ambiguous and is
    // left out: with Made as datetime in A and as text in B, Made is not rewritten.
    for (const QString& c : other)
        dated.remove(c);
    if (dated.isEmpty())
        return {};
    // Holds its own copy of the set, so it can be used after this function has returned.
    return [dated](const QString& name) { return dated.contains(name.toLower()); };
}

namespace {

// The rewrites are the statement's and its schema's alone; a fresh database per
// load (the sample's, the tests') would redo every statement's otherwise.
struct SharedRewrites {
    // Guards both maps; sessions on different threads share them.
    std::mutex Mutex;
    QHash<QByteArray, int> Schemas;           // dbo's objects' text -> key
    QHash<int, QHash<QString, QString>> Texts;  // key -> statement -> rewritten
};

SharedRewrites& Rewrites()
{
    static SharedRewrites r;
    return r;
}

// When a limit is reached the map is emptied as a whole instead of dropping single entries. The
// second limit applies to each schema separately.
constexpr int MaxSharedSchemas = 16, MaxSharedTexts = 20000;

} // namespace

// Gives equal schemas one number, whichever database they are in. The cookie alone would not do,
// since two different databases can have the same cookie; it only spares this session from reading
// the schema text again.
int SqliteSession::SchemaKey()
{
    const qint64 cookie = SchemaCookie();
    if (cookie == FSchemaKeyCookie && FSchemaKeyValue >= 0)
        return FSchemaKeyValue;
    QByteArray text;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(FDb, "select type, name, tbl_name, sql from dbo.sqlite_master order by rowid", -1, &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return -1;
    }
    while (sqlite3_step(st) == SQLITE_ROW)
        for (int c = 0; c < 4; ++c) {
            // Each field is followed by a zero byte to keep the borders apart. The sql column is
            // NULL for SQLite's automatic indexes and adds nothing but that byte.
            text.append(reinterpret_cast<const char*>(sqlite3_column_text(st, c)), sqlite3_column_bytes(st, c));
            text.append('\0');
        }
    sqlite3_finalize(st);
    SharedRewrites& r = Rewrites();
    std::lock_guard lock(r.Mutex);
    auto it = r.Schemas.constFind(text);
    if (it == r.Schemas.constEnd()) {
        if (r.Schemas.size() >= MaxSharedSchemas) {
            // Both maps go together, as the texts are filed under the schemas' keys. The counter
            // below runs on, so a dropped key is not given to another schema; a session still
            // holding one merely finds no stored text.
            r.Schemas.clear();
            r.Texts.clear();
        }
        static int next = 0;
        it = r.Schemas.insert(text, next++);
    }
    FSchemaKeyCookie = cookie;
    FSchemaKeyValue = it.value();
    return FSchemaKeyValue;
}

QString SqliteSession::WithDateForm(const QString& sql)
{
    // A negative key means that the schema could not be read; the statement is rewritten then
    // without being shared.
    const int key = SchemaKey();
    if (key < 0)
        return RewriteForStorage(sql);
    SharedRewrites& r = Rewrites();
    {
        std::lock_guard lock(r.Mutex);
        const auto texts = r.Texts.constFind(key);
        if (texts != r.Texts.constEnd())
            if (const auto it = texts->constFind(sql); it != texts->constEnd())
                return it.value();
    }
    // Done without the lock, since the rewrite reads the database. Two sessions may rewrite the
    // same text at once; one result then simply replaces the other.
    const QString out = RewriteForStorage(sql);
    std::lock_guard lock(r.Mutex);
    // Another session may have dropped the key meanwhile: only a current one is filled.
    if (std::find(r.Schemas.cbegin(), r.Schemas.cend(), key) != r.Schemas.cend()) {
        QHash<QString, QString>& texts = r.Texts[key];
        if (texts.size() >= MaxSharedTexts)
            texts.clear();
        texts.insert(sql, out);
    }
    return out;
}

// Two passes: first the date expressions that are read or compared, then the values written into
// columns. The first is skipped for a plain "insert ... values (...)", the second runs for every
// statement.
QString SqliteSession::RewriteForStorage(const QString& sql)
{
    QString out = sql;
    const QString masked = MaskedSql(sql);
    // An INSERT's VALUES name no column: only its SELECT or its upsert could hold a date-time expression.
    const QStringView head = QStringView(masked).trimmed().left(7);
    const bool values = (head.startsWith(QLatin1String("insert"), Qt::CaseInsensitive) || head.startsWith(QLatin1String("replace"), Qt::CaseInsensitive))
                        && !masked.contains(QLatin1String("select"), Qt::CaseInsensitive)
                        && !masked.contains(QLatin1String("conflict"), Qt::CaseInsensitive);
    if (!values)
        if (const auto isDate = DateColumnsOf(masked))
            out = RewriteDateExpressions(sql, isDate);
    return RewriteDateWrites(out, [this](const QString& table) { return TableColumns(table); });
}

SqliteSession::~SqliteSession() { Close(); }

// FWritten and FColumns hold the same statement pointers without owning them, so they are emptied
// along with the owner, FStatements. No caller may be using a cached statement at this moment.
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
    // These commands belong to their callers, who may still hold them. Detaching finalises their
    // statements and cuts the link back, so their destructors will not touch this session.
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
    // Finalising null does nothing, so this also works for a session that failed while opening and
    // for a second Close.
    for (sqlite3_stmt** st : {&FBegin, &FBeginImmediate, &FCommit, &FRollback, &FSchemaVersion}) {
        sqlite3_finalize(*st);
        *st = nullptr;
    }
    if (FDb) {
        // Comes after the statements are finalised: with one left over, sqlite3_close_v2 would
        // keep the connection alive in the background.
        if (!sqlite3_get_autocommit(FDb))
            sqlite3_exec(FDb, "ROLLBACK", nullptr, nullptr, nullptr);
        // Also frees the scalar functions' user data.
        sqlite3_close_v2(FDb);
        FDb = nullptr;
    }
}

// Keeps each control statement prepared in the caller's slot. `sql` is read only while the slot is
// empty, and RunSavepoint relies on that. With `raise` false a failure is swallowed, for the undo
// paths that already have an error to report.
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

// Each depth of procedure calls has its own savepoint name and its own three statements: at depth
// 1 the release reads "RELEASE orvo_p1".
void SqliteSession::RunSavepoint(int depth, SavepointStep step, bool raise)
{
    if (FSavepoints.size() <= std::size_t(depth))
        FSavepoints.resize(std::size_t(depth) + 1);
    Savepoint& s = FSavepoints[std::size_t(depth)];
    sqlite3_stmt*& slot = step == SavepointStep::Open ? s.Open : step == SavepointStep::Release ? s.Release : s.RollbackTo;
    QByteArray sql;
    // The text is built for the first use only; later calls pass an empty one, which RunControl
    // does not look at.
    if (!slot) {
        sql = step == SavepointStep::Open ? "SAVEPOINT " : step == SavepointStep::Release ? "RELEASE " : "ROLLBACK TO ";
        sql += "orvo_p" + QByteArray::number(depth);
    }
    RunControl(slot, sql.constData(), raise);
}

// Runs the text exactly as given: no rewriting, no statement cache, no observers and no update of
// the session's last identity.
void SqliteSession::ExecSimple(const char* sql)
{
    const int rc = sqlite3_exec(FDb, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        RaiseSqlite(FDb, rc, QString::fromUtf8(sql));
}

// Looks up and stores under the text before the date rewrite. The cache owns the statement, so
// callers wrap it in StmtGuard and do not finalise it.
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
    // SQLite accepts a text of nothing but blanks or comments and gives no statement for it.
    if (!st)
        RaiseSqlError(102, QStringLiteral("Incorrect syntax near '%1'.").arg(sql.trimmed().left(30)), db::ErrorKind::Syntax);
    // SQLite compiles the first statement and returns the rest as the tail. For "select 1; select
    // 2" that is "select 2", which is refused here instead of being dropped silently. An extra
    // semicolon is let through.
    if (tail && QByteArray(tail).trimmed().size() > 0 && QByteArray(tail).trimmed() != ";") {
        sqlite3_finalize(st);
        RaiseSqlError(102, QStringLiteral("Incorrect syntax near '%1'.").arg(QString::fromUtf8(tail).trimmed().left(30)),
                      db::ErrorKind::Syntax);
    }
    FStatements.insert(sql, st);
    return st;
}

// Placeholders that start with "?" take `values` in order, named ones ask `named`. Surplus values
// are ignored, and a "?" without a value stays NULL, while an unknown name raises 137.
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
        // If the loop stopped before the end of the name, because it is longer than 64 characters
        // or not ASCII, the whole name is decoded properly instead.
        const QString wide = n[1 + length] ? QString::fromUtf8(n + 1) : QString();
        const QStringView name = wide.isNull() ? QStringView(buffer, length) : QStringView(wide);
        const QVariant* v = named ? named(name) : nullptr;
        if (!v) {
            sqlite3_reset(st);
            sqlite3_clear_bindings(st);
            // Built by hand and not through RaiseSqlError, because this exception carries the
            // statement's text.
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

// Describes the statement's result columns once and keeps the list until SQLite prepares the
// statement anew. The counter is read without being reset, so a changed value shows a new
// preparation.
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
                // The cast types line up with the columns only if the counts agree. A select list
                // with "*" expands to more columns than it has entries, and its guesses are
                // dropped.
                if (int(castTypes.size()) != n)
                    castTypes.clear();
            }
            if (!castTypes.empty())
                c.Type = castTypes[std::size_t(i)];
        }
        const char* table = sqlite3_column_table_name(st, i);
        c.OriginKnown = true;
        // Null for a computed column, which has no table to take key and null information from.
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
                // An INTEGER primary key is SQLite's rowid, which it fills in by itself even
                // without the AUTOINCREMENT word.
                c.AutoInc = autoinc != 0 || (pk && dtype && qstricmp(dtype, "INTEGER") == 0);
            }
        }
    }
    // Tells StartResult that some type must still be guessed from the first row, so that the
    // shared list cannot be used as it is.
    cache.Untyped = std::any_of(cols.begin(), cols.end(), [](const db::ColumnDesc& c) { return c.Type == db::FieldType::Unknown; });
    cache.Columns = std::make_shared<const std::vector<db::ColumnDesc>>(std::move(cols));
    cache.Reprepared = reprepared;
    return cache;
}

// Needs the statement stepped once already: `haveRow` says whether it stands on a row whose values
// can settle the unknown types.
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
    // A copy, because the cached list is shared with earlier results and must not change.
    std::vector<db::ColumnDesc> cols = *cache.Columns;
    for (int i = 0; i < int(cols.size()); ++i) {
        db::ColumnDesc& c = cols[std::size_t(i)];
        // Types the procedure declares win over the statement's.
        for (const auto& t : types)
            if (t.first.compare(c.Name, Qt::CaseInsensitive) == 0)
                c.Type = t.second;
        if (c.Type == db::FieldType::Unknown) {
            // Judges by the first row alone: 5 gives Integer, 3000000000 is beyond a 32-bit int
            // and gives LargeInt. With no row, or NULL in the first one, the column is taken as
            // text.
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

// Starts from the row the caller has already stepped to, with that step's code in `rc`. A maxRows
// of 0 or less means no limit.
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
            // The cell stays as AppendRow made it.
            if (ct == SQLITE_NULL)
                continue;
            switch (types[std::size_t(c)]) {
            case db::FieldType::Integer:
            case db::FieldType::LargeInt:
            case db::FieldType::Boolean:
                into.SetInt(r, c, sqlite3_value_int64(v));
                break;
            // An integer is scaled without going through floating point and raises on overflow.
            // Text is first read as a decimal; a REAL, or text that cannot be read so, goes
            // through double.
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
                    // Text that is no readable date-time leaves the cell as it was instead of
                    // storing a wrong date.
                    if (FastIsoUtf8(t, len, d))
                        into.SetDouble(r, c, d);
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
                // The text must be fetched before its length: for a number, fetching it converts
                // the value, and only then does the byte count belong to the text.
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
    // A fetch stopped by maxRows ends with SQLITE_ROW, which is no error; any other code means
    // that stepping failed part-way through the result.
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        RaiseSqlite(FDb, rc, QString::fromUtf8(sqlite3_sql(st)));
}

// Records the new row's ID when a statement has inserted one. SQLite keeps its last rowid through
// updates, so a changed value shows an insert.
void SqliteSession::NoteIdentity(sqlite3_stmt* st, qint64 before)
{
    if (sqlite3_stmt_readonly(st) || sqlite3_changes64(FDb) <= 0)
        return;
    const qint64 last = sqlite3_last_insert_rowid(FDb);
    const char* sql = sqlite3_sql(st);
    while (sql && *sql && (*sql == ' ' || *sql == '\n' || *sql == '\t' || *sql == '\r')) ++sql;
    // An insert into another table can give the same number again, say 7 after 7, so a text that
    // starts with "insert" counts as well.
    if (last != before || (sql && qstrnicmp(sql, "insert", 6) == 0)) {
        FLastIdentity = last;
        FHasIdentity = true;
    }
}

// A cache in front of Prepare: it maps a procedure's text as written to its statement, which saves
// the rewriting on later calls. The statement belongs to FStatements.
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
    // Rows are read and thrown away; stepping to the end is what completes the statement.
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {}
    if (rc != SQLITE_DONE)
        RaiseSqlite(FDb, rc, sql);
    NoteIdentity(st, before);
    // SQLite's count stands from the last write, so a read-only statement must answer 0 itself.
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
    // The first step comes before StartResult, which may need that row's values to settle the
    // column types.
    const int rc = sqlite3_step(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        RaiseSqlite(FDb, rc, sql);
    db::RowStore rs = StartResult(st, types, rc == SQLITE_ROW);
    // Without a limit from the caller the session's SET ROWCOUNT applies, where 0 again means all
    // rows.
    if (maxRows <= 0)
        maxRows = FRowCount;
    Fetch(st, rs, types, maxRows, rc == SQLITE_ROW, rc);
    return rs;
}

// Gives a command with a statement of its own, outside the cache, so emptying the cache does not
// affect it. Null tells the caller that the text is not a single statement without a result and
// must run as a batch.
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
    // The session keeps a plain pointer just to detach the command on closing; the caller owns the
    // object.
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
    // A negative count means that nothing has been counted yet: from -1, runs that change 3 and 2
    // rows give 3 and then 5.
    result.RowsAffected = result.RowsAffected < 0 ? changes : result.RowsAffected + changes;
    if (changes > 0) {
        const qint64 last = sqlite3_last_insert_rowid(FDb);
        // For an update, a changed rowid means that something else, such as a trigger, inserted a
        // row. The session's identity follows it, but the result reports an insert ID just for a
        // real INSERT.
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

// The first cell of the first row, or an invalid QVariant when there is none, which toInt() turns
// into 0.
QVariant SessionScalar(SqliteSession* s, const char* sql)
{
    const db::RowStore r = s->Query(QString::fromUtf8(sql), {});
    return r.RowCount() > 0 && r.ColumnCount() > 0 ? r.Value(0, 0) : QVariant();
}

// ---- transactions with the server's nesting rules

void SqliteSession::BeginTran()
{
    // Takes the write lock at once, so a transaction that reads first and writes later cannot be
    // refused half-way over a stale snapshot. An inner BEGIN only raises the count.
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
    // Only the outermost commit reaches SQLite: from 2 the count just drops to 1. RunControl
    // raises before the count changes, so a failed COMMIT leaves the transaction counted.
    if (FTranCount == 1 && !sqlite3_get_autocommit(FDb))
        RunControl(FCommit, "COMMIT");
    --FTranCount;
}

void SqliteSession::RollbackTran()
{
    if (FTranCount == 0)
        RaiseSqlError(3903, QStringLiteral("The ROLLBACK TRANSACTION request has no corresponding BEGIN TRANSACTION."));
    // One rollback ends all nested levels, whatever the count was, as on the server.
    FTranCount = 0;
    if (!sqlite3_get_autocommit(FDb))
        RunControl(FRollback, "ROLLBACK");
}

// Returns the session to its starting values and drops any open transaction; prepared statements
// and caches stay for the next use.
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
    // Only at the outermost level: a batch run from inside a procedure could otherwise finalise a
    // statement that an outer call is still using.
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
                // A variable that was not passed counts as 0, which lifts the limit.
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
            // Runs parallel to `provided`: entry i is the batch's parameter that receives argument
            // i afterwards, or null when nothing is to be written back.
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
                // CallProcedure writes back only to arguments marked this way. One marked as a
                // default keeps its mark, since overwriting it would lose the request for the
                // default.
                if (a.Output && p.Direction != db::ParamDirection::Result)
                    p.Direction = db::ParamDirection::InputOutput;
                provided.push_back(std::move(p));
                targets.push_back(a.Output ? target : nullptr);
            }
            db::CommandParam ret;
            ret.Name = QStringLiteral("RETURN_VALUE");
            ret.Direction = db::ParamDirection::Result;
            // Added last, after the arguments. CallProcedure recognises it by its name and its
            // Result direction, not by its place.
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
                // The batch goes on after an error that ends one statement only, unless that was
                // the last statement. If the first of three fails this way, the other two still
                // run and its error is raised at the end.
                const bool goOn = EndsOnlyTheStatement(e) && &s != &batch->Statements.back();
                // With no earlier errors gathered, the original exception goes on unchanged;
                // otherwise this one's errors join the list and all are raised together.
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
    // The temporary tables must exist before Prepare, because SQLite resolves table names while
    // compiling.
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
    // A statement with columns yields a result set even without rows, so the client still learns
    // the columns.
    if (sqlite3_column_count(st) > 0) {
        db::RowStore rs = StartResult(st, {}, rc == SQLITE_ROW);
        int maxRows = result.MaxRows;
        // The smaller limit holds: MaxRows 100 with ROWCOUNT 10 gives 10, and MaxRows 0, meaning
        // none, also gives 10.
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

// Runs each table function in the statement, stores its rows in a temporary table and puts that
// table's name in place of the call. The arguments disappear with the call, so a parameter used
// only there is not asked for when the statement is bound.
QString SqliteSession::MaterialiseTableFunctions(const Statement& s, std::vector<db::CommandParam>& params,
                                                 std::vector<QString>& tempTables)
{
    QString sql = s.Sql;
    for (std::size_t k = 0; k < s.TableFunctions.size(); ++k) {
        const QString token = QStringLiteral("orvo_tvf_%1").arg(k);
        // The parenthesis belongs to the search, so that orvo_tvf_1 is not found inside
        // orvo_tvf_10.
        const int at = int(sql.indexOf(token + QLatin1Char('(')));
        const auto fn = FindTableFunction(s.TableFunctions[k]);
        if (at < 0 || !fn)
            RaiseSqlError(208, QStringLiteral("Invalid object name 'dbo.%1'.").arg(s.TableFunctions[k]), db::ErrorKind::ObjectNotFound);
        // Starts just behind the opening parenthesis and stops one past the matching closing one.
        // A doubled quote toggles `quoted` twice, so parentheses inside a literal do not count.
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
        // The function writes into a result of its own, so its rows do not reach the client as a
        // result set; the first set is its table.
        ProcContext ctx(*this, nullptr, noArgs, fnResult);
        fn->Body(ctx, args);
        if (fnResult.ResultSets.empty())
            RaiseSqlError(50000, QStringLiteral("Function dbo.%1 returned no table.").arg(fn->Name));
        const db::RowStore& rs = fnResult.ResultSets.front();
        const QString table = QStringLiteral("orvo_tvf_%1").arg(k);
        // The name is reused by later statements of this session and may still hold an earlier
        // statement's rows.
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
        // Replaces the whole call, arguments and closing parenthesis included: "orvo_tvf_0(@x)"
        // becomes "temp.orvo_tvf_0".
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
    // The return value comes first, ahead of the declared parameters.
    r.push_back({QStringLiteral("@RETURN_VALUE"), db::FieldType::Integer, db::ParamDirection::Result, 0, false});
    for (const ProcParam& p : def->Params)
        r.push_back({p.Name, p.Type, p.Direction, p.Size, p.HasDefault});
    return r;
}

// Caches look-ups per session under the spelling used, which avoids the registry's lock. The
// pointers stay usable because replaced definitions are kept.
const ProcedureDef* SqliteSession::Procedure(const QString& nameAsWritten)
{
    // Read before the look-up: a registration that slips in between leaves the older number stored
    // here, so the next call empties the cache and looks again.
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

// Matches arguments to declared parameters, converts them, runs the body in a transaction or
// savepoint, then writes the outputs back. `rpc` tells a direct client call from an EXEC in a
// batch; they differ in how unknown names, defaults and outputs are treated.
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
    // An entry of -1 means that the caller gave nothing for this parameter.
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
        // Unnamed arguments fill the parameters from the left, and only they move `positional`;
        // named ones find their place by name. A parameter given twice keeps the later argument.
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
        // In a batch the Result direction is the mark for DEFAULT that ExecuteBatch sets; a direct
        // call has no such mark.
        useDefault[idx] = !rpc && given.Direction == db::ParamDirection::Result;
    }
    // A function of its own because a second attempt needs the values afresh: the body may have
    // changed them during the first.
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
                    // For a parameter of size 5, "abcdefg" arrives as "abcde".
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
    // Taken before the depth is raised, so the savepoint is opened, rolled back and released under
    // the same number.
    const int depth = FProcDepth;
    // The procedure's own transaction starts deferred, so that reading
    // procedures never wait for a writer. One that then writes after another
    // connection committed cannot: its snapshot is stale, and SQLite refuses
    // at once instead of waiting. Such a call runs once more with the write
    // lock taken first, which waits within the busy time-out. Nothing has
    // reached the client yet: results go back when the call returns.
    bool immediate = false;
    // Puts back the depth, the data and the transaction count after a failure. If SQLite has
    // already ended the transaction by itself, there is nothing to roll back and the count becomes
    // 0.
    auto undo = [&] {
        --FProcDepth;
        if (!sqlite3_get_autocommit(FDb)) {
            if (own) {
                RunControl(FRollback, "ROLLBACK", false);
            } else {
                RunSavepoint(depth, SavepointStep::RollbackTo, false);
                // ROLLBACK TO undoes the work but leaves the savepoint open, so it must be
                // released as well.
                RunSavepoint(depth, SavepointStep::Release, false);
            }
        }
        FTranCount = sqlite3_get_autocommit(FDb) ? 0 : tranBefore;
    };
    int returnValue = 0;
    // Runs twice at most: the second pass sets `immediate`, and the catch below then no longer
    // retries.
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
            // A body that sets no return value returns 0. The entry sits last in `call` and is
            // taken off again after the run, so that `call` matches the declared parameters.
            rv.Value = 0;
            call.push_back(rv);
            def->Body(ctx);
            const QVariant& rvValue = call.back().Value;
            returnValue = rvValue.metaType().id() == QMetaType::Int ? *static_cast<const int*>(rvValue.constData())
                                                                   : int(db::VarToInt64(rvValue));
            call.pop_back();
        } catch (const db::EDatabaseError& e) {
            undo();
            // 1222 is the server's number for a lock time-out. A retry needs a transaction of this
            // call's own, begun without the write lock and fully rolled back; otherwise work
            // outside this call would be affected.
            if (!own || immediate || e.ErrorCode() != 1222 || !sqlite3_get_autocommit(FDb))
                throw;
            immediate = true;
            result.ResultSets.resize(resultSetsBefore);
            FLastIdentity = identityBefore;
            FHasIdentity = hasIdentityBefore;
            // The exception skipped the pop_back above, so the return value may still be at the
            // end.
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
    // A call that opened the transaction leaves it open if the body ran BEGIN TRAN without a
    // COMMIT: FTranCount is above 0 then, and the transaction belongs to the client.
    if (!sqlite3_get_autocommit(FDb) && !(own && FTranCount > 0)) {
        if (!own) {
            RunSavepoint(depth, SavepointStep::Release, false);
        } else {
            // A failed commit is the call's failure.
            try {
                RunControl(FCommit, "COMMIT");
            } catch (...) {
                // A COMMIT can fail and leave the transaction open; without this rollback the next
                // call would take it for an outer one.
                if (!sqlite3_get_autocommit(FDb))
                    RunControl(FRollback, "ROLLBACK", false);
                throw;
            }
        }
    }
    if (FTranCount > 0 && sqlite3_get_autocommit(FDb))
        FTranCount = 0;

    // Reached only after success, so a failed call leaves the caller's values alone. An output
    // needs both sides: the parameter must be declared as one, and the caller must have asked for
    // it.
    for (std::size_t i = 0; i < n; ++i)
        if (source[i] >= 0 && def->Params[i].Direction != db::ParamDirection::Input) {
            db::CommandParam& target = args[std::size_t(source[i])];
            if (rpc ? target.Direction != db::ParamDirection::Input : target.Direction == db::ParamDirection::InputOutput)
                target.Value = call[i].Value;
        }
    if (returnArg >= 0)
        args[std::size_t(returnArg)].Value = returnValue;
}


} // namespace dbengine
