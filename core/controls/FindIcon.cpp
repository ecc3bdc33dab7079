/*
 * Picks a large and a small icon for a file name from its extension, with no need to read the
 * file. The constructor loads the default icons and so sets FDefaultChanged, which makes the first
 * SetFileName do a lookup even for an empty name. LookUp clears that flag, then copies a default
 * pair or a newly built theme pair into the current icons and reports which case it met.
 */
#include "FindIcon.h"
#include <QApplication>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QStyle>

namespace {
// A theme icon, else the style's own picture.
QIcon fiThemeIcon(const char* name, QStyle::StandardPixmap fallback)
{
    QIcon icon = QIcon::fromTheme(QString::fromLatin1(name));
    // The style can be asked only while an application object exists; without one a null icon goes
    // back, which fiSized passes on as null.
    if (icon.isNull() && qApp)
        icon = QApplication::style()->standardIcon(fallback);
    return icon;
}
QIcon fiSized(const QIcon& icon, int size)
{
    if (icon.isNull())
        return {};
    // The copy holds the one picture requested at this size, not the other sizes a theme icon may
    // carry.
    QIcon r;
    r.addPixmap(icon.pixmap(size, size));
    return r;
}
QString fiExtension(const QString& name)
{
    const QString file = QFileInfo(name).fileName();
    // The last dot counts: "a.tar.gz" gives ".gz", "Setup.EXE" gives ".exe", ".profile" gives
    // itself, "name." gives "." and "name" gives an empty string.
    const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : file.mid(dot).toLower();
}
} // namespace

TRFindIcon::TRFindIcon(QObject* AOwner) : QObject(AOwner)
{
    GetDefaultIcon();
}

void TRFindIcon::GetDefaultIcon()
{
    GetDefaultIcon(dkFolderOpen | dkFolderClose | dkDefault | dkExe | dkNoExt);
}

// Reloads the pairs whose bits are set, overwriting icons put there by the setters; 4 | 16 = 20
// reloads the default and no-extension pairs and leaves the others.
void TRFindIcon::GetDefaultIcon(int Kinds)
{
    const QIcon def = fiThemeIcon("text-x-generic", QStyle::SP_FileIcon);
    const QIcon exe = fiThemeIcon("application-x-executable", QStyle::SP_ComputerIcon);
    const QIcon open = fiThemeIcon("folder-open", QStyle::SP_DirOpenIcon);
    const QIcon closed = fiThemeIcon("folder", QStyle::SP_DirClosedIcon);
    if (Kinds & dkDefault) {
        FLargeDefaultIcon = fiSized(def, LargeSize);
        FSmallDefaultIcon = fiSized(def, SmallSize);
    }
    if (Kinds & dkNoExt) {
        FLargeNoExtIcon = fiSized(def, LargeSize);
        FSmallNoExtIcon = fiSized(def, SmallSize);
    }
    if (Kinds & dkExe) {
        FLargeExeIcon = fiSized(exe, LargeSize);
        FSmallExeIcon = fiSized(exe, SmallSize);
    }
    if (Kinds & dkFolderOpen) {
        FLargeFolderOpenIcon = fiSized(open, LargeSize);
        FSmallFolderOpenIcon = fiSized(open, SmallSize);
    }
    if (Kinds & dkFolderClose) {
        FLargeFolderCloseIcon = fiSized(closed, LargeSize);
        FSmallFolderCloseIcon = fiSized(closed, SmallSize);
    }
    FDefaultChanged = true;
}

void TRFindIcon::SetDefault(QIcon& Slot, const QIcon& Value)
{
    Slot = Value;
    FDefaultChanged = true;
}

void TRFindIcon::SetFileName(const QString& Value)
{
    if (fiExtension(Value) == fiExtension(FFileName) && !FDefaultChanged)
        return;
    FFileName = Value;
    LastIconResult = LookUp();
}

TeiResult TRFindIcon::LookUp()
{
    FDefaultChanged = false;
    const QString ext = fiExtension(FFileName);
    // A name ending in a dot counts as having no extension.
    if (ext.isEmpty() || ext == QLatin1String(".")) {
        FLargeIcon = FLargeNoExtIcon;
        FSmallIcon = FSmallNoExtIcon;
        return TeiResult::eiNoExtensionIcon;
    }
    if (ext == QLatin1String(".exe")) {
        FLargeIcon = FLargeExeIcon;
        FSmallIcon = FSmallExeIcon;
        return TeiResult::eiExeIcon;
    }
    // MatchExtension goes by the name alone, so the file need not exist.
    const QMimeType mime = QMimeDatabase().mimeTypeForFile(FFileName, QMimeDatabase::MatchExtension);
    if (!mime.isValid() || mime.isDefault()) {
        // no file type registered for the extension
        FLargeIcon = FLargeDefaultIcon;
        FSmallIcon = FSmallDefaultIcon;
        return TeiResult::eiDefaultIcon;
    }
    QIcon icon = QIcon::fromTheme(mime.iconName());
    if (icon.isNull())
        icon = QIcon::fromTheme(mime.genericIconName());
    if (icon.isNull()) {
        // a known type without an icon of its own
        FLargeIcon = FLargeDefaultIcon;
        FSmallIcon = FSmallDefaultIcon;
        return TeiResult::eiNoExtensionIcon;
    }
    FLargeIcon = fiSized(icon, LargeSize);
    FSmallIcon = fiSized(icon, SmallSize);
    return TeiResult::eiExtensionIcon;
}
