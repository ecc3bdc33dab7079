/*
 * Lets the user pick one destination account for a contract and moves it there. SetContractIdFrom
 * loads the contract and its customer, then lists the accounts the server allows, each row
 * carrying its customer ID. Every selection change runs UpdateMove, which enables "Move!" only
 * with a contract loaded and a row selected. Move hands the two IDs and the contact ID to the
 * shared contracts object.
 */
#include "fm_MoveContract.h"
#include "un_ContractMoves.h"
#include "contracts/contract/dm_Contracts.h"
#include "contracts/contract/un_IOrvoContract.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "customers/record/un_Customers.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"
#include "shell/base/un_SecureAction.h"
#include "platform/ui/ui_Boundary.h"

#include <QLabel>
#include <QToolBar>
#include <QTreeWidget>

TfmMoveContract::TfmMoveContract(QWidget* AOwner) : TfmContractMoveBase(AOwner)
{
    setObjectName(QStringLiteral("fmMoveContract"));

    using namespace ui::layout;
    Column{Label{&lblRegNo, "lblRegNo", "Company Reg No: "},
           Label{&lblNote, "lblNote", "Only accounts with the same Company Reg no (if any) is available for selection:"},
           Label{&lblDestination, "lblDestination", "Destination Account: (select 1)"},
           Widget<QTreeWidget>{&lvDestinations, "lvDestinations"}.Grow(1)}
        .AddTo(MainLayout());
    lvDestinations->setHeaderLabels({QStringLiteral("AcctNo"), QStringLiteral("Acct Name"), QStringLiteral("Trading As")});
    lvDestinations->setRootIsDecorated(false);
    lvDestinations->setSelectionMode(QAbstractItemView::SingleSelection);
    ui::Connect(lvDestinations, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateMove(); });
    UpdateMove();
}

TfmMoveContract::~TfmMoveContract() = default;

int TfmMoveContract::GetContractIdFrom() const { return FContract ? FContract->GetID() : -1; }

void TfmMoveContract::SetContractIdFrom(int Value)
{
    // Setting the same contract again keeps the list and the user's selection.
    if (FContract && FContract->GetID() == Value)
        return;
    auto& factory = TOrvoDomainObjectFactory::GetInstance();
    // Both objects are loaded into locals first, so a load that raises leaves the previous
    // contract and customer in place.
    auto contract = factory.Create<IOrvoContract>();
    contract->Load(Value);
    auto customer = factory.Create<IOrvoCustomer>();
    customer->Load(contract->GetCustomerID());
    FContract = contract;
    FCustomer = customer;
    lblRegNo->setText(QStringLiteral("Company Reg No: ") + customer->GetRegNo());
    // Cleared before the check below, so a refused contract does not leave the previous one's
    // destinations on show.
    lvDestinations->clear();
    // A registration number of blanks only counts as none.
    if (customer->GetRegNo().trimmed().isEmpty())
        throw EOrvoException(NoRegNoText);
    dbproc::QueryDatabase(QStringLiteral("exec dbo.spViewCustWhereContractsMayBeTransferedTo @custID = :custID"), {customer->GetID()},
                          [this](db::DataSet& Row) {
                              // The tree given as parent owns the item, and clear() deletes it.
                              auto* item = new QTreeWidgetItem(lvDestinations, {Row.FieldByName(QStringLiteral("AcctNo")).AsString(),
                                                                                Row.FieldByName(QStringLiteral("AcctName")).AsString(),
                                                                                Row.FieldByName(QStringLiteral("TradingAs")).AsString()});
                              // The ID is hidden data on column 0; GetSelectedCustID must read the
                              // same column and role.
                              item->setData(0, Qt::UserRole, Row.FieldByName(QStringLiteral("CustId")).AsInteger());
                          });
    UpdateMove();
}

int TfmMoveContract::GetSelectedCustID() const
{
    const QList<QTreeWidgetItem*> selected = lvDestinations->selectedItems();
    return selected.isEmpty() ? -1 : selected.first()->data(0, Qt::UserRole).toInt();
}

void TfmMoveContract::UpdateMove() { secaMove->SetEnabled(FContract && GetSelectedCustID() > 0); }

void TfmMoveContract::Move()
{
    // Move may be called directly, past the disabled action, so the same condition is tested
    // again.
    if (!FContract || GetSelectedCustID() <= 0)
        return;
    Contracts().MoveContract(FContract->GetID(), GetSelectedCustID(), ContractMoveContactID());
    MoveCompleted();
}
