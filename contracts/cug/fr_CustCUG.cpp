#include "fr_CustCUG.h"
#include "dm_CustCug.h"
#include "core/data/un_dbProcedures.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_Layout.h"
#include "shell/base/un_SecureAction.h"
#include "platform/ui/ui_Boundary.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QToolButton>

namespace fr_CustCUGRules {
constexpr int SaveSecurityID = 437;
constexpr int FstServiceID = 213;
constexpr int FstPlusServiceID = 214;
constexpr int CallDivertServiceID = 225;
constexpr int LookupRowCount = 10;

QString AccountText(const db::DataSet& Data)
{
    return QStringLiteral("%1 - %2").arg(Data.FieldByName(QStringLiteral("AcctNo")).AsString(),
                                         Data.FieldByName(QStringLiteral("AcctName")).AsString());
}
} // namespace fr_CustCUGRules

// ---- the row

void TElXTreeItemCustCUG::SetDescriptionId(int Value)
{
    FDescriptionId = Value;
    SetCellText(ColDescrId, QString::number(Value));
}

void TElXTreeItemCustCUG::SetHasUnchargedContract(bool Value)
{
    FHasUnchargedContract = Value;
    SetCellText(ColCharge, Value ? QStringLiteral("Missing VAS CUG Charge") : QString());
}

void TElXTreeItemCustCUG::RefreshModifiedCell()
{
    SetCellText(ColModified, GetModified() ? QStringLiteral("Modified") : QString());
}

// ---- the frame

TfrCustCUG::TfrCustCUG(QWidget* AOwner) : TfrOrvoBaseElXTree(AOwner)
{
    setObjectName(QStringLiteral("frCustCUG"));
    AnElXTree->RowFactory = GetDefaultElXTreeItemClass();
    AnElXTree->AddColumn(QString(), 40);
    AnElXTree->AddColumn(QStringLiteral("Account"), 220);
    AnElXTree->AddColumn(QStringLiteral("Service"), 160);
    AnElXTree->AddColumn(QStringLiteral("Modified?"), 70);
    AnElXTree->AddColumn(QString(), 150);
    AnElXTree->AddColumn(QStringLiteral("Descr Id"), 60);
    AnElXTree->SetShowHeader(true);
    AnElXTree->SetShowCheckboxes(true);
    AnElXTree->SetHorizontalLines(false);
    AnElXTree->SetVerticalLines(false);
    AnElXTree->setRootIsDecorated(false);
    AnElXTree->OnItemChecked = [this](ui::GridRow* Row) { ServiceRowChecked(Row); };
    const auto baseSelectionChanged = AnElXTree->OnSelectionChanged;
    AnElXTree->OnSelectionChanged = [this, baseSelectionChanged] {
        if (baseSelectionChanged)
            baseSelectionChanged();
        UpdateRemoveCustomer();
    };
    secaEdit->SetVisible(false);

    secaSave = new TSecureAction(QStringLiteral("Save CUGs"), this);
    secaSave->setObjectName(QStringLiteral("secaSave"));
    secaSave->SetSecurityID(fr_CustCUGRules::SaveSecurityID);
    secaSave->OnExecute = [this](TSecureAction&) { SaveCUG(); };
    secaUndoChanges = new TSecureAction(QStringLiteral("Undo CUG Changes"), this);
    secaUndoChanges->setObjectName(QStringLiteral("secaUndoChanges"));
    secaUndoChanges->SetSecurityID(fr_CustCUGRules::SaveSecurityID);
    secaUndoChanges->OnExecute = [this](TSecureAction&) { TfrOrvoBaseElXTree::LoadData(); };
    secaRemoveCustomer = new TSecureAction(QStringLiteral("Remove Acount"), this);
    secaRemoveCustomer->setObjectName(QStringLiteral("secaRemoveCustomer"));
    secaRemoveCustomer->OnExecute = [this](TSecureAction&) {
        auto* row = dynamic_cast<TElXTreeItemCustCUG*>(AnElXTree->Selected());
        if (!row || row->Parent() || !row->GetIsAddedCust())
            return;
        AnElXTree->DeleteRow(row);
        RecalcModified();
        UpdateRemoveCustomer();
    };
    for (TSecureAction* a : {secaSave, secaUndoChanges, secaRemoveCustomer})
        a->Loaded();
    pumElXTree->insertAction(pumElXTree->actions().value(0), secaRemoveCustomer);

    using namespace ui::layout;
    pnlTop = new QWidget(this);
    pnlTop->setObjectName(QStringLiteral("pnlTop"));
    Row{Label{&lblAccountLookup, "lblAccountLookup", "Account Lookup:"}.Buddy(&edtAccountLookup),
        Edit{&edtAccountLookup, "edtAccountLookup"}.Placeholder(QStringLiteral("Account Lookup")),
        ToolButton{&btnSave, "btnSave", "Save CUGs"}, ToolButton{&btnUndoChanges, "btnUndoChanges", "Undo CUG Changes"},
        Label{&lblModified, "lblModified", "Modified"}, Stretch()}
        .Margins(2)
        .AttachTo(pnlTop);
    static_cast<QBoxLayout*>(layout())->insertWidget(0, pnlTop);
    edtAccountLookup->setMinimumWidth(250);
    btnSave->setDefaultAction(secaSave);
    btnUndoChanges->setDefaultAction(secaUndoChanges);
    lblModified->setStyleSheet(QStringLiteral("color: red;"));
    lblModified->hide();

    // Drops down over the edit while there are accounts to choose from.
    cboAccountLookup = new QComboBox(pnlTop);
    cboAccountLookup->setObjectName(QStringLiteral("cboAccountLookup"));
    cboAccountLookup->setMaxVisibleItems(fr_CustCUGRules::LookupRowCount);
    cboAccountLookup->hide();
    ui::Connect(cboAccountLookup, &QComboBox::activated, this, [this](int Index) { ChooseLookupEntry(Index); });

    tmrAccountLookup = new QTimer(this);
    tmrAccountLookup->setObjectName(QStringLiteral("tmrAccountLookup"));
    tmrAccountLookup->setInterval(1000);
    ui::Connect(tmrAccountLookup, &QTimer::timeout, this, [this] { RunAccountLookup(); });
    ui::Connect(edtAccountLookup, &QLineEdit::textChanged, this, [this](const QString& Text) {
        tmrAccountLookup->stop();
        if (!Text.isEmpty())
            tmrAccountLookup->start();
    });
    edtAccountLookup->installEventFilter(this);

    SetModified(false);
    UpdateRemoveCustomer();
}

