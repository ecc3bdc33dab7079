#pragma once
// Opening an address or a file with the system's default handler, and
// starting a program with an argument list (never through a shell). Tests
// replace the hooks to see what would be opened or started.
#include <QString>
#include <QStringList>
#include <functional>

class TShellOpen {
public:
    // Installed by: none in the program (the desktop's handler is used); tests replace it.
    static inline std::function<bool(const QString& AURL)> OpenURLHook;
    // Installed by: none in the program (the program is started directly); tests replace it.
    static inline std::function<bool(const QString& AProgram, const QStringList& AArguments)> StartProgramHook;

    // A web address or a local file path.
    static bool OpenURL(const QString& AURL);
    // A help file shipped beside the program, by its file name; with a topic
    // ("/tariff_type.html") the file opens at that page. The open hook sees the
    // help reference "<file>::<topic>".
    static bool OpenHelpFile(const QString& AFileName, const QString& ATopic = {});
    // Starts the program without waiting for it.
    static bool StartProgram(const QString& AProgram, const QStringList& AArguments);
};
