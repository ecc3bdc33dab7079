// fn: forms, controls and permissions.
#include "un_functions.h"

#include "core/data/un_DataInterface.h"
#include "core/lists/un_IDStringList.h"
#include "core/controls/un_RadioGroup.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/ui_Modal.h"
#include "platform/ui/ui_WindowFrame.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMetaProperty>
#include <QPalette>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTabBar>
#include <QStyle>
#include <QTabWidget>
#include <QTextEdit>
#include <QWidget>

#include <exception>

namespace {

// Objects a window owns for the permission walk: its QObject children,
// the items of its MDI area excepted (other windows check themselves).
void FnFormsWalkViewPerms(QObject& Owner)
{
    // The list is copied because a permission check may add or remove children while the loop
    // runs.
    const QObjectList children = Owner.children();
    for (QObject* child : children) {
        // A child that the hook reports as handled is finished here, and its own children are not
        // visited.
        if (fn::ViewPermHooks.ApplyToAction && fn::ViewPermHooks.ApplyToAction(*child))
            continue;
        // An object with its own check is responsible for everything below it, so the walk stops
        // there and does not check its children a second time.
        if (auto* self = dynamic_cast<ICheckViewPerm*>(child)) {
            self->CheckViewPerm();
            continue;
        }
        FnFormsWalkViewPerms(*child);
    }
}

bool FnFormsIsEdit(const QWidget* W)
{
    return qobject_cast<const QLineEdit*>(W) || qobject_cast<const QPlainTextEdit*>(W)
        || qobject_cast<const QTextEdit*>(W);
}

// The line edit inside a combo box or spin box is part of that control.
bool FnFormsIsInnerEdit(const QWidget* W)
{
    // Only the direct parent is looked at, which is where Qt puts the inner edit of a combo box or
    // spin box.
    const QWidget* p = W->parentWidget();
    return p && (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p));
}

void FnFormsSetBackground(QWidget* W, bool Enable)
{
    QPalette pal = W->palette();
    // The colours come from the application palette rather than the widget's own, so enabling
    // after a disable brings back the normal background instead of the grey set earlier.
    const QPalette app = QApplication::palette(W);
    const QColor colour = Enable ? app.color(QPalette::Active, QPalette::Base) : app.color(QPalette::Active, QPalette::Button);
    pal.setColor(QPalette::Base, colour);
    W->setPalette(pal);
}

// Calls the hook without testing it, so callers must make sure it is set, as
// SetupOwnedCustomEditPopupMenus does.
void FnFormsSetupEditMenus(QObject& Owner)
{
    for (QObject* child : Owner.children()) {
        if (dynamic_cast<ICheckViewPerm*>(child))
            continue;   // frames and embedded windows set up their own
        auto* w = qobject_cast<QWidget*>(child);
        if (w && FnFormsIsEdit(w) && !FnFormsIsInnerEdit(w))
            fn::SetupCustomEditPopupMenuHook(*w);
        FnFormsSetupEditMenus(*child);
    }
}

void FnFormsShowChild(QWidget* Form)
{
    // Inside an MDI area the minimised state belongs to the surrounding QMdiSubWindow, not to the
    // form, so that wrapper is asked first. A minimised window comes back maximised in both cases.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(Form->parentWidget())) {
        if (sub->isMinimized())
            sub->showMaximized();
    } else if (Form->isMinimized()) {
        Form->showMaximized();
    }
    // A registered hook takes over the showing completely; plain show() is only the fallback.
    if (fn::ViewPermHooks.ShowForm)
        fn::ViewPermHooks.ShowForm(*Form);
    else
        Form->show();
}

// Writes an indented text form of the object tree, two spaces per level, with an "end" line
// closing each object.
void FnFormsWriteObject(const QObject* O, int Depth, QString& Out)
{
    const QString indent(Depth * 2, QLatin1Char(' '));
    Out += indent + QStringLiteral("object ") + O->objectName() + QStringLiteral(": ")
        + QString::fromLatin1(O->metaObject()->className()) + QStringLiteral("\r\n");
    const QMetaObject* mo = O->metaObject();
    for (int i = 0; i < mo->propertyCount(); ++i) {
        const QMetaProperty p = mo->property(i);
        // The object name is left out because the header line already carries it. Properties that
        // are not stored or cannot be written are skipped too.
        if (!p.isStored() || !p.isWritable() || qstrcmp(p.name(), "objectName") == 0)
            continue;
        const QVariant v = p.read(O);
        if (!v.canConvert<QString>())
            continue;
        const QString text = v.toString();
        if (text.isEmpty())
            continue;
        Out += indent + QStringLiteral("  ") + QString::fromLatin1(p.name()) + QStringLiteral(" = ") + text
            + QStringLiteral("\r\n");
    }
    // An unnamed child is skipped with its whole subtree, so named objects below it do not appear
    // either.
    for (const QObject* child : O->children())
        if (!child->objectName().isEmpty())
            FnFormsWriteObject(child, Depth + 1, Out);
    Out += indent + QStringLiteral("end\r\n");
}

