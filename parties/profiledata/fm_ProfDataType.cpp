/*
 * Edits one profile data type by acting as that type: the form implements IOrvoProfileDataType,
 * and its getters and setters read and write the widgets directly. DoDataModeAction fills the
 * base-type choice before the inherited step loads the record, since SetBaseTypeID can only select
 * an entry that is already there. The base type then drives ShowTypePage, which picks the property
 * page and, for a list type, refills the tree from the data module. List items live in the tree
 * itself and are reached through the list that GetProfListItems binds to it.
 */
#include "fm_ProfDataType.h"
#include "shell/base/fr_basic.h"
#include "core/domain/un_CopyProcedures.h"
#include "core/functions/un_functions.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_TreeControl.h"
#include "shell/trees/un_OrvoEltreeUtils.h"
#include "shell/base/un_SecureAction.h"
#include "platform/ui/ui_Boundary.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QTabBar>
#include <QTabWidget>

namespace {

// Shared by the type's name box and by both list item prompts.
constexpr int ProfDataTypeNameMaxLen = 50;

} // namespace

TfmProfDataType::TfmProfDataType(QWidget* AOwner) : TfmBasicDBEdit(AOwner)
{
    setObjectName(QStringLiteral("fmProfDataType"));
    setWindowTitle(QStringLiteral("Profile Data Type"));

    using namespace ui::layout;
    QWidget* pnlTop = nullptr;
    Column{Widget{&pnlTop, "pnlTop"}.Setup([this](QWidget& Panel) {
               Column{Form{{"Name:", Edit{&edName, "edName"}.MaxLength(ProfDataTypeNameMaxLen).MinWidth(220)},
                           {"Base Data Type:", Combo{&cboBaseDataType, "cboBaseDataType"}}},
                      Row{Check{&chkAllowMultiple, "chkAllowMultiple", "Allow Multiple ?"}.TextLeft(),
                          Check{&chkAllowNull, "chkAllowNull", "Allow Blank ?"}.TextLeft(), Stretch(1)},
                      Group{&gbxAplicableTo, "gbxAplicableTo", "Applicable To:",
                            Row{Check{&chkApllicCust, "chkApllicCust", "Customers ?"}.Checked(),
                                Check{&chkApllicContact, "chkApllicContact", "Contacts ?"}}}}
                   .Margins(4)
                   .AttachTo(&Panel);
           }),
           // One page per kind of base type; the type chooses the page, not the user.
           Tabs{&pcTypeProps, "pcTypeProps", Tab{&tsSimple, "tsSimple", QString()},
                Tab{&tsRecurringDate, "tsRecurringDate", QString(),
                    Form{{"Frequency:", Combo{&cboFrequency, "cboFrequency"}.Items({"Yearly", "Monthly", "Weekly"})},
                         {"Not implemented yet"}}},
                Tab{&tsListItems, "tsListItems", QString(),
                    Column{Widget{&eltListItems, "eltListItems"}.Setup(
                               [](ui::TreeControl& Tree) { Tree.SetShowHeader(false); })}
                        .Margins(0)}}
               .Grow(1)}
        .Grow(1)
        .AddTo(MainLayout());
    pcTypeProps->tabBar()->hide();
    // Stays hidden until ShowTypePage finds a base type that has a page.
    pcTypeProps->setVisible(false);

    actSave->SetSecurityID(122);
    actSave->SetEnabled(false);
    actInsertListItem = NewSecureAction(ActionList1, "actInsertListItem", "&Insert", {}, [this] { InsertListItem(); });
    actInsertListItem->setProperty("Category", QStringLiteral("Prof List Items"));
    actEditListItem = NewSecureAction(ActionList1, "actEditListItem", "&Edit", {}, [this] { EditListItem(); });
    actEditListItem->setProperty("Category", QStringLiteral("Prof List Items"));
    pmListItems = new QMenu(this);
    pmListItems->setObjectName(QStringLiteral("pmListItems"));
    pmListItems->addAction(actInsertListItem);
    pmListItems->addAction(actEditListItem);
    eltListItems->setContextMenuPolicy(Qt::CustomContextMenu);
    // Qt reports the position of a scroll area's context menu in viewport coordinates, so it is
    // mapped from the viewport and not from the tree widget.
    ui::Connect(eltListItems, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& Pos) { pmListItems->popup(eltListItems->viewport()->mapToGlobal(Pos)); });
    // Goes through the action instead of calling EditListItem, so a double click and the menu
    // entry take the same route.
    eltListItems->OnDblClick = [this](ui::TreeItem*, int) { TfrBasic::ExecuteAction(actEditListItem); };

    ui::Connect(edName, &QLineEdit::textChanged, this, [this] { UpdateSaveEnabled(); });
    ui::Connect(cboBaseDataType, &QComboBox::currentIndexChanged, this, [this] {
        ShowTypePage();
        UpdateSaveEnabled();
    });
    // A type always applies to persons, customers or both.
    ui::Connect(chkApllicCust, &QCheckBox::clicked, this, [this](bool Checked) {
        // Reacts to clicked, which Qt emits for the user's clicks but not for setChecked. Ticking
        // the other box here therefore doesn't set off its handler, and the setters may leave both
        // boxes clear while a record is being copied in.
        if (!Checked)
            chkApllicContact->setChecked(true);
    });
    ui::Connect(chkApllicContact, &QCheckBox::clicked, this, [this](bool Checked) {
        if (!Checked)
            chkApllicCust->setChecked(true);
    });
}

