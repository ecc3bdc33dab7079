#pragma once
// "Stock assignable to lines with this inbound service": one stock type a
// service's lines may carry, with the minimum an installation requires and
// the maximum it allows. The service form shows it modally for a new entry
// or over a copy of the chosen one; OK keeps the values only when a stock
// type is chosen and the minimum is not above the maximum.
//
//   TfmServiceStock::Edit(owner, entry);   // true on OK, entry then holds the dialog's values
#include "catalogue/services/un_ServiceRequiredStock.h"
#include "shell/base/fm_BasicEdit.h"

class QSpinBox;
class TkvxLabelEditButtonXID;

class TfmServiceStock : public TfmBasicEdit, public virtual IOrvoServiceRequiredStock {
    Q_OBJECT
public:
    explicit TfmServiceStock(QWidget* AOwner = nullptr);

    static inline const QString NoStockText = QStringLiteral("Please choose a stock type.");
    static inline const QString MinAboveMaxText = QStringLiteral("Min Required may not be above Max Allowed.");

    // The dialog over Stock; on OK Stock takes its values.
    static bool Edit(QWidget* Owner, IOrvoServiceRequiredStock& Stock);

    int GetStockID() const override;
    void SetStockID(int Value) override;
    QString GetStockDescr() const override;
    void SetStockDescr(const QString& Value) override;
    int GetMinRequired() const override;
    void SetMinRequired(int Value) override;
    int GetMaxAllowed() const override;
    void SetMaxAllowed(int Value) override;
    // Keeps Source for Undo and shows it.
    void Assign(const IOrvoServiceRequiredStock& Source) override;

    // Refuses an entry without a stock type or with its minimum above its maximum.
    void Save() override;

    TkvxLabelEditButtonXID* lebStock = nullptr;
    QSpinBox* speMinRequired = nullptr;
    QSpinBox* speMaxAllowed = nullptr;

private:
    void PickStock();
    TOrvoServiceRequiredStock FKept;
};
