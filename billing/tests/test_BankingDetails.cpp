// The banking details frame of the customer form over a fresh database: the
// three access levels with the masked account number, the bank and account
// type pickers with their rules, and the digits-only edits.
#include "testing/FreshDatabase.h"
#include "billing/banking/fr_BankingDetails.h"
#include "billing/banking/fr_SelectBank.h"
#include "billing/banking/fr_SelectBankAccountType.h"
#include "core/domain/un_Exceptions.h"
#include "core/lists/un_OrvoInterfacedTStrings.h"
#include "testing/QtPrint.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

using Level = BankingDetailsAccessLevel;

// Sets up banks, account types and the types each company offers, then creates the frame on its
// own, without the customer form. The tests play both sides: the host, through the frame's setters
// and getters, and the user, through its edits and combo boxes.
class BankingDetailsTest : public OrvoDbTest {
protected:
    void SetUp() override
    {
        OrvoDbTest::SetUp();
        // The IDs do not follow the names, so an alphabetical list can be told from one in ID
        // order. Alpha Bank has no universal branch code, for the case where there is nothing to
        // offer.
        Db().ExecSQL("insert into dbo.Bank (id, description, UniversalBranchCode) values "
                     "(1, 'Zeta Bank', '250655'), (2, 'Alpha Bank', null), (3, 'Mid Bank', '632005')");
        Db().ExecSQL("delete from dbo.BankAccountType"); // the seeded type
        Db().ExecSQL("insert into dbo.BankAccountType (id, description) values (1, 'Cheque'), (2, 'Savings'), (3, 'Transmission')");
        // Company 7 offers savings and transmission only; company 8 cheque and savings.
        Db().ExecSQL("insert into dbo.CompanyBankAccountType (CompanyID, BankAccountTypeID) values (7, 2), (7, 3), (8, 1), (8, 2)");
        // Created last, when the rows that its pickers offer are in the tables.
        Frame.reset(TfrBasic::Create<TfrBankingDetails>());
    }
    void TearDown() override
    {
        // The frame goes before the database that it reads from.
        Frame.reset();
        OrvoDbTest::TearDown();
    }
    // The user picks the entry with this text.
    void ChooseBank(const QString& Text)
    {
        QComboBox* box = Frame->frSelectBank->FComboBox;
        box->setCurrentIndex(box->findText(Text));
    }
    QStringList Entries(TfrSelectFromComboBox& Picker)
    {
        QStringList texts;
        for (int i = 0; i < Picker.FComboBox->count(); ++i)
            texts << Picker.FComboBox->itemText(i);
        return texts;
    }
    std::unique_ptr<TfrBankingDetails> Frame;
};

TEST_F(BankingDetailsTest, EachAccessLevelShowsTheNumberByItsRuleAndOnlyReadAndEditMayChangeAnything)
{
    // The mask is nine X's and the last four digits: "12345678901" shows as "XXXXXXXXX8901". The
    // count of X's is fixed, so it does not give the length away. A number of three digits shows
    // all of them after the X's, and an empty one shows the X's alone.
    const struct {
        Level AccessLevel;
        const char* Number;
        const char* Shown;
        bool Editable;
    } cases[] = {
        {Level::ReadOnlyPartial, "12345678901", "XXXXXXXXX8901", false},
        {Level::ReadOnlyPartial, "123", "XXXXXXXXX123", false},
        {Level::ReadOnlyPartial, "", "XXXXXXXXX", false},
        {Level::ReadOnlyAll, "12345678901", "12345678901", false},
        {Level::ReadAndEdit, "12345678901", "12345678901", true},
    };
    for (const auto& c : cases) {
        // One frame serves all cases, so each step also checks that the new level replaces the one
        // before it in both the display and the controls.
        Frame->SetAccessLevel(c.AccessLevel);
        Frame->setBankAccountNo(QString::fromLatin1(c.Number));
        EXPECT_EQ(Frame->edtBankAccNo->text(), c.Shown) << c.Number;
        // The mask is never read back as the number.
        EXPECT_EQ(Frame->getBankAccountNo(), c.Number) << c.Number;
        EXPECT_EQ(Frame->edtBankAccNo->isReadOnly(), !c.Editable);
        EXPECT_EQ(Frame->edtBranchNo->isReadOnly(), !c.Editable);
        EXPECT_EQ(Frame->frSelectBank->FComboBox->isEnabled(), c.Editable);
        EXPECT_EQ(Frame->frSelectBankAccountType->FComboBox->isEnabled(), c.Editable);
        EXPECT_EQ(Frame->sbtnClearBank->isEnabled(), c.Editable);
    }
}

