/*
 * Builds the top-level panel: a tab component hosting the sequencer page, with a top bar, a
 * mouse-wheel toggle and two logo labels laid over its tab-bar row. The open tab and the wheel
 * setting are read at start-up from the "uistate" child of the parameter tree, and later changes
 * go to the processor through the enclosing editor. updateLayout derives every rectangle as a
 * fraction of the panel size, and resized applies them.
 */
#include "editor/QoKTR2_MainPanel.h"
#include "editor/Qoktr2FreeAudioProcessorEditor.h"
#include "core/Qoktr2FreeAudioProcessor.h"

QoKTR2_MainPanel::QoKTR2_MainPanel (juce::AudioProcessorValueTreeState& state)
{
    addAndMakeVisible (tabs);
    tabs.setLookAndFeel (&tabLook.get());
    tabs.setOutline (0);
    tabLook->setColour (juce::TabbedButtonBar::frontTextColourId, juce::Colour (0xffdddddd));
    tabLook->setColour (juce::TabbedButtonBar::tabTextColourId, juce::Colour (0xff5c5c5c));
    tabLook->setColour (juce::TabbedButtonBar::tabOutlineColourId, juce::Colour (0xff202020));

    seqPanel.attach (state);

    // false: the tab component does not own the page, which is a member of this panel.
    tabs.addTab ("SEQ", palette->getColour (0), &seqPanel, false);

    // The open tab as stored; a stored index that names no tab (another
    // edition's state, a pasted text) opens the first tab and is kept as stored.
    const auto uiState = state.state.getChildWithName ("uistate");
    // A missing property reads as empty text whose integer value is 0, so a fresh state opens the
    // first tab.
    const auto storedTab = uiState.getProperty ("maintab").toString().getIntValue();
    // During construction the panel has no editor parent, so this selection is not written back to
    // the processor.
    tabs.setCurrentTabIndex (juce::isPositiveAndBelow (storedTab, tabs.getNumTabs()) ? storedTab : 0, false);

    addAndMakeVisible (menuPanel);

    addAndMakeVisible (mouseWheelButton);
    mouseWheelButton.setLookAndFeel (&mouseWheelLook.get());
    mouseWheelButton.setButtonText ("Mouse Wheel > Slider Control");
    mouseWheelButton.setClickingTogglesState (true);
    mouseWheelButton.setOpaque (true);
    mouseWheelButton.setColour (juce::TextButton::buttonOnColourId, palette->getColour (10));
    mouseWheelButton.setColour (juce::TextButton::buttonColourId, palette->getColour (1));
    mouseWheelButton.setColour (juce::TextButton::textColourOffId, palette->getColour (13));
    mouseWheelButton.setColour (juce::TextButton::textColourOnId, palette->getColour (1));
    mouseWheelButton.setTooltip ("Mouse Wheel for Step Sliders On/Off  :  if this is active, you can control "
                                 "step slider value with mouse wheel");
    // Clicking has already flipped the toggle when this runs; the new state is stored in the
    // processor and pushed to the sequencer page, and only when an editor is found.
    mouseWheelButton.onClick = [this]
    {
        if (auto* editor = findParentComponentOfClass<Qoktr2FreeAudioProcessorEditor>())
        {
            const auto on = mouseWheelButton.getToggleState();
            editor->audioProcessor.setMouseWheelToSlider (on);
            setMouseWheelControl (on);
        }
    };

    // The stored value is text: any number above zero means on, and a missing or non-numeric value
    // reads as 0, meaning off.
    const auto wheelOn = (float) uiState.getProperty ("mwtoslider").toString().getDoubleValue() > 0.0f;
    mouseWheelButton.setToggleState (wheelOn, juce::dontSendNotification);
    // dontSendNotification keeps onClick from running, so the page is set directly.
    setMouseWheelControl (wheelOn);

    setupLogoLabel (logoLabels[0], "QO-KTR2");
    setupLogoLabel (logoLabels[1], "QO-Plugins");

    setOpaque (true);
}

