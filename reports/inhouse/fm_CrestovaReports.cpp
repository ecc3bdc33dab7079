/*
 * Shows a partner's royalty and sales lists in two windows and saves what is shown as CSV. The
 * shared base builds the toolbar, the company and SIM source pickers and an empty filter panel;
 * each derived constructor fills that panel and adds its own grid below it. Refresh clears the
 * grid and loads it again through a data module that lives only for that call. Save reads the grid
 * back through GridLines, so the file holds the displayed texts in the displayed order. RowCount
 * decides whether Save is enabled.
 */
#include "fm_CrestovaReports.h"
#include "dm_PartnerReports.h"
#include "billing/accountcodes/fr_SelectAccountCode.h"
#include "core/domain/un_Exceptions.h"
#include "core/session/un_Default.h"
#include "parties/pickers/fr_SelectCompany.h"
#include "platform/data/DataSet.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/ui/ui_ItemViews.h"
#include "platform/ui/ui_Layout.h"
#include "platform/ui/ui_Modal.h"
#include "platform/ui/ui_NullDateTimePicker.h"
#include "platform/ui/ui_TreeControl.h"
#include "shell/base/un_SecureAction.h"
#include "shell/frames/fr_SelectAccount.h"
#include "platform/ui/ui_Boundary.h"
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QStandardPaths>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace CrestovaForm {
const QString MoneyFormat = QStringLiteral("###,###,##0.00");
const QString Totals = QStringLiteral("Totals");
const QColor TotalsBackground(128, 128, 128);
const QStringList RoyaltyCaptions{"BP Account", "BP Name", "Customer Acct", "Customer Name", "Grouping",
                                  "Owner",      "Contract#", "Line Rental (excl)", "No of charges"};
const QStringList SalesCaptions{"BP Account", "BP Name", "Activation Date", "Customer Acct",
                                "Customer Name", "Grouping", "Owner", "Line"};
// Both numbers count from 0 at "BP Account" and must follow RoyaltyCaptions. Calls that take
// column texts count from the second column instead, hence the "- 1" where these are used with
// them.
constexpr int LineRentalColumn = 7;
constexpr int ChargesColumn = 8;
// The amount behind a money or count cell, for sorting.
constexpr int AmountRole = Qt::UserRole + 1;
} // namespace CrestovaForm

// ---- what both share

