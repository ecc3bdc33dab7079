#pragma once
// The sample back office in a test database, loaded as the program loads it:
// by an administrator the session acts as (the engine checks the stock moves
// against the session's user).
//
//   const orvosample::TSampleSummary made = orvotest::LoadSampleAsAdministrator(Db());
#include "sample/un_SampleBackOffice.h"

namespace orvotest {

// Adds the administrator "admin" when the database has none by that name.
orvosample::TSampleSummary LoadSampleAsAdministrator(db::Connection& Db, const orvosample::TSampleStep& OnStep = {});

} // namespace orvotest
