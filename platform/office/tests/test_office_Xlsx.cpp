/*
 * Checks the XLSX reader by writing files to a temporary directory, reading them back with
 * ReadXlsxFirstSheet and comparing the sheet, or the message of the exception, with what is
 * expected. Ordinary workbooks come from libxlsxwriter; odd, damaged and oversized ones are put
 * together from XML text with libzip through the fixture's helpers. Both libraries finish their
 * file only on closing, so a package must be closed before it is read. The last two tests need no
 * file and run tables of inputs through the cell reference parser and the date format check.
 */
#include "platform/office/office_Xlsx.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <cstring>
#include <gtest/gtest.h>
#include <xlsxwriter.h>
#include <zip.h>

using office::ReadXlsxFirstSheet;

namespace {

// GoogleTest builds a new fixture for each test, so every test has its own directory and file
// names cannot clash between tests. The directory and its files go when the fixture is destroyed.
class XlsxTest : public ::testing::Test {
protected:
    // Only joins the path and creates nothing, which the missing-file case relies on.
    QString PathOf(const char* name) const { return FDir.filePath(QString::fromLatin1(name)); }

    // A package from hand-written parts, for constructs the writer library
    // never produces.
    QString WritePackage(const char* name, const std::vector<std::pair<const char*, QByteArray>>& parts,
                         bool stored = false)
    {
        const QString path = PathOf(name);
        int err = 0;
        // ZIP_TRUNCATE drops the content of an existing file, so a package holds just the parts
        // given here.
        zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &err);
        EXPECT_NE(z, nullptr);
        for (const auto& [part, data] : parts) {
            // libzip reads the buffers only in zip_close, and the final 0 of zip_source_buffer
            // leaves their ownership with the caller. The bytes must therefore stay alive and
            // unchanged until then, which the entry in FKeep ensures.
            FKeep.push_back(data);
            zip_source_t* src = zip_source_buffer(z, FKeep.back().constData(), zip_uint64_t(FKeep.back().size()), 0);
            const zip_int64_t index = zip_file_add(z, part, src, ZIP_FL_ENC_UTF_8);
            EXPECT_GE(index, 0);
            if (stored) {
                // A stored part has equal packed and unpacked sizes, a ratio of 1, so a test can
                // reach other limits without meeting the ratio limit.
                EXPECT_EQ(zip_set_file_compression(z, zip_uint64_t(index), ZIP_CM_STORE, 0), 0);
            }
        }
        // The archive is written here; a failure to read any of the sources shows up as a non-zero
        // result.
        EXPECT_EQ(zip_close(z), 0);
        return path;
    }

    // A workbook whose only sheet part is the given XML.
    QString SheetPackage(const char* name, const QByteArray& sheetXml, bool stored = false)
    {
        // The sheet's r:id is matched with the relationship's Id, and the target is relative to
        // xl/, which leads to kSheetPart. There is no content type list and no root relationship,
        // so the reader has to find xl/workbook.xml without them.
        return WritePackage(
            name, {{"xl/workbook.xml", R"(<workbook xmlns:r="urn:r"><sheets><sheet name="S" r:id="rId1"/></sheets></workbook>)"},
                   {"xl/_rels/workbook.xml.rels",
                    R"(<Relationships><Relationship Id="rId1" Type="x/worksheet" Target="worksheets/sheet1.xml"/></Relationships>)"},
                   {kSheetPart, sheetXml}},
            stored);
    }

    // Unpacked size of the sheet part over its packed size.
    static qint64 PackingRatio(const QString& path)
    {
        // Reads the sizes from the archive itself, because the packed size depends on the
        // compressor. The result goes into an expected message, so it must round as the reader
        // does.
        int err = 0;
        zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &err);
        zip_stat_t st;
        zip_stat_init(&st);
        const bool ok = z && zip_stat(z, kSheetPart, 0, &st) == 0;
        // Discarding closes the archive without writing anything back.
        if (z)
            zip_discard(z);
        // The division rounds down: 5000 bytes packed into 300 give 16. A packed size of 0 counts
        // as 1 to avoid dividing by zero, and -1 reports an archive or part that could not be
        // read.
        return ok ? qint64(st.size / std::max<zip_uint64_t>(st.comp_size, 1)) : -1;
    }

    // SheetPackage writes this part, PackingRatio measures it and the limits test looks for its
    // name in the raw zip directory, so all three must agree.
    static constexpr const char* kSheetPart = "xl/worksheets/sheet1.xml";
    QTemporaryDir FDir;
    // A list does not move its elements when it grows, so buffers handed out earlier stay where
    // they are.
    std::list<QByteArray> FKeep;
};

