/*
 * Spreads one promise over many hooks, each checking the rule that hook can see. Commands run only
 * in turn, never after the window closes or under another's dialog. File calls come only while the
 * window is open, and opens use the right path. Writes stay within fields and happen only while
 * every box holds a byte, and a Done Save either wrote or had nothing edited. refusalShown and
 * caretGiven share state: the first records the refused boxes and awaits the caret, the second
 * consumes it, and stepEnded fails if the caret never came.
 */
#include "support/promises/RulesHold.h"

#include "support/HandWorked.h"

#include <algorithm>

using namespace handworked;

void RulesHold::commandStarting(const std::string& what)
{
    // The window check comes first, so a command after closing is reported for that even if a
    // dialog is also counted.
    if (run.windowClosed)
        run.fail("invariant 6: " + what + " after the window closed");
    else if (run.dialogDepth > 0)
        run.fail("invariant 6: a command started while a dialog of another was open (" + what +
                 ")");
}

void RulesHold::commandOutOfTurn(const std::string& what)
{
    run.fail("invariant 6: the command chosen next did not run next (" + what + ")");
}

void RulesHold::fileCalled(const Record&)
{
    if (run.windowClosed)
        run.fail("invariant 6: a file call after the window closed");
}

void RulesHold::opened(const std::string& path)
{
    // A Save is checked against run.now.save.path, and a Load against run.now.path.
    if (run.running(Activity::Save) && path != run.now.save.path)
        run.fail("invariant 6: a save opened " + path + ", not " + run.now.save.path +
                 ", whose Load last succeeded before it started");
    if (run.running(Activity::Load) && path != run.now.path)
        run.fail("invariant 6: a Load opened " + path + ", not the file chosen, " + run.now.path);
}

void RulesHold::writeMade(const OpenAccount&, const Record& write)
{
    // At any write every box, edited or not, must hold a byte.
    for (std::size_t i = 0; i < zorvak::fieldCount; ++i) {
        if (!byteOf(run.fields[i].text)) {
            run.fail("invariant 6: a write while the box of " + nameOf(i) + " holds \"" +
                     run.fields[i].text + "\", which is not a byte");
            return;
        }
    }
    for (std::size_t k = 0; k < write.data.size(); ++k) {
        if (!fieldAt(write.offset + k)) {
            run.fail("invariant 6: a byte outside the seventeen fields written, at " +
                     std::to_string(write.offset + k));
            return;
        }
    }
}

void RulesHold::loadEnded(const RunningAccount& load)
{
    if (load.failed && !load.warned)
        run.fail("invariant 6: a Load that failed said nothing");
}

void RulesHold::saveEnded(const SaveAccount& save, bool done)
{
    if (!done)
        return;
    // Finds the open that carries the Save's writes, if there is one.
    const auto writing =
        std::find_if(save.opens.begin(), save.opens.end(), [](const OpenAccount& o) {
            return o.access == SeamFile::Access::ReadWrite && !o.writes.empty();
        });
    // A Done Save that wrote nothing is allowed only when no box is edited.
    if (writing == save.opens.end()) {
        for (std::size_t i = 0; i < zorvak::fieldCount; ++i) {
            if (run.fields[i].edited()) {
                run.fail("invariant 6: a Save reported Done, yet " + nameOf(i) + " is still \"" +
                         run.fields[i].text + "\", the person's, and not written");
                return;
            }
        }
        return;
    }
    // A lengthening is a failure only under the simulated disk's Windows rule.
    if (writing->lengthened && run.disk.rule() == SimulatedDisk::Rule::Windows)
        run.fail("invariant 6: a Save reported Done, yet it lengthened the state");
}

void RulesHold::questionShown(const zorvak::Question&, const SaveAccount* save, const OpenAccount*)
{
    // Questions that no Save explains are not judged here.
    if (!save)
        return;
    for (std::size_t i = 0; i < zorvak::fieldCount; ++i) {
        if (run.fields[i].edited() && !byteOf(run.fields[i].text)) {
            run.fail("invariant 6: a question while the box of " + nameOf(i) + " holds no byte");
            return;
        }
    }
}

void RulesHold::refusalShown()
{
    // Each refusal replaces the previous list.
    m_refusedBoxes.clear();
    for (std::size_t i = 0; i < zorvak::fieldCount; ++i) {
        if (!byteOf(run.fields[i].text))
            m_refusedBoxes.push_back(i);
    }
    if (m_refusedBoxes.empty())
        run.fail("invariant 6: a Save refused a value while every box holds a byte");
    // Set even when the list is empty, so a later caret is still judged against it.
    m_caretAwaited = true;
}

void RulesHold::caretGiven(std::size_t field)
{
    // Carets given outside a refusal are not judged, and only the first caret after a refusal is.
    if (!m_caretAwaited)
        return;
    m_caretAwaited = false;
    if (std::find(m_refusedBoxes.begin(), m_refusedBoxes.end(), field) == m_refusedBoxes.end())
        run.fail("invariant 6: a refused Save gave the caret to " + nameOf(field) +
                 ", whose box held a byte when it refused");
}

void RulesHold::windowClosing()
{
    if (run.dialogDepth > 0)
        run.fail("invariant 6: the window closed while a dialog was open");
}

void RulesHold::commandNeverRan()
{
    run.fail("invariant 6: a command was chosen and never ran");
}

void RulesHold::stepEnded()
{
    // Exit must have closed the window by the end of the step that chose it.
    if (run.exitChosen && !run.windowClosed)
        run.fail("invariant 6: Exit was chosen, and the window is still open");
    if (m_caretAwaited)
        run.fail("invariant 6: a refused Save gave no box the caret");
}

void RulesHold::boxesShown(const char* when)
{
    for (std::size_t i = 0; i < zorvak::fieldCount; ++i) {
        const FieldAccount& account = run.fields[i];
        // Each meter's bar must equal barOf its account's text, which need not be the text shown.
        if (meterField(i) && run.view.meters[i] != barOf(account.text)) {
            run.fail(std::string("invariant 6: ") + when + ", the bar of " + nameOf(i) + " is at " +
                     std::to_string(run.view.meters[i]) + " for \"" + account.text + "\"");
            return;
        }
    }
}
