/*
 * Turns a tree of Item values into Qt layouts and widgets. Constructors and setters record what is
 * wanted; AttachTo, AddTo or Build then sends one Builder over the tree. Inside it, Content makes
 * layouts, AsWidget makes or hands out widgets, and Insert puts either into a box, the three
 * calling each other down the tree. On the way the Builder notes controls in FOrder and FPages,
 * and SetTabOrder chains them at the end, once they sit in their window.
 */
#include "ui_Layout.h"
#include "ui_FlowLayout.h"
#include "ui_Boundary.h"

#include <QBoxLayout>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QSplitter>
#include <QTabWidget>
#include <QWidget>

#include <algorithm>

namespace ui::layout {

// Doubles an "&" that stands before a space or at the end, where it can't be meant as a mnemonic:
// "R & D" becomes "R && D", while "&Save" stays as it is.
QString Caption(const QString& text)
{
    QString out;
    out.reserve(text.size() + 2);
    for (qsizetype i = 0; i < text.size(); ++i) {
        out += text.at(i);
        if (text.at(i) != u'&')
            continue;
        // The pair is consumed together. Otherwise the second "&" of "a&& b" would be looked at by
        // itself, found before a space and doubled once more.
        if (i + 1 < text.size() && text.at(i + 1) == u'&') {
            out += text.at(++i);   // already doubled
            continue;
        }
        if (i + 1 == text.size() || text.at(i + 1).isSpace())
            out += u'&';
    }
    return out;
}

namespace {

// Only a label with a buddy reads "&" as a mnemonic; one without shows it as it stands.
void BuddyWith(QLabel& label, QWidget* buddy)
{
    // Caption leaves a doubled "&" alone, so putting the same text through it again does no harm.
    label.setBuddy(buddy);
    label.setText(Caption(label.text()));
}

} // namespace

Item::Item(QWidget* widget) : FKind(Kind::Widget), FWidget(widget) {}
Item::Item(QLayout* layout) : FKind(Kind::Layout), FLayout(layout) {}
Item::Item(const QString& text) : FKind(Kind::Label), FText(text) {}
Item::Item(const char* text) : FKind(Kind::Label), FText(QString::fromUtf8(text)) {}
Item::Item(Kind kind, std::initializer_list<Item> children) : FKind(kind), FChildren(children) {}
Item::Item(Kind kind, std::vector<Item> children) : FKind(kind), FChildren(std::move(children)) {}

Item Item::Container(Kind kind, std::vector<Item> children)
{
    return Item(kind, std::move(children));
}

// Zero is a real margin; a negative value counts as not set and leaves the choice to the container
// or the style. Spacing follows the same rule.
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

// Becomes the stretch factor in a row or column and, when above 0, in a splitter. Grid, form and
// flow layouts don't read it.
Item& Item::Grow(int factor)
{
    FGrow = factor;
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

Grid::Grid(std::initializer_list<std::initializer_list<Item>> rows) : Item(Kind::Grid, {})
{
    // A row is wrapped in an item of its own, so the flat child list still tells MakeGrid where
    // one row ends and the next begins.
    for (const std::initializer_list<Item>& row : rows)
        FChildren.push_back(Container(Kind::GridRow, std::vector<Item>(row)));
}

Span::Span(int columns, Item item) : Span(1, columns, std::move(item)) {}

Span::Span(int rows, int columns, Item item) : Item(std::move(item))
{
    // A span of 0 would mark no cell as taken and leave the next item in the same place, so 1 is
    // the least.
    FRowSpan = std::max(1, rows);
    FColumnSpan = std::max(1, columns);
}

QWidget* Group::AsWidget(QGroupBox* box)
{
    return box;
}

Tabs::Tabs(std::initializer_list<Tab> tabs) : Item(Kind::Tabs, std::vector<Item>(tabs.begin(), tabs.end())) {}

QWidget* Tabs::AsWidget(QTabWidget* tabs)
{
    return tabs;
}

namespace {

// Creates a widget that has no parent yet; it gets one when its layout is put on a widget. Both
// the member and the name may be null, and an empty name is not set.
template <class W>
W* NewNamed(W** member, const char* name)
{
    W* w = new W;
    if (name && *name)
        w->setObjectName(QLatin1String(name));
    if (member)
        *member = w;
    return w;
}

} // namespace

QWidget* Group::NewBox(QGroupBox** member, const char* name, const QString& caption)
{
    QGroupBox* box = NewNamed(member, name);
    box->setTitle(Caption(caption));
    return box;
}

QWidget* Tab::NewPage(QWidget** member, const char* name)
{
    return NewNamed(member, name);
}

QWidget* Tabs::NewTabs(QTabWidget** member, const char* name)
{
    return NewNamed(member, name);
}

Splitter::Splitter(Qt::Orientation orientation, std::initializer_list<Item> panes)
    : Splitter(nullptr, nullptr, orientation, panes)
{
}

Splitter::Splitter(QSplitter** member, const char* name, Qt::Orientation orientation, std::initializer_list<Item> panes)
    : Make<QSplitter, Splitter>(member, name)
{
    // The kind sends the Builder to MakeSplitter, which casts the item's widget to QSplitter
    // unchecked. So this kind belongs only on an item that holds one.
    FKind = Kind::Splitter;
    FChildren.assign(panes.begin(), panes.end());
    Get()->setOrientation(orientation);
}

// A tool button follows a default action by itself. Other buttons are tied by hand: a click
// triggers the action, and a change of the action is copied back to the button.
void BindAction(QAbstractButton* button, QAction* action)
{
    if (auto* tool = qobject_cast<QToolButton*>(button)) {
        tool->setDefaultAction(action);
        return;
    }
    ui::Connect(button, &QAbstractButton::clicked, action, [action] { action->trigger(); });
    // Checkable has to be set before checked, since Qt ignores setChecked on a button that is not
    // checkable. setChecked emits no clicked signal, so copying the state back does not trigger
    // the action again.
    const auto follow = [button, action] {
        button->setText(action->text());
        button->setEnabled(action->isEnabled());
        button->setCheckable(action->isCheckable());
        if (action->isCheckable())
            button->setChecked(action->isChecked());
    };
    ui::Connect(action, &QAction::changed, button, follow);
    // The signal reports later changes only, so the button takes the action's present state here.
    follow();
}

// One pass over a tree: makes what the tree describes and notes its
// controls in tree order, for the tab order.
class Builder {
public:
    // The layout an item makes; items that are no layout go into a column.
    QLayout* Content(const Item& item, int margins = -1, int spacing = -1)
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
        case Item::Kind::Grid:
            l = MakeGrid(item);
            break;
        case Item::Kind::Flow:
            l = MakeFlow(item);
            break;
        // Returned ahead of Style, so a ready-made layout keeps the margins and spacing it came
        // with.
        case Item::Kind::Layout:
            return item.FLayout;
        default: {
            auto* column = new QVBoxLayout;
            Insert(column, -1, item);
            l = column;
            break;
        }
        }
        // The item's own value wins, then the one its container hands down, then the style's. A
        // row with no margins alone in a group with Margins(8) gets 8; a row with Margins(0) keeps
        // 0.
        Style(l, item.FMargins >= 0 ? item.FMargins : margins, item.FSpacing >= 0 ? item.FSpacing : spacing);
        return l;
    }

