/*
 * Checks AnsiBytes, which turns a QString into bytes of a single-byte page, against two tables of
 * text and expected bytes. One holds characters that have a byte of their own, the other
 * characters that must be replaced. Each row runs under a trace with its Name, and the checks do
 * not stop the loop, so one run reports every failing row.
 */
#include "platform/rtl/AnsiText.h"

#include "testing/QtPrint.h"

#include <gtest/gtest.h>

using namespace rtl;

// Text and Bytes run in parallel, one byte for each character. The NUL row builds its bytes from a
// count, because a plain literal would end at the NUL.
TEST(AnsiText, CharactersOfThePageKeepTheirByte)
{
    const struct {
        const char* Name;
        QString Text;
        QByteArray Bytes;
    } cases[] = {
        {"ASCII with controls", QStringLiteral("a\tb\r\n\x01~"), QByteArray("a\tb\r\n\x01~")},
        {"NUL", QString(QChar(0)), QByteArray(1, '\0')},
        {"Latin-1 letters", QStringLiteral("Zo\u00EB \u00F3 \u00FC\u00E7 \u00FF\u00A0"), QByteArray("Zo\xEB \xF3 \xFC\xE7 \xFF\xA0")},
        {"the high half", QStringLiteral("\u20AC\u201A\u0192\u2026\u0160\u0152\u017D\u2018\u2019\u201C\u201D\u2022\u2013\u2014\u02DC\u2122\u0161\u0153\u017E\u0178"),
         QByteArray("\x80\x82\x83\x85\x8A\x8C\x8E\x91\x92\x93\x94\x95\x96\x97\x98\x99\x9A\x9C\x9E\x9F")},
        {"the bytes without a character", QStringLiteral("\u0081\u008D\u008F\u0090\u009D"), QByteArray("\x81\x8D\x8F\x90\x9D")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(AnsiBytes(c.Text), c.Bytes);
    }
}

TEST(AnsiText, ACharacterOutsideThePageBecomesTheNearestOneElseAQuestionMark)
{
    const struct {
        const char* Name;
        QString Text;
        QByteArray Bytes;
    } cases[] = {
        {"a name of the east", QStringLiteral("Zo\u00EB \u0141\u00F3d\u017A-\u011E\u00FC\u00E7"), QByteArray("Zo\xEB L\xF3" "dz-G\xFC\xE7")},
        {"letters with a stroke", QStringLiteral("\u0141\u0142\u0110\u0111\u0126\u0127\u0131\u0166\u0167"), QByteArray("LlDdHhiTt")},
        {"accents the page lacks", QStringLiteral("\u0106\u010D\u0119\u0151\u0159\u015B\u0163\u016F\u01D6\u1EA1"), QByteArray("Cceorstuua")},
        {"Arabic-Indic digits", QStringLiteral("\u0660\u0661\u0662\u0663\u0664\u0665\u0666\u0667\u0668\u0669"), QByteArray("0123456789")},
        {"Devanagari and full-width digits", QStringLiteral("\u0966\u096F \uFF10\uFF19"), QByteArray("09 09")},
        {"a digit outside the basic plane", QString::fromUcs4(U"\U0001D7D8\U0001D7E1"), QByteArray("09")},
        {"full-width letters", QStringLiteral("\uFF21\uFF5A"), QByteArray("Az")},
        {"dashes and the minus sign", QStringLiteral("\u2010\u2011\u2012\u2212"), QByteArray("----")},
        {"no near character", QStringLiteral("\u4E2D\u0416\u03A9\uFB01"), QByteArray("????")},
        {"an emoji is one character", QString::fromUcs4(U"a\U0001F600b"), QByteArray("a?b")},
        {"a broken surrogate pair", QString(QChar(0xD800)) + QLatin1Char('x'), QByteArray("?x")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(AnsiBytes(c.Text), c.Bytes);
        EXPECT_FALSE(AnsiBytes(c.Text).contains('\x1A')) << "the substitute control is never written";
    }
}
