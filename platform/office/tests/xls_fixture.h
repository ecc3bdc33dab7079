/*
 * Collects sheets and cells in memory and turns them into bytes only on saving, in two stages:
 * WorkbookStream lays out the records, then CompoundDocument wraps them in sectors. Values that
 * are known only later, such as the start of each sheet, are first written as zeros and filled in
 * afterwards. Cells are written in the order they were added, without sorting or checking, so a
 * test decides exactly what the reader meets.
 */
#pragma once
// Writes small BIFF8 .xls workbooks for the tests: a compound document with a
// Workbook stream of globals (code page, date mode, one custom date format,
// the cell formats below, the sheet list, the shared strings) and one
// substream per sheet with its dimensions and cells. No library writes .xls,
// so the tests make their own.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <vector>

namespace xlstest {

// Cell formats (XF records) every workbook carries, by index.
enum Xf { General = 0, Date = 1, DateTime = 2, Time = 3, CustomDate = 4 };

// Saving changes nothing in the object, so Password and Mini count as they stand at the time of
// Save, and a workbook can be saved again with other settings.
class BiffWorkbook {
public:
    struct Sheet {
        QString Name;
        // A DimRows of 0 or more switches both values to the declared ones, so they have to be set
        // together.
        int DimRows = -1, DimCols = -1; // declared dimensions; -1: from the cells
        struct Cell {
            // Selects the record to write and the field that feeds it: String for Text and
            // FormulaText, neither for Blank, Value for the rest.
            enum Kind { Number, Integer, Text, Boolean, Error, Blank, FormulaNumber, FormulaText, FormulaBoolean, FormulaError } What;
            int Row, Col, Xf;
            // Holds the number, 1 or 0 for a boolean, or the error code.
            double Value;
            QString String;
        };
        std::vector<Cell> Cells;

        Sheet& Number(int row, int col, double v, int xf = General) { return Add({Cell::Number, row, col, xf, v, {}}); }
        // Stored as an RK value, as Excel stores whole numbers.
        Sheet& Integer(int row, int col, int v, int xf = General) { return Add({Cell::Integer, row, col, xf, double(v), {}}); }
        Sheet& Text(int row, int col, const QString& s) { return Add({Cell::Text, row, col, General, 0, s}); }
        Sheet& Boolean(int row, int col, bool b) { return Add({Cell::Boolean, row, col, General, b ? 1.0 : 0.0, {}}); }
        Sheet& Blank(int row, int col, int xf = General) { return Add({Cell::Blank, row, col, xf, 0, {}}); }
        // An error value such as 0x07 (#DIV/0!).
        Sheet& Error(int row, int col, int code) { return Add({Cell::Error, row, col, General, double(code), {}}); }
        // Formulas (always "=10") with the result Excel keeps beside them.
        Sheet& FormulaNumber(int row, int col, double v, int xf = General)
        {
            return Add({Cell::FormulaNumber, row, col, xf, v, {}});
        }
        Sheet& FormulaText(int row, int col, const QString& s) { return Add({Cell::FormulaText, row, col, General, 0, s}); }
        Sheet& FormulaBoolean(int row, int col, bool b)
        {
            return Add({Cell::FormulaBoolean, row, col, General, b ? 1.0 : 0.0, {}});
        }
        Sheet& FormulaError(int row, int col, int code) { return Add({Cell::FormulaError, row, col, General, double(code), {}}); }

    private:
        // Returns the sheet, so that calls can be chained.
        Sheet& Add(Cell c)
        {
            Cells.push_back(std::move(c));
            return *this;
        }
    };

    // The record only announces a password; the records after it are still written in plain form.
    bool Password = false; // writes a FILEPASS record
    bool Mini = false;     // the stream in the mini stream, as small files have it

    // The reference points into a vector, so a later AddSheet may invalidate it; fill one sheet
    // before adding the next.
    Sheet& AddSheet(const QString& name)
    {
        FSheets.push_back(Sheet{});
        FSheets.back().Name = name;
        return FSheets.back();
    }

    bool Save(const QString& path) const
    {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write(CompoundDocument(WorkbookStream(), Mini)) >= 0;
    }

