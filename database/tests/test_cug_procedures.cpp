// Closed user groups on a fresh database: the group of an account, the
// accounts to add, the save document's checks and what it writes.
#include "testing/ErrorText.h"
#include "testing/ActingUser.h"
#include "testing/FreshDatabase.h"
#include "dbengine/EngineApi.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/DateTime.h"

#include <gtest/gtest.h>

namespace {

// Runs the closed user group procedures against a seeded database and compares their rows, stored
// memberships and error texts with exact expectations. The fixture supplies four customers, three
// services with cug = 1, one with cug = 0, a fixed server date and an acting person with the
// needed rights. Most tests make a group through NewGroup, put its id into an XML document, send
// that through Save and read the outcome through Rows or Scalar. The group must exist before the
// document is sent, because an unknown descriptionId is refused. Refused documents are also
// checked for having stored nothing.
class CugProcTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        // The date is pinned because the rate set test depends on it: a rate set that ended on
        // 2024-06-14 is one day past, and one that starts on 2024-07-01 is still to come.
        dbengine::SetServerClock([] { return rtl::EncodeDateTime(2024, 6, 15, 10, 0, 0, 0); });
        // Alpha and Alphabet share their first letters on purpose: a search for alpha would find
        // both, so leaving out customer 11 shows in the result.
        Exec("insert into dbo.Customer (CustID, AcctName, AcctNo) values (11, 'Alpha', 'A100'), (12, 'Beta', 'B200'), "
             "(13, 'Gamma', 'C300'), (14, 'Alphabet', 'A400')");
        // Service 300 is the counterexample with cug = 0: it must stay out of the listings and be
        // refused in a saved document.
        Exec("insert into dbo.Service (serviceID, Description, cug, isActive) values (213, 'FST', 1, 1), (214, 'FST Plus', 1, 1), "
             "(225, 'Call Divert', 1, 1), (300, 'Plain', 0, 1)");
        // The customer form's closed user group frame, and the migration command.
        const int user = People().AddPerson({.LastName = QStringLiteral("Sales")});
        orvotest::GrantRights(Db(), user, {437, 408});
        orvotest::ActAs(Db(), user);
    }
    void TearDown() override
    {
        // An empty function takes the fixed clock away again, so the June date does not reach
        // tests that run afterwards.
        dbengine::SetServerClock({});
        OrvoDbTest::TearDown();
    }
    void Exec(const char* sql) { Db().ExecSQL(QString::fromUtf8(sql)); }
    // toInt turns a null or non-numeric answer into 0, so a result of 0 alone does not tell a
    // stored zero from no value.
    int Scalar(const char* sql) { return Db().ExecSQLScalar(QString::fromUtf8(sql)).toInt(); }
    // Makes a group and returns its id, which the tests write into descriptionId of the root
    // element.
    int NewGroup()
    {
        db::StoredProc sp(&Db());
        sp.SetStoredProcName(QStringLiteral("dbo.spCreateNewCugDescription"));
        sp.Prepare();
        // The parameter goes in as null and comes back filled: its value is the new group's id
        // only after ExecProc has run.
        sp.ParamByName(QStringLiteral("@DescriptionId")).Clear();
        sp.ExecProc();
        return sp.ParamByName(QStringLiteral("@DescriptionId")).AsInteger();
    }
    // The document is bound as a parameter and not pasted into the statement, so its quotes and
    // line breaks need no escaping.
    void Save(const QString& Document) { Db().ExecSQL(QStringLiteral("exec dbo.spUpdateCustCugs @xmlStr = :xmlStr"), {Document}); }
    // "custID/ServiceId/Selected/DifferentGroup/HasUnchargedContract/descriptionId" per row.
    QStringList Rows(const QString& Sql)
    {
        QStringList rows;
        auto q = Open(Sql);
        // Row order is kept, so comparing the lists checks the sorting as well. Booleans are
        // written as 0 or 1, and a null descriptionId as the word null so that it cannot pass for
        // a number. Customer 12 with service 213, unticked, in no other group, with an uncharged
        // contract and no group reads 12/213/0/0/1/null.
        for (q->First(); !q->Eof(); q->Next())
            rows << QStringLiteral("%1/%2/%3/%4/%5/%6")
                        .arg(q->FieldByName(QStringLiteral("custID")).AsInteger())
                        .arg(q->FieldByName(QStringLiteral("ServiceId")).AsInteger())
                        .arg(int(q->FieldByName(QStringLiteral("Selected")).AsBoolean()))
                        .arg(int(q->FieldByName(QStringLiteral("DifferentGroup")).AsBoolean()))
                        .arg(int(q->FieldByName(QStringLiteral("HasUnchargedContract")).AsBoolean()))
                        .arg(q->FieldByName(QStringLiteral("descriptionId")).IsNull()
                                 ? QStringLiteral("null")
                                 : QString::number(q->FieldByName(QStringLiteral("descriptionId")).AsInteger()));
        return rows;
    }
};

