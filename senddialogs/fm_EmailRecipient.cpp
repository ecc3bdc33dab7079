/*
 * Lets the user divide a customer's contacts over To, Cc and Bcc by moving rows between four
 * lists. Each list on screen has a backing list that owns the items, and its rows hold pointers to
 * those items. A move copies the item to the target's backing list, adds a row for it, then
 * removes the old row and the old item. The joined addresses are read from the backing lists, not
 * from the rows, so both sides must change together.
 */
#include "fm_EmailRecipient.h"
#include "core/controls/un_ControlData.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/system/un_EmailUtils.h"
#include "customers/front/un_OrvoCustomers.h"
#include "customers/personform/fm_CustContact.h"
#include "core/controls/un_ResourceHelper.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Boundary.h"

#include <QHeaderView>
#include <QTreeWidget>
#include <algorithm>
#include <memory>

namespace {

// The cast is unchecked: the row must have been filled from an item of this type, and that item
// must still be in its backing list.
TOrvoBasicEmailItem* ItemOf(QTreeWidgetItem* Row)
{
    return static_cast<TOrvoBasicEmailItem*>(Row->data(0, OrvoIDRole).value<void*>());
}

// The blank test stands apart, so blank text is refused whatever the e-mail pattern makes of it.
// Both the row colour and the check before a move use this rule.
bool IsUsableAddress(const QString& Address) { return !Address.trimmed().isEmpty() && IsValidEmail(Address); }

} // namespace

TfmEmailRecipient::TfmEmailRecipient(QWidget* AOwner) : TfmBasic(AOwner)
{
    setObjectName(QStringLiteral("fmEmailRecipient"));
    setWindowTitle(QStringLiteral("Email Recipients"));
    resize(760, 560);

    // The lists come before the layout because the move buttons below capture the list pointers by
    // value; a list made later would reach them as null.
    lvSource = MakeList("lvSource");
    lvTo = MakeList("lvTo");
    lvCc = MakeList("lvCc");
    lvBcc = MakeList("lvBcc");

    // The four move buttons of one recipient list.
    auto moves = [this](QTreeWidget* target, const char* kind, QPushButton** add, QPushButton** addAll,
                        QPushButton** remove, QPushButton** removeAll) {
        const QString k = QLatin1String(kind);
        using namespace ui::layout;
        // Each button pairs lvSource with one recipient list, so a contact goes from To to Cc by
        // way of the source. For "To" the captions are "To ->", "To >>", "<- To" and "<< To".
        return Column{Button{add, nullptr, k + QStringLiteral(" ->"), [this, target] { Move(lvSource, target, false); }},
                      Button{addAll, nullptr, k + QStringLiteral(" >>"), [this, target] { Move(lvSource, target, true); }},
                      Button{remove, nullptr, QStringLiteral("<- ") + k, [this, target] { Move(target, lvSource, false); }},
                      Button{removeAll, nullptr, QStringLiteral("<< ") + k, [this, target] { Move(target, lvSource, true); }},
                      Stretch()};
    };

    using namespace ui::layout;
    Column{Row{"Enter text for search by Name:",
               Edit{&edtFind, "edtFind"}.Grow(1),
               ToolButton{&btnFind, "btnFind", QStringLiteral("Find"), [this] { Find(); }}},
           Row{Group{"Customer Contacts", lvSource}.Grow(1),
               Column{Group{"Recipient", Row{moves(lvTo, "To", &btnToAdd, &btnToAddAll, &btnToRemove, &btnToRemoveAll),
                                             Item(lvTo).Grow(1)}},
                      Group{"Cc Recipient", Row{moves(lvCc, "Cc", &btnCcAdd, &btnCcAddAll, &btnCcRemove, &btnCcRemoveAll),
                                                Item(lvCc).Grow(1)}},
                      Group{"Bcc Recipient", Row{moves(lvBcc, "Bcc", &btnBccAdd, &btnBccAddAll, &btnBccRemove,
                                                       &btnBccRemoveAll),
                                                 Item(lvBcc).Grow(1)}}}
                   .Grow(1)}
               .Grow(1),
           Row{Stretch(), Button{&btnGo, "btnGo", QStringLiteral("&Go"), [this] { SetModalResult(ui::ModalResult::mrOk); }},
               Button{&btnCancel, "btnCancel", QStringLiteral("&Cancel"),
                      [this] { SetModalResult(ui::ModalResult::mrCancel); }}}}
        .AttachTo(this);
    ResourceHelper::ControlImageListIndex(FImages)({btnFind}, QStringLiteral("Find"));
    // Only the source list opens the person form; a contact already among the recipients has to be
    // moved back to be edited here.
    ui::Connect(lvSource, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* row, int) { EditContact(row); });
    // This needs every move button to exist, so it follows the layout. For the same reason no
    // selection may change before this point, since the lists already call it on a change.
    UpdateButtons();
}