    void Insert(QBoxLayout* box, int index, const Item& item)
    {
        switch (item.FKind) {
        case Item::Kind::Stretch:
            box->insertStretch(index, item.FValue);
            return;
        case Item::Kind::Space:
            box->insertSpacing(index, item.FValue);
            return;
        case Item::Kind::Tab:     // only inside Tabs
        case Item::Kind::Field:   // only inside Form
        case Item::Kind::GridRow: // only inside Grid
            // A release build has no assertion and simply leaves the item out.
            Q_ASSERT_X(false, "ui::layout", "Tab, form field or grid row outside its container");
            return;
        default:
            break;
        }
        // AsWidget may create the widget, so it is called once per item and its result kept; a
        // second call would make a second label or group.
        if (QWidget* w = AsWidget(item))
            box->insertWidget(index, w, item.FGrow);
        else
            box->insertLayout(index, Content(item), item.FGrow);
    }

    // Chains the noted controls: the tree's own, and each tab page's apart
    // (a tab widget carries its pages along wherever it goes in the chain).
    void SetTabOrder() const
    {
        // Runs after the layouts are attached, because Chain links controls of the same window
        // only.
        Chain(FOrder);
        for (const std::vector<QWidget*>& page : FPages)
            Chain(page);
    }

private:
    static void Style(QLayout* l, int margins, int spacing)
    {
        if (margins >= 0)
            l->setContentsMargins(margins, margins, margins, margins);
        if (spacing >= 0)
            l->setSpacing(spacing);
    }

