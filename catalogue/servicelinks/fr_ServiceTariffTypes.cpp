/*
 * Fills a tree with the tariff types linked to one service. SetServiceID stores the ID and asks
 * the base frame to refresh; LoadData, the override that does the reading, queries by that ID and
 * builds one row per record.
 */
#include "fr_ServiceTariffTypes.h"
#include "shell/base/fm_Basic.h"
#include "core/data/un_dbProcedures.h"
#include "platform/data/DataSet.h"
#include "shell/base/un_SecureAction.h"

#include <QColor>
#include <QMenu>

TfrServiceTariffTypes::TfrServiceTariffTypes(QWidget* AOwner) : TfrOrvoBaseELTree(AOwner)
{
    setObjectName(QStringLiteral("frServiceTariffTypes"));
    AnElTree->SetSections({QStringLiteral("Tariff Type")});
    AnElTree->SetShowHeader(true);
    AnElTree->SetShowCheckboxes(true);
    secaAdd = TfmBasic::NewSecureAction(this, "secaAdd", QStringLiteral("Add"));
    secaAdd->SetSecurityID(412);
    // Puts Add at the top of the menu. For an empty menu value(0) gives null, and insertAction
    // then appends.
    pumElTree->insertAction(pumElTree->actions().value(0), secaAdd);
    secaEdit->SetVisible(false);
}

void TfrServiceTariffTypes::SetServiceID(int Value)
{
    FServiceID = Value;
    RefreshFrameData();
}

void TfrServiceTariffTypes::LoadData()
{
    AnElTree->BeginUpdate();
    // Each BeginUpdate needs its EndUpdate, so a failed query also ends the update before the
    // exception goes on to the caller.
    try {
        AnElTree->Clear();
        dbproc::QueryDatabase(QStringLiteral("exec [dbo].[ViewTariffTypesForService] :ServiceID"), {FServiceID},
                              [this](db::DataSet& Row) {
                                  ui::TreeItem* item = AnElTree->AddItem();
                                  item->SetText(Row.FieldByName(QStringLiteral("Description")).AsString());
                                  item->SetTag(dbproc::GetDBIntFieldValue(Row.FieldByName(QStringLiteral("TariffTypeID"))));
                                  item->SetShowCheckBox(true);
                                  item->SetChecked(true);
                                  // Only shown: the ticks are not the frame's to change.
                                  item->SetCheckBoxEnabled(false);
                                  if (!dbproc::GetDBFieldAsBoolean(Row.FieldByName(QStringLiteral("IsActive")))) {
                                      // The row stops taking the tree's colours so that its own
                                      // red can show.
                                      item->SetParentColors(false);
                                      item->SetColor(Qt::red);
                                  }
                              });
    } catch (...) {
        AnElTree->EndUpdate();
        throw;
    }
    AnElTree->EndUpdate();
    AutosizeColumns();
}
