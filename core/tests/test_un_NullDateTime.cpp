/*
 * Checks a date value that can be null, its variants backed by a database parameter or field, the
 * comparison functions, and the generic TNullable. The null flag and the date are kept apart: a
 * date can be stored while the value stays null, and turning null does not erase the date. The
 * backed variants have no such separate flag to rely on, since null there is the state of the
 * parameter or field itself, so clearing null has to put some value in.
 */
#include "core/domain/un_Exceptions.h"
#include "core/domain/un_NullDateTime.h"
#include "core/domain/un_Nullable.h"
#include "platform/rtl/Format.h"
#include <gtest/gtest.h>

namespace {

// Builds a non-null value. The two-argument SetDateTime is needed because the one-argument form
// stores the date but leaves the new object null.
std::shared_ptr<TNullDateTime> Set(rtl::TDateTime dt)
{
    auto v = std::make_shared<TNullDateTime>();
    v->SetDateTime(false, dt);
    return v;
}

TEST(NullDateTime, NewValueIsNull)
{
    auto v = std::make_shared<TNullDateTime>();
    EXPECT_TRUE(v->GetIsNull());
    EXPECT_EQ(v->GetAsString(), "");
    EXPECT_EQ(v->GetAsCompactString(), "");
    EXPECT_TRUE(CreateNullDateTime()->GetIsNull());
}

// The compact form leaves out trailing zero parts: midnight drops the whole time, and 13:45:00
// drops just the seconds.
TEST(NullDateTime, CompactText)
{
    const struct {
        const char* text;
        const char* compact;
    } cases[] = {
        {"2024/02/29 00:00:00", "2024/02/29"},
        {"2024/02/29 13:45:00", "2024/02/29 13:45"},
        {"2024/02/29 13:45:07", "2024/02/29 13:45:07"},
    };
    for (const auto& c : cases) {
        auto v = std::make_shared<TNullDateTime>();
        // Parsing a text also clears the null flag, which a new object starts with.
        v->SetAsString(c.text);
        EXPECT_FALSE(v->GetIsNull());
        EXPECT_EQ(v->GetAsString(), c.text);
        EXPECT_EQ(v->GetAsCompactString(), c.compact);
    }
}

TEST(NullDateTime, TextForms)
{
    auto v = Set(rtl::EncodeDateTime(2024, 3, 1, 8, 5, 0, 0));
    EXPECT_EQ(v->GetAsFmtOrvoDateTimeString("yyyy/mm/dd"), "2024/03/01");
    // In these formats mm is the month and nn the minute, so "hh:nn" reads 23:15 as a time.
    v->SetAsFmtOrvoDateTimeString("yyyy/mm/dd hh:nn", "2023/12/31 23:15");
    EXPECT_EQ(v->GetAsString(), "2023/12/31 23:15:00");

    const double before = v->GetDateTime();
    // An empty text makes the value null but keeps the stored date, as the next two checks show.
    v->SetAsString("");
    EXPECT_TRUE(v->GetIsNull());
    EXPECT_EQ(double(v->GetDateTime()), before);

    // Null is cleared first so the last check can tell that a failed parse leaves the flag alone.
    // The text is parsed before anything is stored, so the date survives as well.
    v->SetIsNull(false);
    EXPECT_THROW(v->SetAsString("not a date"), rtl::EConvertError);
    EXPECT_EQ(double(v->GetDateTime()), before);
    EXPECT_FALSE(v->GetIsNull());
}

TEST(NullDateTime, SettingTheDateAloneKeepsNull)
{
    auto v = std::make_shared<TNullDateTime>();
    v->SetDateTime(rtl::EncodeDate(2024, 1, 1));
    EXPECT_TRUE(v->GetIsNull());
}

TEST(NullDateTime, CompareTo)
{
    auto null1 = std::make_shared<TNullDateTime>(), null2 = std::make_shared<TNullDateTime>();
    auto early = Set(rtl::EncodeDate(2024, 1, 1)), late = Set(rtl::EncodeDate(2024, 1, 2));
    EXPECT_EQ(null1->CompareTo(null2), 0);
    // One null side gives 1 whichever side it is on, and two nulls give 0. Where nulls must have a
    // set place in an order, CompareNullDateTimes takes a flag for it.
    EXPECT_EQ(null1->CompareTo(early), 1);
    EXPECT_EQ(early->CompareTo(null1), 1);
    EXPECT_EQ(early->CompareTo(late), -1);
    EXPECT_EQ(late->CompareTo(early), 1);
    EXPECT_EQ(early->CompareTo(Set(rtl::EncodeDate(2024, 1, 1))), 0);
}

TEST(NullDateTime, CompareNullDateTimes)
{
    auto null = std::make_shared<TNullDateTime>();
    // The two values differ by a single millisecond, so the comparisons below have to be exact to
    // that unit.
    auto a = Set(rtl::EncodeDateTime(2024, 1, 1, 10, 0, 0, 1));
    auto b = Set(rtl::EncodeDateTime(2024, 1, 1, 10, 0, 0, 2));
    // True as the third argument sorts nulls first, false sorts them last: null against a gives
    // -1, then 1. Swapping the arguments swaps the sign.
    EXPECT_EQ(CompareNullDateTimes(null, a, true), -1);
    EXPECT_EQ(CompareNullDateTimes(null, a, false), 1);
    EXPECT_EQ(CompareNullDateTimes(a, null, true), 1);
    EXPECT_EQ(CompareNullDateTimes(a, null, false), -1);
    EXPECT_EQ(CompareNullDateTimes(a, b, true), -1);
    EXPECT_EQ(CompareNullDateTimes(null, std::make_shared<TNullDateTime>(), false), 0);
    EXPECT_TRUE(NullDateTimesEqual(a, Set(rtl::EncodeDateTime(2024, 1, 1, 10, 0, 0, 1))));
    EXPECT_FALSE(NullDateTimesEqual(a, b));
    EXPECT_TRUE(NullDateTimesEqual(null, std::make_shared<TNullDateTime>()));
}

TEST(NullDateTime, AssignAndCopier)
{
    auto src = Set(rtl::EncodeDate(2024, 5, 6));
    auto dst = std::make_shared<TNullDateTime>();
    dst->Assign(src);
    EXPECT_FALSE(dst->GetIsNull());
    EXPECT_EQ(dst->GetAsString(), "2024/05/06 00:00:00");
    // Assigning a null pointer makes the value null and does not throw, unlike copying onto a null
    // destination further down.
    dst->Assign(nullptr);
    EXPECT_TRUE(dst->GetIsNull());

    // The destination has just been made null, so the copy has to bring over the flag as well as
    // the date.
    IntfCast<IInterfaceCopier>(IInterfacePtr(src))->copy(src, dst);
    EXPECT_EQ(dst->GetAsCompactString(), "2024/05/06");
    EXPECT_EQ(src->GetInterfaceCopier(), src->GetInterfaceCopier());
    try {
        src->copy(src, nullptr);
        FAIL();
    } catch (const ENullPointerException& e) {
        EXPECT_EQ(e.Message(), "\"TNullDateTimeInterfaceCopier.copy : destination interface\" may not be null.");
    }
}

TEST(Nullable, ValueAndNull)
{
    TNullable<rtl::TDateTime> none;
    EXPECT_TRUE(none.IsNull());
    EXPECT_EQ(double(none.ValueOrDefault()), 0.0);
    // On an empty value, converting to the underlying type throws, whereas ValueOrDefault returns
    // the type's default, here 0.0.
    try {
        (void)static_cast<rtl::TDateTime>(none);
        FAIL();
    } catch (const EOrvoException& e) {
        EXPECT_EQ(e.Message(), "Variable has no value");
    }
    EXPECT_TRUE(none == TNullable<rtl::TDateTime>());

    TNullable<QString> text = QString("abc");
    EXPECT_FALSE(text.IsNull());
    EXPECT_EQ(text.Value(), "abc");
    EXPECT_TRUE(text == TNullable<QString>::Create("abc"));
    EXPECT_TRUE(text != TNullable<QString>());
    text = TNullable<QString>::Null;
    EXPECT_TRUE(text.IsNull());
    EXPECT_EQ(text.ValueOrDefault(), "");

    // False is a real value: only Clear or assigning Null makes the flag null.
    TNullable<bool> flag(false);
    EXPECT_FALSE(flag.IsNull());
    flag.Clear();
    EXPECT_TRUE(flag == TNullable<bool>(TNullable<bool>::Null));
}

} // namespace

