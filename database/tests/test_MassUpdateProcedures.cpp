// The mass-update kinds and the customer reference procedure, called with the
// statement the "File Importer" sends: the text is checked whole and applied
// whole, or not at all.
#include "testing/ActingUser.h"
#include "testing/ErrorText.h"
#include "testing/FreshDatabase.h"
#include "platform/data/DataSet.h"
#include "platform/data/DatabaseError.h"

#include <gtest/gtest.h>

namespace {

// Sends tab-delimited text to the customer reference update and checks the message, the error
// lines and what the two customers hold afterwards. Run carries the text in and gathers the answer
// into an Outcome, and References reads both customers back, so a refused or check-only run can be
// shown to have written nothing. The session acts for a person with right 398, and the last test
// changes rights, kinds and sessions step by step, each step building on the one before.
class MassUpdateProceduresTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        Db().ExecSQL(QStringLiteral("insert into dbo.Customer (CustID, AcctName, AcctNo, Reference) values "
                                    "(901, 'Alpha', 'A001', 'old1'), (902, 'Beta', 'B002', 'old2')"));
        // The session acts for a user of Maintenance > Mass Updates.
        Importer = People().AddPerson({.LastName = QStringLiteral("Importer")});
        orvotest::GrantRights(Db(), Importer, {398});
        orvotest::ActAs(Db(), Importer);
    }
    // The person SetUp creates, kept so that a test can switch the session to someone else and
    // back.
    int Importer = 0;
    struct Outcome {
        QString Message;
        QStringList Errors;
    };
    // The text is bound as a parameter, so its tabs, quotes and line breaks arrive unchanged.
    // Either column of a result row may be null, so each is tested before it is gathered.
    Outcome Run(const QString& Text, const QString& CheckOnly = QStringLiteral("FALSE"))
    {
        db::Query q(&Db());
        q.SetSQL(QStringLiteral("exec dbo.spMassUpdateCustomerReference @TabDelimitedText = :T, @CheckOnly = '%1'").arg(CheckOnly));
        q.ParamByName(QStringLiteral("T")).SetValue(Text);
        q.Open();
        Outcome o;
        for (q.First(); !q.Eof(); q.Next()) {
            if (!q.FieldByName(QStringLiteral("Message")).IsNull())
                o.Message += q.FieldByName(QStringLiteral("Message")).AsString();
            if (!q.FieldByName(QStringLiteral("Error")).IsNull())
                o.Errors << q.FieldByName(QStringLiteral("Error")).AsString();
        }
        return o;
    }
    // A cleared reference reads as "<null>", since a null turned straight into text would look the
    // same as an empty one.
    QStringList References()
    {
        return {Db().ExecSQLScalar(QStringLiteral("select coalesce(Reference, '<null>') from dbo.Customer where CustID = 901")).toString(),
                Db().ExecSQLScalar(QStringLiteral("select coalesce(Reference, '<null>') from dbo.Customer where CustID = 902")).toString()};
    }
};

TEST_F(MassUpdateProceduresTest, SeededKindNamesARegisteredProcedure)
{
    db::Query q(&Db());
    q.SetSQL(QStringLiteral("select*from dbo.MassUpdate order by [Description]"));
    q.Open();
    ASSERT_EQ(q.RecordCount(), 1);
    EXPECT_EQ(q.FieldByName(QStringLiteral("Description")).AsString(), QStringLiteral("Customer Reference update"));
    EXPECT_EQ(q.FieldByName(QStringLiteral("Cols")).AsString(), QStringLiteral("AcctNo\tReference"));
    EXPECT_EQ(q.FieldByName(QStringLiteral("ViewPermissionID")).AsInteger(), 0);
    QStringList params;
    // The return value is left out, so what remains must match, in order, the two parameters that
    // Run sends.
    for (const db::ProcParamDesc& p : Db().DescribeProc(q.FieldByName(QStringLiteral("StoredProcName")).AsString()))
        if (p.Direction != db::ParamDirection::Result)
            params << p.Name;
    EXPECT_EQ(params, (QStringList{"@TabDelimitedText", "@CheckOnly"}));
}

TEST_F(MassUpdateProceduresTest, AppliesQuotedTextAsData)
{
    // Inside a quoted field a doubled quote stands for one, and the apostrophe and semicolon are
    // plain text. The line for B002 ends after its tab, so its reference is empty and is stored as
    // null.
    const Outcome o = Run(QStringLiteral("AcctNo\tReference\r\nA001\t\"it's \"\"new\"\"; drop table dbo.Customer\"\r\nB002\t"));
    EXPECT_EQ(o.Message, QStringLiteral("2 customer(s) updated."));
    EXPECT_TRUE(o.Errors.isEmpty());
    EXPECT_EQ(References(), (QStringList{"it's \"new\"; drop table dbo.Customer", "<null>"}));
}