TfmEmailRecipient* TfmEmailRecipient::CreateFor(int CustID, QWidget* AOwner)
{
    auto* form = TfmBasic::Create<TfmEmailRecipient>(AOwner);
    form->SetCustID(CustID);
    return form;
}

QTreeWidget* TfmEmailRecipient::MakeList(const char* Name)
{
    auto* list = new QTreeWidget(this);
    list->setObjectName(QLatin1String(Name));
    list->setColumnCount(2);
    list->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Email Address")});
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);   // Ctrl+A selects all rows
    // The header reports sectionClicked only when its sections are clickable. Sorting happens on
    // that click alone, so rows added later stand at the end until the next click.
    list->header()->setSectionsClickable(true);
    ui::Connect(list->header(), &QHeaderView::sectionClicked, this, [this, list](int column) { SortList(list, column); });
    ui::Connect(list, &QTreeWidget::itemSelectionChanged, this, &TfmEmailRecipient::UpdateButtons);
    return list;
}

// A widget that is none of the recipient lists counts as the source.
TOrvoBasicEmailList& TfmEmailRecipient::Backing(QTreeWidget* List)
{
    if (List == lvTo) return FTo;
    if (List == lvCc) return FCc;
    if (List == lvBcc) return FBcc;
    return FSource;
}

void TfmEmailRecipient::Colour(QTreeWidgetItem* Row) const
{
    // Black is set explicitly too, so that a row whose address was corrected loses its red.
    const QColor colour = IsUsableAddress(Row->text(1)) ? QColor(Qt::black) : QColor(Qt::red);
    for (int c = 0; c < 2; ++c) Row->setForeground(c, colour);
}

void TfmEmailRecipient::AddRow(QTreeWidget* List, TOrvoBasicEmailItem* Item)
{
    auto* row = new QTreeWidgetItem(List);
    Item->AssignTo(*row);
    // The colour is judged from the row's address text, so the row must be filled first.
    Colour(row);
}

// Only the source is replaced: contacts already moved to To, Cc or Bcc stay there, even when the
// customer differs.
void TfmEmailRecipient::SetCustID(int Value)
{
    FCustID = Value;
    FSource.Clear();
    lvSource->clear();
    TOrvoCustomers().GetEmailContactsForCustomer(FSource, Value);
    for (auto* item : FSource) AddRow(lvSource, static_cast<TOrvoBasicEmailItem*>(item));
    UpdateButtons();
}

// Checks the chosen rows first and changes something only when all of them pass. One unusable
// address refuses the whole move, so "To >>" moves nobody while a single source contact lacks a
// valid address. With nothing selected only the buttons are refreshed.
void TfmEmailRecipient::Move(QTreeWidget* Origin, QTreeWidget* Target, bool All)
{
    if (All) Origin->selectAll();
    QList<QTreeWidgetItem*> selected;
    // The rows are gathered by position, because selectedItems promises no order.
    for (int i = 0; i < Origin->topLevelItemCount(); ++i)
        if (Origin->topLevelItem(i)->isSelected()) selected << Origin->topLevelItem(i);
    const bool anyInvalid = std::any_of(selected.begin(), selected.end(), [](QTreeWidgetItem* row) {
        return !IsUsableAddress(ItemOf(row)->GetEmailAddress());
    });
    if (anyInvalid) {
        ui::MessageDlg(QString::fromLatin1(InvalidSelectionText), ui::MsgDlgType::mtError, ui::MsgDlgBtn::mbOK);
        Origin->clearSelection();
        UpdateButtons();
        return;
    }
    TOrvoBasicEmailList& from = Backing(Origin);
    TOrvoBasicEmailList& to = Backing(Target);
    QList<int> ids;
    // The walk runs from the bottom up and AddRow appends: selected rows Ann, Bob and Cid arrive
    // in the target as Cid, Bob, Ann.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        const TOrvoBasicEmailItem* source = ItemOf(*it);
        auto* item = static_cast<TOrvoBasicEmailItem*>(to.Add());
        source->AssignTo(*item);
        AddRow(Target, item);
        // The ID is noted while the source item still exists; the deletion further down works from
        // these IDs alone.
        ids << source->GetID();
    }
    // The origin's rows point at its items: the rows go first.
    qDeleteAll(selected);
    for (int id : ids) from.DeleteItemByID(id);
    // Adding rows changes no selection and so sends no signal, yet the buttons that move a whole
    // list depend on the row count.
    UpdateButtons();
}

