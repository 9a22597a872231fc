#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The 320 host parameters: identifiers, names, ranges and defaults by index.
// The index of a parameter here is its index everywhere else in the plug-in.
class ParameterDefinitionTable
{
public:
    static constexpr int numParameters = 320;

    ParameterDefinitionTable();

    void fill();

    const juce::String& getId (int index) const              { return ids[index]; }
    const juce::String& getName (int index) const            { return names[index]; }
    const juce::NormalisableRange<float>& getRange (int index) const { return ranges[(size_t) index]; }
    float getDefault (int index) const                       { return defaults[(size_t) index]; }

    juce::StringArray ids;
    juce::StringArray names;
    std::vector<juce::NormalisableRange<float>> ranges;
    std::vector<float> defaults;
    juce::Array<int> nonAutomatable;
    juce::Array<int> metaParameters;

private:
    void set (int index, const juce::String& id, const juce::String& name,
              float start, float end, float interval, float defaultValue);
};
