#pragma once
// Seams through which the general helpers reach parts of the program that are
// built above them: the settings store, the main window and the logged-in
// user. Each stays empty until its owner fills it at start-up.
#include <QString>
#include <functional>

class THelperSeams {
public:
    // The text of a setting of dbo.Defaults by key; empty when missing.
    // Installed by: the settings store (core/session/un_Default.cpp).
    static inline std::function<QString(const QString& Key)> ReadSetting;
    // Closes the main window without the exit question; false when there is none.
    // Installed by: the main window (shell/startup/fm_Main.cpp).
    static inline std::function<bool()> CloseMainWindowWithoutWarning;
    // The logged-in user's e-mail address; empty without a session.
    // Installed by: the parties subsystem's domain classes (the signed-in user's person).
    static inline std::function<QString()> CurrentUserEmail;

    static QString Setting(const QString& Key) { return ReadSetting ? ReadSetting(Key) : QString(); }
};
