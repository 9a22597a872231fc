/*
 * Checks QoXmlGuard, which turns text into a juce::XmlElement only when the text stays within
 * limits on size, nesting depth and value length, holds no document type, entity definition or
 * processing instruction, and is strictly well-formed UTF-8. The first test runs a table of
 * documents, each paired with whether parse should return a non-null element. Later tests cover
 * isAcceptable, isWellFormedUtf8 and parseUtf8 on raw bytes. They also cover how long attribute
 * values are kept to maxValueLength characters. Such cuts are reported through a CutValues list
 * that each call empties first.
 */
#include <gtest/gtest.h>
#include "core/QoXmlGuard.h"

namespace
{
// Builds depth opening tags e0, e1, … followed by their closing tags, so nested (3) gives
// "<e0><e1><e2></e2></e1></e0>" and nested (0) gives an empty string.
juce::String nested (int depth)
{
    juce::String s;
    for (int i = 0; i < depth; ++i)
        s << "<e" << i << ">";
    // Counts down from depth - 1 to 0 so each closing tag matches the most recently opened one.
    for (int i = depth; --i >= 0;)
        s << "</e" << i << ">";
    return s;
}
} // namespace

TEST (StateXmlGuard, AcceptsOrdinaryDocumentsAndRefusesDangerousOnes)
{
    // The attribute alone is maxTextBytes characters, so the "oversized" document, with its tag
    // and quotes around it, is longer than the limit.
    const juce::String bigAttribute = juce::String::repeatedString ("x", (int) QoXmlGuard::maxTextBytes);
    // parsed is the expected outcome: true means parse must return a non-null element.
    struct Case { juce::String name; juce::String text; bool parsed; };
    // Quoted "/>" and ">" inside values, and markup inside comments or CDATA, must not count as
    // tags. Document types and entities are refused in either letter case. Exactly maxNestingDepth
    // levels pass, and one more fails. Every cut-off or mismatched ending is refused. A processing
    // instruction is refused anywhere, and a declaration is refused once anything precedes it.
    // Only the five lower-case predefined entities pass. White space inside tags must be present
    // and may only be ordinary blanks.
    const std::vector<Case> cases {
        { "plain", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<QOKTR2FREE a=\"1\"><seqblk1/></QOKTR2FREE>", true },
        { "quoted markup in values",
          "<QOKTR2FREE presetName=\"a/>b>c\" other='x&gt;y'><bc x=\"/>\"><chainer/></bc></QOKTR2FREE>", true },
        { "comments and cdata", "<!-- <a><b><c> --><r><![CDATA[<x><y>]]></r>", true },
        { "doctype", "<?xml version=\"1.0\"?><!DOCTYPE r [<!ELEMENT r ANY>]><r/>", false },
        { "entity definition", "<?xml version=\"1.0\"?><!doctype r [<!entity a \"aaaa\">]><r v=\"&a;\"/>", false },
        { "entity without doctype", "<r><!ENTITY a \"b\"></r>", false },
        { "oversized", "<r v=\"" + bigAttribute + "\"/>", false },
        { "deeply nested", nested (QoXmlGuard::maxNestingDepth + 1), false },
        { "nested to the limit", nested (QoXmlGuard::maxNestingDepth), true },
        { "not xml", "hello, world", false },
        { "truncated", "<QOKTR2FREE a=\"1\"><seqblk1>", false },
        { "cut after the root's name", "<QOKTR2FREE", false },
        { "cut inside the root's tag", "<QOKTR2FREE a=\"1\" b=\"2\"", false },
        { "cut inside the closing tag", "<QOKTR2FREE a=\"1\"><seqblk1/></QOKTR2FR", false },
        { "cut after a child", "<QOKTR2FREE a=\"1\"><seqblk1/>", false },
        { "closed by another name", "<QOKTR2FREE a=\"1\"><seqblk1/></QOKTR2FREEX>", false },
        { "single empty root tag", "<QOKTR2FREE a=\"1\"/>", true },
        { "empty root tag with trailing blanks", "<QOKTR2FREE a=\"1\" />\n\n", true },
        { "closing tag with inner blank", "<QOKTR2FREE a=\"1\"><x/></QOKTR2FREE >", true },
        { "empty", "", false },
        { "comment after the root", "<r/>\r\n<!-- saved -->\r\n", true },
        { "processing instruction in content", "<r><?x?></r>", false },
        { "processing instruction before the root", "<?x?><r/>", false },
        { "declaration after a comment", "<!-- a --><?xml version=\"1.0\"?><r/>", false },
        { "every predefined entity and character references", "<r v=\"&amp;&lt;&gt;&quot;&apos;&#65;&#x10FFFF;&#xd800;\">&#10;</r>", true },
        { "upper-case entity", "<r v=\"&AMP;\"/>", false },
        { "gap after the opening bracket", "< r/>", false },
        { "attributes without white space between", "<r a=\"1\"b=\"2\"/>", false },
        { "vertical tab inside a tag", "<r\va=\"1\"/>", false },
        { "name with a letter beyond ASCII", juce::String::fromUTF8 ("<r\xC3\xA9/>"), false },
        { "letters beyond ASCII in values and text", juce::String::fromUTF8 ("<r v=\"\xC3\xA9\">\xE2\x82\xAC</r>"), true },
    };

    for (auto& c : cases)
    {
        const auto xml = QoXmlGuard::parse (c.text);
        // The case name is streamed into the failure message so a failing row can be told apart.
        EXPECT_EQ (xml != nullptr, c.parsed) << c.name;
    }
}

