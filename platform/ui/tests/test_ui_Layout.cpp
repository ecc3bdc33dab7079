/*
 * Builds small widget trees with the items of ui::layout and reads the resulting Qt layouts back
 * to check their structure, settings, ownership and tab order. A tree holds ready-made widgets,
 * plain text that becomes labels, and factories such as Edit or Button that make a control and
 * store it through the address of a pointer. Writing a tree is only a description: AttachTo puts
 * it on a host widget, AddTo puts it into an existing layout and Build returns a layout to add by
 * hand, so the pointers and parents are checked after that call. Later tests cover how captions
 * treat an ampersand.
 */
#include "platform/ui/ui_Layout.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QToolButton>
#include "platform/ui/ui_FlowLayout.h"
#include <QSplitter>
#include <QTabWidget>
#include <QKeySequence>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The controls that take Tab, in their chain from First.
QList<QWidget*> TabChainFrom(QWidget* First)
{
    // Qt links the widgets of a window in a ring, so walking on from First comes back to it. The
    // walk ends there, or once 20 controls are collected, which keeps a wrong chain from filling
    // the list without end. First must not be null and is itself included if it takes Tab.
    QList<QWidget*> chain;
    QWidget* n = First;
    do {
        // The policy is a set of flags, so the bit is tested: StrongFocus contains TabFocus and
        // passes, ClickFocus alone does not. Containers and labels drop out here.
        if (n->focusPolicy() & Qt::TabFocus)
            chain << n;
        n = n->nextInFocusChain();
    } while (n != First && chain.size() < 20);
    return chain;
}

TEST(Layout, BuildsTheDescribedWidgetTree)
{
    using namespace ui::layout;
    // The host lives on the stack and the controls below are made without a parent. Attaching the
    // tree makes them descendants of w, which then deletes them when the test ends.
    QWidget w;
    auto* edtName = new QLineEdit;
    auto* edtCode = new QLineEdit;
    auto* btnCode = new QPushButton("...");
    auto* chkActive = new QCheckBox("Active");
    auto* pcMain = new QTabWidget;
    auto* edtNote = new QLineEdit;
    auto* edtOther = new QLineEdit;
    auto* grpOwn = new QGroupBox("Own group");
    auto* btnOk = new QPushButton("OK");

    // Covers the forms an item can take: text, a ready-made control, a nested layout, a container
    // made by the tree and one passed in. In the form, a pair gives a label and its field, while
    // braces round a lone control give a row without a label.
    Column{
        Group{"Details", Form{{"&Name:", edtName}, {"Code:", Row{edtCode, btnCode}}, {chkActive}}},
        Tabs{pcMain, Tab{"General", "Note", Space(10), edtNote}, Tab{"Other", Form{{"X:", edtOther}}}},
        Tabs{Tab{"Only", Group{grpOwn, "inside"}}},
        Row{Stretch(2), btnOk},
    }
        .Margins(0)
        .AttachTo(&w);

    auto* top = qobject_cast<QVBoxLayout*>(w.layout());
    ASSERT_NE(top, nullptr);
    // The four items are the group box, pcMain, the tab widget made by the tree and the button
    // row, in the order written.
    ASSERT_EQ(top->count(), 4);
    EXPECT_EQ(top->contentsMargins(), QMargins(0, 0, 0, 0));

    auto* group = qobject_cast<QGroupBox*>(top->itemAt(0)->widget());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->title(), "Details");
    auto* form = qobject_cast<QFormLayout*>(group->layout());
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->rowCount(), 3);
    // The caption was plain text in the tree, so the label is reached through its form cell; no
    // pointer to it exists.
    auto* lblName = qobject_cast<QLabel*>(form->itemAt(0, QFormLayout::LabelRole)->widget());
    ASSERT_NE(lblName, nullptr);
    EXPECT_EQ(lblName->text(), "&Name:");
    EXPECT_EQ(lblName->buddy(), edtName);
    EXPECT_EQ(form->itemAt(0, QFormLayout::FieldRole)->widget(), edtName);
    // This field is a layout, not a widget, so the item answers through layout(); widget() would
    // give null here.
    auto* codeRow = qobject_cast<QHBoxLayout*>(form->itemAt(1, QFormLayout::FieldRole)->layout());
    ASSERT_NE(codeRow, nullptr);
    EXPECT_EQ(codeRow->itemAt(0)->widget(), edtCode);
    EXPECT_EQ(codeRow->itemAt(1)->widget(), btnCode);
    // A label needs a widget as its buddy. When the field is a row, that is the first control in
    // it, edtCode, rather than btnCode.
    EXPECT_EQ(qobject_cast<QLabel*>(form->itemAt(1, QFormLayout::LabelRole)->widget())->buddy(), edtCode);
    // A row with a single cell takes both columns of the form, which Qt reports under SpanningRole
    // and not under FieldRole.
    EXPECT_EQ(form->itemAt(2, QFormLayout::SpanningRole)->widget(), chkActive);

    // A tab widget passed in is filled and placed as it is; the tree makes no second one for it.
    EXPECT_EQ(top->itemAt(1)->widget(), pcMain);
    ASSERT_EQ(pcMain->count(), 2);
    EXPECT_EQ(pcMain->tabText(0), "General");
    EXPECT_EQ(pcMain->tabText(1), "Other");
    auto* general = qobject_cast<QVBoxLayout*>(pcMain->widget(0)->layout());
    ASSERT_NE(general, nullptr);
    // The page holds three items: the label made from "Note", the fixed space and edtNote.
    ASSERT_EQ(general->count(), 3);
    EXPECT_EQ(qobject_cast<QLabel*>(general->itemAt(0)->widget())->text(), "Note");
    // spacerItem() is null for an item that holds a widget or a layout, so it is asserted before
    // its size is read. Space(10) in a column counts as height.
    ASSERT_NE(general->itemAt(1)->spacerItem(), nullptr);
    EXPECT_EQ(general->itemAt(1)->spacerItem()->sizeHint().height(), 10);
    EXPECT_EQ(general->itemAt(2)->widget(), edtNote);
    auto* otherForm = qobject_cast<QFormLayout*>(pcMain->widget(1)->layout());
    ASSERT_NE(otherForm, nullptr);
    EXPECT_EQ(otherForm->itemAt(0, QFormLayout::FieldRole)->widget(), edtOther);

    // Tabs written without a widget makes its own, so it is found by its place in the column and
    // must differ from pcMain.
    auto* newTabs = qobject_cast<QTabWidget*>(top->itemAt(2)->widget());
    ASSERT_NE(newTabs, nullptr);
    EXPECT_NE(newTabs, pcMain);
    EXPECT_EQ(newTabs->tabText(0), "Only");
    // The text after grpOwn becomes a label inside the box. It does not replace the title the box
    // was made with.
    EXPECT_EQ(newTabs->widget(0)->layout()->itemAt(0)->widget(), grpOwn);
    EXPECT_EQ(grpOwn->title(), "Own group");
    EXPECT_EQ(qobject_cast<QLabel*>(grpOwn->layout()->itemAt(0)->widget())->text(), "inside");

    auto* buttons = qobject_cast<QHBoxLayout*>(top->itemAt(3)->layout());
    ASSERT_NE(buttons, nullptr);
    // A stretch is a spacer item in Qt, so it takes index 0 in the row and btnOk comes at index 1.
    // The 2 of Stretch(2) is the factor stored for that index.
    ASSERT_NE(buttons->itemAt(0)->spacerItem(), nullptr);
    EXPECT_EQ(buttons->stretch(0), 2);
    EXPECT_EQ(buttons->itemAt(1)->widget(), btnOk);

    // Everything belongs to the form now.
    for (QWidget* child : {static_cast<QWidget*>(edtName), static_cast<QWidget*>(btnCode),
                           static_cast<QWidget*>(edtNote), static_cast<QWidget*>(grpOwn),
                           static_cast<QWidget*>(btnOk)})
        EXPECT_EQ(child->window(), &w);
}

