// Parameters declared with their statement.
#include "platform/data/DataSet.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/ParamDecls.h"
#include <gtest/gtest.h>
#include <functional>
#include <vector>

using db::FieldType;
using db::ParamDirection;

namespace {

// Value left as {} is an invalid QVariant, which stands for NULL; a parameter with a starting
// value must match it in type as well.
struct ExpectedParam {
    const char* Name;
    FieldType Type;
    ParamDirection Direction;
    int Size;
    QVariant Value;
};

// Compares by position, so the order of the parameters is checked along with their contents.
void ExpectParams(db::Params& actual, const std::vector<ExpectedParam>& expected)
{
    // A fatal check, because the loop indexes `expected` by the actual count. It leaves only this
    // helper; the calling test runs on.
    ASSERT_EQ(actual.Count(), int(expected.size())) << actual.Names().join(QLatin1Char(',')).toStdString();
    for (int i = 0; i < actual.Count(); ++i) {
        const db::Param& p = actual[i];
        const ExpectedParam& e = expected[std::size_t(i)];
        EXPECT_EQ(p.Name(), QString::fromLatin1(e.Name)) << i;
        EXPECT_EQ(p.DataType(), e.Type) << e.Name;
        EXPECT_EQ(p.ParamType(), e.Direction) << e.Name;
        EXPECT_EQ(p.Size(), e.Size) << e.Name;
        // The type is compared on its own because QVariant's == can convert between number types,
        // so an int and a qint64 of equal value would pass.
        EXPECT_EQ(p.Value().metaType(), e.Value.metaType()) << e.Name;
        EXPECT_EQ(p.Value(), e.Value) << e.Name;
    }
}

} // namespace

// Matching ignores case, and the SQL decides both order and spelling: the declarations come as C,
// B, a, D, yet the result is A, b, C, D. The second :A adds no fifth parameter.
TEST(DeclaredParams, AQueryKeepsItsSqlOrderAndTakesTheDeclaredTypesAndStartingValues)
{
    db::Query q;
    q.Name = QStringLiteral("qryThings");
    q.SetSQL(QStringLiteral("exec dbo.spThings @A = :A, @B = :b, @C = :C, @D = :D, @A2 = :A"));
    // D has no known type but is listed all the same, since a placeholder left undeclared is
    // refused. A and B carry starting values, while C and D stay NULL.
    db::DeclareParams(q, {{"C", FieldType::Integer},
                          {"B", FieldType::WideString, QString()},
                          {"a", FieldType::Boolean, false},
                          {"D", FieldType::Unknown}});
    // Names stay as the SQL writes them; an empty text is not NULL.
    ExpectParams(q.Params(), {{"A", FieldType::Boolean, ParamDirection::Input, 0, false},
                              {"b", FieldType::WideString, ParamDirection::Input, 0, QString()},
                              {"C", FieldType::Integer, ParamDirection::Input, 0, {}},
                              {"D", FieldType::Unknown, ParamDirection::Input, 0, {}}});
    // A null QString given as the starting value still counts as text, so the parameter is sent as
    // empty text rather than NULL.
    EXPECT_FALSE(q.ParamByName(QStringLiteral("b")).IsNull());
}

// The declarations and the placeholders must match both ways, with no name given twice. Each
// message starts with the query's Name, so the faulty query can be found from the text alone.
TEST(DeclaredParams, AQueryWhoseDeclarationsDoNotMatchItsSqlIsRefusedAtOnce)
{
    struct Case {
        const char* Sql;
        // A callable, so that each case can write its declarations as a braced list of its own
        // length.
        std::function<void(db::Query&)> Declare;
        const char* Error;
    };
    const Case cases[] = {
        {"exec dbo.spThings @A = :A",
         [](db::Query& q) { db::DeclareParams(q, {{"A", FieldType::Integer}, {"Z", FieldType::Integer}}); },
         "qryThings: parameter 'Z' is declared but its SQL has no ':Z'"},
        {"exec dbo.spThings @A = :A, @B = :B",
         [](db::Query& q) { db::DeclareParams(q, {{"A", FieldType::Integer}}); },
         "qryThings: ':B' of its SQL is not declared"},
        {"exec dbo.spThings @A = :A",
         [](db::Query& q) { db::DeclareParams(q, {{"A", FieldType::Integer}, {"a", FieldType::WideString}}); },
         "qryThings: parameter 'a' is declared twice"},
        // A placeholder inside quoted text is no placeholder.
        {"select ':A' as x",
         [](db::Query& q) { db::DeclareParams(q, {{"A", FieldType::Integer}}); },
         "qryThings: parameter 'A' is declared but its SQL has no ':A'"},
    };
    for (const Case& c : cases) {
        // A new query for each case keeps the parameters of one from affecting the next.
        db::Query q;
        q.Name = QStringLiteral("qryThings");
        // The SQL has to be set before the declarations, which are checked against its
        // placeholders.
        q.SetSQL(QString::fromLatin1(c.Sql));
        try {
            c.Declare(q);
            ADD_FAILURE() << "accepted: " << c.Sql;
        } catch (const db::EDataSetError& e) {
            EXPECT_EQ(e.Message(), QString::fromLatin1(c.Error)) << c.Sql;
        }
    }
}

