#pragma once

// A small VST3 host on the SDK's interfaces alone, for tests that must decide
// the exact order of edit-controller calls, process calls and the answer to
// restartComponent. Like many hosts it keeps its own copy of every value:
// its writes set it, and so do the plug-in's output parameter changes (after
// each process call, when it also hands them to the edit controller) and a
// re-read (restartComponent with kParamValuesChanged, answered at once on the
// calling thread). Process calls run on an audio thread of its own, which the
// host can replace by a new one, or on the calling thread (a render or an
// analysis on the host's UI thread). Linux only.
#include <juce_audio_processors/juce_audio_processors.h>
#include <pluginterfaces/base/ipluginbase.h>
#include <pluginterfaces/vst/ivstaudioprocessor.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivsteditcontroller.h>
#include <pluginterfaces/vst/ivstmessage.h>
#include <pluginterfaces/vst/ivstparameterchanges.h>
#include <pluginterfaces/vst/ivstprocesscontext.h>
#include <public.sdk/source/common/memorystream.h>

#include <atomic>
#include <condition_variable>
#include <dlfcn.h>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>
#include "QoBuiltPluginPaths.h"

namespace qohost
{
namespace sb = Steinberg;
namespace sv = Steinberg::Vst;

// COM objects owned by the test: their reference counts do not matter.
#define QO_RAW_UNKNOWN(Interface)                                                                \
    sb::tresult PLUGIN_API queryInterface (const sb::TUID iid, void** obj) override             \
    {                                                                                          \
        if (sb::FUnknownPrivate::iidEqual (iid, Interface::iid) || sb::FUnknownPrivate::iidEqual (iid, sb::FUnknown::iid)) \
        {                                                                                      \
            *obj = this;                                                                       \
            return sb::kResultOk;                                                              \
        }                                                                                      \
        *obj = nullptr;                                                                        \
        return sb::kNoInterface;                                                               \
    }                                                                                          \
    sb::uint32 PLUGIN_API addRef() override { return 1; }                                     \
    sb::uint32 PLUGIN_API release() override { return 1; }

// One parameter's points in one process call.
struct RawQueue : sv::IParamValueQueue
{
    QO_RAW_UNKNOWN (sv::IParamValueQueue)
    sv::ParamID getParameterId() override { return id; }
    sb::int32 PLUGIN_API getPointCount() override { return (sb::int32) points.size(); }
    sb::tresult PLUGIN_API getPoint (sb::int32 index, sb::int32& offset, sv::ParamValue& value) override
    {
        if (index < 0 || index >= (sb::int32) points.size())
            return sb::kResultFalse;
        offset = points[(size_t) index].first;
        value = points[(size_t) index].second;
        return sb::kResultTrue;
    }
    sb::tresult PLUGIN_API addPoint (sb::int32 offset, sv::ParamValue value, sb::int32& index) override
    {
        index = (sb::int32) points.size();
        points.emplace_back (offset, value);
        return sb::kResultTrue;
    }

    sv::ParamID id = 0;
    std::vector<std::pair<sb::int32, double>> points;
};

struct RawChanges : sv::IParameterChanges
{
    RawChanges() { queues.reserve (4096); }
    QO_RAW_UNKNOWN (sv::IParameterChanges)
    sb::int32 PLUGIN_API getParameterCount() override { return (sb::int32) queues.size(); }
    sv::IParamValueQueue* PLUGIN_API getParameterData (sb::int32 index) override
    {
        return index >= 0 && index < (sb::int32) queues.size() ? &queues[(size_t) index] : nullptr;
    }
    sv::IParamValueQueue* PLUGIN_API addParameterData (const sv::ParamID& id, sb::int32& index) override
    {
        for (size_t i = 0; i < queues.size(); ++i)
            if (queues[i].id == id)
            {
                index = (sb::int32) i;
                return &queues[i];
            }
        index = (sb::int32) queues.size();
        queues.emplace_back();
        queues.back().id = id;
        return &queues.back();
    }
    void add (sv::ParamID id, double value)
    {
        sb::int32 index = 0, point = 0;
        addParameterData (id, index)->addPoint (0, value, point);
    }

    std::vector<RawQueue> queues;
};

struct RawVst3Host : sv::IComponentHandler
{
    QO_RAW_UNKNOWN (sv::IComponentHandler)

