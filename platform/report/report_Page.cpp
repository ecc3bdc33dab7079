/*
 * Compares pages and documents, extracts a page's text in order, and turns a document into archive
 * bytes and back. The archive is one sequential stream: magic, version, title, data header,
 * counted data rows, then counted pages, each with its counted draw commands. Nothing in it is
 * tagged by name, so each reader must take exactly the fields its writer put, in the same order.
 * The file methods only move these bytes to and from disk.
 */
#include "report_Page.h"
#include "platform/rtl/Exception.h"
#include <QDataStream>
#include <QFile>
#include <QSaveFile>
#include <algorithm>

namespace report {

namespace {
constexpr quint32 ArchiveMagic = 0x4F525241;   // "ORRA"
// Raise this when a streamed field is added, removed or reordered: FromBytes accepts only an exact
// match.
constexpr quint32 ArchiveVersion = 1;

QDataStream& operator<<(QDataStream& s, const FontSpec& f) {
    return s << f.family << f.sizePt << f.bold << f.italic << f.underline << f.strikeOut << f.color;
}
QDataStream& operator>>(QDataStream& s, FontSpec& f) {
    return s >> f.family >> f.sizePt >> f.bold >> f.italic >> f.underline >> f.strikeOut >> f.color;
}
// The kind goes out as its number, so inserting a DrawKind before existing ones would change what
// saved archives mean.
QDataStream& operator<<(QDataStream& s, const DrawCommand& c) {
    s << qint32(c.kind) << c.rect << c.objectName << c.text << c.font << qint32(c.alignment) << c.wordWrap
      << c.penColor << c.penWidthMm << c.penVisible << c.brushColor << c.cornerMm;
    // A flag stands in for a null image, so a command without one costs a single byte here.
    s << bool(!c.image.isNull());
    if (!c.image.isNull()) s << c.image;
    s << c.hyperlink << c.html << c.clipTopMm;
    s << c.svg;
    return s;
}
QDataStream& operator>>(QDataStream& s, DrawCommand& c) {
    qint32 kind = 0, align = 0;
    bool hasImage = false;
    s >> kind >> c.rect >> c.objectName >> c.text >> c.font >> align >> c.wordWrap
      >> c.penColor >> c.penWidthMm >> c.penVisible >> c.brushColor >> c.cornerMm;
    c.kind = DrawKind(kind);
    c.alignment = align;
    s >> hasImage;
    if (hasImage) s >> c.image;
    s >> c.hyperlink >> c.html >> c.clipTopMm;
    s >> c.svg;
    return s;
}
} // namespace

// A field added to DrawCommand has to be added here and in both stream operators.
bool DrawCommand::operator==(const DrawCommand& o) const {
    return kind == o.kind && rect == o.rect && objectName == o.objectName && text == o.text && font == o.font
        && alignment == o.alignment && wordWrap == o.wordWrap && penColor == o.penColor
        && penWidthMm == o.penWidthMm && penVisible == o.penVisible && brushColor == o.brushColor
        && cornerMm == o.cornerMm && image == o.image && hyperlink == o.hyperlink && html == o.html
        && clipTopMm == o.clipTopMm && svg == o.svg;
}

bool Document::operator==(const Document& o) const {
    return pages == o.pages && title == o.title && dataHeader == o.dataHeader && dataRows == o.dataRows;
}

// Throws std::out_of_range for a bad index. The pointers stay valid because the page is not
// changed meanwhile.
QStringList Document::PageTexts(int pageIndex) const {
    std::vector<const DrawCommand*> texts;
    for (const auto& c : pages.at(size_t(pageIndex)).commands)
        if (c.kind == DrawKind::Text && !c.text.isEmpty()) texts.push_back(&c);
    // Two tops at most 0.01 mm apart compare by left edge: 10.000 and 10.008 count as level,
    // 10.000 and 10.020 do not.
    std::stable_sort(texts.begin(), texts.end(), [](auto a, auto b) {
        if (std::abs(a->rect.top() - b->rect.top()) > 0.01) return a->rect.top() < b->rect.top();
        return a->rect.left() < b->rect.left();
    });
    QStringList out;
    for (auto c : texts) out << c->text;
    return out;
}

QByteArray Document::ToBytes() const {
    QByteArray bytes;
    QDataStream s(&bytes, QIODevice::WriteOnly);
    // Pins Qt's encoding of colours, images and variants whatever Qt runs; must equal the version
    // set in FromBytes.
    s.setVersion(QDataStream::Qt_6_4);
    s << ArchiveMagic << ArchiveVersion << title << dataHeader << quint32(dataRows.size());
    for (const auto& r : dataRows) s << r;
    s << quint32(pages.size());
    for (const auto& p : pages) {
        s << p.sizeMm << quint32(p.commands.size());
        for (const auto& c : p.commands) s << c;
    }
    return bytes;
}

Document Document::FromBytes(const QByteArray& bytes) {
    QDataStream s(bytes);
    s.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0, version = 0, count = 0;
    s >> magic >> version;
    // Empty or too short input ends here too, as a failed read leaves zero.
    if (magic != ArchiveMagic || version != ArchiveVersion)
        throw rtl::EStreamError(QStringLiteral("Not a report archive file"));
    Document d;
    s >> d.title >> d.dataHeader >> count;
    // Checking the status stops a truncated archive at its first failed read, even if the count
    // promises a million rows.
    for (quint32 i = 0; i < count && s.status() == QDataStream::Ok; ++i) {
        QVariantList r;
        s >> r;
        d.dataRows.push_back(std::move(r));
    }
    s >> count;
    for (quint32 i = 0; i < count && s.status() == QDataStream::Ok; ++i) {
        Page p;
        quint32 n = 0;
        s >> p.sizeMm >> n;
        for (quint32 k = 0; k < n && s.status() == QDataStream::Ok; ++k) {
            DrawCommand c;
            s >> c;
            p.commands.push_back(std::move(c));
        }
        d.pages.push_back(std::move(p));
    }
    // One check covers all reads above, since QDataStream keeps its first error.
    if (s.status() != QDataStream::Ok)
        throw rtl::EStreamError(QStringLiteral("Report archive file is damaged"));
    return d;
}

void Document::SaveToFile(const QString& fileName) const {
    QSaveFile f(fileName);
    // QSaveFile replaces the target only on commit, so a failed write leaves an earlier archive
    // intact.
    if (!f.open(QIODevice::WriteOnly) || f.write(ToBytes()) < 0 || !f.commit())
        throw rtl::EStreamError(QStringLiteral("Cannot write report archive \"%1\": %2").arg(fileName, f.errorString()));
}

Document Document::LoadFromFile(const QString& fileName) {
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw rtl::EFileNotFoundException(QStringLiteral("Cannot open report archive \"%1\"").arg(fileName));
    return FromBytes(f.readAll());
}

} // namespace report
