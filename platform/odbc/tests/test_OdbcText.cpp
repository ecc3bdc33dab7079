// The text the SQL Server route sends: connection string, markers, call escape.
#include "platform/odbc/OdbcText.h"
#include "platform/data/DatabaseError.h"
#include "testing/QtPrint.h"

#include <gtest/gtest.h>
#include <ostream>
#include <sqlext.h>


using namespace db;
using namespace db::odbc;

namespace {

// Builds parameters as the connection code expects them. Names are put in lower case here, so the
// tests can write them as a definition does.
DriverParams Def(std::initializer_list<std::pair<const char*, const char*>> values)
{
    DriverParams p;
    for (const auto& [k, v] : values)
        p.insert(QString::fromLatin1(k).toLower(), QString::fromUtf8(v));
    return p;
}

TEST(OdbcConnectionString, FromTheDefinitionParameters)
{
    // Holds pool settings too, which are not meant for the driver and so must not turn up in the
    // string.
    const DriverParams full = Def({{"Server", "db01.corp\\SQL"}, {"Database", "DRMQ"}, {"User_Name", "orvo_app"},
                                   {"Password", "0A1B2C3D4E5F"}, {"OSAuthent", "No"}, {"MARS", "Yes"},
                                   {"ApplicationName", "TheOrvo 1.2.3"}, {"Workstation", "PC7 @ 20240131 08:15:00"},
                                   {"Pooled", "True"}, {"POOL_MaximumItems", "100"}});
    // User_Name becomes UID. The doubled backslash is C++ escaping only; the server name has a
    // single one, and a backslash needs no braces.
    EXPECT_EQ(BuildConnectionString(full),
              QStringLiteral("Driver={ODBC Driver 17 for SQL Server};Server=db01.corp\\SQL;Database=DRMQ;UID=orvo_app;"
                             "PWD=0A1B2C3D4E5F;MARS_Connection=yes;APP=TheOrvo 1.2.3;WSID=PC7 @ 20240131 08:15:00;"));

    // With OSAuthent=Yes the user and password are left out although both are given, and MARS=No
    // writes no attribute at all.
    EXPECT_EQ(BuildConnectionString(Def({{"ODBCDriver", "ODBC Driver 18 for SQL Server"}, {"Server", "h"},
                                         {"User_Name", "u"}, {"Password", "p"}, {"OSAuthent", "Yes"}, {"MARS", "No"}})),
              QStringLiteral("Driver={ODBC Driver 18 for SQL Server};Server=h;Trusted_Connection=yes;"));

    // A ready-made string replaces all the other parameters, so Server has no effect.
    EXPECT_EQ(BuildConnectionString(Def({{"ODBCConnectionString", "Driver={X};Database=/tmp/a.db;"}, {"Server", "ignored"}})),
              QStringLiteral("Driver={X};Database=/tmp/a.db;"));
}

TEST(OdbcConnectionString, ValuesCannotInjectAttributes)
{
    // In "x}y;z" the semicolon calls for braces and the inner brace is doubled, which gives
    // {x}}y;z}. An empty value stays empty and gets no braces.
    struct Case { const char* value; const char* quoted; } cases[] = {
        {"plain", "plain"},
        {"a;Trusted_Connection=yes", "{a;Trusted_Connection=yes}"},
        {"x}y;z", "{x}}y;z}"},
        {"{braced}", "{{braced}}}"},
        {"k=v", "{k=v}"},
        {" padded ", "{ padded }"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(QuoteConnectionValue(QString::fromLatin1(c.value)), QString::fromLatin1(c.quoted)) << c.value;
    // The driver name is in braces even when it is plain, so only its closing brace needs
    // doubling. The ";APP=evil" stays inside the password and adds no attribute.
    EXPECT_EQ(BuildConnectionString(Def({{"Server", "h"}, {"Password", "p;APP=evil"}, {"ODBCDriver", "D}x"}})),
              QStringLiteral("Driver={D}}x};Server=h;PWD={p;APP=evil};"));
}

// Undoes the quoting, so that the password found is the one the server was given and can be looked
// for in messages.
TEST(OdbcConnectionString, PasswordOfAFullString)
{
    // The semicolon inside the braces does not end the value, and "}}" stands for one brace:
    // {p;w}}d} gives p;w}d.
    EXPECT_EQ(PasswordOf(QStringLiteral("Driver={D};Server=h;PWD={p;w}}d};APP=a;")), QStringLiteral("p;w}d"));
    // A blank before the attribute name is skipped, and the last value may end with the string
    // instead of a semicolon.
    EXPECT_EQ(PasswordOf(QStringLiteral("UID=u; Password=secret")), QStringLiteral("secret"));
    EXPECT_EQ(PasswordOf(QStringLiteral("Driver={X};Database=a.db;")), QString());
}

// Each marker needs its name at the same position, so the names are compared in text order with
// repeats kept: two uses of :V give "V,V".
TEST(OdbcPlaceholders, NamesBecomeMarkersOutsideLiterals)
{
    struct Case { const char* sql; const char* text; const char* names; } cases[] = {
        {"select * from T where a = :A and b = :b", "select * from T where a = ? and b = ?", "A,b"},
        {"update T set x = :V where y = :V", "update T set x = ? where y = ?", "V,V"},
        {"select ':A', \":B\", [c:D] from T where e = :E", "select ':A', \":B\", [c:D] from T where e = ?", "E"},
        {"select 'it''s :X' + :Y", "select 'it''s :X' + ?", "Y"},
        {"select [a]]:b] , :C", "select [a]]:b] , ?", "C"},
        {"-- :A\nselect :B /* :C /* :D */ :E */ , :F", "-- :A\nselect ? /* :C /* :D */ :E */ , ?", "B,F"},
        {"select x::int, T.a:b, :_1", "select x::int, T.a:b, ?", "_1"},
        {"select ': ' + :", "select ': ' + :", ""},
        {"exec dbo.spX @a = :a, @b = :b output", "exec dbo.spX @a = ?, @b = ? output", "a,b"},
    };
    for (const Case& c : cases) {
        const TranslatedSql t = TranslatePlaceholders(QString::fromLatin1(c.sql));
        EXPECT_EQ(t.Text, QString::fromLatin1(c.text)) << c.sql;
        EXPECT_EQ(t.Names.join(QLatin1Char(',')), QString::fromLatin1(c.names)) << c.sql;
    }
}

TEST(OdbcPlaceholders, InsertCommandIsRecognised)
{
    EXPECT_TRUE(IsInsertCommand(QStringLiteral("INSERT INTO T (a) VALUES (:a)")));
    // Blanks and both kinds of comment are skipped before the first keyword is read, whatever its
    // case.
    EXPECT_TRUE(IsInsertCommand(QStringLiteral("  -- new row\n /* x */ insert T values (1)")));
    // Only the first keyword counts; an insert later in the batch does not make it an insert
    // command.
    EXPECT_FALSE(IsInsertCommand(QStringLiteral("select 1; insert T values (1)")));
    // The keyword has to be a whole word, not just the start of one.
    EXPECT_FALSE(IsInsertCommand(QStringLiteral("insertx")));
    EXPECT_FALSE(IsInsertCommand(QStringLiteral("update T set a = 1")));
}

// A parameter as the server describes it, with the '@' that SQL Server puts in its names.
ProcParamDesc D(const char* name, FieldType t, ParamDirection dir = ParamDirection::Input)
{
    ProcParamDesc d;
    d.Name = QString::fromLatin1(name);
    d.Type = t;
    d.Direction = dir;
    return d;
}

// A parameter as the caller gives it, with or without '@'. Type and value stay unset because
// building the call needs only name and direction.
CommandParam A(const char* name, ParamDirection dir = ParamDirection::Input)
{
    CommandParam p;
    p.Name = QString::fromLatin1(name);
    p.Direction = dir;
    return p;
}

// The call has to follow the server's order while the caller keeps its own; Slots is the bridge
// between the two, used to bind the right value to each marker.
TEST(OdbcProcCall, CallEscapeInTheServersOrder)
{
    const std::vector<ProcParamDesc> described = {
        D("@RETURN_VALUE", FieldType::Integer, ParamDirection::Result), D("@login", FieldType::WideString),
        D("@contactID", FieldType::Integer, ParamDirection::InputOutput)};

    // The caller's own order and '@' use do not matter.
    const std::vector<CommandParam> params = {A("contactID", ParamDirection::InputOutput), A("@RETURN_VALUE", ParamDirection::Result),
                                              A("LOGIN")};
    ProcCall c = BuildProcCall(QStringLiteral("dbo.spX"), described, params);
    EXPECT_EQ(c.Text, QStringLiteral("{? = call dbo.spX(?, ?)}"));
    // The first marker is the return value, at index 1 of the caller's list, then @login at index
    // 2 and @contactID at index 0.
    EXPECT_EQ(c.Slots, (std::vector<int>{1, 2, 0}));

    // Without a Result parameter there is no "? =".
    c = BuildProcCall(QStringLiteral("[dbo].[spGetCustContactIdFromLogin]"), described, {A("login"), A("contactID")});
    // The return value is described but not asked for, so it gets neither a marker nor a slot. The
    // brackets go because both names are plain identifiers.
    EXPECT_EQ(c.Text, QStringLiteral("{call dbo.spGetCustContactIdFromLogin(?, ?)}"));
    EXPECT_EQ(c.Slots, (std::vector<int>{0, 1}));

    // A left-out argument in the middle takes the server's default; trailing ones are dropped.
    const std::vector<ProcParamDesc> four = {D("@a", FieldType::Integer), D("@b", FieldType::Integer),
                                             D("@c", FieldType::Integer), D("@d", FieldType::Integer)};
    // In the server's order a is the caller's index 1, b is missing and leaves an empty place, c
    // is index 0, and d is dropped because nothing follows it.
    c = BuildProcCall(QStringLiteral("spY"), four, {A("c"), A("a")});
    EXPECT_EQ(c.Text, QStringLiteral("{call spY(?, , ?)}"));
    EXPECT_EQ(c.Slots, (std::vector<int>{1, 0}));
    // With no arguments at all even the parentheses are left out.
    c = BuildProcCall(QStringLiteral("spY"), four, {});
    EXPECT_EQ(c.Text, QStringLiteral("{call spY}"));

    // Names that are not plain identifiers stay bracketed.
    EXPECT_EQ(BuildProcCall(QStringLiteral("[dbo].[sp Odd]]x]"), {}, {}).Text, QStringLiteral("{call dbo.[sp Odd]]x]}"));
}

// A wrong name has to fail before the call is sent. If it were left out quietly, the procedure
// would run with a default instead of the caller's value.
TEST(OdbcProcCall, UnknownArgumentIsRefused)
{
    try {
        BuildProcCall(QStringLiteral("dbo.spX"), {D("@a", FieldType::Integer)}, {A("a"), A("@zz")});
        FAIL() << "no error";
    } catch (const EDatabaseError& e) {
        // The message gives the procedure without its schema. Text and number follow SQL Server's
        // own error for this case.
        EXPECT_EQ(e.Message(), QStringLiteral("@zz is not a parameter for procedure spX."));
        EXPECT_EQ(e.ErrorCode(), 8145);
        EXPECT_EQ(e.Kind(), ErrorKind::ParamMismatch);
    }
}

TEST(OdbcProcCall, ProcNameParts)
{
    // The dot inside the first pair of brackets belongs to the name and does not split it. The
    // ";1" procedure number is cut off, even inside brackets.
    const ProcName n = ParseProcName(QStringLiteral("[Orvo.Db].[dbo].[spX;1]"));
    EXPECT_EQ(n.Catalog, QStringLiteral("Orvo.Db"));
    EXPECT_EQ(n.Schema, QStringLiteral("dbo"));
    EXPECT_EQ(n.Name, QStringLiteral("spX"));
    // Only the catalog gets its brackets back, because its dot would otherwise be read as a
    // separator.
    EXPECT_EQ(FormatProcName(n), QStringLiteral("[Orvo.Db].dbo.spX"));
    // Parts are filled from the right: a single part is the name, and the schema stays empty.
    EXPECT_EQ(ParseProcName(QStringLiteral("spX")).Schema, QString());
}

TEST(OdbcDriverMask, WildcardsWithoutRegardToCase)
{
    const QString mask = QStringLiteral("ODBC Driver * for SQL Server");
    // The star may stand for nothing, as in the name with two blanks. The mask has to cover the
    // whole name, so extra text at the end does not match.
    struct Case { const char* name; bool match; } cases[] = {
        {"ODBC Driver 17 for SQL Server", true},
        {"ODBC Driver 18 for SQL Server", true},
        {"odbc driver 11 FOR sql server", true},
        {"ODBC Driver  for SQL Server", true},
        {"SQL Server", false},
        {"ODBC Driver 17 for SQL Server Extra", false},
        {"FreeTDS", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesMask(QString::fromLatin1(c.name), mask), c.match) << c.name;
    // The first "ab" is a false start, since a 'c' follows where the mask wants 'd'. The star has
    // to take "abc" for the rest to fit.
    EXPECT_TRUE(MatchesMask(QStringLiteral("abcabd"), QStringLiteral("*abd")));
    // Stars in a row act as one, and those left over at the end match the empty rest.
    EXPECT_TRUE(MatchesMask(QStringLiteral("x"), QStringLiteral("**")));
}

TEST(OdbcDiagnostics, ServerMessageLosesItsPrefix)
{
    DiagText d = SplitDiagMessage(QStringLiteral("[Microsoft][ODBC Driver 17 for SQL Server][SQL Server]Could not find stored procedure 'dbo.spX'."));
    EXPECT_EQ(d.Source, QStringLiteral("[Microsoft][ODBC Driver 17 for SQL Server][SQL Server]"));
    EXPECT_EQ(d.Message, QStringLiteral("Could not find stored procedure 'dbo.spX'."));
    // The message itself begins with bracketed names. The prefix ends at the "[SQL Server]" group,
    // so stripping every leading bracket would lose the table name.
    d = SplitDiagMessage(QStringLiteral("[Microsoft][ODBC Driver 17 for SQL Server][SQL Server][dbo].[T] is locked"));
    EXPECT_EQ(d.Message, QStringLiteral("[dbo].[T] is locked"));
    d = SplitDiagMessage(QStringLiteral("[unixODBC][Driver Manager]Data source name not found"));
    // Without that group the source is empty and the text is kept whole, so a reader can still see
    // which layer reported the error.
    EXPECT_EQ(d.Source, QString());
    EXPECT_EQ(d.Message, QStringLiteral("[unixODBC][Driver Manager]Data source name not found"));
}

TEST(OdbcTypes, SqlTypesToFieldTypes)
{
    // Size and digits decide where the SQL type alone does not. Currency holds four decimals, so a
    // numeric with 2 digits fits and one with 6 becomes Float. A size of 0 marks the (max) types,
    // which are memos instead of strings.
    struct Case { int sql; qulonglong size; int digits; FieldType type; } cases[] = {
        {SQL_INTEGER, 10, 0, FieldType::Integer}, {SQL_SMALLINT, 5, 0, FieldType::Integer},
        {SQL_TINYINT, 3, 0, FieldType::Integer}, {SQL_BIGINT, 19, 0, FieldType::LargeInt},
        {SQL_FLOAT, 53, 0, FieldType::Float}, {SQL_REAL, 24, 0, FieldType::Float}, {SQL_DOUBLE, 15, 0, FieldType::Float},
        {SQL_DECIMAL, 19, 4, FieldType::Currency},   // money
        {SQL_DECIMAL, 10, 4, FieldType::Currency},   // smallmoney
        {SQL_NUMERIC, 18, 2, FieldType::Currency}, {SQL_NUMERIC, 18, 6, FieldType::Float},
        {SQL_BIT, 1, 0, FieldType::Boolean},
        {SQL_CHAR, 10, 0, FieldType::String}, {SQL_VARCHAR, 100, 0, FieldType::String},
        {SQL_VARCHAR, 0, 0, FieldType::Memo},         // varchar(max)
        {SQL_WCHAR, 10, 0, FieldType::WideString}, {SQL_WVARCHAR, 4000, 0, FieldType::WideString},
        {SQL_WVARCHAR, 0, 0, FieldType::WideMemo},    // nvarchar(max)
        {SQL_LONGVARCHAR, 2147483647, 0, FieldType::Memo}, {SQL_WLONGVARCHAR, 1073741823, 0, FieldType::WideMemo},
        {SQL_TYPE_TIMESTAMP, 23, 3, FieldType::DateTime}, {SQL_TYPE_DATE, 10, 0, FieldType::DateTime},
        {SQL_BINARY, 16, 0, FieldType::Blob}, {SQL_VARBINARY, 0, 0, FieldType::Blob},
        {SQL_LONGVARBINARY, 2147483647, 0, FieldType::Blob},
    };
    // Size and digits are printed too, because the same SQL type stands in several rows.
    for (const Case& c : cases)
        EXPECT_EQ(FieldTypeForSql(c.sql, c.size, c.digits), c.type) << c.sql << "/" << c.size << "/" << c.digits;
}

TEST(OdbcTypes, MoneyTextIsExact)
{
    // The raw value counts ten-thousandths, so 50000 is 5.0000. The smallest value matters most:
    // its magnitude is one more than the largest 64-bit integer, so it cannot simply be negated
    // before the digits are written.
    struct Case { std::int64_t raw; const char* text; } cases[] = {
        {-1234567, "-123.4567"}, {1, "0.0001"}, {-1, "-0.0001"}, {0, "0.0000"}, {50000, "5.0000"},
        {std::numeric_limits<std::int64_t>::max(), "922337203685477.5807"},
        {std::numeric_limits<std::int64_t>::min(), "-922337203685477.5808"},
    };
    // Each text is parsed back to the same raw value, so sending and reading lose nothing at
    // either end of the range.
    for (const Case& c : cases) {
        EXPECT_EQ(MoneyText(rtl::Currency::FromRaw(c.raw)), QString::fromLatin1(c.text));
        rtl::Currency back;
        ASSERT_TRUE(ParseMoneyText(QString::fromLatin1(c.text), back)) << c.text;
        EXPECT_EQ(back.Raw(), c.raw) << c.text;
    }
    rtl::Currency v;
    // A number in exponent form is accepted: 1.5E2 is 150, which is 1500000 ten-thousandths.
    EXPECT_TRUE(ParseMoneyText(QStringLiteral("1.5E2"), v));
    EXPECT_EQ(v.Raw(), 1500000);
    // Scaled by 10000 this goes far beyond 64 bits. The parse has to report false and not return a
    // wrapped amount.
    EXPECT_FALSE(ParseMoneyText(QStringLiteral("99999999999999999999.0000"), v));
    EXPECT_FALSE(ParseMoneyText(QStringLiteral("abc"), v));
}

} // namespace
