/*
 * Turns the first worksheet of a zipped workbook into a dense matrix of values with a number
 * format id for each cell. Control goes from the package relationships to the workbook part, then
 * to its own relationships and the first worksheet they name. Shared strings and styles are loaded
 * before the cells, because a cell holds only indexes into them. Cells are gathered in a sparse
 * list first, since the size of the matrix is known only after the last value has been read. The
 * size is then checked against the limit before the matrix is allocated and filled.
 */
#include "office_Xlsx.h"

#include <QDir>
#include <QFileInfo>
#include <QXmlStreamReader>

#include <zip.h>

#include <memory>

namespace office {

namespace {

constexpr int kMaxRows = 1048576;
// Both limits are counts, so they are also the highest one-based numbers allowed: column XFD is
// 24*676 + 6*26 + 4 = 16384.
constexpr int kMaxCols = 16384;
// Parts smaller than this are never too compressed to read.
constexpr qint64 kRatioCheckedFrom = 1024 * 1024;

// The archive is opened read-only and has no changes to write back, so discarding it frees the
// handle without a step that could fail.
struct ZipCloser {
    void operator()(zip_t* z) const { zip_discard(z); }
};

// Owns the open archive and gives out whole parts by name. The path is kept only to name the file
// in messages. The unique_ptr makes a Package impossible to copy, so it is passed by reference.
class Package {
public:
    explicit Package(const QString& path) : FPath(path)
    {
        // Tested before zip_open so that a missing file gets its own message and is not reported
        // as a bad archive. A folder fails here too.
        if (!QFileInfo(path).isFile())
            throw EXlsxError(QStringLiteral("Cannot open \"%1\": the file does not exist.").arg(path));
        int err = 0;
        zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
        if (!z)
            throw EXlsxError(QStringLiteral("\"%1\" is not an XLSX workbook: it is not a zip archive.").arg(path));
        FZip.reset(z);
    }

    bool Has(const QString& name) const { return Locate(name) >= 0; }

