/*
 * Checks the text helpers in fn together with the email functions: padding and filtering,
 * wrapping, telephone, IMEI, IP and card numbers, passwords and address lists. Validators that
 * return text give an empty string for valid input and the error message otherwise, and the
 * password generator is tested by feeding its output back into the checker. The email tests
 * replace settings and the current user through THelperSeams. They also share a pattern that is
 * cached for the whole process, so their fixture resets it around each test.
 */
#include "core/system/un_EmailUtils.h"
#include "core/domain/un_Exceptions.h"
#include "core/functions/un_HelperSeams.h"
#include "core/functions/un_functions.h"
#include "testing/ScopedHook.h"
#include <QPlainTextEdit>
#include <gtest/gtest.h>

TEST(FnText, PlainTextHelpers)
{
    // The last argument chooses the side: false fills on the left, true on the right. The length
    // is a minimum, so a longer text is never cut, as 1234 shows.
    EXPECT_EQ(fn::PadString("7", '0', 3, false), "007");
    EXPECT_EQ(fn::PadString("7", ' ', 3, true), "7  ");
    EXPECT_EQ(fn::PadString("1234", '0', 3, false), "1234");
    EXPECT_EQ(fn::TrimAddCR("  a "), "a\r");
    EXPECT_EQ(fn::TrimAddCR("   "), "");
    EXPECT_EQ(fn::StrRemoveDuplicateSpace("  a     b  c "), "a b c");
    EXPECT_EQ(fn::FixFilenameIllegalChars("a\\b/c:d*e?f\"g<h>i|j"), "a_b_c_d_e_f_g_h_i_j");
    // U+0663 is a digit in Unicode but is not in the wanted set, so it is dropped. The set is
    // matched by exact characters, not by digit class.
    EXPECT_EQ(fn::KeepOnlyWantedCharsInStr(QString("a1b2") + QChar(0x0663), MakeAnsiCharSet(u"0123456789")), "12");
    // The en dash U+2013 looks like the hyphen in the set but is another character, so it stays.
    EXPECT_EQ(fn::DeleteTheseCharsFromStr(QString("a-b c") + QChar(0x2013), MakeAnsiCharSet(u"- ")),
              QString("abc") + QChar(0x2013));
    const QString arabicIndic3 = QString(QChar(0x0663));
    // Here Unicode digits do count, unlike in the set-based filter above. Text that passes
    // IsNumeric may therefore hold more than 0 to 9.
    EXPECT_EQ(fn::DigitsInString("a1" + arabicIndic3), 2);
    EXPECT_TRUE(fn::IsNumeric("12" + arabicIndic3));
    EXPECT_FALSE(fn::IsNumeric(""));
    EXPECT_FALSE(fn::IsNumeric("1a"));
    EXPECT_EQ(fn::ConvertToNumeric("(011) 555-12"), "01155512");
    EXPECT_EQ(fn::GetFullName("Smith", "John", ", "), "Smith, John");
    // The separator is written only when both parts exist.
    EXPECT_EQ(fn::GetFullName("Smith", "", ", "), "Smith");
    EXPECT_EQ(fn::GetFullName("", "John", ", "), "John");
    // A tag that is never closed is removed up to the end of the text.
    EXPECT_EQ(fn::StripHtmlMarkup("<b>bold</b> text <i"), "bold text ");
    // The name is matched without regard to case. Quotes protect the separator inside the value
    // and are taken off, while a single unpaired quote, as in the next check, is kept as data.
    EXPECT_EQ(fn::ValueFromNameValueString("a=1;Name=\"x;y\";c=3", ';', "name"), "x;y");
    EXPECT_EQ(fn::ValueFromNameValueString("a=1;c=\"", ';', "c"), "\"");
    EXPECT_EQ(fn::ValueFromNameValueString("a=1", ';', "b"), "");
    const QString r = fn::GetRandomStr();
    EXPECT_TRUE(fn::IsNumeric(r)) << r.toStdString();
}