// No membership is stored for customer 11, yet one row per cug service is expected. The order 225,
// 213, 214 is that of the descriptions Call Divert, FST, FST Plus, not of the ids.
TEST_F(CugProcTest, AnAccountWithoutAGroupListsItselfWithEveryCugServiceUnticked)
{
    EXPECT_EQ(Rows(QStringLiteral("exec dbo.spViewCustCugGroups @custID = 11")),
              QStringList({"11/225/0/0/0/null", "11/213/0/0/0/null", "11/214/0/0/0/null"}));
}

TEST_F(CugProcTest, ASavedGroupListsEveryMemberAndEndedMembershipsStayUnticked)
{
    const int group = NewGroup();
    // The test stops here without a valid id, since every later document and expected row is built
    // from it.
    ASSERT_GT(group, 0);
    // An id of -1 stands for a membership that has no stored row yet. Two of the three items are
    // ticked, so two rows are written; the unticked 12 with 214 has nothing to end and is passed
    // over.
    Save(QStringLiteral("<root descriptionId=\"%1\"><item id=\"-1\" custId=\"11\" serviceId=\"213\" selected=\"true\"/>"
                        "<item id=\"-1\" custId=\"12\" serviceId=\"225\" selected=\"true\"/>"
                        "<item id=\"-1\" custId=\"12\" serviceId=\"214\" selected=\"false\"/></root>")
             .arg(group));
    EXPECT_EQ(Scalar("select count(*) from dbo.CustCug"), 2) << "an unticked membership never stored is not written";
    const QString g = QString::number(group);
    // Two members times three services gives six rows, with the account asked for first. The group
    // id stands on unticked rows too, because it belongs to the account's membership and not to
    // the single service.
    EXPECT_EQ(Rows(QStringLiteral("exec dbo.spViewCustCugGroups @custID = 12")),
              QStringList({"12/225/1/0/0/" + g, "12/213/0/0/0/" + g, "12/214/0/0/0/" + g, "11/225/0/0/0/" + g, "11/213/1/0/0/" + g,
                           "11/214/0/0/0/" + g}));

    // Changing a stored membership needs its real id in the item. Customer 12 has exactly one row
    // at this point, so the lookup is unambiguous. The document below is also indented, which
    // shows that white space between elements is accepted.
    const int id = Scalar("select id from dbo.CustCug where custID = 12");
    Save(QStringLiteral("<root descriptionId=\"%1\">\n    <item id=\"%2\" custId=\"12\" serviceId=\"225\" selected=\"false\"/>\n</root>\n")
             .arg(group)
             .arg(id));
    EXPECT_EQ(Scalar("select Selected from dbo.CustCug where custID = 12"), 0);
    // Six rows shrink to three: customer 11 is no longer listed beside customer 12, and
    // descriptionId turns null, although only one tick was taken away.
    EXPECT_EQ(Rows(QStringLiteral("exec dbo.spViewCustCugGroups @custID = 12")),
              QStringList({"12/225/0/0/0/null", "12/213/0/0/0/null", "12/214/0/0/0/null"}))
        << "an account without a ticked service has left the group";
}

