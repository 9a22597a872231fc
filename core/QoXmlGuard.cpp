#include "core/QoXmlGuard.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace
{
// XML white space. JUCE's parser skips a few more characters (vertical tab,
// form feed, other Unicode spaces); text that holds them where white space
// may stand is refused, so both always agree where a token ends.
bool isSpace (char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The ASCII characters of a name. JUCE's parser takes ":" into a name as
// well; a name followed by ":" or by any letter beyond ASCII is refused.
bool isNameChar (char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
           || c == '_' || c == '-' || c == '.';
}

int hexValue (char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The end of a value that the parser does not get: from the first character
// beyond maxValueLength up to the closing quote, in the element with this
// number (start tags counted in text order from 0) and the attribute of this name.
struct Cut
{
    const char* from;
    const char* to;
    int element;
    std::string_view attribute;
};

using Cuts = std::vector<Cut>;

// Walks a whole document once, without recursion, and answers whether it is
// in the subset of XML described in the header, within the limits.
struct DocumentCheck
{
    DocumentCheck (const char* text, size_t numBytes) : p (text), end (text + numBytes) {}

    bool document()
    {
        skipSpace();
        if (startsWith ("<?xml") && end - p > 5 && isSpace (p[5]))
        {
            p += 5;
            if (! skipPast ("?>"))
                return false;
        }

        if (! skipCommentsAndSpace() || ! startsWith ("<") || ! elements())
            return false;

        return skipCommentsAndSpace() && p == end;
    }

    // The ends of values that the parser does not get, in text order.
    Cuts cuts;

private:
    bool startsWith (const char* s) const
    {
        const auto n = std::strlen (s);
        return (size_t) (end - p) >= n && std::memcmp (p, s, n) == 0;
    }

    void skipSpace()
    {
        while (p < end && isSpace (*p))
            ++p;
    }

    // Moves past the first occurrence of the terminator, as the parser does.
    bool skipPast (const char* terminator)
    {
        const auto n = std::strlen (terminator);
        const auto* found = std::search (p, end, terminator, terminator + n);
        if (found == end)
            return false;
        p = found + n;
        return true;
    }

    bool skipCommentsAndSpace()
    {
        for (;;)
        {
            skipSpace();
            if (! startsWith ("<!--"))
                return true;
            p += 4;
            if (! skipPast ("-->"))
                return false;
        }
    }

    bool name (std::string_view& result)
    {
        const auto* start = p;
        while (p < end && isNameChar (*p))
            ++p;

        const auto length = (size_t) (p - start);
        if (length == 0 || length > (size_t) QoXmlGuard::maxNameBytes)
            return false;

        result = std::string_view (start, length);
        names.insert (result);
        return (int) names.size() <= QoXmlGuard::maxDistinctNames;
    }

    // At "&": one of the five predefined entities or a character reference
    // to U+0001 .. U+10FFFF, closed by ";". Counted when the parser gets it.
    bool reference (bool parsed = true)
    {
        if (parsed && ++references > QoXmlGuard::maxReferences)
            return false;

        ++p;
        for (auto* entity : { "amp;", "lt;", "gt;", "quot;", "apos;" })
        {
            if (startsWith (entity))
            {
                p += std::strlen (entity);
                return true;
            }
        }

        if (p == end || *p != '#')
            return false;
        ++p;

        juce::uint64 value = 0;
        int digits = 0;
        if (p < end && *p == 'x')
        {
            ++p;
            for (; p < end && hexValue (*p) >= 0; ++p)
            {
                if (++digits > 8)
                    return false;
                value = value * 16 + (juce::uint64) hexValue (*p);
            }
        }
        else
        {
            for (; p < end && *p >= '0' && *p <= '9'; ++p)
            {
                if (++digits > 10)
                    return false;
                value = value * 10 + (juce::uint64) (*p - '0');
            }
        }

        if (digits == 0 || p == end || *p != ';')
            return false;
        ++p;
        return value >= 1 && value <= 0x10ffff;
    }

    bool attributeValue (std::string_view attributeName)
    {
        if (p == end || (*p != '"' && *p != '\''))
            return false;

        const char quote = *p++;
        const char* cutFrom = nullptr;
        for (int length = 0; p < end; ++length)
        {
            const char c = *p;
            if (c == quote)
            {
                if (cutFrom != nullptr)
                    cuts.push_back ({ cutFrom, p, startTags - 1, attributeName });
                ++p;
                return true;
            }
            if (c == '<')
                return false;

            if (length == QoXmlGuard::maxValueLength)
                cutFrom = p;

            const bool parsed = cutFrom == nullptr;
            if (c == '&')
            {
                if ((parsed && ++referencesInValues > QoXmlGuard::maxReferencesInValues) || ! reference (parsed))
                    return false;
                continue;
            }

            // One character: its lead byte and continuation bytes (the text
            // is well-formed UTF-8).
            ++p;
            while (p < end && (static_cast<unsigned char> (*p) & 0xc0) == 0x80)
                ++p;
        }
        return false;
    }

    bool countNode()
    {
        return ++nodes <= QoXmlGuard::maxNodes;
    }

    // At "<" of a start tag: its name and attributes, ending after ">" or "/>".
    bool startTag (std::string_view& tagName, bool& isEmpty)
    {
        ++p;
        if (! name (tagName) || ! countNode())
            return false;
        ++startTags;

        int count = 0;
        for (;;)
        {
            const auto* beforeSpace = p;
            skipSpace();

            if (startsWith ("/>"))
            {
                p += 2;
                isEmpty = true;
                return true;
            }
            if (startsWith (">"))
            {
                ++p;
                isEmpty = false;
                return true;
            }

            // Attributes are separated by white space.
            std::string_view attributeName;
            if (p == beforeSpace || ! name (attributeName))
                return false;
            if (++count > QoXmlGuard::maxAttributesPerElement || ++attributes > QoXmlGuard::maxAttributes)
                return false;

            skipSpace();
            if (p == end || *p != '=')
                return false;
            ++p;
            skipSpace();
            if (! attributeValue (attributeName))
                return false;
        }
    }

    // Text, references, comments and CDATA sections up to the next tag.
    bool content()
    {
        bool inText = false;
        while (p < end)
        {
            if (*p == '<')
            {
                if (startsWith ("<!--"))
                {
                    p += 4;
                    if (! skipPast ("-->"))
                        return false;
                    continue;
                }
                if (startsWith ("<![CDATA["))
                {
                    p += 9;
                    if (! skipPast ("]]>") || ! countNode())
                        return false;
                    inText = false;
                    continue;
                }
                // An end tag or a start tag; anything else ("<?", "<!", "< ")
                // is refused.
                return end - p > 1 && (p[1] == '/' || isNameChar (p[1]));
            }

            if (*p == '&')
            {
                if (! reference())
                    return false;
            }
            else
            {
                ++p;
            }

            if (! inText)
            {
                inText = true;
                if (! countNode())
                    return false;
            }
        }
        return false; // the text ends inside an element
    }

    // At "<" of the root's start tag: the root with everything inside it.
    bool elements()
    {
        std::vector<std::string_view> open;
        for (;;)
        {
            std::string_view tagName;
            bool isEmpty = false;
            if (! startTag (tagName, isEmpty))
                return false;

            if (! isEmpty)
            {
                if ((int) open.size() >= QoXmlGuard::maxNestingDepth)
                    return false;
                open.push_back (tagName);
            }

            // Close elements until the next start tag, or the root's end.
            for (;;)
            {
                if (open.empty())
                    return true;
                if (! content())
                    return false;
                if (p[1] != '/')
                    break;

                p += 2;
                const auto* start = p;
                while (p < end && isNameChar (*p))
                    ++p;
                if (std::string_view (start, (size_t) (p - start)) != open.back())
                    return false;
                skipSpace();
                if (p == end || *p != '>')
                    return false;
                ++p;
                open.pop_back();
            }
        }
    }

    const char* p;
    const char* const end;
    int nodes = 0, startTags = 0, attributes = 0, references = 0, referencesInValues = 0;
    std::unordered_set<std::string_view> names;
};

// The whole check: the ends of values to leave out, or nothing when the text
// is refused.
std::optional<Cuts> check (const char* utf8, size_t numBytes)
{
    if (utf8 == nullptr || numBytes > QoXmlGuard::maxTextBytes || ! QoXmlGuard::isWellFormedUtf8 (utf8, numBytes))
        return std::nullopt;

    DocumentCheck document (utf8, numBytes);
    if (! document.document())
        return std::nullopt;
    return std::move (document.cuts);
}

// The elements below and with the root in text order, as the check counted
// their start tags (text and CDATA sections are no elements there).
void collectElements (const juce::XmlElement& element, std::vector<const juce::XmlElement*>& result)
{
    result.push_back (&element);
    for (auto* child : element.getChildIterator())
        if (! child->isTextElement())
            collectElements (*child, result);
}

// JUCE's parse of a text that passed the check, less the cut ends of values,
// and where those were. The decoded text has exactly these bytes; asString,
// when given, holds them.
std::unique_ptr<juce::XmlElement> parseChecked (const char* utf8, size_t numBytes, const Cuts& cuts,
                                                const juce::String* asString, QoXmlGuard::CutValues* cutValues)
{
    if (cuts.empty())
        return juce::XmlDocument (asString != nullptr ? *asString : juce::String::fromUTF8 (utf8, (int) numBytes))
            .getDocumentElement (false);

    // Without the ends of values the text is as well-formed as it was.
    juce::MemoryOutputStream kept (numBytes);
    const char* from = utf8;
    for (auto& cut : cuts)
    {
        kept.write (from, (size_t) (cut.from - from));
        from = cut.to;
    }
    kept.write (from, (size_t) (utf8 + numBytes - from));
    auto root = juce::XmlDocument (kept.toUTF8()).getDocumentElement (false);

    if (root != nullptr && cutValues != nullptr)
    {
        // The check allows no more nesting than this recursion can take.
        std::vector<const juce::XmlElement*> elements;
        collectElements (*root, elements);
        for (auto& cut : cuts)
        {
            // The check and the parser read every accepted text alike;
            // were they ever to part, the text is refused.
            if (cut.element < 0 || (size_t) cut.element >= elements.size())
            {
                cutValues->clear();
                return nullptr;
            }
            cutValues->push_back ({ elements[(size_t) cut.element],
                                    juce::String::fromUTF8 (cut.attribute.data(), (int) cut.attribute.size()) });
        }
    }
    return root;
}
} // namespace

bool QoXmlGuard::isWellFormedUtf8 (const char* bytes, size_t numBytes)
{
    const auto* s = reinterpret_cast<const juce::uint8*> (bytes);
    size_t i = 0;
    while (i < numBytes)
    {
        const auto lead = s[i];
        if (lead == 0)
            return false;
        if (lead < 0x80)
        {
            ++i;
            continue;
        }

        size_t extra = 0;
        juce::uint32 codePoint = 0, smallest = 0;
        if ((lead & 0xe0) == 0xc0)      { extra = 1; codePoint = lead & 0x1fu; smallest = 0x80; }
        else if ((lead & 0xf0) == 0xe0) { extra = 2; codePoint = lead & 0x0fu; smallest = 0x800; }
        else if ((lead & 0xf8) == 0xf0) { extra = 3; codePoint = lead & 0x07u; smallest = 0x10000; }
        else return false;

        if (numBytes - i <= extra)
            return false;

        for (size_t k = 1; k <= extra; ++k)
        {
            const auto next = s[i + k];
            if ((next & 0xc0) != 0x80)
                return false;
            codePoint = (codePoint << 6) | (next & 0x3fu);
        }

        if (codePoint < smallest || codePoint > 0x10ffff || (codePoint >= 0xd800 && codePoint <= 0xdfff))
            return false;

        i += extra + 1;
    }
    return true;
}

bool QoXmlGuard::isAcceptable (const char* utf8, size_t numBytes)
{
    return check (utf8, numBytes).has_value();
}

bool QoXmlGuard::isAcceptable (const juce::String& text)
{
    return isAcceptable (text.toRawUTF8(), text.getNumBytesAsUTF8());
}

std::unique_ptr<juce::XmlElement> QoXmlGuard::parse (const juce::String& text, CutValues* cutValues)
{
    if (cutValues != nullptr)
        cutValues->clear();

    const auto* utf8 = text.toRawUTF8();
    const auto numBytes = text.getNumBytesAsUTF8();
    const auto cuts = check (utf8, numBytes);
    return cuts.has_value() ? parseChecked (utf8, numBytes, *cuts, &text, cutValues) : nullptr;
}

std::unique_ptr<juce::XmlElement> QoXmlGuard::parseUtf8 (const void* bytes, size_t numBytes, CutValues* cutValues)
{
    if (cutValues != nullptr)
        cutValues->clear();

    if (bytes == nullptr)
        return {};

    const auto* text = static_cast<const char*> (bytes);
    if (const auto* zero = static_cast<const char*> (std::memchr (text, 0, numBytes)))
        numBytes = (size_t) (zero - text);

    // Nothing is decoded before the bytes are checked.
    const auto cuts = check (text, numBytes);
    return cuts.has_value() ? parseChecked (text, numBytes, *cuts, nullptr, cutValues) : nullptr;
}