    QByteArray WorkbookStream() const
    {
        // Equal texts share one entry: "a", "b", "a" become 0, 1, 0. The loop below enters all
        // texts before the table is written, so the later calls for the cells only look up.
        std::vector<QString> strings;
        const auto stringIndex = [&strings](const QString& s) {
            const auto it = std::find(strings.begin(), strings.end(), s);
            if (it != strings.end())
                return quint32(it - strings.begin());
            strings.push_back(s);
            return quint32(strings.size() - 1);
        };
        for (const Sheet& sh : FSheets)
            for (const Sheet::Cell& c : sh.Cells)
                if (c.What == Sheet::Cell::Text)
                    stringIndex(c.String);

        QByteArray out;
        Record(out, 0x0809, Bof(0x0005));
        if (Password)
            Record(out, 0x002F, U16(0) + U16(0x1234) + U16(0x5678));
        Record(out, 0x0042, U16(1200)); // code page: UTF-16
        Record(out, 0x0022, U16(0));    // 1900 date system
        const QByteArray code = "yyyy-mm-dd";
        Record(out, 0x041E, U16(164) + U16(quint16(code.size())) + QByteArray(1, '\0') + code);
        // The order must match enum Xf, as a cell refers to its format by position in this list:
        // Time is 3 and gets format 21.
        for (const quint16 fmt : {0, 14, 22, 21, 164})
            Record(out, 0x00E0, U16(0) + U16(fmt) + QByteArray(16, '\0'));
        std::vector<qsizetype> plyPos;
        for (const Sheet& sh : FSheets) {
            // Position of the sheet's stream offset, just past the 4-byte record header. It is
            // filled in once the start of the sheet is known.
            plyPos.push_back(out.size() + 4);
            // The name is stored with one byte per character and a one-byte length, so it must be
            // Latin-1 and at most 255 characters long.
            const QByteArray name = sh.Name.toLatin1();
            Record(out, 0x0085, U32(0) + QByteArray(2, '\0') + QByteArray(1, char(name.size())) + QByteArray(1, '\0') + name);
        }
        QByteArray sst = U32(quint32(strings.size())) + U32(quint32(strings.size()));
        for (const QString& s : strings) {
            // One character above 0xFF switches the whole string to two bytes per character, which
            // the flag byte announces. "ab" takes 2 + 1 + 2 = 5 bytes, or 7 if it were wide.
            const bool wide = std::any_of(s.begin(), s.end(), [](QChar ch) { return ch.unicode() > 0xFF; });
            sst += U16(quint16(s.size())) + QByteArray(1, wide ? '\1' : '\0');
            if (wide)
                for (QChar ch : s)
                    sst += U16(ch.unicode());
            else
                sst += s.toLatin1();
        }
        Record(out, 0x00FC, sst);
        Record(out, 0x000A, {});

        for (std::size_t i = 0; i < FSheets.size(); ++i) {
            const Sheet& sh = FSheets[i];
            // The sheet's first record is written next, so the current size is its offset in the
            // stream.
            qToLittleEndian(quint32(out.size()), out.data() + plyPos[i]);
            Record(out, 0x0809, Bof(0x0010));
            int rows = 0, cols = 0;
            for (const Sheet::Cell& c : sh.Cells) {
                rows = std::max(rows, c.Row + 1);
                cols = std::max(cols, c.Col + 1);
            }
            // Declared dimensions replace the computed ones even when they contradict the cells,
            // so a test can check how the reader copes.
            if (sh.DimRows >= 0) {
                rows = sh.DimRows;
                cols = sh.DimCols;
            }
            // The limits are the last used row and column plus one: a cell at row 2, column 2
            // gives 3 and 3.
            Record(out, 0x0200, U32(0) + U32(quint32(rows)) + U16(0) + U16(quint16(cols)) + U16(0));
            for (const Sheet::Cell& c : sh.Cells) {
                const QByteArray at = U16(quint16(c.Row)) + U16(quint16(c.Col)) + U16(quint16(c.Xf));
                switch (c.What) {
                case Sheet::Cell::Number: {
                    QByteArray d(8, '\0');
                    quint64 bits = 0;
                    // Copies the bits of the double unchanged, so that they can be stored as
                    // little-endian on any host.
                    std::memcpy(&bits, &c.Value, 8);
                    qToLittleEndian(bits, d.data());
                    Record(out, 0x0203, at + d);
                    break;
                }
                case Sheet::Cell::Integer:
                    // The low two bits of an RK value are flags, 0x02 marking an integer, and the
                    // number sits in the 30 bits above: 5 becomes 5 * 4 + 2 = 22. The value must
                    // therefore fit in 30 signed bits.
                    Record(out, 0x027E, at + U32(quint32(qint32(c.Value) << 2) | 0x02));
                    break;
                case Sheet::Cell::Text:
                    Record(out, 0x00FD, at + U32(stringIndex(c.String)));
                    break;
                case Sheet::Cell::Boolean:
                    // Booleans and errors share one record type; the last byte tells them apart, 0
                    // for a boolean and 1 for an error.
                    Record(out, 0x0205, at + QByteArray(1, c.Value != 0 ? '\1' : '\0') + QByteArray(1, '\0'));
                    break;
                case Sheet::Cell::Error:
                    Record(out, 0x0205, at + QByteArray(1, char(int(c.Value))) + QByteArray(1, '\1'));
                    break;
                case Sheet::Cell::FormulaNumber:
                case Sheet::Cell::FormulaText:
                case Sheet::Cell::FormulaBoolean:
                case Sheet::Cell::FormulaError: {
                    QByteArray result(8, '\0');
                    if (c.What == Sheet::Cell::FormulaNumber) {
                        quint64 bits = 0;
                        std::memcpy(&bits, &c.Value, 8);
                        qToLittleEndian(bits, result.data());
                    } else {
                        // A result that is no number is marked by 0xFF in the last two bytes. Byte
                        // 0 then gives the kind, 0 text, 1 boolean, 2 error, and byte 2 the value.
                        result[0] = c.What == Sheet::Cell::FormulaText ? 0 : c.What == Sheet::Cell::FormulaBoolean ? 1 : 2;
                        result[2] = char(int(c.Value));
                        result[6] = result[7] = '\xFF';
                    }
                    const QByteArray tokens = QByteArray::fromHex("1E0A00"); // the integer 10
                    Record(out, 0x0006, at + result + U16(0) + U32(0) + U16(quint16(tokens.size())) + tokens);
                    if (c.What == Sheet::Cell::FormulaText) {
                        // The formula record has no room for the text, which follows in a record
                        // of its own directly behind it. The length counts characters, not bytes.
                        QByteArray text = U16(quint16(c.String.size())) + QByteArray(1, '\1');
                        for (QChar ch : c.String)
                            text += U16(ch.unicode());
                        Record(out, 0x0207, text);
                    }
                    break;
                }
                case Sheet::Cell::Blank:
                    Record(out, 0x0201, at);
                    break;
                }
            }
            Record(out, 0x000A, {});
        }
        return out;
    }

