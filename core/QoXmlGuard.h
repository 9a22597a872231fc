#pragma once

#include <juce_core/juce_core.h>
#include <vector>

// Parses XML text that comes from outside the plug-in (host state, preset
// files, the clipboard). The text is checked completely before JUCE's parser
// sees it, and only text in a plain subset of XML that the check and the
// parser read alike is passed on:
// - well-formed UTF-8: no overlong forms, no surrogates, nothing above
//   U+10FFFF, no sequence cut off; a zero byte ends the text;
// - an optional XML declaration at the start, then one root element, with
//   comments and white space around it; no document type, no other
//   processing instruction;
// - names of ASCII letters, digits and "_-.", without ":" (JUCE's value trees
//   read an attribute whose name begins with "base64:" as binary data, of the
//   size that its value gives before its first "."); attribute values quoted,
//   without "<"; every end tag names the element it closes;
// - references only to the five predefined entities and to characters
//   U+0001 to U+10FFFF, always closed by ";";
// - limits on size, nesting, elements, attributes, distinct names and
//   references, so that parsing an accepted text stays well under a second.
// Of each attribute value the parser gets the first maxValueLength characters
// only: the rest of a longer value is checked like all the text, then left out.
// The caller learns which values were cut, so that it can refuse a text where
// the first part of a value would not mean what the whole value does.
class QoXmlGuard
{
public:
    // A value of which the parser got only the first maxValueLength characters.
    struct CutValue
    {
        const juce::XmlElement* element;
        juce::String attribute;
    };
    using CutValues = std::vector<CutValue>;

    // A real state is about 150 KB; this leaves ample room.
    static constexpr size_t maxTextBytes = 4 * 1024 * 1024;
    // A real state nests three levels deep.
    static constexpr int maxNestingDepth = 32;
    // Elements, text runs and CDATA sections together (a real state has 82
    // elements, and as many runs of white space between them when it is indented).
    static constexpr int maxNodes = 16384;
    // A real state has about 5,700 attributes, 338 on its root.
    static constexpr int maxAttributes = 65536;
    static constexpr int maxAttributesPerElement = 4096;
    // Element and attribute names that differ (a real state has about 750).
    static constexpr int maxDistinctNames = 4096;
    static constexpr int maxNameBytes = 256;
    // Characters of an attribute value that reach the parser (a reference
    // counts as one). No value of a state is longer than its preset name or
    // its preset file path, which the writer keeps to this length. JUCE's
    // parser copies what it has of a value once for each reference in it, so
    // this also bounds the cost of a value.
    static constexpr int maxValueLength = 1024;
    // Entity and character references that reach the parser. The state
    // writer escapes every character outside plain ASCII, so a saved state
    // holds at most one per character of its preset name and preset file
    // path. Values take far fewer than text does (see above).
    static constexpr int maxReferences = 65536;
    static constexpr int maxReferencesInValues = 4096;

    // Strictly well-formed UTF-8 (see above); a zero byte counts as invalid.
    static bool isWellFormedUtf8 (const char* bytes, size_t numBytes);

    static bool isAcceptable (const juce::String& text);
    static bool isAcceptable (const char* utf8, size_t numBytes);

    // The root element of the whole document, with every attribute value cut
    // to maxValueLength characters, or null when the text is refused or is
    // not well-formed XML. cutValues, when given, receives the values that
    // were cut, in text order (elements within the returned root).
    static std::unique_ptr<juce::XmlElement> parse (const juce::String& text, CutValues* cutValues = nullptr);
    // The same for raw bytes from outside, read as UTF-8 up to the first zero
    // byte or numBytes; nothing is turned into a String before it is checked.
    static std::unique_ptr<juce::XmlElement> parseUtf8 (const void* bytes, size_t numBytes, CutValues* cutValues = nullptr);
};