TfmProfDataType::~TfmProfDataType()
{
    // The handler captures this, while the tree is a child widget that is destroyed only later, by
    // the base class.
    eltListItems->OnDblClick = nullptr;
}

void TfmProfDataType::AfterConstruction()
{
    TfmBasicDBEdit::AfterConstruction();
    // The order of these two calls fixes the image indexes that tree items refer to: EditListItem
    // sets image 1.
    ResourceHelper::AddImageListFromBitmapResources(ilListItems, QStringLiteral("Edit"));
    ResourceHelper::AddImageListFromBitmapResources(ilListItems, QStringLiteral("New"));
    QList<QIcon> icons;
    for (int i = 0; i < ilListItems.Count(); ++i)
        icons << ilListItems.Icon(i);
    eltListItems->SetImages(icons);
}

TfmBasicDBEditDef TfmProfDataType::GetDefinition() const
{
    return {DataInterfaceClassOf<TOrvoProfileDataTypes>(), IOrvoProfileDataType::IID};
}

// The cast is unchecked and relies on GetDefinition naming TOrvoProfileDataTypes as the data
// interface.
TOrvoProfileDataTypes& TfmProfDataType::Front() { return *static_cast<TOrvoProfileDataTypes*>(DataModule()); }

void TfmProfDataType::Copy_(const IOrvoPersistentObject& Src)
{
    // A source that isn't a profile data type gets no further than this inherited copy.
    TfmBasicDBEdit::Copy_(Src);
    if (const auto* src = dynamic_cast<const IOrvoProfileDataType*>(&Src))
        CopyOrvoProfileDataType(*src, *this);
}

void TfmProfDataType::DoDataModeAction()
{
    {
        // Clearing and refilling the box would otherwise emit currentIndexChanged and run
        // ShowTypePage on a half-filled choice.
        const QSignalBlocker blocker(cboBaseDataType);
        cboBaseDataType->clear();
        rtl::TStringList types;
        Front().GetBaseTypes(types);
        // Each entry carries its base type ID as item data; GetBaseTypeID and SetBaseTypeID work
        // with that ID, not with the position in the box.
        for (int i = 0; i < types.Count(); ++i)
            cboBaseDataType->addItem(types.Strings(i), int(types.Objects(i)));
        cboBaseDataType->setCurrentIndex(-1);
    }
    // The blocked signals ran no handler, so the page and the Save state are brought in line with
    // the empty choice by hand.
    ShowTypePage();
    UpdateSaveEnabled();
    TfmBasicDBEdit::DoDataModeAction();
    // A new type starts as one for customers, as the box is ticked by
    // default; a type applying to neither would be offered nowhere.
    if (!chkApllicCust->isChecked() && !chkApllicContact->isChecked())
        chkApllicCust->setChecked(true);
}

bool TfmProfDataType::GetAllowMultiple() const { return chkAllowMultiple->isChecked(); }
void TfmProfDataType::SetAllowMultiple(bool Value) { chkAllowMultiple->setChecked(Value); }
bool TfmProfDataType::GetAllowNull() const { return chkAllowNull->isChecked(); }
void TfmProfDataType::SetAllowNull(bool Value) { chkAllowNull->setChecked(Value); }
bool TfmProfDataType::GetApplicContact() const { return chkApllicContact->isChecked(); }
void TfmProfDataType::SetApplicContact(bool Value) { chkApllicContact->setChecked(Value); }
bool TfmProfDataType::GetApplicCust() const { return chkApllicCust->isChecked(); }
void TfmProfDataType::SetApplicCust(bool Value) { chkApllicCust->setChecked(Value); }

int TfmProfDataType::GetBaseTypeID() const
{
    // An empty choice gives -1, so that it can't be mistaken for the 0 an invalid QVariant would
    // convert to.
    return cboBaseDataType->currentIndex() < 0 ? -1 : cboBaseDataType->currentData().toInt();
}

void TfmProfDataType::SetBaseTypeID(int Value)
{
    {
        // With the signal blocked, the two calls below run exactly once, even when the index
        // doesn't change and Qt would emit nothing. An ID missing from the box makes findData
        // return -1, which leaves no base type chosen.
        const QSignalBlocker blocker(cboBaseDataType);
        cboBaseDataType->setCurrentIndex(cboBaseDataType->findData(Value));
    }
    ShowTypePage();
    UpdateSaveEnabled();
}

QString TfmProfDataType::GetName() const { return edName->text(); }
// A changed text emits textChanged, which updates the Save state, so no call is needed here.
void TfmProfDataType::Set_Name(const QString& Value) { edName->setText(Value); }