    QByteArray Read(const QString& name) const
    {
        const zip_int64_t index = Locate(name);
        // A part that is absent gives the same empty array as one without content. The readers of
        // relationships, strings and styles rely on this to treat their part as optional.
        if (index < 0)
            return {};
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(FZip.get(), zip_uint64_t(index), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
            Damaged(name, QStringLiteral("unreadable entry"));
        // Sizes from the directory: the data read never exceeds them.
        if (st.size > zip_uint64_t(kMaxPartBytes))
            throw EXlsxError(QStringLiteral("\"%1\": the part %2 is too large to read (%3 bytes unpacked, at most %4).")
                                 .arg(FPath, name)
                                 .arg(st.size)
                                 .arg(kMaxPartBytes));
        // Whole-number division drops the fraction: 10 MiB from 50 KiB is 204 and refused, from 52
        // KiB it is 196 and read. The max() keeps a packed size of 0 from dividing by zero.
        if (st.size > zip_uint64_t(kRatioCheckedFrom) && (st.valid & ZIP_STAT_COMP_SIZE) &&
            st.size / std::max<zip_uint64_t>(st.comp_size, 1) > zip_uint64_t(kMaxPartRatio))
            throw EXlsxError(QStringLiteral("\"%1\": the part %2 unpacks to %3 times its packed size, more than a "
                                            "workbook does; it is not read.")
                                 .arg(FPath, name)
                                 .arg(st.size / std::max<zip_uint64_t>(st.comp_size, 1)));
        zip_file_t* f = zip_fopen_index(FZip.get(), zip_uint64_t(index), 0);
        if (!f)
            Damaged(name, QString::fromUtf8(zip_strerror(FZip.get())));
        // The size limit above has to come before this allocation. The bytes may stay
        // uninitialized because a short read throws below and never returns the buffer.
        QByteArray data(qsizetype(st.size), Qt::Uninitialized);
        const zip_int64_t n = zip_fread(f, data.data(), st.size);
        // Closed before the result is tested, since Damaged() throws and would leave the entry
        // open.
        zip_fclose(f);
        if (n < 0 || zip_uint64_t(n) != st.size)
            Damaged(name, QStringLiteral("entry cannot be decompressed"));
        return data;
    }

    // Callers depend on this not returning: Read() goes on to use the entry handle straight after
    // its null test. The three texts go into one arg() call, so a "%2" inside a file name is not
    // taken for a placeholder.
    [[noreturn]] void Damaged(const QString& part, const QString& why) const
    {
        throw EXlsxError(QStringLiteral("\"%1\" is damaged: %2 in %3.").arg(FPath, why, part));
    }

    const QString& Path() const { return FPath; }

private:
    // The exact name is tried first, so it wins when two entries differ only in case. The second
    // search accepts writers whose relationships and entry names disagree in case.
    zip_int64_t Locate(const QString& name) const
    {
        const QByteArray n = name.toUtf8();
        zip_int64_t i = zip_name_locate(FZip.get(), n.constData(), 0);
        if (i < 0)
            i = zip_name_locate(FZip.get(), n.constData(), ZIP_FL_NOCASE);
        return i;
    }

    QString FPath;
    std::unique_ptr<zip_t, ZipCloser> FZip;
};

// "xl/workbook.xml" gives "xl"; a part at the top level gives an empty string, which
// ResolveTarget() takes as the package root.
QString FolderOf(const QString& part)
{
    const int slash = part.lastIndexOf(u'/');
    return slash < 0 ? QString() : part.left(slash);
}

// "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels". An empty part name gives "_rels/.rels",
// the relationships of the package itself.
QString RelsOf(const QString& part)
{
    const int slash = part.lastIndexOf(u'/');
    return (slash < 0 ? QString() : part.left(slash + 1)) + QStringLiteral("_rels/") + part.mid(slash + 1) +
           QStringLiteral(".rels");
}

// Targets are relative to the folder of the part that owns them: "../media/a.png" from "xl"
// becomes "media/a.png". A leading slash means the package root and is dropped, because zip entry
// names have none.
QString ResolveTarget(const QString& baseFolder, const QString& target)
{
    if (target.startsWith(u'/'))
        return QDir::cleanPath(target.mid(1));
    return QDir::cleanPath(baseFolder.isEmpty() ? target : baseFolder + u'/' + target);
}

// The relationship attribute r:id, whatever prefix or namespace (transitional
// or strict) the writer used.
QString RelId(const QXmlStreamAttributes& attrs)
{
    // name() is the local name without its prefix. An attribute without a prefix has no namespace,
    // so a plain "id" is passed over.
    for (const QXmlStreamAttribute& a : attrs)
        if (a.name() == u"id" && !a.namespaceUri().isEmpty())
            return a.value().toString();
    return {};
}

// Called after the reading loops, because atEnd() is also true once the parser has met an error.
// Without it a part cut short would pass for a shorter one.
void CheckXml(const Package& pkg, const QXmlStreamReader& xml, const QString& part)
{
    if (xml.hasError())
        pkg.Damaged(part, QStringLiteral("%1 (line %2)").arg(xml.errorString()).arg(xml.lineNumber()));
}

struct Relationship {
    QString Type;   // last segment of the type URI: "worksheet", "sharedStrings", ...
    QString Target; // resolved part name
};

QHash<QString, Relationship> ReadRels(const Package& pkg, const QString& part)
{
    QHash<QString, Relationship> rels;
    const QString relsName = RelsOf(part);
    const QByteArray data = pkg.Read(relsName);
    if (data.isEmpty())
        return rels;
    const QString base = FolderOf(part);
    QXmlStreamReader xml(data);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"Relationship") {
            const QXmlStreamAttributes a = xml.attributes();
            const QString type = a.value(QLatin1String("Type")).toString();
            Relationship r;
            // Transitional and strict files use different URIs with the same last segment. Without
            // a slash lastIndexOf() gives -1, and the whole type is kept.
            r.Type = type.mid(type.lastIndexOf(u'/') + 1);
            // An external target is no part of the package, so it is left empty instead of being
            // resolved to a name inside it.
            r.Target = a.value(QLatin1String("TargetMode")) == u"External" ? QString()
                                                              : ResolveTarget(base, a.value(QLatin1String("Target")).toString());
            rels.insert(a.value(QLatin1String("Id")).toString(), r);
        }
    }
    CheckXml(pkg, xml, relsName);
    return rels;
}

// Text of a string item (<si> or <is>): plain <t>, or rich-text runs <r><t>;
// phonetic runs (<rPh>) are not part of the value.
QString ReadStringItem(QXmlStreamReader& xml)
{
    QString text;
    // The reader must stand on the opening <si> or <is>, and is left on its closing tag. Elements
    // <t> and <rPh> are consumed whole, so depth counts only the others:
    // <r><t>a</t></r><r><t>b</t></r> takes it to 1, 0, 1, 0 and gives "ab".
    const QString endName = xml.name().toString();
    int depth = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == u"rPh") {
                xml.skipCurrentElement();
            } else if (xml.name() == u"t") {
                text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
            } else {
                ++depth;
            }
        } else if (xml.isEndElement()) {
            if (depth == 0 && xml.name() == endName)
                break;
            --depth;
        }
    }
    return text;
}