// Writes one cell of each kind and reads them all back. The used cells span rows 0 to 4 and
// columns 0 to 5, hence a matrix of 5 x 6, although row 2 is never written.
TEST_F(XlsxTest, ReadsValuesTypesAndSparseCellsOfFirstSheet)
{
    const QString path = PathOf("mixed.xlsx");
    lxw_workbook* wb = workbook_new(QFile::encodeName(path).constData());
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Data");
    lxw_worksheet* other = workbook_add_worksheet(wb, "Other");
    lxw_format* dateFmt = workbook_add_format(wb);
    format_set_num_format(dateFmt, "yyyy-mm-dd");
    lxw_format* builtinDate = workbook_add_format(wb);
    // Built-in format 14 is referred to by number alone, with no code in the file, so the reader
    // has to know that it is a date. The custom format above has to be recognised by its code.
    format_set_num_format_index(builtinDate, 14);
    lxw_format* bold = workbook_add_format(wb);
    format_set_bold(bold);
    lxw_format* money = workbook_add_format(wb);
    format_set_num_format(money, "#,##0.00");

    worksheet_write_string(ws, 0, 0, "Name", nullptr);
    worksheet_write_number(ws, 0, 1, 12.5, money);
    worksheet_write_boolean(ws, 0, 2, 1, nullptr);
    // The leap day is serial day 45351, the same number that is written directly into row 1 below
    // with the built-in format.
    lxw_datetime dt = {2024, 2, 29, 0, 0, 0};
    worksheet_write_datetime(ws, 0, 3, &dt, dateFmt);
    // The library does not calculate formulas; the last argument is stored as the result, here
    // 12.5 * 2 = 25, and that is what the reader must return.
    worksheet_write_formula_num(ws, 0, 4, "=B1*2", nullptr, 25);
    worksheet_write_formula_str(ws, 0, 5, "=A1&\"!\"", nullptr, "Name!");
    worksheet_write_number(ws, 1, 3, 45351, builtinDate);
    worksheet_write_boolean(ws, 1, 2, 0, nullptr);
    lxw_rich_string_tuple r1 = {bold, (char*)"Bold "};
    lxw_rich_string_tuple r2 = {nullptr, (char*)"plain"};
    // The null pointer ends the list of runs.
    lxw_rich_string_tuple* runs[] = {&r1, &r2, nullptr};
    worksheet_write_rich_string(ws, 3, 0, runs, nullptr);
    // These characters are escaped in the XML and must come back unescaped.
    worksheet_write_string(ws, 4, 2, "<Tag> & \"q\"", nullptr);
    worksheet_write_blank(ws, 6, 7, bold); // styled but empty: not part of the used range
    // Were this sheet read as well, the size would grow to 11 x 11 and the checks below would
    // fail.
    worksheet_write_string(other, 10, 10, "elsewhere", nullptr);
    // Closing writes the file and frees the workbook with its sheets and formats, so none of those
    // pointers may be used afterwards.
    ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);

    const office::XlsxSheet s = ReadXlsxFirstSheet(path);
    EXPECT_EQ(s.Name, "Data");
    // The sizes are asserted, not just expected, because the lines below index Cells directly.
    ASSERT_EQ(s.RowCount, 5);
    ASSERT_EQ(s.ColCount, 6);
    ASSERT_EQ(s.Cells.size(), 5);
    ASSERT_EQ(s.Cells[0].size(), 6);
    EXPECT_EQ(s.Cells[0][0], QVariant(QStringLiteral("Name")));
    EXPECT_EQ(s.Cells[0][1].typeId(), QMetaType::Double);
    EXPECT_DOUBLE_EQ(s.Cells[0][1].toDouble(), 12.5);
    EXPECT_FALSE(s.IsDate(0, 1));
    EXPECT_EQ(s.Cells[0][2], QVariant(true));
    EXPECT_EQ(s.Cells[1][2], QVariant(false));
    EXPECT_DOUBLE_EQ(s.Cells[0][3].toDouble(), 45351.0); // 2024-02-29 as serial days
    // Numbers below 164 are reserved for built-in formats; custom ones start there.
    EXPECT_GE(s.NumFmt[0][3], 164);
    EXPECT_EQ(s.NumFmtCodes.value(s.NumFmt[0][3]), "yyyy-mm-dd");
    EXPECT_TRUE(s.IsDate(0, 3));
    EXPECT_EQ(s.NumFmt[1][3], 14);
    EXPECT_TRUE(s.IsDate(1, 3));
    EXPECT_DOUBLE_EQ(s.Cells[0][4].toDouble(), 25.0);
    EXPECT_EQ(s.Cells[0][5], QVariant(QStringLiteral("Name!")));
    EXPECT_EQ(s.Cells[3][0], QVariant(QStringLiteral("Bold plain")));
    EXPECT_EQ(s.Cells[4][2], QVariant(QStringLiteral("<Tag> & \"q\"")));
    // Cells that were never written are invalid variants, both in a row that is missing altogether
    // and past the last cell of a shorter row.
    EXPECT_FALSE(s.Cells[2][0].isValid());
    EXPECT_FALSE(s.Cells[4][5].isValid());
    // Value and NumFmtId accept positions outside the matrix and answer with an invalid variant
    // and format 0.
    EXPECT_FALSE(s.Value(6, 7).isValid());
    EXPECT_EQ(s.NumFmtId(99, 99), 0);
}

