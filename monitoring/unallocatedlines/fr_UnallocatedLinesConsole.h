#pragma once
// The unallocated lines console's frame: a six-level tree (total, office,
// tariff type, location, inbound service, line) loaded one level at a time
// as rows are opened, by country, tariff type and inbound service. Lines
// whose expiry date has passed are red; "Go to Line" opens the line form.
//
//   auto* fr = TfrBasic::Create<TfrUnallocatedLinesConsole>(this);
//   fr->RefreshFrameData();
#include "dm_UnallocatedLinesConsole.h"
#include "shell/trees/fr_OrvoBaseELTree.h"

#include <memory>

class QComboBox;
class QLineEdit;
class QToolButton;
class TfrSelectInService;

class TfrUnallocatedLinesConsole : public TfrOrvoBaseELTree {
    Q_OBJECT
public:
    enum TColumn {
        colDescription, colLineFutureStatus, colNoLines, colFreeMins, colFreeMinsDate, colExpiryDate, colDaysUnassigned, colSimSerialNo,
        colGrouping, colLastLoc, ColumnCount
    };
    static constexpr int LineLevel = 5;
    explicit TfrUnallocatedLinesConsole(QWidget* AOwner = nullptr);
    ~TfrUnallocatedLinesConsole() override;

    QWidget* pnlTop = nullptr;
    QComboBox* cboCountry = nullptr;
    QLineEdit* edtTariffType = nullptr;
    QToolButton* btnTariffType = nullptr;
    QToolButton* btnClearTariffType = nullptr;
    TfrSelectInService* frSelectInService = nullptr;
    TSecureAction* secFilterOnThisTariffType = nullptr;

    TdmUnallocatedLinesConsole& DataInterface();
    int CountryID() const;
    int TariffTypeID() const { return FTariffTypeID; }
    void SetTariffType(int ID, const QString& Text);
    // Today by the server's clock when the frame was made, "yyyy/mm/dd".
    const QString& Today() const { return FToday; }
    void UpdateActions();

protected:
    void LoadData() override;
    void DoAfterConstruction() override;

private:
    void ExpandRow(ui::TreeItem* Item);
    void GoToLine();
    void ChooseTariffType();
    std::unique_ptr<TdmUnallocatedLinesConsole> FDataInterface;
    int FTariffTypeID = -1;
    QString FToday;
};
