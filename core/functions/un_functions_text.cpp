// Text, validation and password helpers of fn.
#include "core/domain/un_Exceptions.h"
#include "un_functions.h"
#include "platform/rtl/Format.h"
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QSignalBlocker>

// Cleans, checks and lays out text such as names, telephone numbers, passwords and notes. The
// functions keep no state between calls and return new text, except WrapStrings and WrapNoteText,
// which change the list or editor they are given. Checks report in two ways: some return a bool,
// while ValidateIMEI15 and CheckPassword return a message that is empty on success. Character sets
// built here hold codes below 256, and the filters that use them treat higher characters as not in
// the set.
TAnsiCharSet MakeAnsiCharSet(QStringView chars)
{
    TAnsiCharSet set;
    for (QChar c : chars)
        if (c.unicode() < 256)
            set.set(c.unicode());
    return set;
}

namespace {
// Accepts 0 to 9 alone, whereas QChar::isDigit, used by the telephone and numeric helpers, also
// takes the digits of other scripts.
bool textIsAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
bool textIsAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}
bool textIsWrapBreak(QChar c) { return c == QLatin1Char('\t') || c == QLatin1Char(' ') || c == QLatin1Char('.'); }
} // namespace

// Text already long enough is returned whole and never cut. "7" padded with "0" to 3 gives "007"
// on the left and "700" on the right.
QString fn::PadString(const QString& pStr, QChar pPadChar, int pStrLen, bool pPadRight)
{
    if (pStr.size() >= pStrLen)
        return pStr;
    const QString pad(pStrLen - pStr.size(), pPadChar);
    return pPadRight ? pStr + pad : pad + pStr;
}

// Blank text gives an empty result without a carriage return, so joining several parts leaves no
// blank lines.
QString fn::TrimAddCR(const QString& s)
{
    QString r = s.trimmed();
    if (!r.isEmpty())
        r += QLatin1Char('\r');
    return r;
}

QString fn::StrRemoveDuplicateSpace(const QString& s)
{
    QString r = s.trimmed();
    // One pass merely halves a run of spaces, four becoming two, so it repeats until no pair is
    // left. Tabs inside the text stay.
    while (r.contains(QLatin1String("  ")))
        r.replace(QLatin1String("  "), QLatin1String(" "));
    return r;
}

// Slashes are replaced too, so pass a bare name: "a/b" becomes "a_b". GetTmpFileName relies on
// this to keep the name within its folder.
QString fn::FixFilenameIllegalChars(const QString& AString)
{
    static const QString illegal = QStringLiteral("\\/:*?\"<>|");
    QString r = AString;
    for (QChar& c : r)
        if (illegal.contains(c))
            c = QLatin1Char('_');
    return r;
}

// Characters from 256 up cannot be in the set and are dropped here, while DeleteTheseCharsFromStr
// keeps them.
QString fn::KeepOnlyWantedCharsInStr(const QString& s, const TAnsiCharSet& charsToKeep)
{
    QString r;
    for (QChar c : s)
        if (c.unicode() < 256 && charsToKeep.test(c.unicode()))
            r += c;
    return r;
}

QString fn::DeleteTheseCharsFromStr(const QString& s, const TAnsiCharSet& charsToDelete)
{
    QString r;
    for (QChar c : s)
        if (!(c.unicode() < 256 && charsToDelete.test(c.unicode())))
            r += c;
    return r;
}

int fn::DigitsInString(const QString& AString)
{
    int n = 0;
    for (QChar c : AString)
        if (c.isDigit())
            ++n;
    return n;
}

// Empty text is not numeric, and neither is text with a sign, a point or a space.
bool fn::IsNumeric(const QString& AString)
{
    if (AString.isEmpty())
        return false;
    for (QChar c : AString)
        if (!c.isDigit())
            return false;
    return true;
}

QString fn::ConvertToNumeric(const QString& AString)
{
    QString r;
    for (QChar c : AString)
        if (c.isDigit())
            r += c;
    return r;
}

// The separator appears only when both names are present.
QString fn::GetFullName(const QString& Surname, const QString& FirstName, const QString& Separator)
{
    if (FirstName.isEmpty())
        return Surname;
    if (Surname.isEmpty())
        return FirstName;
    return Surname + Separator + FirstName;
}

