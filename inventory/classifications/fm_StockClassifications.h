#pragma once
// The stock classification windows: the edit form "Stock Classification" and
// "Stock Classifications", the list of classifications (also a picker) with
// the stock of the current one beside it, where stock types are added to the
// classification, removed from it and edited.
#include "un_StockClassifications.h"
#include "shell/lookups/fm_Lookup.h"

class QMenu;
class QPlainTextEdit;
namespace ui {
class DataGrid;
}

// The confirmation "Remove Stock" asks.
inline const QString RemoveStockFromClassificationQuestion =
    QStringLiteral("Remove selected stock item\r\nfrom selected Classification?");

class TfmStockClassification : public TfmLookupEdit, public virtual IOrvoStockClassification {
    Q_OBJECT
public:
    explicit TfmStockClassification(QWidget* AOwner = nullptr);

    QPlainTextEdit* memNote = nullptr;

    void Copy_(const IOrvoPersistentObject& Src) override;
    QString GetDescription() const override { return TfmLookupEdit::GetDescription(); }
    void SetDescription(const QString& Value) override { TfmLookupEdit::SetDescription(Value); }
    // Without blanks and line breaks at its end, shown and read back.
    QString GetNote() const override;
    void SetNote(const QString& Value) override;
};

class TfmViewStockClassifications : public TfmViewLookup {
    Q_OBJECT
public:
    explicit TfmViewStockClassifications(QWidget* AOwner = nullptr);
    ~TfmViewStockClassifications() override;

    ui::DataGrid* dbgStock = nullptr;
    QMenu* pumStock = nullptr;
    TSecureAction* actAddStock = nullptr;
    TSecureAction* actRemoveStock = nullptr;
    TSecureAction* actEditStock = nullptr;

    void RefreshData() override;

protected:
    void AfterConstruction() override;

private:
    TOrvoStockClassifications& Front() const;
    int CurrentClassificationID() const;
    int CurrentStockID() const;
    void ReloadStock();
    void UpdateStockActions();
    void AddStock();
    void RemoveStock();
    void EditStock();
};