// Cells refer to these strings by position, so an item without text is appended as well; skipping
// it would shift all the later ones.
QVector<QString> ReadSharedStrings(const Package& pkg, const QString& part)
{
    QVector<QString> strings;
    const QByteArray data = pkg.Read(part);
    if (data.isEmpty())
        return strings;
    QXmlStreamReader xml(data);
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"si")
            strings.append(ReadStringItem(xml));
    }
    CheckXml(pkg, xml, part);
    return strings;
}

// A cell reaches its format in two steps: s="3" picks XfNumFmt[3], and if that is 164, Codes[164]
// holds the format code.
struct Styles {
    QVector<int> XfNumFmt;         // cellXfs index -> numFmtId
    QHash<int, QString> Codes;     // custom numFmtId -> format code
};

Styles ReadStyles(const Package& pkg, const QString& part)
{
    Styles styles;
    const QByteArray data = pkg.Read(part);
    if (data.isEmpty())
        return styles;
    QXmlStreamReader xml(data);
    // The styles part also lists <xf> elements under cellStyleXfs. Counting those would shift the
    // indexes that cells use.
    bool inCellXfs = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == u"numFmt") {
                const QXmlStreamAttributes a = xml.attributes();
                styles.Codes.insert(a.value(QLatin1String("numFmtId")).toInt(), a.value(QLatin1String("formatCode")).toString());
            } else if (xml.name() == u"cellXfs") {
                inCellXfs = true;
            } else if (inCellXfs && xml.name() == u"xf") {
                // A missing numFmtId reads as 0 (General) and is still appended, to keep the
                // positions right.
                styles.XfNumFmt.append(xml.attributes().value(QLatin1String("numFmtId")).toInt());
            }
        } else if (xml.isEndElement() && xml.name() == u"cellXfs") {
            inCellXfs = false;
        }
    }
    CheckXml(pkg, xml, part);
    return styles;
}

// Row and Col are zero-based. An invalid Value stands for a cell that has only a format.
struct SparseCell {
    int Row;
    int Col;
    QVariant Value;
    int NumFmt;
};