// Covers the two warnings given before an account is added: DifferentGroup, fourth in each row
// string, and HasUnchargedContract, fifth.
TEST_F(CugProcTest, AnAccountToAddIsFlaggedForAnotherGroupAndForAContractWithoutTheCugCharge)
{
    const int other = NewGroup();
    Save(QStringLiteral("<root descriptionId=\"%1\"><item id=\"-1\" custId=\"13\" serviceId=\"213\" selected=\"true\"/></root>").arg(other));
    // One contract per service, each in another state: 1 stays active without the charge, 2 gets
    // the charge below, and 3 is disconnected in February, before the fixed date. Only service 213
    // should therefore be flagged.
    Exec("insert into dbo.Contract (ContractID, CustID, OutServiceID, ActiveDate) values (1, 12, 213, '2024-01-01 00:00:00'), "
         "(2, 12, 214, '2024-01-01 00:00:00'), (3, 12, 225, '2024-01-01 00:00:00')");
    Exec("update dbo.Contract set DisconDate = '2024-02-01 00:00:00' where ContractID = 3");
    // Contract 2 is tied to this stock row through ContractCharge, which is what clears the flag
    // for service 214.
    Exec("insert into dbo.Stock (stockID, description) values (9, 'VAS CUG Charge')");
    Exec("insert into dbo.ContractCharge (ContractID, StockID) values (2, 9)");

    // The group id -1 asks on behalf of no existing group, so descriptionId is null in each row.
    EXPECT_EQ(Rows(QStringLiteral("exec dbo.spViewCustCugOtherCustToAddGroups @custID = 11, @OtherCustID = 12, @ForThisDescriptionId = -1")),
              QStringList({"12/225/0/0/0/null", "12/213/0/0/1/null", "12/214/0/0/0/null"}))
        << "only the active contract without the charge counts";
    const QString o = QString::number(other);
    // Customer 13 has a tick for service 213 only, yet DifferentGroup is 1 on all three rows: the
    // flag is about the account, not the service.
    EXPECT_EQ(Rows(QStringLiteral("exec dbo.spViewCustCugOtherCustToAddGroups @custID = 11, @OtherCustID = 13, @ForThisDescriptionId = -1")),
              QStringList({"13/225/0/1/0/null", "13/213/0/1/0/null", "13/214/0/1/0/null"}));
    // Asked for the very group customer 13 is in, the same account is no conflict: the flag drops
    // to 0, and its tick and group id appear.
    EXPECT_EQ(Rows(QStringLiteral("exec dbo.spViewCustCugOtherCustToAddGroups @custID = 11, @OtherCustID = 13, @ForThisDescriptionId = %1").arg(o)),
              QStringList({"13/225/0/0/0/" + o, "13/213/1/0/0/" + o, "13/214/0/0/0/" + o}));

    // The rows come from the services with cug = 1, so without such a service the answer is empty
    // even for a known account.
    Exec("update dbo.Service set cug = 0");
    EXPECT_TRUE(Rows(QStringLiteral("exec dbo.spViewCustCugOtherCustToAddGroups @custID = 11, @OtherCustID = 12, @ForThisDescriptionId = -1")).isEmpty());
}

TEST_F(CugProcTest, TheAccountsToAddMatchNumberOrNameLeaveOutTheCustomerShownAndComeByPage)
{
    // The arguments are pasted into the statement as written, so each call below must supply valid
    // SQL literals.
    auto found = [&](const char* Args) {
        QStringList ids;
        auto q = Open(QStringLiteral("exec dbo.spFindCugCustomersToAdd @CustIdToExclude = 11, %1").arg(QString::fromUtf8(Args)));
        for (q->First(); !q->Eof(); q->Next())
            ids << q->FieldByName(QStringLiteral("AcctNo")).AsString() + QLatin1Char(' ') + q->FieldByName(QStringLiteral("AcctName")).AsString();
        return ids;
    };
    // The lower-case text finds Alphabet, so case does not matter; Alpha matches as well but is
    // customer 11, the one left out.
    EXPECT_EQ(found("@SearchText = 'alpha', @FromRowNumber = 1, @RowCount = 10"), QStringList({"A400 Alphabet"}));
    // Beta is found by the a at its end, so the text may stand anywhere in the name. Three
    // accounts match, and the row count of 2 cuts off Gamma.
    EXPECT_EQ(found("@SearchText = 'A', @FromRowNumber = 1, @RowCount = 2"), QStringList({"A400 Alphabet", "B200 Beta"}));
    // FromRowNumber counts rows from 1, not pages: starting at 3 with one row gives the third
    // match.
    EXPECT_EQ(found("@SearchText = 'A', @FromRowNumber = 3, @RowCount = 1"), QStringList({"C300 Gamma"}));
    // Counted beforehand, so the later comparison does not depend on how many customers the
    // database holds.
    const int customers = Scalar("select count(*) from dbo.Customer");
    // The doubled quote puts a single quote inside the search text. The whole string has to be
    // treated as text to look for: it matches no account, and the table must still be there
    // afterwards.
    EXPECT_EQ(found("@SearchText = 'x''; drop table dbo.Customer; --', @FromRowNumber = 1, @RowCount = 10"), QStringList());
    EXPECT_EQ(Scalar("select count(*) from dbo.Customer"), customers);
}

