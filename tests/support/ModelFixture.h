#pragma once

#include "editor/EditorModel.h"
#include "support/OpenDialogDouble.h"
#include "support/RecordingView.h"
#include "support/SeamFile.h"
#include "support/SimulatedDisk.h"
#include "support/StateFixture.h"

#include <doctest/doctest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// The editor model as its suites drive it.

inline constexpr const char* firstPath = "/states/Zorvak.zs1";
inline constexpr const char* secondPath = "/states/Zorvak.zs2";
inline constexpr const char* shortPath = "/states/Short.zst";

inline SimulatedDisk::Bytes stateBytes(const zorvak::FieldBytes& fields, std::size_t size = 7000)
{
    const std::string state = makeState(fields, size);
    return {state.begin(), state.end()};
}

// The model over a view that records and a simulated disk holding two states and one too
// short. The Open dialog answers from a queue (none left cancels), the question from another
// (none left is No); every message and question is recorded, and `whileAsked` runs while the
// question is open.
struct ModelFixture : OpenDialogDouble {
    ModelFixture()
    {
        disk.create(firstPath, stateBytes(sampleFieldBytes()));
        disk.create(secondPath, stateBytes(sampleFieldBytes()));
        disk.create(shortPath, stateBytes(sampleFieldBytes(), 100));
        view.model = &model;
        model.refreshSaveEnabled();
    }

    void load(const std::string& path)
    {
        answers.push_back(path);
        model.commandChosen(zorvak::Command::Load);
    }
    void save() { model.commandChosen(zorvak::Command::Save); }
    void type(std::size_t field, const std::string& text) { view.type(field, text); }
    std::string shown(std::size_t field) const { return view.texts[field]; }
    zorvak::FieldBytes onDisk(const std::string& path) const
    {
        const SimulatedDisk::Bytes bytes = *disk.contents(path);
        return fieldBytesOf(std::string(bytes.begin(), bytes.end()));
    }
    // The emulator saves these fields' bytes in place.
    void emulatorSaves(const std::string& path,
                       const std::vector<std::pair<std::size_t, std::uint8_t>>& bytes)
    {
        std::vector<std::pair<std::uint64_t, std::uint8_t>> placed;
        for (const auto& [field, byte] : bytes)
            placed.emplace_back(zorvak::fields[field].offset, byte);
        REQUIRE(disk.otherWrites(path, placed));
    }
    // The `nth` call of this kind from now on fails, with `error`.
    void failAt(SeamFile::Call call, int nth,
                zorvak::FileError error = zorvak::FileError::DiskError)
    {
        file.before = [this, call, nth, error, seen = 0](const SeamFile::CallRecord& made) mutable {
            if (made.call == call && seen++ == nth)
                file.failThisCall(error);
        };
    }
    int calls(SeamFile::Call call) const { return file.count(call); }

    SimulatedDisk disk{SimulatedDisk::Rule::Posix};
    SeamFile file{disk};
    RecordingView view;
    std::vector<zorvak::Message> messages;
    std::vector<zorvak::Question> asked;
    std::vector<bool> yesAnswers;
    std::function<void()> whileOpenDialog;
    std::function<void()> whileAsked;
    zorvak::EditorModel model{
        view,
        file,
        {[this](const zorvak::FileQuestion& question) {
             if (whileOpenDialog)
                 whileOpenDialog();
             return answer(question);
         },
         [this](const zorvak::Message& message) { messages.push_back(message); },
         [this](const zorvak::Question& question) {
             asked.push_back(question);
             if (whileAsked)
                 whileAsked();
             const bool yes = !yesAnswers.empty() && yesAnswers.front();
             if (!yesAnswers.empty())
                 yesAnswers.erase(yesAnswers.begin());
             return yes;
         }}};
};

// The first state loaded, and the record of the load cleared.
struct LoadedFixture : ModelFixture {
    LoadedFixture()
    {
        load(firstPath);
        REQUIRE(messages.empty());
        view.events.clear();
    }
};
