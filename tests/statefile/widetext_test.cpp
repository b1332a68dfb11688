/*
 * Checks the conversions between UTF-8 and UTF-16 for names and shown text. toUtf8 and toUtf16
 * must undo each other, carrying an unpaired surrogate as its own three-byte sequence, while
 * toUtf16 refuses any other malformed UTF-8. toUtf16Shown never refuses and puts U+FFFD where
 * bytes do not decode.
 */
#include "statefile/WideText.h"

#include <doctest/doctest.h>

#include <string>

using namespace zorvak;

TEST_CASE("UTF-16 names survive the way to UTF-8 and back, unpaired surrogates included")
{
    const struct {
        const char* name;
        std::u16string utf16;
        std::string utf8;
    } cases[] = {
        {"empty", u"", ""},
        {"ASCII", u"C:\\Games\\zorvak.zs1", "C:\\Games\\zorvak.zs1"},
        {"Latin letters", u"\u00fc\u00df", "\xc3\xbc\xc3\x9f"},
        {"Japanese", u"\u65e5\u672c", "\xe6\x97\xa5\xe6\x9c\xac"},
        {"beyond the first plane", u"\U0001F3AE", "\xf0\x9f\x8e\xae"},
        {"lone high surrogate", std::u16string{u'a', char16_t(0xD83C), u'b'},
         "a\xed\xa0\xbc"
         "b"},
        {"lone low surrogate at the end", std::u16string{u'a', char16_t(0xDFAE)}, "a\xed\xbe\xae"},
        {"low before high", std::u16string{char16_t(0xDC00), char16_t(0xD800)},
         "\xed\xb0\x80\xed\xa0\x80"},
    };
    // Each case runs both ways, so a name must come back as the same code units it started as.
    for (const auto& c : cases) {
        INFO(std::string(c.name));
        CHECK(toUtf8(c.utf16) == c.utf8);
        const auto back = toUtf16(c.utf8);
        REQUIRE(back.has_value());
        CHECK(*back == c.utf16);
    }
}

TEST_CASE("text that is not UTF-8 is refused, never turned into some other name")
{
    // Surrogate halves written as two separate three-byte sequences are refused even where they
    // would form a pair, so each UTF-16 name has exactly one UTF-8 spelling.
    const struct {
        const char* name;
        std::string utf8;
    } cases[] = {
        {"stray continuation byte", "a\x80"},
        {"truncated sequence", "\xe6\x97"},
        {"bad continuation", "\xc3\x28"},
        {"overlong slash", "\xc0\xaf"},
        {"overlong three bytes", "\xe0\x80\xaf"},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80"},
        {"invalid lead byte", "\xff"},
        {"surrogate pair in two three-byte forms", "\xed\xa0\xbc\xed\xbe\xae"},
    };
    for (const auto& c : cases) {
        INFO(std::string(c.name));
        CHECK(!toUtf16(c.utf8).has_value());
    }
}

TEST_CASE("a text shown to a person shows U+FFFD for each byte that is not UTF-8")
{
    // Each byte that begins no valid sequence becomes one U+FFFD, so a truncated three-byte start
    // followed by x gives two replacements and then x. A lone surrogate carried in three bytes
    // still comes through as that surrogate.
    const struct {
        const char* name;
        std::string utf8;
        std::u16string shown;
    } cases[] = {
        {"a Latin-1 e acute", "caf\xe9", u"caf\uFFFD"},
        {"a truncated sequence",
         "\xe6\x97"
         "x",
         u"\uFFFD\uFFFDx"},
        {"an overlong slash", "\xc0\xaf", u"\uFFFD\uFFFD"},
        {"valid text, unchanged", "Zorvak \xe6\x97\xa5", u"Zorvak \u65E5"},
        {"a lone surrogate carried in three bytes", "\xed\xa0\x80", u"\xD800"},
    };
    for (const auto& c : cases) {
        INFO(std::string(c.name));
        CHECK(toUtf16Shown(c.utf8) == c.shown);
    }
#ifdef _WIN32
    // On Windows the same, and a name that does not convert is refused.
    CHECK(toWideText("caf\xe9") == L"caf\uFFFD");
    // toWideName gives nothing where toWideText replaces, so a name that does not convert never
    // becomes a different name.
    CHECK(!toWideName("caf\xe9").has_value());
    CHECK(toWideName("caf\xc3\xa9") == std::wstring(L"caf\u00E9"));
#endif
}