TEST_F(BankingDetailsTest, ANewFrameMasksUntilTheHostGrantsMoreAndSwitchingShowsTheWholeStoredNumber)
{
    // The most restrictive level is the default: a host that sets nothing shows a masked number.
    EXPECT_EQ(Frame->GetAccessLevel(), Level::ReadOnlyPartial);
    Frame->setBankAccountNo(QStringLiteral("62001234567"));
    EXPECT_EQ(Frame->edtBankAccNo->text(), QStringLiteral("XXXXXXXXX4567"));
    // The frame keeps the whole number beside the masked display, so a higher level can show it
    // without the host setting it again.
    Frame->SetAccessLevel(Level::ReadAndEdit);
    EXPECT_EQ(Frame->edtBankAccNo->text(), QStringLiteral("62001234567"));

    // What was typed while editable is what the frame gives, masked or not.
    Frame->edtBankAccNo->setText(QStringLiteral("999000111"));
    EXPECT_EQ(Frame->getBankAccountNo(), QStringLiteral("999000111"));
    // The typed number has to be taken over before the edit is masked; otherwise the old number,
    // or the mask itself, would be given back.
    Frame->SetAccessLevel(Level::ReadOnlyPartial);
    EXPECT_EQ(Frame->edtBankAccNo->text(), QStringLiteral("XXXXXXXXX0111"));
    EXPECT_EQ(Frame->getBankAccountNo(), QStringLiteral("999000111"));
}

TEST_F(BankingDetailsTest, ChoosingABankOffersItsBranchCodeOnlyToAnEmptyBranchNumber)
{
    Frame->SetAccessLevel(Level::ReadAndEdit);
    EXPECT_EQ(Entries(*Frame->frSelectBank), QStringList({"Alpha Bank", "Mid Bank", "Zeta Bank"}));

    ChooseBank(QStringLiteral("Alpha Bank")); // no code of its own
    EXPECT_EQ(Frame->getBankBranchNo(), QString());
    EXPECT_EQ(Frame->getBankId(), 2);
    // The branch number is still empty after Alpha Bank, so the code of Zeta Bank is filled in.
    ChooseBank(QStringLiteral("Zeta Bank"));
    EXPECT_EQ(Frame->getBankBranchNo(), QStringLiteral("250655"));
    EXPECT_EQ(Frame->frSelectBank->GetSelectedUniversalBranchCode(), QStringLiteral("250655"));
    // Mid Bank has the code 632005, but a filled branch number is never overwritten by a choice,
    // so 250655 stays.
    ChooseBank(QStringLiteral("Mid Bank")); // a branch number is there already
    EXPECT_EQ(Frame->getBankBranchNo(), QStringLiteral("250655"));

    // A stored customer shown again keeps its stored (empty) branch number.
    Frame->setBankBranchNo(QString());
    // Setting the bank from the host does not offer its code: Zeta Bank has one, yet the empty
    // branch number stays empty.
    Frame->setBankId(1);
    EXPECT_EQ(Frame->getBankId(), 1);
    EXPECT_EQ(Frame->getBankBranchNo(), QString());

    // An unknown ID is reported by an exception, and the bank chosen before must stay chosen.
    EXPECT_THROW(Frame->setBankId(99), EItemNotFoundException);
    EXPECT_EQ(Frame->getBankId(), 1) << "an unknown bank keeps the choice";

    Frame->sbtnClearBank->click();
    EXPECT_EQ(Frame->getBankId(), -1);
    EXPECT_EQ(Frame->frSelectBank->GetSelectedUniversalBranchCode(), QString());
}

