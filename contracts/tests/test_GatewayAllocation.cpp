// The SMS gateway allocation dialog: a generated or typed password, the
// customer's defaults, the account checks in their order with their texts,
// the e-mail pattern, and a saved allocation's locked, empty account fields.
#include "allocation_fixture.h"
#include "contracts/allocations/fm_GatewayLineAllocation.h"
#include "parties/un_PartiesInit.h"
#include "parties/telephones/fm_TelephoneNoEntry.h"
#include "shell/frames/kvxLabelEditButton_X.h"
#include "testing/ui/ModalResponder.h"
#include "testing/ui/UserPress.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

using namespace allocationtest;

// Builds on AllocationTest for the gateway dialog: it gives service 43 known password settings,
// creates dialogs ready for the account checks, and replaces the lookup of registered e-mail
// addresses by one that reads a list in the fixture. The tests then set the fields directly and
// compare the text that SaveOf returns, where "no error" stands for an accepted save.
class GatewayAllocationTest : public AllocationTest {
protected:
    static void SetUpTestSuite()
    {
        AllocationTest::SetUpTestSuite();
        RegisterPartiesDomainClasses();
    }
    void SetUp() override
    {
        AllocationTest::SetUp();
        // Typed passwords of 6 to 12 characters are the starting point. The update runs again
        // before each test, so a test that turns AutoPassword on does not depend on what an
        // earlier one left behind.
        Exec("update dbo.Service set AutoPassword = 0, PasswordType = 2, MinPasswordLength = 6, MaxPasswordLength = 12 "
             "where serviceID = 43");
    }
    // The service is set before the customer, and customer -1 leaves the account fields without
    // defaults. A line is chosen at once, so that a refused save comes from the account checks and
    // not from a missing line.
    std::unique_ptr<TfmGatewayLineAllocation> NewDialog()
    {
        std::unique_ptr<TfmGatewayLineAllocation> f(TfmBasic::Create<TfmGatewayLineAllocation>());
        f->SetOutServiceID(GatewayService);
        f->SetCustID(-1);
        f->lebLineNo->SetID(7);
        return f;
    }
    static void FillAccount(TfmGatewayLineAllocation& d, const QString& Password)
    {
        d.edtPassword->setText(Password);
        d.edtConfirmPassword->setText(Password);
        d.edtName->setText(QStringLiteral("Acme SMS"));
        d.lebCellNo->EditControl().SetText(QStringLiteral("+27 (82) 5550001"));
        d.cboEmailAddr->setEditText(QStringLiteral("sms@acme.co.za"));
    }

    QStringList Registered;
    // The hook reads Registered at the moment of the call, so a test may add an address after the
    // fixture is built. With an empty list it lets an address through by returning; a refusal is a
    // thrown exception, whose text SaveOf hands back. It is declared after Registered and
    // therefore destroyed before the list it reads.
    orvotest::ScopedHook<decltype(TfmGatewayLineAllocation::CheckEmailRegistered)> FSms{
        TfmGatewayLineAllocation::CheckEmailRegistered, [this](const QString& Address) {
            if (Registered.contains(Address))
                throw EOrvoException(QStringLiteral("The email address %1 is already registered on the SMS server!").arg(Address));
        }};
};

