#include "ui_Layout.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <QWidget>

namespace ui::layout {

Item::Item(QWidget* widget) : FKind(Kind::Widget), FWidget(widget) {}
Item::Item(QLayout* layout) : FKind(Kind::Layout), FLayout(layout) {}
Item::Item(const QString& text) : FKind(Kind::Label), FText(text) {}
Item::Item(const char* text) : FKind(Kind::Label), FText(QString::fromUtf8(text)) {}
Item::Item(Kind kind, std::initializer_list<Item> children) : FKind(kind), FChildren(children) {}
Item::Item(Kind kind, std::vector<Item> children) : FKind(kind), FChildren(std::move(children)) {}

Item& Item::Margins(int pixels)
{
    FMargins = pixels;
    return *this;
}

Item& Item::Spacing(int pixels)
{
    FSpacing = pixels;
    return *this;
}

Stretch::Stretch(int factor) : Item(Kind::Stretch, {})
{
    FValue = factor;
}

Space::Space(int pixels) : Item(Kind::Space, {})
{
    FValue = pixels;
}

Form::Form(std::initializer_list<Field> fields) : Item(Kind::Form, std::vector<Item>(fields.begin(), fields.end())) {}

QWidget* Group::AsWidget(QGroupBox* box)
{
    return box;
}

Tabs::Tabs(std::initializer_list<Tab> tabs) : Item(Kind::Tabs, std::vector<Item>(tabs.begin(), tabs.end())) {}

QWidget* Tabs::AsWidget(QTabWidget* tabs)
{
    return tabs;
}

class Builder {
public:
    // The layout an item makes; items that are no layout go into a column.
    static QLayout* Content(const Item& item, int margins = -1, int spacing = -1)
    {
        QLayout* l = nullptr;
        switch (item.FKind) {
        case Item::Kind::Row:
        case Item::Kind::Column:
            l = Box(item);
            break;
        case Item::Kind::Form:
            l = MakeForm(item);
            break;
        case Item::Kind::Layout:
            return item.FLayout;
        default: {
            auto* column = new QVBoxLayout;
            Add(column, item);
            l = column;
            break;
        }
        }
        Style(l, item.FMargins >= 0 ? item.FMargins : margins, item.FSpacing >= 0 ? item.FSpacing : spacing);
        return l;
    }

    // The inside of a group or tab: its only layout item, or its items in a column.
    static QLayout* Children(const Item& item)
    {
        if (item.FChildren.size() == 1) {
            const Item& only = item.FChildren.front();
            if (only.FKind == Item::Kind::Row || only.FKind == Item::Kind::Column || only.FKind == Item::Kind::Form ||
                only.FKind == Item::Kind::Layout)
                return Content(only, item.FMargins, item.FSpacing);
        }
        auto* column = new QVBoxLayout;
        for (const Item& child : item.FChildren)
            Add(column, child);
        Style(column, item.FMargins, item.FSpacing);
        return column;
    }

private:
    static void Style(QLayout* l, int margins, int spacing)
    {
        if (margins >= 0)
            l->setContentsMargins(margins, margins, margins, margins);
        if (spacing >= 0)
            l->setSpacing(spacing);
    }

    static QBoxLayout* Box(const Item& item)
    {
        QBoxLayout* box = item.FKind == Item::Kind::Row ? static_cast<QBoxLayout*>(new QHBoxLayout)
                                                        : static_cast<QBoxLayout*>(new QVBoxLayout);
        for (const Item& child : item.FChildren)
            Add(box, child);
        return box;
    }

    static void Add(QBoxLayout* box, const Item& item)
    {
        switch (item.FKind) {
        case Item::Kind::Widget:
            box->addWidget(item.FWidget);
            break;
        case Item::Kind::Layout:
            box->addLayout(item.FLayout);
            break;
        case Item::Kind::Label:
            box->addWidget(new QLabel(item.FText));
            break;
        case Item::Kind::Stretch:
            box->addStretch(item.FValue);
            break;
        case Item::Kind::Space:
            box->addSpacing(item.FValue);
            break;
        case Item::Kind::Row:
        case Item::Kind::Column:
        case Item::Kind::Form:
            box->addLayout(Content(item));
            break;
        case Item::Kind::Group:
            box->addWidget(MakeGroup(item));
            break;
        case Item::Kind::Tabs:
            box->addWidget(MakeTabs(item));
            break;
        case Item::Kind::Tab:   // only inside Tabs
        case Item::Kind::Field: // only inside Form
            Q_ASSERT_X(false, "ui::layout", "Tab or form field outside its container");
            break;
        }
    }

    // The widget a label points its mnemonic at: the field, or the first
    // widget inside a field layout.
    static QWidget* FirstWidget(const Item& item)
    {
        if (item.FKind == Item::Kind::Widget)
            return item.FWidget;
        for (const Item& child : item.FChildren)
            if (QWidget* w = FirstWidget(child))
                return w;
        return nullptr;
    }

    static QFormLayout* MakeForm(const Item& item)
    {
        auto* form = new QFormLayout;
        for (const Item& field : item.FChildren) {
            if (field.FKind != Item::Kind::Field || field.FChildren.empty())
                continue;
            const Item& value = field.FChildren.back();
            QWidget* valueWidget = nullptr;
            QLayout* valueLayout = nullptr;
            if (value.FKind == Item::Kind::Widget)
                valueWidget = value.FWidget;
            else if (value.FKind == Item::Kind::Group)
                valueWidget = MakeGroup(value);
            else if (value.FKind == Item::Kind::Tabs)
                valueWidget = MakeTabs(value);
            else if (value.FKind == Item::Kind::Label)
                valueWidget = new QLabel(value.FText);
            else
                valueLayout = Content(value);

            if (field.FChildren.size() == 1) {
                if (valueWidget)
                    form->addRow(valueWidget);
                else
                    form->addRow(valueLayout);
                continue;
            }
            const Item& label = field.FChildren.front();
            QWidget* labelWidget = label.FKind == Item::Kind::Widget ? label.FWidget : new QLabel(label.FText);
            if (auto* l = qobject_cast<QLabel*>(labelWidget); l && !l->buddy())
                l->setBuddy(valueWidget ? valueWidget : FirstWidget(value));
            if (valueWidget)
                form->addRow(labelWidget, valueWidget);
            else
                form->addRow(labelWidget, valueLayout);
        }
        return form;
    }

    static QGroupBox* MakeGroup(const Item& item)
    {
        auto* box = item.FWidget ? static_cast<QGroupBox*>(item.FWidget) : new QGroupBox(item.FText);
        box->setLayout(Children(item));
        return box;
    }

    static QTabWidget* MakeTabs(const Item& item)
    {
        auto* tabs = item.FWidget ? static_cast<QTabWidget*>(item.FWidget) : new QTabWidget;
        for (const Item& tab : item.FChildren) {
            QWidget* page = tab.FWidget ? tab.FWidget : new QWidget;
            page->setLayout(Children(tab));
            tabs->addTab(page, tab.FText);
        }
        return tabs;
    }
};

void Item::AttachTo(QWidget* widget) const
{
    widget->setLayout(Build());
}

QLayout* Item::Build() const
{
    return Builder::Content(*this);
}

} // namespace ui::layout
