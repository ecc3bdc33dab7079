/*
 * Swaps the SIM on a line for another one found by serial number. Load reads the current SIM into
 * FSim and fills the account list and the valid types, DoSearch puts the match into FNew, and
 * Replace sends both to the database with the chosen account, grouping, date and trigger number.
 * Load has to come before a search, because the search takes the outbound service and the current
 * SIM from FSim. Changes to the match, account, grouping or date lead to RefreshValidation, which
 * enables the Replace action only while no message is shown.
 */
#include "fm_SimReplace.h"
#include "core/data/dm_Orvo.h"
#include "core/data/un_dbProcedures.h"
#include "core/domain/un_Exceptions.h"
#include "core/session/un_Global.h"
#include "core/session/un_Orvo.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_NullDateTimePicker.h"
#include "shell/base/un_SecureAction.h"
#include "shell/dialogs/fm_EditTriggerNo.h"
#include "shell/frames/fr_MessageList.h"
#include "platform/ui/ui_Boundary.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

using namespace SimChange;

namespace {
// Replace refuses these two outbound services without a trigger number.
bool IsFstService(int OutServiceID) { return OutServiceID == 213 || OutServiceID == 214; }
// Gives -1 when nothing is chosen, which the callers treat as no account or grouping.
int ChosenID(const QComboBox& Box) { return Box.currentIndex() < 0 ? -1 : Box.currentData().toInt(); }
} // namespace

TfmSimReplace::TfmSimReplace(QWidget* AOwner) : TfmBasic(AOwner)
{
    setObjectName(QStringLiteral("fmSimReplace"));
    setWindowTitle(QStringLiteral("Sim Replace"));
    QObject* actions = new QObject(this);
    secaReplace = NewSecureAction(actions, "secaReplace", QStringLiteral("Replace"), {}, [this] { Replace(); });
    secaCancel = NewSecureAction(actions, "secaCancel", QStringLiteral("Cancel"), {}, [this] { CloseWithResult(ui::ModalResult::mrCancel); });

    using namespace ui::layout;
    Column{Form{{"Account:", Label{&lblAccount, "lblAccount", QString()}},
                {"Line Account:", Label{&lblLineAccount, "lblLineAccount", QString()}},
                {"Line:", Label{&lblLine, "lblLine", QString()}},
                {"Current Sim:", Label{&lblCurrentSim, "lblCurrentSim", QString()}},
                {"Trigger No:", Edit{&edtCurrentTriggerNo, "edtCurrentTriggerNo"}.ReadOnly()}},
           "New SIM:",
           Form{{"Search S/N:", Edit{&edtSearch, "edtSearch"}.MaxLength(50)},
                {"", Label{&lblHelp, "lblHelp", QStringLiteral("Please enter a partial or complete S/N for \"Search S/N\". If exactly one match is found, \n"
                                                               "the details for that SIM will be selected. Only Valid SIM types, linked to unallocated lines \n"
                                                               "compatible with the outbound service,  can be selected.")}},
                {"", Label{&lblMatches, "lblMatches", QStringLiteral("Matches: 0")}},
                {"S/N:", Label{&lblSerialNo, "lblSerialNo", QString()}},
                {"SIM type:", Label{&lblSimType, "lblSimType", QString()}},
                {"Location:", Label{&lblLocation, "lblLocation", QString()}},
                {"Line:", Label{&lblNewLine, "lblNewLine", QString()}},
                {"Trigger No:", Row{Edit{&edtNewTriggerNo, "edtNewTriggerNo"}.ReadOnly(),
                                    ToolButton{&btnClearTriggerNo, "btnClearTriggerNo", "X", [this] { edtNewTriggerNo->clear(); }}.Hint(
                                        QStringLiteral("Clear trigger no")),
                                    ToolButton{&btnEditTriggerNo, "btnEditTriggerNo", "...", [this] { EditTriggerNo(); }}.Hint(
                                        QStringLiteral("Enter trigger no")),
                                    Button{&btnCopyTriggerNo, "btnCopyTriggerNo", "Copy from current line",
                                           [this] { edtNewTriggerNo->setText(FSim.TriggerNo); }}}},
                {"Valid Types:", Widget<QListWidget>{&lbValidTypes, "lbValidTypes"}}},
           "Select stock account and grouping to transfer replaced SIM to:",
           Form{{"Account:", Combo{&cboAccount, "cboAccount"}}, {"Grouping:", Combo{&cboGrouping, "cboGrouping"}},
                {"Replace date:", Widget<ui::NullDateTimePicker>{&dtpReplace, "dtpReplace"}},
                {"Validation:", Widget<TfrMessageList>{&frValidation, "frValidation"}}},
           Row{Stretch(), Button{&btnReplace, "btnReplace", secaReplace}, Button{&btnCancel, "btnCancel", secaCancel}}}
        .AttachTo(this);
    btnReplace->setDefault(true);
    dtpReplace->SetShowCheckBox(true);
    dtpReplace->SetDisplayFormat(DateTimeFormat);
    dtpReplace->SetDateTime(rtl::ToQDateTime(StartOfNextDay()));
    // A null date blocks the replacement, so the picker starts checked, with the start of the next
    // day as its default.
    dtpReplace->SetChecked(true);
    ui::Connect(dtpReplace, &ui::NullDateTimePicker::changed, this, [this] { RefreshValidation(); });
    // Groupings depend on the account, so they are reloaded first; the validation then sees that
    // no grouping is chosen yet.
    ui::Connect(cboAccount, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
        LoadGroupings();
        RefreshValidation();
    });
    ui::Connect(cboGrouping, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] { RefreshValidation(); });
    tmrSearch = NewSearchTimer(*edtSearch, [this] { DoSearch(); });
    RefreshValidation();
}

