#pragma once
// Data modules of the classification lookups: the three maintained members
// (origins, business and volume profiles) and the two read-only readers, of
// the profile precedences and of the CPA consumer types.
#include "shell/lookups/un_Lookups.h"
#include "core/data/dm_Basic.h"
#include "core/lists/un_OrvoLists.h"

class TdmCustOrigins : public TdmLookup {
public:
    TdmCustOrigins();
};

class TdmCustProfileBusinesses : public TdmLookup {
public:
    TdmCustProfileBusinesses();
};

class TdmCustProfileVolumes : public TdmLookup {
public:
    TdmCustProfileVolumes();
};

// The precedence table, read only, in ID order.
class TdmCustProfilePrecedence : public TdmBasic {
public:
    TdmCustProfilePrecedence();
    db::Query* qryCustProfilePrecedence = nullptr;
    QString ClassName() const override { return QStringLiteral("TdmCustProfilePrecedence"); }
};

class TdmCPA : public TdmBasic {
public:
    TdmCPA();
    db::Query* qryCPAConsumerType = nullptr;
    QString ClassName() const override { return QStringLiteral("TdmCPA"); }
    // Clears AList and adds one IIdentityDescription per type, by description.
    void LoadCPAConsumerTypeList(IOwnedItemList& AList);
};