// The cell's type decides how its text is read. An invalid QVariant means an empty cell, which the
// caller does not count towards the size of the matrix.
QVariant CellValue(const QString& type, const QString& v, bool hasV, const QString& inlineText, bool hasInline,
                   const QVector<QString>& shared)
{
    if (type == u"inlineStr")
        return hasInline ? QVariant(inlineText) : QVariant();
    if (!hasV)
        return {};
    if (type == u"s") {
        bool ok = false;
        const int i = v.toInt(&ok);
        // An index that is no number or lies outside the table gives an empty cell, not an error.
        return ok && i >= 0 && i < shared.size() ? QVariant(shared.at(i)) : QVariant();
    }
    if (type == u"b")
        return QVariant(v.trimmed() == u"1" || v.trimmed().compare(u"true", Qt::CaseInsensitive) == 0);
    // Error names, formula texts and ISO dates stay text, so a cell of type "d" does not become a
    // serial number.
    if (type == u"e" || type == u"str" || type == u"d")
        return QVariant(v);
    bool ok = false;
    const double d = v.trimmed().toDouble(&ok);
    return ok ? QVariant(d) : QVariant(v);
}

} // namespace

// Letters are read as base-26 digits from 1 to 26: "AA10" makes c 1, then 1*26+1 = 27, so col is
// 26. A '$' before either half is skipped. The outputs are set only on success, so a failed call
// leaves them as they were.
bool CellRefToRowCol(QStringView ref, int& row, int& col)
{
    qsizetype i = 0;
    qint64 c = 0;
    while (i < ref.size() && ref[i] == u'$')
        ++i;
    const qsizetype letters = i;
    while (i < ref.size() && ref[i].isLetter() && ref[i].unicode() < 128) {
        c = c * 26 + (ref[i].toUpper().unicode() - 'A' + 1);
        // Tested at each letter so that a long run cannot overflow c; "XFE" comes to 16385 and is
        // refused.
        if (c > kMaxCols)
            return false;
        ++i;
    }
    if (i == letters)
        return false;
    if (i < ref.size() && ref[i] == u'$')
        ++i;
    qint64 r = 0;
    const qsizetype digits = i;
    while (i < ref.size() && ref[i].isDigit() && ref[i].unicode() < 128) {
        r = r * 10 + (ref[i].unicode() - '0');
        if (r > kMaxRows)
            return false;
        ++i;
    }
    // Refuses a missing row number, row 0, and anything after the digits, such as the range
    // "A1:B2".
    if (i == digits || i != ref.size() || r < 1)
        return false;
    row = int(r - 1);
    col = int(c - 1);
    return true;
}

// Built-in ids in these ranges count as dates whatever the code says. For the others the format
// code is scanned for a d, m, y, h or s that is not literal.
bool IsDateNumFmt(int numFmtId, const QString& formatCode)
{
    if ((numFmtId >= 14 && numFmtId <= 22) || (numFmtId >= 27 && numFmtId <= 36) ||
        (numFmtId >= 45 && numFmtId <= 47) || (numFmtId >= 50 && numFmtId <= 58) ||
        (numFmtId >= 71 && numFmtId <= 81))
        return true;
    if (formatCode.isEmpty())
        return false;
    // Only the first section decides; literal text, escapes, padding and
    // colour/locale brackets carry no date letters.
    for (qsizetype i = 0; i < formatCode.size(); ++i) {
        const QChar ch = formatCode[i];
        if (ch == u';')
            break;
        if (ch == u'"') {
            // Jumps to the closing quote, so the d in "days" written as literal text does not
            // count. An unclosed quote ends the scan.
            i = formatCode.indexOf(u'"', i + 1);
            if (i < 0)
                break;
        } else if (ch == u'\\' || ch == u'_' || ch == u'*') {
            ++i;
        } else if (ch == u'[') {
            const qsizetype end = formatCode.indexOf(u']', i + 1);
            if (end < 0)
                break;
            const QString inner = formatCode.mid(i + 1, end - i - 1).toLower();
            // Only a run of one letter is elapsed time: [Red] and [$-409] are skipped. The
            // isEmpty() test matters because in "[]" a count of 0 would equal the size of 0.
            if (!inner.isEmpty() && (inner.count(u'h') == inner.size() || inner.count(u'm') == inner.size() ||
                                     inner.count(u's') == inner.size()))
                return true; // elapsed time [h], [mm], [ss]
            i = end;
        } else {
            const char16_t l = ch.toLower().unicode();
            if (l == u'd' || l == u'm' || l == u'y' || l == u'h' || l == u's')
                return true;
        }
    }
    return false;
}

