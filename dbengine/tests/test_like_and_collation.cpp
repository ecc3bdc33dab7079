// LIKE and the ORVO_CI text order: T-SQL pattern rules, patterns that used to
// backtrack without end, accented names sorted with their base letters, and
// an order that stays consistent with its equality.
#include "testing/FreshDatabase.h"
#include "platform/data/DataSet.h"
#include "dbengine/EngineInternal.h"
#include <QStringList>
#include <gtest/gtest.h>
#include <string>

namespace {

// A bare SQLite handle with the engine's functions and collation.
class EngineSql : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(sqlite3_open(":memory:", &FDb), SQLITE_OK);
        // Functions and collations belong to the handle, so they are registered anew for each
        // test's empty in-memory database.
        dbengine::RegisterSqlFunctions(FDb, nullptr);
    }
    // sqlite3_close refuses a handle that still has open statements, so a test that prepares its
    // own has to finalize it. A null handle from a failed open is accepted.
    void TearDown() override { sqlite3_close(FDb); }

    // For statements without a result. A failed ASSERT leaves this helper but not the test, and
    // the message from SQLite goes into the report.
    void Exec(const char* sql)
    {
        char* err = nullptr;
        ASSERT_EQ(sqlite3_exec(FDb, sql, nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    }

    // The first column of every row, joined by '|'; text arguments bound in
    // order, an invalid QVariant binds NULL. A failure gives "error: <message>".
    std::string Column(const char* sql, const QVariantList& args = {})
    {
        sqlite3_stmt* st = nullptr;
        // A failed prepare leaves no statement behind, so there is nothing to finalize on this
        // path.
        if (sqlite3_prepare_v2(FDb, sql, -1, &st, nullptr) != SQLITE_OK)
            return std::string("error: ") + sqlite3_errmsg(FDb);
        for (int i = 0; i < args.size(); ++i) {
            if (!args[i].isValid()) {
                // Parameter numbers start at 1 while the list starts at 0.
                sqlite3_bind_null(st, i + 1);
            } else {
                const QByteArray u = args[i].toString().toUtf8();
                // SQLITE_TRANSIENT makes SQLite take its own copy, which is needed because the
                // byte array is gone at the end of this round and the statement runs later.
                sqlite3_bind_text(st, i + 1, u.constData(), int(u.size()), SQLITE_TRANSIENT);
            }
        }
        QStringList out;
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            const auto* t = sqlite3_column_text(st, 0);
            out << (t ? QString::fromUtf8(reinterpret_cast<const char*>(t)) : QStringLiteral("NULL"));
        }
        // An error while stepping replaces the rows collected so far, so a half-finished result
        // cannot pass for a full one. The message is fetched before finalize.
        if (rc != SQLITE_DONE)
            out = QStringList{QStringLiteral("error: ") + QString::fromUtf8(sqlite3_errmsg(FDb))};
        sqlite3_finalize(st);
        return out.join(QLatin1Char('|')).toStdString();
    }

    // "1", "0" or "NULL".
    std::string Like(const QString& text, const QString& pattern, const char* escape = nullptr)
    {
        // Without an escape the clause is left out altogether, which is a different call from
        // passing NULL as the escape.
        if (escape)
            return Column("select ?1 like ?2 escape ?3", {text, pattern, QString::fromUtf8(escape)});
        return Column("select ?1 like ?2", {text, pattern});
    }

    // -1, 0 or 1 as the collation orders a and b.
    int Compare(const QString& a, const QString& b)
    {
        // COLLATE binds tighter than the comparison, so it belongs to ?1 and settles the order for
        // both operands. If the query fails, std::stoi throws on the "error: " text and the test
        // fails, so an error is never read as an order.
        return std::stoi(Column("select case when ?1 collate ORVO_CI < ?2 then -1 "
                                "when ?1 collate ORVO_CI = ?2 then 0 else 1 end", {a, b}));
    }

    sqlite3* FDb = nullptr;
};

// One row of the table below. The strings are UTF-8 and are converted before they are bound.
struct LikeCase {
    const char* Text;
    const char* Pattern;
    const char* Escape;   // nullptr: no ESCAPE clause
    bool Matches;
};

