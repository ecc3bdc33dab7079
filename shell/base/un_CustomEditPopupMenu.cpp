/*
 * Gives edit controls a context menu with the usual editing commands. SetPopupMenu ties a menu to
 * a control through a link object; when a context menu is requested, the link records the control
 * as the menu's component and pops the menu up. For a menu set up from a control, aboutToShow then
 * runs Update, which sets the items by that component's state. The slot of a chosen item finds the
 * component again through Target and acts on its text part.
 */
#include "un_CustomEditPopupMenu.h"
#include "platform/ui/ui_Boundary.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

const char* const kPopupComponentProperty = "orvoPopupComponent";

// Ties a control to its pop-up menu; a child of the control.
class TPopupMenuLink : public QObject {
public:
    TPopupMenuLink(QWidget* control, QWidget* component) : QObject(control), Component(component) {}
    // Both pointers turn null when their object is destroyed, so a link that outlives its menu
    // shows nothing. For the line edit inside a combo box, Component is the combo box.
    QPointer<QMenu> Menu;
    QPointer<QWidget> Component;
};

TPopupMenuLink* LinkOf(const QWidget* control)
{
    if (!control)
        return nullptr;
    // The link class has no Q_OBJECT, so dynamic_cast is needed to find it. Only direct children
    // are searched, which keeps a combo box's link apart from the one on its line edit.
    for (QObject* child : control->children())
        if (auto* link = dynamic_cast<TPopupMenuLink*>(child))
            return link;
    return nullptr;
}

void Link(QWidget* control, QWidget* component, QMenu* menu)
{
    TPopupMenuLink* link = LinkOf(control);
    // A null menu removes the tie and gives the control its default context menu back; deleting a
    // null link is harmless.
    if (!menu) {
        delete link;
        control->setContextMenuPolicy(Qt::DefaultContextMenu);
        return;
    }
    // The handler is connected only along with a new link. Setting another menu later just swaps
    // link->Menu, so one request does not pop up two menus.
    if (!link) {
        link = new TPopupMenuLink(control, component);
        ui::Connect(control, &QWidget::customContextMenuRequested, link, [link, control](const QPoint& pos) {
            if (!link->Menu)
                return;
            // Must precede popup, which emits aboutToShow: Update reads the component during that
            // signal.
            SetPopupComponent(link->Menu, link->Component);
            link->Menu->popup(control->mapToGlobal(pos));
        });
    }
    link->Menu = menu;
    control->setContextMenuPolicy(Qt::CustomContextMenu);
}

// The widget that holds the text of an edit-like target, or nullptr.
QWidget* EditPart(QWidget* target)
{
    if (auto* combo = qobject_cast<QComboBox*>(target))
        return combo->isEditable() ? combo->lineEdit() : nullptr;
    if (qobject_cast<QLineEdit*>(target) || qobject_cast<QPlainTextEdit*>(target) || qobject_cast<QTextEdit*>(target))
        return target;
    return nullptr;
}

bool IsReadOnly(QWidget* edit)
{
    // All three edit classes declare a readOnly property, so no cast is needed. A null edit counts
    // as not read-only, which leaves the null check to the callers.
    return edit && edit->property("readOnly").toBool();
}

bool TextEmpty(QWidget* edit)
{
    if (auto* e = qobject_cast<QLineEdit*>(edit))
        return e->text().isEmpty();
    if (auto* e = qobject_cast<QPlainTextEdit*>(edit))
        return e->document()->isEmpty();
    if (auto* e = qobject_cast<QTextEdit*>(edit))
        return e->document()->isEmpty();
    return true;
}

bool UndoAvailable(QWidget* edit)
{
    if (auto* e = qobject_cast<QLineEdit*>(edit))
        return e->isUndoAvailable();
    if (auto* e = qobject_cast<QPlainTextEdit*>(edit))
        return e->document()->isUndoAvailable();
    if (auto* e = qobject_cast<QTextEdit*>(edit))
        return e->document()->isUndoAvailable();
    return false;
}

