#pragma once
// Picker of one of the reseller's companies from the plain company list,
// optionally with "<all>" (ID -1) in front.
//
//   auto* fr = TfrBasic::Create<TfrCompany>(this);
//   fr->Load(true);
//   fr->SetCompanyID(id);        // -1 selects "<all>", or nothing without it
//   int chosen = fr->GetCompanyID();
#include "shell/base/fr_basic.h"

#include <memory>

class QComboBox;
class QLabel;
class TOrvoViewCompany;

class TfrCompany : public TfrBasic {
    Q_OBJECT
public:
    explicit TfrCompany(QWidget* AOwner = nullptr);
    ~TfrCompany() override;

    QLabel* lblCompany = nullptr;
    QComboBox* cboCompany = nullptr;

    // Reads the companies again; the selection is cleared.
    void Load(bool IncludeAllItem);
    void Enable();
    void Disable();
    // -1 when nothing is selected.
    int GetCompanyID() const;
    // An ID that no line carries raises EOrvoException, except -1, which
    // selects "<all>" when it is there and nothing otherwise.
    void SetCompanyID(int Value);

private:
    TOrvoViewCompany& ViewCompany();
    std::unique_ptr<TOrvoViewCompany> FViewCompany;
};
