/*
 * Edits the industry tree in memory and writes the result in one go. Add, edit, move and drag and
 * drop change only the tree items; Save walks the tree, stores the rows whose HasChanged is true
 * inside one transaction and closes the host window. Delete is the exception: a stored row is
 * deleted in the database at once. Names are checked for duplicates before a row is changed, and a
 * refusal is an EOrvoException that leaves the tree as it was. UpdateActions follows the selection
 * and keeps the commands in step with the level of the selected row.
 */
#include "fr_Industries.h"
#include "dm_Industries.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_Exceptions.h"
#include "core/functions/un_functions.h"
#include "platform/data/Connection.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/ui_Modal.h"
#include "shell/base/fm_Basic.h"
#include "shell/base/un_SecureAction.h"
#include "shell/lookups/fm_EditSubindustry.h"
#include "platform/ui/ui_Boundary.h"

#include <QBoxLayout>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QSet>
#include <QToolBar>

#include <memory>
#include <vector>

namespace {

// QLineEdit's own limit: the add dialog sets none of its own.
constexpr int IndustryAnswerLimit = 32767;

// Suspends the tree's painting for a scope, also when the scope throws.
class IndustryTreeUpdates {
public:
    // The tree is only borrowed and must outlive this object. Copying is ruled out because a copy
    // would call EndUpdate a second time.
    explicit IndustryTreeUpdates(ui::TreeControl* Tree) : FTree(Tree) { FTree->BeginUpdate(); }
    ~IndustryTreeUpdates() { FTree->EndUpdate(); }
    IndustryTreeUpdates(const IndustryTreeUpdates&) = delete;
    IndustryTreeUpdates& operator=(const IndustryTreeUpdates&) = delete;

private:
    ui::TreeControl* FTree;
};

// Both sides are upper-cased first, so "Retail" and "RETAIL" are equal; what else counts as equal
// is left to the locale's collation.
bool SameSubindustryName(const QString& A, const QString& B) { return QString::localeAwareCompare(A.toUpper(), B.toUpper()) == 0; }

} // namespace

TfrIndustries::TfrIndustries(QWidget* AOwner) : TfrBaseIndustries(AOwner)
{
    setObjectName(QStringLiteral("frIndustries"));
    AnElTree->SetShowCheckboxes(true);
    AnElTree->SetMultiSelect(false);
    // Dragging is switched on per press (a sub-industry, left button, no
    // modifier); drops are judged by eventFilter, never by the view itself.
    AnElTree->setDragDropMode(QAbstractItemView::DragDrop);
    AnElTree->setDragEnabled(false);
    AnElTree->setAcceptDrops(true);
    AnElTree->viewport()->setAcceptDrops(true);
    // The filter sits on the viewport, not the tree, because Qt delivers an item view's mouse and
    // drop events there.
    AnElTree->viewport()->installEventFilter(this);

    auto command = [this](const char* Name, const QString& Caption, std::function<void()> Run) {
        TSecureAction* action = TfmBasic::NewSecureAction(this, Name, Caption);
        action->OnExecute = [Run = std::move(Run)](TSecureAction&) { Run(); };
        return action;
    };
    secaSave = command("secaSave", QStringLiteral("Save"), [this] { Save(); });
    secaCancel = command("secaCancel", QStringLiteral("Cancel"), [this] { CloseHost(); });
    // Undo is a refresh of the whole tree, not a step back through single edits.
    secaUndoAll = command("secaUndoAll", QStringLiteral("Undo all chnages"), [this] { ExecuteAction(actRefresh); });
    secaUndoAll->setIconText(QStringLiteral("Undo all"));
    secaAddIndustry = command("secaAddIndustry", QStringLiteral("Add Industry"), [this] { AddIndustry(); });
    secaAddSubindustry = command("secaAddSubindustry", QStringLiteral("Add Sub-industry"), [this] { AddSubindustry(); });
    secaDelete = command("secaDelete", QStringLiteral("Delete (only possible if unused)"), [this] { DeleteSelected(); });
    secaMoveMarked = command("secaMoveMarked", QStringLiteral("Move all marked sub-industries here."), [this] { MoveMarkedSubindustries(); });
    secaEdit->OnExecute = [this](TSecureAction&) { EditSelected(); };
    ResourceHelper::AddActionImages(ImageList)(secaSave, QStringLiteral("Save"))(secaCancel, QStringLiteral("Cancel"))(
        secaUndoAll, QStringLiteral("Undo"));

    tbIndustries = new QToolBar(this);
    tbIndustries->setObjectName(QStringLiteral("tbIndustries"));
    tbIndustries->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tbIndustries->addActions({secaSave, secaCancel, secaUndoAll});
    // The unchecked cast relies on the base frame having a box layout; index 0 puts the toolbar
    // above everything already in it.
    static_cast<QBoxLayout*>(layout())->insertWidget(0, tbIndustries);

    // Add Industry, Add Sub-industry, Edit, Delete, Move all marked: ahead of the standard commands.
    const QList<QAction*> standard = pumElTree->actions();
    const int edit = standard.indexOf(secaEdit);
    // Looked up before anything is inserted, so it is still the command that followed Edit. When
    // Edit is last this stays nullptr, and insertActions then appends.
    QAction* afterEdit = edit >= 0 && edit + 1 < standard.size() ? standard[edit + 1] : nullptr;
    pumElTree->insertActions(secaEdit, {secaAddIndustry, secaAddSubindustry});
    pumElTree->insertActions(afterEdit, {secaDelete, secaMoveMarked});

    AnElTree->OnDblClick = [this](ui::TreeItem*, int) { ExecuteAction(secaEdit); };
    // OnSelectionChange holds a single handler. Code that assigns its own to this frame replaces
    // this one, and the commands would no longer follow the selection.
    OnSelectionChange = [this] { UpdateActions(); };
    UpdateActions();
}