// Drops everything from "<" to the next ">", and the whole rest if no ">" follows. Entities such
// as &amp; are left as they are.
QString fn::StripHtmlMarkup(const QString& source)
{
    QString r;
    qsizetype i = 0;
    while (i < source.size()) {
        const qsizetype open = source.indexOf(QLatin1Char('<'), i);
        if (open < 0) {
            r += source.mid(i);
            break;
        }
        r += source.mid(i, open - i);
        const qsizetype close = source.indexOf(QLatin1Char('>'), open);
        if (close < 0)
            break;
        i = close + 1;
    }
    return r;
}

// For a=1;b="x;y" with delimiter ";" and name B the result is x;y. Names ignore case but are not
// trimmed, and the first match wins. A missing name and an empty value both give an empty string.
QString fn::ValueFromNameValueString(const QString& s, QChar delimiter, const QString& Name)
{
    QStringList items;
    QString item;
    bool quoted = false;
    for (QChar c : s) {
        // The quotes stay in the item while splitting; they merely switch the delimiter off and
        // are taken from the value later.
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        if (c == delimiter && !quoted) {
            items << item;
            item.clear();
        } else {
            item += c;
        }
    }
    // No delimiter follows the last item, so it has to be added here.
    items << item;
    for (const QString& it : std::as_const(items)) {
        const qsizetype eq = it.indexOf(QLatin1Char('='));
        if (eq < 0 || it.left(eq).compare(Name, Qt::CaseInsensitive) != 0)
            continue;
        QString value = it.mid(eq + 1);
        if (value.size() >= 2 && value.startsWith(QLatin1Char('"')) && value.endsWith(QLatin1Char('"')))
            value = value.mid(1, value.size() - 2);
        return value;
    }
    return {};
}

QString fn::GetRandomStr()
{
    // The system's generator: these digits make temp names that others cannot guess.
    QString r = rtl::FloatToStr(QRandomGenerator::system()->generateDouble(), rtl::InvariantFormatSettings());
    const qsizetype dot = r.indexOf(QLatin1Char('.'));
    // Without the point the digits can go into a file name and not be mistaken for an extension.
    if (dot >= 0)
        r.remove(dot, 1);
    return r;
}

// The limit is soft: a line may run up to 16 characters past it to end at a break. The break
// character stays at the end of its line, so no text is lost.
void fn::WrapStrings(rtl::TStringList& AStrings, int MaxLineLen)
{
    if (MaxLineLen < 1)
        return;
    QStringList wrapped;
    for (int i = 0; i < AStrings.Count(); ++i) {
        const QString line = AStrings.Strings(i);
        if (line.size() <= MaxLineLen) {
            wrapped << line;
            continue;
        }
        QString rest = line;
        while (!rest.isEmpty()) {
            if (rest.size() <= MaxLineLen) {
                wrapped << rest;
                break;
            }
            int cut = MaxLineLen;
            if (!textIsWrapBreak(rest.at(MaxLineLen - 1))) {
                // The earliest break in the window around the limit wins.
                const int from = MaxLineLen < 17 ? 1 : MaxLineLen - 16;
                for (int p = from; p <= MaxLineLen + 16 && p <= rest.size(); ++p)
                    if (textIsWrapBreak(rest.at(p - 1))) {
                        cut = p;
                        break;
                    }
            }
            wrapped << rest.left(cut);
            rest = rest.mid(cut);
        }
    }
    // An unchanged list is left untouched, so nothing attached to it sees an update.
    if (wrapped == AStrings.ToQStringList())
        return;
    AStrings.BeginUpdate();
    AStrings.Clear();
    for (const QString& l : std::as_const(wrapped))
        AStrings.Add(l);
    AStrings.EndUpdate();
}

void fn::WrapNoteText(QPlainTextEdit* ANote, int MaxLineLen)
{
    if (!ANote)
        return;
    // Keeps the editor's own signals quiet, so replacing the text does not look like typing to
    // connected handlers.
    const QSignalBlocker blocker(ANote);
    const QString before = ANote->toPlainText();
    rtl::TStringList lines(before.split(QLatin1Char('\n')));
    WrapStrings(lines, MaxLineLen);
    const QString after = lines.ToQStringList().join(QLatin1Char('\n'));
    // setPlainText clears the undo history and moves the cursor, so it is called only when
    // wrapping changed something.
    if (after != before)
        ANote->setPlainText(after);
}

