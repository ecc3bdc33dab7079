// The procedure toolkit: ID lists, integer filters sent as text, LIKE patterns,
// the search-column whitelist and the parameter metadata the client fetches.
#include "dbengine/ProcToolkit.h"
#include "testing/FreshDatabase.h"
#include "platform/data/DataSet.h"
#include "platform/data/DatabaseError.h"
#include <algorithm>

namespace tk = dbengine::proc;

namespace {

// Tests the toolkit at two levels: its functions called directly, and their effect inside
// procedures run through db::Query on the fixture's database. ToolkitRefusalOf runs a piece of
// code and hands back the code, message and kind of the database error it raised, so that refusals
// are compared field by field; code 0 with "no error" means nothing was raised. Two tests register
// a small procedure under a name of their own, since RequireRow and the ID readers need the
// context that a running procedure receives.
struct ToolkitRefusal {
    int Code = 0;
    QString Message;
    db::ErrorKind Kind = db::ErrorKind::Other;
};

// Takes any callable and ignores its result. Only EDatabaseError is caught; another kind of
// exception passes through and fails the test.
template <class F>
ToolkitRefusal ToolkitRefusalOf(F&& run)
{
    try {
        run();
    } catch (const db::EDatabaseError& e) {
        return {e.ErrorCode(), e.Message(), e.Kind()};
    }
    return {0, QStringLiteral("no error")};
}

} // namespace

// Adds nothing to the base. It gives the database tests a suite name apart from ProcToolkit,
// because GoogleTest does not allow TEST and TEST_F in one suite.
class ProcToolkitTest : public OrvoDbTest {};

