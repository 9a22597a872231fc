#pragma once

#include <juce_core/juce_core.h>

// Parses XML text that comes from outside the plug-in (host state, preset
// files, the clipboard). Text that could make the parser expand entities,
// exhaust memory or recurse without bound is refused before it is parsed:
// a document type declaration or entity definition anywhere, more than
// maxTextBytes of UTF-8, or elements nested deeper than maxNestingDepth.
// Text that ends before its root element is closed is refused as well.
class QoXmlGuard
{
public:
    // A real state is about 150 KB; this leaves ample room.
    static constexpr size_t maxTextBytes = 4 * 1024 * 1024;
    // A real state nests three levels deep.
    static constexpr int maxNestingDepth = 32;

    static bool isAcceptable (const juce::String& text);
    // The root element of the whole document, or null when the text is
    // refused or is not well-formed XML.
    static std::unique_ptr<juce::XmlElement> parse (const juce::String& text);

private:
    static bool nestingWithinLimit (const juce::String& text);
    static bool rootIsClosed (const juce::String& text, const juce::XmlElement& root);
};
