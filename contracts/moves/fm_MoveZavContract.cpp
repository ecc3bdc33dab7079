/*
 * Moves a contract to a freely chosen customer, into one of that customer's groupings, on a given
 * date. Choosing the customer comes first, because it loads the grouping frame. Move then checks
 * the input, saves the grouping to get its ID and sends everything to the server in one call.
 */
#include "fm_MoveZavContract.h"
#include "un_ContractMoves.h"
#include "contracts/contract/dm_Contracts.h"
#include "core/domain/un_DomainObjectFactory.h"
#include "core/domain/un_Exceptions.h"
#include "core/session/un_Default.h"
#include "customers/list/fm_ViewCustomers.h"
#include "customers/record/un_Customers.h"
#include "parties/groupings/fr_SelectEntity.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"
#include "shell/base/un_SecureAction.h"

#include <QDateEdit>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QToolButton>

TfmMoveZavContract::TfmMoveZavContract(QWidget* AOwner) : TfmContractMoveBase(AOwner)
{
    setObjectName(QStringLiteral("fmMoveZavContract"));

    // Created before the layout, which takes the pointer by value when the grid is built.
    frGrouping = TfrBasic::Create<TfrSelectEntity>();
    using namespace ui::layout;
    Column{Group{&gbxTo, "gbxTo", " To Criteria ",
                 Grid{{"Customer: ", Row{Edit{&edtCustomer, "edtCustomer"}.ReadOnly().MinWidth(250).Grow(1),
                                         ToolButton{&btnCustomer, "btnCustomer", "...", [this] { PickCustomer(); }}}},
                      {"Grouping:", frGrouping},
                      {"Move Date:", DateEdit{&dtpMoveDate, "dtpMoveDate"}
                                         .DisplayFormat("yyyy/MM/dd")
                                         .Setup([](QDateTimeEdit& Date) { Date.setCalendarPopup(true); })}}},
           Stretch()}
        .AddTo(MainLayout());
    // A move is most often made on the day it is asked for.
    dtpMoveDate->setDate(rtl::ToQDate(TOrvoDefaults::ServerToday()));
}

TfmMoveZavContract::~TfmMoveZavContract() = default;

void TfmMoveZavContract::PickCustomer()
{
    std::unique_ptr<TfmViewCustomers> picker(TfmBasic::Create<TfmViewCustomers>());
    if (picker->ShowModal() == ui::ModalResult::mrOk)
        ChooseCustomer(picker->GetSelectedID(), picker->GetSelectedText());
}

void TfmMoveZavContract::ChooseCustomer(int CustID, const QString& Text)
{
    auto customer = TOrvoDomainObjectFactory::GetInstance().Create<IOrvoCustomer>();
    // Loaded before any field changes, so a failed load leaves the earlier choice, its text and
    // its groupings together.
    customer->Load(CustID);
    FCustomer = customer;
    FCustomerID = CustID;
    edtCustomer->setText(QStringLiteral("%1 (%2)").arg(Text).arg(CustID));
    frGrouping->Load(CustID);
}

void TfmMoveZavContract::Move()
{
    // Customer and date are checked before the grouping is saved, so a move refused for either has
    // not saved a grouping.
    if (FCustomerID < 1)
        throw EOrvoException(NoCustomerText);
    const QDate moveDate = dtpMoveDate->date();
    if (!moveDate.isValid())
        throw EOrvoException(NoDateText);
    frGrouping->Save();
    // Read only after Save, since a newly typed grouping has no ID before it; an ID below 1 means
    // that none was chosen.
    const int entityID = frGrouping->GetEntityID();
    if (entityID < 1)
        throw EOrvoException(NoGroupingText);
    Contracts().MoveTEXcontract(FContractIdFrom, FCustomerID, entityID, ContractMoveContactID(), rtl::FromQDate(moveDate));
    MoveCompleted();
}
