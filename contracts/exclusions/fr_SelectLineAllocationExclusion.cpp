/*
 * Lets the user pick one exclusion detail and remembers its ID. The menu is built once after
 * construction and is also the look-up table: SetDetailID searches its entries for the texts to
 * show, so the menu must be loaded before an ID can be displayed. Menu clicks, "Clear" and outside
 * callers all end in SetDetailID, which keeps the stored ID and the two boxes together.
 */
#include "fr_SelectLineAllocationExclusion.h"
#include "dm_LineAllocationExclusion.h"
#include "core/lists/un_OrvoInterfacedTStrings.h"
#include "platform/ui/ui_Layout.h"
#include "shell/base/un_SecureAction.h"
#include "platform/ui/ui_Boundary.h"

#include <QEvent>
#include <QGroupBox>
#include <QMenu>
#include <QToolButton>

namespace {
// Both secaSelect and secaClear carry this ID, so one right governs choosing and clearing.
constexpr int SelectSecurityID = 297;
}

TSunkenIDBox::TSunkenIDBox(QWidget* Parent) : QLabel(Parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setMinimumWidth(150);
}

void TSunkenIDBox::Show(int ID, const QString& Text)
{
    FID = ID;
    setText(Text);
}

TfrSelectLineAllocationExclusion::TfrSelectLineAllocationExclusion(QWidget* AOwner) : TfrBasic(AOwner)
{
    setObjectName(QStringLiteral("frSelectLineAllocationExclusion"));
    // The button shows the action's caption, also after a rights update.
    secaSelect = new TSecureAction(QStringLiteral("..."), this);
    secaSelect->setObjectName(QStringLiteral("secaSelect"));
    secaSelect->SetSecurityID(SelectSecurityID);
    secaSelect->OnExecute = [this](TSecureAction&) { PopupSelection(); };
    secaClear = new TSecureAction(QStringLiteral("Clear"), this);
    secaClear->setObjectName(QStringLiteral("secaClear"));
    secaClear->SetSecurityID(SelectSecurityID);
    secaClear->OnExecute = [this](TSecureAction&) { SetDetailID(-1); };

    using namespace ui::layout;
    Column{Group{&gbxExclusion, "gbxExclusion", QStringLiteral("Exclusion"),
                 Form{{"Status:", Row{Widget{&pnlStatus, "pnlStatus"}, ToolButton{&btnSelect, "btnSelect", "..."}}},
                      {"Detail:", Widget{&pnlDetail, "pnlDetail"}}}}}
        .Margins(0)
        .AttachTo(this);
    // The default action gives the button its text, enabled state and click, so a change to
    // secaSelect shows on the button by itself.
    btnSelect->setDefaultAction(secaSelect);
    // The boxes and the group have no click handling of their own here; eventFilter opens the menu
    // for all three.
    for (QWidget* w : {static_cast<QWidget*>(pnlStatus), static_cast<QWidget*>(pnlDetail), static_cast<QWidget*>(gbxExclusion)})
        w->installEventFilter(this);

    pumSelection = new QMenu(this);
    pumSelection->setObjectName(QStringLiteral("pumSelection"));
}

void TfrSelectLineAllocationExclusion::DoAfterConstruction()
{
    TfrBasic::DoAfterConstruction();
    LoadMenu();
}

// Each status becomes an entry of the popup and its details a submenu, through the same list
// interface the data module fills. The callback given to the list brings the clicks to
// MenuItemClicked.
void TfrSelectLineAllocationExclusion::LoadMenu()
{
    pumSelection->clear();
    auto items = std::make_shared<TMenuItemIDStringList>(pumSelection->menuAction(),
                                                         [this](QAction* Item) { MenuItemClicked(Item); });
    {
        TdmLineAllocationExclusion dm;
        dm.LoadLineAllocationExclusionList(items);
    }
    // "Clear" goes in after the list is filled, so it stands below the statuses. It was created
    // with the frame as owner, so clear() above removes it from the menu without deleting it.
    pumSelection->addAction(secaClear);
}

void TfrSelectLineAllocationExclusion::MenuItemClicked(QAction* Item)
{
    // A status item itself (one without details) chooses nothing.
    if (TMenuItemIDStringWithSubItems::ParentItem(Item) == pumSelection->menuAction())
        return;
    // The entry's data holds the detail's ID, the same value SetDetailID compares when it searches
    // the menu.
    SetDetailID(Item->data().toInt());
}

void TfrSelectLineAllocationExclusion::SetDetailID(int Value)
{
    if (Value == FDetailID)
        return;
    // Stored before the search, so the ID survives even when no entry matches.
    FDetailID = Value;
    if (Value == -1) {
        pnlStatus->Show(-1, QString());
        pnlDetail->Show(-1, QString());
        return;
    }
    for (QAction* status : pumSelection->actions()) {
        // Entries without a submenu, such as "Clear", have no details to search.
        if (!status->menu())
            continue;
        for (QAction* detail : status->menu()->actions()) {
            if (detail->data().toInt() != Value)
                continue;
            pnlStatus->Show(status->data().toInt(), status->text());
            pnlDetail->Show(Value, detail->text());
            return;
        }
    }
}

void TfrSelectLineAllocationExclusion::PopupSelection()
{
    pumSelection->setMinimumWidth(pnlStatus->width());
    pumSelection->popup(pnlStatus->mapToGlobal(QPoint(0, pnlStatus->height())));
}

bool TfrSelectLineAllocationExclusion::eventFilter(QObject* Watched, QEvent* Event)
{
    return ui::GuardedEvent(Event, [&]() -> bool {
        // Watched is not examined, since a release on any of the three widgets does the same.
        // Returning true ends the event there, so a click on a box does not go on to the group
        // around it, which is watched too. While secaSelect is disabled the event takes its normal
        // course.
        if (Event->type() == QEvent::MouseButtonRelease && secaSelect->isEnabled()) {
            PopupSelection();
            return true;
        }
        return TfrBasic::eventFilter(Watched, Event);
    });
}