QString TfmSimReplace::NewTriggerNo() const { return edtNewTriggerNo->text(); }

void TfmSimReplace::Load(int SimInventoryID)
{
    // Holds back RefreshValidation while the SIM, accounts and types are only partly replaced. It
    // is called once at the end instead.
    FLoading = true;
    // Remembered before FSim is overwritten, to tell below whether the account has changed.
    const int oldAccount = FSim.SimCustId;
    FSim = LoadSimOnLine(QStringLiteral("spViewSimReplaceInfo"), SimInventoryID);
    // Set after the load has replaced the whole record; DoSearch and Replace pass this ID on.
    FSim.InventoryId = SimInventoryID;
    ShowSimOnLine(FSim, {lblAccount, lblLineAccount, lblLine, lblCurrentSim});
    edtCurrentTriggerNo->setText(FSim.TriggerNo);
    // The account list depends on the SIM's account. Loading another SIM of the same account skips
    // the reload and so keeps the chosen account and grouping.
    if (FSim.SimCustId != oldAccount)
        LoadAccounts();
    StockTypes(QStringLiteral("exec dbo.spViewCompatibleSimStockForOutService\r\n@OutServiceID = :OutServiceID"), FSim.OutServiceID,
               FValidTypes);
    ShowStockTypes(FValidTypes, *lbValidTypes);
    FLoading = false;
    RefreshValidation();
}

void TfmSimReplace::LoadAccounts()
{
    // Adding the first item to an empty combo box makes Qt select it and emit currentIndexChanged.
    // Without the block, groupings would be loaded for an account that the user did not choose.
    cboAccount->blockSignals(true);
    cboAccount->clear();
    const int user = OrvoGlobals().DBOrvo().DataModule().getCurrentUser()->GetID();
    dbproc::QueryDatabase(QStringLiteral("exec dbo.spViewStockAccountsForSimDisconTarget\r\n@CustId = :CustId, @contactID = :contactID"),
                          {FSim.SimCustId, user}, [this](db::DataSet& D) {
                              cboAccount->addItem(D.FieldByName(QStringLiteral("Account")).AsString(),
                                                  D.FieldByName(QStringLiteral("CustId")).AsInteger());
                          });
    // Leaves no account chosen, so the user has to pick the target.
    cboAccount->setCurrentIndex(-1);
    cboAccount->blockSignals(false);
    // The account's change signal was blocked, so the groupings are brought into line by hand.
    // With no account chosen this just empties them.
    LoadGroupings();
}

