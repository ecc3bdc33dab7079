#pragma once
// Picker of a company ("<all>", ID 0, first) with any of its offices ticked.
// Choosing a company lists its offices, all ticked; only a choice by the user
// does that, so right after Init the office list is empty.
//
//   auto* fr = TfrBasic::Create<TfrCompanyOffice>(this);
//   fr->Init();
//   ... the user chooses a company and unticks offices ...
//   int company = fr->GetCompanyID();                   // 0 for "<all>"
//   const TOrvoIDStringList& offices = fr->GetSelectedOffices();
#include "shell/base/fr_basic.h"

#include <memory>

class QComboBox;
class QLabel;
class QTreeWidget;
class TOrvoIDStringList;
class TOrvoOfficeList;

class TfrCompanyOffice : public TfrBasic {
    Q_OBJECT
public:
    explicit TfrCompanyOffice(QWidget* AOwner = nullptr);
    ~TfrCompanyOffice() override;

    QLabel* lblCompany = nullptr;
    QComboBox* cboCompany = nullptr;
    QTreeWidget* lvOffices = nullptr;

    // Reads every company; selects "<all>" without listing offices.
    void Init();
    // -1 when nothing (or a line outside the companies) is selected.
    int GetCompanyID() const;
    // (name, ID) of the ticked offices in list order; owned by the frame and
    // rebuilt on each call.
    const TOrvoIDStringList& GetSelectedOffices();
    // What a change of the company by the user runs.
    void cboCompanyChange();

private:
    TOrvoIDStringList& Companies() const;
    TOrvoOfficeList& Offices() const;
    mutable std::unique_ptr<TOrvoIDStringList> FCompanies;
    mutable std::unique_ptr<TOrvoOfficeList> FOffices;
    std::unique_ptr<TOrvoIDStringList> FSelectedOffices;
};
