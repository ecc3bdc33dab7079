#pragma once
// The partner's grids: "Crestova Royalty Report" (contracts on the partner's
// SIMs in a billing month with their line rental, totalled) and "Crestova
// Sales Report" (lines activated on them in a date range). Each refreshes
// from its filters and saves its grid as a CSV file.
#include "reporting/params/fm_RPTParams.h"
#include "core/controls/un_ResourceHelper.h"
#include "platform/rtl/Currency.h"

class QCheckBox;
class QTableWidget;
class QToolBar;
class QToolButton;
class TfrSelectAccount;
class TfrSelectAccountCode;
class TfrSelectCompany;
class TSecureAction;
namespace ui {
class NullDateTimePicker;
class TreeControl;
class TreeItem;
} // namespace ui

class TfmCrestovaReport : public TfmRPTBasic {
    Q_OBJECT
public:
    explicit TfmCrestovaReport(QWidget* AOwner = nullptr);
    void secaRefreshExecute();
    void secaSaveExecute();
    void secaSaveUpdate();
    void sbtCrestovaClick();
    // The captions, then every row's texts, as the file takes them.
    virtual QList<QStringList> GridLines() const = 0;
    virtual int RowCount() const = 0;
    // Where "Save" proposes its file; the user's documents folder when not set.
    // Installed by: none in the program; tests replace it.
    static inline std::function<QString()> SaveFolderHook;

    QToolBar* tbMain = nullptr;
    TSecureAction* secaRefresh = nullptr;
    TSecureAction* secaSave = nullptr;
    TfrSelectCompany* frSelectCompany = nullptr;
    TfrSelectAccount* frSimSource = nullptr;
    QToolButton* sbtCrestova = nullptr;
    TImageList ImageList;

protected:
    void AfterConstruction() override;
    virtual void RefreshGrid() = 0;
    int SimSourceCustID() const;
    // The window's filters above its grid.
    QWidget* pnlFilter = nullptr;
};

class TfmCrestovaRoyaltyReport : public TfmCrestovaReport {
    Q_OBJECT
public:
    explicit TfmCrestovaRoyaltyReport(QWidget* AOwner = nullptr);
    QList<QStringList> GridLines() const override;
    int RowCount() const override;
    // Puts "Totals" back last after the user sorts.
    void GridSortEnd();
    TfrSelectAccountCode* frSelectAccountCode = nullptr;
    ui::TreeControl* grid = nullptr;
    ui::TreeItem* TotalsRow() const { return FTotalsRow; }

protected:
    void AfterConstruction() override;
    void RefreshGrid() override;

private:
    rtl::Currency FTotalLineRental;
    int FTotalCharges = 0;
    ui::TreeItem* FTotalsRow = nullptr;
};

class TfmCrestovaSalesReport : public TfmCrestovaReport {
    Q_OBJECT
public:
    explicit TfmCrestovaSalesReport(QWidget* AOwner = nullptr);
    QList<QStringList> GridLines() const override;
    int RowCount() const override;
    ui::NullDateTimePicker* dtpFrom = nullptr;
    ui::NullDateTimePicker* dtpTo = nullptr;
    QCheckBox* chkIgnoreDisconnected = nullptr;
    QTableWidget* grid = nullptr;

protected:
    void RefreshGrid() override;
};
