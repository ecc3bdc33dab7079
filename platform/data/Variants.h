#pragma once
// Conversions of field and parameter values (QVariant; invalid = NULL) with
// the original library's rules. Failures raise rtl::EConvertError.
#include "DataTypes.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include <QByteArray>
#include <QVariant>

namespace db {

bool VarIsNull(const QVariant& v);
std::int64_t VarToInt64(const QVariant& v);
double VarToDouble(const QVariant& v);
rtl::Currency VarToCurrency(const QVariant& v);
bool VarToBool(const QVariant& v);
rtl::TDateTime VarToDateTime(const QVariant& v);
QString VarToString(const QVariant& v);      // NULL gives ""
QByteArray VarToBytes(const QVariant& v);
// The value as the given type's QVariant (NULL stays NULL).
QVariant VarAsType(const QVariant& v, FieldType t);
// Equal for change detection (same NULL state, same typed value).
bool VarSame(const QVariant& a, const QVariant& b);

} // namespace db
