/*
 * Lets the user pick one row of a customer's list, by grouping or, in allocatable mode, by
 * hardware contract, together with a reason for the move. FAllocatable decides which rows are
 * listed, whether the contract column and date panel show, which setters take effect and what Save
 * requires. The caller sets the mode, list and reasons, may then preselect a row, and reads the
 * choice back through the getters. Filling the list again drops the current row, so a preselection
 * must come after it.
 */
#include "fm_ChooseCustomerHardwareContract.h"
#include "core/data/un_dbProcedures.h"
#include "core/session/un_Default.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/ui_Layout.h"
#include "shell/base/un_SecureAction.h"
#include "platform/ui/ui_Boundary.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QTreeWidget>

namespace {
// Each cell shows a description as its text and keeps the matching ID under Qt::UserRole; the
// getters and setters below rely on that pairing.
constexpr int GroupingColumn = 0;
constexpr int ContractColumn = 1;
} // namespace

TfmChooseCustomerHardwareContract::TfmChooseCustomerHardwareContract(QWidget* AOwner) : TfmBasicEdit(AOwner)
{
    setObjectName(QStringLiteral("fmChooseCustomerHardwareContract"));
    setWindowTitle(QStringLiteral("Destination Details:"));
    actUndo->SetVisible(false);
    actPreview->SetVisible(false);
    using namespace ui::layout;
    Column{Label{&lblAccount, "lblAccount", QString()},
           Form{{"Reason For Move: ", Combo{&cboReasonForMove, "cboReasonForMove"}}},
           Widget<QTreeWidget>{&eltGroupingOrContract, "eltGroupingOrContract"}.Grow(1),
           Panel{&pnlBottom, "pnlBottom",
                 Form{{"Inventory Allocation Active DT:", Widget<QDateTimeEdit>{&dtpActiveDate, "dtpActiveDate"}}}}}
        .AddTo(MainLayout());
    eltGroupingOrContract->setHeaderLabels({QStringLiteral("Grouping"), QStringLiteral("Hardware Contract")});
    eltGroupingOrContract->setRootIsDecorated(false);
    eltGroupingOrContract->setSortingEnabled(true);
    // Column -1 means no sort yet: rows stay in the order of the list until the user clicks a
    // header.
    eltGroupingOrContract->sortByColumn(-1, Qt::AscendingOrder);
    dtpActiveDate->setDisplayFormat(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
    dtpActiveDate->setDateTime(rtl::ToQDateTime(TOrvoDefaults::ServerToday()));
    ui::Connect(eltGroupingOrContract, &QTreeWidget::currentItemChanged, this, [this] { UpdateSave(); });
    // Matches the initial FAllocatable of false. SetAllocatable() returns early when the value is
    // unchanged, so a first call with false would not hide these.
    pnlBottom->setVisible(false);
    eltGroupingOrContract->setColumnHidden(ContractColumn, true);
    UpdateSave();
}

void TfmChooseCustomerHardwareContract::SetCustomerID(int Value)
{
    FCustomerID = Value;
    const TResultset r =
        dbproc::QueryDatabaseToVariantArray(QStringLiteral("select AcctNo, AcctName from dbo.Customer where CustID = :CustID"), {Value});
    // The result is indexed by column and then row, so r[0][0] is the account number and r[1][0]
    // the name. An unknown customer gives an empty label.
    lblAccount->setText(r.size() == 2 && !r[0].isEmpty() ? QStringLiteral("%1 - %2").arg(r[0][0].toString(), r[1][0].toString())
                                                         : QString());
}

void TfmChooseCustomerHardwareContract::SetAllocatable(bool Value)
{
    if (Value == FAllocatable)
        return;
    FAllocatable = Value;
    eltGroupingOrContract->setColumnHidden(ContractColumn, !Value);
    // The dialog grows or shrinks by the panel's height to make room for it: with a panel of 40, a
    // height of 400 becomes 440 and later returns to 400.
    const int panel = pnlBottom->sizeHint().height();
    pnlBottom->setVisible(Value);
    resize(width(), height() + (Value ? panel : -panel));
    // Refilled from the stored list, because the new mode filters the rows differently;
    // FAllocatable must already be set.
    SetGroupingOrContractList(FList);
}

void TfmChooseCustomerHardwareContract::SetGroupingOrContractList(const TCustEntityAndContractList& Value)
{
    if (&Value != &FList)
        FList = Value;
    eltGroupingOrContract->setUpdatesEnabled(false);
    eltGroupingOrContract->clear();
    for (const ICustEntityAndContractPtr& e : FList) {
        const IIdentityDescriptionPtr contract = e->GetContract();
        // An allocatable item needs a contract, so entries without a positive contract ID are left
        // out; in grouping mode they stay.
        if (FAllocatable && contract->getId() <= 0)
            continue;
        auto* row = new QTreeWidgetItem(eltGroupingOrContract);
        row->setText(GroupingColumn, e->GetEntity()->getDescription());
        row->setData(GroupingColumn, Qt::UserRole, e->GetEntity()->getId());
        row->setText(ContractColumn, contract->getDescription());
        row->setData(ContractColumn, Qt::UserRole, contract->getId());
    }
    eltGroupingOrContract->setUpdatesEnabled(true);
    UpdateSave();
}

void TfmChooseCustomerHardwareContract::SetReasonForMoveList(const TOrvoIDStringList& Value)
{
    cboReasonForMove->clear();
    for (int i = 0; i < Value.Count(); ++i)
        cboReasonForMove->addItem(Value.GetDescriptionValue(i), Value.GetObjectID(i));
    // A combo box selects its first entry when filled; clearing that makes GetReasonForMoveID()
    // return -1 until a reason is chosen.
    cboReasonForMove->setCurrentIndex(-1);
}

int TfmChooseCustomerHardwareContract::GetReasonForMoveID() const
{
    return cboReasonForMove->currentIndex() < 0 ? -1 : cboReasonForMove->currentData().toInt();
}

void TfmChooseCustomerHardwareContract::SetReasonForMoveID(int Value) { cboReasonForMove->setCurrentIndex(cboReasonForMove->findData(Value)); }
QString TfmChooseCustomerHardwareContract::GetReasonForMoveDescr() const { return cboReasonForMove->currentText(); }
void TfmChooseCustomerHardwareContract::SetReasonForMoveDescr(const QString& Value) { cboReasonForMove->setCurrentIndex(cboReasonForMove->findText(Value)); }

int TfmChooseCustomerHardwareContract::GetEntityID() const
{
    const QTreeWidgetItem* row = eltGroupingOrContract->currentItem();
    return row ? row->data(GroupingColumn, Qt::UserRole).toInt() : -1;
}

QString TfmChooseCustomerHardwareContract::GetEntityDescr() const
{
    const QTreeWidgetItem* row = eltGroupingOrContract->currentItem();
    return row ? row->text(GroupingColumn) : QString();
}

int TfmChooseCustomerHardwareContract::GetContractID() const
{
    const QTreeWidgetItem* row = eltGroupingOrContract->currentItem();
    // The hidden contract column is filled in grouping mode too, so the mode is checked before its
    // ID is given out.
    return row && FAllocatable ? row->data(ContractColumn, Qt::UserRole).toInt() : -1;
}

QString TfmChooseCustomerHardwareContract::GetContractDescr() const
{
    const QTreeWidgetItem* row = eltGroupingOrContract->currentItem();
    return row && FAllocatable ? row->text(ContractColumn) : QString();
}

// Makes the first matching row current, which updates Save through currentItemChanged; without a
// match the current row stays.
void TfmChooseCustomerHardwareContract::SelectRow(int Column, const std::function<bool(const QTreeWidgetItem&)>& Match)
{
    for (int i = 0; i < eltGroupingOrContract->topLevelItemCount(); ++i)
        if (QTreeWidgetItem* row = eltGroupingOrContract->topLevelItem(i); Match(*row)) {
            eltGroupingOrContract->setCurrentItem(row, Column);
            return;
        }
}

void TfmChooseCustomerHardwareContract::SetEntityID(int Value)
{
    // Ignored in allocatable mode, where the contract setters choose the row.
    if (!FAllocatable)
        SelectRow(GroupingColumn, [Value](const QTreeWidgetItem& R) { return R.data(GroupingColumn, Qt::UserRole).toInt() == Value; });
}

void TfmChooseCustomerHardwareContract::SetEntityDescr(const QString& Value)
{
    if (!FAllocatable)
        SelectRow(GroupingColumn, [&Value](const QTreeWidgetItem& R) { return R.text(GroupingColumn) == Value; });
}

void TfmChooseCustomerHardwareContract::SetContractID(int Value)
{
    if (FAllocatable)
        SelectRow(ContractColumn, [Value](const QTreeWidgetItem& R) { return R.data(ContractColumn, Qt::UserRole).toInt() == Value; });
}

void TfmChooseCustomerHardwareContract::SetContractDescr(const QString& Value)
{
    if (FAllocatable)
        SelectRow(ContractColumn, [&Value](const QTreeWidgetItem& R) { return R.text(ContractColumn) == Value; });
}

rtl::TDateTime TfmChooseCustomerHardwareContract::GetActiveDate() const { return rtl::FromQDateTime(dtpActiveDate->dateTime()); }
void TfmChooseCustomerHardwareContract::SetActiveDate(rtl::TDateTime Value) { dtpActiveDate->setDateTime(rtl::ToQDateTime(Value)); }

void TfmChooseCustomerHardwareContract::UpdateSave()
{
    // An ID of 0 or below does not count as a choice, which covers the -1 the getters give without
    // a current row.
    actSave->SetEnabled(FAllocatable ? GetContractID() > 0 : GetEntityID() > 0);
}
