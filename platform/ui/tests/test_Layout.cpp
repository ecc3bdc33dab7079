/*
 * Checks that nested layout descriptions turn into the real Qt widgets and layouts. One test
 * attaches a full description to a window and walks the result by position, casting each item to
 * the type it should have. The other builds a layout without a window and adds it to an existing
 * one. Both end on ownership: once attached, the widgets made with new belong to the window, which
 * deletes them.
 */
#include "platform/ui/ui_Layout.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

using namespace ui::layout;

TEST(Layout, BuildsTheDescribedWidgetTree)
{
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

    // The four entries become the four items of the top layout in this order, and the checks below
    // rely on these positions.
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
    ASSERT_EQ(top->count(), 4);
    EXPECT_EQ(top->contentsMargins(), QMargins(0, 0, 0, 0));

    auto* group = qobject_cast<QGroupBox*>(top->itemAt(0)->widget());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->title(), "Details");
    auto* form = qobject_cast<QFormLayout*>(group->layout());
    ASSERT_NE(form, nullptr);
    ASSERT_EQ(form->rowCount(), 3);
    auto* lblName = qobject_cast<QLabel*>(form->itemAt(0, QFormLayout::LabelRole)->widget());
    ASSERT_NE(lblName, nullptr);
    EXPECT_EQ(lblName->text(), "&Name:");
    // The '&' shortcut of a label works only through its buddy, so the label must point at the
    // field beside it.
    EXPECT_EQ(lblName->buddy(), edtName);
    EXPECT_EQ(form->itemAt(0, QFormLayout::FieldRole)->widget(), edtName);
    // A Row in a form is a nested layout, not a widget, so the item is read through layout().
    auto* codeRow = qobject_cast<QHBoxLayout*>(form->itemAt(1, QFormLayout::FieldRole)->layout());
    ASSERT_NE(codeRow, nullptr);
    EXPECT_EQ(codeRow->itemAt(0)->widget(), edtCode);
    EXPECT_EQ(codeRow->itemAt(1)->widget(), btnCode);
    // With several widgets in the row, the label's buddy is the first one.
    EXPECT_EQ(qobject_cast<QLabel*>(form->itemAt(1, QFormLayout::LabelRole)->widget())->buddy(), edtCode);
    // An entry without a label spans both columns.
    EXPECT_EQ(form->itemAt(2, QFormLayout::SpanningRole)->widget(), chkActive);

    // A tab widget passed in is filled and placed itself; without one, as in the third entry, a
    // new one is made.
    EXPECT_EQ(top->itemAt(1)->widget(), pcMain);
    ASSERT_EQ(pcMain->count(), 2);
    EXPECT_EQ(pcMain->tabText(0), "General");
    EXPECT_EQ(pcMain->tabText(1), "Other");
    auto* general = qobject_cast<QVBoxLayout*>(pcMain->widget(0)->layout());
    ASSERT_NE(general, nullptr);
    ASSERT_EQ(general->count(), 3);
    EXPECT_EQ(qobject_cast<QLabel*>(general->itemAt(0)->widget())->text(), "Note");
    // Space is fixed and runs along the column, so its 10 shows as height.
    ASSERT_NE(general->itemAt(1)->spacerItem(), nullptr);
    EXPECT_EQ(general->itemAt(1)->spacerItem()->sizeHint().height(), 10);
    EXPECT_EQ(general->itemAt(2)->widget(), edtNote);
    auto* otherForm = qobject_cast<QFormLayout*>(pcMain->widget(1)->layout());
    ASSERT_NE(otherForm, nullptr);
    EXPECT_EQ(otherForm->itemAt(0, QFormLayout::FieldRole)->widget(), edtOther);

    auto* newTabs = qobject_cast<QTabWidget*>(top->itemAt(2)->widget());
    ASSERT_NE(newTabs, nullptr);
    EXPECT_NE(newTabs, pcMain);
    EXPECT_EQ(newTabs->tabText(0), "Only");
    EXPECT_EQ(newTabs->widget(0)->layout()->itemAt(0)->widget(), grpOwn);
    // A group box passed in keeps its own title, so the string after it becomes a label inside.
    EXPECT_EQ(grpOwn->title(), "Own group");
    EXPECT_EQ(qobject_cast<QLabel*>(grpOwn->layout()->itemAt(0)->widget())->text(), "inside");

    auto* buttons = qobject_cast<QHBoxLayout*>(top->itemAt(3)->layout());
    ASSERT_NE(buttons, nullptr);
    ASSERT_NE(buttons->itemAt(0)->spacerItem(), nullptr);
    // The stretch factor is kept by the box layout, not by the spacer item.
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
    QWidget w;
    auto* outer = new QVBoxLayout(&w);
    auto* edt = new QLineEdit;
    // The layout has no window yet; addLayout below puts it under w and gives the line edit its
    // parent.
    QLayout* built = Form{{"A:", edt}}.Spacing(3).Build();
    outer->addLayout(built);
    ASSERT_NE(qobject_cast<QFormLayout*>(built), nullptr);
    EXPECT_EQ(built->spacing(), 3);
    EXPECT_EQ(edt->window(), &w);

    QWidget single;
    Item(new QLineEdit).AttachTo(&single); // one widget goes into a column
    ASSERT_NE(qobject_cast<QVBoxLayout*>(single.layout()), nullptr);
    EXPECT_EQ(single.layout()->count(), 1);
}

} // namespace
