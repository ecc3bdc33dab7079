/*
 * Lets the user pick a customer's grouping or type a new one. Load fills the combo box from
 * FEntityDescriptionList and puts the shared "<Other>" entry last; the item data hold raw
 * addresses of those records, so the combo box and the list have to be refilled together. A change
 * of selection opens or closes the name box, and Save stores the typed name, reloads and selects
 * the record. Until the first Load the requested ID just waits in FEntityID.
 */
#include "fr_SelectEntity.h"
#include "core/domain/un_Exceptions.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Boundary.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {

constexpr int OtherEntityID = 0;
constexpr int GroupingDescriptionLength = 50;

std::shared_ptr<const TOrvoEntityDescription>& SharedOther()
{
    static std::shared_ptr<const TOrvoEntityDescription> other;
    return other;
}

std::shared_ptr<const TOrvoEntityDescription> MakeOther()
{
    auto other = std::make_shared<TOrvoEntityDescription>();
    other->SetID(OtherEntityID);
    other->SetDescription(QStringLiteral("<Other>"));
    return other;
}

} // namespace

void InitializeSelectEntityUnit()
{
    SharedOther() = MakeOther();
}

void FinalizeSelectEntityUnit()
{
    SharedOther().reset();
}

std::shared_ptr<const TOrvoEntityDescription> TfrSelectEntity::OtherEntity()
{
    if (!SharedOther())
        SharedOther() = MakeOther();
    return SharedOther();
}

TfrSelectEntity::TfrSelectEntity(QWidget* AOwner) : TfrBasic(AOwner)
{
    setObjectName(QStringLiteral("frSelectEntity"));
    using namespace ui::layout;
    Column{Label{&lblGrouping, "lblGrouping", "Grouping"}.Buddy(&cbEntities),
           Combo{&cbEntities, "cbEntities"},
           Edit{&edtOther, "edtOther"}.MaxLength(GroupingDescriptionLength)}
        .Margins(0)
        .AttachTo(this);
    cbEntities->setEditable(false);
    edtOther->setVisible(false);
    edtOther->setEnabled(false);
    ui::Connect(cbEntities, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int) { cbEntitiesChange(); });
    ui::Connect(edtOther, &QLineEdit::editingFinished, this, [this] { edtOtherExit(); });
}

TfrSelectEntity::~TfrSelectEntity() = default;

const TOrvoEntityDescription* TfrSelectEntity::EntryAt(int Index) const
{
    if (Index < 0 || Index >= cbEntities->count())
        return nullptr;
    return reinterpret_cast<const TOrvoEntityDescription*>(cbEntities->itemData(Index).value<quintptr>());
}

int TfrSelectEntity::IndexOfID(int ID) const
{
    for (int i = 0; i < cbEntities->count(); ++i)
        if (EntryAt(i)->GetID() == ID)
            return i;
    return -1;
}

void TfrSelectEntity::Load(int ACustID)
{
    FCustID = ACustID;
    {
        // Silenced because Qt makes the first entry added to an empty combo box current, which
        // would run cbEntitiesChange on a half-filled list. The old entries go before the reload,
        // as they point to records the list may free.
        const QSignalBlocker quiet(cbEntities);
        cbEntities->clear();
        if (ACustID != -1) {
            FEntityDescriptionList.Load(ACustID);
            for (int i = 0; i < FEntityDescriptionList.GetCount(); ++i) {
                const TOrvoEntityDescription* d = FEntityDescriptionList.GetEntityDescription(i);
                cbEntities->addItem(d->GetDescription(), QVariant::fromValue(reinterpret_cast<quintptr>(d)));
            }
            FOther = OtherEntity();
            cbEntities->addItem(FOther->GetDescription(), QVariant::fromValue(reinterpret_cast<quintptr>(FOther.get())));
        }
        cbEntities->setCurrentIndex(-1);
    }
    FIsLoaded = true;
    // FEntityID changes only before the first Load, so a later Load selects that same ID again; an
    // ID that is not listed gives index -1, no selection.
    SetEntityID(FEntityID);
}

int TfrSelectEntity::GetEntityID() const
{
    if (!FIsLoaded)
        return FEntityID;
    const TOrvoEntityDescription* selected = EntryAt(cbEntities->currentIndex());
    return selected ? selected->GetID() : -1;
}

