/*
 * Answers version queries for a single file, the running program's own executable. The constructor
 * compares canonical paths and on a match fills the version numbers, one translation entry and the
 * string map; otherwise the object stays invalid and empty. Strings are stored and looked up
 * through the same key helper, so both sides must spell the translation alike.
 */
#include "VersionInfo.h"
#include "platform/rtl/Exception.h"
#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>

#ifndef ORVO_VERSION
#define ORVO_VERSION "0.0.0"
#endif

namespace {
constexpr std::uint16_t VersionInfoLangEnUS = 0x0409;
constexpr std::uint16_t VersionInfoCharsetUnicode = 0x04B0;

QString VersionInfoKey(const QString& TranslationID, const QString& Key)
{
    return QStringLiteral("\\StringFileInfo\\") + TranslationID + u'\\' + Key;
}
} // namespace

TVersionInfo::TVersionInfo(const QString& Filename)
{
    // The program's path can only be asked for while an application object exists; without one,
    // even the own file is reported as invalid.
    if (!QCoreApplication::instance() || Filename.isEmpty()) return;
    const QString own = QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath();
    const QString file = QFileInfo(Filename).canonicalFilePath();
    // A canonical path has its links resolved, so a link to the program matches too. It is empty
    // for a file that does not exist, and two empty paths must not count as a match.
    if (file.isEmpty() || file != own) return;

    FValid = true;
    FFileVersion = StringToVersion(QStringLiteral(ORVO_VERSION));
    FProductVersion = FFileVersion;
    FTranslationTable.append({VersionInfoLangEnUS, VersionInfoCharsetUnicode});
    // Four zero-padded hex digits each for language and charset give "040904b0". The map is
    // case-sensitive, so a TranslationID from a caller needs the lower-case "b".
    const QString tid = QStringLiteral("%1%2").arg(VersionInfoLangEnUS, 4, 16, QLatin1Char('0'))
                            .arg(VersionInfoCharsetUnicode, 4, 16, QLatin1Char('0'));
    const QString text = VersionToString(FFileVersion);
    FStrings.insert(VersionInfoKey(tid, QStringLiteral("FileVersion")), text);
    FStrings.insert(VersionInfoKey(tid, QStringLiteral("ProductVersion")), text);
    FStrings.insert(VersionInfoKey(tid, QStringLiteral("OriginalFilename")), QFileInfo(own).fileName());
}

void TVersionInfo::CheckIndex(int Index) const
{
    // An invalid object rejects each index, 0 included.
    if (!FValid || Index < 0 || Index >= FTranslationTable.size())
        throw rtl::EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
}

std::uint16_t TVersionInfo::GetLanguage(int Index) const
{
    CheckIndex(Index);
    return FTranslationTable[Index].Language;
}

std::uint16_t TVersionInfo::GetCharset(int Index) const
{
    CheckIndex(Index);
    return FTranslationTable[Index].Charset;
}

QString TVersionInfo::GetLanguageName(int Index) const
{
    return GetLanguage(Index) == VersionInfoLangEnUS ? QStringLiteral("English (United States)") : QString();
}

QString TVersionInfo::GetString(const QString& Key, const QString& TranslationID) const
{
    if (!FValid) return {};
    return FStrings.value(VersionInfoKey(TranslationID, Key));
}

QString TVersionInfo::GetString(const QString& Key, int LanguageID, int CharsetID) const
{
    // The masks keep each half at four digits: 0x10409 becomes "0409".
    return GetString(Key, QStringLiteral("%1%2").arg(LanguageID & 0xFFFF, 4, 16, QLatin1Char('0'))
                              .arg(CharsetID & 0xFFFF, 4, 16, QLatin1Char('0')));
}

QString TVersionInfo::GetString(const QString& Key, int Index) const
{
    // Tested here so that an invalid object yields an empty string instead of the EListError that
    // GetLanguage() would throw.
    if (!FValid) return {};
    return GetString(Key, GetLanguage(Index), GetCharset(Index));
}

QString TVersionInfo::VersionToString(std::int64_t Version)
{
    const auto v = std::uint64_t(Version);
    return QStringLiteral("%1.%2.%3.%4")
        .arg((v >> 48) & 0xFFFF).arg((v >> 32) & 0xFFFF).arg((v >> 16) & 0xFFFF).arg(v & 0xFFFF);
}

std::int64_t TVersionInfo::StringToVersion(const QString& Text)
{
    const QStringList parts = Text.split(u'.');
    std::uint64_t v = 0;
    for (int i = 0; i < 4; ++i) {
        const std::uint64_t part = i < parts.size() ? (parts[i].toUInt() & 0xFFFF) : 0;
        v = (v << 16) | part;
    }
    return std::int64_t(v);
}