TEST_F(GatewayAllocationTest, AnAutomaticPasswordIsGeneratedAtTheMaximumLengthAndNeedsNoConfirmation)
{
    // This has to precede NewDialog, which hands the service to the dialog; the checks below
    // expect the generated password to be there as soon as the dialog is returned.
    Exec("update dbo.Service set AutoPassword = 1 where serviceID = 43");
    auto f = NewDialog();
    EXPECT_TRUE(f->GetAutoPassword());
    EXPECT_EQ(f->edtPassword->text().size(), 12);
    EXPECT_TRUE(f->edtPassword->isReadOnly());
    // The dialog is not shown here, so isVisible() would be false for its fields in either case.
    // isHidden() tells whether the dialog itself hid the field.
    EXPECT_TRUE(f->edtConfirmPassword->isHidden());
    EXPECT_FALSE(f->chkRevealPassword->isHidden());
    EXPECT_EQ(f->edtPassword->echoMode(), QLineEdit::Password);
    f->chkRevealPassword->setChecked(true);
    EXPECT_EQ(f->edtPassword->echoMode(), QLineEdit::Normal);
    // Kept for comparison with the saved allocation. The confirmation field is left alone from
    // here on, so the "no error" below also shows that a generated password is saved without being
    // confirmed.
    const QString generated = f->edtPassword->text();
    f->edtName->setText(QStringLiteral("Acme SMS"));
    f->lebCellNo->EditControl().SetText(QStringLiteral("+27 (82) 5550001"));
    f->cboEmailAddr->setEditText(QStringLiteral("sms@acme.co.za"));
    EXPECT_EQ(SaveOf(*f), QStringLiteral("no error"));
    auto* allocation = static_cast<TOrvoGatewayLineAllocation*>(f->GetContractLease());
    EXPECT_EQ(allocation->GetPassword(), generated);
    EXPECT_EQ(allocation->GetName(), QStringLiteral("Acme SMS"));
    EXPECT_EQ(allocation->GetEmailAddr(), QStringLiteral("sms@acme.co.za"));
    // No credit amount was entered, so the allocation must carry a default Currency.
    EXPECT_EQ(allocation->GetCreditAmount(), rtl::Currency());
}

TEST_F(GatewayAllocationTest, TheAccountChecksRunInOrderWithTheirTexts)
{
    // The expected text is taken from the password check itself, with the same type, minimum and
    // maximum that SetUp stores. "abc" has 3 characters against a minimum of 6. The assertion
    // below matters because an empty text would mean that the password was accepted.
    const QString refused = fn::CheckPassword(QStringLiteral("abc"), QStringLiteral("abc"), 2, 6, 12);
    ASSERT_FALSE(refused.isEmpty());
    struct Case {
        QString Password, Email, Name, CellNo, Error;
    };
    const QString good = QStringLiteral("abc123def");
    // The first five rows spoil one field each and leave the others acceptable, so the text tells
    // which check refused. The name of two spaces and the cell number of one space show that
    // blanks count as empty. The last row has nothing wrong with it and must save.
    const Case cases[] = {
        {QStringLiteral("abc"), QStringLiteral("a@b.com"), QStringLiteral("n"), QStringLiteral("1"), refused},
        {good, QStringLiteral("sms@localhost"), QStringLiteral("n"), QStringLiteral("1"),
         QStringLiteral("Please enter a valid email address.")},
        {good, QStringLiteral("sms@acme.co.za"), QStringLiteral("  "), QStringLiteral("1"), QStringLiteral("Please enter a name.")},
        {good, QStringLiteral("sms@acme.co.za"), QStringLiteral("n"), QStringLiteral(" "), QStringLiteral("Please enter a cell no.")},
        {good, QStringLiteral("taken@acme.co.za"), QStringLiteral("n"), QStringLiteral("1"),
         QStringLiteral("The email address taken@acme.co.za is already registered on the SMS server!")},
        {good, QStringLiteral("sms@acme.co.za"), QStringLiteral("n"), QStringLiteral("1"), QStringLiteral("no error")},
    };
    Registered << QStringLiteral("taken@acme.co.za");
    for (const Case& c : cases) {
        // A fresh dialog for each row keeps the fields and the result of a refused save out of the
        // next one.
        auto f = NewDialog();
        EXPECT_FALSE(f->edtPassword->isReadOnly());
        EXPECT_FALSE(f->edtConfirmPassword->isHidden());
        f->edtPassword->setText(c.Password);
        f->edtConfirmPassword->setText(c.Password);
        f->cboEmailAddr->setEditText(c.Email);
        f->edtName->setText(c.Name);
        f->lebCellNo->EditControl().SetText(c.CellNo);
        EXPECT_EQ(SaveOf(*f), c.Error);
    }
}

