#include "report_Fonts.h"
#include <QRegularExpression>
#include <QTextDocument>
#include <QHash>

namespace report {

namespace {
// Face named by a layout -> metric-compatible free face (fonts-liberation2, fonts-urw-base35).
struct FontMapEntry { const char* face; const char* freeFace; };
constexpr FontMapEntry FontMap[] = {
    {"Arial", "Liberation Sans"},
    {"Arial MT", "Liberation Sans"},
    {"Arial Narrow", "Nimbus Sans Narrow"},
    {"Helvetica", "Nimbus Sans"},
    {"Helvetica LT Std", "Nimbus Sans"},
    {"Helvetica Neue", "Nimbus Sans"},
    {"Helvetica Narrow", "Nimbus Sans Narrow"},
    {"MS Sans Serif", "Liberation Sans"},
    {"Microsoft Sans Serif", "Liberation Sans"},
    {"Tahoma", "DejaVu Sans"},
    {"Verdana", "DejaVu Sans"},
    {"Segoe UI", "Liberation Sans"},
    {"Courier New", "Liberation Mono"},
    {"Courier", "Nimbus Mono PS"},
    {"Times New Roman", "Liberation Serif"},
    {"Times", "Nimbus Roman"},
    {"Symbol", "Standard Symbols PS"},
    {"Wingdings", "DejaVu Sans"},
    {"Wingdings 2", "DejaVu Sans"},
};

// Symbol faces: character code -> Unicode.
struct SymbolEntry { const char* face; ushort code; char32_t unicode; };
constexpr SymbolEntry SymbolMap[] = {
    {"Wingdings", 0xFC, 0x2714},   // check mark
    {"Wingdings", 0xFB, 0x2718},   // cross
    {"Wingdings", 0xFE, 0x2611},   // box with check
    {"Wingdings", 0xFD, 0x2612},   // box with cross
    {"Wingdings", 0xA8, 0x2610},   // empty box
    {"Wingdings", 0x6F, 0x2610},
    {"Wingdings", 0x6C, 0x25CF},   // filled circle
    {"Wingdings", 0x9F, 0x2022},   // bullet
    {"Wingdings", 0xE8, 0x2794},   // arrow right
    {"Wingdings", 0x28, 0x260E},   // telephone
    {"Wingdings", 0x2A, 0x2709},   // envelope
    {"Wingdings", 0x38, 0x2328},   // a device (keyboard)
    {"Wingdings", 0xC4, 0x21B3},   // arrow down then right: a sub-item
    {"Wingdings 2", 0x50, 0x2714},
    {"Wingdings 2", 0x4F, 0x2718},
    {"Wingdings 2", 0x52, 0x2611},
    {"Wingdings 2", 0x54, 0x2612},
    {"Wingdings 2", 0xA3, 0x2610},
};

const QHash<QString, QString>& FamilyTable() {
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        for (const auto& e : FontMap) t.insert(QString::fromLatin1(e.face).toLower(), QString::fromLatin1(e.freeFace));
        return t;
    }();
    return table;
}
} // namespace

QString MapFontFamily(const QString& family) {
    return FamilyTable().value(family.trimmed().toLower(), family);
}

bool IsSymbolFont(const QString& family) {
    // Asked for every text a report draws: no copy of the name.
    const QStringView f = QStringView(family).trimmed();
    if (f.size() != 9 && f.size() != 11) return false;
    return f.compare(u"wingdings", Qt::CaseInsensitive) == 0 || f.compare(u"wingdings 2", Qt::CaseInsensitive) == 0;
}

QString SymbolFallbackFamily() { return QStringLiteral("DejaVu Sans"); }

QString MapSymbolText(const QString& family, const QString& text) {
    if (!IsSymbolFont(family)) return text;
    const QString face = family.trimmed().toLower();
    QString out;
    for (QChar ch : text) {
        char32_t mapped = 0;
        for (const auto& e : SymbolMap)
            if (e.code == ch.unicode() && QString::fromLatin1(e.face).toLower() == face) { mapped = e.unicode; break; }
        if (mapped) out += QString::fromUcs4(&mapped, 1);
        else out += ch;
    }
    return out;
}

QFont MakeFont(const FontSpec& spec) {
    // A document asks for its few faces at every text it measures and every
    // page it paints: one QFont each, whose resolved engines are then shared.
    static auto* made = new FaceCache<QFont>;   // outlives the application's last font
    if (const QFont* f = made->Find(spec)) return *f;
    QFont f(IsSymbolFont(spec.family) ? SymbolFallbackFamily() : MapFontFamily(spec.family));
    f.setPointSizeF(spec.sizePt > 0 ? spec.sizePt : 10);
    f.setBold(spec.bold);
    f.setItalic(spec.italic);
    f.setUnderline(spec.underline);
    f.setStrikeOut(spec.strikeOut);
    f.setKerning(false);   // widths as the layout measured them, on every device
    made->Add(spec, f);
    return f;
}

void SetRichTextHtml(QTextDocument& doc, const QString& html, const FontSpec& face) {
    doc.setDefaultFont(MakeFont(face));
    static const QRegularExpression bodyStyle(QStringLiteral("<body([^>]*)style=\"([^\"]*)\""));
    static const QRegularExpression bodyFont(QStringLiteral("\\s*font-(family|size|weight|style)\\s*:[^;\"]*;?"));
    const QRegularExpressionMatch m = bodyStyle.match(html);
    if (!m.hasMatch()) {
        doc.setHtml(html);
        return;
    }
    QString style = m.captured(2);
    style.remove(bodyFont);
    QString own = html;
    own.replace(m.capturedStart(2), m.capturedLength(2), style);
    doc.setHtml(own);
}

} // namespace report
