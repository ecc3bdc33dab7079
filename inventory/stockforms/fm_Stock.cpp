/*
 * Edits one stock type with the controls themselves holding most of its values: the IOrvoStock
 * getters and setters read and write the widgets, and Copy_ fills the form through that interface.
 * The group ID and the office levels are kept outside the widgets, in FGroupID and FLevels, and
 * the level grid is redrawn from its list. The supplier grid, by contrast, is itself the supplier
 * list. CheckViewPerm turns the user's rights and the current ID into what can be seen or changed,
 * and runs again after a new ID, a copy and a save.
 */
#include "fm_Stock.h"
#include "fm_ChooseHardwareSuppliers.h"
#include "fm_StockOfficeLevel.h"
#include "un_StockFormRules.h"
#include "catalogue/services/un_OrvoServices.h"
#include "core/controls/un_ControlData.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/lists/un_IDStringList.h"
#include "inventory/stock/dm_Stocks.h"
#include "inventory/stockgroups/fm_StockGroups.h"
#include "platform/rtl/Format.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"
#include "platform/ui/ui_TreeControl.h"
#include "shell/base/un_SecureAction.h"
#include "platform/ui/ui_Boundary.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <memory>

namespace {

constexpr int StockDescriptionMaxLen = 100;
constexpr int StockCodeMaxLen = 15;
constexpr int StockSalesPointsMaxLen = 3;
constexpr int StockSerialNoPatternMaxLen = 100;
constexpr int StockSerialNoPatternDescriptionMaxLen = 500;

const QString StockRegexHelp = QStringLiteral(
    "The mask is a regular expression that every serial number of this stock type must match, e.g.\n"
    "  ^[0-9]{15}$      fifteen digits\n"
    "  ^SIM[0-9]{10}$   \"SIM\" followed by ten digits\n"
    "^ and $ anchor the start and the end; [0-9] is one digit, {n} repeats the item before it n times.");

// Turns the edit into a money field and gives it a first text in the format the setters write, so
// a getter called before any stock type is loaded finds a money text instead of an empty one.
QLineEdit* StockMoneyEdit(QLineEdit* Edit)
{
    StockFormRules::InstallMoneyEdit(*Edit);
    Edit->setText(StockFormRules::ShowMoney(rtl::Currency()));
    return Edit;
}

} // namespace

