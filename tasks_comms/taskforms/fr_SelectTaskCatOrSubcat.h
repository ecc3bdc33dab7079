#pragma once
// "Cat / Subcat: ": a drop-down that offers a menu of task categories, each
// with its sub-categories, instead of a list; the choice is a category, a
// sub-category or "<all>" (ID -1). A filter for task lists.
#include "shell/base/fr_basic.h"

class QAction;
class QActionGroup;
class QComboBox;
class QLabel;
class QMenu;

class TfrSelectTaskCatOrSubcat : public TfrBasic {
    Q_OBJECT
public:
    explicit TfrSelectTaskCatOrSubcat(QWidget* AOwner = nullptr);

    // The chosen category or sub-category; -1 for all.
    int GetID() const { return FID; }
    bool GetIsSubCat() const { return FIsSubCat; }
    bool GetIncludeAllSubcatItem() const { return FIncludeAllSubcatItem; }
    // Each category's sub-menu then starts with "<all>"; the menu is rebuilt
    // on the next drop-down.
    void SetIncludeAllSubcatItem(bool Value);

    // Builds the menu when it is not built yet and shows it below the list.
    void DropDown();
    // The menu as last built (built on first use).
    QMenu* Menu();

    QLabel* lblCatSubcat = nullptr;
    QComboBox* cbxSubCat = nullptr;

private:
    void BuildMenu();
    void CategoryClicked(QAction* Item);
    void SubCategoryClicked(const QString& CategoryCaption, int CategoryID, QAction* Item, bool IsAllItem);
    void Choose(const QString& Text, int ID, bool IsSubCat);

    QMenu* FMenu = nullptr;
    QActionGroup* FGroup = nullptr;
    int FID = -1;
    bool FIsSubCat = false;
    bool FIncludeAllSubcatItem = false;
    bool FMenuBuilt = false;
};