TEST(ProcToolkit, IdListsReadCommaSeparatedIntegersAndSkipBlankParts)
{
    // Empty pieces and pieces of spaces are dropped, so "7,,8, ," gives 7 and 8. The last row
    // covers both ends of the int range; its minimum is written as -2147483647 - 1 because
    // 2147483648 does not fit an int, and the literal would take a wider type.
    const struct {
        const char* Text;
        QVariantList Ids;
    } cases[] = {
        {"", {}},
        {"   ", {}},
        {"7", {7}},
        {"1,2,3", {1, 2, 3}},
        {" 4 , 5 ,6 ", {4, 5, 6}},
        {"7,,8, ,", {7, 8}},
        {"-1,+2", {-1, 2}},
        {"2147483647,-2147483648", {2147483647, -2147483647 - 1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tk::ParseIdList(QString::fromLatin1(c.Text)), c.Ids) << c.Text;
}

TEST(ProcToolkit, IdListsRefuseAnythingButIntegersAsTheServerWordsIt)
{
    // Code 245 is for text that is no integer, 248 for an integer outside the int range. The
    // message quotes the failing piece alone and without outer spaces: "1, 2.5" names '2.5'. A
    // space inside a piece does not separate, so "1 2" is refused whole. The twenty nines exceed
    // 64 bits as well and must still count as an overflow, not as bad text.
    const struct {
        const char* Text;
        int Code;
        const char* Message;
    } cases[] = {
        {"1,x", 245, "Conversion failed when converting the nvarchar value 'x' to data type int."},
        {"1, 2.5", 245, "Conversion failed when converting the nvarchar value '2.5' to data type int."},
        {"1;2", 245, "Conversion failed when converting the nvarchar value '1;2' to data type int."},
        {"6) or (1=1", 245, "Conversion failed when converting the nvarchar value '6) or (1=1' to data type int."},
        {"1 2", 245, "Conversion failed when converting the nvarchar value '1 2' to data type int."},
        {"-", 245, "Conversion failed when converting the nvarchar value '-' to data type int."},
        {"3,2147483648", 248, "The conversion of the nvarchar value '2147483648' overflowed an int column."},
        {"-2147483649", 248, "The conversion of the nvarchar value '-2147483649' overflowed an int column."},
        {"99999999999999999999", 248, "The conversion of the nvarchar value '99999999999999999999' overflowed an int column."},
    };
    for (const auto& c : cases) {
        const ToolkitRefusal r = ToolkitRefusalOf([&] { tk::ParseIdList(QString::fromLatin1(c.Text)); });
        EXPECT_EQ(r.Code, c.Code) << c.Text;
        EXPECT_EQ(r.Message, QString::fromLatin1(c.Message)) << c.Text;
        // Both codes share one kind, so a caller that looks at the kind need not tell 245 from
        // 248.
        EXPECT_EQ(r.Kind, db::ErrorKind::Conversion) << c.Text;
    }
    // A varchar argument is named as such.
    EXPECT_EQ(ToolkitRefusalOf([] { tk::ParseIdList(QStringLiteral("a"), db::FieldType::String); }).Message,
              QStringLiteral("Conversion failed when converting the varchar value 'a' to data type int."));
}

TEST(ProcToolkit, PlaceholdersMatchTheCountOfBoundValues)
{
    // No values give an empty text. Commas stand only between the marks, so three values give
    // three marks and two commas.
    EXPECT_EQ(tk::Placeholders(0), QString());
    EXPECT_EQ(tk::Placeholders(1), QStringLiteral("?"));
    EXPECT_EQ(tk::Placeholders(3), QStringLiteral("?, ?, ?"));
}

TEST(ProcToolkit, LikePatternsWrapBareTextsAndKeepTheClientsOwnPatterns)
{
    // Outer spaces are trimmed first. A text that then holds a percent sign anywhere is taken as a
    // finished pattern, and one without is wrapped: " 50% " becomes "50%", which finds texts
    // starting with 50, while "smith" becomes "%smith%". An empty text becomes "%%", which matches
    // any text but not NULL.
    const struct {
        const char* Text;
        const char* Pattern;
    } cases[] = {
        {"", "%%"},
        {"smith", "%smith%"},
        {"  smith ", "%smith%"},
        {"smi%", "smi%"},
        {"%ith", "%ith"},
        {" 50% ", "50%"},
        // _ and [] are LIKE wildcards on the server too: passed on, not escaped.
        {"a_b", "%a_b%"},
        {"[ab]c", "%[ab]c%"},
        {"O'Brien", "%O'Brien%"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tk::LikePattern(QString::fromLatin1(c.Text)), QString::fromLatin1(c.Pattern)) << c.Text;
}

TEST(ProcToolkit, SearchColumnWhitelistMapsNamesAndRefusesOthers)
{
    const dbengine::SearchColumns columns{{QStringLiteral("FullName"), QStringLiteral("p.LastName")}};
    // The lookup ignores case and outer spaces, and returns the SQL expression rather than the
    // name it was given.
    EXPECT_EQ(columns.Column(QStringLiteral(" fullname ")), QStringLiteral("p.LastName"));
    // The expression behind a name is not itself a name: only the keys of the map are accepted.
    const ToolkitRefusal r = ToolkitRefusalOf([&] { columns.Column(QStringLiteral("p.LastName")); });
    EXPECT_EQ(r.Code, 207);
    EXPECT_EQ(r.Message, QStringLiteral("Invalid column name 'p.LastName'."));
    EXPECT_EQ(r.Kind, db::ErrorKind::ObjectNotFound);
}

TEST_F(ProcToolkitTest, IdListArgumentsAreRefusedBeforeAnySqlRuns)
{
    db::Query q(&Db());
    q.SetSQL(QStringLiteral("exec dbo.spViewContacts @DeptGroups = :DeptGroups"));
    // The first piece, 1, is valid; the refusal must come from the second, quoted without its
    // leading space.
    q.ParamByName(QStringLiteral("DeptGroups")).SetAsString(QStringLiteral("1, 2) or (1=1"));
    const ToolkitRefusal r = ToolkitRefusalOf([&] { q.Open(); });
    EXPECT_EQ(r.Code, 245);
    EXPECT_EQ(r.Message, QStringLiteral("Conversion failed when converting the nvarchar value '2) or (1=1' to data type int."));
    // A list of blank pieces holds no IDs and is accepted. The same query object also has to work
    // again after the refused Open.
    q.ParamByName(QStringLiteral("DeptGroups")).SetAsString(QStringLiteral(" , "));
    EXPECT_NO_THROW(q.Open());
}

TEST_F(ProcToolkitTest, IntegerFiltersSentAsTextAreConvertedOrRefused)
{
    Db().ExecSQL(QStringLiteral("insert into dbo.Audit (AuditTypeID, EntityName) values (5, 'a'), (9, 'b')"));
    db::Query q(&Db());
    q.SetSQL(QStringLiteral("exec dbo.spViewAudit @AuditTypeID = :TypeID"));
    // Blank text means no filter, so both audit rows come back. " 9 " is trimmed and finds one
    // row; 7 is a valid number that matches none.
    const struct {
        const char* Text;
        int Rows;
    } cases[] = {{"", 2}, {" ", 2}, {"5", 1}, {" 9 ", 1}, {"7", 0}};
    for (const auto& c : cases) {
        q.Close();
        q.ParamByName(QStringLiteral("TypeID")).SetAsString(QString::fromLatin1(c.Text));
        q.Open();
        EXPECT_EQ(q.RecordCount(), c.Rows) << c.Text;
    }
    q.Close();
    // A leading digit is not enough: the text is refused as a whole instead of being read as 5.
    q.ParamByName(QStringLiteral("TypeID")).SetAsString(QStringLiteral("5 or 1=1"));
    EXPECT_EQ(ToolkitRefusalOf([&] { q.Open(); }).Message,
              QStringLiteral("Conversion failed when converting the nvarchar value '5 or 1=1' to data type int."));
}

TEST_F(ProcToolkitTest, SearchViewsRefuseAnUnknownColumnAndBindTheText)
{
    db::Query q(&Db());
    q.SetSQL(QStringLiteral("exec dbo.spViewDefaults @SearchColumn = :SearchColumn, @SearchText = :SearchText"));
    // A column name cannot be bound like a value, so it has to be one of the listed names; the
    // message quotes the refused text in full.
    q.ParamByName(QStringLiteral("SearchColumn")).SetAsString(QStringLiteral("Value is not null or Value"));
    q.ParamByName(QStringLiteral("SearchText")).SetAsString(QStringLiteral("%"));
    const ToolkitRefusal r = ToolkitRefusalOf([&] { q.Open(); });
    EXPECT_EQ(r.Code, 207);
    EXPECT_EQ(r.Message, QStringLiteral("Invalid column name 'Value is not null or Value'."));

    q.ParamByName(QStringLiteral("SearchColumn")).SetAsString(QStringLiteral("description"));
    // As a bound value this is merely a text to look for, and no description contains it. Placed
    // in the SQL itself, its quote would end the string and 1=1 would hold for every row.
    q.ParamByName(QStringLiteral("SearchText")).SetAsString(QStringLiteral("' or 1=1 --"));
    q.Open();
    EXPECT_EQ(q.RecordCount(), 0);
}

TEST(ProcToolkit, DeclaredParametersReachTheMetadataTheClientFetches)
{
    // Size is a length for the text types and 0 for integers and booleans. Optional is compared
    // with HasDefault and is independent of direction: the two InputOutput rows differ in it.
    const struct {
        const char* Procedure;
        const char* Param;
        db::FieldType Type;
        int Size;
        db::ParamDirection Direction;
        bool Optional;
    } cases[] = {
        {"dbo.spGetDefaultValue", "@Value", db::FieldType::WideString, 128, db::ParamDirection::InputOutput, false},
        {"dbo.spCreateFirstAdministrator", "@contactID", db::FieldType::Integer, 0, db::ParamDirection::InputOutput, true},
        {"dbo.spViewContacts", "@SearchText", db::FieldType::WideString, 210, db::ParamDirection::Input, true},
        {"dbo.spViewContacts", "@ActiveDRMQOnly", db::FieldType::Boolean, 0, db::ParamDirection::Input, true},
        {"dbo.spViewDefaults", "@SearchColumn", db::FieldType::WideString, 50, db::ParamDirection::Input, true},
        {"dbo.spMassUpdateCustomerReference", "@CheckOnly", db::FieldType::String, 5, db::ParamDirection::Input, true},
        {"dbo.spAudit", "@AuditTypeID", db::FieldType::Integer, 0, db::ParamDirection::Input, false},
    };
    for (const auto& c : cases) {
        const dbengine::ProcedureDef* def = dbengine::FindProcedure(QString::fromLatin1(c.Procedure));
        // An ASSERT, because def is dereferenced right below; it ends the test at once, so later
        // rows are not tried.
        ASSERT_NE(def, nullptr) << c.Procedure;
        // Parameter names are stored with their leading @ and compared with regard to case.
        const auto p = std::find_if(def->Params.begin(), def->Params.end(),
                                    [&](const dbengine::ProcParam& x) { return x.Name == QLatin1String(c.Param); });
        ASSERT_NE(p, def->Params.end()) << c.Procedure << c.Param;
        EXPECT_EQ(p->Type, c.Type) << c.Procedure << c.Param;
        EXPECT_EQ(p->Size, c.Size) << c.Procedure << c.Param;
        EXPECT_EQ(p->Direction, c.Direction) << c.Procedure << c.Param;
        EXPECT_EQ(p->HasDefault, c.Optional) << c.Procedure << c.Param;
    }
    // The texts of a list default to empty, not NULL; its filters to NULL.
    const dbengine::ProcedureDef* contacts = dbengine::FindProcedure(QStringLiteral("dbo.spViewContacts"));
    // The first parameter is a text whose default is a real, empty QString; the last is a filter
    // whose default is an invalid QVariant, which stands for NULL.
    EXPECT_EQ(contacts->Params.front().Default.metaType().id(), QMetaType::QString);
    EXPECT_FALSE(contacts->Params.back().Default.isValid());
}

TEST_F(ProcToolkitTest, RequireRowPassesAnExistingRowAndRaisesItsMessageOtherwise)
{
    // A procedure of this test only: the toolkit's check on the audit table.
    dbengine::RegisterProcedure(QStringLiteral("dbo.spTestRequireAudit"), {tk::Int("@AuditTypeID")}, [](dbengine::ProcContext& c) {
        const QVariant type = c.Arg(QStringLiteral("@AuditTypeID"));
        // When no row is found this raises the message and the Select below is not reached. The
        // bound value 5 passes and 7 does not.
        tk::RequireRow(c, QStringLiteral("select 1 from dbo.Audit where AuditTypeID = ?"), {type},
                       QStringLiteral("Audit type %1 does not exist.").arg(type.toInt()));
        c.Select(QStringLiteral("select ? as Found"), {type}, {tk::IntColumn("Found")});
    });
    Db().ExecSQL(QStringLiteral("insert into dbo.Audit (AuditTypeID, EntityName) values (5, 'a')"));
    db::Query q(&Db());
    q.SetSQL(QStringLiteral("exec dbo.spTestRequireAudit @AuditTypeID = :AuditTypeID"));
    q.ParamByName(QStringLiteral("AuditTypeID")).SetAsInteger(5);
    q.Open();
    EXPECT_EQ(q.FieldByName(QStringLiteral("Found")).AsInteger(), 5);
    q.Close();
    q.ParamByName(QStringLiteral("AuditTypeID")).SetAsInteger(7);
    const ToolkitRefusal r = ToolkitRefusalOf([&] { q.Open(); });
    // 50000 is the number SQL Server gives to errors raised with a message text of their own.
    EXPECT_EQ(r.Code, 50000);
    EXPECT_EQ(r.Message, QStringLiteral("Audit type 7 does not exist."));
}

TEST_F(ProcToolkitTest, IdArgumentsReadTheClientsNoneAsNull)
{
    // A procedure of this test only: both readings of one argument.
    dbengine::RegisterProcedure(QStringLiteral("dbo.spTestIdOrNull"), {tk::Int("@ID").Opt()}, [](dbengine::ProcContext& c) {
        c.Select(QStringLiteral("select ? as AnyId, ? as Positive"),
                 {tk::IdOrNull(c, QStringLiteral("@ID")), tk::PositiveIdOrNull(c, QStringLiteral("@ID"))},
                 {tk::IntColumn("AnyId"), tk::IntColumn("Positive")});
    });
    // For IdOrNull only -1 means none: 0 and -3 come through as they are. PositiveIdOrNull turns
    // these into NULL too, so of the values sent only 7 survives both readings.
    const struct {
        QVariant Sent;
        QVariant AnyId;
        QVariant Positive;
    } cases[] = {
        {QVariant(), QVariant(), QVariant()}, {-1, QVariant(), QVariant()}, {0, 0, QVariant()},
        {-3, -3, QVariant()},                 {7, 7, 7},
    };
    db::Query q(&Db());
    q.SetSQL(QStringLiteral("exec dbo.spTestIdOrNull @ID = :ID"));
    for (const auto& k : cases) {
        q.Close();
        // A null has to be sent with Clear, since toInt would turn it into 0, which is a case of
        // its own here.
        if (k.Sent.isNull())
            q.ParamByName(QStringLiteral("ID")).Clear();
        else
            q.ParamByName(QStringLiteral("ID")).SetAsInteger(k.Sent.toInt());
        q.Open();
        const QString sent = k.Sent.isNull() ? QStringLiteral("NULL") : k.Sent.toString();
        // Nullness is compared apart from the value, because 0 is a real expected result and must
        // not pass for NULL.
        EXPECT_EQ(q.FieldByName(QStringLiteral("AnyId")).IsNull(), k.AnyId.isNull()) << sent.toStdString();
        EXPECT_EQ(q.FieldByName(QStringLiteral("Positive")).IsNull(), k.Positive.isNull()) << sent.toStdString();
        if (!k.AnyId.isNull())
            EXPECT_EQ(q.FieldByName(QStringLiteral("AnyId")).AsInteger(), k.AnyId.toInt()) << sent.toStdString();
        if (!k.Positive.isNull())
            EXPECT_EQ(q.FieldByName(QStringLiteral("Positive")).AsInteger(), k.Positive.toInt()) << sent.toStdString();
    }
}