TfmCrestovaReport::TfmCrestovaReport(QWidget* AOwner) : TfmRPTBasic(AOwner)
{
    secaRefresh = NewSecureAction(this, "secaRefresh", "Refresh", {}, [this] { secaRefreshExecute(); });
    secaSave = NewSecureAction(this, "secaSave", "Save", {}, [this] { secaSaveExecute(); });
    tbMain = new QToolBar(this);
    tbMain->setObjectName(QStringLiteral("tbMain"));
    tbMain->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    tbMain->addAction(secaRefresh);
    tbMain->addAction(secaSave);
    ResourceHelper::AddActionImages(ImageList)(secaRefresh, QStringLiteral("Refresh"))(secaSave, QStringLiteral("Save"));
    frSelectCompany = TfrBasic::Create<TfrSelectCompany>(this);
    frSimSource = TfrBasic::Create<TfrSelectAccount>(this);
    frSimSource->lblCustomer->setText(QStringLiteral("SIM source Account:"));
    frSimSource->btnClear->setText(QStringLiteral("<all>"));
    sbtCrestova = new QToolButton(this);
    sbtCrestova->setObjectName(QStringLiteral("sbtCrestova"));
    sbtCrestova->setText(QStringLiteral("Crestova"));
    ui::Connect(sbtCrestova, &QToolButton::clicked, this, [this] { sbtCrestovaClick(); });
    // Left without a layout here: the derived constructor attaches its own row of filters. The
    // grid is added to the form's layout later, so it ends up below this panel.
    pnlFilter = new QWidget(this);
    pnlFilter->setObjectName(QStringLiteral("pnlFilter"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(4, 4, 4, 4);
    l->addWidget(tbMain);
    l->addWidget(pnlFilter);
}

void TfmCrestovaReport::AfterConstruction()
{
    TfmRPTBasic::AfterConstruction();
    // A database without the partner's company keeps the first company; one
    // without its SIM source account opens on "<all>". Other failures say so.
    try {
        // SelectID needs somewhere to put the item it finds; only the selection it makes matters
        // here. The SIM source has a try block of its own, so a failure with the company does not
        // keep it from loading.
        IIdentityDescriptionPtr company;
        frSelectCompany->GetItems()->SelectID(partner::CompanyID, company);
    } catch (const EItemNotFoundException&) {
    } catch (const std::exception& e) {
        ui::MessageDlg(EOrvoException::ExceptionMessage(e), ui::MsgDlgType::mtWarning, ui::MsgDlgBtn::mbOK);
    }
    try {
        frSimSource->LoadCust(partner::SimSourceCustID);
    } catch (const EDataSetIsEmpty&) {
        // With -1 as the customer, Load sends NULL for the SIM source, so the list is not tied to
        // one account.
        frSimSource->LoadCust(-1);
    } catch (const std::exception& e) {
        ui::MessageDlg(EOrvoException::ExceptionMessage(e), ui::MsgDlgType::mtWarning, ui::MsgDlgBtn::mbOK);
    }
    // RowCount needs the grid that the derived constructor makes, so this cannot run in the base
    // constructor. The grid is still empty at this point and Save starts disabled.
    secaSaveUpdate();
}

int TfmCrestovaReport::SimSourceCustID() const { return frSimSource->GetCustID(); }

// When the window opens, a missing account is passed over silently; here the user asked for it, so
// a message says so. Other exceptions are not caught and go on to the caller.
void TfmCrestovaReport::sbtCrestovaClick()
{
    try {
        frSimSource->LoadCust(partner::SimSourceCustID);
    } catch (const EDataSetIsEmpty&) {
        ui::MessageDlg(partner::SimSourceMissingText(), ui::MsgDlgType::mtWarning, ui::MsgDlgBtn::mbOK);
    }
}

void TfmCrestovaReport::secaRefreshExecute()
{
    RefreshGrid();
    // Has to follow the load, because Save depends on the number of rows now in the grid.
    secaSaveUpdate();
}

void TfmCrestovaReport::secaSaveUpdate() { secaSave->SetEnabled(RowCount() > 0); }

void TfmCrestovaReport::secaSaveExecute()
{
    // Checked again here, so that running the action on an empty grid does not write a file with
    // captions only.
    if (RowCount() == 0)
        return;
    // A set SaveFolderHook supplies the starting folder in place of the Documents folder.
    const QString folder = SaveFolderHook ? SaveFolderHook() : QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString name = ui::GetSaveFileName(this, QStringLiteral("Save to CSV file"), folder, QStringLiteral("csv files (*.csv)"));
    if (name.isEmpty())
        return;
    // Only a name without any suffix gets one: "sales" becomes "sales.csv", while "sales.txt" and
    // "sales.may" stay as typed.
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".csv");
    partner::WriteCsvFile(name, GridLines());
}

// ---- royalty

TfmCrestovaRoyaltyReport::TfmCrestovaRoyaltyReport(QWidget* AOwner) : TfmCrestovaReport(AOwner)
{
    setObjectName(QStringLiteral("fmCrestovaRoyaltyReport"));
    setWindowTitle(QStringLiteral("Crestova Royalty Report"));
    frSelectAccountCode = TfrBasic::Create<TfrSelectAccountCode>(this);
    {
        using namespace ui::layout;
        Row{frSelectCompany, frSelectAccountCode, frSimSource, sbtCrestova, Stretch()}.AttachTo(pnlFilter);
    }
    grid = new ui::TreeControl(this);
    grid->setObjectName(QStringLiteral("grid"));
    grid->SetSections(CrestovaForm::RoyaltyCaptions);
    grid->setRootIsDecorated(false);
    grid->SetSortMode(ui::HeaderSortMode::Click);
    grid->SetSectionAlignment(CrestovaForm::LineRentalColumn, Qt::AlignRight | Qt::AlignVCenter);
    grid->SetSectionAlignment(CrestovaForm::ChargesColumn, Qt::AlignRight | Qt::AlignVCenter);
    // The amounts sort by value: as text "99.50" would follow "1,200.50".
    grid->OnCompareItems = [](const ui::TreeItem* A, const ui::TreeItem* B, int Column) {
        // Every other column compares as text. The amounts are compared and not subtracted, since
        // a 64-bit difference might not fit the int result. The totals row carries no AmountRole
        // value and so counts as 0; GridSortEnd puts it back at the end afterwards.
        if (Column != CrestovaForm::LineRentalColumn && Column != CrestovaForm::ChargesColumn)
            return ui::CompareItemTexts(A->CellText(Column), B->CellText(Column));
        const qlonglong a = A->data(Column, CrestovaForm::AmountRole).toLongLong();
        const qlonglong b = B->data(Column, CrestovaForm::AmountRole).toLongLong();
        return a < b ? -1 : (a > b ? 1 : 0);
    };
    // After the grid's own sort on the same click.
    ui::Connect(grid->header(), &QHeaderView::sectionClicked, this, [this] { GridSortEnd(); });
    layout()->addWidget(grid);
}

void TfmCrestovaRoyaltyReport::AfterConstruction()
{
    // The base goes first and preselects the company and SIM source. An account code is then
    // selected as well, because Load passes its ID on unchanged and has no NULL for "none".
    TfmCrestovaReport::AfterConstruction();
    frSelectAccountCode->GetItems()->SelectFirst();
}

void TfmCrestovaRoyaltyReport::RefreshGrid()
{
    FTotalLineRental = rtl::Currency();
    FTotalCharges = 0;
    // Clear deletes the tree items, the old totals row among them. The pointer is reset first so
    // that GridSortEnd never meets a deleted row.
    FTotalsRow = nullptr;
    grid->setUpdatesEnabled(false);
    // Drops the sorting of an earlier click, so that the new rows are not arranged by it and the
    // totals row can be added last.
    grid->ClearSortList();
    grid->Clear();
    TdmRPTCrestovaRoyalty dm;
    dm.Load(frSelectCompany->GetItems()->GetSelectedID(), frSelectAccountCode->GetItems()->GetSelectedID(),
            [this](db::DataSet& Row) {
                ui::TreeItem* item = grid->AddItem();
                item->SetText(Row.FieldByName(QStringLiteral("BPAcctNo")).AsString());
                // The value is read once and used three times: as formatted text, as sort key and
                // in the total. The total thus adds up the amounts themselves and not their
                // two-decimal texts.
                const rtl::Currency rental = Row.FieldByName(QStringLiteral("LineRental")).AsCurrency();
                const int charges = Row.FieldByName(QStringLiteral("ChargeCount")).AsInteger();
                item->SetColumnTexts({Row.FieldByName(QStringLiteral("BusinessPartner")).AsString(),
                                      Row.FieldByName(QStringLiteral("AcctNo")).AsString(),
                                      Row.FieldByName(QStringLiteral("AcctName")).AsString(),
                                      Row.FieldByName(QStringLiteral("Grouping")).AsString(),
                                      Row.FieldByName(QStringLiteral("Owner")).AsString(),
                                      Row.FieldByName(QStringLiteral("ContractId")).AsString(),
                                      rtl::FormatCurr(CrestovaForm::MoneyFormat, rental), QString::number(charges)});
                // Item data is addressed by the real column number, without the "- 1" of the
                // column texts. Raw gives the amount as an integer, which sorts exactly.
                item->setData(CrestovaForm::LineRentalColumn, CrestovaForm::AmountRole, qlonglong(rental.Raw()));
                item->setData(CrestovaForm::ChargesColumn, CrestovaForm::AmountRole, charges);
                FTotalLineRental += rental;
                FTotalCharges += charges;
            },
            SimSourceCustID());
    // Added after the load so that it is the last row. It is also there when the server returns
    // nothing, showing zero totals.
    FTotalsRow = grid->AddItem();
    FTotalsRow->SetText(CrestovaForm::Totals);
    // Index 6 of the column texts is tree column 7, because the first column's text is set
    // separately by SetText.
    FTotalsRow->SetColumnText(CrestovaForm::LineRentalColumn - 1, rtl::FormatCurr(CrestovaForm::MoneyFormat, FTotalLineRental));
    FTotalsRow->SetColumnText(CrestovaForm::ChargesColumn - 1, QString::number(FTotalCharges));
    FTotalsRow->SetParentColors(false);
    FTotalsRow->SetBold(true);
    FTotalsRow->SetColor(Qt::black);
    FTotalsRow->SetUseBkColor(true);
    FTotalsRow->SetBkColor(CrestovaForm::TotalsBackground);
    FTotalsRow->SetRowBkColor(CrestovaForm::TotalsBackground);
    grid->setUpdatesEnabled(true);
    grid->AutoSizeColumns();
}

void TfmCrestovaRoyaltyReport::GridSortEnd()
{
    // There is no totals row before the first refresh, yet the header can already be clicked.
    if (!FTotalsRow)
        return;
    // takeTopLevelItem removes the row without deleting it, and addTopLevelItem appends the same
    // item, so FTotalsRow stays valid. With five data rows and the totals sorted to index 0, the
    // row is taken from 0 and comes back at index 5. A row already at the end is left alone.
    const int at = grid->indexOfTopLevelItem(FTotalsRow);
    if (at >= 0 && at != grid->topLevelItemCount() - 1)
        grid->addTopLevelItem(grid->takeTopLevelItem(at));
}

// Counts the totals row too, so after a refresh without data the result is 1 and Save is enabled.
int TfmCrestovaRoyaltyReport::RowCount() const { return grid->TopCount(); }

QList<QStringList> TfmCrestovaRoyaltyReport::GridLines() const
{
    // The captions form the first line and the totals row is exported like any other row. Amounts
    // keep their thousands separators: "1,200.50" holds a comma, so CsvLine puts it in quotes.
    QList<QStringList> lines{CrestovaForm::RoyaltyCaptions};
    for (int i = 0; i < grid->TopCount(); ++i) {
        ui::TreeItem* item = grid->TopItem(i);
        QStringList row{item->Text()};
        for (int c = 1; c < CrestovaForm::RoyaltyCaptions.size(); ++c)
            row << item->ColumnText(c - 1);
        lines << row;
    }
    return lines;
}

// ---- sales

TfmCrestovaSalesReport::TfmCrestovaSalesReport(QWidget* AOwner) : TfmCrestovaReport(AOwner)
{
    setObjectName(QStringLiteral("fmCrestovaSalesReport"));
    setWindowTitle(QStringLiteral("Crestova Sales Report"));
    {
        using namespace ui::layout;
        // The layout creates the date pickers and the check box and stores them in the members
        // given by address, so the settings below must come after it.
        Row{frSelectCompany,
            Group{"Active Date Range", Row{"From:", Widget{&dtpFrom, "dtpFrom"}, "To:", Widget{&dtpTo, "dtpTo"}}},
            Check{&chkIgnoreDisconnected, "chkIgnoreDisconnected", "Ignore disconnected lines?"}.Checked(), frSimSource, sbtCrestova,
            Stretch()}
            .AttachTo(pnlFilter);
    }
    for (ui::NullDateTimePicker* d : {dtpFrom, dtpTo}) {
        // The check box is what lets a bound be left out: RefreshGrid turns an unchecked picker
        // into an empty date.
        d->SetShowCheckBox(true);
        d->SetDisplayFormat(QStringLiteral("yyyy/MM/dd"));
    }
    // The default range is the server's current month, whatever the clock of this computer says.
    // The last day is the first of the next month less one day: in February of a leap year, 1
    // March - 1 gives the 29th. Starting from the first also keeps IncMonth away from days that
    // the next month lacks.
    const rtl::TDateTime today = TOrvoDefaults::ServerToday();
    dtpFrom->SetDate(rtl::ToQDate(rtl::StartOfTheMonth(today)));
    dtpTo->SetDate(rtl::ToQDate(rtl::IncMonth(rtl::StartOfTheMonth(today), 1) - 1));
    dtpFrom->SetChecked(true);
    dtpTo->SetChecked(true);
    grid = new QTableWidget(0, int(CrestovaForm::SalesCaptions.size()), this);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setHorizontalHeaderLabels(CrestovaForm::SalesCaptions);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->verticalHeader()->setVisible(false);
    grid->setSortingEnabled(true);
    layout()->addWidget(grid);
}

void TfmCrestovaSalesReport::RefreshGrid()
{
    // A new TNullDateTime stays empty unless the picker is checked, and an empty date sets no
    // bound.
    const auto dateOf = [](ui::NullDateTimePicker& Picker) {
        auto d = std::make_shared<TNullDateTime>();
        if (Picker.Checked())
            d->SetDateTime(false, rtl::FromQDate(Picker.Date()));
        return INullDateTimePtr(d);
    };
    grid->setUpdatesEnabled(false);
    // Sorting must be off while rows are filled. Otherwise setting a cell in the sorted column
    // could move the row at once, and the remaining cells of row r would land in a different one.
    grid->setSortingEnabled(false);
    // Removes the rows with their items but keeps the columns and captions.
    grid->setRowCount(0);
    TdmRPTCrestovaSales dm;
    dm.Load(frSelectCompany->GetItems()->GetSelectedID(), dateOf(*dtpFrom), dateOf(*dtpTo), SimSourceCustID(),
            chkIgnoreDisconnected->isChecked(), [this](db::DataSet& Row) {
                const int r = grid->rowCount();
                grid->insertRow(r);
                // A line without an activation date gets a blank cell instead of the text of a
                // zero date. Written year first, the dates also sort correctly as plain text.
                const db::Field& activated = Row.FieldByName(QStringLiteral("ActivationDate"));
                // The order must match SalesCaptions, since the position in this list is the
                // column number. The table takes ownership of the items made from it.
                const QStringList cells{Row.FieldByName(QStringLiteral("BPAcctNo")).AsString(),
                                        Row.FieldByName(QStringLiteral("BusinessPartner")).AsString(),
                                        activated.IsNull() ? QString() : rtl::FormatDateTime(QStringLiteral("yyyy/mm/dd"), activated.AsDateTime()),
                                        Row.FieldByName(QStringLiteral("AcctNo")).AsString(),
                                        Row.FieldByName(QStringLiteral("AcctName")).AsString(),
                                        Row.FieldByName(QStringLiteral("Grouping")).AsString(),
                                        Row.FieldByName(QStringLiteral("Owner")).AsString(),
                                        Row.FieldByName(QStringLiteral("LineNo")).AsString()};
                for (int c = 0; c < cells.size(); ++c)
                    grid->setItem(r, c, new QTableWidgetItem(cells.at(c)));
            });
    // Switching sorting back on sorts the filled table at once by the column and direction the
    // header shows, so the user's choice outlives a refresh.
    grid->setSortingEnabled(true);
    grid->setUpdatesEnabled(true);
    grid->resizeColumnsToContents();
}

// There is no totals row here, so a load without rows gives 0 and disables Save.
int TfmCrestovaSalesReport::RowCount() const { return grid->rowCount(); }

QList<QStringList> TfmCrestovaSalesReport::GridLines() const
{
    QList<QStringList> lines{CrestovaForm::SalesCaptions};
    for (int r = 0; r < grid->rowCount(); ++r) {
        QStringList row;
        // A cell without an item becomes an empty text, so each line keeps its full number of
        // columns.
        for (int c = 0; c < grid->columnCount(); ++c)
            row << (grid->item(r, c) ? grid->item(r, c)->text() : QString());
        lines << row;
    }
    return lines;
}
