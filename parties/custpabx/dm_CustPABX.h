#pragma once
// Data modules of customers' PABX links: the customer's models and
// technicians with their alter procedures, the PABX supplier customers, and
// the technicians (the persons of those suppliers).
#include "core/data/dm_Data.h"
#include <QString>

namespace CustPABXParam {
inline const QString CustID = QStringLiteral("CustID");
inline const QString CustTypeID = QStringLiteral("CustTypeID");
inline const QString AlterCustID = QStringLiteral("@CustID");
inline const QString ModelID = QStringLiteral("@ModelID");
inline const QString TechID = QStringLiteral("@TechID");
inline const QString OperationType = QStringLiteral("@OperationType");
} // namespace CustPABXParam

class TdmCustPABXModels : public TdmThreaded {
public:
    TdmCustPABXModels();
    QString ClassName() const override { return QStringLiteral("TdmCustPABXModels"); }
    db::Query* qryViewCustPABXModels = nullptr;
    db::StoredProc* spPABXModel = nullptr;
};

class TdmCustPABXTechs : public TdmThreaded {
public:
    TdmCustPABXTechs();
    QString ClassName() const override { return QStringLiteral("TdmCustPABXTechs"); }
    db::Query* qryViewCustPABXTechs = nullptr;
    db::StoredProc* spPABXTech = nullptr;
};

class TdmPABXCustomers : public TdmView {
public:
    TdmPABXCustomers();
    QString ClassName() const override { return QStringLiteral("TdmPABXCustomers"); }
    db::DataSet* GetViewDataset() override;
    db::Query* qryViewPABXCustomers = nullptr;
};

// List use only: it has no record of its own.
class TdmPABXTechs : public TdmData {
public:
    TdmPABXTechs();
    QString ClassName() const override { return QStringLiteral("TdmPABXTechs"); }
    TdmDataDef GetDataDef() const override { return {{}, QStringLiteral("PABXTech")}; }
    db::DataSet* GetDataSet() override;
    db::DataSet* GetViewDataset() override;
    db::Query* spViewPABXTechs = nullptr;
    db::Query* qryGetTechsForSupplierDataset = nullptr;
};
