/*
 * Holds five pairs of default icons and one current pair, which is the answer for the last name
 * looked up. Callers pass a name to SetFileName, then read the two current icons and
 * LastIconResult. Replacing a default does not touch the current pair; it only makes the next
 * SetFileName look up again.
 */
#pragma once
// File-type icons for a file name, from the MIME database and the icon theme,
// with default icons for files without extension, unknown types, programs and
// folders.
#include <QIcon>
#include <QObject>
#include <QString>

// Tells which branch of the lookup supplied the current icons.
enum class TeiResult { eiDefaultIcon, eiExeIcon, eiNoExtensionIcon, eiExtensionIcon };

class TRFindIcon : public QObject {
public:
    // Bits of GetDefaultIcon(Kinds).
    static constexpr int dkFolderOpen = 1, dkFolderClose = 2, dkDefault = 4, dkExe = 8, dkNoExt = 16;
    // Edge lengths in pixels requested for the large and small pictures.
    static constexpr int LargeSize = 32, SmallSize = 16;

    explicit TRFindIcon(QObject* AOwner = nullptr);

    // Reloads all five pairs, as the constructor does.
    void GetDefaultIcon();
    void GetDefaultIcon(int Kinds);

    QString GetFileName() const { return FFileName; }
    // Looks the icon up only when the extension changes or a default icon was replaced.
    void SetFileName(const QString& Value);

    // Null until the first SetFileName; the reference follows later lookups, so copy the icon to
    // keep it.
    const QIcon& LargeIcon() const { return FLargeIcon; }
    const QIcon& SmallIcon() const { return FSmallIcon; }
    TeiResult LastIconResult = TeiResult::eiDefaultIcon;

    const QIcon& GetLargeNoExtIcon() const { return FLargeNoExtIcon; }
    const QIcon& GetSmallNoExtIcon() const { return FSmallNoExtIcon; }
    const QIcon& GetLargeDefaultIcon() const { return FLargeDefaultIcon; }
    const QIcon& GetSmallDefaultIcon() const { return FSmallDefaultIcon; }
    const QIcon& GetLargeExeIcon() const { return FLargeExeIcon; }
    const QIcon& GetSmallExeIcon() const { return FSmallExeIcon; }
    const QIcon& GetLargeFolderOpenIcon() const { return FLargeFolderOpenIcon; }
    const QIcon& GetSmallFolderOpenIcon() const { return FSmallFolderOpenIcon; }
    const QIcon& GetLargeFolderCloseIcon() const { return FLargeFolderCloseIcon; }
    const QIcon& GetSmallFolderCloseIcon() const { return FSmallFolderCloseIcon; }
    // The setters store the icon as given, without scaling it to LargeSize or SmallSize.
    void SetLargeNoExtIcon(const QIcon& Value) { SetDefault(FLargeNoExtIcon, Value); }
    void SetSmallNoExtIcon(const QIcon& Value) { SetDefault(FSmallNoExtIcon, Value); }
    void SetLargeDefaultIcon(const QIcon& Value) { SetDefault(FLargeDefaultIcon, Value); }
    void SetSmallDefaultIcon(const QIcon& Value) { SetDefault(FSmallDefaultIcon, Value); }
    void SetLargeExeIcon(const QIcon& Value) { SetDefault(FLargeExeIcon, Value); }
    void SetSmallExeIcon(const QIcon& Value) { SetDefault(FSmallExeIcon, Value); }
    // The lookup does not use folder icons; they are kept for callers that draw folders.
    void SetLargeFolderOpenIcon(const QIcon& Value) { SetDefault(FLargeFolderOpenIcon, Value); }
    void SetSmallFolderOpenIcon(const QIcon& Value) { SetDefault(FSmallFolderOpenIcon, Value); }
    void SetLargeFolderCloseIcon(const QIcon& Value) { SetDefault(FLargeFolderCloseIcon, Value); }
    void SetSmallFolderCloseIcon(const QIcon& Value) { SetDefault(FSmallFolderCloseIcon, Value); }

private:
    void SetDefault(QIcon& Slot, const QIcon& Value);
    // Works on FFileName, so that must be set first.
    TeiResult LookUp();

    QString FFileName;
    // Set by each change of a default, cleared when a lookup starts.
    bool FDefaultChanged = false;
    QIcon FLargeIcon, FSmallIcon;
    QIcon FLargeNoExtIcon, FSmallNoExtIcon, FLargeDefaultIcon, FSmallDefaultIcon, FLargeExeIcon, FSmallExeIcon;
    QIcon FLargeFolderOpenIcon, FSmallFolderOpenIcon, FLargeFolderCloseIcon, FSmallFolderCloseIcon;
};
