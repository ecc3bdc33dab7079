#pragma once
// The program's optional modules: Qt plugins that pull in large libraries (the
// web engine, the chart kit) and are loaded only when a window first needs
// them, so that start-up does not pay for them. A module is looked for next to
// the executable, then in the build tree's module folder; a file is taken only
// when it and its folder belong to the user or to root and nobody else may
// write to them. A module stays loaded for the rest of the process.
//
//   QString why;
//   if (auto* e = TOrvoModules::Load<IOrvoWebEngine>(QStringLiteral("orvo_webengine"), &why))
//       ...;
//   else
//       lblProblem->setText(why);
#include <QObject>
#include <QString>
#include <QStringList>

class TOrvoModules {
public:
    TOrvoModules() = delete;

    // The file name of a module ("orvo_webengine" -> "orvo_webengine.so").
    static QString FileName(const QString& AName);
    // The folders searched, in order (FoldersOverride when set).
    static QStringList SearchFolders();
    // The first trusted file of the module, or empty with the reason in AProblem.
    // Nothing is loaded.
    static QString Find(const QString& AName, QString* AProblem = nullptr);
    // Whether the file may be loaded: it and its folder belong to the user or
    // to root and no other user may write to them.
    static bool IsTrusted(const QString& AFile, QString* AProblem = nullptr);

    // Loads the module on the first call and keeps it; the plugin's root
    // object, or nullptr with the reason in AProblem (a failure is kept too).
    static QObject* Load(const QString& AName, QString* AProblem = nullptr);
    template <class T>
    static T* Load(const QString& AName, QString* AProblem = nullptr)
    {
        QObject* root = Load(AName, AProblem);
        T* iface = qobject_cast<T*>(root);
        if (root && !iface && AProblem)
            *AProblem = QStringLiteral("The module %1 does not offer the expected interface.").arg(AName);
        return iface;
    }

    // Replaces the search folders (tests); empty restores the usual ones.
    static inline QStringList FoldersOverride;
};
