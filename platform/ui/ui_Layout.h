#pragma once
// Declarative layouts: a form's constructor writes its tabs, groups and
// controls as nested initializer lists; the builder makes the controls, lays
// them out and sets their tab order in one go.
//
//   using namespace ui::layout;
//   Column{
//       Form{{"&Description:", Edit{&edtDescription, "edtDescription"}.MaxLength(50).Hint("What the group is for")},
//            {"Parent:", Row{Edit{&edtParent, "edtParent"}.ReadOnly(),
//                            Button{&btnParent, "btnParent", "...", [this] { PickParent(); }}}},
//            {Check{&chkActive, "chkActive", "Active?"}}},
//       Grid{{"From:", DateEdit{&dtpFrom, "dtpFrom"}, "To:", DateEdit{&dtpTo, "dtpTo"}},
//            {"Notes:", Span(3, Memo{&memNotes, "memNotes"})}},
//       Tabs{pcMain, Tab{"Accounts", frCustomers}, Tab{"Cdr Export", frCdrExport}},
//       Row{Stretch(), btnOk, btnCancel},
//   }.AttachTo(this);
//
//   Row{Label{&lblDept, "lblDept", "Department:"}.Buddy(&cboDept), Combo{&cboDept, "cboDept"}}
//       .AddTo(SecondaryLayout());   // a panel a base form gives
//
//   Tabs{&pcMain, "pcMain", Tab{&tsGeneral, "tsGeneral", "General", Group{&gbxKind, "gbxKind", "Kind:", ...}}}
//       // containers the form keeps in members, named
//
// The factories (Edit, Memo, Check, Combo, Button, ToolButton, Label,
// DateEdit, Spin, Widget<T>, Splitter, Panel, Scroll) make their control where it is
// written, name it, and store it in the form's member at once, so a later
// line of the same tree may use the member. A subclass goes in as template
// argument: Combo<TDeptCombo>{&cboDept, "cboDept"}; Setup(...) takes any
// other setting. Widgets and layouts given by pointer are used as they are.
// The builder creates the labels, group boxes, tab widgets, pages and
// layouts in between. Everything ends up owned by the widget the tree is
// attached to; the tab order follows the tree.
#include <QAbstractButton>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QAction>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QToolButton>
#include <QString>
#include <QStringList>

#include <concepts>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>
#include "ui_Boundary.h"

class QGroupBox;
class QLayout;
class QSplitter;
class QTabWidget;
class QWidget;

namespace ui::layout {

class Item {
public:
    Item(QWidget* widget);
    Item(QLayout* layout);
    Item(const QString& text); // a label
    Item(const char* text);

    // Sets the tree's layout on widget (which has none yet) and the tab order
    // of the tree's controls.
    void AttachTo(QWidget* widget) const;
    // Adds the tree to a box layout that is already on its window (a panel
    // of a base form): a widget item as the widget, anything else as its
    // layout, at index (-1: at the end); then sets the tab order.
    void AddTo(QBoxLayout* layout, int index = -1) const;
    // The tree as a new layout, for adding to a layout of one's own.
    QLayout* Build() const;

    // Margins and spacing of the layout this item makes (Row, Column, Form,
    // Grid, and the inside of Group and Tab).
    Item& Margins(int pixels);
    Item& Spacing(int pixels);
    // The share of spare room this item takes in its row, column or splitter.
    Item& Grow(int factor);

protected:
    enum class Kind {
        Widget, Layout, Label, Stretch, Space, Row, Column, Form, Field, Grid, GridRow, Group, Tabs, Tab, Splitter, Panel,
        Flow, Scroll
    };
    Item(Kind kind, std::initializer_list<Item> children);
    Item(Kind kind, std::vector<Item> children);
    static Item Container(Kind kind, std::vector<Item> children);