// The boxes are what MoveMarkedSubindustries collects. Rows added by hand do not pass through
// here, so AddSubindustry shows theirs itself.
void TfrIndustries::SubIndustryLoaded(TIndustriesElTreeItem* Item) { Item->SetShowCheckBox(true); }

void TfrIndustries::UpdateActions()
{
    TIndustriesElTreeItem* item = SelectedItem();
    // Level -1 stands for no selection and fails each test below. An industry can be deleted only
    // when it has no children, the same condition DeleteSelected checks again.
    const int level = item ? item->Level() : -1;
    secaEdit->SetEnabled(item != nullptr);
    secaAddSubindustry->SetEnabled(level == 0 || level == 1);
    secaMoveMarked->SetEnabled(level == 0);
    secaDelete->SetEnabled(level == 1 || (level == 0 && item->ChildCount() == 0));
}

void TfrIndustries::EditSelected()
{
    TIndustriesElTreeItem* item = SelectedItem();
    if (!item)
        return;
    if (item->Level() == 0)
        EditIndustry(item);
    else if (item->Level() == 1)
        EditSubindustry(item);
    else
        throw EOrvoException(QStringLiteral("TfrIndustries.secaEditExecute: Invalid selected item level: %1").arg(item->Level()));
}

void TfrIndustries::EditIndustry(TIndustriesElTreeItem* IndustryItem)
{
    if (IndustryItem->Level() != 0)
        throw EOrvoException(
            QStringLiteral("procedure TfrIndustries.EditIndustry .. IndustryItem.Level is %1 instead of 0").arg(IndustryItem->Level()));
    QString answer = IndustryItem->Industry();
    if (!fn::InputQueryMaxLen(QStringLiteral("Edit Industry: %1 ").arg(IndustryItem->Industry()), QStringLiteral("Name:"), 150, answer))
        return;
    // An unchanged name skips the checks. The row itself is left out of the comparison, so
    // changing only the letter case, "retail" to "Retail", is accepted here.
    if (answer != IndustryItem->Industry()) {
        for (int i = 0; i < IndustryCount(); ++i)
            if (Industry(i) != IndustryItem && Industry(i)->Industry().toUpper() == answer.toUpper())
                throw EOrvoException(QStringLiteral("Duplicate industry: \"%1\"!").arg(answer));
        if (answer.trimmed().isEmpty())
            throw EOrvoException(QStringLiteral("Industry may not have a blank name!"));
    }
    // Last on purpose: each refusal above throws before the item is touched.
    IndustryItem->SetIndustry(answer);
}