TEST_F(EngineSql, LikeFollowsTheServerPatternRules)
{
    // Some rows need more than a left-to-right walk. For 'aaab' like '%aab', a try from the first
    // letter fails at the third, and the match is found one letter further on. In brackets, a
    // hyphen with nothing after it and a ']' in first place stand for themselves.
    const LikeCase cases[] = {
        // case and plain text
        {"Hello", "hello", nullptr, true},
        {"HELLO", "h%O", nullptr, true},
        {"abc", "abd", nullptr, false},
        {"abc", "ab", nullptr, false},
        {"ab", "abc", nullptr, false},
        // _ takes exactly one character
        {"abc", "a_c", nullptr, true},
        {"ac", "a_c", nullptr, false},
        {"abbc", "a_c", nullptr, false},
        {"", "_", nullptr, false},
        // leading, trailing and inner %
        {"telecom", "%com", nullptr, true},
        {"telecom", "tel%", nullptr, true},
        {"telecom", "%ECO%", nullptr, true},
        {"telecom", "%com%", nullptr, true},
        {"telecom", "%x%", nullptr, false},
        {"telecom", "t%c%m", nullptr, true},
        {"telecom", "t%c%o", nullptr, false},
        {"abcabd", "%ab_", nullptr, true},
        {"mississippi", "%iss%ppi", nullptr, true},
        {"abab", "ab%ab", nullptr, true},
        {"aba", "ab%ab", nullptr, false},          // the two ends may not share a character
        {"aaab", "%aab", nullptr, true},
        {"Customer 012345", "%r 0123%", nullptr, true},
        {"Permission 9", "%99%", nullptr, false},
        {"xxTOMxx", "%tom%", nullptr, true},        // a letter is found in either case
        {"tomTOM", "%Tom%tom", nullptr, true},
        {"A9b9", "%[a-c]9%", nullptr, true},
        {"a1b2c3", "%b_c%", nullptr, true},
        {"a1b2c3", "%b_d%", nullptr, false},
        // empty pattern and text, runs of %
        {"", "", nullptr, true},
        {"a", "", nullptr, false},
        {"", "%", nullptr, true},
        {"abc", "%%", nullptr, true},
        {"", "%_", nullptr, false},
        {"ab", "%_%_%", nullptr, true},
        {"a", "%_%_%", nullptr, false},
        // classes, ranges, negation
        {"b", "[abc]", nullptr, true},
        {"B", "[abc]", nullptr, true},
        {"d", "[abc]", nullptr, false},
        {"m", "[a-z]", nullptr, true},
        {"M", "[a-z]", nullptr, true},
        {"5", "[a-z]", nullptr, false},
        {"5", "[^a-z]", nullptr, true},
        {"m", "[^a-z]", nullptr, false},
        {"x7", "[a-z][0-9]", nullptr, true},
        {"-", "[a-]", nullptr, true},
        {"]", "[]]", nullptr, true},
        {"x", "[]]", nullptr, false},
        {"[abc", "[abc", nullptr, true},     // no ']': a plain '['
        {"Smith", "[^a-r]%", nullptr, true},
        {"Jones", "[^a-r]%", nullptr, false},
        // ESCAPE
        {"50%", "50!%", "!", true},
        {"500", "50!%", "!", false},
        {"a_b", "a!_b", "!", true},
        {"axb", "a!_b", "!", false},
        {"[x]", "![x]", "!", true},
        {"a!b", "a!!b", "!", true},
        {"50%", "50!%", nullptr, false},      // '!' is plain without ESCAPE
        {"50%", "50X%", "x", true},           // the escape is case-insensitive too
        // non-ASCII text and patterns: case-insensitive, accents significant
        {"Élan", "élan", nullptr, true},
        {"ÉLAN", "%lan", nullptr, true},
        {"élan", "elan", nullptr, false},
        {"elan", "él%", nullptr, false},
        {"Zürich", "%ÜR%", nullptr, true},
        {"Ærø", "_r_", nullptr, true},
        {"Ærø", "%Ø", nullptr, true},
        {"CAFÉ", "caf[é]", nullptr, true},
        {"café", "caf[^é]", nullptr, false},
        {"a😀b", "a_b", nullptr, true},      // one character, not two halves
        {"naïve 50%", "naï%!%", "!", true},
    };
    for (const LikeCase& c : cases) {
        // Compared as text, so a NULL or an error fails the row as well, whichever answer it
        // expects.
        EXPECT_EQ(Like(QString::fromUtf8(c.Text), QString::fromUtf8(c.Pattern), c.Escape), c.Matches ? "1" : "0")
            << "'" << c.Text << "' like '" << c.Pattern << "'" << (c.Escape ? " escape " : "") << (c.Escape ? c.Escape : "");
    }
}