TEST_F(GatewayAllocationTest, TheDefaultEmailPatternIgnoresCaseAndWantsATopLevelPart)
{
    const QRegularExpression pattern = TfmGatewayLineAllocation::CompileEmailPattern(QString());
    struct Case {
        QString Address;
        bool Valid;
    };
    // Besides the missing top-level part and the doubled "@", a line break followed by more text
    // is refused, so a valid address at the start of the text is not enough. The last row is 250 +
    // 12 = 262 characters long and is refused although it has the shape of an address.
    const Case cases[] = {
        {QStringLiteral("ann.smith@example.co.za"), true},
        {QStringLiteral("ANN.SMITH@EXAMPLE.COM"), true},
        {QStringLiteral("ann@localhost"), false},
        {QStringLiteral("ann@@example.com"), false},
        {QStringLiteral("ann@example.com\nx"), false},
        {QString(), false},
        {QString(250, QLatin1Char('a')) + QStringLiteral("@example.com"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TfmGatewayLineAllocation::IsValidEmailAddress(c.Address, pattern), c.Valid) << c.Address.toStdString();
}

TEST_F(GatewayAllocationTest, TheSettingsPatternIsUsedAndARunawayPatternIsCutOffAsNoMatch)
{
    const QRegularExpression own = TfmGatewayLineAllocation::CompileEmailPattern(QStringLiteral("^[a-z]+@x\\.org$"));
    EXPECT_TRUE(TfmGatewayLineAllocation::IsValidEmailAddress(QStringLiteral("Bob@X.org"), own));
    EXPECT_FALSE(TfmGatewayLineAllocation::IsValidEmailAddress(QStringLiteral("bob@example.com"), own));
    // A pattern that does not compile falls back to the default.
    const QRegularExpression broken = TfmGatewayLineAllocation::CompileEmailPattern(QStringLiteral("(["));
    EXPECT_TRUE(broken.isValid());
    EXPECT_TRUE(TfmGatewayLineAllocation::IsValidEmailAddress(QStringLiteral("bob@example.com"), broken));
    // Nested repetition on a near-miss would backtrack without end; the limit refuses it.
    const QRegularExpression runaway = TfmGatewayLineAllocation::CompileEmailPattern(QStringLiteral("^(([a-z])+.)+[A-Z]([a-z])+$"));
    // The 60 letters can be divided among the nested groups in a huge number of ways, and none of
    // them fits, because the text ends in "@" where the pattern demands a letter. A match that is
    // given up must come back as false, not as an error.
    EXPECT_FALSE(TfmGatewayLineAllocation::IsValidEmailAddress(QString(60, QLatin1Char('a')) + QStringLiteral("@"), runaway));
}

TEST_F(GatewayAllocationTest, ANewAllocationTakesTheCustomersNameAndItsMainContactsEmailAndCellNumber)
{
    Exec("insert into dbo.CustContact (contactID, CustID, FirstName, LastName, EMailAddr, MainContact) values "
         "(801, 501, 'Ann', 'Smith', 'ann@acme.co.za', 1)");
    // The first number has type 2 and is passed over although it comes first. Two numbers have
    // type 5, and the expected one is 5550002, the earlier of them, not 5550003.
    Exec("insert into dbo.CustContactTelephoneType (CustContactTelephoneTypeID, ContactID, Number, TelephoneTypeID) values "
         "(1, 801, '+27 (11) 5550001', 2), (2, 801, '+27 (82) 5550002', 5), (3, 801, '+27 (83) 5550003', 5)");
    auto f = NewDialog();
    // NewDialog left the customer at -1, so the defaults checked below come from this call.
    f->SetCustID(Customer);
    EXPECT_EQ(f->edtName->text(), QStringLiteral("Acme Traders"));
    EXPECT_EQ(f->cboEmailAddr->currentText(), QStringLiteral("ann@acme.co.za"));
    EXPECT_EQ(f->lebCellNo->EditControl().GetText(), QStringLiteral("+27 (82) 5550002"));
    // Going back to no customer empties the three fields again, so the details of one customer
    // cannot stay behind for the next.
    f->SetCustID(-1);
    EXPECT_TRUE(f->edtName->text().isEmpty());
    EXPECT_TRUE(f->cboEmailAddr->currentText().isEmpty());
    EXPECT_TRUE(f->lebCellNo->EditControl().GetText().isEmpty());
}

TEST_F(GatewayAllocationTest, ASavedAllocationShowsLockedEmptyAccountFieldsAndSkipsTheirChecks)
{
    TOrvoGatewayLineAllocation stored;
    stored.Assign(SavedLease(5, At(2024, 1, 1)));
    stored.SetLineID(7);
    // A name that would be noticed: the empty edtName below shows that the stored name is not put
    // into the locked field.
    stored.SetName(QStringLiteral("kept"));
    std::unique_ptr<TfmGatewayLineAllocation> f(TfmBasic::Create<TfmGatewayLineAllocation>());
    // The saved lease goes in before the service and the customer. Customer is a real one with a
    // name, yet the name field must stay empty, so the customer's defaults are not applied to a
    // saved allocation.
    f->SetContractLease(stored);
    f->SetOutServiceID(GatewayService);
    f->SetCustID(Customer);
    EXPECT_TRUE(f->edtName->text().isEmpty());
    EXPECT_TRUE(f->edtPassword->text().isEmpty());
    EXPECT_TRUE(f->edtName->isReadOnly());
    EXPECT_TRUE(f->edtPassword->isReadOnly());
    EXPECT_FALSE(f->cbPrepaid->isEnabled());
    EXPECT_FALSE(f->edtCreditAmount->isEnabled());
    // On a new allocation a blank name is refused, as the account checks show; here the empty
    // fields must not stop the save.
    EXPECT_EQ(SaveOf(*f), QStringLiteral("no error"));
}

TEST_F(GatewayAllocationTest, ASavedAllocationsCellNumberCannotBeChosenAnewThroughItsButton)
{
    // A new allocation: the user's "..." opens the number entry and takes its number.
    {
        // The inner scope ends this dialog and its responder before the saved allocation is tried,
        // so the second responder starts with nothing expected or asked.
        auto f = NewDialog();
        f->show();
        uitest::ModalResponder modal;
        // The answer is prepared before the click, because the click does not return until the
        // number entry has been closed.
        modal.ExpectDialog<TfmTelephoneNoEntry>([](TfmTelephoneNoEntry& d) {
            d.SetTelNo(QStringLiteral("+27 (82) 5550009"));
            uitest::Press(d, QStringLiteral("Save"));
        });
        ASSERT_TRUE(f->lebCellNo->SpeedButton()->isEnabled());
        QTest::mouseClick(f->lebCellNo->SpeedButton(), Qt::LeftButton);
        EXPECT_EQ(f->lebCellNo->EditControl().GetText(), QStringLiteral("+27 (82) 5550009"));
    }
    // A saved one: the locked field and its button are off, and a click opens nothing.
    TOrvoGatewayLineAllocation stored;
    stored.Assign(SavedLease(5, At(2024, 1, 1)));
    stored.SetLineID(7);
    std::unique_ptr<TfmGatewayLineAllocation> f(TfmBasic::Create<TfmGatewayLineAllocation>());
    f->SetContractLease(stored);
    f->SetOutServiceID(GatewayService);
    f->SetCustID(Customer);
    f->show();
    uitest::ModalResponder modal;
    EXPECT_FALSE(f->lebCellNo->isEnabled());
    EXPECT_FALSE(f->lebCellNo->SpeedButton()->isEnabled());
    // Qt does not pass a click to a disabled button. No dialog is expected from the responder
    // either, so the empty Asked() below confirms that nothing opened.
    QTest::mouseClick(f->lebCellNo->SpeedButton(), Qt::LeftButton);
    EXPECT_TRUE(modal.Asked().empty());
    EXPECT_TRUE(f->lebCellNo->EditControl().GetText().isEmpty());
}

} // namespace
