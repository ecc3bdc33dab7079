/*
 * Reads message text out of exceptions by their run-time type, taking what() as UTF-8, and throws
 * EConvertError for refused assignments.
 */
#include "Exception.h"

namespace rtl {

QString ExceptionMessage(const std::exception& E)
{
    if (auto* e = dynamic_cast<const Exception*>(&E))
        return e->Message();
    return QString::fromUtf8(E.what());
}

void RaiseAssignError(const QString& sourceClass, const QString& destClass)
{
    throw EConvertError(QStringLiteral("Cannot assign a %1 to a %2").arg(sourceClass, destClass));
}

} // namespace rtl