TEST_F(EngineSql, LikeWithNullIsNullAndRefusesAnOverlongPattern)
{
    EXPECT_EQ(Column("select null like '%'"), "NULL");
    EXPECT_EQ(Column("select 'a' like null"), "NULL");
    // The number is turned into text before it is matched.
    EXPECT_EQ(Column("select 12345 like '12%'"), "1");
    // One byte more than SQLite's default limit of 50000 for a LIKE pattern.
    const QString longPattern = QString(50001, QLatin1Char('a'));
    EXPECT_EQ(Like(QStringLiteral("a"), longPattern), "error: LIKE or GLOB pattern too complex");
}

TEST_F(EngineSql, PatternsThatUsedToBacktrackWithoutEndGiveTheirAnswer)
{
    // A matcher that tries every placement has 4000 * 3999 / 2, about 8 million, ways to place the
    // two e's and scans for the missing x after each. Taking the first fit for each piece is
    // enough: if no x follows the earliest e's, none follows later ones.
    const QString es(4000, QLatin1Char('e'));
    EXPECT_EQ(Like(es, QStringLiteral("%e%e%x%")), "0");
    EXPECT_EQ(Like(es + QLatin1Char('x'), QStringLiteral("%e%e%x%")), "1");
    // Six a's can be placed among 99 in over a billion ways, and none of them leads to a final b.
    const QString as(99, QLatin1Char('a'));
    EXPECT_EQ(Like(as, QStringLiteral("%a%a%a%a%a%a%b")), "0");
    // With the b appended the same pattern must match, so giving up early is no way to pass.
    EXPECT_EQ(Like(as + QLatin1Char('b'), QStringLiteral("%a%a%a%a%a%a%b")), "1");
    // The same through the non-ASCII path.
    const QString accented(4000, QChar(0xE9));
    EXPECT_EQ(Like(accented, QStringLiteral("%É%é%x%")), "0");
}

// The compiled pattern is kept for the statement: it must follow a new
// binding, a changing escape and rows that switch between ASCII and not.
TEST_F(EngineSql, OneStatementMatchesEveryRowWithItsCurrentPatternAndEscape)
{
    Exec("create table t (id integer primary key, name text, esc text)");
    // The ids are given in insertion order, 1 to 5, and the expected lists below refer to them.
    Exec("insert into t (name, esc) values ('Adam', '!'), ('Ærø', '#'), ('adam 50%', '!'), "
         "('ÆRØ 50%', '#'), ('eve', '!')");
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(FDb, "select group_concat(id) from (select id from t where name like ? order by id)",
                                 -1, &st, nullptr), SQLITE_OK);
    // Runs the one prepared statement again with a new pattern. With no matching row group_concat
    // gives NULL, which is returned as an empty string.
    auto run = [&](const char* pattern) {
        sqlite3_bind_text(st, 1, pattern, -1, SQLITE_TRANSIENT);
        std::string r;
        if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_text(st, 0))
            r = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        // Without the reset, SQLite would refuse the next bind on a statement that has been
        // stepped.
        sqlite3_reset(st);
        return r;
    };
    // Adam and adam 50% contain an a. Rows 2 and 4 do not match, since for LIKE an Æ is not an a,
    // although it sorts like one.
    EXPECT_EQ(run("%a%"), "1,3");
    EXPECT_EQ(run("%ø%"), "2,4");
    EXPECT_EQ(run("%50%"), "3,4");
    EXPECT_EQ(run("%"), "1,2,3,4,5");
    sqlite3_finalize(st);

    // The escape changes from row to row. With '!' the last % is a literal, so adam 50% matches.
    // With '#' the '!' is an ordinary character that the text would have to contain, so row 4
    // fails.
    EXPECT_EQ(Column("select name like '%50!%' escape esc from t order by id"), "0|0|1|0|0");
    // Here the column is the pattern. Row 4 matches because its trailing % is a wildcard, and row
    // 2, 'Ærø', fails because nothing in it covers the ' 50%'.
    EXPECT_EQ(Column("select 'ÆRØ 50%' like name escape '!' from t order by id"), "0|0|0|1|0");
}

