/*
 * Declares the datasets behind customers' PABX models, technicians and suppliers. Each constructor
 * registers its module's queries and stored procedures with their parameters, whose values are
 * supplied later. Reading goes through queries that exec a view procedure, while changes to a
 * customer's links go through the alter procedures.
 */
#include "dm_CustPABX.h"
#include "platform/data/DataSet.h"
#include "platform/data/ParamDecls.h"

using db::FieldType;
using db::ParamDirection;

TdmCustPABXModels::TdmCustPABXModels()
{
    // The parameter name has no @ because it must match the :CustID placeholder in the text; the
    // @CustID before it is the procedure's own parameter.
    qryViewCustPABXModels = AddQuery(QStringLiteral("qryViewCustPABXModels"), QStringLiteral("exec dbo.spViewCustPABXModels @CustID = :CustID"),
                                     {{CustPABXParam::CustID, FieldType::Integer}});
    // A stored procedure is bound by its own parameter names, hence AlterCustID, which is
    // "@CustID", and not CustID.
    spPABXModel = AddStoredProc(QStringLiteral("spPABXModel"), QStringLiteral("dbo.spAlterCustPABXModel"),
                                {db::ReturnValue,
                                 {CustPABXParam::AlterCustID, FieldType::Integer, ParamDirection::Input},
                                 {CustPABXParam::ModelID, FieldType::Integer, ParamDirection::Input},
                                 {CustPABXParam::OperationType, FieldType::Integer, ParamDirection::Input}});
}

TdmCustPABXTechs::TdmCustPABXTechs()
{
    qryViewCustPABXTechs = AddQuery(QStringLiteral("qryViewCustPABXTechs"),
                                    QStringLiteral("exec dbo.spViewCustPABXTechnicians @CustID = :CustID"),
                                    {{CustPABXParam::CustID, FieldType::Integer}});
    // Takes the same parameters as the model procedure, with a technician ID in place of the model
    // ID.
    spPABXTech = AddStoredProc(QStringLiteral("spPABXTech"), QStringLiteral("dbo.spAlterCustPABXTechnician"),
                               {db::ReturnValue,
                                {CustPABXParam::AlterCustID, FieldType::Integer, ParamDirection::Input},
                                {CustPABXParam::TechID, FieldType::Integer, ParamDirection::Input},
                                {CustPABXParam::OperationType, FieldType::Integer, ParamDirection::Input}});
}

TdmPABXCustomers::TdmPABXCustomers()
{
    // The customer type is a parameter, so whoever opens the query decides which type is listed.
    qryViewPABXCustomers = AddQuery(QStringLiteral("qryViewPABXCustomers"),
                                    QStringLiteral("exec dbo.spViewCustomersForCustType @CustTypeID = :CustTypeID"),
                                    {{CustPABXParam::CustTypeID, FieldType::Integer}});
}

TdmPABXTechs::TdmPABXTechs()
{
    // A query despite its sp prefix; the search column and text go to the procedure as parameters.
    spViewPABXTechs = AddQuery(QStringLiteral("spViewPABXTechs"),
                               QStringLiteral("exec dbo.spViewPABXTechnicians @SearchColumn = :SearchColumn, @SearchText = :SearchText"),
                               {SearchColumnParam, SearchTextParam});
    // Neither getter returns this query; it is reached through its field.
    qryGetTechsForSupplierDataset = AddQuery(QStringLiteral("qryGetTechsForSupplierDataset"),
                                             QStringLiteral("exec dbo.spViewPABXTechsForSupplier @CustID = :CustID"),
                                             {{CustPABXParam::CustID, FieldType::Integer}});
}

db::DataSet* TdmPABXCustomers::GetViewDataset() { return qryViewPABXCustomers; }
// Both getters return the same object, so its search parameters and current row are shared between
// the two uses.
db::DataSet* TdmPABXTechs::GetDataSet() { return spViewPABXTechs; }
db::DataSet* TdmPABXTechs::GetViewDataset() { return spViewPABXTechs; }