TEST(Layout, BuildGivesALayoutToAddElsewhere)
{
    using namespace ui::layout;
    QWidget w;
    // This layout already sits on w, so whatever is added to it later gets w as its window.
    auto* outer = new QVBoxLayout(&w);
    auto* edt = new QLineEdit;
    // Build hands over the layout without a host widget. The caller has to add it to a layout, as
    // the next line does, for its controls to find their parent.
    QLayout* built = Form{{"A:", edt}}.Spacing(3).Build();
    outer->addLayout(built);
    ASSERT_NE(qobject_cast<QFormLayout*>(built), nullptr);
    EXPECT_EQ(built->spacing(), 3);
    EXPECT_EQ(edt->window(), &w);

    QWidget single;
    Item(new QLineEdit).AttachTo(&single); // one widget goes into a column
    // A single widget brings no layout of its own, so attaching it supplies a vertical one with
    // that widget as its one item.
    ASSERT_NE(qobject_cast<QVBoxLayout*>(single.layout()), nullptr);
    EXPECT_EQ(single.layout()->count(), 1);
}

// A combo of the form's own class, kept in a plain combo member.
class HistoryCombo : public QComboBox {
public:
    // Set by the Setup function in the test below. That function takes a HistoryCombo&, so a set
    // flag shows that it received the derived class and not a plain combo.
    bool Marked = false;
};

// A container that takes no focus itself, with two controls inside.
class TwoEdits : public QWidget {
public:
    // Both edits are children from the start and First is made before Second, following the order
    // of the members. The container keeps the default policy of a plain QWidget, NoFocus.
    TwoEdits() : First(new QLineEdit(this)), Second(new QLineEdit(this)) {}
    QLineEdit* First;
    QLineEdit* Second;
};

