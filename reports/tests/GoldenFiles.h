#pragma once
// Where the report tests' golden files are.
#include <QString>

namespace reportstest {
inline QString GoldenPath(const QString& Name) { return QStringLiteral(QT_TESTCASE_SOURCEDIR "/tests/golden/") + Name; }
} // namespace reportstest
