#pragma once
// Guarded commands. Every menu item, tool button and pop-up entry that a
// permission may refuse is a TSecureAction; all of them register in one
// process-wide list so that a reloaded permission set reaches every action.
//
// Connect the command to OnExecute, not to triggered(): triggering runs
// Execute(), which may hand the action to the access-right navigator instead.
// A triggered action's error goes to the application's error display
// (ui::Guarded); Execute() called directly raises it to its caller.
#include <QAction>
#include <QString>
#include <QUuid>

#include <functional>
#include <vector>

class TSecureActionList;

class TSecureAction : public QAction {
    Q_OBJECT
public:
    explicit TSecureAction(QObject* AOwner = nullptr);
    TSecureAction(const QString& ACaption, QObject* AOwner);
    ~TSecureAction() override;

    // -1 = unguarded; values below -1 are stored as -1.
    int GetSecurityID() const { return FSecurityID; }
    void SetSecurityID(int Value) { FSecurityID = Value < -1 ? -1 : Value; }

    // The window's own state; what controls show is own state and allowed state.
    bool GetEnabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    bool GetVisible() const { return FVisible; }
    void SetVisible(bool Value);
    bool GetVisibleAndEnabled() const { return FVisible && FEnabled; }
    void SetVisibleAndEnabled(bool Value);

    // What the permission set allows.
    bool GetAllowEnabled() const { return FAllowEnabled; }
    void SetAllowEnabled(bool Value);
    bool GetAllowVisible() const { return FAllowVisible; }
    void SetAllowVisible(bool Value);

    QString GetHint() const { return FHint; }
    void SetHint(const QString& Value);
    QString GetDebugHint() const { return FDebugHint; }
    void SetDebugHint(const QString& Value);
    bool GetShowDebugHint() const { return FShowDebugHint; }
    void SetShowDebugHint(bool Value);

    QUuid GetGUID() const { return FGUID; }
    // "{xxxxxxxx-...}"; an invalid text raises rtl::EConvertError.
    QString GetGUIDStr() const { return FGUID.toString(QUuid::WithBraces); }
    void SetGUIDStr(const QString& Value);

    std::function<void(TSecureAction& Sender)> OnExecute;
    // Runs Step after whatever OnExecute did so far (a descendant adding to its base's command).
    void AppendToExecute(std::function<void()> Step);

    // Runs OnExecute unless the access-right navigator takes the action;
    // false when the navigator took it or there is no handler.
    bool Execute();
    // To be called once the owner has set the action up (caption, security ID).
    void Loaded();

    static TSecureActionList* GetSecureActionList();

    static bool GetShowDebugHints();
    static void SetShowDebugHints(bool Value);
    // Registered by the main window in its access-right test mode; an empty
    // function unregisters.
    static void SetDebugHintBuilder(std::function<QString(TSecureAction&)> Builder);
    static void SetRightNavigator(std::function<bool(TSecureAction&)> Navigator);
    // Whether Shift is down now; replaceable for tests.
    // Installed by: none in the program (the keyboard is asked); tests replace it.
    static inline std::function<bool()> ShiftKeyDown;

private:
    bool NavigationCondition() const;
    void ApplyInheritedHint();

    int FSecurityID = -1;
    bool FEnabled = true;
    bool FVisible = true;
    bool FAllowEnabled = true;
    bool FAllowVisible = true;
    QString FHint;
    QString FDebugHint;
    bool FShowDebugHint = false;
    bool FDebugHintBuilt = false;
    QUuid FGUID;
};

// The process-wide list of secure actions; it does not own them.
class TSecureActionList {
public:
    // true when the current user holds the security ID.
    using TPermissionCheck = std::function<bool(int SecurityID)>;

    int Count() const { return int(FItems.size()); }
    TSecureAction* Items(int Index) const; // rtl::EListError outside the list
    int IndexOf(const TSecureAction* Action) const;
    void Add(TSecureAction* Action);
    void Remove(TSecureAction* Action);

    TSecureAction* FindByGUID(const QUuid& GUID) const;
    TSecureAction* FindByGUID(const QString& GUIDStr) const;

    // The permission set installs its check here; without one no guarded ID
    // passes. IDs below 1 always pass.
    void SetPermissionCheck(TPermissionCheck Check) { FCheck = std::move(Check); }
    const TPermissionCheck& GetPermissionCheck() const { return FCheck; }
    bool HasPermission(int SecurityID) const;
    // AllowEnabled of one action, or of every action, from the check.
    void ApplyPermission(TSecureAction& Action) const;
    void ApplyPermissions() const;

private:
    std::vector<TSecureAction*> FItems;
    TPermissionCheck FCheck;
};

// Module start-up and shutdown of the list. The list is created before main()
// and freed after it; the start-up order may call these explicitly (each is a
// no-op when already done).
void InitializeSecureActions();
void FinalizeSecureActions();
