/*
 * Offers the countries and their dialling codes as a pick list on top of the generic searchable
 * select window. That window's grid and Select action are pointed at the countries data set of
 * TOrvoLocations instead of the location list. RefreshData loads the matching rows and then runs
 * actRefreshControls, which enables Select only when there is a row to take.
 */
#include "fm_ViewCountriesForTelNo.h"
#include "dm_Locations.h"
#include "fm_Location.h"
#include "platform/data/DataSet.h"
#include "platform/ui/ui_DataGrid.h"
#include "shell/base/un_SecureAction.h"
#include "platform/ui/ui_Boundary.h"

#include <QComboBox>
#include <QMenu>
#include <QTimer>

TfmViewCountriesForTelNo::TfmViewCountriesForTelNo(QWidget* AOwner) : TfmDBSearchableSelect(AOwner)
{
    setObjectName(QStringLiteral("fmViewCountriesForTelNo"));
    setWindowTitle(QStringLiteral("Countries For TelNo"));
}

TfmDBSearchableDef TfmViewCountriesForTelNo::GetDefinition() const
{
    return {DataInterfaceClassOf<TOrvoLocations>(), FormDBEditClassOf<TfmLocation>(), QStringLiteral("CountryCode")};
}

TfmDBSearchableSelectDef TfmViewCountriesForTelNo::GetSelectDefinition() const { return {QStringLiteral("Country")}; }

std::vector<TDBGridColumn> TfmViewCountriesForTelNo::GetGridColumns() const
{
    return {{QStringLiteral("Country"), QStringLiteral("Country"), 235}, {QStringLiteral("CountryCode"), QStringLiteral("Code"), 90}};
}

// The cast is unchecked and relies on GetDefinition naming TOrvoLocations as the data interface,
// so the two have to change together.
TOrvoLocations& TfmViewCountriesForTelNo::Locations() const { return *static_cast<TOrvoLocations*>(DataModule()); }

void TfmViewCountriesForTelNo::AfterConstruction()
{
    TfmDBSearchableSelect::AfterConstruction();
    dbgView->SetDataSet(Locations().LocationCountriesDataSet());
    SetSearchColumn(QStringLiteral("Country"));
    // A pick only: no editing, and a double click chooses nothing. Add stays
    // on the tool bar, disabled; the pop-up menu offers neither it nor the
    // separator after it.
    actEditRec->SetVisible(false);
    actEditRec->SetEnabled(false);
    actInsertRec->SetEnabled(false);
    // The entries are read before Add is removed, as its position is needed to find the separator
    // after it.
    const QList<QAction*> entries = PopupMenu->actions();
    const qsizetype add = entries.indexOf(actInsertRec);
    // If Add is not in the menu, its index is -1 and the loop does not run. Only the first
    // separator after it is hidden.
    for (qsizetype i = add + 1; add >= 0 && i < entries.size(); ++i)
        if (entries[i]->isSeparator()) {
            entries[i]->setVisible(false);
            break;
        }
    PopupMenu->removeAction(actInsertRec);
    // The rows are the countries' list, not the module's location list: Select
    // follows and reads that one.
    actRefreshControls->AppendToExecute([this] {
        const db::DataSet* countries = Locations().LocationCountriesDataSet();
        const bool row = countries->Active() && !countries->IsEmpty();
        actSelect->SetEnabled(row);
        tbtSelect->setEnabled(row);
        miSelect->setEnabled(row);
    });
    // Reads the ID and text from the current country row before the modal result is set, so the
    // caller finds both in place.
    actSelect->OnExecute = [this](TSecureAction&) {
        db::DataSet* countries = Locations().LocationCountriesDataSet();
        if (!countries->Active() || countries->IsEmpty())
            return;
        SetSelectedID(countries->FieldByName(GetDefinition().IDField).AsInteger());
        SetSelectedText(countries->FieldByName(GetSelectDefinition().TextField).AsString());
        SetModalResult(ui::ModalResult::mrOk);
    };
}

void TfmViewCountriesForTelNo::showEvent(QShowEvent* Event)
{
    TfmDBSearchableSelect::showEvent(Event);
    // Sets the state of Select when the window appears, as there may have been no search yet.
    actRefreshControls->Execute();
}

void TfmViewCountriesForTelNo::RefreshData()
{
    dbgView->SetDataSet(Locations().LocationCountriesDataSet());
    // Stops a pending timer so that it does not set off another search after this one.
    GetTimer()->stop();
    const QString text = cboSearchText->currentText();
    // Returning here leaves the rows of the previous search in the grid.
    if (text.length() < GetMinSearchLen())
        return;
    Locations().LoadLocationCountries(GetDBSearchColumn(), text);
    UpdateSearchHistory();
    actRefreshControls->Execute();
    for (const TDBGridColumn& c : GetGridColumns()) {
        // Columns are found by field name once the data is loaded; a negative index means the grid
        // has no such column.
        const int column = dbgView->ColumnOfField(c.FieldName);
        if (column < 0)
            continue;
        dbgView->SetColumnTitle(column, c.Title);
        dbgView->SetColumnWidth(column, c.Width);
    }
}