// The menu an entry sits in, or the menu bar; nullptr outside any menu.
QWidget* FnFormsMenuContainer(const QAction* Item)
{
    for (QObject* o : Item->associatedObjects())
        if (qobject_cast<QMenu*>(o) || qobject_cast<QMenuBar*>(o))
            return static_cast<QWidget*>(o);
    return nullptr;
}

} // namespace

// ---- permissions

bool fn::HasViewPermission(int SecurityID)
{
    // An ID below 1 means that no permission is required. For a real ID the answer is no while the
    // hook is unset.
    if (SecurityID < 1)
        return true;
    return ViewPermHooks.HasViewPermission && ViewPermHooks.HasViewPermission(SecurityID);
}

void fn::CheckComponentViewPerms(QObject* AComponent)
{
    if (AComponent)
        FnFormsWalkViewPerms(*AComponent);
}

void fn::CheckGlobalViewPerms()
{
    if (ViewPermHooks.ApplyToAllActions)
        ViewPermHooks.ApplyToAllActions();
}

bool fn::UserIsOrvoProgrammer()
{
    return HasViewPermission(ProgrammerViewPermission);
}

// ---- tab sheets

void fn::SetTabSheetVisible(QTabWidget* PageControl, int PageIndex, bool Visible)
{
    if (!PageControl || PageIndex < 0 || PageIndex >= PageControl->count())
        return;
    if (PageControl->isTabVisible(PageIndex) == Visible)
        return;
    // Only hiding the current page needs more work, since another page must be chosen first. The
    // other cases simply switch the tab.
    const bool wasActive = PageControl->currentIndex() == PageIndex;
    if (Visible || !wasActive) {
        PageControl->setTabVisible(PageIndex, Visible);
        return;
    }
    // The nearest visible page to the left is preferred, and the right is searched only when there
    // is none. With pages 0 to 3, page 1 hidden and page 2 active, hiding page 2 selects page 0.
    int next = -1;
    for (int i = PageIndex - 1; i >= 0 && next < 0; --i)
        if (PageControl->isTabVisible(i))
            next = i;
    for (int i = PageIndex + 1; i < PageControl->count() && next < 0; ++i)
        if (PageControl->isTabVisible(i))
            next = i;
    if (next < 0) {
        // Hiding the only visible tab would leave no page: leave it as it is.
        return;
    }
    // The new page is selected before the old one is hidden, so that this choice stands and Qt
    // does not pick a successor itself.
    PageControl->setCurrentIndex(next);
    PageControl->setTabVisible(PageIndex, false);
}

void fn::SetTabSheetVisible(QWidget* TS, bool Visible)
{
    if (!TS)
        return;
    // A page's direct parent is the stack inside the tab widget, so the search climbs to the first
    // QTabWidget. It ends there even if TS is not one of its pages, for example a control placed
    // on a page.
    for (QWidget* p = TS->parentWidget(); p; p = p->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(p)) {
            const int index = tabs->indexOf(TS);
            if (index >= 0)
                SetTabSheetVisible(tabs, index, Visible);
            return;
        }
}

// Turns a position among the visible tabs into a page index. With page 0 of three hidden, tab 1 is
// page 2. Positions past the last visible tab give -1.
int fn::PageControlPageIndexFromTabIndex(QTabWidget* pageControl, int TabIndex)
{
    if (!pageControl || TabIndex < 0)
        return -1;
    int visible = -1;
    // The counter moves only for visible pages, because the && skips the increment for hidden
    // ones.
    for (int i = 0; i < pageControl->count(); ++i)
        if (pageControl->isTabVisible(i) && ++visible == TabIndex)
            return i;
    return -1;
}

