#pragma once

#include "editor/EditorModel.h"
#include "statefile/StateAccess.h"
#include "support/RecordingView.h"
#include "support/SeamFile.h"
#include "support/SimulatedDisk.h"
#include "support/SimulationChecker.h"
#include "support/SimulationStep.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Where a run starts: the fields of the state the emulator plays, and of another state.
struct SimulationStart {
    const char* name;
    zorvak::FieldBytes state;
    zorvak::FieldBytes other;
};
const std::vector<SimulationStart>& simulationStarts();

// One run of the editor model over a simulated disk: the steps in order, each checked by a
// SimulationChecker, then one last Save with nothing in its way. Nothing in it is random: the
// same steps give the same run.
class Simulation {
public:
    Simulation(SimulatedDisk::Rule rule, const SimulationStart& start);
    Simulation(const Simulation&) = delete;
    Simulation& operator=(const Simulation&) = delete;

    // The first promise broken, or nothing.
    std::optional<std::string> run(const std::vector<Step>& steps, bool settle = true);

    // For each step that ran now: the number of its first file call on the disk, and how many
    // file calls and dialogs it made, counted as its scheduled steps count them.
    struct StepCalls {
        int first = 0;
        int calls = 0;
        int dialogs = 0;
    };
    const std::vector<StepCalls>& stepCalls() const { return m_stepCalls; }
    const SeamFile& file() const { return m_file; }
    int windowHits() const { return m_checker.windowHits(); }

    // Where an emulator step moves bytes of the state, in ascending order: its fields, and the
    // other bytes of the span and outside it that it moves; nothing for a step that moves none
    // in place.
    static std::vector<std::uint64_t> offsetsMovedBy(const Step& step);

    static constexpr const char* statePath = "/zorvak/Zorvak.zst";
    static constexpr const char* otherPath = "/zorvak/Zorvak.zs1";
    static constexpr const char* shortPath = "/zorvak/Short.zs2";
    static constexpr const char* missingPath = "/zorvak/Gone.zs3";

private:
    void perform(const Step& step);
    void choose(zorvak::Command command);
    void fire(StepTime time, int at, std::uint64_t offset = 0);
    // The emulator's save of `step`: the calls that write the state as it holds it.
    std::vector<SimulatedDisk::OtherCall> callsOf(const Step& step) const;
    SimulatedDisk::Bytes savedState(const Step& step) const;
    std::vector<std::pair<std::uint64_t, std::uint8_t>> bytesOf(const Step& step) const;
    std::string pathOf(LoadChoice choice) const;
    void settleRun();

    std::string askFileName(const zorvak::FileQuestion& question);
    void showMessage(const zorvak::Message& message);
    bool askYesNo(const zorvak::Question& question);
    // Runs the steps scheduled in the dialog now open.
    void inDialog();

    SimulatedDisk m_disk;
    SeamFile m_file{m_disk};
    RecordingView m_view;
    SimulationChecker m_checker;
    zorvak::EditorModel m_model;

    std::vector<Step> m_scheduled;
    std::vector<bool> m_fired;
    int m_firstCall = 0;
    int m_dialogs = 0;
    int m_dialogDepth = 0;
    std::vector<bool> m_answeredYes; // for each dialog open, innermost last
    std::vector<LoadChoice> m_loadChoices;
    bool m_settling = false;
    std::optional<SimulatedDisk::Bytes> m_renameUnderWay; // a save by renaming, not yet renamed
    bool m_letGoAsked = false; // the window let go of the watch, and may not have watched since
    std::vector<StepCalls> m_stepCalls;
};
