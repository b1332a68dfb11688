// Checks the text rules on any text: what they must always hold, not only that they do not
// crash. The input is copied to a buffer of exactly its size, so AddressSanitizer stops any
// reading past the end of the text.

#include "Process.h"
#include "TextBox.h"
#include "TextRules.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

namespace {

void require(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "property broken: %s\n", what);
        std::abort();
    }
}

bool isPlainDecimal(std::string_view text)
{
    if (text.empty() || text.size() > 3)
        return false;
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

std::string withoutBlanks(std::string_view text)
{
    std::string kept;
    for (char c : text) {
        if (c != ' ' && c != '\t' && c != '\n')
            kept.push_back(c);
    }
    return kept;
}

bool sameNumber(double a, double b)
{
    return a == b && std::signbit(a) == std::signbit(b);
}

// A box with no window: each rewrite runs the meter handler again, nested, as the window's does.
class MeterBox final : public zorvak::TextBox {
public:
    explicit MeterBox(std::string text)
        : m_text(std::move(text))
    {
    }
    std::string text() const override { return m_text; }
    void setText(const std::string& text) override
    {
        m_text = text;
        require(++m_depth <= 2, "a rewrite nests more than one level");
        zorvak::Process::LimitBox(*this, 48);
        --m_depth;
    }

private:
    std::string m_text;
    int m_depth = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto buffer = std::make_unique<char[]>(size);
    if (size > 0)
        std::memcpy(buffer.get(), data, size);
    const std::string_view text(buffer.get(), size);

    const double number = zorvak::leadingNumber(text);
    require(!std::isnan(number), "a text reads as NaN");
    require(sameNumber(number, zorvak::leadingNumber(withoutBlanks(text))),
            "blanks, tabs or line feeds change the reading");

    const auto byte = zorvak::textToByte(text);
    const double rounded = zorvak::roundHalfToEven(number);
    if (byte) {
        require(rounded >= 0.0 && rounded <= 255.0 && *byte == rounded,
                "a byte that is not the rounded reading");
    } else {
        require(!(rounded >= 0.0 && rounded <= 255.0), "an in-range reading refused as a byte");
    }
    if (isPlainDecimal(text)) {
        const int value = std::atoi(std::string(text).c_str());
        if (value <= 255)
            require(byte && *byte == value, "a plain integer from 0 to 255 is not its own byte");
    }

    require(zorvak::textToBarValue(text) == static_cast<float>(number),
            "the bar value differs from the reading");

    MeterBox box{std::string(text)};
    zorvak::Process::LimitBox(box, 48);
    const double held = zorvak::leadingNumber(box.text());
    require(held >= 0.0 && held <= 48.0, "a meter box left outside 0 to 48");
    return 0;
}
