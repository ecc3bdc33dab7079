#pragma once
// The options forms of the contract activity reports: the sales date range
// with an owner, an office or a service person (one of the three at a time),
// an outbound service and the summary switch; the activation form adds the
// active date range, the activation types and the owner filter, the ZNF form
// starts at the active range, the disconnection form has its own window and
// levels. Each form copies itself into its report with ApplyTo.
#include "reporting/params/fm_RPTParams.h"
#include "core/types/un_Types.h"
#include <memory>

class QCheckBox;
class QComboBox;
class QRadioButton;
class QSpinBox;
class TkvxLabelEditButtonXID;
class TOrvoIDStringList;
class TrptContractActivationDetails;
class TrptContractDisconnectionDetails;

class TfmRPTContractDetails : public TfmRPTDateRange {
    Q_OBJECT
public:
    explicit TfmRPTContractDetails(QWidget* AOwner = nullptr);
    ~TfmRPTContractDetails() override;
    int GetOwnerID() const;
    QString GetOwnerName() const;
    int GetOfficeID() const;
    QString GetOfficeName() const;
    int GetServicePersonID() const;
    QString GetServicePersonName() const;
    int GetOUTServiceID() const;
    QString GetOUTServiceName() const;
    bool GetIsSummary() const;
    // The lists, in their order: service persons, the owner reset, offices, services.
    void LoadLists();
    // The users picker; OK takes its ID and text as the owner.
    void SelectOwner();

    QRadioButton* rbOwner = nullptr;
    TkvxLabelEditButtonXID* lebOwner = nullptr;
    QRadioButton* rbOffice = nullptr;
    QComboBox* cboOffice = nullptr;
    QRadioButton* rbServicePerson = nullptr;
    QComboBox* cboServicePerson = nullptr;
    QComboBox* cboOUTService = nullptr;
    QCheckBox* cbSummary = nullptr;
    QGroupBox* rgSummaryLevel = nullptr;

protected:
    void showEvent(QShowEvent* Event) override;
    // The summary levels' radio buttons, in their order.
    void SetSummaryLevels(const QStringList& Captions);
    // The checked level's index, -1 when none.
    int SummaryIndex() const;
    std::vector<QRadioButton*> FSummaryButtons;

private:
    void RadioClicked();
    void SummaryClicked();
    TOrvoIDStringList& Offices();
    TOrvoIDStringList& Services();
    TOrvoIDStringList& ServicePersons();
    std::unique_ptr<TOrvoIDStringList> FOffices, FServices, FServicePersons;
    bool FListsLoaded = false;
};

class TfmRPTContractActivationDetails : public TfmRPTContractDetails {
    Q_OBJECT
public:
    explicit TfmRPTContractActivationDetails(QWidget* AOwner = nullptr);
    CtrRptDateRangeType GetDateRangeType() const;
    // Both null while the check box of "From:" is cleared.
    INullDateTimePtr GetActiveStartDate();
    INullDateTimePtr GetActiveEndDate();
    TOrvoSummaryLevel GetSummaryLevel() const;
    TOrvoOwnerFilter GetOwnerFilter() const;
    bool GetNew() const;
    bool GetAdditional() const;
    bool GetRenewals() const;
    bool GetOther() const;
    bool GetPurchases() const;
    bool GetIgnoreZeroSalesPoints() const;
    int GetDisconWindow() const;
    // The form's values into the report, in the report module's order.
    void ApplyTo(TrptContractActivationDetails& Report);

    QGroupBox* rgDateToUse = nullptr;
    std::vector<QRadioButton*> rbDateToUse;
    QGroupBox* gbActiveRange = nullptr;
    ui::NullDateTimePicker* dtpActiveFrom = nullptr;
    ui::NullDateTimePicker* dtpActiveTo = nullptr;
    std::vector<QRadioButton*> rbOwnerFilter;
    QCheckBox* cbNew = nullptr;
    QCheckBox* cbAdditional = nullptr;
    QCheckBox* cbRenewals = nullptr;
    QCheckBox* cbOther = nullptr;
    QCheckBox* cbPurchases = nullptr;
    QCheckBox* cbIgnoreZeroSalesPoints = nullptr;
    QSpinBox* seDisconWindow = nullptr;

private:
    INullDateTimePtr FActiveStart, FActiveEnd;
};

class TfmRPTZNFActivationDetails : public TfmRPTContractActivationDetails {
    Q_OBJECT
public:
    explicit TfmRPTZNFActivationDetails(QWidget* AOwner = nullptr);
};

class TfmRPTContractDisconnectionDetails : public TfmRPTContractDetails {
    Q_OBJECT
public:
    explicit TfmRPTContractDisconnectionDetails(QWidget* AOwner = nullptr);
    int GetDisconWindow() const;
    TOrvoSummaryLevel GetSummaryLevel() const;
    TOrvoOwnerFilter GetOwnerFilter() const;
    void ApplyTo(TrptContractDisconnectionDetails& Report);

    QSpinBox* seDisconWindow = nullptr;
    std::vector<QRadioButton*> rbOwnerFilter;
};