TEST_F(EngineSql, AccentedNamesSortWithTheirBaseLetters)
{
    Exec("create table n (id integer primary key, name text collate ORVO_CI)");
    Exec("insert into n (name) values ('zeta'), ('Élan'), ('elan'), ('Eland'), ('élan'), ('f'), ('Echo'), "
         "('Ørsted'), ('Oslo'), ('Ærø'), ('Adam'), ('Afton'), ('ecole'), ('École')");
    // Base letters are compared first and accents break ties: elan comes before Élan, yet both
    // come before Eland. Élan and élan are equal, so the id decides. Ø counts as o, which puts
    // Ørsted before Oslo (r before s), and Æ counts as ae, which puts Ærø between Adam and Afton.
    EXPECT_EQ(Column("select name from n order by name, id"),
              "Adam|Ærø|Afton|Echo|ecole|École|elan|Élan|élan|Eland|f|Ørsted|Oslo|zeta");
    // An index gives the same order and finds the same rows.
    Exec("create index n_name on n (name)");
    EXPECT_EQ(Column("select name from n where name >= 'e' and name < 'f' order by name, id"),
              "Echo|ecole|École|elan|Élan|élan|Eland");
}

TEST_F(EngineSql, EqualityIgnoresCaseAndTrailingBlanksButNotAccents)
{
    Exec("create table n (id integer primary key, name text collate ORVO_CI)");
    Exec("insert into n (name) values ('elan'), ('ELAN'), ('élan'), ('Élan'), ('elan  ')");
    // Row 5 is found as well, because its two trailing blanks do not count.
    EXPECT_EQ(Column("select id from n where name = 'Elan' order by id"), "1|2|5");
    EXPECT_EQ(Column("select id from n where name = 'ÉLAN' order by id"), "3|4");
    EXPECT_EQ(Column("select count(distinct name) from n"), "2");
    Exec("create index n_name on n (name)");
    // The same search once an index exists, which must agree with the scan above.
    EXPECT_EQ(Column("select id from n where name = 'élan' order by id"), "3|4");

    Exec("create table u (name text collate ORVO_CI unique)");
    Exec("insert into u values ('élan')");
    // RETURNING gives Column a row to read on success. ÉLAN equals the stored élan and is refused,
    // while elan without the accent is a different value and goes in.
    EXPECT_EQ(Column("insert into u values ('ÉLAN') returning name"), "error: UNIQUE constraint failed: u.name");
    EXPECT_EQ(Column("insert into u values ('elan') returning name"), "elan");
}