    sb::tresult PLUGIN_API beginEdit (sv::ParamID) override { return countCall(); }
    sb::tresult PLUGIN_API performEdit (sv::ParamID id, sv::ParamValue value) override
    {
        ++editCount;
        const std::lock_guard<std::mutex> lock (copyLock);
        copy[id] = value;
        return countCall();
    }
    sb::tresult PLUGIN_API endEdit (sv::ParamID) override { return countCall(); }
    sb::tresult PLUGIN_API restartComponent (sb::int32 flags) override
    {
        if ((flags & sv::kParamValuesChanged) != 0)
            reread();
        return countCall();
    }

    sb::tresult countCall()
    {
        if (insideProcess())
            ++handlerCallsInProcess;
        return sb::kResultOk;
    }

    // Loads the built plug-in; handlerAtConnect: whether the controller has
    // this host as its component handler before the two halves connect (or
    // only after).
    explicit RawVst3Host (bool handlerAtConnect = true)
    {
        module = dlopen (QO_BUILT_VST3_SO, RTLD_NOW | RTLD_LOCAL);
        if (module == nullptr)
            return;
        if (auto entry = (bool (*) (void*)) dlsym (module, "ModuleEntry"))
            entry (module);
        auto getFactory = (sb::IPluginFactory* (*) ()) dlsym (module, "GetPluginFactory");
        factory = getFactory != nullptr ? getFactory() : nullptr;
        if (factory == nullptr)
            return;

        for (sb::int32 i = 0; i < factory->countClasses(); ++i)
        {
            sb::PClassInfo info;
            if (factory->getClassInfo (i, &info) == sb::kResultOk && std::string (info.category) == kVstAudioEffectClass)
                factory->createInstance (info.cid, sv::IComponent::iid, (void**) &component);
        }
        if (component == nullptr || component->initialize (nullptr) != sb::kResultOk)
            return;

        sb::TUID controllerId;
        component->getControllerClassId (controllerId);
        factory->createInstance (controllerId, sv::IEditController::iid, (void**) &controller);
        if (controller == nullptr || controller->initialize (nullptr) != sb::kResultOk)
            return;
        if (handlerAtConnect)
            controller->setComponentHandler (this);

        component->queryInterface (sv::IConnectionPoint::iid, (void**) &componentPoint);
        controller->queryInterface (sv::IConnectionPoint::iid, (void**) &controllerPoint);
        if (componentPoint != nullptr && controllerPoint != nullptr)
        {
            componentPoint->connect (controllerPoint);
            controllerPoint->connect (componentPoint);
        }
        if (! handlerAtConnect)
            controller->setComponentHandler (this);

        component->queryInterface (sv::IAudioProcessor::iid, (void**) &processor);
        if (processor == nullptr)
            return;
        sv::ProcessSetup setup { sv::kRealtime, sv::kSample32, blockSize, 44100.0 };
        processor->setupProcessing (setup);
        component->setActive (true);
        processor->setProcessing (true);
        reread();
        ready = true;
    }

    virtual ~RawVst3Host()
    {
        if (audio != nullptr)
            stopProcessLoop();
        audio.reset();
        if (processor != nullptr)
        {
            processor->setProcessing (false);
            component->setActive (false);
            processor->release();
        }
        if (componentPoint != nullptr && controllerPoint != nullptr)
        {
            componentPoint->disconnect (controllerPoint);
            controllerPoint->disconnect (componentPoint);
        }
        for (sb::FUnknown* p : { (sb::FUnknown*) componentPoint, (sb::FUnknown*) controllerPoint })
            if (p != nullptr)
                p->release();
        if (controller != nullptr)
        {
            controller->terminate();
            controller->release();
        }
        if (component != nullptr)
        {
            component->terminate();
            component->release();
        }
        if (factory != nullptr)
            factory->release();
        // The module stays loaded: JUCE's own hosting in this process may share it.
    }

    static sv::ParamID idOf (const juce::String& stringId) { return (sv::ParamID) ((juce::uint32) stringId.hashCode() & 0x7fffffffu); }

    // The host's write through the edit controller (as a generic editor of
    // the host makes it); it also sends it with its next process call unless
    // told not to.
    void writeThroughController (sv::ParamID id, double value, bool alsoInProcess = true)
    {
        {
            const std::lock_guard<std::mutex> lock (copyLock);
            copy[id] = value;
            if (alsoInProcess)
                queue (id, value);
        }
        controller->setParamNormalized (id, value);
    }

    // The host's write through its next process call only (automation).
    void writeThroughProcess (sv::ParamID id, double value)
    {
        const std::lock_guard<std::mutex> lock (copyLock);
        copy[id] = value;
        queue (id, value);
    }

    // Queued for the next process call, which hands them on in the order of
    // their first writes (a second write of a parameter replaces its value).
    void queue (sv::ParamID id, double value)
    {
        for (auto& q : queued)
            if (q.first == id)
                return (void) (q.second = value);
        queued.emplace_back (id, value);
    }

