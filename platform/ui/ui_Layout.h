#pragma once
// Declarative layouts: a form's constructor writes its tabs, groups and
// controls as nested initializer lists and attaches them in one go.
//
//   using namespace ui::layout;
//   Column{
//       Form{{"&Description:", edtDescription}, {"Parent:", Row{edtParent, btnParent}}},
//       Tabs{pcMain, Tab{"Accounts", frCustomers}, Tab{"Cdr Export", frCdrExport}},
//       Row{Stretch(), btnOk, btnCancel},
//   }.AttachTo(this);
//
// Widgets and layouts given by pointer are used as they are; the builder
// creates the labels, group boxes, tab widgets, pages and layouts in between.
// Everything ends up owned by the widget the tree is attached to.
#include <QString>

#include <initializer_list>
#include <utility>
#include <vector>

class QGroupBox;
class QLayout;
class QTabWidget;
class QWidget;

namespace ui::layout {

class Item {
public:
    Item(QWidget* widget);
    Item(QLayout* layout);
    Item(const QString& text); // a label
    Item(const char* text);

    // Sets the tree's layout on widget (which has none yet).
    void AttachTo(QWidget* widget) const;
    // The tree as a new layout, for adding to a layout of one's own.
    QLayout* Build() const;

    // Margins and spacing of the layout this item makes (Row, Column, Form,
    // and the inside of Group and Tab).
    Item& Margins(int pixels);
    Item& Spacing(int pixels);

protected:
    enum class Kind { Widget, Layout, Label, Stretch, Space, Row, Column, Form, Field, Group, Tabs, Tab };
    Item(Kind kind, std::initializer_list<Item> children);
    Item(Kind kind, std::vector<Item> children);

    Kind FKind;
    QWidget* FWidget = nullptr; // the widget, or an existing group box, tab widget or tab page
    QLayout* FLayout = nullptr;
    QString FText;              // label text, group or tab caption
    int FValue = 0;             // stretch factor, space
    int FMargins = -1;
    int FSpacing = -1;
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

private:
    static QWidget* AsWidget(QGroupBox* box);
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

private:
    static QWidget* AsWidget(QTabWidget* tabs);
};

} // namespace ui::layout
