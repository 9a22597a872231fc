/*
 * Places the three block unit panels side by side in equal cells. attach, wheel and scale-name
 * calls are passed on to every block. The panel also lights the step being played. Binding to the
 * editor's block-step value is deferred 300 ms after construction. After that, each change of the
 * value is decoded into a block and a step. The old block's highlight is cleared whenever the
 * playing block changes.
 */
#include "panels/page/SeqBlockViewPanel.h"
#include "panels/QoPanelMath.h"
#include "editor/Qoktr2FreeAudioProcessorEditor.h"

SeqBlockViewPanel::SeqBlockViewPanel()
{
    for (int i = 0; i < numBlocks; ++i)
        addAndMakeVisible (unitPanels.add (new QoKTR2_SeqBlockUnitPanel (i)));

    juce::Component::SafePointer<SeqBlockViewPanel> safeThis (this);
    // A freshly constructed component has no parent, so findParentComponentOfClass would find no
    // editor here; binding waits until the panel is in the hierarchy.
    juce::Timer::callAfterDelay (bindDelayMs, [safeThis]
    {
        if (safeThis != nullptr)
            safeThis->bindBlockStepValue();
    });

    setOpaque (true);
}

SeqBlockViewPanel::~SeqBlockViewPanel()
{
    // Detaches the listener that bindBlockStepValue adds.
    blockStepValue.removeListener (this);
}

void SeqBlockViewPanel::bindBlockStepValue()
{
    if (auto* editor = findParentComponentOfClass<Qoktr2FreeAudioProcessorEditor>())
    {
        blockStepValue.referTo (editor->getBlockStepValue());
        blockStepValue.addListener (this);
    }
}

void SeqBlockViewPanel::attach (juce::AudioProcessorValueTreeState& state)
{
    for (auto* unit : unitPanels)
        unit->attach (state);
}

void SeqBlockViewPanel::setMouseWheelControl (bool on)
{
    for (auto* unit : unitPanels)
        unit->setMouseWheelControl (on);
}

void SeqBlockViewPanel::setScaleNoteNames (const juce::StringArray& names)
{
    for (auto* unit : unitPanels)
        unit->setScaleNoteNames (names);
}

void SeqBlockViewPanel::valueChanged (juce::Value&)
{
    // A disabled panel ignores playback updates and keeps whatever highlight it showed.
    if (! isEnabled())
        return;

    // Tens name the block (1-based), units the step; -10 means stopped.
    const auto v = blockStepValue.toString().getIntValue();
    // Example: v = 23 gives block 1 (the second block) and step 3. The stop value -10 gives block
    // -2 and step 0, which is out of range, so only the clearing below happens.
    const auto block = v / 10 - 1;
    const auto step = v % 10;

    if (block != lastLitBlock)
    {
        // -1 turns off the highlight of the block that was lit before.
        if (juce::isPositiveAndBelow (lastLitBlock, unitPanels.size()))
            unitPanels[lastLitBlock]->setPlayingStep (-1);

        lastLitBlock = block;
    }

    if (juce::isPositiveAndBelow (block, unitPanels.size()))
        unitPanels[block]->setPlayingStep (step);
}

void SeqBlockViewPanel::paint (juce::Graphics& g)
{
    g.fillAll (palette->getColour (0));
}

void SeqBlockViewPanel::resized()
{
    updateLayout();

    for (int i = 0; i < unitPanels.size(); ++i)
        unitPanels[i]->setBounds (i < cells.size() ? cells[i] : juce::Rectangle<int>());
}

void SeqBlockViewPanel::updateLayout()
{
    using M = QoPanelMath;
    const auto w = getWidth();
    localBounds = { 0, 0, w, getHeight() };
    localBoundsF = localBounds.toFloat();

    // Example: at w = 1000 each cell is 332 wide and x starts at 2, so the cells begin at 2, 335
    // and 668, with one-pixel gaps between them.
    const auto cellW = M::max0 (M::mul (w, 0.332f));
    auto x = 1 + M::mul (w - 3 * cellW - 2, 0.5f);

    cells.clearQuick();
    for (int i = 0; i < numBlocks; ++i)
    {
        cells.add ({ x, 0, cellW, getHeight() });
        x += cellW + 1;
    }
}
