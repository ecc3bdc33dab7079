#pragma once
// "Stock": the edit form of one stock type over its controls (the form is an
// IOrvoStock, so one copy procedure moves a stock type between object and
// form). Pages: General (prices, flags, group, service, office levels),
// Suppliers, Validation (serial-number mask; shown only with its right) and
// Programming Information. Prices, VAT and commission of a stored stock type
// are read only without the right to edit prices; Save needs a description
// and a group. Office levels and suppliers are saved with the stock type.
#include "inventory/stock/un_OrvoStock.h"
#include "shell/base/fm_BasicDBEdit.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QSpinBox;
class QTabWidget;
class QToolButton;
class QTreeWidget;
class TfmStockOfficeLevel;
namespace ui {
class TreeControl;
}

class TfmStock : public TfmBasicDBEdit, public virtual IOrvoStock {
    Q_OBJECT
public:
    explicit TfmStock(QWidget* AOwner = nullptr);

    QTabWidget* pcStock = nullptr;
    QWidget* tsGeneral = nullptr;
    QWidget* tsSuppliers = nullptr;
    QWidget* tsValidation = nullptr;
    QWidget* tsProgramming = nullptr;
    QLineEdit* edtDescription = nullptr;
    QLineEdit* edtStockID = nullptr;
    QLineEdit* edtStockCode = nullptr;
    QLineEdit* edtGroup = nullptr;
    QToolButton* btnGroup = nullptr;
    QLineEdit* edtPrice = nullptr;
    QLineEdit* edtCostPrice = nullptr;
    QLineEdit* edtCommission = nullptr;
    QLineEdit* edtVoicePathSVC = nullptr;
    QLineEdit* edtVoicePathRVC = nullptr;
    QCheckBox* chkVAT = nullptr;
    QComboBox* cboService = nullptr;
    QCheckBox* chkAllocatable = nullptr;
    QCheckBox* chkAutoSerialNo = nullptr;
    QCheckBox* chkObsolete = nullptr;
    QCheckBox* chkCommissionable = nullptr;
    QCheckBox* chkMandatoryIMEI = nullptr;
    QCheckBox* chkTrackable = nullptr;
    QCheckBox* chkProrata = nullptr;
    QCheckBox* chkOnceOffCharge = nullptr;
    QLineEdit* edtLeadTime = nullptr;
    QLineEdit* edtSalesPoints = nullptr;
    QSpinBox* speNoOfIMEI = nullptr;
    ui::TreeControl* tvOfficeLevels = nullptr;
    QMenu* pumOfficeLevels = nullptr;
    QTreeWidget* lvSuppliers = nullptr;
    QMenu* pumSuppliers = nullptr;
    QLineEdit* edtSerialNoPattern = nullptr;
    QLineEdit* edtSerialNoPatternDescription = nullptr;
    QPlainTextEdit* memProgrammingInformation = nullptr;
    QCheckBox* chkWordWrap = nullptr;

    TSecureAction* actAddLevel = nullptr;
    TSecureAction* actEditLevel = nullptr;
    TSecureAction* actDeleteLevel = nullptr;
    TSecureAction* actInsertSupplier = nullptr;
    TSecureAction* actDeleteSupplier = nullptr;

    TfmBasicDBEditDef GetDefinition() const override;
    void InitControls() override;
    void Copy_(const IOrvoPersistentObject& Source) override;
    void SetID(int Value) override;
    void Save() override;
    // The Validation page and the price controls as the rights and the ID allow.
    void CheckViewPerm();

    bool GetAllocatable() const override;
    void SetAllocatable(bool Value) override;
    bool getAutoSerialNo() const override;
    void setAutoSerialNo(bool Value) override;
    rtl::Currency GetCommission() const override;
    void SetCommission(rtl::Currency Value) override;
    bool GetCommissionable() const override;
    void SetCommissionable(bool Value) override;
    rtl::Currency GetSalesPoints() const override;
    void SetSalesPoints(rtl::Currency Value) override;
    rtl::Currency GetCostPrice() const override;
    void SetCostPrice(rtl::Currency Value) override;
    QString GetDescription() const override;
    void SetDescription(const QString& Value) override;
    int GetGroupID() const override { return FGroupID; }
    // -1 clears the group; another ID shows that group's description.
    void SetGroupID(int Value) override;
    // A text that is no whole number raises the conversion error.
    int GetLeadTime() const override;
    void SetLeadTime(int Value) override;
    bool GetObsolete() const override;
    void SetObsolete(bool Value) override;
    int GetOutServiceID() const override;
    void SetOutServiceID(int Value) override;
    rtl::Currency GetPrice() const override;
    void SetPrice(rtl::Currency Value) override;
    QString GetSerialNoPattern() const override;
    void SetSerialNoPattern(const QString& Value) override;
    QString GetSerialNoPatternDescription() const override;
    void SetSerialNoPatternDescription(const QString& Value) override;
    // One supplier per grid row (account number and name).
    IListPtr GetSuppliers() const override;
    void SetSuppliers(const IListPtr& Value) override;
    TStockOfficeLevelList& GetStockOfficeLevels() const override { return FLevels; }
    void SetStockOfficeLevels(const TStockOfficeLevelList& Value) override;
    bool GetVAT() const override;
    void SetVAT(bool Value) override;
    QString GetProgrammingInformation() const override;
    void SetProgrammingInformation(const QString& Value) override;
    bool GetMandatoryIMEI() const override;
    void SetMandatoryIMEI(bool Value) override;
    int GetNoOfIMEI() const override;
    void SetNoOfIMEI(int Value) override;
    bool GetTrackable() const override;
    void SetTrackable(bool Value) override;
    rtl::Currency GetVoicePathSVC() const override;
    void SetVoicePathSVC(rtl::Currency Value) override;
    rtl::Currency GetVoicePathRVC() const override;
    void SetVoicePathRVC(rtl::Currency Value) override;
    bool GetProrata() const override;
    void SetProrata(bool Value) override;
    bool GetIsOnceOffCharge() const override;
    void SetIsOnceOffCharge(bool Value) override;
    QString GetStockCode() const override;
    void SetStockCode(const QString& Value) override;

private:
    void UpdateSaveAction();
    void PickGroup();
    void ShowOfficeLevels();
    TStockOfficeLevel* ChosenLevel() const;
    void UpdateLevelActions();
    // The dialog's company, office, levels and names into Level, with this stock type's ID.
    void TakeLevel(TStockOfficeLevel& Level, const TfmStockOfficeLevel& Dialog) const;
    void AddLevel();
    void EditLevel();
    void DeleteLevel();
    void InsertSuppliers();
    void AddSupplierRow(const QString& AcctNo, const QString& AcctName);

    int FGroupID = -1;
    mutable TStockOfficeLevelList FLevels;
    IListPtr FAllSuppliers;
};
