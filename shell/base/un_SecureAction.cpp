/*
 * Holds the state of guarded commands and the process-wide list through which permissions and
 * debug hints reach them. An action adds itself to the list when constructed and takes itself out
 * when destroyed; the list keeps bare pointers. The window's own flags and the permission flags
 * are stored apart and combined only when passed on to QAction, so changing one never loses the
 * other. A trigger runs Execute(), which asks the right navigator first where it applies and
 * otherwise calls OnExecute. The debug switch, hint builder and navigator are shared by all
 * actions.
 */
#include "un_SecureAction.h"

#include "platform/rtl/Exception.h"
#include "platform/ui/ui_Boundary.h"

#include <QGuiApplication>

#include <algorithm>
#include <memory>

namespace {

TSecureActionList* GSecureActionList = nullptr;
bool GShowDebugHints = false;
std::function<QString(TSecureAction&)> GDebugHintBuilder;
std::function<bool(TSecureAction&)> GRightNavigator;

// "..." and "&..." count as bare; "Open..." leaves "Open" and does not, nor does an empty caption.
bool BareEllipsis(const QString& Caption)
{
    QString rest = Caption;
    rest.remove(QStringLiteral("...")).remove(QLatin1Char('&'));
    return !Caption.isEmpty() && rest.trimmed().isEmpty();
}

// Creates the list before main() and frees it after main() returns.
struct TSecureActionModule {
    TSecureActionModule() { InitializeSecureActions(); }
    ~TSecureActionModule() { FinalizeSecureActions(); }
} GSecureActionModule;

} // namespace

void InitializeSecureActions()
{
    if (!GSecureActionList)
        GSecureActionList = new TSecureActionList;
}

void FinalizeSecureActions()
{
    // Actions destroyed later must find no list.
    std::unique_ptr<TSecureActionList> list(GSecureActionList);
    GSecureActionList = nullptr;
}

// ---- TSecureAction

TSecureAction::TSecureAction(QObject* AOwner) : QAction(AOwner), FGUID(QUuid::createUuid())
{
    ui::Connect(this, &QAction::triggered, this, [this] { Execute(); });
    // A tool button shows an action's icon text, which drops an ellipsis: a
    // caption of "..." alone would leave the button blank.
    ui::Connect(this, &QAction::changed, this, [this] {
        if (BareEllipsis(text())) {
            // setIconText() emits changed() and so re-enters this handler; the comparison ends the
            // recursion on the second pass.
            if (iconText() != text())
                setIconText(text());
        } else if (BareEllipsis(iconText())) {
            // After "..." becomes "Save" the icon text would stay "..."; emptying it makes QAction
            // derive it from the caption again.
            setIconText(QString());
        }
    });
    if (GSecureActionList)
        GSecureActionList->Add(this);
}

TSecureAction::TSecureAction(const QString& ACaption, QObject* AOwner) : TSecureAction(AOwner)
{
    setText(ACaption);
}

TSecureAction::~TSecureAction()
{
    if (GSecureActionList)
        GSecureActionList->Remove(this);
}

// With the permission refused, SetEnabled(true) is only remembered: the control stays grey until
// SetAllowEnabled(true) combines both flags.
void TSecureAction::SetEnabled(bool Value)
{
    if (Value == FEnabled)
        return;
    FEnabled = Value;
    QAction::setEnabled(FEnabled && FAllowEnabled);
}

void TSecureAction::SetVisible(bool Value)
{
    if (Value == FVisible)
        return;
    FVisible = Value;
    QAction::setVisible(FVisible && FAllowVisible);
}

void TSecureAction::SetVisibleAndEnabled(bool Value)
{
    SetVisible(Value);
    SetEnabled(Value);
}

void TSecureAction::SetAllowEnabled(bool Value)
{
    if (Value == FAllowEnabled)
        return;
    FAllowEnabled = Value;
    // In the access-right test mode a refused action stays clickable with
    // Shift, so that it can lead to its right.
    QAction::setEnabled((FEnabled && FAllowEnabled) || NavigationCondition());
}

void TSecureAction::SetAllowVisible(bool Value)
{
    if (Value == FAllowVisible)
        return;
    FAllowVisible = Value;
    QAction::setVisible(FVisible && FAllowVisible);
}

void TSecureAction::ApplyInheritedHint()
{
    const QString& hint = FShowDebugHint ? FDebugHint : FHint;
    setToolTip(hint);
    setStatusTip(hint);
}

void TSecureAction::SetHint(const QString& Value)
{
    if (Value == FHint)
        return;
    // While the debug hint is showing, the new text is only stored; it appears when
    // SetShowDebugHint(false) applies the hint again.
    FHint = Value;
    if (!FShowDebugHint)
        ApplyInheritedHint();
}

void TSecureAction::SetDebugHint(const QString& Value)
{
    if (Value == FDebugHint)
        return;
    FDebugHint = Value;
    if (FShowDebugHint)
        ApplyInheritedHint();
}

// The builder runs once per switch-on and replaces a debug hint set earlier. Switching off drops
// the text, so the next switch-on builds it from the action's state at that time.
void TSecureAction::SetShowDebugHint(bool Value)
{
    if (Value == FShowDebugHint)
        return;
    FShowDebugHint = Value;
    if (Value) {
        if (!FDebugHintBuilt) {
            FDebugHint = GDebugHintBuilder ? GDebugHintBuilder(*this) : QString();
            FDebugHintBuilt = true;
        }
    } else {
        FDebugHint.clear();
        FDebugHintBuilt = false;
    }
    ApplyInheritedHint();
}

