#pragma once
// Base of the lookup picker frames: a caption and a drop-down list that loads
// its entries itself, once, when the frame is completed (or on the first
// GetItems), and again only on ReloadItems. A member overrides LoadItems:
//
//   void TfrSelectThing::LoadItems()
//   {
//       TfrSelectFromComboBox::LoadItems();
//       auto items = GetItems(); items->Clear(); ... add entries ...; items->SelectFirst();
//   }
#include "shell/base/fr_basic.h"
#include "core/lists/un_OrvoInterfacedTStrings.h"

#include <QObject>
#include <functional>
#include <vector>

class QComboBox;
class QLabel;
class QMenu;
struct TSelectEntry;

class TfrSelectFromComboBox : public TfrBasic {
    Q_OBJECT
public:
    explicit TfrSelectFromComboBox(QWidget* AOwner = nullptr);
    ~TfrSelectFromComboBox() override;

    QLabel* lblCaption = nullptr;
    QComboBox* FComboBox = nullptr;
    // The caption's pop-up menu (empty in the base).
    QMenu* PopupMenu = nullptr;

    bool IsLoaded() const { return FIsLoaded; }
    void SetIsLoaded(bool Value) { FIsLoaded = Value; }
    // The entries over the combo box; the first call loads them.
    ISelectableIdStrListPtr GetItems();
    // The selected entry, or null when none is.
    IIdentityDescriptionPtr GetSelected();
    // An "all" or "none" entry: ID -1 with the given text.
    void AddNullItem(const QString& Text);

    virtual void LoadItems();
    virtual void ReloadItems();
    virtual void SetComboBoxReadOnly(bool Value);
    bool GetComboBoxReadOnly() const;
    virtual void BeginUpdate();
    virtual void EndUpdate();

    // Raised with the frame whenever the selection changes.
    std::function<void(QObject* Sender)> OnChange;

protected:
    void DoAfterConstruction() override;
    // Adds (text, ID) at the end of the entries.
    void AddEntry(int ID, const QString& Text);
    // Replaces the entries by these, in description order, and selects the first.
    void SetSortedEntries(std::vector<TSelectEntry> Entries);

private:
    void FComboBoxChange();
    bool FIsLoaded = false;
    ISelectableIdStrListPtr FItems;
};

// (ID, description) pairs sorted by description as the platform's locale
// compares text without regard to case; shared by the members' working lists.
struct TSelectEntry {
    int ID = -1;
    QString Description;
};
void SortSelectEntries(std::vector<TSelectEntry>& Entries);