TEST(LayoutFactories, MakeNamedControlsWithTheirSettingsAndFillTheMembers)
{
    using namespace ui::layout;
    QWidget w;
    // The pointers start as null, so a non-null value after AttachTo proves that the factory
    // filled it.
    QLineEdit* edtName = nullptr;
    QPlainTextEdit* memNotes = nullptr;
    QCheckBox* chkActive = nullptr;
    QComboBox* cboKind = nullptr;
    QComboBox* cboHistory = nullptr;
    QPushButton* btnGo = nullptr;
    QToolButton* sbtClear = nullptr;
    QLabel* lblKind = nullptr;
    QDateEdit* dtpFrom = nullptr;
    QSpinBox* spnDays = nullptr;
    TwoEdits* frPair = nullptr;
    int clicks = 0;
    bool toggled = false;

    // Buddy is given the address of cboKind, not its value, because the label stands before the
    // combo in the tree and the pointer is still null while this expression is written.
    // Combo<HistoryCombo> makes the derived class but stores it in a QComboBox pointer.
    Column{
        Form{{"&Name:", Edit{&edtName, "edtName"}.MaxLength(50).Hint("Full name").Placeholder("<none>").MinWidth(120)},
             {"Notes:", Memo{&memNotes, "memNotes"}.Text("first line").ReadOnly()},
             {Check{&chkActive, "chkActive", "Active?", [&toggled] { toggled = true; }}.Checked().TextLeft()}},
        Row{Label{&lblKind, "lblKind", "&Kind:"}.Buddy(&cboKind), Combo{&cboKind, "cboKind"}.Items({"A", "B"}),
            Combo<HistoryCombo>{&cboHistory, "cboHistory"}.Placeholder("<all>").Setup([](HistoryCombo& c) { c.Marked = true; })},
        Row{Button{&btnGo, "btnGo", "&Go", [&clicks] { ++clicks; }}, ToolButton{&sbtClear, "sbtClear", "X"}.Hint("Clear"),
            DateEdit{&dtpFrom, "dtpFrom"}.Range(QDate(2020, 1, 1), QDate(2020, 12, 31)).DisplayFormat("dd/MM/yyyy"),
            Spin{&spnDays, "spnDays"}.Range(1, 90), Widget{&frPair, "frPair"}},
    }
        .AttachTo(&w);

    // Every control is stored, named and owned by the form.
    const std::pair<QWidget*, const char*> made[] = {
        {edtName, "edtName"}, {memNotes, "memNotes"}, {chkActive, "chkActive"}, {cboKind, "cboKind"},
        {cboHistory, "cboHistory"}, {btnGo, "btnGo"}, {sbtClear, "sbtClear"}, {lblKind, "lblKind"},
        {dtpFrom, "dtpFrom"}, {spnDays, "spnDays"}, {frPair, "frPair"}};
    // The null check is an ASSERT because the lines after it use the widget. findChild searches
    // all levels below w, so controls nested in forms and rows are found by name as well.
    for (const auto& [widget, name] : made) {
        ASSERT_NE(widget, nullptr) << name;
        EXPECT_EQ(widget->objectName(), QLatin1String(name));
        EXPECT_EQ(widget->window(), &w) << name;
        EXPECT_EQ(w.findChild<QWidget*>(QLatin1String(name)), widget) << name;
    }

    EXPECT_EQ(edtName->maxLength(), 50);
    EXPECT_EQ(edtName->toolTip(), "Full name");
    EXPECT_EQ(edtName->placeholderText(), "<none>");
    EXPECT_EQ(edtName->minimumWidth(), 120);
    auto* form = qobject_cast<QFormLayout*>(w.layout()->itemAt(0)->layout());
    ASSERT_NE(form, nullptr);
    // The buddy is set on a form label although the field is a factory: the label is linked to the
    // control the factory made.
    EXPECT_EQ(qobject_cast<QLabel*>(form->itemAt(0, QFormLayout::LabelRole)->widget())->buddy(), edtName);
    EXPECT_EQ(memNotes->toPlainText(), "first line");
    EXPECT_TRUE(memNotes->isReadOnly());
    EXPECT_EQ(chkActive->text(), "Active?");
    EXPECT_TRUE(chkActive->isChecked());
    // TextLeft is done by laying the check box out from right to left, which puts the box on the
    // right of its text.
    EXPECT_EQ(chkActive->layoutDirection(), Qt::RightToLeft);
    EXPECT_EQ(form->itemAt(2, QFormLayout::SpanningRole)->widget(), chkActive);
    // The box starts checked, so this click clears it. The handler gets no state and merely
    // records that it ran.
    chkActive->click();
    EXPECT_TRUE(toggled);

    EXPECT_EQ(lblKind->text(), "&Kind:");
    EXPECT_EQ(lblKind->buddy(), cboKind) << "the buddy member is read when the tree is built";
    EXPECT_EQ(cboKind->count(), 2);
    // Qt makes the first item current when items go into an empty combo, so "A" shows without
    // being chosen.
    EXPECT_EQ(cboKind->currentText(), "A");
    EXPECT_FALSE(cboKind->isEditable());
    // HistoryCombo has no Q_OBJECT macro, so qobject_cast cannot tell it apart and dynamic_cast is
    // used. The static_cast after it relies on this assertion.
    ASSERT_NE(dynamic_cast<HistoryCombo*>(cboHistory), nullptr);
    EXPECT_TRUE(static_cast<HistoryCombo*>(cboHistory)->Marked);
    // A placeholder asked for on a combo makes it editable, because the text is kept by the line
    // edit inside. lineEdit() is null for a combo that is not editable, hence the ASSERT. cboKind
    // had no placeholder and stays a plain list.
    ASSERT_TRUE(cboHistory->isEditable());
    EXPECT_EQ(cboHistory->lineEdit()->placeholderText(), "<all>");

    EXPECT_EQ(btnGo->text(), "&Go");
    // Two clicks must count exactly 2; a handler connected twice would give 4.
    btnGo->click();
    btnGo->click();
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(sbtClear->text(), "X");
    EXPECT_EQ(sbtClear->toolTip(), "Clear");
    sbtClear->click(); // no handler: nothing happens
    EXPECT_EQ(dtpFrom->minimumDate(), QDate(2020, 1, 1));
    EXPECT_EQ(dtpFrom->maximumDate(), QDate(2020, 12, 31));
    EXPECT_EQ(dtpFrom->displayFormat(), "dd/MM/yyyy");
    EXPECT_EQ(spnDays->minimum(), 1);
    EXPECT_EQ(spnDays->maximum(), 90);
}

