#pragma once
// Base of the program's windows: how a window is made and shown (stand-alone
// dialog, child embedded in another window's control, or maximised child of
// the main window), how the permission set reaches its commands, and the two
// developer keys (Shift+Ctrl+Alt+F12 shows DebugID, Ctrl+Alt+R reloads the
// permissions).
//
// Two-step construction: constructors must not rely on virtual calls, so the
// steps that do (the permission check, and in descendants the data-access
// object and the first copy) run in AfterConstruction(), once, when the window
// is first shown or when EnsureCreated() is called. Make windows with
// TfmBasic::Create<T>(...) to have them complete at once:
//
//   class TfmThings : public TfmControlBar {
//       Q_OBJECT
//   public:
//       explicit TfmThings(QWidget* AOwner = nullptr);
//       QWidget* GetMDIParentForm() const override { return MainForm(); }
//   protected:
//       void AfterConstruction() override { TfmControlBar::AfterConstruction(); ... }
//   };
//   auto* f = TfmBasic::Create<TfmThings>();
//   f->Show();   // MDI child of the main window
//
// Descendants make their secure actions with NewSecureAction and end a
// command that closes the window with CloseWithResult:
//
//   actOk = NewSecureAction(ActionList1, "actOk", "&OK", "Keep the changes",
//                           [this] { CloseWithResult(ui::ModalResult::mrOk); });
#include "core/functions/un_FormClasses.h"
#include "platform/ui/ui_Modal.h"

#include <QDialog>
#include <QPointer>

#include <exception>
#include <functional>
#include <utility>

class QKeyEvent;
class QTimer;
class TSecureAction;

// The hint window of main-menu entries: shown after the hint pause under the
// mouse, hidden after the hint hide pause or when another entry is highlighted.
class TMenuItemHint : public QObject {
    Q_OBJECT
public:
    explicit TMenuItemHint(QObject* AOwner);
    ~TMenuItemHint() override;

    // nullptr forgets the pending entry.
    void DoActivateHint(QAction* Item);
    void ShowTime();
    void HideTime();

    QAction* ActiveMenuItem() const { return FactiveMenuItem; }
    bool HintShown() const { return FShown; }
    QString ShownText() const { return FShownText; }

    QTimer* FshowTimer = nullptr;
    QTimer* FhideTimer = nullptr;

private:
    QPointer<QAction> FactiveMenuItem;
    bool FShown = false;
    QString FShownText;
};

// What core's window helpers need of the base form, installed where missing:
// by each form's start, and by a process that wants them before its first form.
void InstallBasicFormHooks();

class TfmBasic : public QDialog, public ICheckViewPerm {
    Q_OBJECT
public:
    // Stand-alone window (dialog or plain window).
    explicit TfmBasic(QWidget* AOwner = nullptr);
    // Embedded child: fills AParent, no border and no caption bar.
    TfmBasic(QWidget* AOwner, QWidget* AParent);
    ~TfmBasic() override;

    // A window made and completed (AfterConstruction run).
    template <class T, class... A> static T* Create(A&&... Args)
    {
        T* form = new T(std::forward<A>(Args)...);
        form->EnsureCreated();
        return form;
    }
    // Runs AfterConstruction once.
    void EnsureCreated();
    bool IsCreated() const { return FCreated; }

    // The window under which this one is shown as a maximised MDI child;
    // nullptr (the base) opens a plain window. Business windows return MainForm().
    virtual QWidget* GetMDIParentForm() const { return nullptr; }
    bool GetReadOnly() const override { return FReadOnly; }
    void SetReadOnly(bool Value) override { FReadOnly = Value; }
    // Applies the permission set to the secure actions of the window and to
    // its frames; overrides call this first, then guard their own controls.
    void CheckViewPerm() override;

    // Shows as MDI child when GetMDIParentForm() gives a window, else as a
    // plain window.
    void Show();
    // Shows modally through the modal seam.
    virtual ui::ModalResult ShowModal();
    // Ends a modal window's loop with this result. A window that is not
    // shown modally only keeps the result and stays open.
    void SetModalResult(ui::ModalResult Value);
    bool IsShownModal() const;
    // The rule of the commands that close a window: a modal window ends with
    // Result (the caller reads and frees it); any other window closes, and
    // by the close rule frees itself.
    void CloseWithResult(ui::ModalResult Result);

    int GetDebugID() const { return FTag; }
    void SetDebugID(int Value)
    {
        if (Value != FTag)
            FTag = Value;
    }
    bool GetAsChild() const { return FAsChild; }
    TMenuItemHint* MenuItemHint() const { return FmiHint; }

    // The main window registers itself here (and nullptr when it ends).
    static void SetMainForm(QWidget* AMainForm);
    static QWidget* MainForm();
    // Replaces the standard MDI showing (add to the main window's MDI area,
    // maximised); the main window may install its own.
    // Installed by: the main window (shell/startup/fm_Main.cpp).
    static inline std::function<void(TfmBasic& Form, QWidget& MDIParent)> ShowMDIChildHook;

    // Where errors raised by window key handling go (the application's error
    // display); EOrvoException::ShowException when not replaced.
    // Installed by: none in the program (EOrvoException::ShowException is used); tests replace it.
    static inline std::function<void(const std::exception& E)> HandleException;
    static void ShowError(const std::exception& E);

    // Every base window that exists, in creation order.
    static QList<TfmBasic*> Forms();
    // CheckViewPerm on every base window.
    static void CheckViewPermAll();

    // The key handler every window runs before the focused control sees the
    // key; accept the event to keep it from the control. Descendants call the
    // inherited handler first.
    virtual void FormKeyDown(QKeyEvent* Key);

    // Connects a main menu bar (or menu) and its sub-menus to the hint window;
    // an entry's status tip is its hint.
    void SetupMainMenuHints(QWidget* MenuBarOrMenu);

    // A secure action of the window in one statement: its object name,
    // caption, hint, security ID (-1: unguarded) and handler. Owner is the
    // window's action list (or the frame or helper that owns the action).
    static TSecureAction* NewSecureAction(QObject* Owner, const char* Name, const QString& Caption,
                                          const QString& Hint = {}, int SecurityID = -1,
                                          std::function<void()> OnExecute = {});
    static TSecureAction* NewSecureAction(QObject* Owner, const char* Name, const QString& Caption,
                                          const QString& Hint, std::function<void()> OnExecute);

protected:
    // Base steps: the permission check, the menu hint window, the edit popup
    // menu on the window's own edits. Overrides call the inherited step.
    virtual void AfterConstruction();
    // The close rule: a modal window is hidden (the caller frees it), any
    // other frees itself.
    // Runs the window's own event handlers inside ui::GuardedEvent.
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Init();
    void Embed(QWidget* AParent);

    bool FAsChild = false;
    QPointer<QWidget> FTempParent;
    bool FReadOnly = false;
    bool FCreated = false;
    int FTag = 0;
    TMenuItemHint* FmiHint = nullptr;
};
