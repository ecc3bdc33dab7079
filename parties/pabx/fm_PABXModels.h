#pragma once
// The PABX model windows: the edit form "PABX Model" (manufacturer picked
// from its list, model name, programming tips) and the list "View Pabx
// Models" with its Merge of several selected models into one.
#include "un_PABX.h"
#include "shell/lookups/fm_Lookup.h"

class QPlainTextEdit;
class TkvxLabelEditButtonXID;

class TfmPABXModel : public TfmBasicDBEdit, public virtual IOrvoPABXModel {
    Q_OBJECT
public:
    explicit TfmPABXModel(QWidget* AOwner = nullptr);

    TkvxLabelEditButtonXID* lebManufacturer = nullptr;
    QLabel* lblModel = nullptr;
    QLineEdit* edtModel = nullptr;
    QLabel* lblTips = nullptr;
    QPlainTextEdit* memTips = nullptr;

    TfmBasicDBEditDef GetDefinition() const override;
    void Copy_(const IOrvoPersistentObject& Src) override;
    QString GetDescription() const override;
    void SetDescription(const QString& Value) override;
    QString GetNote() const override;
    void SetNote(const QString& Value) override;
    int GetPABXManufacturerID() const override;
    // Loads the manufacturer and shows its description (nothing for -1).
    void SetPABXManufacturerID(int Value) override;

    // "..." : the manufacturer list as a picker.
    void PickManufacturer();
};

class TfmViewPABXModels : public TfmViewLookup {
    Q_OBJECT
public:
    explicit TfmViewPABXModels(QWidget* AOwner = nullptr);

    TSecureAction* secaMerge = nullptr;

    // The standard set-up, then the first offered column is chosen.
    void InitSearchColumns() override;
    // Asks for the master among the selected rows and merges them into it.
    void MergeSelected();

protected:
    void AfterConstruction() override;

private:
    void UpdateMerge();
};