TEST_F(MassUpdateProceduresTest, CheckOnlyWritesNothing)
{
    const Outcome o = Run(QStringLiteral("AcctNo\tReference\r\nA001\tx"), QStringLiteral("TRUE"));
    // The heading is not counted, so the text has one line.
    EXPECT_EQ(o.Message, QStringLiteral("1 line(s) checked, no errors."));
    EXPECT_EQ(References(), (QStringList{"old1", "old2"}));
}

TEST_F(MassUpdateProceduresTest, AnyBadLineStopsTheWholeUpdate)
{
    const Outcome o = Run(QStringLiteral("AcctNo\tReference\r\nA001\tfine\r\nB002\r\n\tx\r\nZ999\ty\r\nA001\tagain\r\nB002\t%1")
                              .arg(QString(51, QLatin1Char('r'))));
    EXPECT_EQ(o.Message, QStringLiteral("No customer was updated: 5 line(s) have errors."));
    EXPECT_EQ(o.Errors, (QStringList{"Line 2: 2 fields expected, 1 found.", "Line 3: the account number is empty.",
                                     "Line 4: no customer has the account number \"Z999\".",
                                     "Line 5: account \"A001\" is named twice.",
                                     "Line 6: the reference is longer than 50 characters."}));
    EXPECT_EQ(References(), (QStringList{"old1", "old2"}));
}

TEST_F(MassUpdateProceduresTest, TextOfAnotherLayoutIsRefused)
{
    // The right names in the wrong order, a different name, and an empty first line are all
    // refused alike.
    for (const QString& header : {QStringLiteral("Reference\tAcctNo"), QStringLiteral("Serial"), QString()}) {
        SCOPED_TRACE(header.toStdString());
        try {
            Run(header + QStringLiteral("\r\nA001\tx"));
            ADD_FAILURE() << "ran";
        } catch (const db::EDatabaseError& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("The first line must name the columns AcctNo and Reference."));
        }
        EXPECT_EQ(References(), (QStringList{"old1", "old2"}));
    }
}

// The update runs for a user of the File Importer who holds the right of a
// kind that names the procedure (a kind below 1 asks for none); one without
// either is refused before anything is written.
TEST_F(MassUpdateProceduresTest, TheImportersRightAndTheKindsRightAreBothAsked)
{
    const QString text = QStringLiteral("AcctNo\tReference\nA001\tnew1");
    const QString importer = QStringLiteral("You do not have permission to run mass updates.");
    const QString kind = QStringLiteral("You do not have permission to run this kind of mass update.");
    // Runs the same text for whoever the session acts for at that moment, and gives the refusal or
    // "no error".
    const auto outcome = [&] { return orvotest::ErrorOf([&] { Run(text); }); };
    const int other = People().AddPerson({.LastName = QStringLiteral("Other")});
    orvotest::GrantRights(Db(), other, {190});

    EXPECT_EQ(outcome(), QStringLiteral("no error"));
    // The run above stored new1. The old value is put back so that the next check can tell a
    // refused run from one that wrote.
    Db().ExecSQL(QStringLiteral("update dbo.Customer set Reference = 'old1' where CustID = 901"));
    // The seeded kind now asks for right 190, which Importer does not hold yet.
    Db().ExecSQL(QStringLiteral("update dbo.MassUpdate set ViewPermissionID = 190"));
    EXPECT_EQ(outcome(), kind);
    EXPECT_EQ(References(), (QStringList{"old1", "old2"}));
    // Another kind of the same procedure, written as the window may name it, that asks for no right.
    Db().ExecSQL(QStringLiteral("insert into dbo.MassUpdate (id, Description, StoredProcName, ViewPermissionID, Cols) values "
                                "(2, 'Open kind', '[dbo].[spMassUpdateCustomerReference]', 0, 'AcctNo\tReference')"));
    EXPECT_EQ(outcome(), QStringLiteral("no error"));
    // With the open kind gone, the next success can only come from the right granted below.
    Db().ExecSQL(QStringLiteral("delete from dbo.MassUpdate where id = 2"));
    orvotest::GrantRights(Db(), Importer, {190});
    EXPECT_EQ(outcome(), QStringLiteral("no error"));
    // The kind's right without the window's; no kind naming the procedure at all.
    orvotest::ActAs(Db(), other);
    EXPECT_EQ(outcome(), importer);
    orvotest::ActAs(Db(), Importer);
    // Importer now holds both rights, but with no kind naming the procedure there is nothing that
    // permits the run.
    Db().ExecSQL(QStringLiteral("delete from dbo.MassUpdate"));
    EXPECT_EQ(outcome(), kind);
    // Neither session number stands for a person with the right. No kind is left either, so the
    // message also shows that the right to mass updates is asked before the kind.
    for (const int session : {0, -1}) {
        orvotest::ActAs(Db(), session);
        EXPECT_EQ(outcome(), importer) << session;
    }
}

} // namespace