// A procedure has no SQL text to match, so here the declarations alone set the order and the
// names.
TEST(DeclaredParams, AProcedureTakesItsParametersInTheOrderGivenWithDirectionsSizesAndTheAtSign)
{
    db::StoredProc sp;
    sp.Name = QStringLiteral("spThingUpdate");
    // Must be gone afterwards: the count check in ExpectParams would find five parameters instead
    // of four if it stayed.
    sp.Params().Add(QStringLiteral("@Earlier"), FieldType::Integer);
    // "ThingID" and "Done" gain the at sign, while "@Name" already has it and does not get a
    // second one.
    db::DeclareParams(sp, {db::ReturnValue,
                           {"ThingID", FieldType::Integer, ParamDirection::InputOutput},
                           {"@Name", FieldType::WideString, ParamDirection::Input, 50},
                           {"Done", FieldType::Boolean, ParamDirection::Output, 0, false}});
    // What was there before is replaced.
    ExpectParams(sp.Params(), {{"@RETURN_VALUE", FieldType::Integer, ParamDirection::Result, 0, {}},
                               {"@ThingID", FieldType::Integer, ParamDirection::InputOutput, 0, {}},
                               {"@Name", FieldType::WideString, ParamDirection::Input, 50, {}},
                               {"@Done", FieldType::Boolean, ParamDirection::Output, 0, false}});
}

// Names are compared with the at sign added and case ignored, so "ThingID" and "@thingid" clash.
// The message quotes the second, as the one that repeats.
TEST(DeclaredParams, AProcedureParameterDeclaredTwiceIsRefused)
{
    db::StoredProc sp;
    sp.Name = QStringLiteral("spThingUpdate");
    try {
        db::DeclareParams(sp, {{"ThingID", FieldType::Integer}, {"@thingid", FieldType::Integer}});
        ADD_FAILURE() << "accepted";
    } catch (const db::EDataSetError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("spThingUpdate: parameter '@thingid' is declared twice"));
    }
}

TEST(DeclaredParams, ListsKeptByNameAreJoinedInOrderAndCheckedAsAnyOther)
{
    // The row's values shared by an insert and an update, each with its own head.
    const db::ProcParams row{{"Name", FieldType::WideString, ParamDirection::Input, 50}, {"Kind", FieldType::Integer}};
    db::StoredProc sp;
    sp.Name = QStringLiteral("spThingUpdate");
    // Joined puts the lists end to end in the order given, so the two head parameters come before
    // the shared Name and Kind.
    db::DeclareParams(sp, db::Joined<db::ProcParam>({{db::ReturnValue, {"ThingID", FieldType::Integer}}, row}));
    ExpectParams(sp.Params(), {{"@RETURN_VALUE", FieldType::Integer, ParamDirection::Result, 0, {}},
                               {"@ThingID", FieldType::Integer, ParamDirection::Input, 0, {}},
                               {"@Name", FieldType::WideString, ParamDirection::Input, 50, {}},
                               {"@Kind", FieldType::Integer, ParamDirection::Input, 0, {}}});
    try {
        // sp still holds Name and Kind from the call above, yet only '@kind' is reported:
        // duplicates are looked for within the new list, not against what the procedure had
        // before.
        db::DeclareParams(sp, db::Joined<db::ProcParam>({row, {{"@kind", FieldType::Integer}}}));
        ADD_FAILURE() << "accepted";
    } catch (const db::EDataSetError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("spThingUpdate: parameter '@kind' is declared twice"));
    }

    db::Query q;
    q.Name = QStringLiteral("qryThings");
    q.SetSQL(QStringLiteral("exec dbo.spThings @A = :A, @B = :B"));
    const db::QueryParams declared{{"B", FieldType::WideString}, {"A", FieldType::Integer}};
    // A named list behaves like one written in place: declared as B, A, it still ends up in the
    // SQL's order, A, B.
    db::DeclareParams(q, declared);
    ExpectParams(q.Params(), {{"A", FieldType::Integer, ParamDirection::Input, 0, {}},
                              {"B", FieldType::WideString, ParamDirection::Input, 0, {}}});
}
