#pragma once
// Names of statement parameters that many data modules share. A look-up
// ignores case and the "@", so one constant serves ":custID", "@CustID" and
// "custid" alike. Names only one module uses stay in that module's own
// namespace (dm_Basic.h).
#include <QString>

namespace ParamName {
inline const QString ID = QStringLiteral("ID");
inline const QString CustID = QStringLiteral("CustID");
inline const QString ContactID = QStringLiteral("ContactID");
inline const QString CompanyID = QStringLiteral("CompanyID");
inline const QString OfficeID = QStringLiteral("OfficeID");
inline const QString ServiceID = QStringLiteral("ServiceID");
inline const QString CountryID = QStringLiteral("CountryID");
} // namespace ParamName
