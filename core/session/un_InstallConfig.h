#pragma once
// Settings of the installation, kept in one per-user configuration file that
// only its owner can read: the hosts of the server profiles and the program's
// database log-in. Values are never logged or shown.
#include <QString>

class TInstallConfig {
public:
    // "embedded" selects the embedded database for a profile.
    static constexpr const char* EmbeddedServer = "embedded";

    static QString FilePath();
    static QString Value(const QString& key, const QString& fallback = {});
    static void SetValue(const QString& key, const QString& value);

    static QString ProductionDbServer();   // key "Profiles/ProductionDbServer", default "embedded"
    static QString TestDbServer();         // key "Profiles/TestDbServer", default "embedded"
    static QString ProductionWebHost();    // key "Profiles/ProductionWebHost", default "127.0.0.1"
    static QString TestWebHost();          // key "Profiles/TestWebHost", default "127.0.0.1"
    static QString SqlUserName();          // key "Database/UserName", default empty
    static QString SqlPassword();          // key "Database/Password", default empty
};