// The order of the steps matters. The actions come first because the menus and UpdateLevelActions
// use them, then the layout creates the widgets, and only after that can they be filled and
// connected. The last calls set the starting state of the actions.
TfmStock::TfmStock(QWidget* AOwner) : TfmBasicDBEdit(AOwner)
{
    using namespace StockFormRules;
    setObjectName(QStringLiteral("fmStock"));
    setWindowTitle(QStringLiteral("Stock"));
    actSave->SetSecurityID(StockSecurityID);
    actAddLevel = NewSecureAction(ActionList1, "actAddLevel", QStringLiteral("&Add"), QString(), [this] { AddLevel(); });
    actEditLevel = NewSecureAction(ActionList1, "actEditLevel", QStringLiteral("&Edit"), QString(), [this] { EditLevel(); });
    actDeleteLevel = NewSecureAction(ActionList1, "actDeleteLevel", QStringLiteral("Delete"), QString(), [this] { DeleteLevel(); });
    actInsertSupplier = NewSecureAction(ActionList1, "actInsertSupplier", QStringLiteral("&Insert"), QString(), [this] { InsertSuppliers(); });
    actDeleteSupplier = NewSecureAction(ActionList1, "actDeleteSupplier", QStringLiteral("&Delete"), QString(), [this] {
        // Deleting a tree item also takes it out of its tree. With no current row this deletes a
        // null pointer, which does nothing.
        delete lvSuppliers->currentItem();
    });

    QPlainTextEdit* memRegexHelp = nullptr;
    using namespace ui::layout;
    // Shortens the entries for check boxes that need no click handler; Word Wrap has one and is
    // written out in full.
    const auto check = [](QCheckBox** Member, const char* Name, const char* Caption) { return Check{Member, Name, Caption}; };
    // Each entry gives the address of the member that will point to its widget. Those members are
    // null until the layout has been added, so code that uses the widgets belongs below this
    // statement.
    Tabs{&pcStock, "pcStock",
         Tab{&tsGeneral, "tsGeneral", "General",
             Row{Form{{"&Description:", Edit{&edtDescription, "edtDescription"}.MaxLength(StockDescriptionMaxLen).Hint("<Required>").MinWidth(260)},
                      {"Stock ID: ", Edit{&edtStockID, "edtStockID"}.ReadOnly()},
                      {"Stock Code:", Edit{&edtStockCode, "edtStockCode"}.MaxLength(StockCodeMaxLen)},
                      {"&Group: ", Row{Edit{&edtGroup, "edtGroup"}.ReadOnly().Hint("<Required>"),
                                       ToolButton{&btnGroup, "btnGroup", "...", [this] { PickGroup(); }}}},
                      {"Selling &Price:", Edit{&edtPrice, "edtPrice"}},
                      {"&Cost Price:", Edit{&edtCostPrice, "edtCostPrice"}},
                      {"Co&mmission (%):", Edit{&edtCommission, "edtCommission"}},
                      {"SVC / Channel: ", Edit{&edtVoicePathSVC, "edtVoicePathSVC"}},
                      {"RVC / Channel: ", Edit{&edtVoicePathRVC, "edtVoicePathRVC"}},
                      {"Service:", Combo{&cboService, "cboService"}.Hint("<Required>")},
                      {"Lead Time (days):", Edit{&edtLeadTime, "edtLeadTime"}},
                      {"Sales Points:", Edit{&edtSalesPoints, "edtSalesPoints"}.MaxLength(StockSalesPointsMaxLen)},
                      {"No. of IMEI?", Spin{&speNoOfIMEI, "speNoOfIMEI"}.Range(0, 99)}},
                 Column{check(&chkVAT, "chkVAT", "&VAT").Checked(),
                        check(&chkAllocatable, "chkAllocatable", "Allocatable?")
                            .Hint("Check this box if rental is charged for this stock item."),
                        check(&chkAutoSerialNo, "chkAutoSerialNo", "Auto SerialNo?"), check(&chkObsolete, "chkObsolete", "Obsolete?"),
                        check(&chkCommissionable, "chkCommissionable", "Commisionable              Item?"),
                        check(&chkMandatoryIMEI, "chkMandatoryIMEI", "Mandatory IMEI? "),
                        check(&chkTrackable, "chkTrackable", "Trackable? "), check(&chkProrata, "chkProrata", "Prorata?"),
                        check(&chkOnceOffCharge, "chkOnceOffCharge", "Once Off Charge? "),
                        Widget{&tvOfficeLevels, "tvOfficeLevels"}.MinWidth(320)}}},
         Tab{&tsSuppliers, "tsSuppliers", "Suppliers", Widget{&lvSuppliers, "lvSuppliers"}},
         Tab{&tsValidation, "tsValidation", "Validation",
             Form{{"Serial No Format Mask:", Edit{&edtSerialNoPattern, "edtSerialNoPattern"}.MaxLength(StockSerialNoPatternMaxLen)},
                  {"Serial No Format Description:",
                   Edit{&edtSerialNoPatternDescription, "edtSerialNoPatternDescription"}.MaxLength(StockSerialNoPatternDescriptionMaxLen)},
                  {Memo{&memRegexHelp, "memRegexHelp"}.ReadOnly().Setup([](QPlainTextEdit& M) { M.setPlainText(StockRegexHelp); })}}},
         Tab{&tsProgramming, "tsProgramming", "Programming Information",
             Column{Memo{&memProgrammingInformation, "memProgrammingInformation"},
                    Check{&chkWordWrap, "chkWordWrap", "Word Wrap", [this] {
                              // Wrapping affects the display only; GetProgrammingInformation
                              // returns the text without the line breaks that wrapping shows.
                              memProgrammingInformation->setLineWrapMode(chkWordWrap->isChecked() ? QPlainTextEdit::WidgetWidth
                                                                                                  : QPlainTextEdit::NoWrap);
                          }}.Checked()}}}
        .AddTo(MainLayout());

    // Commission, the two channel values and the sales points are handled as money too, because
    // their getters and setters use the same ReadMoney and ShowMoney as the prices.
    for (QLineEdit* edit : {edtPrice, edtCostPrice, edtCommission, edtVoicePathSVC, edtVoicePathRVC, edtSalesPoints})
        StockMoneyEdit(edit);
    // GetLeadTime converts this text and raises an error if it is no whole number, so the field
    // must not start empty.
    edtLeadTime->setText(QStringLiteral("0"));

    tvOfficeLevels->SetSections({QStringLiteral("Company"), QStringLiteral("Office"), QStringLiteral("Hold"), QStringLiteral("Reorder")});
    tvOfficeLevels->setRootIsDecorated(false);
    pumOfficeLevels = new QMenu(this);
    pumOfficeLevels->addActions({actAddLevel, actEditLevel, actDeleteLevel});
    // With this policy Qt emits the signal connected below instead of handling the menu itself.
    // The point arrives in the coordinates of the viewport, not of the whole control, so it is the
    // viewport that maps it to the screen.
    tvOfficeLevels->setContextMenuPolicy(Qt::CustomContextMenu);
    ui::Connect(tvOfficeLevels, &QWidget::customContextMenuRequested, this,
                [this](const QPoint& At) { pumOfficeLevels->popup(tvOfficeLevels->viewport()->mapToGlobal(At)); });
    tvOfficeLevels->OnSelectionChanged = [this] { UpdateLevelActions(); };

    lvSuppliers->setHeaderLabels({QStringLiteral("Acct No"), QStringLiteral("Acct Name")});
    lvSuppliers->setRootIsDecorated(false);
    pumSuppliers = new QMenu(this);
    pumSuppliers->addActions({actInsertSupplier, actDeleteSupplier});
    lvSuppliers->setContextMenuPolicy(Qt::CustomContextMenu);
    ui::Connect(lvSuppliers, &QWidget::customContextMenuRequested, this,
                [this](const QPoint& At) { pumSuppliers->popup(lvSuppliers->viewport()->mapToGlobal(At)); });
    // Delete removes the current row, so its state follows the current row and not the selection.
    ui::Connect(lvSuppliers, &QTreeWidget::currentItemChanged, this,
                [this] { actDeleteSupplier->SetEnabled(lvSuppliers->currentItem() != nullptr); });
    // The signal fires only on a change and no row is current yet, so the starting state is set by
    // hand.
    actDeleteSupplier->SetEnabled(false);
    UpdateLevelActions();

    // textChanged fires for setText as well as for typing, so a description that arrives through
    // SetDescription updates Save too.
    ui::Connect(edtDescription, &QLineEdit::textChanged, this, [this] { UpdateSaveAction(); });
    ui::Connect(edtSerialNoPatternDescription, &QLineEdit::textChanged, this, [this] { CheckViewPerm(); });
    UpdateSaveAction();
}