void TfrIndustries::AddIndustry()
{
    QString answer;
    if (!fn::InputQueryMaxLen(QStringLiteral("New Industry"), QStringLiteral("Industry:"), IndustryAnswerLimit, answer))
        return;
    // Blanks alone count as empty: a name of blanks could never be told apart.
    if (answer.trimmed().isEmpty())
        throw EOrvoException(QStringLiteral("Name may not be blank"));
    for (int i = 0; i < IndustryCount(); ++i)
        if (Industry(i)->Industry().compare(answer, Qt::CaseInsensitive) == 0)
            throw EOrvoException(QStringLiteral("Duplicate industry: \"%1\"!").arg(answer));
    // ID -1 marks the row as not stored, so Save inserts it and DeleteSelected removes it without
    // asking the database.
    TIndustriesElTreeItem* item = AddIndustryItem(answer, -1);
    AnElTree->DeselectAll();
    item->SetSelected(true);
    UpdateActions();
}

// Throws on the first match and returns quietly otherwise, so callers run it before they change
// anything. Inside, Industry is the parameter and hides the inherited method of that name.
void TfrIndustries::CheckNoDuplicateSubindustry(TIndustriesElTreeItem* Industry, const QString& Name) const
{
    for (int i = 0; i < Industry->ChildCount(); ++i)
        if (SameSubindustryName(Industry->SubItem(i)->Subindustry(), Name))
            throw EOrvoException(
                QStringLiteral("You may not have a duplicate sub-industry \"%1\" under industry \"%2\"!").arg(Name, Industry->Industry()));
}

// Name is both the dialog's first text and its answer. On anything but OK neither Name nor Chosen
// is written. Chosen may be null even after OK, which each caller handles in its own way:
// AddSubindustry gives up, EditSubindustry keeps the present industry.
bool TfrIndustries::AskSubindustry(TIndustriesElTreeItem* Start, QString& Name, TIndustriesElTreeItem*& Chosen)
{
    std::unique_ptr<TfmEditSubindustry> dialog(TfmBasic::Create<TfmEditSubindustry>());
    rtl::TStringList industries;
    int start = -1;
    for (int i = 0; i < IndustryCount(); ++i) {
        // Each entry carries its tree item as the object, so the choice comes back as a pointer
        // and not by name. The list is in tree order, which makes the index of Start the dialog's
        // selected index; -1 means no preselection.
        industries.AddObject(Industry(i)->Industry(), Industry(i));
        if (Industry(i) == Start)
            start = i;
    }
    dialog->SetIndustryList(industries);
    dialog->SetSelectedIndex(start);
    dialog->SetSubIndustry(Name);
    if (dialog->ShowModal() != ui::ModalResult::mrOk)
        return false;
    Name = dialog->GetSubIndustry();
    Chosen = dialog->SelectedObjectAs<TIndustriesElTreeItem>();
    return true;
}

void TfrIndustries::AddSubindustry()
{
    TIndustriesElTreeItem* start = SelectedItem();
    // With a sub-industry selected, the new one is proposed for the same industry, as its sibling.
    if (start && start->Level() == 1)
        start = start->IndustryItem();
    if (!start || start->Level() != 0)
        return;
    QString name;
    TIndustriesElTreeItem* industry = nullptr;
    if (!AskSubindustry(start, name, industry) || !industry)
        return;
    // Checked against the industry chosen in the dialog, which may differ from the one proposed.
    CheckNoDuplicateSubindustry(industry, name);
    TIndustriesElTreeItem* item = AddSubIndustryItem(industry, name, -1);
    item->SetShowCheckBox(true);
    // Expanded so that the new row can be seen under an industry that was collapsed.
    industry->SetExpanded(true);
    UpdateActions();
}

