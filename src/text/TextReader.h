#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Blanks are the white space of C's "C" locale: space, tab, line feed, vertical tab, form feed
// and carriage return, so a file edited on Windows or with tabs reads like the game's own.
bool IsBlank(char c);

enum class Decimal {
    Read,       // a number within the bounds
    OutOfRange, // a number, but beyond a bound: the value is that bound
    NotANumber, // no digit where the number should start: the value is 0
    End,        // nothing but blanks left: the value is untouched
};

// Reads a text from its start: lines, words and decimals, each after the blanks before it.
class TextReader {
  public:
    explicit TextReader(std::string_view text) : mText(text) {}

    // The next line without its line end; false when the text is used up.
    bool NextLine(std::string_view& line);

    // The next word, across line ends; false when only blanks are left.
    bool NextWord(std::string_view& word);

    // The decimal at the next non-blank byte: an optional sign and any number of digits. The
    // reading stops at the first byte that is not a digit, which the next read begins with.
    Decimal NextDecimal(long long low, long long high, long long& value);

    // Everything up to and including the next line end.
    void SkipLine();

    bool OnlyBlanksLeft() const;

  private:
    void SkipBlanks();

    std::string_view mText;
    std::size_t mAt = 0;
};

// A whole word that is a decimal from low to high, sign allowed.
bool ReadDecimalWord(std::string_view word, int low, int high, int& value);

// A whole word of exactly `digits` hexadecimal digits, either case (at most 16).
bool ReadHexWord(std::string_view word, std::size_t digits, std::uint64_t& value);
