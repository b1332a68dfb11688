// Where the seventeen values stand in a state file. The positions are written out here once
// more, by hand, from the format's table, which counts positions from 1: each offset below,
// counted from 0, is one less. No expectation comes from the code's own field table.

#include "statefile/StateAccess.h"
#include "statefile/StateFile.h"
#include "support/StateFixture.h"
#include "tools/SampleState.h"

#include <doctest/doctest.h>

#include <cstdint>
#include <string>

namespace {

// In the order the fields are read and written, each by its name for scripts.
struct Place {
    const char* key;
    std::uint64_t offset; // the table's position less one
};

const Place places[] = {
    {"remote-ammo-1", 3612}, // "Remote Ammo #1", position 3613, 0x0E1C
    {"remote-ammo-2", 3613}, {"remote-ammo-3", 3614}, {"remote-ammo-4", 3615},
    {"remote-ammo-5", 3616}, {"remote-ammo-6", 3617}, // position 3618
    {"gun-ammo-1", 3657},                             // "Gun Ammo #1", position 3658, 0x0E49
    {"gun-ammo-2", 3658},    {"gun-ammo-3", 3659},    {"gun-ammo-4", 3660},
    {"gun-ammo-5", 3661},    {"gun-ammo-6", 3662}, // position 3663
    {"life-energy", 3636},                         // "Life Energy:", position 3637, 0x0E34
    {"power", 3637},                               // "Power:", position 3638
    {"minutes", 6996},                             // "Minutes:", position 6997, 0x1B54
    {"seconds", 6997},                             // "Sec.:", position 6998
    {"lives", 3648},                               // "Lives:", position 3649, 0x0E40
};

// A state laid out by hand: 7000 bytes of 0xEE, and at each place the value given for it.
std::string handMadeState(int firstValue)
{
    std::string state(7000, '\xEE');
    int value = firstValue;
    for (const Place& place : places)
        state[place.offset] = static_cast<char>(value++);
    return state;
}

} // namespace

TEST_CASE("each value is read from its place, and saved there, and nowhere else")
{
    ScratchFolder folder;
    const auto path = folder / "hand.zs1";
    writeWholeFile(path, handMadeState(10));
    zorvak::StateFile disk;

    const zorvak::ReadOutcome read = zorvak::readState(disk, nameOf(path));
    REQUIRE(read.status == zorvak::ReadOutcome::Status::Done);
    int value = 10;
    std::size_t i = 0;
    for (const Place& place : places) {
        CAPTURE(std::string(place.key));
        CHECK(zorvak::fields[i].key == place.key);
        CHECK(int(read.state.bytes[i++]) == value++);
    }

    zorvak::FieldWrites writes;
    for (i = 0; i < zorvak::fieldCount; ++i)
        writes[i] = static_cast<std::uint8_t>(30 + i);
    const zorvak::SaveOutcome saved =
        zorvak::saveState(disk, nameOf(path), [&](const zorvak::StateSnapshot&) { return writes; });
    REQUIRE(saved.status == zorvak::SaveOutcome::Status::Done);
    CHECK(readWholeFile(path) == handMadeState(30));
}

TEST_CASE("the sample state holds the values it promises, at their places")
{
    // The values the README's table gives for the sample.
    const int promised[] = {3, 5, 2, 8, 1, 4, 120, 45, 30, 12, 60, 9, 40, 32, 12, 34, 3};
    ScratchFolder folder;
    const auto path = folder / "sample.zst";

    const zorvak::SampleWrite first = zorvak::writeSampleState(nameOf(path));

    REQUIRE_MESSAGE(first.written, first.message);
    const std::string written = readWholeFile(path);
    REQUIRE(written.size() == 6998);
    std::size_t i = 0;
    for (const Place& place : places) {
        CAPTURE(std::string(place.key));
        CHECK(static_cast<std::uint8_t>(written[place.offset]) == promised[i++]);
    }
    CHECK(written.rfind("Zorvak Save State Editor sample state: for the editor only", 0) == 0);
    CHECK(static_cast<std::uint8_t>(written[5000]) == 5000 % 256); // a plain count elsewhere

    zorvak::StateFile disk;
    const zorvak::ReadOutcome read = zorvak::readState(disk, nameOf(path));
    REQUIRE(read.status == zorvak::ReadOutcome::Status::Done);
    for (i = 0; i < zorvak::fieldCount; ++i) {
        CAPTURE(i);
        CHECK(int(read.state.bytes[i]) == promised[i]);
    }

    // A second run onto the same name is refused, and leaves the file as it was.
    writeWholeFile(path, handMadeState(10)); // as if it were a real state
    const zorvak::SampleWrite second = zorvak::writeSampleState(nameOf(path));
    CHECK(!second.written);
    CHECK_MESSAGE(second.message.find("exists already") != std::string::npos, second.message);
    CHECK(readWholeFile(path) == handMadeState(10));
}

TEST_CASE("the sample is written only under a name the Open dialog shows")
{
    ScratchFolder folder;
    const struct {
        const char* name;
        bool taken;
    } names[] = {
        // clang-format off
        {"a.zst", true},  {"b.zs1", true},  {"c.zs9", true},  {"D.ZST", true},
        {"e.zs0", false}, {"f.zsa", false}, {"g", false},      {"h.txt", false},
        {"i.zst.txt", false},
        // clang-format on
    };
    for (const auto& n : names) {
        CAPTURE(std::string(n.name));
        const zorvak::SampleWrite result = zorvak::writeSampleState(nameOf(folder / n.name));
        CHECK(result.written == n.taken);
        if (!n.taken)
            CHECK(result.message.find(".zst, or .zs1 to .zs9") != std::string::npos);
    }
}
