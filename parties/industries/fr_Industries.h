#pragma once
// The industry editor: industries and sub-industries are added, renamed,
// moved (by the sub-industry dialog, by dragging one onto an industry, or
// all ticked ones at once) in the tree only, and written by Save in one
// transaction, each new industry before its new sub-industries. Deleting
// asks the database at once and refuses what is in use.
#include "fr_BaseIndustries.h"

class QToolBar;

class TfrIndustries : public TfrBaseIndustries {
    Q_OBJECT
public:
    explicit TfrIndustries(QWidget* AOwner = nullptr);

    QToolBar* tbIndustries = nullptr;
    TSecureAction* secaSave = nullptr;
    TSecureAction* secaCancel = nullptr;
    TSecureAction* secaUndoAll = nullptr;
    TSecureAction* secaAddIndustry = nullptr;
    TSecureAction* secaAddSubindustry = nullptr;
    TSecureAction* secaDelete = nullptr;
    TSecureAction* secaMoveMarked = nullptr;

    void EditIndustry(TIndustriesElTreeItem* IndustryItem);
    void EditSubindustry(TIndustriesElTreeItem* SubIndustryItem);
    void AddIndustry();
    void AddSubindustry();
    void MoveSubindustryToIndustry(TIndustriesElTreeItem* SubIndusty, TIndustriesElTreeItem* NewIndustry);
    void MoveMarkedSubindustries();
    void DeleteSelected();
    // Writes every changed item; on success closes the window hosting the frame.
    void Save();

    // Whether the item being dragged may be dropped over this one.
    bool CanDropOn(const ui::TreeItem* Target) const;

protected:
    void SubIndustryLoaded(TIndustriesElTreeItem* Item) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void EditSelected();
    void UpdateActions();
    void CloseHost();
    // The sub-industry dialog over the industries, starting at Start; false on Cancel.
    bool AskSubindustry(TIndustriesElTreeItem* Start, QString& Name, TIndustriesElTreeItem*& Chosen);
    void CheckNoDuplicateSubindustry(TIndustriesElTreeItem* Industry, const QString& Name) const;
    void MoveUnder(TIndustriesElTreeItem* Item, TIndustriesElTreeItem* NewIndustry);
};