void TfrIndustries::EditSubindustry(TIndustriesElTreeItem* SubIndustryItem)
{
    if (SubIndustryItem->Level() != 1)
        throw EOrvoException(QStringLiteral("procedure TfrIndustries.EditSubindustry .. SubIndustryItem.Level is %1 instead of 1")
                                 .arg(SubIndustryItem->Level()));
    QString name = SubIndustryItem->Subindustry();
    TIndustriesElTreeItem* industry = nullptr;
    if (!AskSubindustry(SubIndustryItem->IndustryItem(), name, industry))
        return;
    if (!industry)
        industry = SubIndustryItem->IndustryItem();
    // OK without a change has to leave here, because the duplicate check below would find the item
    // itself and refuse its own name.
    if (name == SubIndustryItem->Subindustry() && industry == SubIndustryItem->IndustryItem())
        return;
    // Under the same industry the item is among those compared, so a change
    // of letter case alone is refused too.
    CheckNoDuplicateSubindustry(industry, name);
    // The name was checked against the destination industry, so text and parent can now change one
    // after the other without another check.
    SubIndustryItem->SetSubindustry(name);
    if (industry != SubIndustryItem->IndustryItem())
        MoveUnder(SubIndustryItem, industry);
}

// Moves the same item object, so its ID and original values stay with it. HasChanged then sees a
// parent other than OriginalParent and Save writes the row. Nothing is checked here: the callers
// must have ruled out a duplicate name first.
void TfrIndustries::MoveUnder(TIndustriesElTreeItem* Item, TIndustriesElTreeItem* NewIndustry)
{
    // Read before TakeItem, since a row taken out of the tree cannot be relied on to stay
    // selected; the selection is put back after the insert.
    const bool selected = Item->Selected();
    AnElTree->TakeItem(Item);
    AnElTree->AddExistingItem(NewIndustry, Item);
    NewIndustry->SetExpanded(true);
    if (selected) {
        AnElTree->DeselectAll();
        Item->SetSelected(true);
    }
    UpdateActions();
}

void TfrIndustries::MoveSubindustryToIndustry(TIndustriesElTreeItem* SubIndusty, TIndustriesElTreeItem* NewIndustry)
{
    if (!SubIndusty || SubIndusty->Level() != 1)
        throw EOrvoException(QStringLiteral("TfrIndustries.MoveSubindustryToIndustry: SubIndusty.Level <> 1!"));
    if (!NewIndustry || NewIndustry->Level() != 0)
        throw EOrvoException(QStringLiteral("TfrIndustries.MoveSubindustryToIndustry: NewIndustry.Level <> 0!"));
    // Comes before the name check: an item already under this industry would otherwise match
    // itself and be reported as another sub-industry.
    if (SubIndusty->IndustryItem() == NewIndustry)
        throw EOrvoException(
            QStringLiteral("Sub industry %1 is already under industry %2").arg(SubIndusty->Subindustry(), NewIndustry->Industry()));
    for (int i = 0; i < NewIndustry->ChildCount(); ++i)
        if (NewIndustry->SubItem(i)->Subindustry().toUpper() == SubIndusty->Subindustry().toUpper())
            throw EOrvoException(QStringLiteral("Another sub-industry named %1 already exists under industry %2")
                                     .arg(SubIndusty->Subindustry(), NewIndustry->Industry()));
    MoveUnder(SubIndusty, NewIndustry);
}

