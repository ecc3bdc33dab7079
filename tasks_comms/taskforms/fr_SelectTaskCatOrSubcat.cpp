/*
 * Lets the user pick a task category or sub-category from a nested menu that opens in place of a
 * combo box's list. Opening the combo box runs DropDown, which gets the menu from Menu, and that
 * builds it only while FMenuBuilt is false. A click handler then turns the menu item into an ID
 * and a caption, and Choose stores them. The ID has meaning only together with FIsSubCat, which
 * tells whether it belongs to a category or a sub-category.
 */
#include "fr_SelectTaskCatOrSubcat.h"
#include "core/lists/un_IDStringList.h"
#include "platform/ui/ui_Layout.h"
#include "shell/lookups/un_LookupMembers.h"
#include "shell/lookups/un_TaskSubCategories.h"
#include "platform/ui/ui_Boundary.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QLabel>
#include <QMenu>

namespace {

const QString AllText = QStringLiteral("<all>");

// A drop-down whose list is replaced by the frame's menu.
class TMenuComboBox : public QComboBox {
public:
    std::function<void()> OnDropDown;
    // The base method is not called, so the combo box's own list stays closed.
    void showPopup() override
    {
        if (OnDropDown)
            OnDropDown();
    }
};

} // namespace

TfrSelectTaskCatOrSubcat::TfrSelectTaskCatOrSubcat(QWidget* AOwner) : TfrBasic(AOwner)
{
    setObjectName(QStringLiteral("frSelectTaskCatOrSubcat"));
    using namespace ui::layout;
    TMenuComboBox* combo = nullptr;
    Row{Label{&lblCatSubcat, "lblCatSubcat", "Cat / Subcat: "}, Combo<TMenuComboBox>{&combo, "cbxSubCat"}.Grow(1)}
        .Margins(0)
        .AttachTo(this);
    cbxSubCat = combo;
    // The only item in the combo box; Choose rewrites its text instead of adding more. It matches
    // the initial ID of -1.
    cbxSubCat->addItem(AllText + QStringLiteral("/") + AllText);
    combo->OnDropDown = [this] { DropDown(); };
    FMenu = new QMenu(this);
    FMenu->setObjectName(QStringLiteral("pmCatSubcat"));
}

void TfrSelectTaskCatOrSubcat::SetIncludeAllSubcatItem(bool Value)
{
    // Only a real change discards the built menu, and the current choice stays as it is.
    if (Value != FIncludeAllSubcatItem)
        FMenuBuilt = false;
    FIncludeAllSubcatItem = Value;
}

QMenu* TfrSelectTaskCatOrSubcat::Menu()
{
    if (!FMenuBuilt)
        BuildMenu();
    return FMenu;
}

void TfrSelectTaskCatOrSubcat::DropDown()
{
    Menu()->popup(cbxSubCat->mapToGlobal(QPoint(0, cbxSubCat->height())));
}

void TfrSelectTaskCatOrSubcat::BuildMenu()
{
    FMenu->clear();
    // Null on the first build, where the delete does nothing.
    delete FGroup;
    FGroup = new QActionGroup(this);
    // Stores the ID in the item and puts it in the one group shared by all levels, so a tick in
    // one sub-menu clears a tick in another.
    const auto radio = [this](QAction* Item, int ID) {
        Item->setData(ID);
        Item->setCheckable(true);
        FGroup->addAction(Item);
    };
    QAction* all = FMenu->addAction(AllText);
    radio(all, -1);
    ui::Connect(all, &QAction::triggered, this, [this, all] { CategoryClicked(all); });

    TOrvoTaskCategories categories;
    categories.SetSearchText(QStringLiteral("%"));
    TOrvoIDStringList categoryList;
    categories.GetEntities(categoryList);
    for (int i = 0; i < categoryList.Count(); ++i) {
        const int categoryID = categoryList.GetObjectID(i);
        const QString caption = categoryList.GetDescriptionValue(i);
        QMenu* sub = FMenu->addMenu(caption);
        QAction* categoryItem = sub->menuAction();
        radio(categoryItem, categoryID);
        ui::Connect(categoryItem, &QAction::triggered, this, [this, categoryItem] { CategoryClicked(categoryItem); });
        if (FIncludeAllSubcatItem) {
            QAction* subAll = sub->addAction(AllText);
            // The -1 is not used as the choice here: SubCategoryClicked takes the category's ID
            // for this item.
            radio(subAll, -1);
            // The caption and ID are captured by value because the handler runs long after this
            // loop has ended.
            ui::Connect(subAll, &QAction::triggered, this,
                        [this, caption, categoryID, subAll] { SubCategoryClicked(caption, categoryID, subAll, true); });
        }
        TOrvoTaskSubCategories subCategories;
        subCategories.SetCategoryID(categoryID);
        subCategories.SetSearchText(QStringLiteral("%"));
        subCategories.SetViewSystemUse(true);
        subCategories.SetDeprecatedFilter(TDeprecatedTaskSubCatInclusionLevel::dtscNonDeprecatedAndWithActiveTasks);
        TOrvoIDStringList subList;
        subCategories.GetEntities(subList);
        for (int j = 0; j < subList.Count(); ++j) {
            QAction* item = sub->addAction(subList.GetDescriptionValue(j));
            radio(item, subList.GetObjectID(j));
            ui::Connect(item, &QAction::triggered, this,
                        [this, caption, categoryID, item] { SubCategoryClicked(caption, categoryID, item, false); });
        }
    }
    // Set last, so if loading the lists throws, the next call starts again from an emptied menu.
    FMenuBuilt = true;
}

void TfrSelectTaskCatOrSubcat::CategoryClicked(QAction* Item)
{
    const int id = Item->data().toInt();
    if (id == FID && !FIsSubCat)
        return;
    Choose(Item->text() + QStringLiteral(" / ") + AllText, id, false);
}

// An "<all>" item stands for its whole category. Under category 3 it gives ID 3 with FIsSubCat
// false, the same result as CategoryClicked for that category; sub-category 12 gives ID 12 with
// FIsSubCat true.
void TfrSelectTaskCatOrSubcat::SubCategoryClicked(const QString& CategoryCaption, int CategoryID, QAction* Item, bool IsAllItem)
{
    const int id = IsAllItem ? CategoryID : Item->data().toInt();
    // Both parts are compared because a category and a sub-category may share a number. With
    // category 7 chosen, clicking sub-category 7 matches the ID but not the kind, so the choice
    // still changes.
    if (id == FID && FIsSubCat == !IsAllItem)
        return;
    Choose(CategoryCaption + QStringLiteral(" / ") + Item->text(), id, !IsAllItem);
}

void TfrSelectTaskCatOrSubcat::Choose(const QString& Text, int ID, bool IsSubCat)
{
    cbxSubCat->setItemText(0, Text);
    cbxSubCat->setCurrentIndex(0);
    FID = ID;
    FIsSubCat = IsSubCat;
}