#include "core/session/un_Default.h"
#include "platform/data/DataDriver.h"
#include "platform/data/DataSet.h"

namespace {

// One row with a null date column.
class TOneDateRow : public db::DataSet {
protected:
    // Supplies the result set in memory, so Open works without a connection. The appended row gets
    // no value, which leaves its date column null.
    void Execute(db::CommandResult& result) override
    {
        db::ColumnDesc c;
        c.Name = QStringLiteral("DisconDate");
        c.Type = db::FieldType::DateTime;
        db::RowStore rs({c});
        rs.AppendRow();
        result.ResultSets.push_back(std::move(rs));
    }
};

// Swaps the server clock for a fixed time. The clock is shared state and its lambda captures this
// fixture, so TearDown must put an empty function back before the object is destroyed.
class NullDateTimeServerClock : public ::testing::Test {
protected:
    const rtl::TDateTime Server = rtl::EncodeDateTime(2030, 6, 7, 8, 9, 10, 0);
    void SetUp() override { TOrvoDefaults::SetServerClock([this] { return Server; }); }
    void TearDown() override { TOrvoDefaults::SetServerClock({}); }
};

TEST_F(NullDateTimeServerClock, ParamBackedValue)
{
    db::Param p(QStringLiteral("@DisconDate"), db::FieldType::DateTime);
    auto v = std::make_shared<TDBParamNullDateTime>(&p);
    EXPECT_TRUE(v->GetIsNull());
    // A null parameter reads as today's date from rtl::Date, without being given a value.
    EXPECT_EQ(double(v->GetDateTime()), double(rtl::Date()));
    // A parameter holds no flag of its own to flip, so clearing null writes a value into it: the
    // time from the server clock, here the fixed 2030 one.
    v->SetIsNull(false);
    EXPECT_FALSE(p.IsNull());
    EXPECT_EQ(double(p.AsDateTime()), double(Server));

    // Assign of a null source: the date is written, then the parameter emptied.
    auto src = std::make_shared<TNullDateTime>();
    // The one-argument setter leaves src null while it holds a date, which is exactly the mix
    // Assign has to deal with.
    src->SetDateTime(rtl::EncodeDate(2024, 1, 1));
    v->Assign(src);
    EXPECT_TRUE(p.IsNull());
    // Fills the parameter again so that assigning a null pointer has something to clear.
    v->SetDateTime(false, rtl::EncodeDate(2024, 2, 3));
    EXPECT_EQ(p.AsDateTime(), rtl::EncodeDate(2024, 2, 3));
    v->Assign(nullptr);
    EXPECT_TRUE(v->GetIsNull());
}

TEST(NullDateTime, FieldBackedValue)
{
    EXPECT_THROW(TDBFieldNullDateTime(nullptr), EOrvoException);
    try {
        TDBFieldNullDateTime bad(nullptr);
    } catch (const EOrvoException& e) {
        EXPECT_EQ(e.Message(), "TDBFieldNullDateTime.Create, AField may not be nil");
    }

    TOneDateRow ds;
    ds.Open();
    // The row is put into edit state before the writes to its field further down.
    ds.Edit();
    db::Field& f = ds.FieldByName(QStringLiteral("DisconDate"));
    auto v = std::make_shared<TDBFieldNullDateTime>(&f);
    EXPECT_TRUE(v->GetIsNull());
    EXPECT_EQ(double(v->GetDateTime()), double(rtl::Date()));
    v->SetIsNull(false);
    EXPECT_FALSE(f.IsNull());
    // Unlike the parameter variant, clearing null on a field writes 0.0 and not the server time.
    EXPECT_EQ(double(f.AsDateTime()), 0.0);
    v->SetAsString("2024/07/08 09:10:11");
    EXPECT_EQ(f.AsDateTime(), rtl::EncodeDateTime(2024, 7, 8, 9, 10, 11, 0));
    v->SetIsNull(true);
    EXPECT_TRUE(f.IsNull());
}

} // namespace