    // The stream as the only one of a version-3 compound document (512-byte
    // sectors): the stream, padded to the 4096-byte cutoff, or (mini) the
    // stream in 64-byte sectors of the mini stream with its allocation table;
    // then one directory sector and the allocation table.
    static QByteArray CompoundDocument(QByteArray stream, bool mini = false)
    {
        static constexpr quint32 kEnd = 0xFFFFFFFE, kFree = 0xFFFFFFFF, kFatSect = 0xFFFFFFFD;
        // A size below 4096 sends a reader to the mini stream, so an ordinary stream is recorded
        // with at least that size. With mini the true size is kept and has to be below 4096.
        const quint32 streamBytes = quint32(mini ? stream.size() : std::max<qsizetype>(stream.size(), 4096));
        QByteArray miniFat;
        if (mini) {
            // Rounds up: 1000 bytes need 16 mini sectors, 1024 bytes.
            const quint32 miniSectors = quint32((stream.size() + 63) / 64);
            stream.append(QByteArray(qsizetype(miniSectors) * 64 - stream.size(), '\0'));
            // Four bytes per mini sector, rounded up to whole sectors; entries left at 0xFF bytes
            // read as free.
            miniFat = QByteArray(qsizetype((miniSectors * 4 + 511) / 512) * 512, '\xFF');
            for (quint32 s = 0; s < miniSectors; ++s)
                qToLittleEndian(s + 1 < miniSectors ? s + 1 : kEnd, miniFat.data() + 4 * s);
        }
        const quint32 containerBytes = quint32(stream.size());
        // Fills the last sector: 5000 bytes become 5120, so k is 10, while 1000 bytes without mini
        // become 4096 and k is 8.
        stream.append(QByteArray(((std::max<qsizetype>(stream.size(), streamBytes) + 511) / 512) * 512 - stream.size(), '\0'));
        const quint32 k = quint32(stream.size() / 512);
        const quint32 m = quint32(miniFat.size() / 512);
        stream += miniFat;
        const quint32 dirSector = k + m;
        // The table has 128 entries per sector and must also cover the directory and itself. With
        // k + m = 127 one sector is too few, as 127 + 1 + 1 = 129, so it takes two.
        quint32 fatSectors = 1;
        while ((dirSector + 1 + fatSectors) > fatSectors * 128)
            ++fatSectors;

        QByteArray header(512, '\0');
        std::memcpy(header.data(), "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
        const auto put16 = [&header](int at, quint16 v) { qToLittleEndian(v, header.data() + at); };
        const auto put32 = [&header](int at, quint32 v) { qToLittleEndian(v, header.data() + at); };
        put16(24, 0x003E);
        put16(26, 3);
        put16(28, 0xFFFE);
        // Sector sizes are powers of two: 9 stands for 512 bytes, the 6 below for mini sectors of
        // 64.
        put16(30, 9);
        put16(32, 6);
        put32(44, fatSectors);
        put32(48, dirSector);
        put32(56, 4096);
        put32(60, m ? k : kEnd);
        put32(64, m);
        put32(68, kEnd);
        // The header lists at most 109 table sectors and no further list is written, which limits
        // the file to 109 * 128 sectors, about 7 MB.
        for (int i = 0; i < 109; ++i)
            put32(76 + 4 * i, quint32(i) < fatSectors ? dirSector + 1 + quint32(i) : kFree);

        // Four entries of 128 bytes fill the directory sector.
        QByteArray dir(512, '\0');
        const auto entry = [&dir](int index, const QString& name, char type, quint32 child, quint32 start, quint32 bytes) {
            char* e = dir.data() + 128 * index;
            for (int i = 0; i < name.size(); ++i)
                qToLittleEndian(quint16(name[i].unicode()), e + 2 * i);
            // The length is in bytes and includes the terminating null: "Workbook" gives 18.
            qToLittleEndian(quint16(2 * (name.size() + 1)), e + 64);
            e[66] = type;
            e[67] = 1; // black
            qToLittleEndian(kFree, e + 68);
            qToLittleEndian(kFree, e + 72);
            qToLittleEndian(child, e + 76);
            qToLittleEndian(start, e + 116);
            qToLittleEndian(bytes, e + 120);
        };
        // With mini the root entry holds the start and size of the mini stream, and the start 0 of
        // the entry below then counts in mini sectors.
        entry(0, QStringLiteral("Root Entry"), 5, 1, mini ? 0 : kEnd, mini ? containerBytes : 0);
        entry(1, QStringLiteral("Workbook"), 2, kFree, 0, streamBytes);
        // Links of unused entries must say "none"; a 0 would point to the root entry.
        for (int i = 2; i < 4; ++i) {
            char* e = dir.data() + 128 * i;
            qToLittleEndian(kFree, e + 68);
            qToLittleEndian(kFree, e + 72);
            qToLittleEndian(kFree, e + 76);
        }

        QByteArray fat(int(fatSectors * 512), '\xFF');
        // Each entry names the next sector of its chain: with k = 3 the entries are 1, 2 and the
        // end mark.
        for (quint32 s = 0; s < k; ++s)
            qToLittleEndian(s + 1 < k ? s + 1 : kEnd, fat.data() + 4 * s);
        for (quint32 s = k; s < k + m; ++s)
            qToLittleEndian(s + 1 < k + m ? s + 1 : kEnd, fat.data() + 4 * s);
        qToLittleEndian(kEnd, fat.data() + 4 * dirSector);
        for (quint32 f = 0; f < fatSectors; ++f)
            qToLittleEndian(kFatSect, fat.data() + 4 * (dirSector + 1 + f));
        // This order has to match the sector numbers used above. The header is not counted, so
        // sector 0 starts at byte 512.
        return header + stream + dir + fat;
    }

private:
    static QByteArray U16(quint16 v)
    {
        QByteArray b(2, '\0');
        qToLittleEndian(v, b.data());
        return b;
    }
    static QByteArray U32(quint32 v)
    {
        QByteArray b(4, '\0');
        qToLittleEndian(v, b.data());
        return b;
    }
    static QByteArray Bof(quint16 type)
    {
        return U16(0x0600) + U16(type) + U16(0x0DBB) + U16(0x07CC) + U32(0) + U32(6);
    }
    static void Record(QByteArray& out, quint16 type, const QByteArray& data)
    {
        // The length field has 16 bits and long data is not split over several records, so the
        // data, including the whole string table, must fit into one.
        out += U16(type) + U16(quint16(data.size())) + data;
    }

    std::vector<Sheet> FSheets;
};

} // namespace xlstest