    // The widget an item stands for, made now; null for layouts, stretches and spaces.
    QWidget* AsWidget(const Item& item)
    {
        switch (item.FKind) {
        case Item::Kind::Widget:
            // The buddy is asked for at build time, so a label can name a control that did not
            // exist yet when the label was described.
            if (item.FBuddy)
                if (auto* label = qobject_cast<QLabel*>(item.FWidget))
                    BuddyWith(*label, item.FBuddy());
            // Containers are noted too; Expand later replaces one that takes no focus with the
            // controls inside it.
            Note(item.FWidget);
            return item.FWidget;
        case Item::Kind::Label:
            return new QLabel(item.FText);
        case Item::Kind::Group:
            return MakeGroup(item);
        case Item::Kind::Tabs:
            return MakeTabs(item);
        case Item::Kind::Splitter:
            return MakeSplitter(item);
        case Item::Kind::Panel:
            // Its controls take their places in the tab order; the panel takes none.
            item.FWidget->setLayout(Children(item));
            return item.FWidget;
        case Item::Kind::Scroll:
            return MakeScroll(item);
        default:
            return nullptr;
        }
    }

    // The inside of a group or tab: its only layout item, or its items in a column.
    QLayout* Children(const Item& item)
    {
        // A lone layout is used directly, so the container's spacing reaches its items: a group
        // with Spacing(4) around one row puts 4 pixels between the row's controls. With two rows
        // inside, the 4 pixels lie between the rows instead.
        if (item.FChildren.size() == 1) {
            const Item& only = item.FChildren.front();
            if (only.FKind == Item::Kind::Row || only.FKind == Item::Kind::Column || only.FKind == Item::Kind::Form ||
                only.FKind == Item::Kind::Grid || only.FKind == Item::Kind::Flow || only.FKind == Item::Kind::Layout)
                return Content(only, item.FMargins, item.FSpacing);
        }
        auto* column = new QVBoxLayout;
        for (const Item& child : item.FChildren)
            Insert(column, -1, child);
        Style(column, item.FMargins, item.FSpacing);
        return column;
    }

    QBoxLayout* Box(const Item& item)
    {
        QBoxLayout* box = item.FKind == Item::Kind::Row ? static_cast<QBoxLayout*>(new QHBoxLayout)
                                                        : static_cast<QBoxLayout*>(new QVBoxLayout);
        for (const Item& child : item.FChildren)
            Insert(box, -1, child);
        return box;
    }

    // The widget a label points its mnemonic at: the field, or the first
    // widget inside a field layout.
    static QWidget* FirstWidget(const Item& item)
    {
        // Searches depth first in the order described, so a label before a row of an edit and a
        // button points at the edit.
        if (item.FKind == Item::Kind::Widget)
            return item.FWidget;
        for (const Item& child : item.FChildren)
            if (QWidget* w = FirstWidget(child))
                return w;
        return nullptr;
    }

    static void SetBuddy(QWidget* label, QWidget* valueWidget, const Item& value)
    {
        auto* l = qobject_cast<QLabel*>(label);
        // A buddy set earlier, by hand or through the item, is kept.
        if (!l || l->buddy())
            return;
        QWidget* buddy = valueWidget ? valueWidget : FirstWidget(value);
        // A label can't take the focus, so two texts side by side are not paired.
        if (buddy && !qobject_cast<QLabel*>(buddy))
            BuddyWith(*l, buddy);
    }

    QFormLayout* MakeForm(const Item& item)
    {
        auto* form = new QFormLayout;
        for (const Item& field : item.FChildren) {
            if (field.FKind != Item::Kind::Field || field.FChildren.empty())
                continue;
            // A field with one child has no label and its value fills the whole row; with two, the
            // first is the label and the last the value.
            QWidget* labelWidget = nullptr;
            if (field.FChildren.size() > 1) {
                const Item& label = field.FChildren.front();
                labelWidget = AsWidget(label);
                if (!labelWidget)
                    labelWidget = new QLabel(label.FText);
            }
            const Item& value = field.FChildren.back();
            QWidget* valueWidget = AsWidget(value);
            // AsWidget makes nothing for a layout item, so building its content afterwards does
            // not build it twice.
            QLayout* valueLayout = valueWidget ? nullptr : Content(value);
            if (!labelWidget) {
                if (valueWidget)
                    form->addRow(valueWidget);
                else
                    form->addRow(valueLayout);
                continue;
            }
            SetBuddy(labelWidget, valueWidget, value);
            if (valueWidget)
                form->addRow(labelWidget, valueWidget);
            else
                form->addRow(labelWidget, valueLayout);
        }
        return form;
    }