TEST_F(BankingDetailsTest, BranchAndAccountNumbersTakeDigitsOnlyUpToTheirLengths)
{
    // Needed first, because a read-only edit ignores typed keys.
    Frame->SetAccessLevel(Level::ReadAndEdit);
    EXPECT_EQ(Frame->lblBranchNo->text(), QStringLiteral("Branch No:"));
    EXPECT_EQ(Frame->lblBankAccNo->text(), QStringLiteral("A/c No:"));
    EXPECT_EQ(Frame->lblBankAccNo->buddy(), Frame->edtBankAccNo);
    // Other characters are dropped one by one and the digits around them are kept: "12a-3 4" gives
    // "1234". Further digits are ignored at the limit, 6 for the branch and 19 for the account, so
    // the first ones stay.
    const struct {
        QLineEdit* Edit;
        const char* Typed;
        const char* Kept;
    } cases[] = {
        {Frame->edtBranchNo, "12a-3 4", "1234"},
        {Frame->edtBranchNo, "123456789", "123456"},
        {Frame->edtBankAccNo, "62x00.1", "62001"},
        {Frame->edtBankAccNo, "12345678901234567890123", "1234567890123456789"},
    };
    for (const auto& c : cases) {
        c.Edit->clear();
        QTest::keyClicks(c.Edit, QString::fromLatin1(c.Typed));
        EXPECT_EQ(c.Edit->text(), c.Kept) << c.Typed;
    }
    // The branch edit still holds "123456" from the second case; the digit filter must let editing
    // keys through, and this leaves "12345".
    QTest::keyClick(Frame->edtBranchNo, Qt::Key_Backspace);
    EXPECT_EQ(Frame->edtBranchNo->text(), QStringLiteral("12345"));
}

TEST_F(BankingDetailsTest, TheAccountTypeFollowsTheCompanyKeepingTheChoiceWhenOfferedElseTypeOneElseNone)
{
    // Company 0 (not set): no links, every type; type 1 is chosen at first.
    EXPECT_EQ(Frame->GetCompanyID(), 0);
    EXPECT_EQ(Frame->getBankAccountType(), 1);
    // Savings is offered by both companies, so it should stay chosen through all the steps below.
    Frame->setBankAccountType(2);

    const struct {
        int Company;
        int Chosen;
        QStringList Offered;
    } steps[] = {
        {8, 2, {"Cheque", "Savings"}},   // 8 offers savings too: kept
        {7, 2, {"Savings", "Transmission"}},
        {8, 2, {"Cheque", "Savings"}},
    };
    // The steps build on each other: each one starts with the choice that the step before has
    // left.
    for (const auto& s : steps) {
        Frame->SetCompanyID(s.Company);
        EXPECT_EQ(Frame->frSelectBankAccountType->GetCompanyID(), s.Company);
        EXPECT_EQ(Entries(*Frame->frSelectBankAccountType), s.Offered) << s.Company;
        EXPECT_EQ(Frame->getBankAccountType(), s.Chosen) << s.Company;
    }

    // Setting a type that the company does not offer clears the choice; it does not fall back to
    // type 1, as a change of company does.
    Frame->setBankAccountType(3); // not offered by 8: none
    EXPECT_EQ(Frame->getBankAccountType(), -1);
    Frame->setBankAccountType(1);
    // Company 7 offers types 2 and 3. The chosen type 1 is lost, and as it is also the fallback,
    // nothing is chosen.
    Frame->SetCompanyID(7); // cheque gone and no type 1: none
    EXPECT_EQ(Frame->getBankAccountType(), -1);
    Frame->setBankAccountType(3);
    // Type 3 is not offered by company 8, but type 1 is, so the fallback applies.
    Frame->SetCompanyID(8); // transmission gone: type 1
    EXPECT_EQ(Frame->getBankAccountType(), 1);
}

} // namespace
