/*
 * Tests clamping a box's text to the range 0 to 48, and how a meter box behaves when that clamp
 * rewrites the text. Each test types into a fake box whose change handler runs the code under
 * test. The first test checks each input's final text and how many times code set the whole text.
 * The second test logs handler entries and bar updates in one list, which shows that a rewrite
 * runs the handler again before the outer run continues.
 */
#include "FakeBoxSet.h"
#include "MeterBox.h"
#include "Process.h"

#include <doctest/doctest.h>

#include <sstream>
#include <string>
#include <vector>

using zorvak::Process;

TEST_CASE("LimitBox holds a box within 0 to 48, rewriting only the whole text")
{
    const struct {
        const char* name;
        std::string typed;
        std::string expected;
        int rewrites;
    } cases[] = {
        {"48 stays", "48", "48", 0},
        {"49", "49", "48", 1},
        {"48.01", "48.01", "48", 1},
        {"100", "100", "48", 1},
        {"1e9", "1e9", "48", 1},
        {"&H31 reads as 49", "&H31", "48", 1},
        {"1e999", "1e999", "48", 1},
        {"-1", "-1", "0", 1},
        {"-0.2", "-0.2", "0", 1},
        {"minus blank five", " - 5", "0", 1},
        {"-1e999", "-1e999", "0", 1},
        {"47.9 stays", "47.9", "47.9", 0},
        {"0 stays", "0", "0", 0},
        {"lone minus stays", "-", "-", 0},
        {"empty stays", "", "", 0},
        {"abc stays", "abc", "abc", 0},
        {"12abc stays", "12abc", "12abc", 0},
        {"60abc is rewritten whole", "60abc", "48", 1},
    };
    for (const auto& c : cases) {
        INFO(c.name);
        FakeBox box;
        // The handler also fires for LimitBox's own rewrite. That nested run sees text that is
        // already in range and sets nothing, so there is one recorded set per rewrite.
        box.onChange = [&box] { Process::LimitBox(box, 48); };
        box.type(c.typed);
        CHECK(box.text() == c.expected);
        // given collects the texts set on the box other than by typing, so its size is the number
        // of rewrites.
        CHECK(int(box.given.size()) == c.rewrites);
    }
}

namespace {

// A bar that records what it is shown, in the same log as the box's handler.
class LoggingBar final : public zorvak::MeterBar {
public:
    explicit LoggingBar(std::vector<std::string>& log)
        : m_log(log)
    {
    }
    void setMeterValue(float value) override
    {
        std::ostringstream text;
        text << "bar " << value;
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

    // For -3, the meter rewrites the box to 0, which re-enters the handler and shows 0 on the bar.
    // Then the outer run shows 0 again, which is why there are two bar entries.
    box.type("-3");
    // The nested run for "0" finishes before the outer run reads the box again.
    CHECK(events == std::vector<std::string>{"enter -3", "enter 0", "bar 0", "bar 0"});

    events.clear();
    box.type("480");
    CHECK(events == std::vector<std::string>{"enter 480", "enter 48", "bar 48", "bar 48"});

    events.clear();
    box.type("47.6");
    // 47.6 is already in range, so there is no rewrite, one handler entry and one bar update.
    CHECK(events == std::vector<std::string>{"enter 47.6", "bar 47.6"});
}
