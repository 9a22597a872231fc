/*
 * Makes an "R"/"C" pair for the chainer. "R" passes false and "C" passes true to the editor's
 * randomiseChainerBlocks.
 */
#include "panels/chainer/BcRcButton.h"
#include "editor/Qoktr2FreeAudioProcessorEditor.h"

BcRcButton::BcRcButton()
    : BcButtonPair ("R", "C",
                    "Randomize/Clear Button :  'R' = randomize step values, 'C' = clear step values ")
{
    onPress = [this] (int button)
    {
        if (auto* editor = findParentComponentOfClass<Qoktr2FreeAudioProcessorEditor>())
            editor->randomiseChainerBlocks (button == 1);
    };
}
