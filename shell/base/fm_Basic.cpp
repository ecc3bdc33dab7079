#include "fm_Basic.h"
#include "platform/ui/ui_HeaderTitles.h"
#include "core/functions/un_functions.h"

#include "shell/dialogs/fm_DebugInfo.h"
#include "shell/base/un_CustomEditPopupMenu.h"
#include "core/domain/un_Exceptions.h"
#include "shell/users/un_UserViewPermissionsGroups.h"
#include "platform/ui/ui_ToolBarMnemonics.h"
#include "un_FitToScreen.h"
#include "un_SecureAction.h"
#include "fr_basic.h"
#include "platform/ui/ui_Boundary.h"
#include "platform/ui/ui_WindowKeys.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>

#include <algorithm>

namespace {

QList<TfmBasic*>& BasicForms()
{
    static QList<TfmBasic*> forms;
    return forms;
}

QPointer<QWidget> GBasicMainForm;

// Every window sees a key before its focused control does: a filter on the
// native windows that hold base windows (see ui_WindowKeys.h) hands each key
// press to the innermost base window, not embedded in another window, that
// holds the control the key goes to. The control may be another library's (a
// web view's own): it is found through Qt, nothing is called on it.
class TBasicKeyPreview : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        return ui::GuardedEvent(Event, [&]() -> bool {
            if (Event->type() != QEvent::KeyPress)
                return false;
            QWidget* top = ui::KeyWindowWidget(Watched);
            const QWidget* to = top ? ui::KeyReceiver(*top) : nullptr;
            if (!to)
                return false;
            TfmBasic* form = nullptr;
            for (TfmBasic* f : BasicForms())
                if (!f->GetAsChild() && f->isAncestorOf(to) && (!form || form->isAncestorOf(f)))
                    form = f;
            if (!form || !form->isEnabled())
                return false;
            auto* key = static_cast<QKeyEvent*>(Event);
            const bool was = key->isAccepted();
            key->ignore();
            // Errors stop here: Qt's event delivery must not be unwound.
            try {
                form->FormKeyDown(key);
            } catch (const std::exception& e) {
                key->accept();
                TfmBasic::ShowError(e);
            }
            const bool taken = key->isAccepted();
            key->setAccepted(was);
            return taken;
        });
    }
};

// The tool-bar letters first, so that the key preview, installed after them,
// sees a key first: a window's own key handler comes before them.
void BasicFilterWindowKeys(TfmBasic& Form)
{
    static QPointer<TBasicKeyPreview> preview;
    if (!qApp)
        return;
    if (!preview)
        preview = new TBasicKeyPreview(qApp);
    ui::InstallToolBarMnemonics(Form);
    ui::FilterWindowKeys(Form, *preview);
}


// The window or frame whose command Action is: the nearest base window or frame
// above the widget that owns it.
const QWidget* BasicActionHost(const QAction& Action)
{
    QObject* o = Action.parent();
    while (o && !o->isWidgetType())
        o = o->parent();
    for (auto* w = static_cast<QWidget*>(o); w; w = w->parentWidget())
        if (qobject_cast<TfrBasic*>(w) || qobject_cast<TfmBasic*>(w))
            return w;
    return nullptr;
}

// A window's own command keeps its key: the same key on a command of a frame
// inside the window would make the key ambiguous (Qt then runs neither), so
// the frame's gives way, as the window's command does the frame's work.
void BasicGiveKeysToWindow(TfmBasic& Window)
{
    QSet<QKeySequence> own;
    const QList<QAction*> actions = Window.findChildren<QAction*>();
    for (QAction* a : actions)
        if (!a->shortcut().isEmpty() && BasicActionHost(*a) == &Window)
            own.insert(a->shortcut());
    if (own.isEmpty())
        return;
    for (QAction* a : actions)
        if (!a->shortcut().isEmpty() && own.contains(a->shortcut()) && BasicActionHost(*a) != &Window)
            a->setShortcut(QKeySequence());
}

constexpr Qt::KeyboardModifiers BasicModifierMask = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier
    | Qt::MetaModifier;

} // namespace

void InstallBasicFormHooks()
{
    if (!fn::ViewPermHooks.ShowForm)
        fn::ViewPermHooks.ShowForm = [](QWidget& Form) {
            if (auto* form = qobject_cast<TfmBasic*>(&Form))
                form->Show();
            else
                Form.show();
        };
    if (!fn::SetupCustomEditPopupMenuHook)
        fn::SetupCustomEditPopupMenuHook = [](QWidget& Edit) {
            // An edit that has a menu of its own keeps it.
            if (!GetPopupMenu(&Edit))
                new TCustomEditPopupMenu(&Edit);
        };
}