bool ClipboardHasText()
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    return data && data->hasText();
}

} // namespace

void SetPopupMenu(QWidget* Control, QMenu* Menu)
{
    if (!Control)
        return;
    Link(Control, Control, Menu);
    // The line edit of an editable combo box would show its own menu.
    if (auto* combo = qobject_cast<QComboBox*>(Control); combo && combo->lineEdit())
        Link(combo->lineEdit(), Control, Menu);
}

QMenu* GetPopupMenu(const QWidget* Control)
{
    TPopupMenuLink* link = LinkOf(Control);
    return link ? link->Menu.data() : nullptr;
}

QWidget* GetPopupComponent(const QMenu* Menu)
{
    return Menu ? qobject_cast<QWidget*>(Menu->property(kPopupComponentProperty).value<QObject*>()) : nullptr;
}

void SetPopupComponent(QMenu* Menu, QWidget* Control)
{
    if (Menu)
        Menu->setProperty(kPopupComponentProperty, QVariant::fromValue<QObject*>(Control));
}

// ---- TCustomEditPopupMenu

TCustomEditPopupMenu::TCustomEditPopupMenu(QMenu* APopupMenu) : QObject(APopupMenu)
{
    // Adds the items to a menu that already exists and leaves its aboutToShow handlers alone.
    Build(APopupMenu);
}

TCustomEditPopupMenu::TCustomEditPopupMenu(QWidget* AWinControl) : QObject(nullptr), FWinControl(AWinControl)
{
    QMenu* menu = GetPopupMenu(AWinControl);
    if (!menu) {
        menu = new QMenu(AWinControl);
        SetPopupMenu(AWinControl, menu);
    }
    // From here the menu owns this object, and both go together. Earlier aboutToShow handlers are
    // dropped before Update is connected; in the other order the new connection would be removed
    // as well.
    setParent(menu);
    QObject::disconnect(menu, &QMenu::aboutToShow, nullptr, nullptr);
    ui::Connect(menu, &QMenu::aboutToShow, this, &TCustomEditPopupMenu::Update);
    Build(menu);
}

void TCustomEditPopupMenu::Build(QMenu* Menu)
{
    FParentMenuItem = Menu;
    const QList<QAction*> existing = Menu->actions();
    // New items go ahead of the first existing one; with an empty menu, before is null and
    // insertAction appends. A menu holding only Refresh becomes Undo, separator, Cut, Copy, Paste,
    // Delete, separator, Select All, separator, Refresh.
    QAction* before = existing.isEmpty() ? nullptr : existing.first();

    auto add = [&](const QString& caption, const QKeySequence& key, void (TCustomEditPopupMenu::*slot)()) {
        auto* a = new QAction(caption, Menu);
        if (!key.isEmpty()) {
            a->setShortcut(key);
            // Shown in the menu; the edit controls handle the keys themselves.
            a->setShortcutContext(Qt::WidgetShortcut);
        }
        ui::Connect(a, &QAction::triggered, this, slot);
        Menu->insertAction(before, a);
        FItems.push_back(a);
        return a;
    };
    auto separator = [&] {
        auto* a = new QAction(Menu);
        a->setSeparator(true);
        Menu->insertAction(before, a);
        return a;
    };

    miUndo = add(QStringLiteral("&Undo"), QKeySequence(QStringLiteral("Ctrl+Z")), &TCustomEditPopupMenu::DoUndo);
    FItems.push_back(separator());
    miCut = add(QStringLiteral("Cu&t"), QKeySequence(QStringLiteral("Ctrl+X")), &TCustomEditPopupMenu::DoCut);
    miCopy = add(QStringLiteral("&Copy"), QKeySequence(QStringLiteral("Ctrl+C")), &TCustomEditPopupMenu::DoCopy);
    miPaste = add(QStringLiteral("&Paste"), QKeySequence(QStringLiteral("Ctrl+V")), &TCustomEditPopupMenu::DoPaste);
    miDelete = add(QStringLiteral("&Delete"), QKeySequence(QStringLiteral("Del")), &TCustomEditPopupMenu::DoDelete);
    FItems.push_back(separator());
    miSelectAll =
        add(QStringLiteral("Select &All"), QKeySequence(QStringLiteral("Ctrl+A")), &TCustomEditPopupMenu::DoSelectAll);
    // This separator is not put into FItems, so Update does not hide it. When the edit items are
    // hidden it stands first in the menu, and collapsible separators are not drawn there.
    if (before)
        separator();
    Menu->setSeparatorsCollapsible(true);
}

