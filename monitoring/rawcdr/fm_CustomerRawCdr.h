#pragma once
// "Customer 'raw' cdr": a customer's raw call records on one service, of a
// billing run or a date range, optionally by calling and called number;
// the grid's menu writes them to a file. A child of the main window that the
// workbench opens through the property "CustID".
//
//   auto* f = TfmBasic::Create<TfmCustomerRawCdr>();
//   f->setCustId(custID);
//   f->actGo->Execute();
#include "shell/base/fm_ControlBar.h"

#include <memory>

class QLineEdit;
class QMenu;
class QToolBar;
class TdmCustomerRawCdr;
class TfrCustID;
class TfrRPTAccDateRangeService;
class TkvxWriteToFile;
class TSecureAction;
namespace ui {
class DataGrid;
}

class TfmCustomerRawCdr : public TfmControlBar {
    Q_OBJECT
    Q_PROPERTY(int CustID READ getCustId WRITE setCustId)
public:
    explicit TfmCustomerRawCdr(QWidget* AOwner = nullptr);
    ~TfmCustomerRawCdr() override;

    static inline const QString NoDataText = QStringLiteral("No data was found.");

    QToolBar* tbMain = nullptr;
    TfrCustID* frCustID = nullptr;
    TfrRPTAccDateRangeService* frAccDateRangeService = nullptr;
    QLineEdit* edtCallFrom = nullptr;
    QLineEdit* edtCallTo = nullptr;
    ui::DataGrid* dbgRawCdr = nullptr;
    QMenu* pmRawCdr = nullptr;
    TSecureAction* actGo = nullptr;
    TSecureAction* actClose = nullptr;
    TSecureAction* actSaveToFile = nullptr;
    TkvxWriteToFile* WriteToFile = nullptr;

    int getCustId() const;
    void setCustId(int Value);
    // Searches with what the window shows.
    void Go();

    QWidget* GetMDIParentForm() const override { return MainForm(); }
    TdmCustomerRawCdr& DataModule() const { return *FDataModule; }

private:
    std::unique_ptr<TdmCustomerRawCdr> FDataModule;
};