    // One process call on the audio thread with the queued writes;
    // outputs: whether it passes an output container.
    // Answers the output parameter changes the plug-in made in it. As VST3
    // asks of a host, they reach the edit controller too, from the host's UI
    // thread (the caller's).
    std::map<sv::ParamID, double> process (bool playing, bool outputs = true, int numSamples = 64)
    {
        std::map<sv::ParamID, double> sent;
        onAudioThread ([&] { sent = processCall (playing, outputs, numSamples); });
        toController (sent);
        return sent;
    }

    // The same call on the calling thread.
    std::map<sv::ParamID, double> processHere (bool playing, bool outputs = true, int numSamples = 64)
    {
        auto sent = processCall (playing, outputs, numSamples);
        toController (sent);
        return sent;
    }

    void toController (const std::map<sv::ParamID, double>& sent)
    {
        for (auto& [id, value] : sent)
            controller->setParamNormalized (id, value);
    }

    // The call itself, on the calling thread; its output changes reach the
    // host's copy.
    std::map<sv::ParamID, double> processCall (bool playing, bool outputs = true, int numSamples = 64)
    {
        std::map<sv::ParamID, double> sent;
        RawChanges in, out;
        {
            const std::lock_guard<std::mutex> lock (copyLock);
            for (auto& [id, value] : queued)
                in.add (id, value);
            queued.clear();
        }

        std::vector<float> left ((size_t) blockSize), right ((size_t) blockSize);
        float* channels[] = { left.data(), right.data() };
        sv::AudioBusBuffers outBus {};
        outBus.numChannels = 2;
        outBus.channelBuffers32 = channels;

        sv::ProcessContext context {};
        context.state = (playing ? sv::ProcessContext::kPlaying : 0) | sv::ProcessContext::kTempoValid
                        | sv::ProcessContext::kProjectTimeMusicValid;
        context.sampleRate = 44100.0;
        context.tempo = 120.0;
        context.projectTimeMusic = position;
        context.projectTimeSamples = (sb::int64) (position * 22050.0);
        if (playing)
            position += numSamples / 22050.0;

        sv::ProcessData data;
        data.processMode = sv::kRealtime;
        data.symbolicSampleSize = sv::kSample32;
        data.numSamples = numSamples;
        data.numInputs = 0;
        data.numOutputs = 1;
        data.outputs = &outBus;
        data.inputParameterChanges = &in;
        data.outputParameterChanges = outputs ? &out : nullptr;
        data.processContext = &context;
        insideProcess() = true;
        processor->process (data);
        insideProcess() = false;

        const std::lock_guard<std::mutex> lock (copyLock);
        for (auto& queue : out.queues)
            if (! queue.points.empty())
                sent[queue.id] = copy[queue.id] = queue.points.back().second;
        return sent;
    }

    // The host's audio thread: runs the jobs it is given one at a time, each
    // holding its lock.
    struct AudioThread
    {
        AudioThread() : thread ([this] { run(); }) {}
        ~AudioThread()
        {
            {
                const std::lock_guard<std::mutex> l (lock);
                quit = true;
            }
            wake.notify_all();
            thread.join();
        }

        // Hands job over once the job before has run, and returns.
        void start (const std::function<void()>& next)
        {
            std::unique_lock<std::mutex> l (lock);
            wake.wait (l, [this] { return job == nullptr; });
            job = &next;
            wake.notify_all();
        }

        // Returns once every job handed over has run.
        void finish()
        {
            std::unique_lock<std::mutex> l (lock);
            wake.wait (l, [this] { return job == nullptr; });
        }

        void run()
        {
            std::unique_lock<std::mutex> l (lock);
            for (;;)
            {
                wake.wait (l, [this] { return job != nullptr || quit; });
                if (job == nullptr)
                    return;
                (*job)();
                job = nullptr;
                wake.notify_all();
            }
        }

        std::mutex lock;
        std::condition_variable wake;
        const std::function<void()>* job = nullptr;
        bool quit = false;
        std::thread thread;  // last: it runs on the members above
    };

    // Runs job on the host's audio thread and returns once it has run. The
    // thread lives as long as the host unless replaced (process calls come
    // from one thread, as in most hosts).
    void onAudioThread (const std::function<void()>& job)
    {
        if (audio == nullptr)
            audio = std::make_unique<AudioThread>();
        audio->start (job);
        audio->finish();
    }