// Reduces the number to its digits behind one plus sign: "+27 (82) 555-0123" gives "+27825550123".
// No country code is added for numbers that lack one.
QString fn::FormatTelephoneNo(const QString& TelNo)
{
    if (TelNo.isEmpty())
        return {};
    QString s = TelNo;
    if (s.startsWith(QLatin1Char('+')))
        s.remove(0, 1);
    return QStringLiteral("+") + ConvertToNumeric(s);
}

// A rough test: no leading zero and at least eight digits or plus signs. Other characters are
// ignored and not refused.
bool fn::IsValidTelephoneNo(const QString& AString)
{
    if (AString.isEmpty() || AString.at(0) == QLatin1Char('0'))
        return false;
    int n = 0;
    for (QChar c : AString)
        if (c.isDigit() || c == QLatin1Char('+'))
            ++n;
    return n >= 8;
}

// Expects the form "+27 (82) 5550123", which gives 27, 82 and 5550123. The three outputs are
// overwritten even when the result is false, so read them after success alone.
bool fn::ParseTelephoneNumber(const QString& TelephoneNumber, QString& CountryCode, QString& AreaCode,
                              QString& number)
{
    try {
        QString s = TelephoneNumber;
        const qsizetype space = s.indexOf(QLatin1Char(' ')) + 1;     // 1-based, 0 when none
        CountryCode = s.mid(1, qMax<qsizetype>(0, space - 2));
        // Removes the space and the opening bracket after it; the later removal likewise takes the
        // closing bracket and the space behind it.
        s.remove(0, space + 1);
        const qsizetype bracket = s.indexOf(QLatin1Char(')')) + 1;
        AreaCode = s.left(qMax<qsizetype>(0, bracket - 1));
        s.remove(0, bracket + 1);
        number = s;
        if (CountryCode.size() < COUNTRYCODE_MIN_LENGTH)
            throw EOrvoException(QStringLiteral("Length(CountryCode) < COUNTRYCODE_MIN_LENGTH"));
        if (AreaCode.size() < AREACODE_MIN_LENGTH)
            throw EOrvoException(QStringLiteral("Length(AreaCode) < AREACODE_MIN_LENGTH"));
        if (number.size() < NUMBER_MIN_LENGTH)
            throw EOrvoException(QStringLiteral("Length(Number) < NUMBER_MIN_LENGTH"));
        return true;
    } catch (...) {
        return false;
    }
}

// Tests length and digits; the check digit is not computed.
QString fn::ValidateIMEI15(const QString& imei)
{
    bool ok = imei.size() == 15;
    for (QChar c : imei)
        ok = ok && textIsAsciiDigit(c);
    return ok ? QString() : QStringLiteral("IMEI: must be exactly 15 digits.");
}

bool fn::IsValidIP(const QString& IPStr)
{
    // Keeps out signs and blanks, which toInt would accept within a part.
    for (QChar c : IPStr)
        if (!textIsAsciiDigit(c) && c != QLatin1Char('.'))
            return false;
    const QStringList parts = IPStr.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    for (const QString& p : parts) {
        // Leading zeros are refused, so "0" passes and "01" does not. The length test comes before
        // toInt and keeps the number small.
        if (p.isEmpty() || p.size() > 3 || (p.size() > 1 && p.at(0) == QLatin1Char('0')) || p.toInt() > 255)
            return false;
    }
    return true;
}

// In "18" the 8 counts as it is and the 1 doubles to 2, so the sum is 10 and the number passes.
// Spaces or dashes fail it, so strip them first.
bool fn::VerifyCreditCardNo(const QString& ACreditCardNo)
{
    // Luhn: every second digit counted from the right is doubled, whatever the length.
    if (ACreditCardNo.isEmpty())
        return false;
    int sum = 0;
    bool doubleIt = false;
    for (qsizetype i = ACreditCardNo.size() - 1; i >= 0; --i) {
        const QChar c = ACreditCardNo.at(i);
        if (!textIsAsciiDigit(c))
            return false;
        int d = c.unicode() - '0';
        if (doubleIt) {
            d *= 2;
            // Subtracting 9 equals adding the two digits: 7 doubles to 14, and 1 + 4 is 5.
            if (d >= 10)
                d -= 9;
        }
        sum += d;
        doubleIt = !doubleIt;
    }
    return sum % 10 == 0;
}