TEST(FnText, WrapStringsCutsAtBreaksOrTheLimit)
{
    rtl::TStringList lines(QStringList{QString(25, 'x'), "short"});
    fn::WrapStrings(lines, 10);
    // 25 characters without a break are cut hard at the limit into 10, 10 and 5. The following
    // line keeps its place after the pieces.
    EXPECT_EQ(lines.ToQStringList(), (QStringList{QString(10, 'x'), QString(10, 'x'), QString(5, 'x'), "short"}));

    rtl::TStringList spaced(QStringList{"abc defghijklmnop"});
    fn::WrapStrings(spaced, 10);     // earliest break in the window wins
    // The space ends the first piece and stays with it. The 13 characters left have no break, so
    // they are cut into 10 and 3.
    EXPECT_EQ(spaced.ToQStringList(), (QStringList{"abc ", "defghijklm", "nop"}));

    int changes = 0;
    rtl::TStringList unchanged(QStringList{"fits"});
    // Attached after the list is filled, so it counts only changes made by WrapStrings. Lines that
    // already fit must not trigger a notification.
    unchanged.OnChange = [&] { ++changes; };
    fn::WrapStrings(unchanged, 10);
    EXPECT_EQ(changes, 0);

    QPlainTextEdit memo;
    memo.setPlainText(QString(12, 'y'));
    int textChanges = 0;
    QObject::connect(&memo, &QPlainTextEdit::textChanged, [&] { ++textChanges; });
    // The text changes but no signal may come out, since a handler could take the wrapping for
    // user input. Afterwards signals must be unblocked, or later edits would go unnoticed.
    fn::WrapNoteText(&memo, 10);
    EXPECT_EQ(memo.toPlainText(), QString(10, 'y') + "\n" + QString(2, 'y'));
    EXPECT_EQ(textChanges, 0);
    EXPECT_FALSE(memo.signalsBlocked());
}

TEST(FnText, TelephoneNumbers)
{
    EXPECT_EQ(fn::FormatTelephoneNo("+27 (11) 555 1234"), "+27115551234");
    // Only digits are kept and one plus sign is put in front. The leading 0 stays, so a local
    // number is not turned into an international one. Empty input gets no plus.
    EXPECT_EQ(fn::FormatTelephoneNo("(011) 555-1234"), "+0115551234");
    EXPECT_EQ(fn::FormatTelephoneNo(""), "");
    EXPECT_FALSE(fn::IsValidTelephoneNo("0115551234"));
    // The plus sign is required, and seven digits after it are the shortest length accepted; six
    // fail.
    EXPECT_TRUE(fn::IsValidTelephoneNo("+1234567"));
    EXPECT_FALSE(fn::IsValidTelephoneNo("+123456"));
    EXPECT_FALSE(fn::IsValidTelephoneNo(""));

    QString cc, ac, no;
    EXPECT_TRUE(fn::ParseTelephoneNumber("+27 (11) 5551234", cc, ac, no));
    EXPECT_EQ(cc, "27");
    EXPECT_EQ(ac, "11");
    EXPECT_EQ(no, "5551234");
    EXPECT_FALSE(fn::ParseTelephoneNumber("+27 (1) 5551234", cc, ac, no));
    // A failed parse does not clear the results, so callers must look at the return value before
    // using cc, ac or no.
    EXPECT_EQ(ac, "1");     // out values keep what was assigned
    EXPECT_FALSE(fn::ParseTelephoneNumber("", cc, ac, no));
    // Two digits are too few for the number part, even though country and area code are fine.
    EXPECT_FALSE(fn::ParseTelephoneNumber("+27 (11) 55", cc, ac, no));
}