// The same document passes juce::parseXML but not the guard, and isAcceptable gives the guard's
// verdict without building an element.
TEST (StateXmlGuard, ExpandsNothingFromADocumentTypeEvenWhenOtherwiseValid)
{
    // Without the guard the parser would expand the entity into the attribute.
    const juce::String text = "<!DOCTYPE QOKTR2FREE [<!ENTITY n \"Expanded\">]><QOKTR2FREE presetName=\"&n;\"/>";
    // Asserting first shows the document is otherwise valid, so the guard's refusal can only come
    // from the document type.
    ASSERT_NE (juce::parseXML (text), nullptr) << "the plain parser accepts it";
    EXPECT_EQ (QoXmlGuard::parse (text), nullptr);
    EXPECT_FALSE (QoXmlGuard::isAcceptable (text));
}

TEST (StateXmlGuard, TakesOnlyStrictlyWellFormedUtf8)
{
    // bytes is a std::string so the zero-byte case keeps its embedded zero; it is built with an
    // explicit length of 3 because a plain literal would end at the zero.
    struct Case { const char* name; std::string bytes; bool valid; };
    const std::vector<Case> cases {
        { "ascii", "abc", true },
        { "two, three and four bytes", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x8E\xB9", true },
        { "largest code point", "\xF4\x8F\xBF\xBF", true },
        { "last before surrogates and first after", "\xED\x9F\xBF\xEE\x80\x80", true },
        { "overlong zero", "a\xC0\x80" "b", false },
        { "overlong slash", "\xC1\xAF", false },
        { "overlong three bytes", "\xE0\x9F\xBF", false },
        { "overlong four bytes", "\xF0\x8F\xBF\xBF", false },
        { "surrogate", "\xED\xA0\x80", false },
        { "above U+10FFFF", "\xF4\x90\x80\x80", false },
        { "five-byte lead", "\xF8\x88\x80\x80\x80", false },
        { "lone continuation", "\x80", false },
        { "cut off", "a\xE2\x82", false },
        { "continuation missing", "\xE2\x28\xA1", false },
        { "zero byte", std::string ("a\0b", 3), false },
    };
    // The size is passed explicitly, so an embedded zero byte is inside the checked range and must
    // be rejected.
    for (auto& c : cases)
        EXPECT_EQ (QoXmlGuard::isWellFormedUtf8 (c.bytes.data(), c.bytes.size()), c.valid) << c.name;

    // Raw bytes: nothing past the given size is read, and text ends at a zero byte.
    const char bytes[] = "<r/>trailing";
    // With size 4 only "<r/>" is read and the trailing text is ignored; with size 3 the element is
    // cut to "<r/" and refused.
    EXPECT_NE (QoXmlGuard::parseUtf8 (bytes, 4), nullptr);
    EXPECT_EQ (QoXmlGuard::parseUtf8 (bytes, 3), nullptr);
    // The size of 8 reaches past the zero byte, yet the result is non-null, so parsing stops at
    // the zero and the "<<<" after it is never seen.
    EXPECT_NE (QoXmlGuard::parseUtf8 ("<r/>\0<<<", 8), nullptr);
}

TEST (StateXmlGuard, KeepsTheFirstCharactersOfALongValueAndChecksTheRest)
{
    // n is the number of characters an attribute value keeps; everything after that is validated
    // but dropped.
    const int n = QoXmlGuard::maxValueLength;
    auto times = [] (const char* s, int count) { return juce::String::repeatedString (s, count); };
    // Single characters for U+1F600 and U+10FFFF, which a character reference must decode to and
    // count as one character each.
    const auto emoji = juce::String::charToString ((juce::juce_wchar) 0x1f600);
    const auto last = juce::String::charToString ((juce::juce_wchar) 0x10ffff);

    struct Case { juce::String name; juce::String value; bool parsed; juce::String expected; };
    // A reference or a multi-byte character counts as one kept character. For example, n - 1
    // letters plus "&#x1F600;" fill exactly n, so "b&amp;" is dropped. Raw ">\r\n" is counted
    // character by character. References past the cut do not count towards maxReferences. A zero
    // reference, an unknown entity or a '<' past the cut still refuses the document.
    const std::vector<Case> cases {
        { "at the limit", times ("a", n), true, times ("a", n) },
        { "one over", times ("a", n + 1), true, times ("a", n) },
        { "a reference is one character", times ("a", n - 1) + "&#x1F600;b&amp;", true, times ("a", n - 1) + emoji },
        { "a reference just beyond", times ("a", n) + "&amp;", true, times ("a", n) },
        { "a character of several bytes at the end", times ("a", n - 1) + juce::String::fromUTF8 ("\xC3\xA9x"), true,
          times ("a", n - 1) + juce::String::fromUTF8 ("\xC3\xA9") },
        { "only references", times ("&#1114111;", 3 * n), true, juce::String::repeatedString (last, n) },
        { "raw markup and line ends", times (">\r\n", n), true, times (">\r\n", n).substring (0, n) },
        { "references beyond are not counted",
          "x" + times ("&gt;", n - 1) + times ("&#x10FFFF;", QoXmlGuard::maxReferences + 10), true, "x" + times (">", n - 1) },
        { "reference to zero beyond", times ("a", n + 10) + "&#0;", false, {} },
        { "unknown entity beyond", times ("a", n + 10) + "&foo;", false, {} },
        { "less-than beyond", times ("a", n + 10) + "<", false, {} },
    };

    for (auto& c : cases)
    {
        // Each case runs once with double quotes and once with single quotes, since the end of the
        // value is found differently in each.
        for (auto quote : { "\"", "'" })
        {
            // A second attribute and a child element follow the value, so the test also shows that
            // cutting does not disturb parsing of what comes after it.
            const auto text = "<r a=" + juce::String (quote) + c.value + quote + " b=\"2\"><c d='x'/></r>";
            const auto xml = QoXmlGuard::parse (text);
            // ASSERT ends the whole test on the first mismatch, because the checks below would
            // dereference a null element.
            ASSERT_EQ (xml != nullptr, c.parsed) << c.name;
            if (xml == nullptr)
                continue;
            EXPECT_EQ (xml->getStringAttribute ("a"), c.expected) << c.name;
            EXPECT_EQ (xml->getStringAttribute ("b"), "2") << c.name;
            ASSERT_NE (xml->getChildByName ("c"), nullptr) << c.name;
            EXPECT_EQ (xml->getChildByName ("c")->getStringAttribute ("d"), "x") << c.name;
        }
    }

    // What is left out is checked as UTF-8 too; text is never cut.
    const std::string bad = "<r a=\"" + std::string ((size_t) n + 10, 'a') + "\xC0\x80\"/>";
    // The overlong zero sits after the n + 10 kept-or-dropped letters, so it is only reached by
    // validating the dropped part, and it refuses the document.
    EXPECT_EQ (QoXmlGuard::parseUtf8 (bad.data(), bad.size()), nullptr);
    // The element text is 3n characters, far over the value limit, and must come back whole
    // because only attribute values are cut.
    const auto longText = times ("t", 3 * n);
    const auto xml = QoXmlGuard::parse ("<r a=\"" + times ("v", n) + "\">" + longText + "</r>");
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getAllSubText(), longText);
}

