#pragma once

#include "support/promises/Promise.h"

#include <vector>

// 6. The rules hold. The meters read 0 to 48 and their bars agree; a Load that succeeded shows
// every byte, one that failed or was cancelled changes nothing, says so where it failed, and
// keeps Save's file; a Done Save leaves every box showing its byte; no write while a box holds
// no byte; every write goes to the file whose Load last succeeded before the Save started; no
// byte outside the seventeen is written, and no file is created or lengthened unreported; a
// value a Save refuses gives its box the caret; commands run one at a time, and Exit closes the
// window only when the command under way has ended.
class RulesHold final : public Promise {
public:
    using Promise::Promise;

    void commandStarting(const std::string& what) override;
    void commandOutOfTurn(const std::string& what) override;
    void fileCalled(const Record& call) override;
    void opened(const std::string& path) override;
    void writeMade(const OpenAccount& open, const Record& write) override;
    void loadEnded(const RunningAccount& load) override;
    void saveEnded(const SaveAccount& save, bool done) override;
    void questionShown(const zorvak::Question& question, const SaveAccount* save,
                       const OpenAccount* open) override;
    void refusalShown() override;
    void caretGiven(std::size_t field) override;
    void windowClosing() override;
    void commandNeverRan() override;
    void stepEnded() override;
    void boxesShown(const char* when) override;

private:
    bool m_caretAwaited = false; // a refused Save gives a box that is not a byte the caret
    std::vector<std::size_t> m_refusedBoxes; // the boxes that held no byte when it refused
};