void TfrSelectEntity::SetEntityID(int Value)
{
    if (!FIsLoaded)
        FEntityID = Value;
    else
        cbEntities->setCurrentIndex(IndexOfID(Value));
    // Called directly, since setCurrentIndex raises no signal when the index stays the same.
    cbEntitiesChange();
}

QString TfrSelectEntity::GetEntityDescr() const
{
    if (!FIsLoaded)
        return QString();
    if (IsNewEntity())
        return edtOther->text();
    const TOrvoEntityDescription* selected = EntryAt(cbEntities->currentIndex());
    return selected ? selected->GetDescription() : QString();
}

QString TfrSelectEntity::GetNewEntityDescr() const
{
    return IsNewEntity() ? edtOther->text() : QString();
}

void TfrSelectEntity::SetNewEntityDescr(const QString& Value)
{
    edtOther->setText(Value.trimmed());
}

bool TfrSelectEntity::IsNewEntity() const
{
    return cbEntities->currentIndex() == IndexOfID(OtherEntityID);
}

bool TfrSelectEntity::IsOtherSelected() const
{
    // isHidden tells whether the box itself was hidden, so the answer holds even before the window
    // is shown; isVisible would be false then.
    return !edtOther->isHidden();
}

void TfrSelectEntity::ValidateOther() const
{
    // Blanks alone name nothing: they are trimmed when the box is left.
    if (edtOther->isEnabledTo(this) && edtOther->text().trimmed().isEmpty())
        throw EOrvoException(QStringLiteral("If \"<Other>\" is selected, a grouping description must be specified."));
}

void TfrSelectEntity::Save()
{
    // isEnabledTo leaves the picker's own state and that of its hosts out of the answer, so a
    // typed name is still saved while a surrounding widget is disabled.
    if (!edtOther->isEnabledTo(this))
        return;
    ValidateOther();
    edtOtherExit();
    const QString description = edtOther->text();
    // A grouping of that name is the customer's already: it is taken
    // instead of a second one of the same name.
    bool exists = false;
    // Case is ignored: a typed "head office" finds an existing "Head Office" and nothing is
    // inserted.
    for (int i = 0; i < FEntityDescriptionList.GetCount(); ++i)
        exists = exists || FEntityDescriptionList.GetEntityDescription(i)->GetDescription().compare(description, Qt::CaseInsensitive) == 0;
    if (!exists) {
        TOrvoEntityDescription* record = FEntityDescriptionList.Add();
        record->SetCustID(FCustID);
        record->SetDescription(description);
        try {
            FEntityDescriptionList.Save();
        } catch (...) {
            // Not stored: a second try must not insert it twice.
            FEntityDescriptionList.Delete(FEntityDescriptionList.GetCount() - 1);
            throw;
        }
    }
    Load(FCustID);
    int index = -1;
    for (int i = 0; i < cbEntities->count() && index == -1; ++i) {
        const TOrvoEntityDescription* entry = EntryAt(i);
        // The shared entry is passed over by its ID, so a typed text that reads like its caption
        // cannot select it.
        if (entry->GetID() != OtherEntityID && entry->GetDescription().compare(description, Qt::CaseInsensitive) == 0)
            index = i;
    }
    cbEntities->setCurrentIndex(index);
    // Closed by hand, because setCurrentIndex raises no signal for an unchanged index and
    // cbEntitiesChange leaves the box alone when nothing is selected. With the box disabled, a
    // second Save returns at once.
    edtOther->setEnabled(false);
    edtOther->setVisible(false);
}

void TfrSelectEntity::SelectFirstItem()
{
    if (cbEntities->count() == 0)
        return;
    // For a customer without groupings the first entry is "<Other>", so this opens the name box.
    cbEntities->setCurrentIndex(0);
    cbEntitiesChange();
}

void TfrSelectEntity::Enable() { cbEntities->setEnabled(true); }
void TfrSelectEntity::Disable() { cbEntities->setEnabled(false); }

void TfrSelectEntity::cbEntitiesChange()
{
    const TOrvoEntityDescription* selected = EntryAt(cbEntities->currentIndex());
    if (!selected)
        return;
    const bool other = selected == FOther.get();
    edtOther->setVisible(other);
    edtOther->setEnabled(other);
}

void TfrSelectEntity::edtOtherExit()
{
    const QString trimmed = edtOther->text().trimmed();
    // Written back only when blanks were cut, since setText resets the cursor and the undo
    // history.
    if (trimmed != edtOther->text())
        edtOther->setText(trimmed);
}
