// Cost of opening the editor (create it and paint it once) at 100 % and 200 %,
// and of one repaint of the page while the transport runs: the playing steps
// move, and only the areas they ask to repaint are painted, as a host window
// would. Reported beside: how many pixels that repaint covers. Components ask
// for repaints only while they are on screen, so that part needs an X display
// (run the benchmark under xvfb-run).
#include <benchmark/benchmark.h>
#include <juce_events/juce_events.h>
#include <cstdlib>
#include <cstdio>
#include <dlfcn.h>
#include "core/Qoktr2FreeAudioProcessor.h"
#include "editor/Qoktr2FreeAudioProcessorEditor.h"
#include "panels/chainer/QoKTR2_BcMainPanel.h"
#include "support/MessagePump.h"
#include "support/RepaintRecorder.h"

namespace
{
    std::unique_ptr<Qoktr2FreeAudioProcessor> processor;

    Qoktr2FreeAudioProcessorEditor* openEditor (float scale)
    {
        processor->windowScale = scale;
        return dynamic_cast<Qoktr2FreeAudioProcessorEditor*> (processor->createEditor());
    }

    void closeEditor (Qoktr2FreeAudioProcessorEditor* editor)
    {
        processor->editorBeingDeleted (editor);
        delete editor;
    }

    void paintWhole (juce::Component& c, juce::Image& target)
    {
        juce::Graphics g (target);
        c.paintEntireComponent (g, false);
    }

    template <typename Type>
    Type* findChild (juce::Component& root)
    {
        for (auto* child : root.getChildren())
        {
            if (auto* found = dynamic_cast<Type*> (child))
                return found;
            if (auto* found = findChild<Type> (*child))
                return found;
        }
        return nullptr;
    }

