// Entry point of the Windows host tests. They run under Wine in a prefix and
// home folder of their own (see wine-run.sh), so the plug-in's settings and
// documents never reach a real user's folders.
#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

int main (int argc, char** argv)
{
    ::testing::InitGoogleTest (&argc, argv);
    juce::ScopedJuceInitialiser_GUI juceInit;
    return RUN_ALL_TESTS();
}
