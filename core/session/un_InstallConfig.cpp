/*
 * Reads and writes text settings in one INI file in the configuration folder. Value() opens the
 * file anew on each call, and the named getters are Value() with a fixed key and fallback.
 */
#include "un_InstallConfig.h"
#include "core/system/un_Paths.h"
#include <QFile>
#include <QSettings>

namespace {
constexpr QFileDevice::Permissions kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
}

QString TInstallConfig::FilePath() { return TOrvoPaths::ConfigFolder() + "/orvo.conf"; }

QString TInstallConfig::Value(const QString& key, const QString& fallback) {
    const QString path = FilePath();
    if (!QFile::exists(path)) return fallback;
    QSettings s(path, QSettings::IniFormat);
    return s.value(key, fallback).toString();
}

void TInstallConfig::SetValue(const QString& key, const QString& value) {
    const QString path = FilePath();
    // An empty file is made first so that its permissions are narrowed before a value is written
    // into it.
    if (!QFile::exists(path)) {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly)) f.close();
    }
    QFile::setPermissions(path, kOwnerOnly);
    {
        // The inner scope destroys the QSettings object before the permissions are set again;
        // saving may put a new file in place of the old one, with other permissions.
        QSettings s(path, QSettings::IniFormat);
        s.setValue(key, value);
        s.sync();
    }
    QFile::setPermissions(path, kOwnerOnly);
}

QString TInstallConfig::ProductionDbServer() { return Value("Profiles/ProductionDbServer", EmbeddedServer); }
QString TInstallConfig::TestDbServer() { return Value("Profiles/TestDbServer", EmbeddedServer); }
QString TInstallConfig::ProductionWebHost() { return Value("Profiles/ProductionWebHost", "127.0.0.1"); }
QString TInstallConfig::TestWebHost() { return Value("Profiles/TestWebHost", "127.0.0.1"); }
QString TInstallConfig::SqlUserName() { return Value("Database/UserName"); }
QString TInstallConfig::SqlPassword() { return Value("Database/Password"); }
