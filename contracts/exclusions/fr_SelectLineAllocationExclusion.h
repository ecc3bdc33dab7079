#pragma once
// The exclusion picker of a line allocation: the chosen detail and its status
// in two sunken boxes, chosen from a two-level popup menu (statuses with
// their details, then "Clear") that the select button, either box or the
// group around them opens. Only a detail can be chosen.
//
//   auto* fr = TfrBasic::Create<TfrSelectLineAllocationExclusion>(parent);
//   fr->SetDetailID(allocation->GetExclusionDetailID());
//   ... allocation->SetExclusionDetailID(fr->GetDetailID());
#include "shell/base/fr_basic.h"

#include <QLabel>

class QGroupBox;
class QMenu;
class QToolButton;
class TSecureAction;

// A sunken box showing a text and keeping an ID (-1 for none).
class TSunkenIDBox : public QLabel {
    Q_OBJECT
public:
    explicit TSunkenIDBox(QWidget* Parent = nullptr);
    int GetID() const { return FID; }
    void Show(int ID, const QString& Text);

private:
    int FID = -1;
};

class TfrSelectLineAllocationExclusion : public TfrBasic {
    Q_OBJECT
public:
    explicit TfrSelectLineAllocationExclusion(QWidget* AOwner = nullptr);

    QGroupBox* gbxExclusion = nullptr;
    TSunkenIDBox* pnlStatus = nullptr;
    TSunkenIDBox* pnlDetail = nullptr;
    QToolButton* btnSelect = nullptr;
    TSecureAction* secaSelect = nullptr;
    TSecureAction* secaClear = nullptr;
    QMenu* pumSelection = nullptr;

    int GetDetailID() const { return FDetailID; }
    // -1 empties both boxes; a detail of the menu shows with its status; an
    // ID no detail carries is kept while the boxes keep what they showed.
    void SetDetailID(int Value);
    // Opens the menu just under the status box.
    void PopupSelection();

protected:
    void DoAfterConstruction() override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void LoadMenu();
    void MenuItemClicked(QAction* Item);
    int FDetailID = -1;
};
