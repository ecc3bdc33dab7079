#pragma once
// What the billing documents' page tests read back from a generated page model.
#include "platform/report/report_Page.h"
#include <optional>

namespace ibtest {

// The texts an object drew, page after page.
inline QStringList PrintedTexts(const report::Document& Doc, const QString& ObjectName)
{
    QStringList out;
    for (const report::Page& p : Doc.pages)
        for (const report::DrawCommand& c : p.commands)
            if (c.objectName == ObjectName && c.kind == report::DrawKind::Text)
                out << c.text;
    return out;
}

// Where an object first drew, in millimetres on the sheet; none when it never did.
inline std::optional<QRectF> DrawnAt(const report::Document& Doc, const QString& ObjectName)
{
    for (const report::Page& p : Doc.pages)
        for (const report::DrawCommand& c : p.commands)
            if (c.objectName == ObjectName)
                return c.rect;
    return std::nullopt;
}

} // namespace ibtest