// Checks that the matrix starts at A1 wherever the first used cell is: a single cell at C3 gives 3
// x 3, and a sheet without cells 0 x 0.
TEST_F(XlsxTest, InlineStringsAndSizesOfSmallSheets)
{
    struct Case {
        const char* name;
        bool constantMemory;
        int cells; // 0: none, 1: one cell at A1, 2: one cell at C3
        int rows, cols;
    } cases[] = {
        {"empty.xlsx", false, 0, 0, 0},
        {"one.xlsx", false, 1, 1, 1},
        {"one-inline.xlsx", true, 1, 1, 1},
        {"offset.xlsx", true, 2, 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = PathOf(c.name);
        lxw_workbook_options opt = {};
        // In constant memory mode the library writes strings into the cells instead of the shared
        // string table, so the same text reaches the reader by another way.
        opt.constant_memory = c.constantMemory ? LXW_TRUE : LXW_FALSE;
        lxw_workbook* wb = workbook_new_opt(QFile::encodeName(path).constData(), &opt);
        // Without a name the library calls the sheet "Sheet1", which is checked below.
        lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
        if (c.cells == 1)
            worksheet_write_string(ws, 0, 0, "only", nullptr);
        else if (c.cells == 2)
            worksheet_write_string(ws, 2, 2, "only", nullptr);
        ASSERT_EQ(workbook_close(wb), LXW_NO_ERROR);

        const office::XlsxSheet s = ReadXlsxFirstSheet(path);
        EXPECT_EQ(s.Name, "Sheet1");
        EXPECT_EQ(s.RowCount, c.rows);
        EXPECT_EQ(s.ColCount, c.cols);
        EXPECT_EQ(s.Cells.size(), c.rows);
        // The used cell is the last one of the matrix. The empty sheet has none, and its indexes
        // would be -1.
        if (c.cells) {
            EXPECT_EQ(s.Value(c.rows - 1, c.cols - 1), QVariant(QStringLiteral("only")));
        }
    }
}

// The parts lie outside the usual xl/ folder, so the reader can reach the sheet only by following
// relationships: from the root to book/main.xml and from there to book/s/one.xml.
TEST_F(XlsxTest, HandWrittenPackageConstructs)
{
    // Chart sheet listed first, absolute targets, cells without references,
    // error values, phonetic runs, a strict-namespace relationship id.
    const QByteArray contentTypes = R"(<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>)";
    const QByteArray rootRels = R"(<?xml version="1.0"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="book/main.xml"/>
</Relationships>)";
    // The relationship prefix is x here, so a reader that looks for the literal attribute name
    // r:id finds nothing.
    const QByteArray workbook = R"(<?xml version="1.0"?>
<workbook xmlns="http://purl.oclc.org/ooxml/spreadsheetml/main" xmlns:x="http://purl.oclc.org/ooxml/officeDocument/relationships">
<sheets><sheet name="Chart" sheetId="2" x:id="rId2"/><sheet name="Imp" sheetId="1" x:id="rId1"/></sheets></workbook>)";
    // A target with a leading slash counts from the package root, others from the folder of the
    // workbook part: c/chart.xml is book/c/chart.xml.
    const QByteArray wbRels = R"(<?xml version="1.0"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://purl.oclc.org/ooxml/officeDocument/relationships/worksheet" Target="/book/s/one.xml"/>