void TSecureAction::SetGUIDStr(const QString& Value)
{
    if (Value == GetGUIDStr())
        return;
    const QUuid parsed = QUuid::fromString(Value);
    // fromString() returns the null GUID both for unreadable text and for the null GUID written
    // out, so only the latter is let through. On a throw the old GUID stays.
    if (parsed.isNull() && Value.trimmed() != QUuid().toString(QUuid::WithBraces))
        throw rtl::EConvertError(QStringLiteral("'%1' is not a valid GUID value").arg(Value));
    FGUID = parsed;
}

bool TSecureAction::NavigationCondition() const
{
    if (!FShowDebugHint || FSecurityID <= 0 || !GRightNavigator)
        return false;
    if (ShiftKeyDown)
        return ShiftKeyDown();
    // Asks for the keys held at this moment; keyboardModifiers() would give the state as of the
    // last event received.
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

bool TSecureAction::Execute()
{
    // A navigator that returns false declines the action, and the command then runs as usual.
    if (NavigationCondition() && GRightNavigator(*this))
        return false;
    if (!OnExecute)
        return false;
    OnExecute(*this);
    return true;
}

void TSecureAction::Loaded()
{
    // SetShowDebugHints() reaches only actions already listed, so a later one picks up the switch
    // here, once the builder can read its caption and ID.
    SetShowDebugHint(GShowDebugHints);
}

TSecureActionList* TSecureAction::GetSecureActionList()
{
    return GSecureActionList;
}

bool TSecureAction::GetShowDebugHints()
{
    return GShowDebugHints;
}

void TSecureAction::SetShowDebugHints(bool Value)
{
    GShowDebugHints = Value;
    if (!GSecureActionList)
        return;
    // A builder may create or free actions; walk a copy.
    const int n = GSecureActionList->Count();
    std::vector<TSecureAction*> actions;
    actions.reserve(n);
    for (int i = 0; i < n; ++i)
        actions.push_back(GSecureActionList->Items(i));
    // IndexOf() compares addresses without dereferencing them, so an action freed by an earlier
    // builder call is skipped.
    for (TSecureAction* a : actions)
        if (GSecureActionList->IndexOf(a) >= 0)
            a->SetShowDebugHint(Value);
}

void TSecureAction::SetDebugHintBuilder(std::function<QString(TSecureAction&)> Builder)
{
    GDebugHintBuilder = std::move(Builder);
}

void TSecureAction::SetRightNavigator(std::function<bool(TSecureAction&)> Navigator)
{
    GRightNavigator = std::move(Navigator);
}

// ---- TSecureActionList

TSecureAction* TSecureActionList::Items(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw rtl::EListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    return FItems[std::size_t(Index)];
}

int TSecureActionList::IndexOf(const TSecureAction* Action) const
{
    const auto it = std::find(FItems.begin(), FItems.end(), Action);
    return it == FItems.end() ? -1 : int(it - FItems.begin());
}

void TSecureActionList::Add(TSecureAction* Action)
{
    if (Action && IndexOf(Action) < 0)
        FItems.push_back(Action);
}

void TSecureActionList::Remove(TSecureAction* Action)
{
    const auto it = std::find(FItems.begin(), FItems.end(), Action);
    if (it != FItems.end())
        FItems.erase(it);
}

// SetGUIDStr() does not check for duplicates; of several matches the one registered first is
// returned.
TSecureAction* TSecureActionList::FindByGUID(const QUuid& GUID) const
{
    for (TSecureAction* a : FItems)
        if (a->GetGUID() == GUID)
            return a;
    return nullptr;
}

TSecureAction* TSecureActionList::FindByGUID(const QString& GUIDStr) const
{
    // Unreadable text finds nothing here, whereas SetGUIDStr() raises an error for it.
    const QUuid id = QUuid::fromString(GUIDStr);
    return id.isNull() ? nullptr : FindByGUID(id);
}

bool TSecureActionList::HasPermission(int SecurityID) const
{
    if (SecurityID < 1)
        return true;
    return FCheck && FCheck(SecurityID);
}

void TSecureActionList::ApplyPermission(TSecureAction& Action) const
{
    const int id = Action.GetSecurityID();
    // Only the allowed state changes, so an action its window has disabled stays disabled after
    // the permission is granted.
    Action.SetAllowEnabled(id == -1 || HasPermission(id));
}

void TSecureActionList::ApplyPermissions() const
{
    // Enabling an action emits signals; a handler that registers another action would invalidate
    // iterators into FItems, hence the copy.
    const std::vector<TSecureAction*> actions = FItems;
    for (TSecureAction* a : actions)
        ApplyPermission(*a);
}

void TSecureAction::AppendToExecute(std::function<void()> Step)
{
    // The old handler moves into the closure before OnExecute is overwritten. Appending B and then
    // C to A runs A, B, C, and an exception in one skips the rest. Assigning OnExecute directly
    // afterwards discards the whole chain.
    OnExecute = [before = std::move(OnExecute), Step = std::move(Step)](TSecureAction& Sender) {
        if (before)
            before(Sender);
        Step();
    };
}