// Moves all marked rows or none. The first loop collects them, the second compares them with the
// target's children, and only the last one changes the tree.
void TfrIndustries::MoveMarkedSubindustries()
{
    TIndustriesElTreeItem* target = SelectedItem();
    if (!target || target->Level() != 0)
        return;
    if (ui::MessageDlg(QStringLiteral("This will move all checked sub-industries to the %1 industry.\r\nAre you sure?").arg(target->Industry()),
                       ui::MsgDlgType::mtWarning, {ui::MsgDlgBtn::mbYes, ui::MsgDlgBtn::mbCancel})
        != ui::ModalResult::mrYes)
        return;
    // Starts after the question is answered, so painting goes on while the dialog is open, and
    // ends on each way out, including the throws below.
    IndustryTreeUpdates updates(AnElTree);
    // Only builds the exception; the throw is left to the callers.
    auto duplicate = [target](const QString& Name) {
        return EOrvoException(QStringLiteral("Attemt to move a duplicate sub-industry %1 under industry %2!").arg(Name, target->Industry()));
    };
    std::vector<TIndustriesElTreeItem*> moving;
    QSet<QString> names;
    for (ui::TreeItem* each : AnElTree->AllItems()) {
        auto* item = static_cast<TIndustriesElTreeItem*>(each);
        // Marked rows already under the target stay where they are. Their names still count,
        // through the loop over the target's children.
        if (item->Level() != 1 || !item->Checked() || item->IndustryItem() == target)
            continue;
        const QString key = item->Subindustry().toUpper();
        // Two marked rows may clash with each other. With "Bakery" under one industry and "BAKERY"
        // under another, both give the key "BAKERY", and the second one stops the move.
        if (names.contains(key))
            throw duplicate(item->Subindustry());
        names.insert(key);
        moving.push_back(item);
    }
    for (int i = 0; i < target->ChildCount(); ++i)
        if (names.contains(target->SubItem(i)->Subindustry().toUpper()))
            throw duplicate(target->SubItem(i)->Subindustry());
    // Runs over the collected pointers rather than AllItems, as each MoveUnder rearranges the
    // tree.
    for (TIndustriesElTreeItem* item : moving)
        MoveUnder(item, target);
}

// The database is asked first and the row leaves the tree only after it agreed. This does not wait
// for Save, so closing with Cancel does not bring a deleted stored row back.
void TfrIndustries::DeleteSelected()
{
    TIndustriesElTreeItem* item = SelectedItem();
    if (!item || (item->Level() == 0 && item->ChildCount() > 0))
        return;
    // A row without a database ID exists only in the tree, so there is nothing to ask.
    if (item->Id > 0) {
        const bool industry = item->Level() == 0;
        bool deleted = false;
        dbproc::QueryDatabase(industry ? QStringLiteral("EXEC dbo.spTryDeleteIndustry @IndustryID = :IndustryID")
                                       : QStringLiteral("EXEC dbo.spTryDeleteSubIndustry @SubIndustryID = :SubIndustryID"),
                              {item->Id}, [&](db::DataSet& Row) {
                                  const db::Field* message = Row.FindField(QStringLiteral("Message"));
                                  // The procedure reports a refusal as text in Message. The
                                  // exception passes over DeleteItem, so the row stays in the
                                  // tree.
                                  if (message && !message->AsString().isEmpty())
                                      throw EOrvoException((industry ? QStringLiteral("Could not delete Industry.\r\n Message: %1")
                                                                     : QStringLiteral("Could not delete Sub-Industry.\r\n Message: %1"))
                                                               .arg(message->AsString()));
                                  deleted = true;
                              });
        // Without a result row there is no confirmation, and the item is kept.
        if (!deleted)
            return;
    }
    AnElTree->DeleteItem(item);
    UpdateActions();
}

