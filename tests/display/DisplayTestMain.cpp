// Entry point of the tests that need an X display (scripts/test.sh runs them
// under xvfb-run). Like the unit tests, each process gets its own empty HOME
// before any JUCE object exists; DISPLAY is kept.
#include <gtest/gtest.h>
#include <juce_events/juce_events.h>
#include <cstdlib>
#include <dlfcn.h>

namespace
{
    // A bare X server has no window manager, so some window-manager atoms that
    // JUCE asks for do not exist and setting them fails with BadAtom. Inside a
    // plug-in the host handles X errors; here an ignoring handler stands in
    // for it, so such a failure does not end the process.
    int ignoreXError (void*, void*) { return 0; }

    void installIgnoringXErrorHandler()
    {
        if (void* x11 = dlopen ("libX11.so.6", RTLD_NOW | RTLD_GLOBAL))
        {
            using Handler = int (*) (void*, void*);
            using SetHandler = Handler (*) (Handler);

            if (auto set = reinterpret_cast<SetHandler> (dlsym (x11, "XSetErrorHandler")))
                set (ignoreXError);
        }
    }
}

int main (int argc, char** argv)
{
    char tmpl[] = "/tmp/qoktr2-display-home-XXXXXX";
    if (const char* dir = mkdtemp (tmpl))
        setenv ("HOME", dir, 1);
    unsetenv ("XDG_DOCUMENTS_DIR");

    installIgnoringXErrorHandler();

    ::testing::InitGoogleTest (&argc, argv);
    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juceInit;
        result = RUN_ALL_TESTS();
    }
    juce::File (tmpl).deleteRecursively();
    return result;
}