TEST(FnText, ImeiIpAndCardNumbers)
{
    const QString imeiError = "IMEI: must be exactly 15 digits.";
    EXPECT_EQ(fn::ValidateIMEI15("123456789012345"), "");
    // Too short, too long, a letter and empty input share one message, so the caller cannot tell
    // the cause.
    for (const char* bad : {"12345678901234", "1234567890123456", "12345678901234a", ""})
        EXPECT_EQ(fn::ValidateIMEI15(bad), imeiError) << bad;

    // Exactly four parts from 0 to 255 are needed. A single 0 is fine, but extra leading zeros as
    // in 00 or 01 are refused, and so is a space in front.
    struct { const char* ip; bool valid; } ips[] = {
        {"10.0.0.1", true}, {"255.255.255.255", true}, {"0.0.0.0", true}, {"10.00.0.1", false},
        {"256.1.1.1", false}, {"1.2.3", false}, {"1.2.3.4.5", false}, {"1.2.3.a", false},
        {"1..3.4", false}, {"01.2.3.4", false}, {"", false}, {" 1.2.3.4", false},
    };
    for (const auto& c : ips)
        EXPECT_EQ(fn::IsValidIP(c.ip), c.valid) << c.ip;

    // Luhn from the right, for odd and even lengths alike.
    struct { const char* no; bool valid; } cards[] = {
        {"79927398713", true},        // 11 digits
        {"79927398710", false},
        {"4111111111111111", true},   // 16 digits
        {"4111111111111112", false},
        {"378282246310005", true},    // 15 digits
        {"378282246310006", false},
        {"0", true},
        {"", false},
        {"4111-1111", false},
    };
    // From the right, every second digit is doubled and 9 is subtracted above 9. For 79927398713
    // the untouched digits add up to 42 and the doubled ones to 28; 70 is a multiple of 10, so it
    // passes. Separators are not stripped, so 4111-1111 fails.
    for (const auto& c : cards)
        EXPECT_EQ(fn::VerifyCreditCardNo(c.no), c.valid) << c.no;
}

