// Checks and encodings of outgoing mail text: what is refused with which
// text, how header words are encoded, and what the composed message holds.
#include "tasks_comms/mail/un_MailText.h"
#include "testing/CaseNames.h"
#include "testing/ErrorText.h"
#include "testing/QtPrint.h"
#include <QTemporaryDir>
#include <QFile>
#include <gtest/gtest.h>

namespace mailtext {
namespace {

// One entry with its expected outcome: either Error is set, or Address and Display hold the two
// parts that ParseAddress returns. Name only labels the case in the test output.
struct TAddressCase {
    std::string Name;
    QString Entry;
    QString Error;      // empty: accepted
    QString Address;    // the bare address when accepted
    QString Display;
};

class MailAddressCases : public ::testing::TestWithParam<TAddressCase> {};

TEST_P(MailAddressCases, AnEntryIsAcceptedAsOneAddressOrRefusedWithItsText)
{
    const TAddressCase& c = GetParam();
    // An empty Error selects the accepting branch, where an exception from ParseAddress fails the
    // test by itself. A refused entry must give exactly the expected text.
    if (c.Error.isEmpty()) {
        const TMailAddress a = ParseAddress(c.Entry);
        EXPECT_EQ(a.Address, c.Address);
        EXPECT_EQ(a.Name, c.Display);
    } else {
        EXPECT_EQ(orvotest::ErrorOf([&] { ParseAddress(c.Entry); }), c.Error);
    }
}

const QString LineBreak = QString::fromLatin1(AddressLineBreakText);
// Puts the whole entry into the message, as the user typed it. For an empty entry the placeholder
// is replaced by nothing, and that is still refused.
QString Invalid(const QString& Entry) { return QString::fromLatin1(InvalidAddressText).arg(Entry); }

// The comma shows the rule best: within a quoted name it belongs to the name, so "Owner, Ann"
// comes back without its quotes, but between two addresses it makes the entry invalid. CR and LF
// have a text of their own wherever they stand, even at the very end; a tab in the name gets the
// general invalid text instead.
INSTANTIATE_TEST_SUITE_P(
    Entries, MailAddressCases,
    ::testing::Values(
        TAddressCase{"bare", QStringLiteral("ann@example.com"), {}, QStringLiteral("ann@example.com"), {}},
        TAddressCase{"named", QStringLiteral("Ann Owner <ann@example.com>"), {}, QStringLiteral("ann@example.com"),
                     QStringLiteral("Ann Owner")},
        TAddressCase{"quoted_name", QStringLiteral("\"Owner, Ann\" <ann@example.com>"), {}, QStringLiteral("ann@example.com"),
                     QStringLiteral("Owner, Ann")},
        TAddressCase{"CR_in_address", QStringLiteral("ann@example.com\r"), LineBreak, {}, {}},
        TAddressCase{"LF_injects_a_header", QStringLiteral("ann@example.com\nBcc: eve@example.com"), LineBreak, {}, {}},
        TAddressCase{"LF_in_name", QStringLiteral("Ann\n <ann@example.com>"), LineBreak, {}, {}},
        TAddressCase{"two_addresses_in_one_entry", QStringLiteral("ann@example.com, bob@example.com"),
                     Invalid(QStringLiteral("ann@example.com, bob@example.com")), {}, {}},
        TAddressCase{"angle_bracket_in_address", QStringLiteral("ann>x@example.com"), Invalid(QStringLiteral("ann>x@example.com")), {}, {}},
        TAddressCase{"no_at", QStringLiteral("ann.example.com"), Invalid(QStringLiteral("ann.example.com")), {}, {}},
        TAddressCase{"empty", QString(), Invalid(QString()), {}, {}},
        TAddressCase{"tab_in_name", QStringLiteral("Ann\tOwner <ann@example.com>"),
                     Invalid(QStringLiteral("Ann\tOwner <ann@example.com>")), {}, {}}),
    orvotest::CaseName());

TEST(MailText, ASubjectWithCrOrLfIsRefused)
{
    // CR LF, a lone CR and a lone LF must each be caught, as any of them could end the header line
    // and let the rest pass as a new header.
    for (const QString& s : {QStringLiteral("Hello\r\nBcc: eve@example.com"), QStringLiteral("a\rb"), QStringLiteral("a\nb")})
        EXPECT_EQ(orvotest::ErrorOf([&] { CheckSubject(s); }), QString::fromLatin1(SubjectLineBreakText)) << s.toStdString();
    EXPECT_EQ(orvotest::ErrorOf([] { CheckSubject(QStringLiteral("Plain subject")); }), QStringLiteral("no error"));
}

TEST(MailText, AGeneratedSubjectFoldsEachLineBreakToOneBlankAndPassesTheCheck)
{
    // CR LF counts as one break and gives one blank. "a\n\r\nb" holds two breaks, an LF and then a
    // CR LF, so it gives two blanks; runs of blanks are not merged.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("Bulk SMS Acme\r\nTraders (AC001)"), QStringLiteral("Bulk SMS Acme Traders (AC001)")},
        {QStringLiteral("a\rb\nc"), QStringLiteral("a b c")},
        {QStringLiteral("a\n\r\nb"), QStringLiteral("a  b")},
        {QStringLiteral("Plain subject"), QStringLiteral("Plain subject")},
    };
    for (const auto& [text, folded] : cases) {
        EXPECT_EQ(GeneratedSubject(text), folded);
        // GeneratedSubject must always satisfy CheckSubject, so text built from stored data, such
        // as a customer name with a line break, does not stop a mail.
        EXPECT_EQ(orvotest::ErrorOf([&] { CheckSubject(GeneratedSubject(text)); }), QStringLiteral("no error"));
    }
}

TEST(MailText, AMessageWithoutAnyRecipientIsToNotSpecified)
{
    TMailMessage m;
    // The sender is set so that the missing recipient is the only thing left to refuse.
    m.From = QStringLiteral("ann@example.com");
    EXPECT_EQ(orvotest::ErrorOf([&] { CheckMessage(m); }), QStringLiteral("TO not specified."));
    // A Bcc address alone is enough; neither To nor Cc has to be filled.
    m.BccList << QStringLiteral("bob@example.com");
    EXPECT_EQ(orvotest::ErrorOf([&] { CheckMessage(m); }), QStringLiteral("no error"));
}

TEST(MailText, FurtherHeadersAreEncodedAndRefuseLineBreaksAndBadNames)
{
    TMailMessage m;
    m.From = QStringLiteral("ann@example.com");
    m.Recipients << QStringLiteral("bob@example.com");
    // The accented letter forces the first value into an encoded word; the second header has a
    // name but no value.
    m.Headers = {{QStringLiteral("Organization"), QStringLiteral("Caf\u00e9 Telecom")}, {QStringLiteral("Read-Receipt-To"), QString()}};
    const QByteArray data = Compose(m, QString());
    // The leading line break in the searched text makes sure that the name starts a header line.
    EXPECT_TRUE(data.contains("\r\nOrganization: =?UTF-8?B?")) << data.toStdString();
    EXPECT_FALSE(data.contains("Read-Receipt-To"));   // an empty value writes no field
    m.Headers = {{QStringLiteral("Organization"), QStringLiteral("A\r\nBcc: eve@example.com")}};
    EXPECT_EQ(orvotest::ErrorOf([&] { CheckMessage(m); }),
              QStringLiteral("The e-mail header \"Organization\" may not contain a line break."));
    // A header name may hold neither a blank nor a colon, because the colon ends the name in the
    // written line.
    m.Headers = {{QStringLiteral("Bad Name:"), QStringLiteral("x")}};
    EXPECT_EQ(orvotest::ErrorOf([&] { CheckMessage(m); }), QStringLiteral("\"Bad Name:\" is not a valid e-mail header name."));
}

TEST(MailText, PlainAsciiHeaderTextStaysAsItIs)
{
    EXPECT_EQ(EncodeHeaderText(QStringLiteral("Invoice 2025/03")), QByteArray("Invoice 2025/03"));
}

TEST(MailText, NonAsciiHeaderTextBecomesFoldedUtf8EncodedWords)
{
    // The 40 accented letters alone take 80 bytes in UTF-8, more than one encoded word of 75
    // characters can carry, so the result has to be split.
    const QString subject = QString::fromUtf8("Rechnung für März – ") + QString(40, QChar(0x00E9));
    const QByteArray encoded = EncodeHeaderText(subject);
    const QList<QByteArray> lines = encoded.split('\n');
    ASSERT_GT(lines.size(), 1);
    QByteArray decoded;
    for (QByteArray line : lines) {
        // Trimming removes the CR left by the split as well as the blank that marks a continuation
        // line.
        line = line.trimmed();
        // RFC 2047 allows an encoded word at most 75 characters, its markers included.
        EXPECT_LE(line.size(), 75) << line.toStdString();
        ASSERT_TRUE(line.startsWith("=?UTF-8?B?") && line.endsWith("?=")) << line.toStdString();
        // The opening marker has 10 characters and the closing one 2, hence the start at 10 and
        // the length less 12. Each word carries Base64 of its own, so the words are decoded one by
        // one and their bytes joined before they are read as UTF-8.
        decoded += QByteArray::fromBase64(line.mid(10, line.size() - 12));
    }
    EXPECT_EQ(QString::fromUtf8(decoded), subject);
}

TEST(MailText, TextThatLooksEncodedIsEncodedItself)
{
    // Left as it is, such text would be decoded by the reader's mail program and shown as
    // something else than what was typed.
    EXPECT_TRUE(EncodeHeaderText(QStringLiteral("=?UTF-8?B?eA==?=")).startsWith("=?UTF-8?B?PT9"));
}

TEST(MailText, EveryRecipientIsInTheEnvelopeOnceAndBccNeverInTheHeader)
{
    TMailMessage m;
    m.From = QStringLiteral("Ann <ann@example.com>");
    m.Recipients << QStringLiteral("bob@example.com") << QStringLiteral("Carl <carl@example.com>");
    // The same mailbox as the first recipient, differing only in case, so it must not be delivered
    // to twice.
    m.CCList << QStringLiteral("BOB@example.com");
    m.BccList << QStringLiteral("dora@example.com");
    m.Subject = QStringLiteral("Hi");
    EXPECT_EQ(EnvelopeSender(m), QStringLiteral("ann@example.com"));
    // The order is To, Cc, Bcc; of two equal addresses the first spelling stays, and display names
    // are dropped.
    EXPECT_EQ(EnvelopeRecipients(m), (QStringList{QStringLiteral("bob@example.com"), QStringLiteral("carl@example.com"),
                                                  QStringLiteral("dora@example.com")}));
    const QByteArray text = Compose(m, QStringLiteral("TheOrvo"));
    // Each further To address goes on a line of its own that starts with a blank, which makes it a
    // continuation of the same header.
    EXPECT_TRUE(text.contains("\r\nTo: bob@example.com,\r\n Carl <carl@example.com>\r\n"));
    EXPECT_TRUE(text.contains("\r\nX-Mailer: TheOrvo\r\n"));
    // Searches the whole composed text, so the hidden recipient may not turn up in the body
    // either.
    EXPECT_FALSE(text.contains("dora@example.com"));
    EXPECT_FALSE(text.contains("Bcc"));
}

TEST(MailText, AnAttachmentThatCannotBeReadIsRefusedWithItsPath)
{
    TMailMessage m;
    m.Recipients << QStringLiteral("bob@example.com");
    m.Attachments << QStringLiteral("/nonexistent/x.pdf");
    // Compose itself reads the attachments, so a missing file shows up here, before there is any
    // text to send.
    EXPECT_EQ(orvotest::ErrorOf([&] { Compose(m, {}); }),
              QStringLiteral("The attachment \"/nonexistent/x.pdf\" cannot be read."));
}

} // namespace
} // namespace mailtext
