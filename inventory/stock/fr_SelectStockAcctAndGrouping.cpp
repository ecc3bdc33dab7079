/*
 * Fills a two-level tree from a stored procedure, accounts on top and their groupings below, and
 * answers what the user picked. Load builds the rows and stores in their tags the identifiers that
 * the getters return: the account's CustID on the top row, the grouping's ID on the child.
 * ChosenGrouping narrows the selection to a child row, and the getters and ValidateOther go
 * through it, so a selected account row counts as no choice.
 */
#include "fr_SelectStockAcctAndGrouping.h"
#include "core/data/dm_Orvo.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_Exceptions.h"
#include "core/session/un_Global.h"
#include "core/session/un_Orvo.h"
#include "platform/data/DataSet.h"
#include "shell/base/un_SecureAction.h"

#include <QHeaderView>

namespace {
// Serves as the starting caption and as the mark of an untouched row, since ValidateOther compares
// the text with it.
const QString NewEntityText = QStringLiteral("<new entity>");
} // namespace

TfrSelectStockAcctAndGrouping::TfrSelectStockAcctAndGrouping(QWidget* AOwner) : TfrOrvoBaseELTree(AOwner)
{
    setObjectName(QStringLiteral("frSelectStockAcctAndGrouping"));
    AnElTree->SetSections({QStringLiteral("Acct Name / Grouping"), QStringLiteral("Acct No"),
                           QStringLiteral("Main Stock Acct for Office?"), QStringLiteral("Owned by you?")});
    AnElTree->SetMultiSelect(false);
    // Rows stay in the order they are added, which keeps the new-entity row last under its
    // account.
    AnElTree->setSortingEnabled(false);
    AnElTree->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    AnElTree->header()->setFixedHeight(2 * AnElTree->header()->fontMetrics().height() + 8);
    // Only the "<new entity>" rows take typed text.
    AnElTree->SetEditable(true);
    secaEdit->SetVisible(false);
}

void TfrSelectStockAcctAndGrouping::AddNewEntityRow(ui::TreeItem* Account)
{
    ui::TreeItem* row = AnElTree->AddItem(Account);
    row->SetText(NewEntityText);
    row->SetTag(NewEntityTag);
    row->SetAllowEdit(true);
}

void TfrSelectStockAcctAndGrouping::Load(int CustID)
{
    // A repeated call for the same customer keeps the selection and any name already typed.
    if (CustID == FLoadedCustID)
        return;
    AnElTree->BeginUpdate();
    try {
        // Rows of another customer would mix two offices' accounts.
        AnElTree->Clear();
        // Reset before the query, so a load that fails is not taken as done and the next call for
        // that customer queries again.
        FLoadedCustID = -1;
        ui::TreeItem* account = nullptr;
        int accountID = 0;
        dbproc::QueryDatabase(QStringLiteral("exec dbo.spGetStockAccountsAndGroupingsForCustOffice @contactID = :contactID, "
                                             "@custID = :custID"),
                              {OrvoGlobals().DBOrvo().DataModule().CurrentUserID(), CustID}, [&](db::DataSet& ds) {
                                  const int custID = ds.FieldByName(QStringLiteral("CustID")).AsInteger();
                                  // Relies on the rows of an account arriving together. Rows (10,
                                  // A), (10, B), (11, null) give account 10 with A, B and the
                                  // new-entity row, then account 11 with the new-entity row alone.
                                  if (!account || custID != accountID) {
                                      if (account)
                                          AddNewEntityRow(account);
                                      account = AnElTree->AddItem();
                                      account->SetAllowEdit(false);
                                      accountID = custID;
                                      account->SetText(ds.FieldByName(QStringLiteral("AcctName")).AsString());
                                      account->SetTag(custID);
                                      account->SetColumnTexts({ds.FieldByName(QStringLiteral("AcctNo")).AsString(),
                                                               ds.FieldByName(QStringLiteral("IsMainStockAcct")).AsString(),
                                                               ds.FieldByName(QStringLiteral("OwnedByCurrentUser")).AsString()});
                                  }
                                  // An account without groupings comes once, with no grouping.
                                  const db::Field& grouping = ds.FieldByName(QStringLiteral("GroupingId"));
                                  if (grouping.IsNull())
                                      return;
                                  ui::TreeItem* row = AnElTree->AddItem(account);
                                  row->SetAllowEdit(false);
                                  row->SetText(ds.FieldByName(QStringLiteral("Grouping")).AsString());
                                  row->SetTag(grouping.AsInteger());
                              });
        // The callback closes an account only when the next one starts, so the last is closed
        // here; an empty result has none to close.
        if (account)
            AddNewEntityRow(account);
        FLoadedCustID = CustID;
    } catch (...) {
        // Pairs with BeginUpdate on the failure path too, before the exception goes on to the
        // caller.
        AnElTree->EndUpdate();
        throw;
    }
    AnElTree->EndUpdate();
    AnElTree->expandAll();
}

ui::TreeItem* TfrSelectStockAcctAndGrouping::ChosenGrouping() const
{
    ui::TreeItem* item = AnElTree->Selected();
    // Accounts sit at level 0. The new-entity row is at level 1 and so counts as a grouping.
    return item && item->Level() == 1 ? item : nullptr;
}

int TfrSelectStockAcctAndGrouping::GetEntityID() const
{
    const ui::TreeItem* item = ChosenGrouping();
    return item ? item->Tag() : -1;
}

QString TfrSelectStockAcctAndGrouping::GetEntityDescr() const
{
    const ui::TreeItem* item = ChosenGrouping();
    return item ? item->text(0) : QString();
}

int TfrSelectStockAcctAndGrouping::GetSelectedStockCustID() const
{
    const ui::TreeItem* item = ChosenGrouping();
    // ChosenGrouping returns level 1 rows only, so there is a parent, and its tag is the account's
    // CustID.
    return item ? item->Parent()->Tag() : -1;
}

void TfrSelectStockAcctAndGrouping::ValidateOther() const
{
    const ui::TreeItem* item = ChosenGrouping();
    // The row's own caption is no name either.
    if (item && item->Tag() == NewEntityTag && (item->text(0).trimmed().isEmpty() || item->text(0) == NewEntityText))
        throw EOrvoException(QStringLiteral("Please select a name for the new entity"));
}
