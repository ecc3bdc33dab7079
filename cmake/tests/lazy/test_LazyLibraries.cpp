// The libraries the program loads at their first call: nothing of them is
// loaded before it, and the stubs hand arguments and results through intact
// (C functions, a C++ class's members, a returned class object).
#include <QCoreApplication>
#include <QPrinter>
#include <QPrinterInfo>
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sqlite3.h>

#include <dlfcn.h>
#include <string>

namespace lazylibs {

// RTLD_NOLOAD makes dlopen return a handle only when the library is already in the process, so
// asking the question does not load it.
bool Loaded(const char* ASoname)
{
    void* h = dlopen(ASoname, RTLD_LAZY | RTLD_NOLOAD);
    // A successful dlopen raises the library's reference count even with RTLD_NOLOAD; closing the
    // handle restores it.
    if (h)
        dlclose(h);
    return h != nullptr;
}

} // namespace lazylibs

using lazylibs::Loaded;

// First in the file: the libraries are not loaded yet.
TEST(LazyLibraries, NoneIsLoadedBeforeItsFirstCall)
{
#ifdef ORVO_LAZY
    // Holds only while no earlier test has called into these libraries. GoogleTest runs the tests
    // of a suite in the order they are defined, so shuffling or moving this one would break it.
    EXPECT_FALSE(Loaded("libsqlite3.so.0"));
    EXPECT_FALSE(Loaded("libcrypto.so.3"));
#ifdef ORVO_LAZY_CXX
    EXPECT_FALSE(Loaded("libQt6PrintSupport.so.6"));
#endif
#else
    GTEST_SKIP() << "built with the libraries linked as usual";
#endif
}

TEST(LazyLibraries, TheDatabaseEngineAnswersThroughItsStubs)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    // Covers text and integer arguments and results: "ab" joined with 'x' gives "abx", and 21 * 2
    // gives 42.
    ASSERT_EQ(sqlite3_prepare_v2(db, "select ?1 || 'x', ?2 * 2", -1, &st, nullptr), SQLITE_OK);
    sqlite3_bind_text(st, 1, "ab", -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(st, 2, 21);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_value_text(sqlite3_column_value(st, 0))), "abx");
    EXPECT_EQ(sqlite3_column_int64(st, 1), 42);
    sqlite3_finalize(st);
    // The failing prepare sets st to null, so there is no second statement to finalize.
    EXPECT_EQ(sqlite3_prepare_v2(db, "select x from nowhere", -1, &st, nullptr), SQLITE_ERROR);
    EXPECT_STREQ(sqlite3_errmsg(db), "no such table: nowhere");
    sqlite3_close_v2(db);
    EXPECT_TRUE(Loaded("libsqlite3.so.0"));
}

TEST(LazyLibraries, TheCipherLibraryAnswersThroughItsStubs)
{
    // PBKDF2-HMAC-SHA256 ("password", "salt", 1 round), the standard's first vector.
    unsigned char key[32];
    ASSERT_EQ(PKCS5_PBKDF2_HMAC("password", 8, reinterpret_cast<const unsigned char*>("salt"), 4, 1, EVP_sha256(),
                                sizeof key, key),
              1);
    std::string hex;
    for (unsigned char c : key) {
        static const char digits[] = "0123456789abcdef";
        // The high four bits come first, so the byte 0x12 adds '1' and then '2'.
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    EXPECT_EQ(hex, "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b");
    unsigned char random[16] = {};
    // Only the success code is checked, as the bytes themselves cannot be predicted.
    EXPECT_EQ(RAND_bytes(random, sizeof random), 1);
    EXPECT_TRUE(Loaded("libcrypto.so.3"));
}

TEST(LazyLibraries, PrintingAnswersThroughItsStubs)
{
    // QCoreApplication keeps references to argc and argv, so both must outlive app.
    int argc = 1;
    char name[] = "orvo_lazy_tests";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    {
        QPrinter printer(QPrinter::HighResolution);
        // The .pdf ending switches the printer to PDF output, which the format check relies on.
        // Nothing is painted, so the path is never written to.
        printer.setOutputFileName(QStringLiteral("/nonexistent/lazy.pdf"));
        EXPECT_EQ(printer.outputFileName(), QStringLiteral("/nonexistent/lazy.pdf"));
        EXPECT_EQ(printer.outputFormat(), QPrinter::PdfFormat);
        printer.setCopyCount(3);
        EXPECT_EQ(printer.copyCount(), 3);
        printer.setCollateCopies(false);
        EXPECT_FALSE(printer.collateCopies());
        printer.setCollateCopies(true);
        EXPECT_TRUE(printer.collateCopies());
        // printerInfo returns a class object by value, the case where a stub must also pass on the
        // hidden result address.
        EXPECT_TRUE(QPrinterInfo::printerInfo(QStringLiteral("no such printer here")).isNull());
    }
    EXPECT_TRUE(Loaded("libQt6PrintSupport.so.6"));
}