TEST(LayoutFactories, TabOrderFollowsTheTreeNotTheOrderTheControlsWereMade)
{
    using namespace ui::layout;
    QWidget w;
    // Made in reverse before the tree is written: creation order would tab backwards.
    auto* edtLast = new QLineEdit(&w);
    // Made without a parent, so it joins the focus ring of w when the tree is attached, while the
    // two edits around it are in the ring already.
    auto* pair = new TwoEdits;
    auto* edtFirst = new QLineEdit(&w);
    edtLast->setObjectName("edtLast");
    edtFirst->setObjectName("edtFirst");
    QLineEdit* edtInGroup = nullptr;
    QLineEdit* edtOnPage1 = nullptr;
    QLineEdit* edtOnPage2 = nullptr;
    QCheckBox* chkAfter = nullptr;
    QPushButton* btnEnd = nullptr;

    Column{
        Form{{"First:", edtFirst}, {"Pair:", pair}},
        Group{"Group", Edit{&edtInGroup, "edtInGroup"}, "a label takes no focus"},
        Tabs{Tab{"One", Edit{&edtOnPage1, "edtOnPage1"}}, Tab{"Two", Edit{&edtOnPage2, "edtOnPage2"}}},
        Check{&chkAfter, "chkAfter", "After the tabs"},
        Row{edtLast, Button{&btnEnd, "btnEnd", "End"}},
    }
        .AttachTo(&w);

    // The tree gave its tab widget neither a name nor a pointer, so it is looked up by type; it is
    // the only one in the window.
    auto* tabs = w.findChild<QTabWidget*>();
    ASSERT_NE(tabs, nullptr);
    // The chain of controls that take Tab, from the first one (the tab bar's
    // hidden scroll buttons aside).
    QList<QWidget*> chain;
    // The walk follows the ring as TabChainFrom does but has more to leave out, since a tab widget
    // brings inner widgets of its own. The limit is 50 collected controls.
    QWidget* n = edtFirst;
    do {
        // A control with a focus proxy passes the focus on, so it is no stop of its own. isHidden
        // is used because the window is never shown: isVisible would be false for every control,
        // whereas isHidden tells which were hidden themselves. Thus the edit on the second page
        // still counts.
        if ((n->focusPolicy() & Qt::TabFocus) && !n->focusProxy() && !n->isHidden() && n != &w)
            chain << n;
        n = n->nextInFocusChain();
    } while (n != edtFirst && chain.size() < 50);
    // Ten stops in the order of the tree. The pair counts as its two edits, the tab bar comes
    // before the controls on its pages, and edtLast is ninth although it was made first.
    const QList<QWidget*> expected{edtFirst,   pair->First, pair->Second, edtInGroup, tabs->tabBar(),
                                   edtOnPage1, edtOnPage2,  chkAfter,     edtLast,    btnEnd};
    EXPECT_EQ(chain, expected);
}

TEST(LayoutContainers, NamedGroupTabsAndPagesAreMadeStoredAndFilled)
{
    using namespace ui::layout;
    QWidget w;
    QTabWidget* pcMain = nullptr;
    QWidget* tsFirst = nullptr;
    QWidget* tsEmpty = nullptr;
    QGroupBox* gbxKind = nullptr;
    QCheckBox* chkA = nullptr;
    QCheckBox* chkB = nullptr;
    QLineEdit* edtLast = nullptr;

    // Containers follow the same pattern as controls: address of the pointer, name, then caption
    // and contents. The second page passes null as its name and has no contents, yet must still be
    // made and stored.
    Column{Tabs{&pcMain, "pcMain",
                Tab{&tsFirst, "tsFirst", "First",
                    Group{&gbxKind, "gbxKind", "Kind:", Row{Check{&chkA, "chkA", "A"}, Check{&chkB, "chkB", "B"}}}},
                Tab{&tsEmpty, nullptr, "Empty"}},
           Edit{&edtLast, "edtLast"}}
        .AttachTo(&w);

    // tsEmpty is left out of this table because it has no name to compare; it is checked by itself
    // below.
    const std::pair<QWidget*, const char*> made[] = {{pcMain, "pcMain"}, {tsFirst, "tsFirst"}, {gbxKind, "gbxKind"}};
    for (const auto& [widget, name] : made) {
        ASSERT_NE(widget, nullptr) << name;
        EXPECT_EQ(widget->objectName(), QLatin1String(name));
        EXPECT_EQ(widget->window(), &w) << name;
    }
    ASSERT_NE(tsEmpty, nullptr);
    EXPECT_TRUE(tsEmpty->objectName().isEmpty()) << "no name given, none set";

    EXPECT_EQ(w.layout()->itemAt(0)->widget(), pcMain);
    ASSERT_EQ(pcMain->count(), 2);
    EXPECT_EQ(pcMain->widget(0), tsFirst);
    EXPECT_EQ(pcMain->tabText(0), "First");
    EXPECT_EQ(pcMain->widget(1), tsEmpty);
    EXPECT_EQ(pcMain->tabText(1), "Empty");
    EXPECT_EQ(tsFirst->layout()->itemAt(0)->widget(), gbxKind);
    EXPECT_EQ(gbxKind->title(), "Kind:");
    // The row is the group's layout directly, with no column round it, so the check boxes are one
    // level below the box.
    auto* row = qobject_cast<QHBoxLayout*>(gbxKind->layout());
    ASSERT_NE(row, nullptr) << "a group's only row is its layout";
    EXPECT_EQ(row->itemAt(0)->widget(), chkA);
    EXPECT_EQ(row->itemAt(1)->widget(), chkB);
    // Qt makes the widgets of a layout children of the widget that layout is set on, so the parent
    // is the group box and not the page or w.
    EXPECT_EQ(chkA->parentWidget(), gbxKind);
}