// Writes in tree order, each industry before its sub-industries, because SaveSubindustry needs the
// parent's stored ID. A new industry goes in as -1 and gets, say, 12; its new sub-industries are
// then saved with industryID 12. Any failure puts the old IDs back and leaves the window open.
void TfrIndustries::Save()
{
    // The IDs of all rows are kept, since the loop below overwrites them while the transaction can
    // still fail.
    std::vector<std::pair<TIndustriesElTreeItem*, int>> before;
    for (ui::TreeItem* item : AnElTree->AllItems())
        before.emplace_back(static_cast<TIndustriesElTreeItem*>(item), static_cast<TIndustriesElTreeItem*>(item)->Id);
    TdmIndustries dm;
    try {
        dbproc::DoInTransaction(*dm.GetDatabaseConnection(), [&] {
            for (int i = 0; i < IndustryCount(); ++i) {
                TIndustriesElTreeItem* industry = Industry(i);
                if (industry->HasChanged())
                    industry->Id = dm.SaveIndustry(industry->Id, industry->Industry());
                for (int s = 0; s < industry->ChildCount(); ++s) {
                    TIndustriesElTreeItem* sub = industry->SubItem(s);
                    // Parents are compared as items, not by ID: renaming an industry does not
                    // rewrite its sub-industries, but a row moved under another industry is
                    // written.
                    if (sub->HasChanged())
                        sub->Id = dm.SaveSubindustry(sub->Id, sub->Subindustry(), industry->Id);
                }
            }
        });
    } catch (...) {
        // An ID given out by the failed transaction must not remain. A new row returns to -1, so
        // the next Save inserts it again instead of updating a record that was not kept.
        for (const auto& [item, id] : before)
            item->Id = id;
        throw;
    }
    CloseHost();
}

// Closes the nearest window above the frame that is a TfmBasic, and does nothing when there is
// none. Save and the Cancel command both end here, so mrOk tells only that the editor was closed.
void TfrIndustries::CloseHost()
{
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* host = qobject_cast<TfmBasic*>(w)) {
            host->CloseWithResult(ui::ModalResult::mrOk);
            return;
        }
}

bool TfrIndustries::CanDropOn(const ui::TreeItem* Target) const
{
    // The selected row stands for the dragged one, which works because multi-selection is off.
    // Over blank space Target is null and the drop is refused.
    const TIndustriesElTreeItem* dragged = SelectedItem();
    return dragged && dragged->Level() == 1 && Target && Target->Level() == 0;
}

bool TfrIndustries::eventFilter(QObject* Watched, QEvent* Event)
{
    return ui::GuardedEvent(Event, [&]() -> bool {
        // Only the viewport's events are judged here; those of other watched objects go to the
        // base frame.
        if (Watched != AnElTree->viewport())
            return TfrBaseIndustries::eventFilter(Watched, Event);
        switch (Event->type()) {
        case QEvent::MouseButtonPress: {
            auto* press = static_cast<QMouseEvent*>(Event);
            ui::TreeItem* item = AnElTree->ItemAt(press->position().toPoint());
            // Decided anew on each press, so a drag cannot start from an industry or blank space.
            // Returning false lets the view handle the press too, which selects the row.
            AnElTree->setDragEnabled(press->button() == Qt::LeftButton && press->modifiers() == Qt::NoModifier && item && item->Level() == 1);
            return false;
        }
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases.
            auto* drag = static_cast<QDragMoveEvent*>(Event);
            const bool ours = drag->source() == AnElTree;
            // Entering is accepted wherever the pointer is, because Qt sends no moves to a widget
            // that ignored the enter; the row under the pointer is judged on each move. Drags from
            // another source are refused in both cases.
            if (ours && (Event->type() == QEvent::DragEnter || CanDropOn(AnElTree->ItemAt(drag->position().toPoint())))) {
                drag->setDropAction(Qt::CopyAction);
                drag->accept();
            } else {
                drag->ignore();
            }
            // True keeps the event from the view, whose own drop rules would otherwise overrule
            // the answer just given.
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(Event);
            if (drop->source() != AnElTree) {
                drop->ignore();
                return true;
            }
            // Copy, never move: the view must not remove the dragged row itself.
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
            auto* target = static_cast<TIndustriesElTreeItem*>(AnElTree->ItemAt(drop->position().toPoint()));
            if (CanDropOn(target)) {
                // A refused move, such as a duplicate name, is shown here, so the drop still ends
                // as a handled event and the tree is unchanged.
                try {
                    MoveSubindustryToIndustry(SelectedItem(), target);
                } catch (const std::exception& e) {
                    TfmBasic::ShowError(e);
                }
            }
            return true;
        }
        default:
            return TfrBaseIndustries::eventFilter(Watched, Event);
        }
    });
}
