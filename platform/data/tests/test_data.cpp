// The parts of the data layer that need no driver.
#include "platform/data/Connection.h"
#include "platform/data/DatabaseError.h"
#include "platform/data/Fields.h"
#include "platform/data/RowStore.h"
#include "platform/data/Variants.h"
#include <gtest/gtest.h>

TEST(ParamNames, PlaceholdersInOrderOutsideLiteralsAndComments)
{
    struct { const char* Sql; QStringList Names; } cases[] = {
        {"EXEC dbo.spGetAudit @AuditID = :AuditID", {"AuditID"}},
        {"exec dbo.spX @A = :A, @B= :b, @C = :a", {"A", "b"}},
        {"select ':no' as x, [a:b], \"c:d\" from t where x = :Yes -- :comment\n and y = :Y2 /* :z */", {"Yes", "Y2"}},
        {"select a::int, '10:30' from t", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(db::ParseParamNames(QString::fromUtf8(c.Sql)), c.Names) << c.Sql;
}

TEST(RowStore, KeepsTypedValuesAndNulls)
{
    using db::FieldType;
    std::vector<db::ColumnDesc> cols;
    for (auto [name, type] : std::initializer_list<std::pair<const char*, FieldType>>{
             {"I", FieldType::Integer}, {"C", FieldType::Currency}, {"S", FieldType::WideString},
             {"D", FieldType::DateTime}, {"B", FieldType::Boolean}, {"X", FieldType::Blob}}) {
        db::ColumnDesc c;
        c.Name = QString::fromLatin1(name);
        c.Type = type;
        cols.push_back(c);
    }
    db::RowStore rs(std::move(cols));
    const int r = rs.AppendRow();
    rs.SetValue(r, 0, 42);
    rs.SetValue(r, 1, QVariant::fromValue(rtl::Currency::FromRaw(12345)));
    rs.SetValue(r, 2, QStringLiteral("Ünïcode"));
    rs.SetValue(r, 3, QStringLiteral("2024-02-29T12:00:00.000"));
    rs.SetValue(r, 4, QStringLiteral("true"));
    rs.InsertRow(0);
    EXPECT_TRUE(rs.IsNull(0, 0));
    EXPECT_EQ(rs.Value(1, 0).toInt(), 42);
    EXPECT_EQ(rs.Value(1, 1).value<rtl::Currency>().Raw(), 12345);
    EXPECT_EQ(rs.Value(1, 2).toString(), QStringLiteral("Ünïcode"));
    EXPECT_DOUBLE_EQ(rs.Value(1, 3).value<rtl::TDateTime>().Value, rtl::EncodeDateTime(2024, 2, 29, 12, 0, 0, 0).Value);
    EXPECT_TRUE(rs.Value(1, 4).toBool());
    EXPECT_FALSE(rs.Value(1, 5).isValid());
    EXPECT_THROW(rs.SetValue(1, 0, QStringLiteral("abc")), rtl::EConvertError);
    const auto id = rs.RowId(1);
    rs.RemoveRow(0);
    EXPECT_EQ(rs.FindRowId(id), 0);
}

// Rows and text span many fixed-size blocks; inserts, removals and copies keep every value.
TEST(RowStore, ManyRowsAcrossBlocksSurviveInsertRemoveAndCopy)
{
    using db::FieldType;
    db::ColumnDesc i, s;
    i.Name = QStringLiteral("I");
    i.Type = FieldType::Integer;
    s.Name = QStringLiteral("S");
    s.Type = FieldType::WideString;
    db::RowStore rs({i, s});
    const int rows = 20000;
    for (int r = 0; r < rows; ++r) {
        rs.AppendRow();
        rs.SetInt(r, 0, r);
        if (r % 7)
            rs.SetText(r, 1, QStringLiteral("text %1").arg(r));
    }
    const QByteArray big(200000, 'x');   // larger than a text chunk
    rs.SetBytes(5, 1, big.constData(), big.size());
    rs.InsertRow(3);
    rs.RemoveRow(15000);
    EXPECT_EQ(rs.RowCount(), rows);
    auto expect = [&](const db::RowStore& st) {
        EXPECT_TRUE(st.IsNull(3, 0));
        EXPECT_EQ(st.Int(2, 0), 2);
        EXPECT_EQ(st.Int(4, 0), 3);
        EXPECT_EQ(st.Bytes(6, 1).size(), big.size());
        EXPECT_TRUE(st.IsNull(8, 1));   // row 7
        EXPECT_EQ(st.Value(14999, 1).toString(), QStringLiteral("text 14998"));
        EXPECT_EQ(st.Value(15000, 1).toString(), QStringLiteral("text 15000"));
        EXPECT_EQ(st.Value(rows - 2, 1).toString(), QStringLiteral("text %1").arg(rows - 2));
        EXPECT_TRUE(st.IsNull(rows - 1, 1));   // row 19999, a multiple of 7
    };
    expect(rs);
    auto copy = std::make_unique<db::RowStore>(rs);
    rs = db::RowStore();
    expect(*copy);
    EXPECT_GT(copy->MemoryBytes(), std::size_t(rows) * 3 * 8);
}

TEST(Params, FoundWithOrWithoutAt)
{
    db::Params p;
    p.Add("@RETURN_VALUE", db::FieldType::Integer, db::ParamDirection::Result);
    p.Add("@contactID", db::FieldType::Integer, db::ParamDirection::InputOutput);
    EXPECT_EQ(p.FindParam("CONTACTID"), &p[1]);
    EXPECT_EQ(p.FindParam(":contactID"), &p[1]);
    try {
        p.ParamByName("nope");
        ADD_FAILURE();
    } catch (const db::EDataSetError& e) {
        EXPECT_EQ(e.Message(), "Parameter 'nope' not found");
    }
    db::Param text("x");
    text.SetValue(QStringLiteral("   "));
    EXPECT_EQ(text.AsString(), "   ");   // parameters keep blank text
}

TEST(Connections, NamesResolveToOneObjectWhileItLives)
{
    {
        db::Connection c("DRMQ_T");
        c.AddConnectionName("Alias_T");
        EXPECT_EQ(db::Connection::FindByName("drmq_t"), &c);
        EXPECT_EQ(db::Connection::FindByName("ALIAS_T"), &c);
        c.SetConnectionDefName("NoSuchDef");
        try {
            c.Open();
            ADD_FAILURE();
        } catch (const db::EDatabaseError& e) {
            EXPECT_EQ(e.Message(), "Connection definition [NoSuchDef] is not found");
        }
    }
    EXPECT_EQ(db::Connection::FindByName("DRMQ_T"), nullptr);
}