TfrCustCUG::~TfrCustCUG() = default;

TfrOrvoBaseElXTree::TRowClass TfrCustCUG::GetDefaultElXTreeItemClass() const { return ElXTreeItemClassOf<TElXTreeItemCustCUG>(); }

TdmCustCug& TfrCustCUG::DataModule()
{
    if (!FDataModule) {
        FDataModule = std::make_unique<TdmCustCug>();
        if (FConnection)
            FDataModule->SetDatabaseConnection(FConnection);
    }
    return *FDataModule;
}

void TfrCustCUG::SetDatabaseConnection(db::Connection* Connection)
{
    FConnection = Connection;
    DataModule().SetDatabaseConnection(Connection);
}

bool TfrCustCUG::IsAllowedToSave() const { return secaSave->GetAllowEnabled(); }

void TfrCustCUG::CheckViewPerm()
{
    TfrOrvoBaseElXTree::CheckViewPerm();
    ApplySaveRight();
}

void TfrCustCUG::ApplySaveRight()
{
    const bool allowed = IsAllowedToSave();
    lblAccountLookup->setEnabled(allowed);
    edtAccountLookup->setEnabled(allowed);
    cboAccountLookup->setEnabled(allowed);
    for (ui::GridRow* r : AnElXTree->AllRows()) {
        if (!r->Parent())
            continue;
        r->SetCheckBoxEnabled(allowed);
        if (!allowed && !r->Checked())
            r->SetHidden(true);
    }
}

void TfrCustCUG::ClearAllItems()
{
    TfrOrvoBaseElXTree::ClearAllItems();
    FCugLoaded = false;
    SetModified(false);
    UpdateRemoveCustomer();
}

TElXTreeItemCustCUG* TfrCustCUG::FindAccountRow(int CustID) const
{
    for (int i = 0; i < AnElXTree->TopCount(); ++i)
        if (auto* row = dynamic_cast<TElXTreeItemCustCUG*>(AnElXTree->TopRow(i)); row && row->GetCustID() == CustID)
            return row;
    return nullptr;
}