TEST_F(CugProcTest, ADocumentWithEntitiesOrAttributesThatAreNotIntegersOrTrueFalseIsRefusedAndNothingIsWritten)
{
    const int group = NewGroup();
    const QString g = QString::number(group);
    // A valid item that many cases place beside the faulty part, so that an empty table also shows
    // the good item was not stored.
    const QString item = QStringLiteral("<item id=\"-1\" custId=\"11\" serviceId=\"213\" selected=\"true\"/>");
    struct Case {
        const char* Name;
        QString Document;
        QString Error;
    };
    // Each document has one fault and its exact message. Numbers are read strictly: a leading
    // space, 213.0 and 99999999999, which is beyond a 32-bit integer, are all refused. The
    // character reference case would spell the existing account 11 once resolved, yet it is
    // refused like any entity. The last four cases are well-formed and fail only against stored
    // data or against another item.
    const Case cases[] = {
        {"internal entity", QStringLiteral("<!DOCTYPE root [<!ENTITY x \"11\">]><root descriptionId=\"%1\">%2</root>").arg(g, item),
         QStringLiteral("The CUG document may not declare or use entities.")},
        {"doctype alone", QStringLiteral("<!DOCTYPE root><root descriptionId=\"%1\">%2</root>").arg(g, item),
         QStringLiteral("The CUG document may not declare or use entities.")},
        {"entity reference", QStringLiteral("<root descriptionId=\"%1\"><item id=\"-1\" custId=\"&x;\" serviceId=\"213\" selected=\"true\"/></root>").arg(g),
         QStringLiteral("The CUG document may not declare or use entities.")},
        {"character reference", QStringLiteral("<root descriptionId=\"%1\"><item id=\"-1\" custId=\"1&#49;\" serviceId=\"213\" selected=\"true\"/></root>").arg(g),
         QStringLiteral("The CUG document may not declare or use entities.")},
        {"text id", QStringLiteral("<root descriptionId=\"%1\"><item id=\"one\" custId=\"11\" serviceId=\"213\" selected=\"true\"/></root>").arg(g),
         QStringLiteral("The CUG document's id attribute of <item> is not an integer: \"one\".")},
        {"decimal service", QStringLiteral("<root descriptionId=\"%1\"><item id=\"-1\" custId=\"11\" serviceId=\"213.0\" selected=\"true\"/></root>").arg(g),
         QStringLiteral("The CUG document's serviceId attribute of <item> is not an integer: \"213.0\".")},
        {"too large", QStringLiteral("<root descriptionId=\"%1\"><item id=\"-1\" custId=\"99999999999\" serviceId=\"213\" selected=\"true\"/></root>").arg(g),
         QStringLiteral("The CUG document's custId attribute of <item> is not an integer: \"99999999999\".")},
        {"root id", QStringLiteral("<root descriptionId=\" %1\">%2</root>").arg(g, item),
         QStringLiteral("The CUG document's descriptionId attribute of <root> is not an integer: \" %1\".").arg(g)},
        {"selected yes", QStringLiteral("<root descriptionId=\"%1\"><item id=\"-1\" custId=\"11\" serviceId=\"213\" selected=\"yes\"/></root>").arg(g),
         QStringLiteral("The CUG document's selected attribute of <item> must be true or false: \"yes\".")},
        {"missing attribute", QStringLiteral("<root descriptionId=\"%1\"><item id=\"-1\" serviceId=\"213\" selected=\"true\"/></root>").arg(g),
         QStringLiteral("The CUG document's <item> has no custId attribute.")},
        {"extra attribute", QStringLiteral("<root descriptionId=\"%1\"><item id=\"-1\" custId=\"11\" serviceId=\"213\" selected=\"true\" x=\"1\"/></root>").arg(g),
         QStringLiteral("The CUG document's <item> has an unknown attribute x.")},
        {"other root", QStringLiteral("<group descriptionId=\"%1\">%2</group>").arg(g, item),
         QStringLiteral("The CUG document's root element must be <root>, not <group>.")},
        {"other element", QStringLiteral("<root descriptionId=\"%1\">%2<member/></root>").arg(g, item),
         QStringLiteral("The CUG document may hold only <item> elements, not <member>.")},
        {"not well-formed", QStringLiteral("<root descriptionId=\"%1\">%2").arg(g, item),
         QStringLiteral("The CUG document is not well-formed: Premature end of document.")},
        {"unknown group", QStringLiteral("<root descriptionId=\"%1\">%2</root>").arg(group + 1).arg(item),
         QStringLiteral("CUG group %1 does not exist.").arg(group + 1)},
        {"plain service", QStringLiteral("<root descriptionId=\"%1\">%2<item id=\"-1\" custId=\"12\" serviceId=\"300\" selected=\"true\"/></root>").arg(g, item),
         QStringLiteral("Service 300 is not a CUG service.")},
        {"duplicated item", QStringLiteral("<root descriptionId=\"%1\">%2<item id=\"-1\" custId=\"11\" serviceId=\"213\" selected=\"false\"/></root>").arg(g, item),
         QStringLiteral("The CUG document lists account 11 with service 213 more than once.")},
        {"foreign membership", QStringLiteral("<root descriptionId=\"%1\">%2<item id=\"777\" custId=\"12\" serviceId=\"213\" selected=\"false\"/></root>").arg(g, item),
         QStringLiteral("CUG membership 777 does not belong to group %1, account 12 and service 213.").arg(g)},
    };
    // One group serves all the cases, which works because none of them may leave a row behind.
    for (const Case& c : cases) {
        // The checks below are the same lines for each case, so the name is what tells in a
        // failure report which document was at fault.
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(orvotest::ErrorOf([&] { Save(c.Document); }), c.Error);
        // Checked inside the loop, so a stray row is reported with the case that wrote it.
        EXPECT_EQ(Scalar("select count(*) from dbo.CustCug"), 0);
    }
}

