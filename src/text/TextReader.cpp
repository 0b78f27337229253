/*
 * Reads text through a position that only moves forward, without copying: the lines and words
 * handed out are views into the caller's text and are valid only as long as it is. Lines, words
 * and decimals can be mixed, since each read starts where the last one stopped. The two functions
 * for whole words are stricter and accept a word only when all of it is the number.
 */
#include "TextReader.h"

#include <algorithm>

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

int HexDigit(char c) {
    if (IsDigit(c)) {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Past every bound a caller can ask for, so that a longer run of digits stays out of range
// without overflowing.
constexpr unsigned long long SATURATED = 1ull << 62;

} // namespace

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

void TextReader::SkipBlanks() {
    while (mAt < mText.size() && IsBlank(mText[mAt])) {
        ++mAt;
    }
}

bool TextReader::NextLine(std::string_view& line) {
    if (mAt >= mText.size()) {
        return false;
    }
    // A last line without a line feed runs to the end of the text. A "\r" before the line feed
    // stays in the line.
    const std::size_t end = std::min(mText.find('\n', mAt), mText.size());
    line = mText.substr(mAt, end - mAt);
    // After such a last line this is one past the size, which is why the check above uses >= and
    // OnlyBlanksLeft limits the position before using it.
    mAt = end + 1;
    return true;
}

bool TextReader::NextWord(std::string_view& word) {
    SkipBlanks();
    const std::size_t start = mAt;
    while (mAt < mText.size() && !IsBlank(mText[mAt])) {
        ++mAt;
    }
    word = mText.substr(start, mAt - start);
    return !word.empty();
}

Decimal TextReader::NextDecimal(long long low, long long high, long long& value) {
    SkipBlanks();
    if (mAt >= mText.size()) {
        return Decimal::End;
    }
    // The sign is used up even when no digit follows it.
    const bool negative = mText[mAt] == '-';
    if (negative || mText[mAt] == '+') {
        ++mAt;
    }
    const std::size_t digits = mAt;
    unsigned long long magnitude = 0;
    for (; mAt < mText.size() && IsDigit(mText[mAt]); ++mAt) {
        const unsigned digit = static_cast<unsigned>(mText[mAt] - '0');
        // Once another digit could pass the limit, the value sticks at SATURATED, and further
        // digits are still consumed. 2^62 fits a long long with either sign, so the conversion
        // below cannot overflow.
        magnitude =
            magnitude > SATURATED / 10 ? SATURATED : std::min(magnitude * 10 + digit, SATURATED);
    }
    if (mAt == digits) {
        value = 0;
        return Decimal::NotANumber;
    }
    const long long number =
        negative ? -static_cast<long long>(magnitude) : static_cast<long long>(magnitude);
    // With bounds 1 to 4, "5" gives 4 and OutOfRange, while "3" comes back unchanged as Read.
    value = std::clamp(number, low, high);
    return value == number ? Decimal::Read : Decimal::OutOfRange;
}

void TextReader::SkipLine() {
    const std::size_t end = mText.find('\n', mAt);
    mAt = end == std::string_view::npos ? mText.size() : end + 1;
}

bool TextReader::OnlyBlanksLeft() const {
    return std::all_of(mText.begin() + static_cast<std::ptrdiff_t>(std::min(mAt, mText.size())),
                       mText.end(), IsBlank);
}

bool ReadDecimalWord(std::string_view word, int low, int high, int& value) {
    TextReader reader(word);
    long long number = 0;
    // NextDecimal skips leading blanks and OnlyBlanksLeft allows trailing ones, so " 2" and "2 "
    // have to be turned away first. "2x" fails at the last test, where the x is left over.
    if (std::any_of(word.begin(), word.end(), IsBlank) ||
        reader.NextDecimal(low, high, number) != Decimal::Read || !reader.OnlyBlanksLeft()) {
        return false;
    }
    value = static_cast<int>(number);
    return true;
}

bool ReadHexWord(std::string_view word, std::size_t digits, std::uint64_t& value) {
    // Everything is checked before value is written, so a rejected word leaves it as it was.
    if (word.size() != digits || digits > 16 ||
        !std::all_of(word.begin(), word.end(), [](char c) { return HexDigit(c) >= 0; })) {
        return false;
    }
    value = 0;
    for (const char c : word) {
        // Each digit moves the earlier ones up four bits: "a1" is 10, then 10 * 16 + 1 = 161.
        // Sixteen digits fill the 64 bits exactly.
        value = value << 4 | static_cast<std::uint64_t>(HexDigit(c));
    }
    return true;
}