void TfrCustCUG::AddGroupRow(db::DataSet& Data, bool Added)
{
    const int custID = dbproc::GetDBIntFieldValue(Data.FieldByName(QStringLiteral("custID")));
    const int descriptionId = dbproc::GetDBIntFieldValue(Data.FieldByName(QStringLiteral("descriptionId")));
    const bool differentGroup = dbproc::GetDBFieldAsBoolean(Data.FieldByName(QStringLiteral("DifferentGroup")));
    TElXTreeItemCustCUG* account = FindAccountRow(custID);
    if (!account) {
        if (differentGroup)
            throw EfrCustCugException(QStringLiteral("Account %1 - %2 may is already in another CUG group!")
                                          .arg(Data.FieldByName(QStringLiteral("AcctNo")).AsString(),
                                               Data.FieldByName(QStringLiteral("AcctName")).AsString()));
        account = static_cast<TElXTreeItemCustCUG*>(AnElXTree->AddRow());
        account->SetShowCheckBox(false);
        account->SetCellText(TElXTreeItemCustCUG::ColAccount, fr_CustCUGRules::AccountText(Data));
        account->SetCustID(custID);
        account->SetDifferentCugGroup(false);
        account->SetDescriptionId(descriptionId);
        account->SetIsAddedCust(Added);
    }
    const bool allowed = IsAllowedToSave();
    const bool selected = dbproc::GetDBFieldAsBoolean(Data.FieldByName(QStringLiteral("Selected")));
    auto* service = static_cast<TElXTreeItemCustCUG*>(AnElXTree->AddRow(account));
    service->SetCellText(TElXTreeItemCustCUG::ColService, Data.FieldByName(QStringLiteral("Service")).AsString());
    service->Setid(dbproc::GetDBIntFieldValue(Data.FieldByName(QStringLiteral("id"))));
    service->SetserviceID(dbproc::GetDBIntFieldValue(Data.FieldByName(QStringLiteral("ServiceId"))));
    service->SetShowCheckBox(true);
    service->SetChecked(selected);
    service->SetOriginallyChecked(selected);
    service->SetCheckBoxEnabled(allowed);
    service->SetDescriptionId(descriptionId);
    service->SetCustID(account->GetCustID());
    service->SetHasUnchargedContract(dbproc::GetDBFieldAsBoolean(Data.FieldByName(QStringLiteral("HasUnchargedContract"))));
    if (Added) {
        service->SetIsAddedCust(true);
        service->SetDifferentCugGroup(differentGroup);
        service->RefreshModifiedCell();
    } else if (!selected && !allowed) {
        service->SetHidden(true);
    }
}

void TfrCustCUG::DoLoadData()
{
    TfrOrvoBaseElXTree::DoLoadData();
    TfrOrvoBaseElXTree::ClearAllItems();
    dbproc::QueryDatabase(QStringLiteral("exec dbo.spViewCustCugGroups @custID = :custID"), {GetIdentity()},
                          [this](db::DataSet& Data) { AddGroupRow(Data, false); });
    AnElXTree->FullExpand();
    SetModified(false);
    FCugLoaded = true;
    CheckViewPerm();
    UpdateRemoveCustomer();
}

void TfrCustCUG::AddCustomer(int CustID)
{
    if (TElXTreeItemCustCUG* existing = FindAccountRow(CustID)) {
        existing->SetExpanded(true);
        SelectRow(existing);
        return;
    }
    bool any = false;
    AnElXTree->DoWithinUpdate([&] {
        dbproc::QueryDatabase(QStringLiteral("exec dbo.spViewCustCugOtherCustToAddGroups @custID = :custID, @OtherCustID = :OtherCustID, "
                                             "@ForThisDescriptionId = :ForThisDescriptionId"),
                              {GetIdentity(), CustID, GetDescriptionId()}, [&](db::DataSet& Data) {
                                  AddGroupRow(Data, true);
                                  any = true;
                              });
    });
    RecalcModified();
    if (!any)
        throw EfrCustCugException(QStringLiteral("No CUG services avalable for this account"));
    if (TElXTreeItemCustCUG* added = FindAccountRow(CustID)) {
        added->SetExpanded(true);
        SelectRow(added);
    }
}

void TfrCustCUG::RunAccountLookup()
{
    tmrAccountLookup->stop();
    cboAccountLookup->clear();
    dbproc::QueryDatabase(QStringLiteral("exec dbo.spFindCugCustomersToAdd @CustIdToExclude = :CustIdToExclude, "
                                         "@SearchText = :SearchText, @FromRowNumber = :FromRowNumber, @RowCount = :RowCount"),
                          {GetIdentity(), edtAccountLookup->text(), 1, fr_CustCUGRules::LookupRowCount}, [this](db::DataSet& Data) {
                              cboAccountLookup->addItem(fr_CustCUGRules::AccountText(Data),
                                                        dbproc::GetDBIntFieldValue(Data.FieldByName(QStringLiteral("custID"))));
                          });
    if (cboAccountLookup->count() == 0)
        return;
    cboAccountLookup->setCurrentIndex(0);
    cboAccountLookup->setGeometry(edtAccountLookup->geometry());
    cboAccountLookup->raise();
    cboAccountLookup->show();
    cboAccountLookup->showPopup();
}

void TfrCustCUG::ClearLookup()
{
    cboAccountLookup->hidePopup();
    cboAccountLookup->clear();
    cboAccountLookup->hide();
    edtAccountLookup->clear();
}