int fn::PageControlIndexOfPageWithTabAt(QTabWidget* pageControl, int x, int y)
{
    if (!pageControl)
        return -1;
    QTabBar* bar = pageControl->tabBar();
    // The point arrives in the tab widget's coordinates, but tabAt expects those of the bar. A
    // point outside the tabs gives -1.
    const QPoint at = bar->mapFrom(pageControl, QPoint(x, y));
    return bar->tabAt(at);
}

void fn::SizePageControlTabs(QTabWidget* APageControl)
{
    if (!APageControl)
        return;
    // Qt sizes each tab to its caption; only multi-line captions need room.
    QTabBar* bar = APageControl->tabBar();
    const QFontMetrics fm(bar->font());
    int height = 0;
    for (int i = 0; i < APageControl->count(); ++i) {
        // The very large rectangle keeps the caption from wrapping, so only its own line breaks
        // add to the measured height.
        const int text = fm.boundingRect(QRect(0, 0, 10000, 10000), Qt::AlignLeft, APageControl->tabText(i)).height();
        // Room is twice the text height plus 3, so a caption 16 pixels high asks for 35. The
        // tallest caption decides.
        if (text * 2 > bar->minimumHeight() && text * 2 + 3 > height)
            height = text * 2 + 3;
    }
    // The minimum height is only ever raised, so tabs do not shrink when captions later become
    // shorter.
    if (height > bar->minimumHeight())
        bar->setMinimumHeight(height);
}

// ---- controls

void fn::EnableControl(QWidget* Ctrl, bool Enable)
{
    if (!Ctrl)
        return;
    // The label/edit/button composite (a shell control): its edit part takes
    // the colour, and the whole control, its button included, is switched, so
    // a locked value cannot be chosen anew through the button.
    if (Ctrl->inherits("TkvxLabelEditButtonX")) {
        if (auto* edit = Ctrl->findChild<QLineEdit*>())
            FnFormsSetBackground(edit, Enable);
        Ctrl->setEnabled(Enable);
        return;
    }
    // These controls do not show an input field background, so their palette is left alone.
    const bool noColour = qobject_cast<QRadioButton*>(Ctrl) || qobject_cast<QLabel*>(Ctrl)
        || qobject_cast<QCheckBox*>(Ctrl);
    if (!noColour)
        FnFormsSetBackground(Ctrl, Enable);
    // Text fields become read-only rather than disabled, so their text can still be selected and
    // copied. Every other control is disabled outright.
    if (auto* edit = qobject_cast<QLineEdit*>(Ctrl))
        edit->setReadOnly(!Enable);
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(Ctrl))
        memo->setReadOnly(!Enable);
    else if (auto* rich = qobject_cast<QTextEdit*>(Ctrl))
        rich->setReadOnly(!Enable);
    else
        Ctrl->setEnabled(Enable);
}

void fn::EnableControls(std::initializer_list<QWidget*> Ctrls, bool Enable)
{
    for (QWidget* c : Ctrls)
        EnableControl(c, Enable);
}

void fn::SetControlsVisible(std::initializer_list<QWidget*> Ctrls, bool Visible)
{
    for (QWidget* c : Ctrls)
        if (c)
            c->setVisible(Visible);
}

// Switches the whole top-level window, so AControl itself is affected along with everything else
// in it.
void fn::EnableParentWindow(QWidget* AControl, bool Enabled)
{
    if (!AControl)
        return;
    if (QWidget* top = AControl->window(); top && top->isWindow())
        top->setEnabled(Enabled);
}

void fn::JumpFocus(QWidget* SetFocusFrom, QWidget* SetFocusTo)
{
    if (!SetFocusFrom || !SetFocusTo)
        return;
    QWidget* form = SetFocusFrom->window();
    // The earlier state is remembered so that a form whose updates were already off stays that way
    // afterwards.
    const bool updates = form->updatesEnabled();
    form->setUpdatesEnabled(false);
    // The destructor restores painting on every way out, even if a focus handler throws.
    struct Unlock {
        QWidget* F;
        bool Was;
        ~Unlock() { F->setUpdatesEnabled(Was); }
    } unlock{form, updates};
    // Focus goes to the other control and straight back, so it ends on SetFocusFrom. The trip
    // makes the focus-in and focus-out handling of both controls run, with painting held back to
    // avoid flicker.
    SetFocusTo->setFocus(Qt::OtherFocusReason);
    SetFocusFrom->setFocus(Qt::OtherFocusReason);
}

void fn::SetupOwnedCustomEditPopupMenus(QObject* AOwner)
{
    if (AOwner && SetupCustomEditPopupMenuHook)
        FnFormsSetupEditMenus(*AOwner);
}