TEST (StateXmlGuard, TellsWhichValuesItCut)
{
    // Text, comments and CDATA between the elements are no elements.
    const auto n = QoXmlGuard::maxValueLength;
    // over holds n + 1 characters, so it is cut. atLimit holds n references that decode to exactly
    // n characters, so it is not cut.
    const auto over = "\"" + juce::String::repeatedString ("x", n + 1) + "\"";
    const auto atLimit = "\"" + juce::String::repeatedString ("&gt;", n) + "\"";
    // The over values sit on r.a, c.z, e.k and e.n, which are the four expected entries. b and m
    // hold atLimit values and must not appear.
    const juce::String text = "<r a=" + over + " b=" + atLimit + "><!-- c -->text<![CDATA[z]]><b q=\"1\"><c z=" + over
                              + "/></b>more<d/><e k=" + over + " m=" + atLimit + " n=" + over + "/></r>";
    QoXmlGuard::CutValues cut;
    const auto xml = QoXmlGuard::parse (text, &cut);
    ASSERT_NE (xml, nullptr);
    ASSERT_EQ (cut.size(), 4u);
    const auto* e = xml->getChildByName ("e");
    // Entries come in document order and name the element within the returned tree plus the
    // attribute name.
    const std::vector<std::pair<const juce::XmlElement*, juce::String>> expected {
        { xml.get(), "a" }, { xml->getChildByName ("b")->getChildByName ("c"), "z" }, { e, "k" }, { e, "n" } };
    for (size_t i = 0; i < expected.size(); ++i)
    {
        // Element pointers are compared by identity, so entries must point into the tree that
        // parse returned.
        EXPECT_EQ (cut[i].element, expected[i].first) << i;
        EXPECT_EQ (cut[i].attribute, expected[i].second) << i;
    }

    // A text with nothing cut, or refused, leaves no entries behind.
    EXPECT_NE (QoXmlGuard::parse ("<r a=" + atLimit + "/>", &cut), nullptr);
    EXPECT_TRUE (cut.empty());
    // Refills the list so the next check shows that a refused parse also empties it.
    QoXmlGuard::parse (text, &cut);
    // The value is cut before the prefixed element name "x:y" makes the parse fail, yet no entry
    // may survive the refusal.
    EXPECT_EQ (QoXmlGuard::parse ("<r a=" + over + "><x:y/></r>", &cut), nullptr);
    EXPECT_TRUE (cut.empty());
}