void TfrCustCUG::ChooseLookupEntry(int Index)
{
    const int custID = cboAccountLookup->itemData(Index).toInt();
    // The list and the edit are emptied whether or not the account could be added.
    struct Clear {
        TfrCustCUG* Frame;
        ~Clear() { Frame->ClearLookup(); }
    } clear{this};
    if (custID > 0)
        AddCustomer(custID);
}

bool TfrCustCUG::eventFilter(QObject* Watched, QEvent* Event)
{
    return ui::GuardedEvent(Event, [&]() -> bool {
        if (Watched == edtAccountLookup && Event->type() == QEvent::KeyPress
            && static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Escape) {
            tmrAccountLookup->stop();
            ClearLookup();
            return true;
        }
        return TfrOrvoBaseElXTree::eventFilter(Watched, Event);
    });
}

void TfrCustCUG::ServiceRowChecked(ui::GridRow* Row)
{
    if (auto* row = dynamic_cast<TElXTreeItemCustCUG*>(Row); row && row->Parent())
        row->RefreshModifiedCell();
    RecalcModified();
}

void TfrCustCUG::RecalcModified()
{
    bool modified = false;
    for (ui::GridRow* r : AnElXTree->AllRows())
        if (auto* row = dynamic_cast<TElXTreeItemCustCUG*>(r); row && row->Parent() && row->GetModified())
            modified = true;
    SetModified(modified);
}

void TfrCustCUG::SetModified(bool Value)
{
    FModified = Value;
    lblModified->setVisible(Value);
    secaSave->SetEnabled(Value);
}

void TfrCustCUG::SelectRow(ui::GridRow* Row)
{
    AnElXTree->DeselectAll();
    AnElXTree->SetItemFocused(Row);
    Row->SetSelected(true);
    AnElXTree->ScrollToRow(Row);
    UpdateRemoveCustomer();
}

void TfrCustCUG::UpdateRemoveCustomer()
{
    auto* row = dynamic_cast<TElXTreeItemCustCUG*>(AnElXTree->Selected());
    secaRemoveCustomer->SetEnabled(row && !row->Parent() && row->GetIsAddedCust());
}

int TfrCustCUG::GetDescriptionId() const
{
    for (int i = 0; i < AnElXTree->TopCount(); ++i)
        if (auto* row = dynamic_cast<TElXTreeItemCustCUG*>(AnElXTree->TopRow(i)); row && row->GetDescriptionId() > 0)
            return row->GetDescriptionId();
    return -1;
}

void TfrCustCUG::Validate()
{
    for (int i = 0; i < AnElXTree->TopCount(); ++i) {
        ui::GridRow* account = AnElXTree->TopRow(i);
        bool fst = false;
        TElXTreeItemCustCUG* callDivert = nullptr;
        for (int k = 0; k < account->ChildCount(); ++k) {
            auto* service = dynamic_cast<TElXTreeItemCustCUG*>(account->Child(k));
            if (!service || !service->Checked())
                continue;
            const int id = service->GetserviceID();
            if (id == fr_CustCUGRules::FstServiceID || id == fr_CustCUGRules::FstPlusServiceID)
                fst = true;
            else if (id == fr_CustCUGRules::CallDivertServiceID)
                callDivert = service;
        }
        if (callDivert && !fst) {
            SelectRow(callDivert);
            throw EfrCustCugException(QStringLiteral("If Call Divert is checked, then FST must be checked as well."));
        }
    }
    for (ui::GridRow* r : AnElXTree->AllRows()) {
        auto* service = dynamic_cast<TElXTreeItemCustCUG*>(r);
        if (service && service->Parent() && service->Checked() && service->CheckBoxEnabled() && service->GetModified()
            && service->GetHasUnchargedContract()) {
            SelectRow(service);
            throw EfrCustCugException(
                QStringLiteral("Active Contract(s) exist WITHOUT the \"Fixed Monthly Charge: VAS CUG Charge\" charge"));
        }
    }
}

void TfrCustCUG::SaveCUG()
{
    Validate();
    std::vector<const ICugItem*> changed;
    for (ui::GridRow* r : AnElXTree->AllRows())
        if (auto* service = dynamic_cast<TElXTreeItemCustCUG*>(r); service && service->Parent() && service->GetModified())
            changed.push_back(service);
    if (changed.empty())
        return;
    // A group made for this save goes with it when the save fails.
    DataModule().InTransaction([&] {
        int descriptionId = GetDescriptionId();
        if (descriptionId < 1)
            descriptionId = DataModule().CreateNewCugDescription();
        Validate();
        DataModule().UpdateCustCugs(CugSaveDocument(descriptionId, changed));
    });
    // The rows then hold what is stored (IDs, the group): a later save sends
    // only what changes after this one.
    TfrOrvoBaseElXTree::LoadData();
}