// ---- TMenuItemHint

TMenuItemHint::TMenuItemHint(QObject* AOwner) : QObject(AOwner)
{
    // The application's hint pause and hint hide pause.
    FshowTimer = new QTimer(this);
    FshowTimer->setSingleShot(true);
    FshowTimer->setInterval(500);
    FhideTimer = new QTimer(this);
    FhideTimer->setSingleShot(true);
    FhideTimer->setInterval(2500);
    ui::Connect(FshowTimer, &QTimer::timeout, this, &TMenuItemHint::ShowTime);
    ui::Connect(FhideTimer, &QTimer::timeout, this, &TMenuItemHint::HideTime);
}

TMenuItemHint::~TMenuItemHint()
{
    FshowTimer->stop();
    FhideTimer->stop();
    if (FShown)
        QToolTip::hideText();
}

void TMenuItemHint::DoActivateHint(QAction* Item)
{
    HideTime();
    FshowTimer->stop();
    if (Item && !Item->statusTip().isEmpty()) {
        FactiveMenuItem = Item;
        FshowTimer->start();
    } else {
        FactiveMenuItem = nullptr;
    }
}

void TMenuItemHint::ShowTime()
{
    if (FactiveMenuItem) {
        FShownText = FactiveMenuItem->statusTip();
        FShown = true;
        QToolTip::showText(QCursor::pos() + QPoint(16, 16), FShownText);
        FhideTimer->start();
    }
    FshowTimer->stop();
}

void TMenuItemHint::HideTime()
{
    if (FShown)
        QToolTip::hideText();
    FShown = false;
    FShownText.clear();
    FhideTimer->stop();
}

// ---- TfmBasic

TfmBasic::TfmBasic(QWidget* AOwner) : QDialog(AOwner)
{
    Init();
}

TfmBasic::TfmBasic(QWidget* AOwner, QWidget* AParent) : QDialog(AOwner)
{
    FAsChild = true;
    FTempParent = AParent;
    Init();
    Embed(AParent);
}

TfmBasic::~TfmBasic()
{
    BasicForms().removeOne(this);
}

void TfmBasic::Init()
{
    InitializePermissionSet();
    InstallBasicFormHooks();
    BasicForms().append(this);
}

