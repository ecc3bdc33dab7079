#pragma once
// "Stock Levels": the dialog that edits one hold and reorder level of a stock
// type for an office. Set CompanyID, OfficeID and the levels before showing
// it to edit a level; read all six properties after it closed with OK.
#include "shell/base/fm_BasicEdit.h"

class QComboBox;
class QLineEdit;

inline const QString StockLevelNoCompanyCaption = QStringLiteral("Company");
inline const QString StockLevelNoOfficeCaption = QStringLiteral("Office");

class TfmStockOfficeLevel : public TfmBasicEdit {
    Q_OBJECT
public:
    explicit TfmStockOfficeLevel(QWidget* AOwner = nullptr);

    QComboBox* cboCompany = nullptr;
    QComboBox* cboOffice = nullptr;
    QLineEdit* edtHoldLevel = nullptr;
    QLineEdit* edtReorderLevel = nullptr;

    int GetCompanyID() const;
    // Also refills the offices with that company's.
    void SetCompanyID(int Value);
    QString GetCompanyDesc() const;
    int GetOfficeID() const;
    void SetOfficeID(int Value);
    QString GetOfficeDesc() const;
    int GetHoldLevel() const { return FHoldLevel; }
    void SetHoldLevel(int Value);
    int GetReorderLevel() const { return FReorderLevel; }
    void SetReorderLevel(int Value);

    // A company and an office must be chosen; the levels are read as whole numbers.
    void Save() override;

private:
    void LoadOffices();
    int FHoldLevel = 0;
    int FReorderLevel = 0;
};