QoKTR2_MainPanel::~QoKTR2_MainPanel()
{
    for (auto& label : logoLabels)
        label.setLookAndFeel (nullptr);

    mouseWheelButton.setLookAndFeel (nullptr);
    tabs.setLookAndFeel (nullptr);
}

void QoKTR2_MainPanel::setupLogoLabel (juce::Label& label, const juce::String& text)
{
    addAndMakeVisible (label);
    label.setText (text, juce::dontSendNotification);
    label.setLookAndFeel (&logoLook.get());
    label.setEditable (false);
    label.setJustificationType (juce::Justification::centred);
    label.setOpaque (true);
    label.setColour (juce::Label::backgroundColourId, palette->getColour (1));
    label.setColour (juce::Label::textColourId, juce::Colour (0xff505050));
}

void QoKTR2_MainPanel::paint (juce::Graphics& g)
{
    g.fillAll (palette->getColour (1));
}

void QoKTR2_MainPanel::updateLayout()
{
    // Sizes are truncated fractions; e.g. at 1000 x 600 the tab bar is 30 deep and the product
    // logo sits at x 83, y 1, 80 wide and 28 high.
    const auto w = getWidth();
    const auto h = getHeight();
    const auto f = [] (float value, float factor) { return (int) (value * factor); };

    localBounds = { 0, 0, w, h };
    localBoundsF = localBounds.toFloat();

    const auto t = f ((float) h, 0.05f);
    if (t != tabs.getTabBarDepth())
        tabs.setTabBarDepth (t);
    tabs.setOutline (0);
    tabs.repaint();

    productLogoArea = { f ((float) w, 0.083f), 1, juce::jmax (0, f ((float) w, 0.08f)), juce::jmax (0, t - 2) };
    const auto logoW = (float) productLogoArea.getWidth();
    const auto logoH = (float) productLogoArea.getHeight();

    // In the example the top bar starts at 163 + 12 = 175 and ends at 728, with a 5 px inset
    // giving y 6 and height 18; jmax keeps widths at zero when a narrow panel pushes a start past
    // its end.
    const auto x0 = productLogoArea.getRight() + juce::jmax (1, f (logoW, 0.15f));
    const auto menuRight = f ((float) w, 0.728f);
    const auto menuInset = f (logoH, 0.19f);
    menuPanelArea = { x0, productLogoArea.getY() + menuInset, juce::jmax (0, menuRight - x0),
                      juce::jmax (0, productLogoArea.getHeight() - 2 * menuInset) };

    // In the example the wheel button is 150 wide at x 743, with an inset of 8 giving y 8 and
    // height 14.
    const auto m = f ((float) w, 0.15f);
    const auto wheelInset = f ((float) t, 0.28f);
    mouseWheelArea = { menuPanelArea.getRight() + juce::jmax (1, f ((float) m, 0.1f)), wheelInset,
                       juce::jmax (0, m), juce::jmax (0, t - 2 * wheelInset) };

    // In the example the maker logo runs from x 909 to 988, at y 3 and 24 high.
    const auto x1 = mouseWheelArea.getRight() + juce::jmax (2, f (logoW, 0.2f));
    const auto makerRight = w - f (logoW, 0.15f);
    const auto makerInset = f (logoH, 0.1f);
    makerLogoArea = { x1, productLogoArea.getY() + makerInset, juce::jmax (0, makerRight - x1),
                      juce::jmax (0, productLogoArea.getHeight() - 2 * makerInset) };
}

void QoKTR2_MainPanel::resized()
{
    updateLayout();

    menuPanel.setBounds (menuPanelArea);
    mouseWheelButton.setBounds (mouseWheelArea);
    // The tabs fill the whole panel; the overlays were added later, so they sit in front of its
    // tab-bar row.
    tabs.setBounds (localBounds);
    logoLabels[0].setBounds (productLogoArea);
    logoLabels[1].setBounds (makerLogoArea);
}

void QoKTR2_MainPanel::setMouseWheelControl (bool on)
{
    seqPanel.setMouseWheelControl (on);
}

void QoKTR2_MainPanel::setScaleNoteNames (const juce::StringArray& names)
{
    seqPanel.setScaleNoteNames (names);
}