// InsertSuppliers depends on the class named here: it casts DataModule() to TOrvoStocks without a
// check.
TfmBasicDBEditDef TfmStock::GetDefinition() const { return {DataInterfaceClassOf<TOrvoStocks>(), IOrvoStock::IID}; }

void TfmStock::InitControls()
{
    TfmBasicDBEdit::InitControls();
    TOrvoIDStringList services;
    TOrvoServices().GetServices(false, services, true, -1);
    // This entry has to stay first: index 0 is the starting choice below and also where
    // SetOutServiceID goes when it can't find an ID.
    services.Insert(QStringLiteral("<none>"), -1, 0);
    services.AssignTo(*cboService);
    cboService->setCurrentIndex(0);
}

// CopyOrvoStock writes through this form's own setters, so the group text, both grids and the Save
// action follow without further calls. A source that is no IOrvoStock gets only the base copy.
void TfmStock::Copy_(const IOrvoPersistentObject& Source)
{
    TfmBasicDBEdit::Copy_(Source);
    if (const auto* src = dynamic_cast<const IOrvoStock*>(&Source))
        CopyOrvoStock(*src, *this);
    CheckViewPerm();
}

void TfmStock::SetID(int Value)
{
    TfmBasicDBEdit::SetID(Value);
    // An ID below 1 leaves the box empty: 42 shows as 42, while 0 and -1 show nothing.
    edtStockID->setText(Value < 1 ? QString() : QString::number(Value));
    CheckViewPerm();
}

