#pragma once
// The window "Industries and Sub-industries": the industry editor filling a
// child window of the main window (menu row "Industries").
#include "shell/base/fm_Basic.h"

class TfrIndustries;

class TfmIndustriesEdit : public TfmBasic {
    Q_OBJECT
public:
    explicit TfmIndustriesEdit(QWidget* AOwner = nullptr);
    ~TfmIndustriesEdit() override;

    TfrIndustries* frIndustries = nullptr;

    QWidget* GetMDIParentForm() const override { return MainForm(); }
};