IOwnedItemListPtr TfmProfDataType::GetProfListItems() const
{
    // Created on first use and then kept, which is why the field is mutable. Callers share this
    // one list, and what they add or clear shows in the tree.
    if (!FProfListItems)
        FProfListItems = std::make_shared<TElTreeItemIDStringList>(eltListItems, false, 0,
                                                                   TElTreeItemIDString::ClassOf<TElTreeItemIDStringWithSubItems>());
    return FProfListItems;
}

// Null empties the tree, the form's own list is left alone because copying it onto itself is
// pointless, and any other list is copied item by item into the bound one. The given list is not
// kept.
void TfmProfDataType::SetProfListItems(const IOwnedItemListPtr& Value)
{
    const IOwnedItemListPtr own = GetProfListItems();
    if (!Value || Value == own) {
        if (!Value)
            own->Clear();
        return;
    }
    CopyIDStringWithSubItemsList(Value, own);
}

// Prefers the ID of the object bound to the tree item and falls back on the item's data. An item
// just inserted has ID -1 too, so -1 alone doesn't prove that nothing is selected.
int TfmProfDataType::DataListItemID() const
{
    ui::TreeItem* item = eltListItems->Selected();
    if (!item)
        return -1;
    if (const auto bound = std::dynamic_pointer_cast<IIdentity>(ElTreeItemDataInterface(item)))
        return bound->getId();
    return int(item->Data());
}

// Asks isVisibleTo instead of isVisible, so the answer is also right while the form itself is not
// yet shown.
QWidget* TfmProfDataType::ActivePage() const { return pcTypeProps->isVisibleTo(this) ? pcTypeProps->currentWidget() : nullptr; }

void TfmProfDataType::ShowTypePage()
{
    Front().SetViewedDataListID(-1);
    const TOrvoProfBaseDataType type = ProfBaseDataTypeOf(GetBaseTypeID());
    switch (type) {
    case TOrvoProfBaseDataType::pdtNone:
        pcTypeProps->setVisible(false);
        return;
    case TOrvoProfBaseDataType::pdtLogical:
    case TOrvoProfBaseDataType::pdtNumber:
    case TOrvoProfBaseDataType::pdtText:
    case TOrvoProfBaseDataType::pdtDate:
        pcTypeProps->setCurrentWidget(tsSimple);
        break;
    case TOrvoProfBaseDataType::pdtRecurringDate:
        pcTypeProps->setCurrentWidget(tsRecurringDate);
        break;
    case TOrvoProfBaseDataType::pdtList: {
        // The stored items replace whatever the tree holds, so choosing the list type again drops
        // insertions and edits that weren't saved.
        rtl::TStringList items;
        Front().GetProfDataListItems(GetID(), items);
        const IOwnedItemListPtr list = GetProfListItems();
        eltListItems->BeginUpdate();
        try {
            list->Clear();
            // Through the bound list, so that the items keep their IDs when
            // the form is copied into the type.
            for (int i = 0; i < items.Count(); ++i) {
                const auto item = IntfCast<IIDStringWithSubItems>(list->Add());
                item->setId(int(items.Objects(i)));
                item->setDescription(items.Strings(i));
                // The ID goes into the tree item's data as well as the bound object: a stored item
                // with ID 7 gives 7 by either path of DataListItemID.
                IntfCast<IElTreeItemProp>(item)->GetElTreeItem()->SetData(items.Objects(i));
            }
        } catch (...) {
            // BeginUpdate must be paired even when filling fails, or the tree would stay in its
            // update state.
            eltListItems->EndUpdate();
            throw;
        }
        eltListItems->EndUpdate();
        pcTypeProps->setCurrentWidget(tsListItems);
        break;
    }
    default:
        // pdtNameAndEmail keeps whatever page is shown.
        return;
    }
    // Reached only by the cases that chose a page; the others have returned and left the
    // visibility as they set or found it.
    pcTypeProps->setVisible(true);
}

void TfmProfDataType::UpdateSaveEnabled()
{
    // A name of blanks counts as empty: three spaces trim to nothing and keep Save off.
    actSave->SetEnabled(!edName->text().trimmed().isEmpty() && ProfBaseDataTypeOf(GetBaseTypeID()) != TOrvoProfBaseDataType::pdtNone);
}

void TfmProfDataType::InsertListItem()
{
    QString name;
    if (!fn::InputQueryMaxLen(QStringLiteral("Add List Item"), QStringLiteral("Name"), ProfDataTypeNameMaxLen, name))
        return;
    const auto item = IntfCast<IIDStringWithSubItems>(GetProfListItems()->Add());
    // ID -1 marks the item as new, so that saving adds it and gives it a real ID.
    item->setId(-1);
    item->setDescription(name);
}

void TfmProfDataType::EditListItem()
{
    ui::TreeItem* item = eltListItems->Selected();
    if (!item)
        return;
    // The prompt starts from the current text; cancelling leaves the item and its image as they
    // were.
    QString name = item->Text();
    if (!fn::InputQueryMaxLen(QStringLiteral("Edit List Item"), QStringLiteral("Name"), ProfDataTypeNameMaxLen, name))
        return;
    item->SetImageIndex(1);
    item->SetText(name);
}