TEST_F(CugProcTest, ADocumentPastItsBoundIsRefusedBeforeAnythingIsWritten)
{
    const int group = NewGroup();
    // Distinct items: accounts that need not exist, since the bound comes first.
    const auto document = [group](int Items) {
        // The ids count up from 100000, so no item repeats another and the duplicate check cannot
        // be the one that answers.
        QString text = QStringLiteral("<root descriptionId=\"%1\">").arg(group);
        for (int i = 0; i < Items; ++i)
            text += QStringLiteral("<item id=\"-1\" custId=\"%1\" serviceId=\"213\" selected=\"true\"/>").arg(100000 + i);
        return text + QStringLiteral("</root>");
    };
    // One item over the limit. An item takes 63 characters here, so 20001 of them are about 1.26
    // million, and the character limit is not reached.
    EXPECT_EQ(orvotest::ErrorOf([&] { Save(document(20001)); }), QStringLiteral("The CUG document may hold at most 20000 items."));
    // 40000 items make about 2.52 million characters. Both limits are exceeded, and the message
    // shows that the length is checked before the items are counted.
    EXPECT_EQ(orvotest::ErrorOf([&] { Save(document(40000)); }),
              QStringLiteral("The CUG document may hold at most 2000000 characters."));
    EXPECT_EQ(Scalar("select count(*) from dbo.CustCug"), 0);
    // Within the bound the items are read and checked as ever.
    EXPECT_EQ(orvotest::ErrorOf([&] { Save(document(2)); }), QStringLiteral("Account 100000 does not exist."));
}

// An account may be in one group at a time, whichever service it is ticked for.
TEST_F(CugProcTest, TickingAnAccountThatIsInAnotherGroupIsRefused)
{
    const int first = NewGroup();
    Save(QStringLiteral("<root descriptionId=\"%1\"><item id=\"-1\" custId=\"12\" serviceId=\"213\" selected=\"true\"/></root>").arg(first));
    const int second = NewGroup();
    // Customer 11 is free, but customer 12 is in the first group through service 213. Ticking a
    // different service, 214, in the second group is still refused.
    EXPECT_EQ(orvotest::ErrorOf([&] {
                  Save(QStringLiteral("<root descriptionId=\"%1\"><item id=\"-1\" custId=\"11\" serviceId=\"213\" selected=\"true\"/>"
                                      "<item id=\"-1\" custId=\"12\" serviceId=\"214\" selected=\"true\"/></root>")
                           .arg(second));
              }),
              QStringLiteral("Account B200 - Beta is already in another CUG group."));
    // The one row is from the first document; customer 11's acceptable item was not stored either,
    // so a refusal covers the whole document.
    EXPECT_EQ(Scalar("select count(*) from dbo.CustCug"), 1);
}

