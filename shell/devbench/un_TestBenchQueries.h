#pragma once
// The bench's query test: every EXEC statement of every data module is run
// once with test values (one row at most), the writing procedures included.
// It therefore refuses the live database and runs each module inside
// transactions that are always rolled back.
#include "un_TestBenchClasses.h"
#include <QStringList>

struct TDbSrv;
class TdmBasic;

class TTestBenchQueries {
public:
    // The exclusion memo's preset: "module.component" names that are skipped.
    static QStringList DefaultExclusions();
    static QString LiveRefusalText();
    // EOrvoException with LiveRefusalText() when the profile is the live one.
    static void CheckNotLive(const TDbSrv& AProfile);

    // One module; report lines go to AOutput.
    static void TestDataModule(TdmBasic& ADataModule, const QString& AModuleName, const QStringList& AExclusions,
                               QStringList& AOutput);
    // Every registered data module (refused on the live profile first); creation
    // failures go to AUnitsOutput as "Error: <class> <message>".
    static void TestAll(const TDbSrv& AProfile, const std::vector<TTestBenchClass>& AClasses,
                        const QStringList& AExclusions, QStringList& AOutput, QStringList& AUnitsOutput);
};