    void BM_OpenEditorAndPaint (benchmark::State& state)
    {
        const auto scale = (float) state.range (0) / 100.0f;

        for (auto _ : state)
        {
            auto* editor = openEditor (scale);
            juce::Image image (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
            paintWhole (*editor, image);
            benchmark::DoNotOptimize (image.getPixelAt (1, 1));

            state.PauseTiming();
            closeEditor (editor);
            state.ResumeTiming();
        }
    }

    // The page while the transport runs: each iteration moves the playing
    // chainer step and the playing block step on by one, lets the panels
    // react, then paints what they asked to repaint.
    bool haveDisplay()
    {
        const char* d = std::getenv ("DISPLAY");
        return d != nullptr && *d != 0;
    }

    void BM_RunningPageRepaint (benchmark::State& state)
    {
        if (! haveDisplay())
        {
            state.SkipWithError ("needs an X display: run under xvfb-run");
            return;
        }

        auto* editor = openEditor (1.0f);

        // Until the sequencer page holds the chainer panel, place one where
        // the page puts it.
        std::unique_ptr<QoKTR2_BcMainPanel> ownPanel;
        auto* chainer = findChild<QoKTR2_BcMainPanel> (*editor);
        if (chainer == nullptr)
        {
            ownPanel = std::make_unique<QoKTR2_BcMainPanel>();
            editor->addAndMakeVisible (*ownPanel);
            ownPanel->setBounds (0, 424, 269, 290);
            ownPanel->attach (*processor->valueTreeState);
            chainer = ownPanel.get();
        }

        editor->addToDesktop (juce::ComponentPeer::windowIsTemporary);
        editor->setVisible (true);
        MessagePump::runFor (900);   // the step lights bind after 300 ms; the first scale names at 500 ms
        auto& recorder = RepaintRecorder::install (*editor);
        juce::Image image (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
        paintWhole (*editor, image);

        int step = 0;
        double pixels = 0.0;

        for (auto _ : state)
        {
            state.PauseTiming();
            step = (step + 1) % 64;
            recorder.clear();
            processor->chainerStepValue = step;
            processor->blockStepValue = 10 * (1 + (step / 8) % 3) + step % 8;
            MessagePump::drain();
            chainer->gridPage->ledAnimator.cancelAllAnimations (true);
            MessagePump::drain();
            const auto dirty = recorder.areas;
            pixels += (double) recorder.pixelCount();
            state.ResumeTiming();

            juce::Graphics g (image);
            g.reduceClipRegion (dirty);
            if (! g.isClipEmpty())
                editor->paintEntireComponent (g, false);
        }

        state.counters["dirtyPixels"] = benchmark::Counter (pixels / (double) juce::jmax ((juce::int64) 1, (juce::int64) state.iterations()));
        state.counters["editorPixels"] = (double) editor->getWidth() * editor->getHeight();

        editor->setCachedComponentImage (nullptr);
        ownPanel.reset();
        closeEditor (editor);
    }

    // For comparison: the whole editor painted once.
    void BM_FullEditorRepaint (benchmark::State& state)
    {
        auto* editor = openEditor (1.0f);
        juce::Image image (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);

        for (auto _ : state)
            paintWhole (*editor, image);

        closeEditor (editor);
    }

    void BM_ChainerPanelPaint (benchmark::State& state)
    {
        auto* editor = openEditor (1.0f);
        QoKTR2_BcMainPanel panel;
        editor->addAndMakeVisible (panel);
        panel.setBounds (0, 424, 269, 290);
        panel.attach (*processor->valueTreeState);
        juce::Image image (juce::Image::ARGB, panel.getWidth(), panel.getHeight(), true);

        for (auto _ : state)
            paintWhole (panel, image);

        editor->removeChildComponent (&panel);
        closeEditor (editor);
    }

    // Opening cost of the chainer panel alone: build, bind, lay out, paint.
    void BM_ChainerPanelCreateAndPaint (benchmark::State& state)
    {
        auto* editor = openEditor (1.0f);
        juce::Image image (juce::Image::ARGB, 269, 290, true);

        for (auto _ : state)
        {
            auto panel = std::make_unique<QoKTR2_BcMainPanel>();
            editor->addAndMakeVisible (*panel);
            panel->setBounds (0, 424, 269, 290);
            panel->attach (*processor->valueTreeState);
            paintWhole (*panel, image);

            state.PauseTiming();
            panel.reset();
            state.ResumeTiming();
        }

        MessagePump::runFor (200);   // the panels' delayed calls find them gone
        closeEditor (editor);
    }

    // The first editor of a process also loads the fonts and the looks.
    void reportFirstOpen()
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        auto* editor = openEditor (1.0f);
        juce::Image image (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true);
        paintWhole (*editor, image);
        const auto elapsed = juce::Time::getMillisecondCounterHiRes() - start;
        closeEditor (editor);
        std::printf ("First editor of the process, created and painted at 100%%: %.1f ms\n", elapsed);
    }
}

BENCHMARK (BM_OpenEditorAndPaint)->Arg (100)->Arg (200)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_RunningPageRepaint)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_FullEditorRepaint)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_ChainerPanelPaint)->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_ChainerPanelCreateAndPaint)->Unit (benchmark::kMillisecond);

int main (int argc, char** argv)
{
    char home[] = "/tmp/qoktr2-bench-home-XXXXXX";
    if (const char* dir = mkdtemp (home))
        setenv ("HOME", dir, 1);
    // A bare X server has no window manager; errors about its missing atoms
    // are ignored here as a host would.
    if (void* x11 = dlopen ("libX11.so.6", RTLD_NOW | RTLD_GLOBAL))
    {
        using Handler = int (*) (void*, void*);
        using SetHandler = Handler (*) (Handler);
        if (auto set = reinterpret_cast<SetHandler> (dlsym (x11, "XSetErrorHandler")))
            set ([] (void*, void*) { return 0; });
    }

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juceInit;
        processor = std::make_unique<Qoktr2FreeAudioProcessor>();
        reportFirstOpen();

        benchmark::Initialize (&argc, argv);
        if (benchmark::ReportUnrecognizedArguments (argc, argv))
            result = 1;
        else
            benchmark::RunSpecifiedBenchmarks();

        benchmark::Shutdown();
        processor.reset();
    }
    juce::File (home).deleteRecursively();
    return result;
}
