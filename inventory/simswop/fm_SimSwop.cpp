/*
 * Runs the dialog that exchanges the SIM on a line for one found by serial number. Load reads the
 * current SIM and the stock types for its inbound service; DoSearch then fills FNew with the match
 * or leaves it empty. Load has to come first, because both the search and the swop take their IDs
 * from FSim. A new match or a changed date ends in UpdateActions, which decides whether Swop may
 * run.
 */
#include "fm_SimSwop.h"
#include "core/data/un_dbProcedures.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_NullDateTimePicker.h"
#include "shell/base/un_SecureAction.h"
#include "platform/ui/ui_Boundary.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

using namespace SimChange;

TfmSimSwop::TfmSimSwop(QWidget* AOwner) : TfmBasic(AOwner)
{
    setObjectName(QStringLiteral("fmSimSwop"));
    setWindowTitle(QStringLiteral("Sim Swop"));
    // The actions are made before the layout because the two buttons are built from them.
    QObject* actions = new QObject(this);
    secaSwop = NewSecureAction(actions, "secaSwop", QStringLiteral("Swop"), {}, [this] { Swop(); });
    secaCancel = NewSecureAction(actions, "secaCancel", QStringLiteral("Cancel"), {}, [this] { CloseWithResult(ui::ModalResult::mrCancel); });

    using namespace ui::layout;
    Column{Form{{"Account:", Label{&lblAccount, "lblAccount", QString()}},
                {"Line Account:", Label{&lblLineAccount, "lblLineAccount", QString()}},
                {"Line:", Label{&lblLine, "lblLine", QString()}},
                {"Current Sim", Label{&lblCurrentSim, "lblCurrentSim", QString()}},
                {"Search S/N:", Edit{&edtSearch, "edtSearch"}.MaxLength(50)},
                {"", Label{&lblHelp, "lblHelp", QStringLiteral("Please enter a partial or complete S/N for \"Search S/N\" .\n"
                                                               "If exactly one match is found, the details for that SIM will be selected.\n"
                                                               "Only serial numbers at stock account, and valid SIM type for the line, can be selected.")}},
                {"", Label{&lblMatches, "lblMatches", QStringLiteral("Matches: 0")}},
                {"S/N:", Label{&lblSerialNo, "lblSerialNo", QString()}},
                {"SIM type:", Label{&lblSimType, "lblSimType", QString()}},
                {"Location:", Label{&lblLocation, "lblLocation", QString()}},
                {"Valid Types:", Widget<QListWidget>{&lbValidTypes, "lbValidTypes"}},
                {"", Label{&lblNotAllocatable, "lblNotAllocatable", QStringLiteral("A SIM may NOT be allocated to this type of line")}},
                {"Swop date-time:", Widget<ui::NullDateTimePicker>{&dtpSwop, "dtpSwop"}}},
           Row{Stretch(), Button{&btnSwop, "btnSwop", secaSwop}, Button{&btnCancel, "btnCancel", secaCancel}}}
        .AttachTo(this);
    lblNotAllocatable->setStyleSheet(QStringLiteral("color: red"));
    lblNotAllocatable->setVisible(false);
    btnSwop->setDefault(true);
    dtpSwop->SetShowCheckBox(true);
    dtpSwop->SetDisplayFormat(DateTimeFormat);
    // The proposed time is the coming midnight by the server's clock: at 14:20 on 5 March it shows
    // 6 March 00:00:00.
    dtpSwop->SetDateTime(rtl::ToQDateTime(StartOfNextDay()));
    dtpSwop->SetChecked(true);
    ui::Connect(dtpSwop, &ui::NullDateTimePicker::changed, this, [this] { UpdateActions(); });
    tmrSearch = NewSearchTimer(*edtSearch, [this] { DoSearch(); });
    UpdateActions();
}

void TfmSimSwop::Load(int SimInventoryID)
{
    FSim = LoadSimOnLine(QStringLiteral("spViewSimSwopInfo"), SimInventoryID);
    // The ID passed in replaces the one read, which is -1 if the procedure returns no such column.
    // DoSearch needs it to reject the SIM being changed, and Swop sends it as the old SIM.
    FSim.InventoryId = SimInventoryID;
    ShowSimOnLine(FSim, {lblAccount, lblLineAccount, lblLine, lblCurrentSim});
    StockTypes(QStringLiteral("exec dbo.spViewRequiredStockForService\r\n@ServiceID = :ServiceID"), FSim.InServiceID, FValidTypes);
    ShowStockTypes(FValidTypes, *lbValidTypes);
    UpdateActions();
}

void TfmSimSwop::DoSearch()
{
    tmrSearch->stop();
    // The previous match is dropped and the labels redrawn before the query runs, so a search that
    // throws leaves no earlier SIM selected and Swop disabled.
    FNew = TSimMatch();
    ShowNewSim();
    FNew = Search(QStringLiteral("exec dbo.spViewSingleUnlinkedSimForInService\r\n@InServiceId = :InServiceId, @SerialNoFilter = :SerialNoFilter"),
                  FSim.InServiceID, edtSearch->text(), FSim.InventoryId, false);
    ShowNewSim();
}

void TfmSimSwop::ShowNewSim()
{
    ShowMatch(FNew, {lblMatches, lblSerialNo, lblSimType, lblLocation});
    if (FNew.StockId != -1 && FSim.InServiceID > 0)
        lblNotAllocatable->setVisible(FValidTypes.Count() == 0);
    UpdateActions();
}

void TfmSimSwop::UpdateActions()
{
    if (!secaSwop || !dtpSwop)
        return;
    // InventoryID stays -1 unless Search accepted a single match, so none or several keep Swop
    // disabled. The SIM and the line must also have the same customer ID.
    secaSwop->SetEnabled(!dtpSwop->IsNull() && FNew.InventoryID > 0 && FSim.SimCustId == FSim.LineCustId);
}

void TfmSimSwop::Swop()
{
    // The values are listed in the order in which the SQL names its parameters. If the call
    // throws, the dialog stays open with its selection.
    dbproc::ExecSQL(QStringLiteral("exec dbo.spSwopSim\r\n@ContractId = :ContractId, @LineId = :LineId, @OldSimId = :OldSimId, "
                                   "@NewSimId = :NewSimId, @SwopDT = :SwopDT"),
                    {FSim.ContractId, FSim.LineId, FSim.InventoryId, FNew.InventoryID, dtpSwop->DateTime()});
    CloseWithResult(ui::ModalResult::mrOk);
}