// ---- ID lists and pickers

void fn::InitIDStringList(const TDataInterfaceClass& DataSourceType, TOrvoIDStringList& IDList)
{
    // The source lives only for this call, so IDList has to hold all that is needed afterwards.
    std::unique_ptr<TDataInterface> source = DataSourceType();
    // A lone "%" is the SQL wildcard for any text, used here to ask for the full list.
    source->SetSearchText(QStringLiteral("%"));
    source->GetEntities(IDList);
}

void fn::InitValueList(const TDataInterfaceClass& DataSourceType, TOrvoIDStringList& IDList, QComboBox* ComboBox)
{
    // A combo box that already has items is left alone, and IDList is not loaded either. To
    // refresh, clear the combo box first.
    if (!ComboBox || ComboBox->count() > 0)
        return;
    InitIDStringList(DataSourceType, IDList);
    // Qt selects the first item added to an empty combo box. Signals are blocked so that neither
    // this nor the reset to -1 below reaches change handlers as if the user had chosen something.
    QSignalBlocker blocker(ComboBox);
    for (int i = 0; i < IDList.Count(); ++i)
        ComboBox->addItem(IDList.GetDescriptionValue(i));
    ComboBox->setCurrentIndex(-1);
}

// Relies on row i of the combo box matching row i of the list, the order InitValueList creates.
// Sorting or inserting in just one of them would return the wrong ID. No selection, or a row
// beyond the list, gives -1.
int fn::IDFromComboBox(const QComboBox* ComboBox, const TOrvoIDStringList& IDStringList)
{
    if (!ComboBox)
        return -1;
    const int index = ComboBox->currentIndex();
    if (index < 0 || index >= IDStringList.Count())
        return -1;
    return IDStringList.GetObjectID(index);
}

int fn::IDFromRadioGroup(const TRadioGroup* RadioGroup, const TOrvoIDStringList& IDStringList)
{
    if (!RadioGroup)
        return -1;
    const int index = RadioGroup->ItemIndex();
    if (index < 0 || index >= IDStringList.Count())
        return -1;
    return IDStringList.GetObjectID(index);
}

void fn::SetComboBoxID(QComboBox* ComboBox, const TOrvoIDStringList& IDStringList, int ID)
{
    if (!ComboBox)
        return;
    const int index = IDStringList.GetIndexOfID(ID);
    // The list may be longer than the combo box; a row the box does not have clears the selection.
    ComboBox->setCurrentIndex(index < ComboBox->count() ? index : -1);
}

void fn::SetRadioGroupID(TRadioGroup* RadioGroup, const TOrvoIDStringList& IDStringList, int ID)
{
    if (!RadioGroup)
        return;
    const int index = IDStringList.GetIndexOfID(ID);
    RadioGroup->SetItemIndex(index < RadioGroup->Items().Count() ? index : -1);
}

// Reads the ID from the item's own data, so unlike IDFromComboBox it needs no parallel list. Data
// that is not a number gives -1.
int fn::ComboBoxGetIdFrom(const QComboBox* AComboBox)
{
    if (!AComboBox || AComboBox->currentIndex() < 0)
        return -1;
    bool ok = false;
    const int id = AComboBox->currentData().toInt(&ok);
    return ok ? id : -1;
}

// An unknown ID yields -1 from the search, which clears the selection.
void fn::ComboBoxSelectById(QComboBox* AComboBox, int ID)
{
    if (AComboBox)
        AComboBox->setCurrentIndex(StringsGetIndexOfId(AComboBox, ID));
}

int fn::StringsGetIndexOfId(const rtl::TStringList& AStrings, int ID)
{
    for (int i = 0; i < AStrings.Count(); ++i)
        if (AStrings.ObjectAsInt(i) == ID)
            return i;
    return -1;
}

int fn::StringsGetIndexOfId(const QComboBox* AComboBox, int ID)
{
    if (!AComboBox)
        return -1;
    for (int i = 0; i < AComboBox->count(); ++i) {
        bool ok = false;
        // An item without data converts to 0, so the ok flag is needed to keep it from matching ID
        // 0. The conversion stands on the left because it sets the flag that is read on the right.
        if (AComboBox->itemData(i).toInt(&ok) == ID && ok)
            return i;
    }
    return -1;
}

// ---- windows

