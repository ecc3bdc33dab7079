#pragma once
// What the customer-facing layouts share: their font, the grey of their bars,
// and new domain objects from the factory.
#include "core/domain/un_DomainObjectFactory.h"
#include <QColor>
#include <QString>
#include <algorithm>
#include <cmath>

namespace rptlook {

inline QString BrandFont() { return QStringLiteral("Helvetica LT Std"); }
inline QColor MediumGrey() { return QColor(0xA0, 0xA0, 0xA4); }
// How far print in one colour stands out from another: 1 (not at all) to 21
// (black on white), by relative luminance; a transparent ground is the white page.
inline double Contrast(QColor A, QColor B)
{
    const auto luminance = [](QColor c) {
        if (c.alpha() == 0)
            c = Qt::white;
        const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double a = luminance(A), b = luminance(B);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}
// The colour to print in over Under: Wanted where it stands out (3 to 1, as
// for large print), else black or white, whichever stands out more. A company
// whose colours were never set still prints readable documents.
inline QColor ReadableOn(const QColor& Wanted, const QColor& Under)
{
    if (Wanted.isValid() && Wanted.alpha() > 0 && Contrast(Wanted, Under) >= 3.0)
        return Wanted;
    return Contrast(Qt::black, Under) >= Contrast(Qt::white, Under) ? QColor(Qt::black) : QColor(Qt::white);
}
template <class I> std::shared_ptr<I> NewObject() { return TOrvoDomainObjectFactory::GetInstance().Create<I>(); }

} // namespace rptlook
