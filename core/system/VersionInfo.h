#pragma once
// Version information of an executable file. Our executables carry no version
// resource: the running program's own file reports the version it was built
// with; every other file reports none.
#include <QMap>
#include <QString>
#include <QVector>
#include <cstdint>

class TVersionInfo {
public:
    explicit TVersionInfo(const QString& Filename);

    bool Valid() const { return FValid; }
    std::int64_t FileVersion() const { return FFileVersion; }
    std::int64_t ProductVersion() const { return FProductVersion; }
    std::int64_t FileDate() const { return 0; }
    std::uint32_t FileFlags() const { return 0; }
    std::uint32_t FileOS() const { return 0; }
    std::uint32_t FileType() const { return 0; }
    std::uint32_t FileSubType() const { return 0; }

    int TranslationCount() const { return int(FTranslationTable.size()); }
    std::uint16_t GetLanguage(int Index) const;     // rtl::EListError outside the table
    std::uint16_t GetCharset(int Index) const;
    QString GetLanguageName(int Index) const;

    QString GetString(const QString& Key, const QString& TranslationID) const;
    QString GetString(const QString& Key, int LanguageID, int CharsetID) const;
    QString GetString(const QString& Key, int Index) const;
    QString DoGetString(const QString& Key) const { return GetString(Key, 0); }

    static QString VersionToString(std::int64_t Version);

private:
    // "1.2.3" or "1.2.3.4" as a 64-bit version (missing parts 0).
    static std::int64_t StringToVersion(const QString& Text);
    struct TTranslation { std::uint16_t Language; std::uint16_t Charset; };
    void CheckIndex(int Index) const;

    bool FValid = false;
    std::int64_t FFileVersion = 0;
    std::int64_t FProductVersion = 0;
    QVector<TTranslation> FTranslationTable;
    QMap<QString, QString> FStrings;     // "\StringFileInfo\<translation>\<key>" -> value
};
