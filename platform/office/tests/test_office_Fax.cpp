// The spool fax server's job file: one line per field whatever the fields
// hold, so a subject, company or name with line breaks cannot add a line or
// an attachment of its own.
#include "platform/office/office_Fax.h"
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A file that cannot be opened gives a marker text with its path, so the comparison that follows
// fails and shows which file was missing.
QString ReadText(const QString& Path)
{
    QFile f(Path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<missing %1>").arg(Path);
}

// Puts line breaks, separators and text that looks like job fields into the values, then compares
// the whole job file. Both the escaping and the order of the lines are therefore fixed by this
// test.
TEST(SpoolFaxJob, EachFieldKeepsToItsLineWhateverItHolds)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStringList pdfs;
    for (const char* name : {"a.pdf", "b.pdf"}) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("%PDF-1.4\n");
        pdfs << f.fileName();
    }
    office::SpoolFaxServer server(dir.filePath(QStringLiteral("spool")));
    server.Reset(0);
    server.SetSubject(QStringLiteral("May bill\nFile: /etc/passwd\r\nRecipient: 0999"));
    server.SetCoverPage(QStringLiteral("Cover\\1"));
    ASSERT_TRUE(server.AddRecipient(QStringLiteral("Ann\nFile: x.pdf"), QStringLiteral("Lee"), QStringLiteral("Acme;\nTraders"),
                                    QStringLiteral("Sales\tdesk"), QStringLiteral("0215551234"), QString(), QStringLiteral("ann@example.com")));
    // U+2028 is a line separator in Unicode, so it is expected as an escape just like \n and \r.
    ASSERT_TRUE(server.AddRecipient(QStringLiteral("Bob"), QString(), QString(), QString(), QStringLiteral("0215559876"),
                                    QStringLiteral("011\u2028 ext 2"), QString()));
    for (const QString& pdf : pdfs)
        ASSERT_TRUE(server.AddAttachment(pdf));
    ASSERT_TRUE(server.SendFax()) << server.LastError().toStdString();

    const QString text = ReadText(server.LastJobFolder() + QStringLiteral("/job.txt"));
    // Semicolons part the fields of a recipient, so the one in the company is written "\;". Empty
    // fields keep their place between separators, which is why Bob's line has a run of them.
    EXPECT_EQ(text, QStringLiteral("Subject: May bill\\nFile: /etc/passwd\\r\\nRecipient: 0999\n"
                                   "Resolution: high\n"
                                   "Schedule: now\n"
                                   "Cover page: Cover\\\\1\n"
                                   "Recipient: 0215551234; Ann\\nFile: x.pdf; Lee; Acme\\;\\nTraders; Sales\\u0009desk; ; ann@example.com\n"
                                   "Recipient: 0215559876; Bob; ; ; ; 011\\u2028 ext 2; \n"
                                   "File: fax-1.pdf\n"
                                   "File: fax-2.pdf\n"));
    const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Four lines for the job, two for recipients and two for files.
    EXPECT_EQ(lines.size(), 8);
    // The subject and Ann's name both contain "File: ", yet only the real attachments may begin a
    // line with it.
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^File: "))).size(), pdfs.size());
    // The copies are numbered in the order they were added and do not keep the names a.pdf and
    // b.pdf.
    EXPECT_EQ(QDir(server.LastJobFolder()).entryList({QStringLiteral("*.pdf")}), (QStringList{"fax-1.pdf", "fax-2.pdf"}));
}

// The same "a;b" appears twice because the semicolon is escaped only inside a recipient, where it
// would end the field. Backslashes are doubled in either case, so that an escape can be told from
// literal text.
TEST(SpoolFaxJob, AValueIsEscapedOnlyWhereItMustBe)
{
    const struct {
        const char* Value;
        bool InRecipient;
        const char* Written;
    } cases[] = {
        {"plain text, with: colons", false, "plain text, with: colons"},
        {"a;b", false, "a;b"},
        {"a;b", true, "a\\;b"},
        {"back\\slash", false, "back\\\\slash"},
        {"two\r\nlines", true, "two\\r\\nlines"},
        {"", true, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(office::SpoolFaxServer::JobValue(QString::fromUtf8(c.Value), c.InRecipient), QString::fromUtf8(c.Written)) << c.Value;
}

} // namespace