// A save can turn a new stock type into a stored one, and the price lock depends on that, so the
// permissions are applied again afterwards.
void TfmStock::Save()
{
    TfmBasicDBEdit::Save();
    CheckViewPerm();
}

void TfmStock::CheckViewPerm()
{
    // The list can be null; both rights then count as not held.
    const TSecureActionList* rights = TSecureAction::GetSecureActionList();
    // "Edit or View Stock Serial Number Validation" and "Edit price".
    const bool validation = rights && rights->HasPermission(StockFormRules::SerialNoValidationSecurityID);
    // Without the right the form returns to the first page from whichever page is open, so the
    // Validation page is not the current one when it is hidden.
    if (!validation && pcStock->currentIndex() != 0)
        pcStock->setCurrentIndex(0);
    // Hiding the tab does not remove its edits, so the serial number getters and setters work the
    // same for a user who can't see the page.
    pcStock->setTabVisible(pcStock->indexOf(tsValidation), validation);
    const bool prices = StockFormRules::PricesEditable(rights && rights->HasPermission(StockFormRules::EditPriceSecurityID), GetID());
    // Read only stops typing but not setText, so the setters can still load prices into a locked
    // form.
    for (QLineEdit* edit : {edtPrice, edtCostPrice, edtCommission})
        edit->setReadOnly(!prices);
    // A check box has no read-only mode, so it is disabled instead; SetVAT still works on it.
    chkVAT->setEnabled(prices);
}

// FGroupID has no change signal of its own, so code that changes it must call this afterwards, as
// SetGroupID and PickGroup do.
void TfmStock::UpdateSaveAction() { actSave->SetEnabled(StockFormRules::StockMaySave(edtDescription->text(), FGroupID)); }

// ---- the group

void TfmStock::SetGroupID(int Value)
{
    // Setting the same ID again skips the load, and the description already shown stays as it is.
    if (Value == FGroupID)
        return;
    if (Value == -1) {
        FGroupID = -1;
        edtGroup->clear();
    } else {
        auto group = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoStockGroup>();
        // The load comes before the form changes, so if it raises an error the old group ID and
        // its text remain together.
        group->Load(Value);
        FGroupID = Value;
        edtGroup->setText(group->GetDescription());
    }
    UpdateSaveAction();
}

void TfmStock::PickGroup()
{
    std::unique_ptr<TfmViewStockGroups> groups(TfmBasic::Create<TfmViewStockGroups>());
    // Cancelling and choosing the group already set both leave the form untouched.
    if (groups->ShowModal() != ui::ModalResult::mrOk || groups->GetSelectedID() == FGroupID)
        return;
    // The dialog already knows the description, so the ID and text are taken straight from it;
    // going through SetGroupID would load the group only to get that text.
    FGroupID = groups->GetSelectedID();
    edtGroup->setText(groups->GetSelectedText());
    UpdateSaveAction();
}

// ---- office levels

void TfmStock::SetStockOfficeLevels(const TStockOfficeLevelList& Value)
{
    // GetStockOfficeLevels hands out FLevels itself, so a caller may change that list in place and
    // pass it back. Copying the list onto itself is skipped then, but the grid is still redrawn.
    if (&Value != &FLevels)
        FLevels.Assign(Value);
    ShowOfficeLevels();
}

void TfmStock::ShowOfficeLevels()
{
    tvOfficeLevels->Clear();
    for (int i = 0; i < FLevels.Count(); ++i) {
        const TStockOfficeLevel& level = *FLevels.Level(i);
        ui::TreeItem* row = tvOfficeLevels->AddItem();
        level.AssignTo(*row);
        // The tag is the level's index in FLevels and the only link from a row back to its level.
        // Deleted levels get a row as well: of three levels with the second deleted, the rows
        // carry tags 0, 1 and 2 and the middle one is hidden. Anything that adds, removes or
        // reorders levels must redraw the grid, or the tags point to the wrong ones.
        row->SetTag(i);
        // A deleted level waits, hidden, for the save that removes it.
        row->SetHidden(!level.GetSelected());
    }
    // The old rows are gone and their selection with them, so Edit and Delete need a new state.
    UpdateLevelActions();
}

