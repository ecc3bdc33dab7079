/*
 * Lists a customer's discount overrides in a tree and lets the user add, edit and delete them.
 * Each command takes its input from the dialog or the focused node, writes through the data module
 * at once and then refreshes the frame from the database. SetCustID chooses the customer, LoadData
 * fills the tree's list, and UpdateCommands keeps Edit and Delete in step with the selection. The
 * data module is shared by these steps and is made on first use.
 */
#include "fr_CustTariffTypeDiscounts.h"
#include "shell/base/fm_Basic.h"
#include "dm_CustTariffTypeDiscounts.h"
#include "fm_EditCustTariffMaxDiscountOverride.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"
#include "shell/base/un_SecureAction.h"

#include <QHeaderView>
#include <QMenu>
#include <QPlainTextEdit>

namespace {

const QString CustomerMaxDiscountColumnCaption = QStringLiteral("Customer Max Discount");
// The sub-item (column text) that holds the override.
constexpr int CustomerMaxDiscountSubItem = 1;

// The tariff type ID of a node, -1 for none.
int TariffTypeIDOf(const ui::TreeItem* Item)
{
    // A missing node, or one whose data carries no identity, gives -1, the same value the dialog
    // treats as no tariff type.
    const auto id = Item ? std::dynamic_pointer_cast<IIdentityDescription>(ElTreeItemDataInterface(Item)) : nullptr;
    return id ? id->getId() : -1;
}

} // namespace

TfrCustTariffTypeDiscounts::TfrCustTariffTypeDiscounts(QWidget* AOwner) : TfrOrvoBaseELTree(AOwner)
{
    setObjectName(QStringLiteral("frCustTariffTypeDiscounts"));
    memInfo = new QPlainTextEdit(this);
    memInfo->setObjectName(QStringLiteral("memInfo"));
    memInfo->setReadOnly(true);
    memInfo->setPlainText(
        QStringLiteral("Here you can override the maximum usage or package discounts per tariff type for this account.\n"
                       "Please note that this will not change any actual discounts, nor check for any existing discounts that will now "
                       "be out of range.\n"
                       "A value you add or edit here is stored at once, not only when the customer is saved."));
    memInfo->setMaximumHeight(70);
    // The note goes above the tree; with a layout that is not a box layout it is not inserted into
    // it.
    if (auto* box = qobject_cast<QBoxLayout*>(layout()))
        box->insertWidget(0, memInfo);

    AnElTree->SetSections({QStringLiteral("Tariff"), QStringLiteral("Tariff Max Discount"), CustomerMaxDiscountColumnCaption});
    // Captions wrap: the header's style draws them with word wrap.
    AnElTree->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter | Qt::Alignment(Qt::TextWordWrap));

    // Add and Delete are created here, while secaEdit already exists and just receives its
    // handler.
    secaAdd = TfmBasic::NewSecureAction(this, "secaAdd", QStringLiteral("Add"));
    secaAdd->OnExecute = [this](TSecureAction&) { Add(); };
    secaEdit->OnExecute = [this](TSecureAction&) { Edit(); };
    secaDelete = TfmBasic::NewSecureAction(this, "secaDelete", QStringLiteral("Delete"));
    secaDelete->OnExecute = [this](TSecureAction&) { Delete(); };
    // Both actions go before the entry that was first, giving Add, Delete and then the earlier
    // entries. In an empty menu the value is null, and Qt then appends.
    QAction* first = pumElTree->actions().value(0);
    pumElTree->insertAction(first, secaAdd);
    pumElTree->insertAction(first, secaDelete);

    // The handler already installed is kept and called first, so replacing it does not switch off
    // what it did.
    auto selectionChanged = AnElTree->OnSelectionChanged;
    AnElTree->OnSelectionChanged = [this, selectionChanged] {
        if (selectionChanged)
            selectionChanged();
        UpdateCommands();
    };
    AnElTree->OnItemFocused = [this](ui::TreeItem*) { UpdateCommands(); };
    // A double click bypasses the menu, so the enabled state is checked here as well.
    AnElTree->OnDblClick = [this](ui::TreeItem*, int) {
        if (secaEdit->GetEnabled())
            secaEdit->Execute();
    };
    // Nothing is selected yet, so this starts with Edit and Delete disabled.
    UpdateCommands();
}

TfrCustTariffTypeDiscounts::~TfrCustTariffTypeDiscounts()
{
    // Both handlers capture this frame; clearing them keeps a selection or focus change during
    // destruction from calling UpdateCommands on an object that is going away.
    AnElTree->OnSelectionChanged = nullptr;
    AnElTree->OnItemFocused = nullptr;
}

TdmCustTariffTypeDiscounts& TfrCustTariffTypeDiscounts::Dm()
{
    // Created on first use, so building the frame alone makes no data module; it then lives as
    // long as the frame.
    if (!FDm)
        FDm = std::make_unique<TdmCustTariffTypeDiscounts>();
    return *FDm;
}

void TfrCustTariffTypeDiscounts::SetCustID(int Value)
{
    // Setting the same customer again does not reload.
    if (Value == FCustID)
        return;
    // Stored before reloading, because LoadData reads the customer from this field.
    FCustID = Value;
    ReloadData();
}

