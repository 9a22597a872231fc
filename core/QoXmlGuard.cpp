#include "core/QoXmlGuard.h"

#include <cstring>

bool QoXmlGuard::isAcceptable (const juce::String& text)
{
    if (text.getNumBytesAsUTF8() > maxTextBytes)
        return false;

    if (text.containsIgnoreCase ("<!DOCTYPE") || text.containsIgnoreCase ("<!ENTITY"))
        return false;

    return nestingWithinLimit (text);
}

bool QoXmlGuard::nestingWithinLimit (const juce::String& text)
{
    // Counts open elements the way the parser will see them: quoted attribute
    // values, comments, processing instructions and CDATA do not nest.
    int depth = 0;
    auto p = text.getCharPointer();

    while (! p.isEmpty())
    {
        if (*p != '<')
        {
            ++p;
            continue;
        }

        ++p;
        const auto c = *p;

        if (c == '!')
        {
            // Comment, CDATA or other declaration: skip to its end.
            const bool isComment = p.compareUpTo (juce::CharPointer_ASCII ("!--"), 3) == 0;
            const bool isCdata = p.compareUpTo (juce::CharPointer_ASCII ("![CDATA["), 8) == 0;
            const char* terminator = isComment ? "-->" : (isCdata ? "]]>" : ">");
            const int found = p.indexOf (juce::CharPointer_ASCII (terminator));
            if (found < 0)
                return true; // unterminated: the parser refuses it
            p += found + (int) std::strlen (terminator);
            continue;
        }

        if (c == '?')
        {
            const int found = p.indexOf (juce::CharPointer_ASCII ("?>"));
            if (found < 0)
                return true;
            p += found + 2;
            continue;
        }

        if (c == '/')
        {
            --depth;
            continue;
        }

        // An opening tag: walk to its end, stepping over quoted values.
        juce::juce_wchar quote = 0;
        juce::juce_wchar previous = 0;
        bool selfClosing = false;
        while (! p.isEmpty())
        {
            const auto ch = *p;
            if (quote != 0)
            {
                if (ch == quote)
                    quote = 0;
            }
            else if (ch == '"' || ch == '\'')
            {
                quote = ch;
            }
            else if (ch == '>')
            {
                selfClosing = (previous == '/');
                ++p;
                break;
            }
            previous = ch;
            ++p;
        }

        if (! selfClosing && ++depth > maxNestingDepth)
            return false;
    }

    return true;
}

std::unique_ptr<juce::XmlElement> QoXmlGuard::parse (const juce::String& text)
{
    if (! isAcceptable (text))
        return {};

    juce::XmlDocument document (text);
    auto root = document.getDocumentElement (false);

    if (root == nullptr || ! rootIsClosed (text, *root))
        return {};

    return root;
}

bool QoXmlGuard::rootIsClosed (const juce::String& text, const juce::XmlElement& root)
{
    // The parser takes text that simply stops (such as "<QOKTR2FREE") as a
    // complete element, so the document must end with the root's own end:
    // its closing tag, or "/>" when the root is a single empty tag.
    const auto trimmed = text.trimEnd();
    if (! trimmed.endsWithChar ('>'))
        return false;

    const int lastTagStart = trimmed.lastIndexOfChar ('<');
    if (lastTagStart < 0)
        return false;

    const auto lastTag = trimmed.substring (lastTagStart);
    const auto& name = root.getTagName();

    if (lastTag.startsWith ("</"))
        return lastTag.substring (2).dropLastCharacters (1).trim() == name;

    if (! lastTag.endsWith ("/>") || root.getNumChildElements() > 0 || lastTagStart != trimmed.indexOf ("<" + name))
        return false;

    const auto afterName = lastTag.substring (1 + name.length());
    return afterName.startsWithChar ('/') || juce::CharacterFunctions::isWhitespace (afterName[0]);
}
