#pragma once
// "Operations Administration Report": the parameter panel the report module
// shows for "Operations Admin" and the list its "Go" fills: one month, one
// outbound service and up to four tariff types whose counts become extra
// columns. The list saves as a quoted, comma-separated file.
#include "un_OperationsAdminReport.h"
#include "shell/base/fm_SecondaryPanel.h"
#include "core/controls/un_ResourceHelper.h"
#include "core/lists/un_IDStringList.h"

class QComboBox;
class QMenu;
class QTreeWidget;
class TkvxLabelEditButtonXID;
class TkvxWriteToFile;
class TSecureAction;

class TfmOperationsAdminReport : public TfmSecondaryPanel {
    Q_OBJECT
public:
    explicit TfmOperationsAdminReport(QWidget* AOwner = nullptr);
    ~TfmOperationsAdminReport() override;

    // The report module's "Go": nothing until a tariff has been picked.
    void Execute();
    // The month's first day.
    rtl::TDateTime GetStartDate() const { return FStartDate; }
    int GetTariffColumnCount() const { return FTariffColumns; }
    bool GetValidated() const { return FValidated; }
    // -1 when the list shows no service.
    int OutServiceID() const;
    // Picks a tariff type into that slot (0 to 3) through the tariff type picker.
    void PickTariff(int Slot);

    QComboBox *cboMonth = nullptr, *cboYear = nullptr, *cboService = nullptr;
    TkvxLabelEditButtonXID* edtTariff[4] = {};
    QTreeWidget* lvOperations = nullptr;
    QMenu* pmList = nullptr;
    TSecureAction *actExecute = nullptr, *actSaveToFile = nullptr;
    TkvxWriteToFile* WriteToFile = nullptr;
    TImageList ImageList;

protected:
    void showEvent(QShowEvent* Event) override;

private:
    void Reset();
    void DateChanged();
    void ShowTariffColumns();
    void SaveToFile();

    TOrvoOperationsAdminReport FReport;
    TOrvoIDStringList FServices;
    rtl::TDateTime FStartDate;
    int FTariffColumns = 0;
    bool FValidated = false;
};