TEST(LayoutGrid, PlacesCellsInRowsWithSpansAndSkipsTheCellsARowSpanCovers)
{
    using namespace ui::layout;
    QWidget w;
    auto* edtName = new QLineEdit;
    auto* btnName = new QPushButton("...");
    auto* memNotes = new QPlainTextEdit;
    auto* edtRight = new QLineEdit;
    auto* edtBelow = new QLineEdit;
    auto* chkWide = new QCheckBox("Wide");
    // Span(2, 1, memNotes) covers two rows and one column, Span(3, chkWide) one row and three
    // columns. The notes start at row 1, column 0 and also cover row 2, column 0, so edtBelow,
    // though written first in its row, moves on to column 1.
    ui::layout::Grid{{"&Name:", edtName, btnName},
         {Span(2, 1, memNotes), edtRight},
         {edtBelow},
         {Span(3, chkWide)}}
        .Spacing(2)
        .AttachTo(&w);

    auto* grid = qobject_cast<QGridLayout*>(w.layout());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->spacing(), 2);
    // The numbers stand in the order in which getItemPosition returns them: row, column, rows
    // covered, columns covered.
    struct Cell {
        QWidget* Widget;
        int Row, Column, RowSpan, ColumnSpan;
    };
    const Cell cells[] = {
        {edtName, 0, 1, 1, 1}, {btnName, 0, 2, 1, 1}, {memNotes, 1, 0, 2, 1},
        {edtRight, 1, 1, 1, 1}, {edtBelow, 2, 1, 1, 1}, {chkWide, 3, 0, 1, 3},
    };
    for (const Cell& c : cells) {
        // indexOf gives -1 for a widget that is not in the grid. The position is read only after
        // the ASSERT, because with a bad index the four variables below would stay unset.
        const int index = grid->indexOf(c.Widget);
        ASSERT_GE(index, 0) << c.Widget->metaObject()->className();
        int row, column, rowSpan, columnSpan;
        grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        EXPECT_EQ(row, c.Row) << index;
        EXPECT_EQ(column, c.Column) << index;
        EXPECT_EQ(rowSpan, c.RowSpan) << index;
        EXPECT_EQ(columnSpan, c.ColumnSpan) << index;
    }
    // The text cell is not in the table above as no pointer to its label exists; it is fetched by
    // its position, row 0 and column 0.
    auto* label = qobject_cast<QLabel*>(grid->itemAtPosition(0, 0)->widget());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "&Name:");
    EXPECT_EQ(label->buddy(), edtName) << "a text cell labels the cell after it";
}

TEST(LayoutSplitter, HoldsItsPanesWithTheirShareOfRoomAndWrapsALayoutPane)
{
    using namespace ui::layout;
    QWidget w;
    auto* left = new QLineEdit;
    QSplitter* splMain = nullptr;
    QPlainTextEdit* memRight = nullptr;
    // The panes are given in order from top to bottom: a ready-made edit, a factory with a share
    // of the room, and a layout item.
    Splitter{&splMain, "splMain", Qt::Vertical, {left, Memo{&memRight, "memRight"}.Grow(3), Row{"in a row"}}}.AttachTo(&w);

    ASSERT_NE(splMain, nullptr);
    EXPECT_EQ(splMain->objectName(), "splMain");
    EXPECT_EQ(splMain->orientation(), Qt::Vertical);
    ASSERT_EQ(splMain->count(), 3);
    EXPECT_EQ(splMain->widget(0), left);
    EXPECT_EQ(splMain->widget(1), memRight);
    // A splitter takes the share of a pane from the stretch in its size policy, in the splitter's
    // own direction. So Grow(3) in a vertical splitter shows up as vertical stretch.
    EXPECT_EQ(memRight->sizePolicy().verticalStretch(), 3);
    // QSplitter holds widgets, not layouts, so the row gets a plain widget of its own, whose
    // layout it becomes.
    ASSERT_NE(qobject_cast<QHBoxLayout*>(splMain->widget(2)->layout()), nullptr);
    EXPECT_EQ(splMain->window(), &w);

    // The short form leaves out pointer and name. The splitter must then be made without an object
    // name.
    QWidget bare;
    Splitter{Qt::Horizontal, {new QLineEdit}}.AttachTo(&bare);
    ASSERT_NE(bare.findChild<QSplitter*>(), nullptr);
    EXPECT_TRUE(bare.findChild<QSplitter*>()->objectName().isEmpty());
}

