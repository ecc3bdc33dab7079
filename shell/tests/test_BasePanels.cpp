// The panels the base windows lay out for their descendants: the search row
// of a list window, the grid's page, and the tree view's panes, with the
// names, captions, order and shares descendants and users rely on.
#include "shell/base/fm_DBSearchable.h"
#include "shell/trees/fm_BasicTreeView.h"
#include "platform/ui/ui_DataGrid.h"
#include "platform/ui/ui_GridTree.h"
#include "platform/ui/ui_Layout.h"

#include <QApplication>
#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QSplitter>
#include <QTabWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// A list window that is never completed: only what the constructors lay out.
class TBasePanelsList : public TfmDBSearchable {
public:
    TfmDBSearchableDef GetDefinition() const override { return {}; }
    std::vector<TDBGridColumn> GetGridColumns() const override { return {}; }
};

// A list window with a second list beside its grid, as the user windows have.
class TBasePanelsSplitList : public TBasePanelsList {
public:
    TBasePanelsSplitList()
    {
        using namespace ui::layout;
        SetGridPage(ui::layout::Splitter{&splList, "splList", Qt::Horizontal, {dbgView, Widget{&tvSide, "tvSide"}}});
    }
    QSplitter* splList = nullptr;
    QTreeWidget* tvSide = nullptr;

protected:
    void AfterConstruction() override {} // shown for its layout only: nothing to query
};

// The next control the Tab key reaches from From (the inner parts of a
// compound control do not count).
QWidget* BasePanelsNextTabStop(QWidget* From)
{
    for (QWidget* n = From->nextInFocusChain(); n && n != From; n = n->nextInFocusChain())
        if ((n->focusPolicy() & Qt::TabFocus) && !From->isAncestorOf(n) && n->isEnabled())
            return n;
    return nullptr;
}

TEST(BasePanels, TheSearchRowKeepsItsControlsInOrderDirectlyInThePanelRow)
{
    TBasePanelsList f;
    QHBoxLayout* row = f.SecondaryLayout();
    ASSERT_NE(row, nullptr);
    ASSERT_GE(row->count(), 5);
    // The user-group window places its clear button by the search text's index in this row.
    const QWidget* inOrder[] = {f.lblSearch, f.cboSearchText, f.lblSearchInField, f.cboSearchColumns};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(row->itemAt(i)->widget(), inOrder[i]) << "item " << i;
        EXPECT_EQ(inOrder[i]->parentWidget(), f.pnlSecondary) << "item " << i;
    }
    EXPECT_NE(row->itemAt(4)->spacerItem(), nullptr) << "the row ends in a stretch";
    EXPECT_EQ(row->stretch(4), 0) << "a descendant's filters that grow take the room from it";

    struct LabelCase {
        QLabel* Label;
        const char* Text;
        QWidget* Buddy;
    } labels[] = {{f.lblSearch, "&Search:", f.cboSearchText}, {f.lblSearchInField, "in fiel&d:", f.cboSearchColumns}};
    for (const LabelCase& l : labels) {
        EXPECT_EQ(l.Label->text(), QString::fromUtf8(l.Text));
        EXPECT_EQ(l.Label->buddy(), l.Buddy) << l.Text;
    }

    struct ComboCase {
        QComboBox* Combo;
        const char* Name;
        const char* Hint;
        int MinWidth;
        bool Editable;
    } combos[] = {{f.cboSearchText, "cboSearchText", "", 200, true},
                  {f.cboSearchColumns, "cboSearchColumns", "List of fields to search on", 150, false}};
    for (const ComboCase& c : combos) {
        EXPECT_EQ(c.Combo->objectName(), QString::fromLatin1(c.Name));
        EXPECT_EQ(c.Combo->toolTip(), QString::fromUtf8(c.Hint)) << c.Name;
        EXPECT_EQ(c.Combo->minimumWidth(), c.MinWidth) << c.Name;
        EXPECT_EQ(c.Combo->isEditable(), c.Editable) << c.Name;
    }
    EXPECT_EQ(f.cboSearchText->insertPolicy(), QComboBox::NoInsert) << "the window keeps the history, not Enter";

    EXPECT_EQ(BasePanelsNextTabStop(f.cboSearchText), f.cboSearchColumns);
}