    QGridLayout* MakeGrid(const Item& item)
    {
        auto* grid = new QGridLayout;
        // Marks the cells already covered, as a cell spanning rows reaches into rows that are
        // filled later. If the first cell of row 0 spans two rows, the first item of row 1 finds
        // column 0 taken and goes to column 1.
        std::vector<std::vector<bool>> taken;
        const auto isTaken = [&taken](int r, int c) {
            return r < int(taken.size()) && c < int(taken[r].size()) && taken[r][c];
        };
        const auto take = [&taken](int r, int c) {
            // The row has to exist before its width is read, so the outer vector grows first.
            if (r >= int(taken.size()))
                taken.resize(r + 1);
            if (c >= int(taken[r].size()))
                taken[r].resize(c + 1, false);
            taken[r][c] = true;
        };
        int r = 0;
        for (const Item& row : item.FChildren) {
            int c = 0;
            QWidget* label = nullptr; // a text cell waiting for the cell after it
            for (const Item& cell : row.FChildren) {
                while (isTaken(r, c))
                    ++c;
                QWidget* w = nullptr;
                if (cell.FKind == Item::Kind::Stretch)
                    grid->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Expanding), r, c,
                                  cell.FRowSpan, cell.FColumnSpan);
                else if (cell.FKind == Item::Kind::Space)
                    grid->addItem(new QSpacerItem(cell.FValue, cell.FValue), r, c, cell.FRowSpan, cell.FColumnSpan);
                else if ((w = AsWidget(cell)))
                    grid->addWidget(w, r, c, cell.FRowSpan, cell.FColumnSpan);
                else
                    grid->addLayout(Content(cell), r, c, cell.FRowSpan, cell.FColumnSpan);
                // Pairs a text with the cell right after it in its row: in "Name", edit, "Size",
                // spin box, each text gets the control to its right. The pointer starts null in
                // every row, so a text at the end of a row is not tied to the row below.
                if (label)
                    SetBuddy(label, w, cell);
                label = qobject_cast<QLabel*>(w);
                // The whole block is marked, rows below included, before the column moves past it.
                for (int dr = 0; dr < cell.FRowSpan; ++dr)
                    for (int dc = 0; dc < cell.FColumnSpan; ++dc)
                        take(r + dr, c + dc);
                c += cell.FColumnSpan;
            }
            ++r;
        }
        return grid;
    }

    QGroupBox* MakeGroup(const Item& item)
    {
        // Uses the box made when the group was described, if there is one, so a pointer stored
        // then stays the one shown.
        auto* box = item.FWidget ? static_cast<QGroupBox*>(item.FWidget) : new QGroupBox(item.FText);
        box->setLayout(Children(item));
        return box;
    }

    QTabWidget* MakeTabs(const Item& item)
    {
        auto* tabs = item.FWidget ? static_cast<QTabWidget*>(item.FWidget) : new QTabWidget;
        // The tab widget goes into the surrounding order ahead of its pages' controls, which are
        // kept in lists of their own.
        Note(tabs);
        for (const Item& tab : item.FChildren) {
            QWidget* page = tab.FWidget ? tab.FWidget : new QWidget;
            // The first swap gives the page an empty FOrder to collect into; the second puts the
            // outer list back and leaves the page's controls in the local one. A tab widget nested
            // in a page does the same one level down.
            std::vector<QWidget*> order;
            std::swap(order, FOrder);
            page->setLayout(Children(tab));
            std::swap(order, FOrder);
            FPages.push_back(std::move(order));
            tabs->addTab(page, Caption(tab.FText));
        }
        return tabs;
    }

    ui::FlowLayout* MakeFlow(const Item& item)
    {
        auto* flow = item.FSpacing >= 0 ? new ui::FlowLayout(nullptr, item.FSpacing) : new ui::FlowLayout;
        for (const Item& child : item.FChildren) {
            QWidget* w = AsWidget(child);
            if (!w) {
                if (child.FKind == Item::Kind::Stretch || child.FKind == Item::Kind::Space)
                    continue; // a flow has no spare room to share
                // A flow is given widgets only, so a layout is put on a plain one. Its margins go
                // to 0 unless the item sets them, as the style's default would inset it against
                // its neighbours.
                w = new QWidget;
                QLayout* inner = Content(child);
                if (child.FMargins < 0)
                    inner->setContentsMargins(0, 0, 0, 0);
                w->setLayout(inner);
            }
            flow->addWidget(w);
        }
        return flow;
    }

    // A lone widget is the area's page itself; other items get a plain page.
    QScrollArea* MakeScroll(const Item& item)
    {
        auto* area = static_cast<QScrollArea*>(item.FWidget);
        // Lets the page follow the area's size instead of staying at its own.
        area->setWidgetResizable(true);
        QWidget* page = item.FChildren.size() == 1 ? AsWidget(item.FChildren.front()) : nullptr;
        if (!page) {
            page = new QWidget;
            page->setLayout(Children(item));
        }
        area->setWidget(page);
        return area;
    }

    QSplitter* MakeSplitter(const Item& item)
    {
        auto* splitter = static_cast<QSplitter*>(item.FWidget);
        for (const Item& pane : item.FChildren) {
            QWidget* w = AsWidget(pane);
            if (!w) {
                w = new QWidget;
                w->setLayout(Content(pane));
            }
            splitter->addWidget(w);
            // The factor is set by index, which the pane has only after it was added. A pane with
            // no factor keeps the splitter's default.
            if (pane.FGrow > 0)
                splitter->setStretchFactor(splitter->indexOf(w), pane.FGrow);
        }
        return splitter;
    }

    void Note(QWidget* w)
    {
        if (w)
            FOrder.push_back(w);
    }

    // A control that takes focus stands for itself (Qt moves a compound
    // control's inner parts along); a container that does not, for the
    // controls inside it in their present order.
    static void Expand(QWidget* w, std::vector<QWidget*>& out)
    {
        if (w->focusPolicy() != Qt::NoFocus) {
            out.push_back(w);
            return;
        }
        // A widget with neither focus nor children, such as a plain label, adds nothing to the
        // order.
        if (!w->findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            return;
        const std::size_t first = out.size();
        // The focus chain is a ring through the whole window, so the walk ends on coming back to
        // the container, and controls outside it are passed over.
        for (QWidget* n = w->nextInFocusChain(); n && n != w; n = n->nextInFocusChain()) {
            if (n->focusPolicy() == Qt::NoFocus || !w->isAncestorOf(n))
                continue;
            // Leaves out the inner parts of a control already taken, such as the line edit in a
            // spin box. The search starts at this container's first entry, not at those added
            // before it.
            if (std::any_of(out.begin() + first, out.end(), [n](QWidget* c) { return c->isAncestorOf(n); }))
                continue;
            out.push_back(n);
        }
    }

    static void Chain(const std::vector<QWidget*>& noted)
    {
        // All containers are expanded before the first link is set, since Expand reads the very
        // chain that setTabOrder changes.
        std::vector<QWidget*> order;
        for (QWidget* w : noted)
            Expand(w, order);
        // Links go from front to back, a to b and then b to c, because setTabOrder moves its
        // second widget behind the first. Qt refuses a pair from different windows, so such a pair
        // is skipped.
        for (std::size_t i = 1; i < order.size(); ++i)
            if (order[i - 1]->window() == order[i]->window())
                QWidget::setTabOrder(order[i - 1], order[i]);
    }

    // Controls of the list being collected: the tree's own or, while a tab page is built, that
    // page's.
    std::vector<QWidget*> FOrder;
    // One list per tab page, filled as the pages are finished, so a nested page comes before the
    // one around it.
    std::vector<std::vector<QWidget*>> FPages;
};

// The widget must not have a layout yet, as Qt keeps the old one and refuses the new. Setting the
// layout gives the controls their parent, which the tab order after it relies on.
void Item::AttachTo(QWidget* widget) const
{
    Builder builder;
    widget->setLayout(builder.Content(*this));
    builder.SetTabOrder();
}

// An index of -1 appends. The box should already belong to a widget: without one, controls that
// have no parent count as separate windows and are not chained.
void Item::AddTo(QBoxLayout* layout, int index) const
{
    Builder builder;
    builder.Insert(layout, index, *this);
    builder.SetTabOrder();
}

// Sets no tab order, as the layout is not on a widget yet; the notes go away with the temporary
// Builder. The caller takes over the layout returned.
QLayout* Item::Build() const
{
    return Builder().Content(*this);
}

} // namespace ui::layout
