#pragma once
// "Import Inventory": new items of one stock type read from a delimited text
// file (or the first sheet of a workbook) into a grid whose columns the user
// orders, and stored as one batch with their IMEIs, receipt transaction, line
// links and history task (dm_InventoryImport.h).
#include "dm_InventoryImport.h"
#include "shell/base/fm_Basic.h"
#include <QStringList>
#include <QVector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QToolButton;
class TfrSelectCompany;
class TfrSelectEntity;
class TSecureAction;

class TfmInventoryImport : public TfmBasic {
    Q_OBJECT
public:
    explicit TfmInventoryImport(QWidget* AOwner = nullptr);
    ~TfmInventoryImport() override;
    QWidget* GetMDIParentForm() const override { return MainForm(); }

    static constexpr int SecurityID = 175;

    // What a chooser entry, and so a grid column, holds.
    enum class TColumnKind { SerialNo, HTN, LineNo, Service, IMEI, NotImported };

    // The lines of a file split on Separator (strict, double quotes quote a
    // field); a workbook (".xlsx", any case) gives its first sheet's rows,
    // empty cells at a row's end dropped. A line without a field is no row.
    static QVector<QStringList> ReadRows(const QString& FileName, QChar Separator);
    // The items of the grid's rows, in order; a "Line No" column resolves
    // each row's line (row errors count rows from 1).
    TOrvoVanillaInventories BuildItems();

    void SetStockID(int Value);
    int GetStockID() const { return FStockID; }
    void LoadFile(const QString& FileName);
    QChar Separator() const;
    // The chooser rebuilt from the stock type (also "Reset column order.").
    void BuildColumnChooser();
    void MoveColumn(int Delta);
    void UpdateActions();

    QPushButton* btnSelectStock = nullptr;
    QLineEdit* edtStock = nullptr;
    QWidget* pnlDetails = nullptr;
    QComboBox* cboSupplier = nullptr;
    QComboBox* cboInitialBranch = nullptr;
    TfrSelectEntity* frEntity = nullptr;
    TfrSelectCompany* frCompany = nullptr;
    QLineEdit* edtInvoiceNo = nullptr;
    QDateEdit* dtpPurchased = nullptr;
    QLineEdit* edtUnitCost = nullptr;
    QPushButton* btnSelectFile = nullptr;
    QLineEdit* edtFileName = nullptr;
    QToolButton* btnLoadFile = nullptr;
    QRadioButton* rbComma = nullptr;
    QRadioButton* rbSemiColon = nullptr;
    QRadioButton* rbOther = nullptr;
    QLineEdit* edtOtherSeparator = nullptr;
    QListWidget* lbColumns = nullptr;
    QToolButton* btnColumnUp = nullptr;
    QToolButton* btnColumnDown = nullptr;
    QPushButton* btnResetColumns = nullptr;
    QCheckBox* chkIMEIsCompulsary = nullptr;
    QPushButton* btnGenerateSerialNos = nullptr;
    QPushButton* btnImport = nullptr;
    QTableWidget* sgItems = nullptr;

    TSecureAction* actSelectStock = nullptr;
    TSecureAction* actSelectFile = nullptr;
    TSecureAction* secaLoadFile = nullptr;
    TSecureAction* actImport = nullptr;

private:
    void PickStock();
    void PickFile();
    void InitialBranchChanged();
    void RebuildGrid();
    void Import();
    QVector<QStringList> FRows;
    int FWidest = 0;
    int FStockID = -1;
    bool FServiceAssociable = false;
};