TEST(FnText, CheckPasswordRulesInOrder)
{
    // Length is tested before content, and equal limits give the "exactly" message. Type 1 takes
    // digits only and ignores the confirmation, type 2 takes letters and digits, and type 3 wants
    // two digits and two other characters before it compares the confirmation. Type 7 has no
    // content rule. With a minimum of 0 an empty text passes the length test but still fails type
    // 1.
    struct Case { const char* pw; const char* confirm; int type; int min, max; const char* expected; };
    const Case cases[] = {
        {"12345", "", 1, 6, 6, "A password must be exactly 6 characters long."},
        {"1234567", "", 1, 6, 6, "A password must be exactly 6 characters long."},
        {"123", "", 1, 4, 8, "A password must be at least 4 characters long."},
        {"123456789", "", 1, 4, 8, "A password may be a maximum of 8 characters long."},
        {"12a4", "", 1, 1, 10, "Only digits allowed in password!"},
        {"1234", "other", 1, 1, 10, ""},
        {"ab12", "", 2, 1, 10, ""},
        {"ab-12", "", 2, 1, 10, "Only letters and digits allowd in password!"},
        {"abcd1", "abcd1", 3, 1, 10, "A password must contain at least two numeric characters."},
        {"a1234", "a1234", 3, 1, 10, "A password must contain at least two non-numeric characters."},
        {"ab12", "ab13", 3, 1, 10,
         "The passwords you typed do not match. Please type the same password in both text boxes."},
        {"ab12", "ab12", 3, 1, 10, ""},
        {"any thing", "", 7, 1, 10, ""},
        {"", "", 1, 0, 10, "Only digits allowed in password!"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fn::CheckPassword(c.pw, c.confirm, c.type, std::uint8_t(c.min), std::uint8_t(c.max)), c.expected)
            << c.pw << " type " << c.type;
}

TEST(FnText, RandomPasswordsFollowTheRules)
{
    const QString digits = fn::RandomPassword(1, 4);
    EXPECT_EQ(digits.size(), 4);
    // Equal limits also make the checker confirm the exact length.
    EXPECT_TRUE(fn::CheckPassword(digits, digits, 1, 4, 4).isEmpty());
    const QString alphabet = "ABCDEFGHIJKLMNPOPQRSTUVWXYZ0123456789";
    for (int type : {2, 3}) {
        const QString pw = fn::RandomPassword(type, 8);
        EXPECT_EQ(pw.size(), 8);
        EXPECT_TRUE(fn::CheckPassword(pw, pw, type, 8, 8).isEmpty()) << pw.toStdString();
        for (QChar ch : pw)
            EXPECT_TRUE(alphabet.contains(ch));
    }
    // With 12 random characters, an equal pair is so unlikely that it would point to a generator
    // repeating itself.
    EXPECT_NE(fn::RandomPassword(2, 12), fn::RandomPassword(2, 12));
    try {
        // Type 3 needs at least four characters, so length 3 can never succeed. The generator must
        // give up with an exception instead of trying forever.
        fn::RandomPassword(3, 3);    // two digits and two others cannot fit
        FAIL();
    } catch (const EOrvoException& e) {
        EXPECT_EQ(e.Message(), "Failure to generate a random password! ");
    }
}

TEST(FnText, BankingDetailsAndFixedIdentifiers)
{
    // The lead-in text appears only if at least one detail is present, and empty parts leave no
    // stray commas or labels.
    EXPECT_EQ(fn::FormatBankingDetails("Bank", "", "", "", ""), "Please Pay To: Bank");
    EXPECT_EQ(fn::FormatBankingDetails("", "", "", "", ""), "");
    EXPECT_EQ(fn::FormatBankingDetails("Bank", "Main", "250655", "Orvo", "123"),
              "Please Pay To: Bank, Main, Branch code: 250655, Account Name: Orvo, Account Number: 123");
    EXPECT_EQ(fn::FormatBankingDetails2("A1"), "** Please use your account number: A1 as the reference **");
    EXPECT_TRUE(fn::CompanyUseContractRenewalReport(8));
    EXPECT_FALSE(fn::CompanyUseContractRenewalReport(9));
    EXPECT_TRUE(fn::DoesInServiceLineNoAllowAnyChars(130));
    EXPECT_FALSE(fn::DoesInServiceLineNoAllowAnyChars(131));
}

namespace {
class EmailTest : public ::testing::Test {
protected:
    // Resetting before the test drops a pattern cached by earlier code; resetting afterwards keeps
    // a test's own pattern from reaching later ones.
    void SetUp() override { ResetOrvoEmailPattern(); }
    void TearDown() override { ResetOrvoEmailPattern(); }
};
} // namespace

TEST_F(EmailTest, BuiltInPatternIgnoresCase)
{
    EXPECT_TRUE(IsValidEmail("john.smith@EXAMPLE.co.za"));
    EXPECT_FALSE(IsValidEmail("john@example.c"));
    // The last label may have 2 to 20 letters: this one has 21, the next has 20, and .c above has
    // 1.
    EXPECT_FALSE(IsValidEmail("john@example.abcdefghijklmnopqrstu"));
    EXPECT_TRUE(IsValidEmail("john@example.abcdefghijklmnopqrst"));
    EXPECT_FALSE(IsValidEmail("no at sign"));
}

TEST_F(EmailTest, SettingIsReadOncePerProcess)
{
    int reads = 0;
    // Supplies the pattern for the one key that matters and an empty string for others, while
    // counting the reads.
    orvotest::ScopedHook settings(THelperSeams::ReadSetting, [&](const QString& key) {
        ++reads;
        return key == "C_PerlRegEx_EmailAddress" ? QString("^x@y$") : QString();
    });
    EXPECT_TRUE(IsValidEmail("X@Y"));
    EXPECT_FALSE(IsValidEmail("john@example.com"));
    EXPECT_EQ(OrvoEmailPattern(), "^x@y$");
    // Three calls needed the pattern but the setting was read once. A change to the setting
    // therefore has no effect until the cache is reset.
    EXPECT_EQ(reads, 1);

    // Without this reset the cached ^x@y$ would still be used and the unusable pattern below would
    // never be read.
    ResetOrvoEmailPattern();
    orvotest::ScopedHook broken(THelperSeams::ReadSetting, [](const QString&) { return QString("(unclosed"); });
    // A pattern that does not compile raises an error instead of making addresses look invalid.
    EXPECT_THROW(IsValidEmail("a@b.cd"), rtl::Exception);
}

TEST_F(EmailTest, AddressListSplitsAndResolvesTheCurrentUser)
{
    orvotest::ScopedHook me(THelperSeams::CurrentUserEmail, [] { return QString("me@orvo.test"); });
    // Starts with an entry to show that the list is replaced: two entries are expected at the end,
    // not three.
    TEmailAddressList list{{"old", "old@x.test"}};
    // The text is split at the semicolon and the blank after it is removed. The word
    // ORVOCURRENTUSEREMAIL is replaced by the address from the hook above.
    EmailTextToAddressList("Team", "a@x.test; ORVOCURRENTUSEREMAIL", list);
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].Address, "a@x.test");
    EXPECT_EQ(list[0].Name, "Team");
    EXPECT_EQ(list[1].Address, "me@orvo.test");
}
