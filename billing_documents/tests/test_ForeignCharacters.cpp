// A customer named "Zoë Łódź-Ğüç" whose line number is written in
// Arabic-Indic digits: the itemised bill's text and CSV and the statement's
// text against their golden files. Characters of the code page keep their
// byte, the others become the nearest one (Ł → L, ź → z, ٠-٩ → 0-9).
#include "ItemisedBillFixture.h"
#include "billing_documents/itemised/rpt_ItemisedBillDetailed.h"
#include "billing_documents/statement/rpt_Statement.h"

using namespace ibtest;

namespace {

// One name mixes letters the code page has (ë, ó, ü, ç) with letters it lacks (Ł, ź, Ğ), so kept
// bytes and replacements are checked together. The escapes make the literal independent of the
// source file's encoding.
const QString ForeignName = QStringLiteral("Zo\u00EB \u0141\u00F3d\u017A-\u011E\u00FC\u00E7");
// 0821110001 in Arabic-Indic digits.
const QString ForeignLineNo = QStringLiteral("\u0660\u0668\u0662\u0661\u0661\u0661\u0660\u0660\u0660\u0661");

class ForeignCharactersTest : public ItemisedBillTest {
protected:
    // The base set-up runs first because an update that matches no row changes nothing and raises
    // no error.
    void SetUp() override
    {
        ItemisedBillTest::SetUp();
        Db().ExecSQL(QStringLiteral("update dbo.Customer set AcctName = :n where CustID = 34"), {ForeignName});
        Db().ExecSQL(QStringLiteral("update dbo.Line set LineNo = :l where LineID = 601"), {ForeignLineNo});
        Db().ExecSQL(QStringLiteral("update dbo.Calls set LineNo = :l where LineID = 601"), {ForeignLineNo});
        // This puts the digits and the name into a free description as well, next to an en dash.
        Db().ExecSQL(QStringLiteral("insert into dbo.Bill (CustID, TransactionDate, Description, InvNo, Amount, VAT, AccID, History) values "
                                    "(34, '2026-11-30T00:00:00.000', :d, 'INV300', 1234.5, 185.18, 7, 0)"),
                     {QStringLiteral("Line %1 \u2013 ").arg(ForeignLineNo) + ForeignName});
    }
    template <class T> void ExpectGolden(T& Report, TOrvoReportFileFormat Format, const QString& Name)
    {
        const QByteArray out = Output(Report, Format, Name);
        EXPECT_EQ(out.toStdString(), Golden(Name).toStdString()) << Name.toStdString();
        EXPECT_FALSE(out.contains('\x1A')) << Name.toStdString();
        // The literal is split before "dz" because a hex escape takes in all hex digits that
        // follow, and \xF3d would be read as one number. The CSV is excused from containing the
        // name.
        EXPECT_TRUE(out.contains("Zo\xEB L\xF3" "dz-G\xFC\xE7") || Format == TOrvoReportFileFormat::ffCSV) << Name.toStdString();
        EXPECT_TRUE(out.contains("0821110001")) << Name.toStdString();
    }
};

TEST_F(ForeignCharactersTest, TheItemisedBillWritesTheNearestCharactersInTextAndCsv)
{
    for (const auto& [format, name] : {std::pair{TOrvoReportFileFormat::ffTXT, QStringLiteral("foreign_detailed.txt")},
                                        std::pair{TOrvoReportFileFormat::ffCSV, QStringLiteral("foreign_detailed.csv")}}) {
        SCOPED_TRACE(name.toStdString());
        auto r = Bill<TrptItemisedBillDetailed>();
        ExpectGolden(*r, format, name);
    }
}

TEST_F(ForeignCharactersTest, TheStatementWritesTheNearestCharacters)
{
    std::unique_ptr<TrptStatement> r(TfmBasic::Create<TrptStatement>());
    r->SetCustomerID(Acme);
    r->SetSilentExceptions(true);
    ExpectGolden(*r, TOrvoReportFileFormat::ffTXT, QStringLiteral("foreign_statement.txt"));
}

} // namespace