// Returns the first broken rule as text for the user, or an empty string when the password passes.
// Length is tested before the type's own rules, and confirmation is compared for type 3 alone.
QString fn::CheckPassword(const QString& password, const QString& confirmation, int passwordType,
                          std::uint8_t minLength, std::uint8_t maxLength)
{
    const bool exact = minLength == maxLength;
    if (password.size() < minLength)
        return exact ? QStringLiteral("A password must be exactly %1 characters long.").arg(minLength)
                     : QStringLiteral("A password must be at least %1 characters long.").arg(minLength);
    if (password.size() > maxLength)
        return exact ? QStringLiteral("A password must be exactly %1 characters long.").arg(maxLength)
                     : QStringLiteral("A password may be a maximum of %1 characters long.").arg(maxLength);
    int digits = 0, letters = 0;
    for (QChar c : password) {
        if (textIsAsciiDigit(c))
            ++digits;
        else if (textIsAsciiLetter(c))
            ++letters;
    }
    // Letters and symbols both count as others, and so do digits outside 0 to 9.
    const int others = int(password.size()) - digits;
    switch (passwordType) {
    case 1:
        if (password.isEmpty() || digits != password.size())
            return QStringLiteral("Only digits allowed in password!");
        break;
    case 2:
        if (password.isEmpty() || digits + letters != password.size())
            return QStringLiteral("Only letters and digits allowd in password!");
        break;
    case 3:
        if (digits < 2)
            return QStringLiteral("A password must contain at least two numeric characters.");
        if (others < 2)
            return QStringLiteral("A password must contain at least two non-numeric characters.");
        if (password != confirmation)
            return QStringLiteral("The passwords you typed do not match. Please type the same password in both text boxes.");
        break;
    default:
        break;
    }
    return {};
}

QString fn::RandomPassword(int passwordType, int length)
{
    const QString alphabet = passwordType == 1 ? QStringLiteral("0123456789")
                                               : QStringLiteral("ABCDEFGHIJKLMNPOPQRSTUVWXYZ0123456789");
    // Clamped to what the 8-bit lengths of CheckPassword can hold, so 300 gives 255 and a negative
    // length 0.
    const auto len = std::uint8_t(qBound(0, length, 255));
    // The system's cryptographic generator: a password must not follow from the clock.
    QRandomGenerator* gen = QRandomGenerator::system();
    // A random draw can miss the rules of type 3, so it is repeated. Rules that cannot be met end
    // in the exception after 100 tries, such as type 3 with fewer than four characters or type 1
    // with length 0.
    for (int attempt = 0; attempt < 100; ++attempt) {
        QString pw;
        pw.reserve(len);
        for (int i = 0; i < len; ++i)
            pw += alphabet.at(int(gen->bounded(quint32(alphabet.size()))));
        // Equal minimum and maximum demand the exact length, and the password serves as its own
        // confirmation.
        if (CheckPassword(pw, pw, passwordType, len, len).isEmpty())
            return pw;
    }
    throw EOrvoException(QStringLiteral("Failure to generate a random password! "));
}

QString fn::FormatBankingDetails(const QString& BankName, const QString& BankBranchName,
                                 const QString& BankBranchNo, const QString& BankAccName,
                                 const QString& BankAccNo)
{
    QStringList items;
    // Empty values are skipped with their labels, so no stray commas appear.
    const auto add = [&items](const QString& label, const QString& value) {
        if (!value.isEmpty())
            items << (label.isEmpty() ? value : label + QStringLiteral(": ") + value);
    };
    add({}, BankName);
    add({}, BankBranchName);
    add(QStringLiteral("Branch code"), BankBranchNo);
    add(QStringLiteral("Account Name"), BankAccName);
    add(QStringLiteral("Account Number"), BankAccNo);
    const QString r = items.join(QStringLiteral(", "));
    // With all fields empty the result is empty too, without the heading.
    return r.isEmpty() ? r : QStringLiteral("Please Pay To: ") + r;
}

QString fn::FormatBankingDetails2(const QString& CustAcctNo)
{
    return QStringLiteral("** Please use your account number: ") + CustAcctNo + QStringLiteral(" as the reference **");
}

bool fn::CompanyUseContractRenewalReport(int CompanyID) { return CompanyID == 8; }

bool fn::DoesInServiceLineNoAllowAnyChars(int InServiceID) { return InServiceID == 130; }