QList<QWidget*> fn::MDIChildren(QWidget* MDIFrameForm)
{
    QList<QWidget*> result;
    if (!MDIFrameForm)
        return result;
    // The caller may pass the MDI area itself or a window that contains one.
    auto* area = qobject_cast<QMdiArea*>(MDIFrameForm);
    if (!area)
        area = MDIFrameForm->findChild<QMdiArea*>();
    if (!area)
        return result;
    // Creation order, unlike stacking order, does not change as the user activates windows, so
    // searches over the result are stable.
    for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::CreationOrder))
        if (QWidget* w = sub->widget())
            result.append(w);
    return result;
}

QWidget* fn::GetMDIFormOfClass(QWidget* MDIFrameForm, const TFormClass& AFormClass, bool ShowForm)
{
    QWidget* form = nullptr;
    // The class must match exactly; a window of a derived class does not count. The oldest match
    // wins.
    for (QWidget* w : MDIChildren(MDIFrameForm))
        if (w->metaObject() == AFormClass.MetaObject) {
            form = w;
            break;
        }
    // With no match, or no frame at all, a new form is created, whether or not it is to be shown.
    if (!form)
        form = AFormClass.Create();
    if (ShowForm)
        FnFormsShowChild(form);
    return form;
}

// AForm is filled only when ShowForm is set. With ShowForm false the function can return true
// while AForm stays null, so test the result and not the pointer.
bool fn::DoesFormExist(QWidget* MDIFrameForm, const QString& AClassName, bool ShowForm, QWidget*& AForm)
{
    AForm = nullptr;
    for (QWidget* w : MDIChildren(MDIFrameForm))
        if (QString::fromLatin1(w->metaObject()->className()).compare(AClassName, Qt::CaseInsensitive) == 0) {
            if (ShowForm) {
                AForm = w;
                FnFormsShowChild(w);
            }
            return true;
        }
    return false;
}

bool fn::DoesFormExist(QWidget* MDIFrameForm, const QString& AClassName, bool ShowForm)
{
    QWidget* form = nullptr;
    return DoesFormExist(MDIFrameForm, AClassName, ShowForm, form);
}

void fn::BringAppToFront()
{
    QWidget* main = nullptr;
    // The first visible top-level window is just a fallback; an active window of the application
    // replaces it below.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && !main)
            main = w;
    if (QWidget* active = QApplication::activeWindow())
        main = active;
    if (!main)
        return;
    main->raise();
    main->activateWindow();
}

// ---- dialogs and exceptions

bool fn::PromptForDate(const QString& Caption, rtl::TDateTime& ADate)
{
    // With no hook set this acts like a cancelled dialog, and ADate keeps its value.
    if (!PromptForDateHook)
        return false;
    return PromptForDateHook(Caption, ADate);
}

void fn::ShowInMemo(const QString& ACaption, const QString& AMemoTitle, const QString& AText, bool AReadOnly)
{
    if (ShowInMemoHook)
        ShowInMemoHook(ACaption, AMemoTitle, AText, AReadOnly);
}

bool fn::InputQueryMaxLen(const QString& ACaption, const QString& APrompt, int MaxLength, QString& Value)
{
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(ACaption);
    dialog.setLabelText(APrompt);
    dialog.setInputMode(QInputDialog::TextInput);
    // The starting text is cut to the limit as well, so a longer Value shows only its first
    // MaxLength characters.
    dialog.setTextValue(Value.left(MaxLength));
    if (QLineEdit* edit = dialog.findChild<QLineEdit*>()) {
        edit->setMaxLength(MaxLength);
        // Wide enough for a window manager's title bar to show the caption
        // whole (the dialog's layout sets its least width from its fields).
        const QStyle* style = dialog.style();
        // The layout adds its left and right margins around the edit, so they are taken off the
        // width the title bar needs.
        edit->setMinimumWidth(ui::TitleBarWidthNeed(dialog) - style->pixelMetric(QStyle::PM_LayoutLeftMargin)
                              - style->pixelMetric(QStyle::PM_LayoutRightMargin));
    }
    // On cancel Value is left exactly as it was, not even shortened.
    if (ui::ShowModal(dialog) != ui::ModalResult::mrOk)
        return false;
    Value = dialog.textValue().left(MaxLength);
    return true;
}

