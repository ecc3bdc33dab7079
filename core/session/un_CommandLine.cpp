/*
 * Looks up switches in the program's arguments, ignoring case. Each lookup fetches the list anew
 * through Arguments(), which prefers a list given to SetArguments until ResetArguments drops it.
 */
#include "un_CommandLine.h"
#include <QCoreApplication>

namespace {
std::optional<QStringList>& overrideArgs() {
    static std::optional<QStringList> args;
    return args;
}

// A lone - or / is no switch, but -5 is, so a negative number can't follow a switch as its
// separate value.
bool isSwitch(const QString& a) { return a.size() > 1 && (a[0] == '-' || a[0] == '/'); }
} // namespace

QStringList TCommandLine::Arguments() {
    if (overrideArgs()) return *overrideArgs();
    QStringList all = QCoreApplication::arguments();
    if (!all.isEmpty()) all.removeFirst();
    return all;
}

void TCommandLine::SetArguments(const QStringList& args) { overrideArgs() = args; }
void TCommandLine::ResetArguments() { overrideArgs().reset(); }

bool TCommandLine::FindCmdLineSwitch(const QString& name) {
    for (const QString& a : Arguments())
        if (isSwitch(a) && a.mid(1).compare(name, Qt::CaseInsensitive) == 0) return true;
    return false;
}

std::optional<QString> TCommandLine::SwitchValue(const QString& name) {
    const QStringList args = Arguments();
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (!isSwitch(a)) continue;
        const QString body = a.mid(1);
        if (body.compare(name, Qt::CaseInsensitive) == 0) {
            if (i + 1 < args.size() && !isSwitch(args[i + 1])) return args[i + 1];
            // Present without a value gives an empty string, unlike nullopt for no match.
            return QString();
        }
        // With the name port, -port:80 yields 80.
        if (body.size() > name.size() && body[name.size()] == ':' &&
            body.left(name.size()).compare(name, Qt::CaseInsensitive) == 0)
            return body.mid(name.size() + 1);
    }
    return std::nullopt;
}

std::optional<QString> TCommandLine::SwitchValueOrSuffix(const QString& name) {
    // The exact and colon forms win wherever they stand in the list. Only then is a suffix tried:
    // -ufred gives fred for the name u.
    if (auto v = SwitchValue(name)) return v;
    for (const QString& a : Arguments()) {
        if (!isSwitch(a)) continue;
        const QString body = a.mid(1);
        if (body.size() > name.size() && body.left(name.size()).compare(name, Qt::CaseInsensitive) == 0)
            return body.mid(name.size());
    }
    return std::nullopt;
}