// Indexes and DISTINCT need a total order whose equality is the
// case-insensitive one: antisymmetric, transitive, 0 exactly for texts equal
// when case-folded (trailing blanks aside), and the ASCII shortcut agreeing
// with the full comparison.
TEST_F(EngineSql, TheOrderIsTotalAndMatchesCaseInsensitiveEquality)
{
    const QStringList texts = {
        "", " ", "a", "A", "a ", "ab", "abe", "abé", "abf", "AB\u00c9", "é", "e", "E\u0301", "ea", "éa", "eb",
        "ǖ", "u", "ü", "Ü", "æ", "ae", "af", "Æb", "ß", "ss", "st", "Ø", "o", "ø", "p", "ı", "i", "İ",
        "日本", "가", "각", "😀", "z", "\u0301", "a\u0301b", "a\u0301", "Straße", "STRASSE",
    };
    const int n = int(texts.size());
    // All 44 * 44 comparisons are made once up front, so the loop over about 85000 triples below
    // reads stored numbers and runs no SQL.
    std::vector<std::vector<int>> cmp(n, std::vector<int>(n));
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            cmp[i][j] = Compare(texts[i], texts[j]);
    // A separate statement of which texts are equal, made without the collation. Case folding does
    // not compose characters, so é as one code point and E followed by U+0301 have to stay
    // different.
    auto folded = [](QString s) {
        while (s.endsWith(QLatin1Char(' '))) s.chop(1);
        return s.toCaseFolded();
    };
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j) {
            // For i equal to j this demands 0, so each text also has to equal itself.
            EXPECT_EQ(cmp[i][j], -cmp[j][i]) << texts[i].toStdString() << " / " << texts[j].toStdString();
            EXPECT_EQ(cmp[i][j] == 0, folded(texts[i]) == folded(texts[j]))
                << texts[i].toStdString() << " / " << texts[j].toStdString();
            for (int k = 0; k < n; ++k) {
                // Transitivity: if a is not after b and b is not after c, a must not be after c.
                // An index search that skips whole ranges depends on it.
                if (cmp[i][j] <= 0 && cmp[j][k] <= 0) {
                    EXPECT_LE(cmp[i][k], 0) << texts[i].toStdString() << " <= " << texts[j].toStdString()
                                            << " <= " << texts[k].toStdString();
                }
            }
        }
    // A few placements that matter in lists.
    auto at = [&](const char* s) { return int(texts.indexOf(QString::fromUtf8(s))); };
    // An accent weighs less than any further letter: e, then é, then ea.
    EXPECT_EQ(cmp[at("e")][at("é")], -1);
    EXPECT_EQ(cmp[at("é")][at("ea")], -1);
    EXPECT_EQ(cmp[at("éa")][at("eb")], -1);
    EXPECT_EQ(cmp[at("abé")][at("abf")], -1);
    EXPECT_EQ(cmp[at("ü")][at("z")], -1);
    // Æ is placed as the two letters ae, so it comes before af.
    EXPECT_EQ(cmp[at("æ")][at("af")], -1);
    EXPECT_EQ(cmp[at("ø")][at("p")], -1);
}

// The client's tables get the collation from the schema rewrites.
class LikeAndOrderInTheDatabase : public OrvoDbTest {};

TEST_F(LikeAndOrderInTheDatabase, ClientTablesSortAccentedNamesAndMatchPatterns)
{
    // Seeded: Zeta, alpha, Beta.
    Db().ExecSQL(QStringLiteral("insert into dbo.company (CompanyName) values ('Élan'), ('elan'), ('f'), ('Ærø')"));
    auto q = Open(QStringLiteral("select CompanyName from dbo.company order by CompanyName"));
    QStringList names;
    for (; !q->Eof(); q->Next())
        names << q->Fields(0).AsString();
    // Ærø leads because ae comes before al. The seeded names keep their places whatever their
    // case.
    EXPECT_EQ(names.join(QLatin1Char('|')).toStdString(), "Ærø|alpha|Beta|elan|Élan|f|Zeta");
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select count(*) from dbo.company where CompanyName = 'ÉLAN'")).toInt(), 1);
    // The accent counts in LIKE too, so 'E%' finds elan but not Élan.
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select count(*) from dbo.company where CompanyName like 'E%'")).toInt(), 1);
    // Finds alpha and Beta. Ærø is left out, since Æ is not in the class.
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select count(*) from dbo.company where CompanyName like '[ab]%'")).toInt(), 2);
    // Only Ærø has an r followed by exactly one more character.
    EXPECT_EQ(Db().ExecSQLScalar(QStringLiteral("select count(*) from dbo.company where CompanyName like '%R_'")).toInt(), 1);
}

} // namespace
