/*
 * Wraps a combo box in a list of ID and text entries that is filled on demand. Loading starts from
 * DoAfterConstruction or from the first GetItems, whichever comes first, and FIsLoaded keeps the
 * other from repeating it. An overriding LoadItems calls the base version first to set that flag,
 * then fills the list through GetItems, AddEntry or SetSortedEntries.
 */
#include "fr_SelectFromComboBox.h"
#include "core/domain/un_Identity.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Boundary.h"

#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QSignalBlocker>
#include <algorithm>

TfrSelectFromComboBox::TfrSelectFromComboBox(QWidget* AOwner) : TfrBasic(AOwner)
{
    setObjectName(QStringLiteral("frSelectFromComboBox"));
    using namespace ui::layout;
    Row{Label{&lblCaption, "lblCaption", "Caption: "}.Buddy(&FComboBox),
        Combo{&FComboBox, "FComboBox"}
            .Setup([](QComboBox& Box) { Box.setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed); })
            .Grow(1)}
        .Margins(0)
        .AttachTo(this);
    PopupMenu = new QMenu(this);
    lblCaption->setContextMenuPolicy(Qt::CustomContextMenu);
    ui::Connect(lblCaption, &QWidget::customContextMenuRequested, this, [this](const QPoint& At) {
        if (!PopupMenu->actions().isEmpty())
            PopupMenu->popup(lblCaption->mapToGlobal(At));
    });
    // Qt raises this for changes made by code too, so OnChange can also fire while entries are
    // being loaded or selected.
    ui::Connect(FComboBox, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int) { FComboBoxChange(); });
}

TfrSelectFromComboBox::~TfrSelectFromComboBox() = default;

// Loading waits for this step because a virtual call in the base constructor would not reach a
// derived LoadItems.
void TfrSelectFromComboBox::DoAfterConstruction()
{
    TfrBasic::DoAfterConstruction();
    if (!FIsLoaded) {
        LoadItems();
        FIsLoaded = true;
    }
}

ISelectableIdStrListPtr TfrSelectFromComboBox::GetItems()
{
    if (!FItems) {
        // Stored before LoadItems runs, since that calls GetItems again and must find this same
        // list.
        FItems = std::make_shared<TSelectableIdStrList>(FComboBox);
        // A member's LoadItems asks for the list after the base step marked
        // it loaded: that call must not load again.
        if (!FIsLoaded)
            LoadItems();
    }
    return FItems;
}

IIdentityDescriptionPtr TfrSelectFromComboBox::GetSelected() { return GetItems()->GetSelectedItem(); }

void TfrSelectFromComboBox::AddEntry(int ID, const QString& Text)
{
    // The list creates the entry itself, and its class must implement IIdentityDescription, as the
    // cast result is used at once.
    auto item = std::dynamic_pointer_cast<IIdentityDescription>(GetItems()->Add());
    item->setIdDescription(ID, Text);
}

void TfrSelectFromComboBox::AddNullItem(const QString& Text) { AddEntry(-1, Text); }

void TfrSelectFromComboBox::LoadItems() { FIsLoaded = true; }

void TfrSelectFromComboBox::ReloadItems()
{
    FIsLoaded = false;
    LoadItems();
}

void TfrSelectFromComboBox::SetComboBoxReadOnly(bool Value)
{
    FComboBox->setEnabled(!Value);
    QPalette pal = FComboBox->palette();
    pal.setColor(QPalette::Base, Value ? palette().color(QPalette::Button) : QColor(Qt::white));
    FComboBox->setPalette(pal);
}

// Read from the enabled state, so a combo box disabled by its parent also counts as read-only.
bool TfrSelectFromComboBox::GetComboBoxReadOnly() const { return !FComboBox->isEnabled(); }

// Holds back repainting only; selection signals still arrive. Calls do not nest: a single
// EndUpdate turns painting on again.
void TfrSelectFromComboBox::BeginUpdate() { FComboBox->setUpdatesEnabled(false); }
void TfrSelectFromComboBox::EndUpdate() { FComboBox->setUpdatesEnabled(true); }

void TfrSelectFromComboBox::FComboBoxChange()
{
    if (OnChange)
        OnChange(this);
}

void SortSelectEntries(std::vector<TSelectEntry>& Entries)
{
    // The stable sort keeps entries whose descriptions compare equal in the order they came.
    std::stable_sort(Entries.begin(), Entries.end(), [](const TSelectEntry& A, const TSelectEntry& B) {
        return QString::localeAwareCompare(A.Description.toLower(), B.Description.toLower()) < 0;
    });
}

void TfrSelectFromComboBox::SetSortedEntries(std::vector<TSelectEntry> Entries)
{
    SortSelectEntries(Entries);
    ISelectableIdStrListPtr items = GetItems();
    // Without this a reload would append the entries a second time.
    items->Clear();
    for (const TSelectEntry& e : Entries)
        AddEntry(e.ID, e.Description);
    items->SelectFirst();
}