<Relationship Id="rId2" Type="http://purl.oclc.org/ooxml/officeDocument/relationships/chartsheet" Target="c/chart.xml"/>
<Relationship Id="rId3" Type="http://purl.oclc.org/ooxml/officeDocument/relationships/sharedStrings" Target="strings.xml"/>
</Relationships>)";
    // The two runs join to "ab cd", keeping the preserved blank; the phonetic text must not be
    // added.
    const QByteArray strings = R"(<?xml version="1.0"?>
<sst xmlns="http://purl.oclc.org/ooxml/spreadsheetml/main"><si><r><t xml:space="preserve">ab </t></r><r><rPr><b/></rPr><t>cd</t></r><rPh><t>PHON</t></rPh></si></sst>)";
    // A cell without a reference follows the one before it, so the first row fills A1 to C1. In
    // row 3 the cell after B3 is C3, and its index 9 points past a table of one string.
    const QByteArray sheet = R"(<?xml version="1.0"?>
<worksheet xmlns="http://purl.oclc.org/ooxml/spreadsheetml/main"><sheetData>
<row><c t="s"><v>0</v></c><c t="e"><f>1/0</f><v>#DIV/0!</v></c><c><v>7</v></c></row>
<row r="3"><c r="B3" t="inlineStr"><is><r><t>x</t></r><r><t>y</t></r></is></c><c t="s"><v>9</v></c></row>
</sheetData></worksheet>)";
    const QString path = WritePackage("hand.xlsx", {{"[Content_Types].xml", contentTypes},
                                                    {"_rels/.rels", rootRels},
                                                    {"book/main.xml", workbook},
                                                    {"book/_rels/main.xml.rels", wbRels},
                                                    {"book/c/chart.xml", "<chartsheet/>"},
                                                    {"book/strings.xml", strings},
                                                    {"book/s/one.xml", sheet}});
    const office::XlsxSheet s = ReadXlsxFirstSheet(path);
    EXPECT_EQ(s.Name, "Imp");
    ASSERT_EQ(s.RowCount, 3);
    ASSERT_EQ(s.ColCount, 3);
    EXPECT_EQ(s.Value(0, 0), QVariant(QStringLiteral("ab cd")));
    EXPECT_EQ(s.Value(0, 1), QVariant(QStringLiteral("#DIV/0!")));
    EXPECT_EQ(s.Value(0, 2).toDouble(), 7.0);
    EXPECT_EQ(s.Value(2, 1), QVariant(QStringLiteral("xy")));
    EXPECT_FALSE(s.Value(2, 2).isValid()); // shared-string index out of range reads as empty
}

