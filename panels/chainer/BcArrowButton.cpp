/*
 * Makes a "<"/">" pair whose press rotates the chainer's steps through the editor. Index 0 (left)
 * or 1 (right) is passed as the direction.
 */
#include "panels/chainer/BcArrowButton.h"
#include "editor/Qoktr2FreeAudioProcessorEditor.h"

BcArrowButton::BcArrowButton()
    : BcButtonPair ("<", ">",
                    "Step Rotate :  '<' = rotates step values left,  '>' = rotates step values right ")
{
    onPress = [this] (int direction)
    {
        // Outside an editor, the press does nothing.
        if (auto* editor = findParentComponentOfClass<Qoktr2FreeAudioProcessorEditor>())
            editor->rotateChainerSteps (direction);
    };
}