// Lists the exception first and then each nested cause, one "name: message" line apiece, outermost
// at the top.
QString fn::GetExceptionHierarchy(const std::exception& AnException)
{
    QString result;
    const std::exception* current = &AnException;
    std::exception_ptr holder;
    while (current) {
        const auto* e = dynamic_cast<const rtl::Exception*>(current);
        const QString name = e ? e->ClassName() : QStringLiteral("Exception");
        const QString message = e ? e->Message() : QString::fromUtf8(current->what());
        result += name + QStringLiteral(": ") + message + QStringLiteral("\r\n");
        // Only exceptions thrown with std::throw_with_nested, or otherwise derived from
        // std::nested_exception, carry a cause; the chain ends at the first without one.
        const auto* nested = dynamic_cast<const std::nested_exception*>(current);
        if (!nested || !nested->nested_ptr())
            break;
        holder = nested->nested_ptr();
        // Cleared before the rethrow so that a cause not derived from std::exception, caught by
        // the empty handler, ends the loop.
        current = nullptr;
        try {
            std::rethrow_exception(holder);
        } catch (const std::exception& inner) {
            current = &inner;
            // The holder keeps the inner exception alive after the handler.
        } catch (...) {
        }
    }
    return result;
}

void fn::ShowExceptionHierarchy(const std::exception& AnException)
{
    ShowInMemo(QStringLiteral("Exception"), QStringLiteral("Exception Hierarchy"), GetExceptionHierarchy(AnException),
               true);
}

// Call this only from inside a catch handler: a bare throw with no exception in flight ends the
// program through std::terminate.
void fn::ReRaiseLastException(const QString& AMessage)
{
    try {
        // Throwing again and catching by reference gives access to the current exception, so the
        // new message changes that very object. Types other than rtl::Exception pass through
        // unchanged.
        throw;
    } catch (rtl::Exception& e) {
        if (!AMessage.isEmpty())
            e.SetMessage(AMessage);
        throw;
    }
}

QString fn::ComponentToStringProc(const QObject* Component)
{
    QString out;
    if (Component)
        FnFormsWriteObject(Component, 0, out);
    return out;
}

QString fn::ComponentToStringProc(const QList<const QObject*>& Components)
{
    QString out;
    // A null entry adds no text of its own, but its blank separator lines are still written.
    for (const QObject* c : Components)
        out += ComponentToStringProc(c) + QStringLiteral("\r\n\r\n");
    return out;
}

void fn::ComponentsToClipboard(const QList<const QObject*>& Components)
{
    QApplication::clipboard()->setText(ComponentToStringProc(Components));
}

// Counts how deep an entry lies below the menu bar. File on the bar is 0, an entry in File is 1,
// and an entry in a submenu of File is 2.
int fn::MenuItemLevel(const QAction* Item)
{
    if (!Item)
        return 0;
    auto* menu = qobject_cast<QMenu*>(FnFormsMenuContainer(Item));
    if (!menu)
        return 0;   // directly on the menu bar, or in no menu
    const QAction* owner = menu->menuAction();
    if (!FnFormsMenuContainer(owner))
        return 0;   // a pop-up menu's own entries
    // Each enclosing menu is represented by its own action, so the recursion climbs one menu per
    // call.
    return MenuItemLevel(owner) + 1;
}

QObject* fn::TryGetBasicActionComponent(const QAction* ABasicAction)
{
    if (!ABasicAction)
        return nullptr;
    // An action may sit on several widgets at once. The one under the mouse is most likely the one
    // clicked; otherwise the first is returned, or null if there is none.
    for (QObject* o : ABasicAction->associatedObjects())
        if (o->isWidgetType() && static_cast<QWidget*>(o)->underMouse())
            return o;
    const QObjectList objects = ABasicAction->associatedObjects();
    return objects.isEmpty() ? nullptr : objects.first();
}

QObject* fn::TryGetMenuItemPopupComponent(const QAction* AMenuItem)
{
    if (!AMenuItem)
        return nullptr;
    QWidget* container = FnFormsMenuContainer(AMenuItem);
    if (!container)
        return nullptr;
    // Walk up to the pop-up menu that was opened for a control.
    auto* menu = qobject_cast<QMenu*>(container);
    while (menu) {
        // The edit popup menus record the control they were opened for here.
        if (QObject* c = menu->property("orvoPopupComponent").value<QObject*>())
            return c;
        // A submenu's action sits in its parent menu, which gives the next step up; the climb
        // stops at a menu bar or at a menu that is in no other.
        auto* parent = qobject_cast<QMenu*>(FnFormsMenuContainer(menu->menuAction()));
        if (!parent)
            break;
        menu = parent;
    }
    // With no recorded control in the chain, or for an entry directly on the menu bar, the focused
    // widget is the best guess. It may be null.
    return QApplication::focusWidget();
}