QVariant XlsxSheet::Value(int row, int col) const
{
    if (row < 0 || row >= RowCount || col < 0 || col >= ColCount)
        return {};
    return Cells.at(row).at(col);
}

int XlsxSheet::NumFmtId(int row, int col) const
{
    if (row < 0 || row >= RowCount || col < 0 || col >= ColCount)
        return 0;
    return NumFmt.at(row).at(col);
}

bool XlsxSheet::IsDate(int row, int col) const
{
    // An id without a custom code yields an empty string here, and then the id alone decides.
    const int id = NumFmtId(row, col);
    return IsDateNumFmt(id, NumFmtCodes.value(id));
}

XlsxSheet ReadXlsxFirstSheet(const QString& path)
{
    Package pkg(path);

    // The workbook part: from the package relationships, else the usual name.
    QString workbookPart;
    for (const Relationship& r : ReadRels(pkg, QString()))
        if (r.Type == u"officeDocument" && pkg.Has(r.Target))
            workbookPart = r.Target;
    if (workbookPart.isEmpty() && pkg.Has(QStringLiteral("xl/workbook.xml")))
        workbookPart = QStringLiteral("xl/workbook.xml");
    if (workbookPart.isEmpty())
        throw EXlsxError(QStringLiteral("\"%1\" is not an XLSX workbook: it has no workbook part.").arg(path));

    const QHash<QString, Relationship> rels = ReadRels(pkg, workbookPart);
    XlsxSheet sheet;
    QString sheetPart;
    {
        const QByteArray data = pkg.Read(workbookPart);
        QXmlStreamReader xml(data);
        // The order of <sheet> elements in the workbook decides which worksheet is first. The
        // relationships cannot tell, as a QHash has no fixed order.
        while (!xml.atEnd() && sheetPart.isEmpty()) {
            xml.readNext();
            if (xml.isStartElement() && xml.name() == u"sheet") {
                const auto it = rels.constFind(RelId(xml.attributes()));
                // Chart sheets come in the same list; the first worksheet is wanted.
                if (it != rels.constEnd() && it->Type == u"worksheet" && pkg.Has(it->Target)) {
                    sheet.Name = xml.attributes().value(QLatin1String("name")).toString();
                    sheetPart = it->Target;
                }
            }
        }
        CheckXml(pkg, xml, workbookPart);
    }
    if (sheetPart.isEmpty())
        throw EXlsxError(QStringLiteral("\"%1\" holds no worksheet.").arg(path));

    QString sharedPart, stylesPart;
    for (const Relationship& r : rels) {
        if (r.Type == u"sharedStrings")
            sharedPart = r.Target;
        else if (r.Type == u"styles")
            stylesPart = r.Target;
    }
    const QVector<QString> shared = sharedPart.isEmpty() ? QVector<QString>() : ReadSharedStrings(pkg, sharedPart);
    const Styles styles = stylesPart.isEmpty() ? Styles() : ReadStyles(pkg, stylesPart);
    sheet.NumFmtCodes = styles.Codes;

    std::vector<SparseCell> cells;
    int maxRow = -1, maxCol = -1;
    {
        const QByteArray data = pkg.Read(sheetPart);
        QXmlStreamReader xml(data);
        // Both start one before the first position, so that a row or cell without a reference
        // steps on to 0.
        int row = -1, col = -1;
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            if (xml.name() == u"row") {
                bool ok = false;
                const int r = xml.attributes().value(QLatin1String("r")).toInt(&ok);
                if (ok && (r < 1 || r > kMaxRows))
                    pkg.Damaged(sheetPart, QStringLiteral("row number %1 out of range").arg(r));
                // A row without a number follows the one before it. The column starts again, or
                // its first unreferenced cell would continue the previous row.
                row = ok ? r - 1 : row + 1;
                col = -1;
            } else if (xml.name() == u"c") {
                const QXmlStreamAttributes a = xml.attributes();
                const QString ref = a.value(QLatin1String("r")).toString();
                if (ref.isEmpty()) {
                    ++col; // references are optional: cells then follow one another
                    if (row < 0)
                        row = 0;
                } else if (!CellRefToRowCol(ref, row, col)) {
                    pkg.Damaged(sheetPart, QStringLiteral("bad cell reference \"%1\"").arg(ref));
                }
                // CellRefToRowCol() already keeps to the limit; this catches a column reached by
                // counting cells without references.
                if (col >= kMaxCols)
                    pkg.Damaged(sheetPart, QStringLiteral("column out of range"));
                const QString type = a.value(QLatin1String("t")).toString();
                const int xf = a.value(QLatin1String("s")).toInt();
                // A style index outside the table falls back to General. A cell without one reads
                // as index 0, the first format.
                const int numFmt = xf >= 0 && xf < styles.XfNumFmt.size() ? styles.XfNumFmt.at(xf) : 0;
                QString v, inlineText;
                bool hasV = false, hasInline = false;
                // Reads on to the closing </c>. Other children are skipped whole, so nothing
                // nested in them can be taken for a value.
                while (!xml.atEnd()) {
                    xml.readNext();
                    if (xml.isEndElement() && xml.name() == u"c")
                        break;
                    if (!xml.isStartElement())
                        continue;
                    if (xml.name() == u"v") {
                        v = xml.readElementText();
                        hasV = true;
                    } else if (xml.name() == u"is") {
                        inlineText = ReadStringItem(xml);
                        hasInline = true;
                    } else {
                        xml.skipCurrentElement(); // <f>, <extLst>
                    }
                }
                QVariant value = CellValue(type, v, hasV, inlineText, hasInline, shared);
                if (value.isValid()) {
                    maxRow = std::max(maxRow, row);
                    maxCol = std::max(maxCol, col);
                }
                // An empty cell with a format is kept, because it may lie inside the matrix, but
                // only values move maxRow and maxCol.
                if (value.isValid() || numFmt != 0) {
                    // Checked while reading, so the list cannot grow past the limit before the
                    // size of the matrix is known.
                    if (qint64(cells.size()) >= kMaxSheetCells)
                        throw EXlsxError(
                            QStringLiteral("\"%1\": the first worksheet holds too many cells to read (more than %2).")
                                .arg(path)
                                .arg(kMaxSheetCells));
                    cells.push_back({row, col, std::move(value), numFmt});
                }
            }
        }
        CheckXml(pkg, xml, sheetPart);
    }

    sheet.RowCount = maxRow + 1;
    sheet.ColCount = maxCol + 1;
    // Few cells can span a huge matrix: values in A1 and XFD1048576 alone need 2^34 places. The
    // product is taken in 64 bits because that overflows an int.
    if (qint64(sheet.RowCount) * sheet.ColCount > kMaxSheetCells)
        throw EXlsxError(QStringLiteral("\"%1\": the first worksheet is too large to read (%2 rows x %3 columns).")
                             .arg(path)
                             .arg(sheet.RowCount)
                             .arg(sheet.ColCount));
    sheet.Cells = QVector<QVector<QVariant>>(sheet.RowCount, QVector<QVariant>(sheet.ColCount));
    sheet.NumFmt = QVector<QVector<int>>(sheet.RowCount, QVector<int>(sheet.ColCount, 0));
    for (SparseCell& c : cells) {
        // Drops cells that have only a format and lie beyond the last value. In a sheet without
        // values both maxima are -1, so all are dropped and the matrix stays 0 x 0.
        if (c.Row > maxRow || c.Col > maxCol)
            continue;
        // If the sheet gives the same reference twice, the later cell replaces the earlier one.
        sheet.Cells[c.Row][c.Col] = std::move(c.Value);
        sheet.NumFmt[c.Row][c.Col] = c.NumFmt;
    }
    return sheet;
}

} // namespace office