void TfrCustTariffTypeDiscounts::LoadData()
{
    TfrOrvoBaseELTree::LoadData();
    // The root list is fetched once and reused; LoadList empties it before each fill.
    if (!FList)
        FList = GetListForTreeItem(nullptr);
    Dm().LoadList(FCustID, *FList);
    // Reloading replaces the nodes, so the commands are matched to the selection that is left.
    UpdateCommands();
}

TTariffTypeDiscount TfrCustTariffTypeDiscounts::SelectedDiscount() const
{
    TTariffTypeDiscount discount;
    ui::TreeItem* focused = AnElTree->ItemFocused();
    // Focus and selection must be the same node; otherwise the result keeps its defaults: ID -1,
    // empty name, discount 0.
    if (!focused || focused != AnElTree->Selected())
        return discount;
    discount.TariffTypedID = TariffTypeIDOf(focused);
    discount.TariffType = focused->Text();
    // Shown as "#,##0.00"; an empty text is no override.
    const QString text = focused->ColumnText(CustomerMaxDiscountSubItem);
    // The grouping commas of the list format are removed before parsing: 1,234.50 is read as
    // 1234.50.
    discount.Discount = text.isEmpty() ? rtl::Currency(0) : rtl::StrToCurr(QString(text).remove(QLatin1Char(',')));
    return discount;
}

void TfrCustTariffTypeDiscounts::UpdateCommands()
{
    // Edit and Delete need a selected and a focused node. Add is not touched here, as it needs
    // neither.
    const bool picked = AnElTree->Selected() && AnElTree->ItemFocused();
    secaEdit->SetEnabled(picked);
    secaDelete->SetEnabled(picked);
}

void TfrCustTariffTypeDiscounts::Add()
{
    std::unique_ptr<TfmEditCustTariffMaxDiscountOverride> dialog(TfmBasic::Create<TfmEditCustTariffMaxDiscountOverride>());
    dialog->SetAllowChangeTariffType(true);
    dialog->SetTariffTypeIDOutbound(-1);
    dialog->SetTariffTypeOutbound(QString());
    dialog->SetMaxDiscountOverride(rtl::Currency(0));
    if (ui::ShowModal(*dialog) != ui::ModalResult::mrOk)
        return;
    const int tariffTypeID = dialog->GetTariffTypeIDOutbound();
    // A text that is no number throws here, before anything has been written.
    const rtl::Currency discount = dialog->GetMaxDiscountOverride();
    // Looks for the chosen tariff type among the top nodes. If it is there, Yes carries on to the
    // same call as for a new one, since that statement changes an existing row and inserts a
    // missing one; any other answer leaves without writing.
    for (int i = 0; i < AnElTree->TopCount(); ++i)
        if (TariffTypeIDOf(AnElTree->TopItem(i)) == tariffTypeID) {
            if (ui::MessageDlg(QStringLiteral("Tariff is already in the list.  .\r\nDo you want to update it?"), ui::MsgDlgType::mtWarning,
                               {ui::MsgDlgBtn::mbYes, ui::MsgDlgBtn::mbCancel}) != ui::ModalResult::mrYes)
                return;
            break;
        }
    // A discount outside 0 to 100 throws inside this call, so the refresh below is not reached.
    Dm().UpdateTariffDiscount(FCustID, tariffTypeID, float(discount.ToDouble()));
    RefreshFrameData();
}

void TfrCustTariffTypeDiscounts::Edit()
{
    // Taken before the dialog opens, and used afterwards both as the key of the update and as the
    // value to compare with.
    const TTariffTypeDiscount shown = SelectedDiscount();
    std::unique_ptr<TfmEditCustTariffMaxDiscountOverride> dialog(TfmBasic::Create<TfmEditCustTariffMaxDiscountOverride>());
    // The tariff type is part of the row's key. Changing it would write another row and leave this
    // one, so just the discount may be edited.
    dialog->SetAllowChangeTariffType(false);
    dialog->SetTariffTypeIDOutbound(shown.TariffTypedID);
    dialog->SetTariffTypeOutbound(shown.TariffType);
    dialog->SetMaxDiscountOverride(shown.Discount);
    if (ui::ShowModal(*dialog) != ui::ModalResult::mrOk)
        return;
    const rtl::Currency discount = dialog->GetMaxDiscountOverride();
    // An unchanged value is not written. This matters for an empty override, which opens as 0.00:
    // confirming it as it stands creates no override of 0.
    if (discount == shown.Discount)
        return;
    Dm().UpdateTariffDiscount(FCustID, shown.TariffTypedID, float(discount.ToDouble()));
    RefreshFrameData();
}

void TfrCustTariffTypeDiscounts::Delete()
{
    if (ui::MessageDlg(QStringLiteral("Delete the selected tariff discount override for the customer.\r\nAre you sure?"),
                       ui::MsgDlgType::mtWarning, {ui::MsgDlgBtn::mbYes, ui::MsgDlgBtn::mbCancel}) != ui::ModalResult::mrYes)
        return;
    // The node supplies the tariff type ID, which together with FCustID forms the key of the row
    // to remove.
    ui::TreeItem* focused = AnElTree->ItemFocused();
    Dm().DeleteTariffDiscount(FCustID, TariffTypeIDOf(focused));
    RefreshFrameData();
}