// Follows the selected row's tag to its level. The result is null without a selection and also for
// a hidden row, so a deleted level can't be edited or deleted again. The level still belongs to
// FLevels.
TStockOfficeLevel* TfmStock::ChosenLevel() const
{
    ui::TreeItem* row = tvOfficeLevels->Selected();
    return row && !row->Hidden() ? FLevels.Level(row->Tag()) : nullptr;
}

// Add is left out because it needs no chosen row.
void TfmStock::UpdateLevelActions()
{
    const bool chosen = ChosenLevel() != nullptr;
    actEditLevel->SetEnabled(chosen);
    actDeleteLevel->SetEnabled(chosen);
}

// Leaves the level's own ID and its selected flag alone, so an edited level keeps its identity;
// AddLevel sets both for a new one.
void TfmStock::TakeLevel(TStockOfficeLevel& Level, const TfmStockOfficeLevel& Dialog) const
{
    Level.StockID = GetID();
    Level.OfficeID = Dialog.GetOfficeID();
    Level.CompanyID = Dialog.GetCompanyID();
    Level.HoldLevel = Dialog.GetHoldLevel();
    Level.ReorderLevel = Dialog.GetReorderLevel();
    Level.OfficeDesc = Dialog.GetOfficeDesc();
    Level.CompanyDesc = Dialog.GetCompanyDesc();
}

void TfmStock::AddLevel()
{
    std::unique_ptr<TfmStockOfficeLevel> dialog(TfmBasic::Create<TfmStockOfficeLevel>());
    if (ui::ShowModal(*dialog) != ui::ModalResult::mrOk)
        return;
    // The level is created only after OK, so cancelling leaves no blank entry in the list.
    TStockOfficeLevel* level = FLevels.AddLevel();
    level->SetID(-1);
    TakeLevel(*level, *dialog);
    // ShowOfficeLevels hides a level that is not selected, since that is the mark of a deleted
    // one, so a new level needs the flag before the grid is redrawn.
    level->SetSelected(true);
    ShowOfficeLevels();
}

void TfmStock::EditLevel()
{
    TStockOfficeLevel* level = ChosenLevel();
    // The action is normally disabled without a chosen level, but the check keeps the dialog code
    // from using a null one.
    if (!level)
        return;
    std::unique_ptr<TfmStockOfficeLevel> dialog(TfmBasic::Create<TfmStockOfficeLevel>());
    dialog->SetCompanyID(level->CompanyID);
    dialog->SetOfficeID(level->OfficeID);
    dialog->SetHoldLevel(level->HoldLevel);
    dialog->SetReorderLevel(level->ReorderLevel);
    if (ui::ShowModal(*dialog) != ui::ModalResult::mrOk)
        return;
    // The dialog works on its own values until OK, so cancelling leaves the level as it was.
    TakeLevel(*level, *dialog);
    ShowOfficeLevels();
}

// Marks the level as deleted instead of removing it. Because no entry leaves FLevels, the tags of
// the other rows stay right and the grid needs no redraw.
void TfmStock::DeleteLevel()
{
    ui::TreeItem* row = tvOfficeLevels->Selected();
    TStockOfficeLevel* level = ChosenLevel();
    if (!level)
        return;
    row->SetChecked(false);
    // The row is hidden before its selection is dropped, so ChosenLevel already answers null for
    // it if the selection callback runs in between.
    row->SetHidden(true);
    row->SetSelected(false);
    // This flag is the lasting mark. The changes to the row hold only until the next
    // ShowOfficeLevels, which hides the row again because of the flag.
    level->SetSelected(false);
    UpdateLevelActions();
}

// ---- suppliers

void TfmStock::AddSupplierRow(const QString& AcctNo, const QString& AcctName)
{
    // The item's constructor adds it to the grid, which then owns it, so the pointer is not kept.
    new QTreeWidgetItem(lvSuppliers, {AcctNo, AcctName});
}

