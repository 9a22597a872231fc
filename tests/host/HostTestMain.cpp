// Test entry point: every test process gets its own empty HOME before any
// JUCE object exists, so settings and documents never touch the real home.
#include <gtest/gtest.h>
#include <juce_events/juce_events.h>
#include <cstdlib>
#include <string>

int main (int argc, char** argv)
{
    char tmpl[] = "/tmp/qoktr2-test-home-XXXXXX";
    if (const char* dir = mkdtemp (tmpl))
        setenv ("HOME", dir, 1);
    unsetenv ("XDG_DOCUMENTS_DIR");
    unsetenv ("DISPLAY");

    ::testing::InitGoogleTest (&argc, argv);
    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juceInit;
        result = RUN_ALL_TESTS();
    }
    juce::File (tmpl).deleteRecursively();
    return result;
}
