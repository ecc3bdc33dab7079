#pragma once
// Text as SQLite hands it over (UTF-8), read without making QStrings: the
// case folding the collation and LIKE share.
#include <QChar>
#include <array>

namespace dbengine {

inline char32_t AsciiFold(char32_t c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }

// AsciiFold of every byte, for the byte-wise match of ASCII text.
constexpr std::array<int, 256> MakeAsciiFoldTable()
{
    std::array<int, 256> t{};
    for (int c = 0; c < 256; ++c)
        t[std::size_t(c)] = c >= 'A' && c <= 'Z' ? c + 32 : c;
    return t;
}
constexpr std::array<int, 256> AsciiFoldTable = MakeAsciiFoldTable();

inline char32_t FoldCodePoint(char32_t c) { return c < 0x80 ? AsciiFold(c) : QChar::toCaseFolded(c); }

// The code point at s[i]; i moves past it. A malformed byte reads as U+FFFD
// and is skipped alone, so any bytes give a definite answer.
inline char32_t Utf8Next(const unsigned char* s, int n, int& i)
{
    const unsigned char c = s[i];
    if (c < 0x80) { ++i; return c; }
    int len;
    char32_t cp, least;
    if ((c & 0xE0) == 0xC0) { len = 2; cp = c & 0x1F; least = 0x80; }
    else if ((c & 0xF0) == 0xE0) { len = 3; cp = c & 0x0F; least = 0x800; }
    else if ((c & 0xF8) == 0xF0) { len = 4; cp = c & 0x07; least = 0x10000; }
    else { ++i; return 0xFFFD; }
    if (len > n - i) { ++i; return 0xFFFD; }
    for (int k = 1; k < len; ++k) {
        const unsigned char cc = s[i + k];
        if ((cc & 0xC0) != 0x80) { ++i; return 0xFFFD; }
        cp = (cp << 6) | (cc & 0x3F);
    }
    if (cp < least || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) { ++i; return 0xFFFD; }
    i += len;
    return cp;
}

inline bool IsAscii(const unsigned char* s, int n)
{
    unsigned char any = 0;
    for (int i = 0; i < n; ++i) any |= s[i];
    return any < 0x80;
}

} // namespace dbengine