    Kind FKind;
    QWidget* FWidget = nullptr; // the widget, or the group box, tab widget, tab page or splitter
    QLayout* FLayout = nullptr;
    QString FText;              // label text, group or tab caption
    int FValue = 0;             // stretch factor, space
    int FMargins = -1;
    int FSpacing = -1;
    int FGrow = 0;
    int FRowSpan = 1;
    int FColumnSpan = 1;
    std::function<QWidget*()> FBuddy; // a label's buddy, read when the tree is built
    std::vector<Item> FChildren;

private:
    friend class Builder;
};

class Row : public Item {
public:
    Row(std::initializer_list<Item> items) : Item(Kind::Row, items) {}
};

class Column : public Item {
public:
    Column(std::initializer_list<Item> items) : Item(Kind::Column, items) {}
};

// Items left to right, going on to a new line when the next one does not fit
// (ui::FlowLayout); an item that is a layout stays whole on its line.
// Spacing(n) is the room between items on a line.
//   Flow{frPeopleFilter, Row{"Status: ", Combo{&cboStatus, "cboStatus"}}}
class Flow : public Item {
public:
    Flow(std::initializer_list<Item> items) : Item(Kind::Flow, items) {}
};

class Stretch : public Item {
public:
    explicit Stretch(int factor = 1);
};

class Space : public Item {
public:
    explicit Space(int pixels);
};

// Rows of "Label:" and field; a row of one item spans both columns.
class Form : public Item {
public:
    class Field : public Item {
    public:
        Field(Item label, Item field) : Item(Kind::Field, {std::move(label), std::move(field)}) {}
        Field(Item field) : Item(Kind::Field, {std::move(field)}) {}
    };
    Form(std::initializer_list<Field> fields);
};

// Rows of cells. A text cell is the label of the cell after it; Span
// stretches a cell over several columns (and rows: the rows below then
// skip the cells it covers).
class Grid : public Item {
public:
    Grid(std::initializer_list<std::initializer_list<Item>> rows);
};

class Span : public Item {
public:
    Span(int columns, Item item);
    Span(int rows, int columns, Item item);
};

class Group : public Item {
public:
    template <class... T>
    Group(const QString& caption, T&&... items) : Item(Kind::Group, {Item(std::forward<T>(items))...})
    {
        FText = caption;
    }
    // Fills a group box of the form's own.
    template <class... T>
    Group(QGroupBox* box, T&&... items) : Item(Kind::Group, {Item(std::forward<T>(items))...})
    {
        FWidget = AsWidget(box);
    }
    // A group box made here, named and stored in *member as the factories do.
    template <class... T>
    Group(QGroupBox** member, const char* name, const QString& caption, T&&... items)
        : Item(Kind::Group, {Item(std::forward<T>(items))...})
    {
        FWidget = NewBox(member, name, caption);
    }

private:
    static QWidget* AsWidget(QGroupBox* box);
    static QWidget* NewBox(QGroupBox** member, const char* name, const QString& caption);
};

class Tab : public Item {
public:
    template <class... T>
    Tab(const QString& caption, T&&... items) : Item(Kind::Tab, {Item(std::forward<T>(items))...})
    {
        FText = caption;
    }
    // Lays out a page of the form's own.
    template <class... T>
    Tab(QWidget* page, const QString& caption, T&&... items) : Item(Kind::Tab, {Item(std::forward<T>(items))...})
    {
        FWidget = page;
        FText = caption;
    }
    // A page made here, named and stored in *member as the factories do.
    template <class... T>
    Tab(QWidget** member, const char* name, const QString& caption, T&&... items)
        : Item(Kind::Tab, {Item(std::forward<T>(items))...})
    {
        FWidget = NewPage(member, name);
        FText = caption;
    }

private:
    static QWidget* NewPage(QWidget** member, const char* name);
};

class Tabs : public Item {
public:
    Tabs(std::initializer_list<Tab> tabs);
    // Adds the pages to a tab widget of the form's own.
    template <class... T>
    Tabs(QTabWidget* tabWidget, T&&... tabs) : Item(Kind::Tabs, {Tab(std::forward<T>(tabs))...})
    {
        FWidget = AsWidget(tabWidget);
    }
    // A tab widget made here, named and stored in *member as the factories do.
    template <class... T>
    Tabs(QTabWidget** member, const char* name, T&&... tabs) : Item(Kind::Tabs, {Tab(std::forward<T>(tabs))...})
    {
        FWidget = NewTabs(member, name);
    }

private:
    static QWidget* AsWidget(QTabWidget* tabs);
    static QWidget* NewTabs(QTabWidget** member, const char* name);
};

// ---- Controls made where they are written

// The base of the factories: makes a W, names it and stores it in *member
// (a member of class W or of a base of W; null keeps it nowhere).
template <class W, class Self>
class Make : public Item {
public:
    template <class M>
        requires std::derived_from<W, M>
    Make(M** member, const char* name) : Item(static_cast<QWidget*>(New(member, name)))
    {
    }

