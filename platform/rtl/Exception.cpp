#include "Exception.h"

namespace rtl {

void RaiseAssignError(const QString& sourceClass, const QString& destClass)
{
    throw EConvertError(QStringLiteral("Cannot assign a %1 to a %2").arg(sourceClass, destClass));
}

} // namespace rtl