// Covers files that fail at different stages: opening, unzipping, finding the workbook, parsing it
// and sizing the sheet.
TEST_F(XlsxTest, FilesThatAreNoWorkbookRaiseNamingTheFile)
{
    const QString text = PathOf("notes.xlsx");
    {
        // The block closes the file, so its text is on disk before the reader opens it.
        QFile f(text);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("just some text\n");
    }
    const QString noBook = WritePackage("nobook.xlsx", {{"readme.txt", "hello"}});
    // The sheets element is never closed, which makes the XML malformed.
    const QString badXml =
        WritePackage("badxml.xlsx", {{"xl/workbook.xml", "<workbook><sheets><sheet name='a' r:id='x'></workbook>"}});
    // A single cell in the last row and column of the format asks for 1048576 x 16384, about 17
    // billion cells. It has to be refused before a matrix of that size is allocated.
    const QString farCell = WritePackage(
        "far.xlsx",
        {{"xl/workbook.xml",
          R"(<workbook xmlns:r="urn:r"><sheets><sheet name="S" r:id="rId1"/></sheets></workbook>)"},
         {"xl/_rels/workbook.xml.rels",
          R"(<Relationships><Relationship Id="rId1" Type="x/worksheet" Target="worksheets/sheet1.xml"/></Relationships>)"},
         {"xl/worksheets/sheet1.xml", R"(<worksheet><sheetData><row r="1048576"><c r="XFD1048576"><v>1</v></c></row></sheetData></worksheet>)"}});
    const QString missing = PathOf("missing.xlsx");
    struct Case {
        QString path;
        QString message;
    } cases[] = {
        {text, QStringLiteral("\"%1\" is not an XLSX workbook: it is not a zip archive.").arg(text)},
        {noBook, QStringLiteral("\"%1\" is not an XLSX workbook: it has no workbook part.").arg(noBook)},
        {missing, QStringLiteral("Cannot open \"%1\": the file does not exist.").arg(missing)},
        {farCell, QStringLiteral("\"%1\": the first worksheet is too large to read (1048576 rows x 16384 columns).").arg(farCell)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        try {
            ReadXlsxFirstSheet(c.path);
            // Records the failure without leaving the test, so the remaining cases still run.
            ADD_FAILURE() << "no exception";
        } catch (const office::EXlsxError& e) {
            EXPECT_EQ(e.Message(), c.message);
            EXPECT_EQ(e.ClassName(), "EXlsxError");
        }
    }
    try {
        ReadXlsxFirstSheet(badXml);
        ADD_FAILURE() << "no exception";
    } catch (const rtl::Exception& e) {
        // Only the start of the message and the name of the part are compared; the wording between
        // and after them is left open.
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("\"%1\" is damaged: ").arg(badXml))) << e.what();
        EXPECT_TRUE(e.Message().contains("xl/workbook.xml")) << e.what();
    }
}

