#pragma once
// The two-level tree of industries (level 0) and their sub-industries
// (level 1), loaded from the database when the frame is completed. The
// industry picker shows it as it is; the editor (fr_Industries) changes it.
//
//   auto* tree = TfrBasic::Create<TfrBaseIndustries>(parent);
//   tree->SelectSubIndystryByID(customerSubIndustryID);
//   ... tree->SelectedSubIndustryID(), tree->SelectedIndustry() ...
#include "shell/trees/fr_OrvoBaseELTree.h"

#include <functional>

// One row of either level: its ID (-1 until saved) and what it was when
// loaded, so that a save writes only what changed.
class TIndustriesElTreeItem : public TIdStrElTreeItem {
public:
    int Id = -1;
    int OriginalId = -1;
    QString OriginalName;
    TIndustriesElTreeItem* OriginalParent = nullptr;   // compared only, never followed

    QString Industry() const { return Text(); }
    void SetIndustry(const QString& Value) { SetText(Value); }
    QString Subindustry() const { return Text(); }
    void SetSubindustry(const QString& Value) { SetText(Value); }
    TIndustriesElTreeItem* IndustryItem() const;   // the parent, nullptr on level 0
    TIndustriesElTreeItem* SubItem(int Index) const;

    void MakeNoteOfOriginalValues();
    // A new ID, a new text (compared exactly) or a new parent.
    bool HasChanged() const;
};

class TfrBaseIndustries : public TfrOrvoBaseELTree {
    Q_OBJECT
public:
    explicit TfrBaseIndustries(QWidget* AOwner = nullptr);

    // The selected item when it is a sub-industry: its Id (-1 otherwise) and text.
    int SelectedSubIndustryID() const;
    QString SelectedSubIndustry() const;
    // The selected industry, or the industry of the selected sub-industry;
    // -1 and empty when nothing is selected.
    int SelectedIndustryID() const;
    QString SelectedIndustry() const;
    // Selects the first sub-industry with this Id, in tree order, and scrolls
    // to it; nothing stays selected when none has it.
    void SelectSubIndystryByID(int ID);

    TIndustriesElTreeItem* SelectedItem() const;
    TIndustriesElTreeItem* Industry(int Index) const;
    int IndustryCount() const { return AnElTree->TopCount(); }

    // Raised whenever the selection changes.
    std::function<void()> OnSelectionChange;

protected:
    void DoAfterConstruction() override;
    void LoadData() override;
    // Run for every sub-industry loaded: hides its check box here.
    virtual void SubIndustryLoaded(TIndustriesElTreeItem* Item);
    TIndustriesElTreeItem* AddIndustryItem(const QString& Name, int Id);
    TIndustriesElTreeItem* AddSubIndustryItem(TIndustriesElTreeItem* Industry, const QString& Name, int Id);

private:
    TIndustriesElTreeItem* SelectedIndustryItem() const;
};