QWidget* TCustomEditPopupMenu::Target() const
{
    // The recorded component wins; the focused widget serves a menu that has none recorded.
    if (QWidget* w = GetPopupComponent(FParentMenuItem))
        return w;
    return QApplication::focusWidget();
}

void TCustomEditPopupMenu::Update()
{
    QWidget* target = Target();
    // EditPart returns null for a combo box that is not editable, so the second test is what makes
    // it count as edit-like.
    const bool editLike = target && (EditPart(target) || qobject_cast<QComboBox*>(target));
    if (!editLike) {
        // Hides just the items added by Build; entries the menu had before stay visible.
        for (QAction* a : FItems)
            a->setVisible(false);
        return;
    }
    bool readOnly = false;
    bool textEmpty = false;
    bool canUndo = false;
    if (auto* combo = qobject_cast<QComboBox*>(target)) {
        if (combo->isEditable()) {
            canUndo = UndoAvailable(combo->lineEdit());
            textEmpty = combo->currentText().isEmpty();
        }
    } else {
        readOnly = IsReadOnly(target);
        textEmpty = TextEmpty(target);
        canUndo = UndoAvailable(target);
    }
    // For a read-only line edit holding "abc", Cut, Delete and Paste are disabled while Copy and
    // Select All stay enabled.
    miCut->setEnabled(!readOnly);
    miDelete->setEnabled(!readOnly);
    miPaste->setEnabled(!readOnly && ClipboardHasText());
    miSelectAll->setEnabled(!textEmpty);
    miUndo->setEnabled(canUndo);
    miCopy->setEnabled(true);
    for (QAction* a : FItems)
        a->setVisible(true);
}

namespace {

void Invoke(QWidget* edit, const char* method)
{
    // The edit classes share no base class with these slots, so they are called by name; a null
    // edit is ignored.
    if (edit)
        ui::InvokeMethod(edit, method);
}

} // namespace

void TCustomEditPopupMenu::DoUndo()
{
    QWidget* edit = EditPart(Target());
    // Tested again when the command runs, since the item's enabled state dates from the last
    // Update.
    if (!IsReadOnly(edit))
        Invoke(edit, "undo");
}

void TCustomEditPopupMenu::DoCut()
{
    QWidget* edit = EditPart(Target());
    if (!IsReadOnly(edit))
        Invoke(edit, "cut");
}

void TCustomEditPopupMenu::DoCopy()
{
    Invoke(EditPart(Target()), "copy");
}

void TCustomEditPopupMenu::DoPaste()
{
    QWidget* edit = EditPart(Target());
    if (!IsReadOnly(edit))
        Invoke(edit, "paste");
}

void TCustomEditPopupMenu::DoDelete()
{
    // As the Delete key would: the selection, else the character after the cursor.
    QWidget* edit = EditPart(Target());
    if (!edit || IsReadOnly(edit))
        return;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier);
    // sendEvent delivers at once and takes no ownership, so both events can live on the stack.
    QCoreApplication::sendEvent(edit, &press);
    QCoreApplication::sendEvent(edit, &release);
}

void TCustomEditPopupMenu::DoSelectAll()
{
    Invoke(EditPart(Target()), "selectAll");
}