// Each file is built to break one limit: matrix size, number of cells, packing ratio and unpacked
// size of a part.
TEST_F(XlsxTest, WorkbooksBeyondTheLimitsAreRefusedNamingTheFile)
{
    // One cell in the last column of each of 3,000 rows: 17 KB of file for a
    // matrix of 49 million cells.
    QByteArray sparse = "<worksheet><sheetData>";
    // Row numbers in the file start at 1, so the last row, 3000, is also the row count in the
    // message.
    for (int r = 1; r <= 3000; ++r)
        sparse += "<row r=\"" + QByteArray::number(r) + "\"><c r=\"XFD" + QByteArray::number(r) + "\"><v>1</v></c></row>";
    sparse += "</sheetData></worksheet>";
    // More cells than a sheet may hold, all on A1 (the matrix stays 1 x 1);
    // stored, not packed, so that no ratio stops it first.
    const QString sparsePath = SheetPackage("sparse.xlsx", sparse);
    const QString crowdedPath = SheetPackage("crowded.xlsx",
                                             "<worksheet><sheetData><row r=\"1\">" +
                                                 QByteArray("<c r=\"A1\"><v>1</v></c>").repeated(office::kMaxSheetCells + 1) +
                                                 "</row></sheetData></worksheet>",
                                             true);
    // Two megabytes of blanks pack into a few kilobytes.
    const QString bombPath =
        SheetPackage("bomb.xlsx", "<worksheet>" + QByteArray(2 * 1024 * 1024, ' ') + "<sheetData/></worksheet>");
    // A directory that claims 300 MiB for the sheet part.
    const QString hugePath = SheetPackage("huge.xlsx", "<worksheet><sheetData/></worksheet>");
    {
        // Changes the finished package in place, since libzip records the true sizes.
        QFile f(hugePath);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        QByteArray zip = f.readAll();
        // Each entry of the central directory starts with this signature, and its name follows a
        // fixed part of 46 bytes. The search steps from entry to entry until the name is that of
        // the sheet part.
        qsizetype at = zip.indexOf("PK\x01\x02");
        while (at >= 0 && zip.mid(at + 46, qsizetype(std::strlen(kSheetPart))) != kSheetPart)
            at = zip.indexOf("PK\x01\x02", at + 4);
        ASSERT_GE(at, 0);
        // The unpacked size is a 32-bit little-endian number at offset 24 of the entry. The part
        // itself stays tiny, so only the declared size can cause the refusal.
        qToLittleEndian(quint32(300u * 1024 * 1024), zip.data() + at + 24);
        // readAll left the position at the end; without the seek the changed copy would be
        // appended.
        ASSERT_TRUE(f.seek(0));
        f.write(zip);
    }
    const struct {
        QString path;
        QString message;
    } cases[] = {
        {sparsePath,
         QStringLiteral("\"%1\": the first worksheet is too large to read (3000 rows x 16384 columns).").arg(sparsePath)},
        {crowdedPath,
         QStringLiteral("\"%1\": the first worksheet holds too many cells to read (more than 1000000).").arg(crowdedPath)},
        {bombPath, QStringLiteral("\"%1\": the part xl/worksheets/sheet1.xml unpacks to %2 times its packed size, more "
                                  "than a workbook does; it is not read.")
                       .arg(bombPath)
                       .arg(PackingRatio(bombPath))},
        {hugePath, QStringLiteral("\"%1\": the part xl/worksheets/sheet1.xml is too large to read (314572800 bytes "
                                  "unpacked, at most 268435456).")
                       .arg(hugePath)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        try {
            ReadXlsxFirstSheet(c.path);
            ADD_FAILURE() << "no exception";
        } catch (const office::EXlsxError& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
    }
    // Makes sure that the file really lies beyond the ratio limit.
    EXPECT_GT(PackingRatio(bombPath), office::kMaxPartRatio);
}

// Letters count in base 26 without a zero and results start at 0: AA is 1 * 26 + 1 = 27, so column
// 26. XFD1048576 is the last valid cell; one column or row further is refused, as are row 0 and
// ranges.
TEST(XlsxCellRef, ReferencesToRowAndColumn)
{
    struct Case {
        const char* ref;
        bool ok;
        int row, col;
    } cases[] = {
        {"A1", true, 0, 0},       {"Z9", true, 8, 25},       {"AA10", true, 9, 26},
        {"$B$2", true, 1, 1},     {"xfd1048576", true, 1048575, 16383},
        {"XFE1", false, 0, 0},    {"A1048577", false, 0, 0}, {"A0", false, 0, 0},
        {"1A", false, 0, 0},      {"A", false, 0, 0},        {"", false, 0, 0}, {"A1:B2", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ref);
        // Starting at -1 reveals a success that leaves a result unset, as no expected value is
        // negative.
        int row = -1, col = -1;
        EXPECT_EQ(office::CellRefToRowCol(QString::fromLatin1(c.ref), row, col), c.ok);
        if (c.ok) {
            EXPECT_EQ(row, c.row);
            EXPECT_EQ(col, c.col);
        }
    }
}

// Built-in numbers are judged without a code, custom ones by their code. Letters in quotes or in a
// colour such as [Red] do not make a date, while [h] for elapsed hours does, and a locale prefix
// such as [$-409] does not hide the date letters after it.
TEST(XlsxNumFmt, DateFormatsAreRecognised)
{
    struct Case {
        int id;
        const char* code;
        bool date;
    } cases[] = {
        {0, "", false},          {2, "", false},           {14, "", true},           {22, "", true},
        {164, "yyyy/mm/dd", true}, {165, "[h]:mm", true},  {166, "#,##0.00", false}, {167, "\"day\" 0", false},
        {168, "[Red]0.00", false}, {169, "0.00;[Red]-0.00", false}, {170, "General", false},
        {171, "[$-409]d-mmm-yy", true}, {172, "0_);\\(0\\)", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        EXPECT_EQ(office::IsDateNumFmt(c.id, QString::fromLatin1(c.code)), c.date);
    }
}

} // namespace