// Builds a new list on each call, so a caller can change the result without touching the grid.
// Only the account number and name come back; other details of a supplier given to SetSuppliers
// are not kept.
IListPtr TfmStock::GetSuppliers() const
{
    auto list = std::make_shared<TOrvoCustList>();
    for (int i = 0; i < lvSuppliers->topLevelItemCount(); ++i) {
        auto supplier = std::make_shared<TOrvoSupplier>();
        supplier->SetAccountNo(lvSuppliers->topLevelItem(i)->text(0));
        supplier->SetAccountName(lvSuppliers->topLevelItem(i)->text(1));
        list->Add(supplier);
    }
    return list;
}

// Replaces all rows and, unlike InsertSuppliers, does not look for duplicates. Value must be a
// list, an empty one if there are no suppliers.
void TfmStock::SetSuppliers(const IListPtr& Value)
{
    lvSuppliers->clear();
    for (int i = 0; i < Value->Count(); ++i) {
        const auto supplier = std::dynamic_pointer_cast<IOrvoCust>(Value->Item(i));
        AddSupplierRow(supplier->GetAccountNo(), supplier->GetAccountName());
    }
}

void TfmStock::InsertSuppliers()
{
    // The full list is loaded when first needed and then kept for the life of the form, so
    // suppliers created later do not show up in an open form.
    if (!FAllSuppliers) {
        FAllSuppliers = std::make_shared<TOrvoCustList>();
        static_cast<TOrvoStocks*>(DataModule())->LoadAllSuppliers(FAllSuppliers);
    }
    std::unique_ptr<TfmChooseHardwareSuppliers> chooser(TfmBasic::Create<TfmChooseHardwareSuppliers>());
    chooser->SetList(FAllSuppliers);
    if (ui::ShowModal(*chooser) != ui::ModalResult::mrOk)
        return;
    const IListPtr chosen = chooser->GetSelectedSuppliers();
    for (int i = 0; i < chosen->Count(); ++i) {
        const auto supplier = std::dynamic_pointer_cast<IOrvoCust>(chosen->Item(i));
        // Compares the whole account number with regard to case and ignores the name. With A10 in
        // the grid, another A10 is skipped while a10 and A100 are added. Rows added earlier in
        // this loop count too, so a number chosen twice goes in once.
        if (lvSuppliers->findItems(supplier->GetAccountNo(), Qt::MatchFixedString | Qt::MatchCaseSensitive, 0).isEmpty())
            AddSupplierRow(supplier->GetAccountNo(), supplier->GetAccountName());
    }
}

// ---- the controls as the stock type's properties

bool TfmStock::GetAllocatable() const { return chkAllocatable->isChecked(); }
void TfmStock::SetAllocatable(bool Value) { chkAllocatable->setChecked(Value); }
bool TfmStock::getAutoSerialNo() const { return chkAutoSerialNo->isChecked(); }
void TfmStock::setAutoSerialNo(bool Value) { chkAutoSerialNo->setChecked(Value); }
// Money fields keep no number beside the text: the setter formats with ShowMoney and the getter
// parses the text with ReadMoney, so the result is what the field shows at that moment.
rtl::Currency TfmStock::GetCommission() const { return StockFormRules::ReadMoney(edtCommission->text()); }
void TfmStock::SetCommission(rtl::Currency Value) { edtCommission->setText(StockFormRules::ShowMoney(Value)); }
bool TfmStock::GetCommissionable() const { return chkCommissionable->isChecked(); }
void TfmStock::SetCommissionable(bool Value) { chkCommissionable->setChecked(Value); }
rtl::Currency TfmStock::GetSalesPoints() const { return StockFormRules::ReadMoney(edtSalesPoints->text()); }
void TfmStock::SetSalesPoints(rtl::Currency Value) { edtSalesPoints->setText(StockFormRules::ShowMoney(Value)); }
rtl::Currency TfmStock::GetCostPrice() const { return StockFormRules::ReadMoney(edtCostPrice->text()); }
void TfmStock::SetCostPrice(rtl::Currency Value) { edtCostPrice->setText(StockFormRules::ShowMoney(Value)); }
QString TfmStock::GetDescription() const { return edtDescription->text(); }
void TfmStock::SetDescription(const QString& Value) { edtDescription->setText(Value); }
int TfmStock::GetLeadTime() const { return rtl::StrToInt(edtLeadTime->text()); }
void TfmStock::SetLeadTime(int Value) { edtLeadTime->setText(QString::number(Value)); }
bool TfmStock::GetObsolete() const { return chkObsolete->isChecked(); }
void TfmStock::SetObsolete(bool Value) { chkObsolete->setChecked(Value); }