TEST(LayoutAddTo, PutsTheTreeIntoAPanelLayoutAtTheIndexWithItsShare)
{
    using namespace ui::layout;
    QWidget panel;
    auto* row = new QHBoxLayout(&panel);
    auto* first = new QLineEdit;
    auto* last = new QLineEdit;
    row->addWidget(first);
    row->addWidget(last);
    QLineEdit* edtMiddle = nullptr;
    QCheckBox* chkEnd = nullptr;

    // With index 1 the edit goes between first and last. The next call gives no index and appends,
    // so the order becomes first, edtMiddle, last, row.
    Edit{&edtMiddle, "edtMiddle"}.Grow(2).AddTo(row, 1);
    Row{Space(12), Check{&chkEnd, "chkEnd", "End"}}.AddTo(row);

    ASSERT_EQ(row->count(), 4);
    EXPECT_EQ(row->itemAt(0)->widget(), first);
    EXPECT_EQ(row->itemAt(1)->widget(), edtMiddle) << "a widget goes in as itself";
    // Grow(2) has to be set as the stretch of index 1, where the edit went in, and not at the end
    // of the layout.
    EXPECT_EQ(row->stretch(1), 2);
    EXPECT_EQ(row->itemAt(2)->widget(), last);
    // A layout item is nested as a layout, without a widget round it. Its item 0 is the space of
    // 12, so the check box is item 1.
    auto* added = qobject_cast<QHBoxLayout*>(row->itemAt(3)->layout());
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->itemAt(1)->widget(), chkEnd);
    // The panel layout already has a widget, so both the edit and the check box inside the nested
    // row become children of the panel at once.
    EXPECT_EQ(edtMiddle->parentWidget(), &panel);
    EXPECT_EQ(chkEnd->parentWidget(), &panel);
}

TEST(LayoutPanel, LaysOutANamedWidgetOfItsOwnWhoseControlsKeepTheirPlaceInTheTabOrder)
{
    using namespace ui::layout;
    QWidget w;
    auto* edtAfter = new QLineEdit(&w); // made first: creation order would tab to it first
    QWidget* pnlTop = nullptr;
    QLineEdit* edtInPanel = nullptr;
    QPushButton* btnInBar = nullptr;
    QLineEdit* edtBefore = nullptr;

    // The first panel holds one layout item and the second one widget, which are laid out
    // differently. The second passes null as its pointer: it is made and named but not stored, so
    // the test finds it by name.
    Column{Edit{&edtBefore, "edtBefore"},
           Panel{&pnlTop, "pnlTop", Row{"Page:", Edit{&edtInPanel, "edtInPanel"}, Stretch()}}
               .Setup([](QWidget& p) { p.setMinimumHeight(20); })
               .Margins(3),
           Panel{nullptr, "pnlButtons", Button{&btnInBar, "btnInBar", "Go"}}.Grow(2),
           edtAfter}
        .AttachTo(&w);

    ASSERT_NE(pnlTop, nullptr);
    EXPECT_EQ(pnlTop->objectName(), "pnlTop");
    EXPECT_EQ(pnlTop->minimumHeight(), 20);
    auto* row = qobject_cast<QHBoxLayout*>(pnlTop->layout());
    ASSERT_NE(row, nullptr) << "a panel's one layout item is its layout";
    // The margins given to the panel end up on the row, because the row is the panel's layout. All
    // four sides get 3.
    EXPECT_EQ(row->contentsMargins(), QMargins(3, 3, 3, 3));
    ASSERT_EQ(row->count(), 3);
    EXPECT_EQ(qobject_cast<QLabel*>(row->itemAt(0)->widget())->text(), "Page:");
    EXPECT_EQ(row->itemAt(1)->widget(), edtInPanel);
    EXPECT_EQ(edtInPanel->parentWidget(), pnlTop);

    auto* top = qobject_cast<QVBoxLayout*>(w.layout());
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->itemAt(1)->widget(), pnlTop) << "the panel goes in as a widget";
    QWidget* bar = w.findChild<QWidget*>("pnlButtons");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(top->itemAt(2)->widget(), bar);
    // The share of a panel is kept by the column around it, at the panel's index, and not by the
    // panel's own layout.
    EXPECT_EQ(top->stretch(2), 2);
    EXPECT_EQ(btnInBar->parentWidget(), bar);
    ASSERT_NE(qobject_cast<QVBoxLayout*>(bar->layout()), nullptr) << "a lone widget goes into a column";

    // The controls inside the panels come at the place of their panel in the tree, and edtAfter
    // comes last although it was made first.
    EXPECT_EQ(TabChainFrom(edtBefore), (QList<QWidget*>{edtBefore, edtInPanel, btnInBar, edtAfter}));
}