TEST(BasePanels, TheGridPageHoldsOnlyTheReadOnlyGridAndTakesTheSpareRoom)
{
    TBasePanelsList f;
    ASSERT_NE(f.pcDBSearchable, nullptr);
    EXPECT_EQ(f.pcDBSearchable->objectName(), QStringLiteral("pcDBSearchable"));
    const int at = f.MainLayout()->indexOf(f.pcDBSearchable);
    ASSERT_GE(at, 0);
    EXPECT_EQ(f.MainLayout()->stretch(at), 1);
    EXPECT_TRUE(f.pcDBSearchable->tabBarAutoHide());
    ASSERT_EQ(f.pcDBSearchable->count(), 1);
    EXPECT_EQ(f.pcDBSearchable->widget(0), f.tsDBGrid);
    EXPECT_EQ(f.pcDBSearchable->tabText(0), QString());

    // Descendants take the grid out of this layout to lay the page out again.
    auto* page = qobject_cast<QVBoxLayout*>(f.tsDBGrid->layout());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->contentsMargins(), QMargins(0, 0, 0, 0));
    ASSERT_EQ(page->count(), 1);
    EXPECT_EQ(page->itemAt(0)->widget(), f.dbgView);

    EXPECT_EQ(f.dbgView->objectName(), QStringLiteral("dbgView"));
    EXPECT_TRUE(f.dbgView->MultiSelect());
    EXPECT_EQ(f.dbgView->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_TRUE(f.dbgView->tabKeyNavigation());
    EXPECT_EQ(f.dbgView->focusPolicy(), Qt::ClickFocus) << "Tab goes from the search to the panels, not into the grid";
}

TEST(BasePanels, AGridMovedIntoASplitterStartsWithItsNaturalShare)
{
    TBasePanelsSplitList f;
    f.resize(800, 400);
    f.show();
    QApplication::processEvents();
    const QList<int> sizes = f.splList->sizes();
    ASSERT_EQ(sizes.size(), 2);
    EXPECT_GT(sizes[0], 0);
    EXPECT_LE(std::abs(sizes[0] - sizes[1]), 4) << "the grid and the list share alike: " << sizes[0] << " / " << sizes[1];
}

TEST(BasePanels, TheTreeViewHasTheTitledTreeLeftAndAnEmptyClientThatTakesTheRoom)
{
    TfmBasicTreeView f;
    struct NamedCase {
        QWidget* Widget;
        const char* Name;
    } named[] = {{f.Splitter1, "Splitter1"},
                 {f.pnlTreeView, "pnlTreeView"},
                 {f.pnlTreeViewTitle, "pnlTreeViewTitle"},
                 {f.ElXTreeLeft, "ElXTreeLeft"},
                 {f.pnlClient, "pnlClient"}};
    for (const NamedCase& n : named) {
        ASSERT_NE(n.Widget, nullptr) << n.Name;
        EXPECT_EQ(n.Widget->objectName(), QString::fromLatin1(n.Name));
        EXPECT_EQ(n.Widget->window(), &f) << n.Name;
    }

    const int at = f.MainLayout()->indexOf(f.Splitter1);
    ASSERT_GE(at, 0);
    EXPECT_EQ(f.MainLayout()->stretch(at), 1);
    EXPECT_EQ(f.Splitter1->orientation(), Qt::Horizontal);
    EXPECT_FALSE(f.Splitter1->childrenCollapsible());
    ASSERT_EQ(f.Splitter1->count(), 2);
    EXPECT_EQ(f.Splitter1->widget(0), f.pnlTreeView);
    EXPECT_EQ(f.Splitter1->widget(1), f.pnlClient);
    EXPECT_EQ(f.pnlTreeView->sizePolicy().horizontalStretch(), 0) << "the tree keeps its width";
    EXPECT_EQ(f.pnlClient->sizePolicy().horizontalStretch(), 1);
    EXPECT_EQ(f.pnlClient->layout(), nullptr) << "the descendant lays out the client area";

    auto* tree = qobject_cast<QVBoxLayout*>(f.pnlTreeView->layout());
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->contentsMargins(), QMargins(0, 0, 0, 0));
    EXPECT_EQ(tree->spacing(), 0);
    ASSERT_EQ(tree->count(), 2);
    EXPECT_EQ(tree->itemAt(0)->widget(), f.pnlTreeViewTitle);
    EXPECT_EQ(tree->itemAt(1)->widget(), f.ElXTreeLeft);
    EXPECT_EQ(tree->stretch(1), 1);
    EXPECT_EQ(f.pnlTreeViewTitle->alignment(), Qt::AlignCenter);
    EXPECT_EQ(f.pnlTreeViewTitle->textFormat(), Qt::PlainText) << "a title is shown as written";
}

} // namespace
