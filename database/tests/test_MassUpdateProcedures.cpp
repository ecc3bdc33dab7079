// The mass-update kinds and the customer reference procedure, called with the
// statement the "File Importer" sends: the text is checked whole and applied
// whole, or not at all.
#include "testing/FreshDatabase.h"
#include "platform/data/DataSet.h"
#include "platform/data/DatabaseError.h"

#include <gtest/gtest.h>

namespace {

class MassUpdateProceduresTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        Db().ExecSQL(QStringLiteral("insert into dbo.Customer (CustID, AcctName, AcctNo, Reference) values "
                                    "(901, 'Alpha', 'A001', 'old1'), (902, 'Beta', 'B002', 'old2')"));
    }
    struct Outcome {
        QString Message;
        QStringList Errors;
    };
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
    for (const db::ProcParamDesc& p : Db().DescribeProc(q.FieldByName(QStringLiteral("StoredProcName")).AsString()))
        if (p.Direction != db::ParamDirection::Result)
            params << p.Name;
    EXPECT_EQ(params, (QStringList{"@TabDelimitedText", "@CheckOnly"}));
}

TEST_F(MassUpdateProceduresTest, AppliesQuotedTextAsData)
{
    const Outcome o = Run(QStringLiteral("AcctNo\tReference\r\nA001\t\"it's \"\"new\"\"; drop table dbo.Customer\"\r\nB002\t"));
    EXPECT_EQ(o.Message, QStringLiteral("2 customer(s) updated."));
    EXPECT_TRUE(o.Errors.isEmpty());
    EXPECT_EQ(References(), (QStringList{"it's \"new\"; drop table dbo.Customer", "<null>"}));
}

TEST_F(MassUpdateProceduresTest, CheckOnlyWritesNothing)
{
    const Outcome o = Run(QStringLiteral("AcctNo\tReference\r\nA001\tx"), QStringLiteral("TRUE"));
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

} // namespace