int TfmStock::GetOutServiceID() const
{
    // With no current entry the index is -1 and the answer is -1. The check is needed because the
    // missing item data would convert to 0.
    return cboService->currentIndex() < 0 ? -1 : cboService->currentData(OrvoIDRole).toInt();
}

// InitControls must have filled the combo first. For an ID not in the list findData gives -1 and
// the first entry is chosen, so GetOutServiceID then returns that entry's ID and not Value.
void TfmStock::SetOutServiceID(int Value)
{
    const int index = cboService->findData(Value, OrvoIDRole);
    cboService->setCurrentIndex(index < 0 ? 0 : index);
}

rtl::Currency TfmStock::GetPrice() const { return StockFormRules::ReadMoney(edtPrice->text()); }
void TfmStock::SetPrice(rtl::Currency Value) { edtPrice->setText(StockFormRules::ShowMoney(Value)); }
QString TfmStock::GetSerialNoPattern() const { return edtSerialNoPattern->text(); }
void TfmStock::SetSerialNoPattern(const QString& Value) { edtSerialNoPattern->setText(Value); }
QString TfmStock::GetSerialNoPatternDescription() const { return edtSerialNoPatternDescription->text(); }
// A changed text also runs CheckViewPerm, through the connection made in the constructor.
void TfmStock::SetSerialNoPatternDescription(const QString& Value) { edtSerialNoPatternDescription->setText(Value); }
bool TfmStock::GetVAT() const { return chkVAT->isChecked(); }
void TfmStock::SetVAT(bool Value) { chkVAT->setChecked(Value); }
QString TfmStock::GetProgrammingInformation() const { return memProgrammingInformation->toPlainText(); }
void TfmStock::SetProgrammingInformation(const QString& Value) { memProgrammingInformation->setPlainText(Value); }
bool TfmStock::GetMandatoryIMEI() const { return chkMandatoryIMEI->isChecked(); }
void TfmStock::SetMandatoryIMEI(bool Value) { chkMandatoryIMEI->setChecked(Value); }
int TfmStock::GetNoOfIMEI() const { return speNoOfIMEI->value(); }
// The spin box limits the value to its range of 0 to 99, so setting 120 makes GetNoOfIMEI return
// 99.
void TfmStock::SetNoOfIMEI(int Value) { speNoOfIMEI->setValue(Value); }
bool TfmStock::GetTrackable() const { return chkTrackable->isChecked(); }
void TfmStock::SetTrackable(bool Value) { chkTrackable->setChecked(Value); }
rtl::Currency TfmStock::GetVoicePathSVC() const { return StockFormRules::ReadMoney(edtVoicePathSVC->text()); }
void TfmStock::SetVoicePathSVC(rtl::Currency Value) { edtVoicePathSVC->setText(StockFormRules::ShowMoney(Value)); }
rtl::Currency TfmStock::GetVoicePathRVC() const { return StockFormRules::ReadMoney(edtVoicePathRVC->text()); }
void TfmStock::SetVoicePathRVC(rtl::Currency Value) { edtVoicePathRVC->setText(StockFormRules::ShowMoney(Value)); }
bool TfmStock::GetProrata() const { return chkProrata->isChecked(); }
void TfmStock::SetProrata(bool Value) { chkProrata->setChecked(Value); }
bool TfmStock::GetIsOnceOffCharge() const { return chkOnceOffCharge->isChecked(); }
void TfmStock::SetIsOnceOffCharge(bool Value) { chkOnceOffCharge->setChecked(Value); }
QString TfmStock::GetStockCode() const { return edtStockCode->text(); }
void TfmStock::SetStockCode(const QString& Value) { edtStockCode->setText(Value); }