void TfmSimReplace::LoadGroupings()
{
    cboGrouping->blockSignals(true);
    cboGrouping->clear();
    const int account = ChosenID(*cboAccount);
    // Without an account there is nothing to ask the database for, and the list stays empty.
    if (account != -1)
        dbproc::QueryDatabase(QStringLiteral("exec dbo.spViewEntityForCustomer\r\n@CustId = :CustId"), {account}, [this](db::DataSet& D) {
            cboGrouping->addItem(D.FieldByName(QStringLiteral("description")).AsString(), D.FieldByName(QStringLiteral("id")).AsInteger());
        });
    // No grouping is preselected, even if there is just one. The signal is still blocked here, so
    // callers must refresh the validation themselves, as Load and the account handler do.
    cboGrouping->setCurrentIndex(-1);
    cboGrouping->blockSignals(false);
}

void TfmSimReplace::DoSearch()
{
    tmrSearch->stop();
    // The old match is dropped and the display cleared before the query runs, so a search that
    // fails cannot leave an earlier SIM ready to be used as the replacement.
    FNew = TSimMatch();
    ShowReplacement();
    FNew = Search(QStringLiteral("exec dbo.spViewSingleUnallocatedLinkedSimForOutService\r\n@OutServiceId = :OutServiceId, "
                                 "@SerialNoFilter = :SerialNoFilter"),
                  FSim.OutServiceID, edtSearch->text(), FSim.InventoryId, true);
    ShowReplacement();
}

void TfmSimReplace::ShowReplacement()
{
    ShowMatch(FNew, {lblMatches, lblSerialNo, lblSimType, lblLocation});
    lblNewLine->setText(FNew.InventoryID > 0 ? FNew.LineText : QString());
    // Takes the trigger number of the match, so a new search overwrites one typed or copied
    // before.
    edtNewTriggerNo->setText(FNew.TriggerNo);
    RefreshValidation();
}

void TfmSimReplace::RefreshValidation()
{
    // Skipped during Load, and as long as the message list or the action does not exist.
    if (FLoading || !frValidation || !secaReplace)
        return;
    // Each call shows its message when the condition holds and hides it otherwise, and returns an
    // object that takes the next pair. The first two conditions need an ID of at least 1, so they
    // stay quiet before a SIM is loaded. A line account of 40 with a SIM account of 41 shows
    // AccountsDiffer, while a line account of 0 does not.
    frValidation->ShowOrHideMessage(NoSimTypes, FSim.OutServiceID >= 1 && FValidTypes.Count() == 0)(
        AccountsDiffer, FSim.LineCustId >= 1 && FSim.LineCustId != FSim.SimCustId)(NoReplacement, FNew.InventoryID < 1)(
        NoReturnTarget, ChosenID(*cboGrouping) < 1)(NoReplaceDate, dtpReplace->IsNull());
    secaReplace->SetEnabled(frValidation->Count() == 0);
}

void TfmSimReplace::EditTriggerNo()
{
    QString number = edtNewTriggerNo->text();
    // EditTelephoneNumber is tested first because it may be unset, in which case the button does
    // nothing. The dialog works on a copy, so the field changes only when it returns true.
    if (TfmEditTriggerNo::EditTelephoneNumber && TfmEditTriggerNo::EditTelephoneNumber(number, 0, QString()))
        edtNewTriggerNo->setText(number);
}

void TfmSimReplace::Replace()
{
    // Checked here and not in RefreshValidation, so the Replace button can be enabled while the
    // number is still empty. Blanks alone count as empty.
    if (IsFstService(FSim.OutServiceID) && NewTriggerNo().trimmed().isEmpty())
        throw EOrvoException(FstMessage);
    // The values are listed in the order in which the parameters appear in the statement, so a
    // change to one list needs the same change in the other. The account and grouping chosen are
    // the destination of the SIM being replaced.
    dbproc::ExecSQL(QStringLiteral("exec dbo.spReplaceSimAndLine\r\n@ContractId = :ContractId,@SimIdToBeReplaced = :SimIdToBeReplaced,"
                                   "@SimIdReplacement = :SimIdReplacement,@SimToBeReplacedDestCustId = :SimToBeReplacedDestCustId,"
                                   "@SimToBeReplacedDestGroupingId = :SimToBeReplacedDestGroupingId,@ReplaceDT = :ReplaceDT,@TriggerNo = :TriggerNo"),
                    {FSim.ContractId, FSim.InventoryId, FNew.InventoryID, ChosenID(*cboAccount), ChosenID(*cboGrouping), dtpReplace->DateTime(),
                     NewTriggerNo()});
    // Reached only if the statement did not throw, so an mrOk result means that the call went
    // through.
    CloseWithResult(ui::ModalResult::mrOk);
}
