/*
 * Turns the first worksheet of a BIFF workbook into a matrix of values and number formats. The
 * file is opened twice: freexl delivers numbers, texts and dates, then a small parser of the
 * compound document and its BIFF8 records collects formula results, booleans and error values.
 * ReadXlsFirstSheet sizes the matrix from both sources, writes the library's values first and lays
 * the parsed ones over them, so that order matters. Where the parser cannot follow the structure
 * it stops quietly and the library's values stand, while a workbook freexl cannot open raises
 * EXlsError.
 */
#include "office_Xls.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QtEndian>

#include <cstring>
#include <vector>

#include <freexl.h>

namespace office {

namespace {

// Owns the freexl handle, so that a throw anywhere after freexl_open still closes the workbook.
// Copying is deleted because two owners would close the same handle twice.
class XlsHandle {
public:
    XlsHandle() = default;
    XlsHandle(const XlsHandle&) = delete;
    XlsHandle& operator=(const XlsHandle&) = delete;
    ~XlsHandle()
    {
        if (FHandle)
            freexl_close(FHandle);
    }
    const void** Out() { return &FHandle; }
    const void* Get() const { return FHandle; }

private:
    const void* FHandle = nullptr;
};

// The texts complete the caller's sentence "is damaged: ...", hence the lower case and the missing
// full stop. The caller deals with a missing file, lack of memory and an absent workbook stream
// before it asks here.
QString XlsErrorReason(int code)
{
    switch (code) {
    case FREEXL_INVALID_CFBF_HEADER:
    case FREEXL_CFBF_READ_ERROR:
    case FREEXL_CFBF_SEEK_ERROR:
    case FREEXL_CFBF_INVALID_SIGNATURE:
    case FREEXL_CFBF_INVALID_SECTOR_SIZE:
    case FREEXL_CFBF_EMPTY_FAT_CHAIN:
    case FREEXL_CFBF_ILLEGAL_FAT_ENTRY:
    case FREEXL_INVALID_MINI_STREAM:
    case FREEXL_CFBF_ILLEGAL_MINI_FAT_ENTRY:
        return QStringLiteral("its compound document structure is broken");
    case FREEXL_BIFF_INVALID_BOF:
        return QStringLiteral("its workbook records are not BIFF5 or BIFF8");
    case FREEXL_BIFF_INVALID_SST:
    case FREEXL_BIFF_ILLEGAL_SST_INDEX:
        return QStringLiteral("its shared strings are broken");
    case FREEXL_INVALID_CHARACTER:
    case FREEXL_UNSUPPORTED_CHARSET:
        return QStringLiteral("its text is not in the character set it declares");
    case FREEXL_ILLEGAL_CELL_ROW_COL:
        return QStringLiteral("a cell lies outside the sheet's dimensions");
    case FREEXL_ILLEGAL_RK_VALUE:
        return QStringLiteral("a number cannot be decoded");
    default:
        return QStringLiteral("its records are inconsistent (code %1)").arg(code);
    }
}

// Serial day of Excel's 1900 calendar, which counts a 29 February 1900.
bool ExcelSerialOfDate(QStringView text, double& serial)
{
    const QStringList parts = text.toString().split(u'-');
    if (parts.size() != 3)
        return false;
    bool okY = false, okM = false, okD = false;
    const int y = parts[0].toInt(&okY), m = parts[1].toInt(&okM), d = parts[2].toInt(&okD);
    if (!okY || !okM || !okD)
        return false;
    // January and February 1900 are counted directly: the day difference below would be one too
    // high for them, and QDate refuses 29 February 1900. 1900-01-01 gives 1 and 1900-02-29 gives
    // 31 + 29 = 60.
    if (y == 1900 && m <= 2 && d >= 1 && d <= (m == 1 ? 31 : 29)) {
        serial = m == 1 ? d : 31 + d;
        return true;
    }
    const QDate date(y, m, d);
    if (!date.isValid())
        return false;
    // Counting from 30 December 1899 makes up for the extra leap day, so the two branches join
    // without a gap: 1900-03-01 gives 61 and 2024-01-01 gives 45292.
    serial = double(QDate(1899, 12, 30).daysTo(date));
    return true;
}

// Turns h:m:s into a part of a day: 18:00:00 is 64800 / 86400 = 0.75. Hours have no upper limit,
// so 36:00:00 gives 1.5. On false, fraction is left as it was.
bool DayFractionOfTime(QStringView text, double& fraction)
{
    const QStringList parts = text.toString().split(u':');
    if (parts.size() != 3)
        return false;
    bool okH = false, okM = false, okS = false;
    const int h = parts[0].toInt(&okH), m = parts[1].toInt(&okM), s = parts[2].toInt(&okS);
    if (!okH || !okM || !okS || h < 0 || m < 0 || m > 59 || s < 0 || s > 59)
        return false;
    fraction = (h * 3600 + m * 60 + s) / 86400.0;
    return true;
}

// The value as the XLSX reader holds it, and the number format telling a date.
QVariant XlsCellValue(const FreeXL_CellValue& v, int& numFmt)
{
    numFmt = 0;
    switch (v.type) {
    case FREEXL_CELL_INT:
        return QVariant(double(v.value.int_value));
    case FREEXL_CELL_DOUBLE:
        return QVariant(v.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        return QVariant(QString::fromUtf8(v.value.text_value));
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME: {
        // freexl hands dates and times over as text, so they are turned back into serial numbers:
        // 2024-01-01 12:00:00 becomes 45292 + 0.5 with format 22.
        const QString text = QString::fromUtf8(v.value.text_value);
        double serial = 0, fraction = 0;
        bool ok = false;
        if (v.type == FREEXL_CELL_DATE) {
            ok = ExcelSerialOfDate(text, serial);
            numFmt = 14;
        } else if (v.type == FREEXL_CELL_TIME) {
            ok = DayFractionOfTime(text, fraction);
            numFmt = 21;
        } else {
            const qsizetype blank = text.indexOf(u' ');
            ok = blank > 0 && ExcelSerialOfDate(QStringView(text).left(blank), serial) &&
                 DayFractionOfTime(QStringView(text).mid(blank + 1), fraction);
            numFmt = 22;
        }
        // A text that does not parse is kept as text, and the format returns to 0 so that the
        // string is not taken for a serial number.
        if (!ok) {
            numFmt = 0;
            return QVariant(text);
        }
        return QVariant(serial + fraction);
    }
    default:
        return {};
    }
}

// ---------------------------------------------------------------------------
// What the library leaves out: the cached results of formulas, and booleans
// and error values, which it reports as 0 and 1. They are read from the
// Workbook stream directly (BIFF8 only).

quint32 Le16(const char* p) { return qFromLittleEndian<quint16>(p); }
quint32 Le32(const char* p) { return qFromLittleEndian<quint32>(p); }

// An XLUnicodeString without its length: 8-bit or 16-bit characters.
QString BiffChars(const char* p, qsizetype available, quint32 count, bool wide)
{
    // The declared length is cut to the bytes at hand, so a string claiming more than its record
    // holds is shortened: 5 wide characters with 6 bytes left give 3.
    count = quint32(std::min<qsizetype>(count, wide ? available / 2 : available));
    if (!wide)
        return QString::fromLatin1(p, count);
    QString text(count, Qt::Uninitialized);
    for (quint32 i = 0; i < count; ++i)
        text[i] = QChar(char16_t(Le16(p + 2 * i)));
    return text;
}

// The Workbook stream of a compound document; empty when its structure does
// not hold together.
QByteArray WorkbookStreamOf(const QByteArray& file)
{
    constexpr quint32 kEndOfChain = 0xFFFFFFFE;
    if (file.size() < 512 || !file.startsWith(QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)))
        return {};
    const char* h = file.constData();
    const quint32 shift = Le16(h + 30);
    if (shift != 9 && shift != 12)
        return {};
    const qsizetype sector = qsizetype(1) << shift;
    const quint32 sectorCount = quint32(file.size() / sector);
    const auto sectorAt = [&](quint32 n) -> const char* {
        // The header takes the place of one sector, so with 512-byte sectors number 0 starts at
        // 512 and number 2 at 1536. A number outside the file gives null, which callers must test
        // for.
        const qint64 off = (qint64(n) + 1) * sector;
        return n < sectorCount && off + sector <= file.size() ? file.constData() + off : nullptr;
    };

    const quint32 fatCount = Le32(h + 44);
    if (fatCount > sectorCount)
        return {};
    // The header lists the first 109 sectors of the allocation table; further numbers come from
    // linked sectors whose last entry names the next one. A 512-byte sector thus gives 127 numbers
    // and one link.
    std::vector<quint32> fatSectors;
    for (int i = 0; i < 109 && fatSectors.size() < fatCount; ++i)
        fatSectors.push_back(Le32(h + 76 + 4 * i));
    quint32 difat = Le32(h + 68);
    for (quint32 k = 0; k < Le32(h + 72) && fatSectors.size() < fatCount; ++k) {
        const char* p = sectorAt(difat);
        if (!p)
            return {};
        const qsizetype per = sector / 4 - 1;
        for (qsizetype j = 0; j < per && fatSectors.size() < fatCount; ++j)
            fatSectors.push_back(Le32(p + 4 * j));
        difat = Le32(p + 4 * per);
    }
    if (fatSectors.size() != fatCount)
        return {};
    // Entry n names the sector that follows sector n in its chain.
    std::vector<quint32> fat;
    for (const quint32 s : fatSectors) {
        const char* p = sectorAt(s);
        if (!p)
            return {};
        for (qsizetype j = 0; j < sector / 4; ++j)
            fat.push_back(Le32(p + 4 * j));
    }
    // A chain of sectors, bounded so that a loop in the table ends it.
    const auto chain = [&](quint32 start, qint64 bytes) -> QByteArray {
        // A negative length follows the chain to its end mark and takes whole sectors, as the
        // directory needs. Otherwise exactly that many bytes are gathered and the last sector is
        // cut: 1000 bytes are 512 + 488. A broken link or a loop gives an empty array, not a
        // partial one.
        QByteArray out;
        quint32 s = start;
        for (quint32 steps = 0; (bytes < 0 ? s != kEndOfChain : out.size() < bytes); ++steps) {
            const char* p = sectorAt(s);
            if (!p || s >= fat.size() || steps > sectorCount)
                return bytes < 0 && s == kEndOfChain ? out : QByteArray();
            out.append(p, bytes < 0 ? sector : qsizetype(std::min<qint64>(sector, bytes - out.size())));
            s = fat[s];
        }
        return out;
    };

    const QByteArray dir = chain(Le32(h + 48), -1);
    if (dir.size() < 128)
        return {};
    const char* root = dir.constData();
    // Directory entries take 128 bytes each. The first is the root, whose start and size describe
    // the mini stream used below.
    for (qsizetype at = 0; at + 128 <= dir.size(); at += 128) {
        const char* e = dir.constData() + at;
        const int nameBytes = int(Le16(e + 64));
        // Entries other than streams are passed over. The name's length is in bytes and includes
        // the closing zero: "Workbook" is stored as 18, giving 9 - 1 = 8 characters.
        if (e[66] != 2 || nameBytes < 2 || nameBytes > 64)
            continue;
        const QString name = BiffChars(e, 64, quint32(nameBytes / 2 - 1), true);
        if (name != u"Workbook" && name != u"Book")
            continue;
        const quint32 start = Le32(e + 116);
        const qint64 size = Le32(e + 120);
        if (size > file.size())
            return {};
        if (size >= qint64(Le32(h + 56)))
            return chain(start, size);
        // A small stream lives in the mini stream, in 64-byte sectors.
        const qint64 containerSize = Le32(root + 120);
        if (containerSize > file.size())
            return {};
        const QByteArray container = chain(Le32(root + 116), containerSize);
        // The mini table itself lies in ordinary sectors; each entry names the next 64-byte piece
        // of the container, where piece 5 starts at byte 320.
        const QByteArray miniFatBytes = chain(Le32(h + 60), qint64(Le32(h + 64)) * sector);
        QByteArray out;
        quint32 s = start;
        const quint32 miniCount = quint32(miniFatBytes.size() / 4);
        for (quint32 steps = 0; out.size() < size; ++steps) {
            if (s >= miniCount || steps > miniCount || (qint64(s) + 1) * 64 > container.size())
                return {};
            out.append(container.constData() + qint64(s) * 64, qsizetype(std::min<qint64>(64, size - out.size())));
            s = Le32(miniFatBytes.constData() + 4 * qsizetype(s));
        }
        return out;
    }
    return {};
}

// Row and Col count from zero. Xf is a position in XfFormat, not a number format id.
struct BiffCell {
    int Row, Col, Xf;
    QVariant Value;
};

struct BiffExtras {
    std::vector<BiffCell> Cells;  // formula results, booleans, error values
    QVector<int> XfFormat;        // cell format index -> number format id
    QHash<int, QString> Codes;    // custom number format codes
};

QString BiffErrorText(int code)
{
    switch (code) {
    case 0x00: return QStringLiteral("#NULL!");
    case 0x07: return QStringLiteral("#DIV/0!");
    case 0x0F: return QStringLiteral("#VALUE!");
    case 0x17: return QStringLiteral("#REF!");
    case 0x1D: return QStringLiteral("#NAME?");
    case 0x24: return QStringLiteral("#NUM!");
    case 0x2A: return QStringLiteral("#N/A");
    default: return QStringLiteral("#N/A");
    }
}

BiffExtras ReadBiffExtras(const QByteArray& stream)
{
    BiffExtras x;
    const char* base = stream.constData();
    // Record at pos: its type, its data and the position of the next one.
    const auto record = [&](qsizetype pos, quint32& type, const char*& data, qsizetype& size) {
        // A record is two bytes of type, two of data length, then the data. A header or data
        // running past the end of the stream gives -1, which ends the loops below.
        if (pos < 0 || pos + 4 > stream.size())
            return qsizetype(-1);
        type = Le16(base + pos);
        size = Le16(base + pos + 2);
        if (pos + 4 + size > stream.size())
            return qsizetype(-1);
        data = base + pos + 4;
        return pos + 4 + size;
    };
    quint32 type = 0;
    const char* d = nullptr;
    qsizetype size = 0;
    qsizetype pos = record(0, type, d, size);
    // Streams that do not open with a BIFF8 start record give no extras.
    if (pos < 0 || type != 0x0809 || size < 4 || Le16(d) != 0x0600)
        return x;
    qint64 sheetAt = -1;
    // The first pass reads the workbook-wide records. Formats are appended in file order because
    // cells refer to them by position, and only the first sheet entry is kept, to match worksheet
    // 0 in ReadXlsFirstSheet.
    while (pos >= 0) {
        pos = record(pos, type, d, size);
        if (pos < 0 || type == 0x000A)
            break;
        if (type == 0x00E0 && size >= 4)
            x.XfFormat.append(int(Le16(d + 2)));
        else if (type == 0x041E && size >= 5)
            x.Codes.insert(int(Le16(d)), BiffChars(d + 5, size - 5, Le16(d + 2), d[4] & 1));
        else if (type == 0x0085 && size >= 4 && sheetAt < 0)
            sheetAt = Le32(d);
    }
    if (sheetAt < 0 || record(sheetAt, type, d, size) < 0 || type != 0x0809)
        return x;
    pos = sheetAt;
    BiffCell* pendingString = nullptr;
    while (pos >= 0) {
        pos = record(pos, type, d, size);
        // The loop stops only once the limit is exceeded; that surplus is how ReadXlsFirstSheet
        // recognises an oversized sheet and raises.
        if (pos < 0 || type == 0x000A || qint64(x.Cells.size()) > kMaxSheetCells)
            break;
        if (type == 0x0207 && pendingString && size >= 3) {
            pendingString->Value = BiffChars(d + 3, size - 3, Le16(d), d[2] & 1);
            pendingString = nullptr;
            continue;
        }
        pendingString = nullptr;
        // The sizes are tested before a field is read. Plain number and text cells are skipped, as
        // freexl delivers them.
        if ((type != 0x0006 || size < 20) && (type != 0x0205 || size < 8))
            continue;
        BiffCell c{int(Le16(d)), int(Le16(d + 2)), int(Le16(d + 4)), {}};
        if (type == 0x0205) {
            c.Value = d[7] ? QVariant(BiffErrorText(uchar(d[6]))) : QVariant(d[6] != 0);
        } else if (Le16(d + 12) != 0xFFFF) {
            // A formula's result fills bytes 6 to 13. They form a double unless the last two are
            // FFFF; then byte 6 tells the kind of result, and byte 8 holds the boolean or error
            // code.
            const quint64 bits = qFromLittleEndian<quint64>(d + 6);
            double v = 0;
            std::memcpy(&v, &bits, 8);
            c.Value = v;
        } else if (d[6] == 0x01) {
            c.Value = QVariant(d[8] != 0);
        } else if (d[6] == 0x02) {
            c.Value = QVariant(BiffErrorText(uchar(d[8])));
        } else {
            // An empty string is still a valid QVariant, so a formula without text counts as a
            // filled cell.
            c.Value = QVariant(QString()); // the text follows in a STRING record
        }
        x.Cells.push_back(std::move(c));
        // The pointer into the vector holds only until the next record, which clears it before
        // another push_back could move the cells.
        if (type == 0x0006 && Le16(d + 12) == 0xFFFF && d[6] == 0x00)
            pendingString = &x.Cells.back();
    }
    return x;
}

} // namespace

// Any compound document passes, not only workbooks. A file that cannot be opened or has fewer than
// eight bytes gives false.
bool LooksLikeXls(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return f.read(8) == QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
}

XlsxSheet ReadXlsFirstSheet(const QString& path)
{
    const QFileInfo file(path);
    if (!file.isFile())
        throw EXlsError(QStringLiteral("Cannot open \"%1\": the file does not exist.").arg(path));
    if (file.size() > kMaxPartBytes)
        throw EXlsError(QStringLiteral("\"%1\" is too large to read (%2 bytes, at most %3).")
                            .arg(path)
                            .arg(file.size())
                            .arg(kMaxPartBytes));
    XlsHandle xls;
    const int rc = freexl_open(QFile::encodeName(path).constData(), xls.Out());
    if (rc != FREEXL_OK) {
        if (rc == FREEXL_FILE_NOT_FOUND)
            throw EXlsError(QStringLiteral("Cannot open \"%1\": the file cannot be read.").arg(path));
        if (rc == FREEXL_INSUFFICIENT_MEMORY)
            throw EXlsError(QStringLiteral("\"%1\": the workbook is too large to read.").arg(path));
        // Testing the signature after freexl has failed tells a foreign file from a damaged
        // workbook.
        if (!LooksLikeXls(path))
            throw EXlsError(QStringLiteral("\"%1\" is not an XLS workbook: it is not a compound document.").arg(path));
        if (rc == FREEXL_BIFF_WORKBOOK_NOT_FOUND)
            throw EXlsError(QStringLiteral("\"%1\" is not an XLS workbook: it has no workbook stream.").arg(path));
        throw EXlsError(QStringLiteral("\"%1\" is damaged: %2.").arg(path, XlsErrorReason(rc)));
    }
    unsigned int info = 0;
    if (freexl_get_info(xls.Get(), FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED)
        throw EXlsError(QStringLiteral("\"%1\" is protected by a password and cannot be read.").arg(path));
    if (freexl_get_info(xls.Get(), FREEXL_BIFF_SHEET_COUNT, &info) != FREEXL_OK || info == 0)
        throw EXlsError(QStringLiteral("\"%1\" holds no worksheet.").arg(path));
    // freexl takes dimensions and cells from the active worksheet, so this must come before both.
    if (freexl_select_active_worksheet(xls.Get(), 0) != FREEXL_OK)
        throw EXlsError(QStringLiteral("\"%1\" holds no worksheet.").arg(path));

    XlsxSheet sheet;
    const char* name = nullptr;
    if (freexl_get_worksheet_name(xls.Get(), 0, &name) == FREEXL_OK && name)
        sheet.Name = QString::fromUtf8(name);
    unsigned int rows = 0;
    unsigned short cols = 0;
    if (freexl_worksheet_dimensions(xls.Get(), &rows, &cols) != FREEXL_OK)
        throw EXlsError(QStringLiteral("\"%1\" is damaged: the first worksheet has no dimensions.").arg(path));

    BiffExtras extras;
    {
        QFile f(path);
        // Failing to open the file here is no error: extras stay empty. The size test above bounds
        // what readAll loads.
        if (f.open(QIODevice::ReadOnly))
            extras = ReadBiffExtras(WorkbookStreamOf(f.readAll()));
    }
    if (qint64(extras.Cells.size()) > kMaxSheetCells)
        throw EXlsError(QStringLiteral("\"%1\": the first worksheet holds too many cells to read (more than %2).")
                            .arg(path)
                            .arg(kMaxSheetCells));

    // The declared dimensions count formatted blanks too; the matrix ends at
    // the last value, as with the XLSX reader.
    int maxRow = -1, maxCol = -1;
    for (const BiffCell& c : extras.Cells)
        if (c.Value.isValid()) {
            maxRow = std::max(maxRow, c.Row);
            maxCol = std::max(maxCol, c.Col);
        }
    FreeXL_CellValue v;
    for (unsigned int r = 0; r < rows; ++r)
        for (unsigned short c = 0; c < cols; ++c)
            if (freexl_get_cell_value(xls.Get(), r, c, &v) == FREEXL_OK && v.type != FREEXL_CELL_NULL) {
                maxRow = std::max(maxRow, int(r));
                maxCol = std::max(maxCol, int(c));
            }
    // Indices count from zero: a last value in row 4, column 2 gives 5 x 3. Without values both
    // are -1 and the matrix is 0 x 0.
    sheet.RowCount = maxRow + 1;
    sheet.ColCount = maxCol + 1;
    if (qint64(sheet.RowCount) * sheet.ColCount > kMaxSheetCells)
        throw EXlsError(QStringLiteral("\"%1\": the first worksheet is too large to read (%2 rows x %3 columns).")
                            .arg(path)
                            .arg(sheet.RowCount)
                            .arg(sheet.ColCount));
    sheet.Cells = QVector<QVector<QVariant>>(sheet.RowCount, QVector<QVariant>(sheet.ColCount));
    sheet.NumFmt = QVector<QVector<int>>(sheet.RowCount, QVector<int>(sheet.ColCount, 0));
    for (int r = 0; r < sheet.RowCount; ++r)
        for (int c = 0; c < sheet.ColCount; ++c)
            if (freexl_get_cell_value(xls.Get(), unsigned(r), (unsigned short)(c), &v) == FREEXL_OK)
                sheet.Cells[r][c] = XlsCellValue(v, sheet.NumFmt[r][c]);
    // Runs after the library's values so that these replace them. A date formula keeps its bare
    // serial number, and the format found through Xf marks it as a date; an index outside the list
    // falls back to format 0.
    for (BiffCell& c : extras.Cells) {
        if (!c.Value.isValid() || c.Row >= sheet.RowCount || c.Col >= sheet.ColCount)
            continue;
        sheet.Cells[c.Row][c.Col] = std::move(c.Value);
        sheet.NumFmt[c.Row][c.Col] = c.Xf >= 0 && c.Xf < extras.XfFormat.size() ? extras.XfFormat.at(c.Xf) : 0;
    }
    sheet.NumFmtCodes = extras.Codes;
    return sheet;
}

} // namespace office
