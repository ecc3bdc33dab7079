#pragma once
// Command-line switches: an argument made of '-' or '/' and the switch name,
// compared without regard to case. A value follows after ':' or as the next
// argument when that is not itself a switch.
#include <QString>
#include <QStringList>
#include <optional>

class TCommandLine {
public:
    // The arguments after the program name; by default the application's.
    static QStringList Arguments();
    // Tests and the start-up replace the argument list.
    static void SetArguments(const QStringList& args);
    static void ResetArguments();

    static bool FindCmdLineSwitch(const QString& name);
    // The switch's value (empty when the switch has none); nullopt when absent.
    static std::optional<QString> SwitchValue(const QString& name);
    // The value may also follow the switch name directly ("-LogInStyleRecaptcha").
    static std::optional<QString> SwitchValueOrSuffix(const QString& name);
};
