#pragma once
// Data module of the industry editor's saves: an industry's or a
// sub-industry's name under its ID (-1 inserts), answering the saved ID.
// The editor runs both inside one transaction on the module's connection.
#include "core/data/dm_Basic.h"
#include <QString>

class TdmIndustries : public TdmBasic {
public:
    TdmIndustries();

    db::StoredProc* spSaveIndustry = nullptr;
    db::StoredProc* spSaveSubindustry = nullptr;

    QString ClassName() const override { return QStringLiteral("TdmIndustries"); }
    int SaveIndustry(int Id, const QString& Description);
    int SaveSubindustry(int Id, const QString& Description, int IndustryID);
};