void TfmEmailRecipient::SortList(QTreeWidget* List, int Column)
{
    // The rows are taken out, ordered and put back as the same objects, so their item pointers
    // stay good. The backing list keeps its own order.
    QList<QTreeWidgetItem*> rows = List->invisibleRootItem()->takeChildren();
    // The stable sort keeps equal rows in their former order: sorting by address and then by name
    // leaves people of the same name ordered by address.
    std::stable_sort(rows.begin(), rows.end(), [Column](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        return a->text(Column).compare(b->text(Column), Qt::CaseInsensitive) < 0;
    });
    List->addTopLevelItems(rows);
}

// Each search starts again at the top of the source, so repeating it with the same text gives the
// same row. Empty text matches the first row there is.
void TfmEmailRecipient::Find()
{
    const QString text = edtFind->text();
    for (QTreeWidget* list : {lvSource, lvTo, lvCc, lvBcc})
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            QTreeWidgetItem* row = list->topLevelItem(i);
            if (row->text(0).contains(text, Qt::CaseInsensitive)) {
                list->setFocus();
                list->setCurrentItem(row);
                // This makes sure the found row is selected whatever setCurrentItem does in this
                // selection mode, so the move buttons can act on it at once.
                row->setSelected(true);
                list->scrollToItem(row);
                return;
            }
        }
    ui::MessageDlg(QString::fromLatin1(NotFoundText), ui::MsgDlgType::mtError, ui::MsgDlgBtn::mbOK);
}

void TfmEmailRecipient::EditContact(QTreeWidgetItem* Row)
{
    if (!Row) return;
    TOrvoBasicEmailItem* item = ItemOf(Row);
    std::unique_ptr<TfmCustContact> form(TfmBasic::Create<TfmCustContact>());
    form->SetID(item->GetID());
    if (form->ShowModal() != ui::ModalResult::mrOk) return;
    const QString first = form->GetFirstName();
    const QString last = form->GetLastName();
    QString name = first;
    // The comma appears only between two filled parts: "Ann" and "Lee" give "Ann, Lee", while
    // "Lee" alone stays "Lee".
    if (!first.isEmpty() && !last.isEmpty()) name += QStringLiteral(", ");
    name += last;
    item->SetName(name);
    item->SetEmailAddress(form->GetEMailAddr());
    // The item is changed first and the row refreshed from it. Colouring comes last, as it reads
    // the new address from the row.
    item->AssignTo(*Row);
    Colour(Row);
}

// The single move buttons follow the selection of the list they take from, the others its row
// count.
void TfmEmailRecipient::UpdateButtons()
{
    const bool sourceSelected = !lvSource->selectedItems().isEmpty();
    const bool sourceRows = lvSource->topLevelItemCount() > 0;
    for (QPushButton* b : {btnToAdd, btnCcAdd, btnBccAdd}) b->setEnabled(sourceSelected);
    for (QPushButton* b : {btnToAddAll, btnCcAddAll, btnBccAddAll}) b->setEnabled(sourceRows);
    btnToRemove->setEnabled(!lvTo->selectedItems().isEmpty());
    btnCcRemove->setEnabled(!lvCc->selectedItems().isEmpty());
    btnBccRemove->setEnabled(!lvBcc->selectedItems().isEmpty());
    btnToRemoveAll->setEnabled(lvTo->topLevelItemCount() > 0);
    btnCcRemoveAll->setEnabled(lvCc->topLevelItemCount() > 0);
    btnBccRemoveAll->setEnabled(lvBcc->topLevelItemCount() > 0);
}

void TfmEmailRecipient::showEvent(QShowEvent* event)
{
    TfmBasic::showEvent(event);
    // The e-mail page opens the same picker more than once, so the buttons are set anew for
    // whatever the lists now hold.
    UpdateButtons();
}
