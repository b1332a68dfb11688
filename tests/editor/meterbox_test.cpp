// The meter box that holds Life Energy and Power with their bars: the text kept within 0 to 48,
// and the bar's position for any value.

#include "FakeBoxSet.h"
#include "MeterBox.h"

#include <doctest/doctest.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A bar that records what it is shown, in the same log as the box's handler.
class LoggingBar final : public zorvak::MeterBar {
public:
    explicit LoggingBar(std::vector<std::string>& log)
        : m_log(log)
    {
    }
    void setMeterPosition(int position) override
    {
        std::ostringstream text;
        text << "bar " << zorvak::meterValueAt(position);
        m_log.push_back(text.str());
    }

private:
    std::vector<std::string>& m_log;
};

} // namespace

TEST_CASE("a meter box's rewrite runs its handler again, nested, before it goes on")
{
    std::vector<std::string> events;
    FakeBox box;
    LoggingBar bar(events);
    zorvak::MeterBox meter(box, bar);
    box.onChange = [&] {
        events.push_back("enter " + box.text());
        meter.changed();
    };

    box.type("-3");
    // The nested run for "0" finishes before the outer run reads the box again.
    CHECK(events == std::vector<std::string>{"enter -3", "enter 0", "bar 0", "bar 0"});

    events.clear();
    box.type("480");
    CHECK(events == std::vector<std::string>{"enter 480", "enter 48", "bar 48", "bar 48"});

    events.clear();
    box.type("47.6");
    CHECK(events == std::vector<std::string>{"enter 47.6", "bar 47.6"});
}

TEST_CASE("the bar's position holds any value within 0 to 48, in thousandths")
{
    const struct {
        float value;
        int position;
    } cases[] = {
        {0.0F, 0},
        {5.0F, 5000},
        {47.6F, 47600},
        {48.0F, 48000},
        {0.0004F, 0},
        {0.0006F, 1},
        {48.5F, 48000},
        {1e30F, 48000},
        {-3.0F, 0},
        {std::numeric_limits<float>::infinity(), 48000},
        {-std::numeric_limits<float>::infinity(), 0},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) {
        CAPTURE(c.value);
        CHECK(zorvak::meterPositionOf(c.value) == c.position);
    }
    CHECK(zorvak::meterValueAt(47600) == 47.6F);
}
