// Temporary files: the instance temp folder and free names in it.
#include "core/system/un_TempFileDeleter.h"
#include "core/system/un_Paths.h"
#include "un_functions.h"
#include "platform/rtl/Exception.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

QString fn::GetOrvoInstanceManagedTempFolderName()
{
    const QString folder = TOrvoPaths::UserTempFolder() + QStringLiteral("/ORVO_TEMP");
    if (!TOrvoPaths::EnsurePrivateFolder(folder))
        throw rtl::EOSError(QStringLiteral("Cannot create the folder \"%1\"").arg(folder));
    return folder;
}

QString fn::GetOrvoManagedTempFileName(const QString& ABaseFileName, const QString& AnExt)
{
    QString name = QFileInfo(ABaseFileName).fileName();
    QString ownExt;
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0) {
        ownExt = name.mid(dot);
        name.truncate(dot);
    }
    QString ext = AnExt.isEmpty() || AnExt == QLatin1String("*") ? ownExt : AnExt;
    if (!ext.startsWith(QLatin1Char('.')))
        ext.prepend(QLatin1Char('.'));
    const QString folder = GetOrvoInstanceManagedTempFolderName() + QLatin1Char('/');
    QString candidate = folder + name + ext;
    while (QFileInfo::exists(candidate))
        candidate = folder + name + GetRandomStr() + ext;
    return candidate;
}

QString fn::GetTmpFileName(const QString& TempPath, const QString& TempFileName, const QString& TempExt)
{
    QString folder = TempPath;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    const QString name = FixFilenameIllegalChars(TempFileName);
    // Creating the file exclusively takes the name even against a racing caller.
    for (int n = 0;; ++n) {
        const QString candidate = n == 0 ? folder + name + TempExt
                                         : folder + name + QLatin1Char('_') + QString::number(n) + QLatin1Char('_') + TempExt;
        if (QFileInfo::exists(candidate))
            continue;
        QFile f(candidate);
        if (f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            f.close();
            return candidate;
        }
        if (!QFileInfo::exists(candidate))
            throw rtl::EStreamError(QStringLiteral("Cannot create file \"%1\". %2").arg(candidate, f.errorString()));
    }
}

QString fn::GetTmpFileName(const QString& FileName)
{
    QString folder = GetOrvoInstanceManagedTempFolderName();
    if (folder.isEmpty())
        folder = TOrvoPaths::UserTempFolder();
    const QFileInfo info(FileName);
    QString name = info.fileName();
    QString ext;
    const int dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot >= 0) {
        ext = name.mid(dot);
        name.truncate(dot);
    }
    if (name.isEmpty())
        name = QStringLiteral("~");
    if (ext.isEmpty() || ext == QLatin1String("."))
        ext = QStringLiteral(".tmp");
    return GetTmpFileName(folder, name, ext);
}

bool fn::FileInUse(const QString& AFileName)
{
    return QFileInfo::exists(AFileName) && GetFileLocker().IsLocked(AFileName);
}

bool fn::DeleteFileOnReboot(const QString& /*FileName*/)
{
    return false;
}