void TfmBasic::Embed(QWidget* AParent)
{
    if (!AParent)
        return;
    setParent(AParent, Qt::Widget);
    setWindowFlags(Qt::Widget);
    QLayout* layout = AParent->layout();
    if (!layout) {
        layout = new QVBoxLayout(AParent);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    layout->addWidget(this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void TfmBasic::EnsureCreated()
{
    if (FCreated)
        return;
    FCreated = true;
    AfterConstruction();
}

void TfmBasic::AfterConstruction()
{
    // Every window keeps the application's own style: on this platform that
    // is the native look the program asks for.
    CheckViewPerm();
    if (!FmiHint)
        FmiHint = new TMenuItemHint(this);
    fn::SetupOwnedCustomEditPopupMenus(this);
}

void TfmBasic::CheckViewPerm()
{
    fn::CheckComponentViewPerms(this);
}

void TfmBasic::Show()
{
    EnsureCreated();
    QWidget* parent = GetMDIParentForm();
    if (!parent) {
        show();
        return;
    }
    const bool updates = parent->updatesEnabled();
    parent->setUpdatesEnabled(false);
    struct Unlock {
        QPointer<QWidget> P;
        bool Was;
        ~Unlock()
        {
            if (P)
                P->setUpdatesEnabled(Was);
        }
    } unlock{parent, updates};
    if (ShowMDIChildHook) {
        ShowMDIChildHook(*this, *parent);
        return;
    }
    auto* area = qobject_cast<QMdiArea*>(parent);
    if (!area)
        area = parent->findChild<QMdiArea*>();
    if (!area) {
        show();
        return;
    }
    auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (!sub || sub->mdiArea() != area) {
        sub = area->addSubWindow(this);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        sub->setWindowTitle(windowTitle());
        ui::Connect(this, &QWidget::windowTitleChanged, sub, &QWidget::setWindowTitle);
    }
    show();
    sub->showMaximized();
    area->setActiveSubWindow(sub);
}

ui::ModalResult TfmBasic::ShowModal()
{
    EnsureCreated();
    return ui::ShowModal(*this);
}

void TfmBasic::SetModalResult(ui::ModalResult Value)
{
    // As in the original platform, a modal result does not close a window
    // that is not modal (an MDI child's Cancel leaves it open).
    if (IsShownModal())
        ui::CloseModal(*this, Value);
    else
        setResult(int(Value));
}

void TfmBasic::CloseWithResult(ui::ModalResult Result)
{
    if (IsShownModal())
        SetModalResult(Result);
    else
        close();
}

TSecureAction* TfmBasic::NewSecureAction(QObject* Owner, const char* Name, const QString& Caption, const QString& Hint,
                                         int SecurityID, std::function<void()> OnExecute)
{
    auto* action = new TSecureAction(Caption, Owner);
    action->setObjectName(QLatin1String(Name));
    action->SetHint(Hint);
    action->SetSecurityID(SecurityID);
    if (OnExecute)
        action->OnExecute = [OnExecute = std::move(OnExecute)](TSecureAction&) { OnExecute(); };
    return action;
}

TSecureAction* TfmBasic::NewSecureAction(QObject* Owner, const char* Name, const QString& Caption, const QString& Hint,
                                         std::function<void()> OnExecute)
{
    return NewSecureAction(Owner, Name, Caption, Hint, -1, std::move(OnExecute));
}

bool TfmBasic::IsShownModal() const
{
    return isModal();
}

void TfmBasic::SetMainForm(QWidget* AMainForm)
{
    GBasicMainForm = AMainForm;
}

QWidget* TfmBasic::MainForm()
{
    return GBasicMainForm;
}

void TfmBasic::ShowError(const std::exception& E)
{
    if (HandleException)
        HandleException(E);
    else
        EOrvoException::ShowException(E);
}

QList<TfmBasic*> TfmBasic::Forms()
{
    return BasicForms();
}

void TfmBasic::CheckViewPermAll()
{
    // A check may open or close windows: walk a copy, skipping the gone.
    const QList<QPointer<TfmBasic>> forms = [] {
        QList<QPointer<TfmBasic>> list;
        for (TfmBasic* f : BasicForms())
            list.append(f);
        return list;
    }();
    for (const QPointer<TfmBasic>& f : forms)
        if (f && BasicForms().contains(f.data()))
            f->CheckViewPerm();
}

void TfmBasic::FormKeyDown(QKeyEvent* Key)
{
    const Qt::KeyboardModifiers mods = Key->modifiers() & BasicModifierMask;
    if (Key->key() == Qt::Key_F12 && mods == (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) {
        Key->accept();
        TfmDebugInfo::ShowDebugValue(QString::number(GetDebugID()));
        return;
    }
    if (Key->key() == Qt::Key_R && (mods & ~Qt::ShiftModifier) == (Qt::ControlModifier | Qt::AltModifier)) {
        Key->accept();
        UGViewPerm().RefreshViewPermissions();
    }
}

void TfmBasic::SetupMainMenuHints(QWidget* MenuBarOrMenu)
{
    EnsureCreated();
    TMenuItemHint* hint = FmiHint;
    if (auto* bar = qobject_cast<QMenuBar*>(MenuBarOrMenu)) {
        for (QAction* a : bar->actions())
            if (a->menu())
                SetupMainMenuHints(a->menu());
        return;
    }
    auto* menu = qobject_cast<QMenu*>(MenuBarOrMenu);
    if (!menu)
        return;
    connect(menu, &QMenu::hovered, hint, &TMenuItemHint::DoActivateHint, Qt::UniqueConnection); // unguarded: a unique connection needs the member itself; it only restarts the hint timer
    ui::Connect(menu, &QMenu::aboutToHide, hint, [hint] { hint->DoActivateHint(nullptr); });
    for (QAction* a : menu->actions())
        if (a->menu())
            SetupMainMenuHints(a->menu());
}

bool TfmBasic::event(QEvent* event)
{
    return ui::GuardedEvent(event, [&] { return QDialog::event(event); });
}

void TfmBasic::closeEvent(QCloseEvent* event)
{
    // Modal windows are only hidden, so that the caller can read them and
    // free them; any other window frees itself.
    if (!IsShownModal())
        setAttribute(Qt::WA_DeleteOnClose, true);
    QDialog::closeEvent(event);
}

void TfmBasic::showEvent(QShowEvent* event)
{
    EnsureCreated();
    // Every grid and list of the window shows its column titles whole.
    ui::KeepTitlesWholeIn(*this);
    // An MDI child is fitted into the main window's area by the main window.
    if (isWindow())
        FitWindowToScreen(*this);
    if (!GetAsChild())
        BasicGiveKeysToWindow(*this);
    BasicFilterWindowKeys(*this);
    QDialog::showEvent(event);
}

void TfmBasic::keyPressEvent(QKeyEvent* event)
{
    // Esc closes a modal dialog only: a plain window or an MDI child stays.
    if (event->key() == Qt::Key_Escape && !IsShownModal()) {
        event->ignore();
        return;
    }
    QDialog::keyPressEvent(event);
}