    W* Get() const { return static_cast<W*>(FWidget); }
    Self& Hint(const QString& text)
    {
        Get()->setToolTip(text);
        return Me();
    }
    Self& MinWidth(int pixels)
    {
        Get()->setMinimumWidth(pixels);
        return Me();
    }
    Self& Grow(int factor)
    {
        Item::Grow(factor);
        return Me();
    }
    // Any other setting of the control.
    template <class F>
    Self& Setup(F&& setup)
    {
        std::forward<F>(setup)(*Get());
        return Me();
    }

protected:
    Self& Me() { return static_cast<Self&>(*this); }

private:
    template <class M>
    static W* New(M** member, const char* name)
    {
        W* w = new W;
        if (name && *name)
            w->setObjectName(QLatin1String(name));
        if (member)
            *member = w;
        return w;
    }
};

// The button runs the action when clicked and follows its text, enabled and
// checked state (a tool button takes it as its default action).
void BindAction(QAbstractButton* button, QAction* action);

// A button with its caption and, when given, what a click does; or bound to
// an action: Button{&btnEdit, "btnEdit", secaEdit}.
// A caption's "&" before a space or at its end is the character itself
// ("Rating & Rounding Options"), not the mark of a mnemonic, which would
// underline the space; other "&" stay mnemonics ("&Line No:").
QString Caption(const QString& text);

template <class W, class Self>
class Clickable : public Make<W, Self> {
public:
    template <class M>
        requires std::derived_from<W, M>
    Clickable(M** member, const char* name, QAction* action) : Make<W, Self>(member, name)
    {
        BindAction(this->Get(), action);
    }
    template <class M>
        requires std::derived_from<W, M>
    Clickable(M** member, const char* name, const QString& caption, std::function<void()> onClick = {})
        : Make<W, Self>(member, name)
    {
        this->Get()->setText(Caption(caption));
        if (onClick)
            ui::Connect(this->Get(), &QAbstractButton::clicked, this->Get(), std::move(onClick));
    }
};

template <class W = QLineEdit>
class Edit : public Make<W, Edit<W>> {
public:
    using Make<W, Edit<W>>::Make;
    Edit& MaxLength(int characters)
    {
        this->Get()->setMaxLength(characters);
        return *this;
    }
    Edit& Placeholder(const QString& text)
    {
        this->Get()->setPlaceholderText(text);
        return *this;
    }
    Edit& ReadOnly(bool on = true)
    {
        this->Get()->setReadOnly(on);
        return *this;
    }
    // What is typed shows as dots.
    Edit& Password(bool on = true)
    {
        this->Get()->setEchoMode(on ? QLineEdit::Password : QLineEdit::Normal);
        return *this;
    }
};
template <class M> Edit(M**, const char*) -> Edit<M>;

template <class W = QPlainTextEdit>
class Memo : public Make<W, Memo<W>> {
public:
    using Make<W, Memo<W>>::Make;
    Memo& Text(const QString& text)
    {
        this->Get()->setPlainText(text);
        return *this;
    }
    Memo& ReadOnly(bool on = true)
    {
        this->Get()->setReadOnly(on);
        return *this;
    }
};
template <class M> Memo(M**, const char*) -> Memo<M>;

template <class W = QCheckBox>
class Check : public Clickable<W, Check<W>> {
public:
    using Clickable<W, Check<W>>::Clickable;
    Check& Checked(bool on = true)
    {
        this->Get()->setChecked(on);
        return *this;
    }
    // The caption stands left of the box.
    Check& TextLeft()
    {
        this->Get()->setLayoutDirection(Qt::RightToLeft);
        return *this;
    }
};
template <class M, class... A> Check(M**, const char*, A&&...) -> Check<M>;

template <class W = QPushButton>
class Button : public Clickable<W, Button<W>> {
public:
    using Clickable<W, Button<W>>::Clickable;
    // The button Enter presses in its dialog.
    Button& Default(bool on = true)
    {
        this->Get()->setDefault(on);
        return *this;
    }
};
template <class M, class... A> Button(M**, const char*, A&&...) -> Button<M>;

template <class W = QToolButton>
class ToolButton : public Clickable<W, ToolButton<W>> {
public:
    using Clickable<W, ToolButton<W>>::Clickable;
};
template <class M, class... A> ToolButton(M**, const char*, A&&...) -> ToolButton<M>;

template <class W = QComboBox>
class Combo : public Make<W, Combo<W>> {
public:
    using Make<W, Combo<W>>::Make;
    Combo& Items(const QStringList& items)
    {
        this->Get()->addItems(items);
        return *this;
    }
    Combo& Editable(bool on = true)
    {
        this->Get()->setEditable(on);
        return *this;
    }
    // The grey text of an editable combo's empty box.
    Combo& Placeholder(const QString& text)
    {
        this->Get()->setEditable(true);
        this->Get()->lineEdit()->setPlaceholderText(text);
        return *this;
    }
};
template <class M> Combo(M**, const char*) -> Combo<M>;

template <class W = QLabel>
class Label : public Make<W, Label<W>> {
public:
    template <class M>
        requires std::derived_from<W, M>
    Label(M** member, const char* name, const QString& text) : Make<W, Label<W>>(member, name)
    {
        this->Get()->setText(text);
    }
    // The control the label's mnemonic moves to; a member the same tree
    // fills later is fine.
    template <class T>
    Label& Buddy(T* const* member)
    {
        this->FBuddy = [member] { return static_cast<QWidget*>(*member); };
        return *this;
    }
};
template <class M> Label(M**, const char*, const QString&) -> Label<M>;

template <class W = QDateEdit>
class DateEdit : public Make<W, DateEdit<W>> {
public:
    using Make<W, DateEdit<W>>::Make;
    DateEdit& Range(const QDate& first, const QDate& last)
    {
        this->Get()->setDateRange(first, last);
        return *this;
    }
    DateEdit& DisplayFormat(const QString& format)
    {
        this->Get()->setDisplayFormat(format);
        return *this;
    }
};
template <class M> DateEdit(M**, const char*) -> DateEdit<M>;

template <class W = QSpinBox>
class Spin : public Make<W, Spin<W>> {
public:
    using Make<W, Spin<W>>::Make;
    Spin& Range(int minimum, int maximum)
    {
        this->Get()->setRange(minimum, maximum);
        return *this;
    }
};
template <class M> Spin(M**, const char*) -> Spin<M>;

// Any other control, made with its default constructor.
template <class W>
class Widget : public Make<W, Widget<W>> {
public:
    using Make<W, Widget<W>>::Make;
};
template <class M> Widget(M**, const char*) -> Widget<M>;

// Side-by-side (or stacked) panes; a pane that is a layout gets a plain
// widget around it. Grow(n) on a pane is its stretch factor.
class Splitter : public Make<QSplitter, Splitter> {
public:
    Splitter(Qt::Orientation orientation, std::initializer_list<Item> panes);
    Splitter(QSplitter** member, const char* name, Qt::Orientation orientation, std::initializer_list<Item> panes);
};

// A plain named widget laid out with its items, as Group lays out a box:
// a bar or panel the form keeps in a member (null keeps it nowhere).
//   Panel{&pnlTop, "pnlTop", Row{lblPageNo, edtPageNo, Stretch()}.Margins(2)}
class Panel : public Make<QWidget, Panel> {
public:
    template <class... T>
    Panel(QWidget** member, const char* name, T&&... items) : Make<QWidget, Panel>(member, name)
    {
        FKind = Kind::Panel;
        FChildren = {Item(std::forward<T>(items))...};
    }
};

// A scrolling view: a scroll area that resizes its page to its width (the
// form may keep the area in a member). A lone widget is the page; other
// items are laid out on a plain page.
//   Scroll{&sbxDetails, "sbxDetails", Form{...}}
class Scroll : public Make<QScrollArea, Scroll> {
public:
    template <class... T>
    Scroll(QScrollArea** member, const char* name, T&&... items) : Make<QScrollArea, Scroll>(member, name)
    {
        FKind = Kind::Scroll;
        FChildren = {Item(std::forward<T>(items))...};
    }
};

} // namespace ui::layout