TEST_F(CugProcTest, ACustomersCugRateSetsAreTheCugRatesInForceOfItsGroupsServiceTariffTypes)
{
    // Service 213 offers tariff types 61 and 62, 300 (no CUG service) offers 63; the rate set types below.
    Exec("insert into dbo.ServiceTariffType (serviceId, TariffTypeID) values (213, 61), (213, 62), (300, 63)");
    Exec("insert into dbo.Location (LocID, Location) values (91, 'Mobile'), (92, 'Local')");
    // Types 71 and 72 qualify; each of the others misses one condition: 73 the type, 74 the active
    // flag, 75 and 76 the dates, 77 a rate set, 78 a tariff type of service 213. The spaces and
    // lower case in type 72 show that the comparison ignores both.
    const struct {
        int ID, TariffType;
        const char* Type;
        const char* Description;
        int Active;
        const char *Start, *End; // of its one rate set; none: no rate set
    } types[] = {{71, 61, "CUG", "Office group", 1, "2024-01-01", nullptr},
                 {72, 62, " cug ", "", 1, "2023-01-01", "2024-12-31"},
                 {73, 61, "Standard", "Standard rates", 1, "2024-01-01", nullptr},
                 {74, 61, "CUG", "Retired group", 0, "2024-01-01", nullptr},
                 {75, 61, "CUG", "Ended group", 1, "2023-01-01", "2024-06-14"},
                 {76, 61, "CUG", "Future group", 1, "2024-07-01", nullptr},
                 {77, 61, "CUG", "No rates", 1, nullptr, nullptr},
                 {78, 63, "CUG", "Plain service's", 1, "2024-01-01", nullptr}};
    for (const auto& t : types) {
        Db().ExecSQL(QStringLiteral("insert into dbo.RateSetType (RateSetTypeID, TariffTypeID, Type, Description, Active) values (:i, :t, :y, :d, :a)"),
                     {t.ID, t.TariffType, QString::fromLatin1(t.Type), QString::fromLatin1(t.Description), t.Active});
        // Without a start date there is no rate set to add, which is the case for type 77 alone.
        if (!t.Start)
            continue;
        // The rate set takes its type's id as its own, so :i stands twice in the statement but is
        // given once. A null QVariant leaves the end date open.
        Db().ExecSQL(QStringLiteral("insert into dbo.RateSet (RateSetID, RateSetTypeID, StartDate, EndDate) values (:i, :i, :s, :e)"),
                     {t.ID, QString::fromLatin1(t.Start) + QStringLiteral("T00:00:00.000"),
                      t.End ? QVariant(QString::fromLatin1(t.End) + QStringLiteral("T00:00:00.000")) : QVariant()});
    }
    // Only rate set 71 gets rates. Type 72 has none and is still expected in the answer, with a
    // null LocID.
    Exec("insert into dbo.Rate (RateSetID, LocIDFrom, LocIDTo) values (71, 92, 92), (71, 92, 91)");
    // Written straight to the table, because Save would refuse service 300. Customer 12 has an
    // unticked row and customer 13 none, to tell a former member from one that never joined.
    Exec("insert into dbo.CustCug (DescriptionId, custID, ServiceId, Selected) values (1, 11, 213, 1), (1, 12, 213, 0), (1, 11, 300, 1)");
    const auto answer = [this](int Cust, int Service) {
        QStringList rows;
        auto q = Open(QStringLiteral("exec dbo.spViewCugRateSetTypesForCust @custID = %1, @OutServiceId = %2").arg(Cust).arg(Service));
        for (q->First(); !q->Eof(); q->Next())
            rows << QStringLiteral("%1/%2/%3").arg(q->FieldByName(QStringLiteral("RateSetType")).AsString())
                        .arg(q->FieldByName(QStringLiteral("RateSetTypeID")).AsInteger())
                        .arg(q->FieldByName(QStringLiteral("LocID")).IsNull() ? QStringLiteral("null")
                                                                             : q->FieldByName(QStringLiteral("LocID")).AsString());
        return rows;
    };
    // In force today, active, of type CUG, of the service's tariff types; named by the description, else the type.
    EXPECT_EQ(answer(11, 213), (QStringList{QStringLiteral("Office group/71/91"), QStringLiteral("cug/72/null")}));
    // No longer in the group, never in it, or not a CUG service: none.
    EXPECT_EQ(answer(12, 213), QStringList());
    EXPECT_EQ(answer(13, 213), QStringList());
    // Customer 11 is ticked for service 300 and type 78 has a rate set in force, so cug = 0 is the
    // only thing that keeps the answer empty.
    EXPECT_EQ(answer(11, 300), QStringList());
}

} // namespace
