#include <gtest/gtest.h>
#include <dlfcn.h>
#include "host/HostedPlugin.h"
#include <pluginterfaces/base/ipluginbase.h>

namespace
{
// The class id a VST3 gets when it may replace a VST2: "VS" + 'T' (component)
// or 'E' (controller), the VST2 unique id, then the first 9 characters of the
// name in lower case, each as hex; the 32 hex digits are the 16 id bytes.
std::string expectedClassId (bool controller)
{
    juce::String hex = juce::String::toHexString ((('V' << 16) | ('S' << 8) | (controller ? 'E' : 'T'))).paddedLeft ('0', 6)
                     + juce::String::toHexString ((int) 0x516F3336).paddedLeft ('0', 8);
    const char* name = "QO-KTR2 free";
    for (int i = 0; i <= 8; ++i)
        hex << juce::String::toHexString ((int) (unsigned char) std::tolower (name[i])).paddedLeft ('0', 2);

    std::string bytes;
    for (int i = 0; i < 32; i += 2)
        bytes.push_back ((char) hex.substring (i, i + 2).getHexValue32());
    return bytes;
}
} // namespace

TEST (Vst3Factory, ClassesCarryTheIdsThatLetTheVst3ReplaceTheVst2)
{
    void* lib = dlopen (QO_BUILT_VST3_SO, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE (lib, nullptr) << dlerror();
    using GetFactory = Steinberg::IPluginFactory* (*)();
    auto getFactory = reinterpret_cast<GetFactory> (dlsym (lib, "GetPluginFactory"));
    ASSERT_NE (getFactory, nullptr);

    auto* factory = getFactory();
    ASSERT_NE (factory, nullptr);

    Steinberg::PFactoryInfo info;
    ASSERT_EQ (factory->getFactoryInfo (&info), Steinberg::kResultOk);
    EXPECT_STREQ (info.vendor, "QO-Plugins");
    EXPECT_EQ (info.flags, 16);

    ASSERT_EQ (factory->countClasses(), 2);
    std::map<std::string, std::string> idByCategory;
    for (int i = 0; i < 2; ++i)
    {
        Steinberg::PClassInfo ci;
        ASSERT_EQ (factory->getClassInfo (i, &ci), Steinberg::kResultOk);
        EXPECT_STREQ (ci.name, "QO-KTR2 free");
        idByCategory[ci.category] = std::string (ci.cid, ci.cid + 16);
    }

    EXPECT_EQ (idByCategory["Audio Module Class"], expectedClassId (false));
    EXPECT_EQ (idByCategory["Component Controller Class"], expectedClassId (true));

    factory->release();
    // The module stays loaded: JUCE's VST3 client keeps process-wide state.
}