TEST(LayoutFactories, TheDefaultButtonTakesEnterAndAPasswordEditHidesWhatIsTyped)
{
    using namespace ui::layout;
    // A real QDialog is needed here, as it is the dialog that turns Return in a field into a click
    // on its default button.
    QDialog dialog;
    QLineEdit* edtName = nullptr;
    QLineEdit* edtPassword = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
    int oks = 0;
    int cancels = 0;
    Column{Form{{"Name", Edit{&edtName, "edtName"}}, {"Password", Edit{&edtPassword, "edtPassword"}.Password()}},
           Row{Stretch(), Button{&btnOk, "btnOk", "OK", [&oks] { ++oks; }}.Default(),
               Button{&btnCancel, "btnCancel", "Cancel", [&cancels] { ++cancels; }}}}
        .AttachTo(&dialog);
    EXPECT_EQ(edtPassword->echoMode(), QLineEdit::Password);
    EXPECT_EQ(edtName->echoMode(), QLineEdit::Normal);
    EXPECT_TRUE(btnOk->isDefault());
    EXPECT_FALSE(btnCancel->isDefault());

    // QDialog clicks the default button on Return only if that button is visible, so the dialog
    // must be shown first. show() returns at once, and the handlers merely count, so the dialog
    // stays open.
    dialog.show();
    QTest::keyClick(edtPassword, Qt::Key_Return);
    EXPECT_EQ(oks, 1);
    EXPECT_EQ(cancels, 0);
}

TEST(LayoutFlow, PutsItsItemsOnWrappingLinesAndKeepsACaptionWithItsCombo)
{
    using namespace ui::layout;
    QWidget w;
    QLineEdit* edtFirst = nullptr;
    QComboBox* cboStatus = nullptr;
    QCheckBox* chkLast = nullptr;
    // Four items are written, but a flow has no spare room to hand out and leaves the stretch out,
    // so three arrive. The row keeps its caption and combo together as one item when lines break.
    Flow{Edit{&edtFirst, "edtFirst"}, Row{"Status: ", Combo{&cboStatus, "cboStatus"}}, Stretch(),
         Check{&chkLast, "chkLast", "Active"}}
        .Spacing(9)
        .AttachTo(&w);

    auto* flow = dynamic_cast<ui::FlowLayout*>(w.layout());
    ASSERT_NE(flow, nullptr);
    ASSERT_EQ(flow->count(), 3) << "a stretch takes no place in a flow";
    EXPECT_EQ(flow->itemAt(0)->widget(), edtFirst);
    QWidget* pair = flow->itemAt(1)->widget();
    ASSERT_NE(pair, nullptr) << "a layout item goes in whole, on a widget of its own";
    EXPECT_EQ(cboStatus->parentWidget(), pair);
    // The widget made for the row must add no margin, or the pair would stand off from the items
    // beside it.
    EXPECT_EQ(pair->layout()->contentsMargins(), QMargins(0, 0, 0, 0));
    EXPECT_EQ(flow->itemAt(2)->widget(), chkLast);

    // Narrow, the items go on to further lines; wide, they share one.
    EXPECT_GT(flow->heightForWidth(edtFirst->sizeHint().width() + 1), flow->heightForWidth(2000));

    EXPECT_EQ(TabChainFrom(edtFirst), (QList<QWidget*>{edtFirst, cboStatus, chkLast}));
}

TEST(LayoutScroll, HoldsItsItemsOnAPageThatFollowsTheAreasWidth)
{
    using namespace ui::layout;
    QWidget w;
    QScrollArea* sbxDetails = nullptr;
    QLineEdit* edtName = nullptr;
    // The scroll area holds one widget, its page. A form is a layout, so a page is made for it and
    // the form becomes that page's layout.
    Column{Scroll{&sbxDetails, "sbxDetails", Form{{"Name:", Edit{&edtName, "edtName"}}}}.Grow(1)}.AttachTo(&w);

    ASSERT_NE(sbxDetails, nullptr);
    EXPECT_EQ(sbxDetails->objectName(), "sbxDetails");
    // With this property set, Qt resizes the page along with the visible area instead of keeping
    // the page at its own size.
    EXPECT_TRUE(sbxDetails->widgetResizable());
    ASSERT_NE(sbxDetails->widget(), nullptr);
    EXPECT_NE(qobject_cast<QFormLayout*>(sbxDetails->widget()->layout()), nullptr) << "the one layout item is the page's layout";
    EXPECT_TRUE(sbxDetails->widget()->isAncestorOf(edtName));
    // Grow(1) on the scroll area is stored as the stretch of its place in the outer column.
    EXPECT_EQ(qobject_cast<QVBoxLayout*>(w.layout())->stretch(0), 1);

    QWidget v;
    QScrollArea* sbxPanel = nullptr;
    QWidget* pnlInside = nullptr;
    // Here the one item is a widget, so it can serve as the page and no further widget is put
    // between it and the area.
    Column{Scroll{&sbxPanel, "sbxPanel", Panel{&pnlInside, "pnlInside", Edit{static_cast<QLineEdit**>(nullptr), "edtIn"}}}}
        .AttachTo(&v);
    EXPECT_EQ(sbxPanel->widget(), pnlInside) << "a lone widget is the page itself";
}

