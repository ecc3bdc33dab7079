#pragma once
// What the customer-facing layouts share: their font, the grey of their bars,
// and new domain objects from the factory.
#include "core/domain/un_DomainObjectFactory.h"
#include <QColor>
#include <QString>

namespace rptlook {

inline QString BrandFont() { return QStringLiteral("Helvetica LT Std"); }
inline QColor MediumGrey() { return QColor(0xA0, 0xA0, 0xA4); }
template <class I> std::shared_ptr<I> NewObject() { return TOrvoDomainObjectFactory::GetInstance().Create<I>(); }

} // namespace rptlook
