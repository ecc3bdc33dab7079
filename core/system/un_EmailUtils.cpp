/*
 * Checks addresses against a cached pattern and splits address text into lists. The pattern text
 * and its compiled form sit in one process-wide cache behind a mutex; OrvoEmailPattern() and
 * IsValidEmail() load it when needed, and a reset makes the next of them load it again.
 */
#include "un_EmailUtils.h"
#include "core/functions/un_HelperSeams.h"
#include "core/functions/un_functions.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/StringList.h"
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>

namespace {
const char* const builtInEmailPattern = R"(^([a-zA-Z0-9_\-\.]+)@[a-z0-9-]+(\.[a-z0-9-]+)*(\.[a-z]{2,20})$)";

struct EmailPatternCache {
    QMutex lock;
    bool loaded = false;
    QString pattern = QString::fromLatin1(builtInEmailPattern);
    QRegularExpression regex;
};
EmailPatternCache& emailCache()
{
    static EmailPatternCache cache;
    return cache;
}
// The caller holds the lock. The setting is read under it, so its reader must not call back into
// these functions: QMutex is not recursive.
void loadEmailPattern(EmailPatternCache& c)
{
    if (c.loaded)
        return;
    const QString setting = THelperSeams::Setting(QStringLiteral("C_PerlRegEx_EmailAddress"));
    c.pattern = setting.isEmpty() ? QString::fromLatin1(builtInEmailPattern) : setting;
    c.regex = QRegularExpression(c.pattern, QRegularExpression::CaseInsensitiveOption |
                                                QRegularExpression::DotMatchesEverythingOption);
    // Set last, so that a throw while reading the setting leaves the pattern to be loaded by the
    // next call.
    c.loaded = true;
}
} // namespace

QString OrvoEmailPattern()
{
    auto& c = emailCache();
    QMutexLocker lock(&c.lock);
    loadEmailPattern(c);
    return c.pattern;
}

void ResetOrvoEmailPattern()
{
    auto& c = emailCache();
    QMutexLocker lock(&c.lock);
    // The old regex stays in place but is not used, since IsValidEmail() reloads before copying
    // it.
    c.loaded = false;
    c.pattern = QString::fromLatin1(builtInEmailPattern);
}

bool IsValidEmail(const QString& Text)
{
    auto& c = emailCache();
    QRegularExpression re;
    {
        QMutexLocker lock(&c.lock);
        loadEmailPattern(c);
        // Copied under the lock so that the matching itself runs without it.
        re = c.regex;
    }
    // A broken setting stays cached, so each check throws until the cache is reset.
    if (!re.isValid())
        throw rtl::Exception(QStringLiteral("%1 at offset %2").arg(re.errorString()).arg(re.patternErrorOffset()));
    // Looks for a match anywhere in the text; a pattern from the setting needs its own ^ and $ to
    // cover the whole address.
    return re.match(Text).hasMatch();
}

void EmailTextToAddressList(const QString& DisplayName, const QString& AddressText, TEmailAddressList& List)
{
    List.clear();
    rtl::TStringList items;
    fn::ConvertStrToList(AddressText, QLatin1Char(';'), items);
    for (int i = 0; i < items.Count(); ++i) {
        QString address = items.Strings(i);
        // Without an installed hook the address becomes empty, but the entry is still added, so
        // the list keeps one entry per item.
        if (address.compare(QLatin1String("OrvoCurrentUserEmail"), Qt::CaseInsensitive) == 0)
            address = THelperSeams::CurrentUserEmail ? THelperSeams::CurrentUserEmail() : QString();
        List.append({DisplayName, address});
    }
}

QStringList EmailTextToAddresses(const QString& AddressText)
{
    TEmailAddressList list;
    EmailTextToAddressList(QString(), AddressText, list);
    QStringList out;
    for (const TEmailAddressItem& a : list)
        out << a.Address;
    return out;
}