    // The host moves its processing to a new thread (a device restart, a
    // thread pool): the next process call comes from a thread that has run
    // none before. The new thread is started before the old one ends, so
    // the two never share a thread id. Not while a process loop runs.
    void replaceAudioThread()
    {
        auto fresh = std::make_unique<AudioThread>();
        std::swap (audio, fresh);
    }

    // Process calls one after another on the audio thread until
    // stopProcessLoop, each after beforeEachCall (on the audio thread, where
    // it may queue writes). Meanwhile no other process call may be made. The
    // calls' output changes wait for loopOutputsToController.
    void startProcessLoop (bool playing, std::function<void()> beforeEachCall)
    {
        if (audio == nullptr)
            audio = std::make_unique<AudioThread>();
        loopStop = false;
        loopCalls = 0;
        loopJob = [this, playing, beforeEachCall = std::move (beforeEachCall)]
        {
            while (! loopStop.load())
            {
                beforeEachCall();
                const auto sent = processCall (playing);
                {
                    const std::lock_guard<std::mutex> lock (copyLock);
                    for (auto& [id, value] : sent)
                        loopSent[id] = value;
                }
                ++loopCalls;
            }
        };
        audio->start (loopJob);
    }

    // The last output change of each parameter the loop's calls made since
    // the last time, handed to the edit controller on the calling thread
    // (the host's UI thread).
    void loopOutputsToController()
    {
        std::map<sv::ParamID, double> sent;
        {
            const std::lock_guard<std::mutex> lock (copyLock);
            std::swap (sent, loopSent);
        }
        toController (sent);
    }

    // Ends the loop after the call it is in; answers how many calls it made.
    int stopProcessLoop()
    {
        loopStop = true;
        if (audio != nullptr)
            audio->finish();
        return loopCalls.load();
    }

    // Reads every value from the edit controller into the host's copy.
    void reread()
    {
        const std::lock_guard<std::mutex> lock (copyLock);
        for (sb::int32 i = 0; i < controller->getParameterCount(); ++i)
        {
            sv::ParameterInfo info {};
            if (controller->getParameterInfo (i, info) == sb::kResultOk)
                copy[info.id] = controller->getParamNormalized (info.id);
        }
    }

    double hostValue (sv::ParamID id)
    {
        const std::lock_guard<std::mutex> lock (copyLock);
        return copy[id];
    }

    static bool& insideProcess()
    {
        thread_local bool inside = false;
        return inside;
    }

    juce::MemoryBlock getState()
    {
        auto* stream = new sb::MemoryStream();
        component->getState (stream);
        juce::MemoryBlock block (stream->getData(), (size_t) stream->getSize());
        stream->release();
        return block;
    }

    void setState (const juce::MemoryBlock& block)
    {
        auto* stream = new sb::MemoryStream (const_cast<void*> (block.getData()), (sb::TSize) block.getSize());
        component->setState (stream);
        stream->release();
    }

    // The plug-in's own state element (behind the client's own header).
    std::unique_ptr<juce::XmlElement> stateXml() { return stateXml (getState()); }

    static std::unique_ptr<juce::XmlElement> stateXml (const juce::MemoryBlock& block)
    {
        const auto* bytes = static_cast<const char*> (block.getData());
        for (size_t i = 0; i + 8 < block.getSize(); ++i)
            if (juce::ByteOrder::littleEndianInt (bytes + i) == 0x21324356)
                return juce::AudioProcessor::getXmlFromBinary (bytes + i, (int) (block.getSize() - i));
        return {};
    }

    void* module = nullptr;
    sb::IPluginFactory* factory = nullptr;
    sv::IComponent* component = nullptr;
    sv::IEditController* controller = nullptr;
    sv::IConnectionPoint* componentPoint = nullptr;
    sv::IConnectionPoint* controllerPoint = nullptr;
    sv::IAudioProcessor* processor = nullptr;
    bool ready = false;
    static constexpr sb::int32 blockSize = 64;
    double position = 0.0;

    std::mutex copyLock;
    std::map<sv::ParamID, double> copy;
    std::vector<std::pair<sv::ParamID, double>> queued;
    std::unique_ptr<AudioThread> audio;
    std::function<void()> loopJob;
    std::atomic<bool> loopStop { false };
    // Calls the loop has made so far; their output changes not yet handed
    // to the edit controller.
    std::atomic<int> loopCalls { 0 };
    std::map<sv::ParamID, double> loopSent;

    // The plug-in's edits (performEdit), and its calls of the component
    // handler made inside a process call.
    std::atomic<int> editCount { 0 }, handlerCallsInProcess { 0 };
};

#undef QO_RAW_UNKNOWN
} // namespace qohost