TEST(LayoutFactories, AButtonBoundToAnActionRunsItAndFollowsItsState)
{
    using namespace ui::layout;
    QWidget w;
    // The actions are children of w, so they live as long as the buttons that follow them.
    auto* actEdit = new QAction(QStringLiteral("&Edit"), &w);
    auto* actBold = new QAction(QStringLiteral("Bold"), &w);
    actBold->setCheckable(true);
    int edits = 0;
    QObject::connect(actEdit, &QAction::triggered, [&edits] { ++edits; });
    QPushButton* btnEdit = nullptr;
    QPushButton* btnBold = nullptr;
    QToolButton* spbEdit = nullptr;
    // A factory given an action in place of a caption and handler takes its text and state from
    // it. actEdit is bound to two buttons at once.
    Row{Button{&btnEdit, "btnEdit", actEdit}, Button{&btnBold, "btnBold", actBold}, ToolButton{&spbEdit, "spbEdit", actEdit}}
        .AttachTo(&w);

    EXPECT_EQ(btnEdit->text(), "&Edit");
    // A tool button has this link built into Qt. QPushButton has no default action, so its text,
    // enabled state and check mark are each checked below.
    EXPECT_EQ(spbEdit->defaultAction(), actEdit);
    btnEdit->click();
    spbEdit->click();
    // Each click must trigger the action once, which makes 2 for the two buttons.
    EXPECT_EQ(edits, 2);

    // The action changes after the tree was built, so reading its values once during the build
    // would not be enough to pass.
    actEdit->setEnabled(false);
    actEdit->setText(QStringLiteral("&Change"));
    EXPECT_FALSE(btnEdit->isEnabled());
    EXPECT_EQ(btnEdit->text(), "&Change");
    EXPECT_FALSE(spbEdit->isEnabled());

    EXPECT_TRUE(btnBold->isCheckable());
    // The link is checked both ways: a click on the button checks the action, and clearing the
    // action clears the button.
    btnBold->click();
    EXPECT_TRUE(actBold->isChecked());
    EXPECT_TRUE(btnBold->isChecked());
    actBold->setChecked(false);
    EXPECT_FALSE(btnBold->isChecked());
}

} // namespace

namespace {

TEST(LayoutCaptions, AnAmpersandBeforeASpaceOrAtTheEndIsTheCharacterOthersMarkTheMnemonic)
{
    // Pairs of text as written and as Caption returns it. A doubled ampersand is the way Qt shows
    // one as a character, so existing pairs stay as they are. In "A &&& B" the first two already
    // form a pair and the third stands before a space, so it alone is doubled, giving four.
    const struct {
        const char* Written;
        const char* Shown;
    } cases[] = {
        {"Rating & Rounding Options", "Rating && Rounding Options"},
        {"Transaction Date & Time:", "Transaction Date && Time:"},
        {"&Line No:", "&Line No:"},
        {"Tariffs && Renewals", "Tariffs && Renewals"},
        {"Save &", "Save &&"},
        {"No mnemonic", "No mnemonic"},
        {"A &&& B", "A &&&& B"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui::layout::Caption(QString::fromUtf8(c.Written)), QString::fromUtf8(c.Shown)) << c.Written;
}

TEST(LayoutCaptions, LabelsWithABuddyGroupsAndTabsShowALiteralAmpersandAndKeepTheirMnemonics)
{
    QWidget w;
    QLineEdit *edtDate = nullptr, *edtLine = nullptr, *edtOther = nullptr;
    QLabel* lblDate = nullptr;
    QGroupBox* gbx = nullptr;
    QTabWidget* tabs = nullptr;
    using namespace ui::layout;
    // Runs the same rule through the tree: a label factory with a field after it, a text caption
    // in a form, a group title and a tab title. The last row has text without a buddy for
    // contrast.
    Column{Tabs{&tabs, "tabs",
                Tab{"Tariffs & Renewals",
                    Group{&gbx, "gbx", "Rating & Rounding Options",
                          Form{{Label{&lblDate, "lblDate", "Transaction Date & Time:"}, Edit{&edtDate, "edtDate"}},
                               {"*&Line No:", Edit{&edtLine, "edtLine"}}}},
                    Row{"Sims & lines", Edit{&edtOther, "edtOther"}}}}}
        .AttachTo(&w);
    EXPECT_EQ(lblDate->text(), QStringLiteral("Transaction Date && Time:"));
    EXPECT_EQ(lblDate->buddy(), edtDate);
    // Qt takes the character after a single ampersand as the shortcut key, so an undoubled "& "
    // would claim the space.
    EXPECT_TRUE(QKeySequence::mnemonic(lblDate->text()).isEmpty()) << "no Alt+Space";
    QLabel* lblLine = nullptr;
    // This label was made from text and has no name, so it is recognised by the edit it is the
    // buddy of.
    for (QLabel* l : w.findChildren<QLabel*>())
        if (l->buddy() == edtLine)
            lblLine = l;
    ASSERT_NE(lblLine, nullptr);
    // The ampersand stands before a letter and not at the start of the text, and must still give
    // Alt+L.
    EXPECT_EQ(QKeySequence::mnemonic(lblLine->text()), QKeySequence(Qt::ALT | Qt::Key_L));
    EXPECT_EQ(gbx->title(), QStringLiteral("Rating && Rounding Options"));
    EXPECT_TRUE(QKeySequence::mnemonic(gbx->title()).isEmpty());
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Tariffs && Renewals"));
    // A label without a buddy shows "&" as it stands: it is left as written.
    QLabel* plain = nullptr;
    for (QLabel* l : w.findChildren<QLabel*>())
        if (l->text().startsWith(QStringLiteral("Sims")))
            plain = l;
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->text(), QStringLiteral("Sims & lines"));
}

} // namespace
