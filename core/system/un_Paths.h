#pragma once
// The one mapping of the original's Windows folders onto per-user private
// folders (mode 0700). Every folder is created on first use.
#include "platform/rtl/Seam.h"
#include <QString>

class TOrvoPaths {
public:
    static QString ProgramFolder();      // the executable's folder
    static QString UserDataFolder();     // database files and other per-user data
    static QString ConfigFolder();       // the installation's configuration file
    static QString UserTempFolder();     // in place of the user's temp folder and "c:\temp"
    // Creates `path` (and parents) and restricts it to the owner; returns false on failure.
    static bool EnsurePrivateFolder(const QString& path);
    // Tests point every folder below one root while the token lives.
    [[nodiscard]] static rtl::TSeamToken SetRootForTests(const QString& root);
    static QString RootForTests(); // empty: the user's own folders
    static rtl::TSeam<QString>& RootSeam();
};
