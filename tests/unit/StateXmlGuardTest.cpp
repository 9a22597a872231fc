#include <gtest/gtest.h>
#include "core/QoXmlGuard.h"

namespace
{
juce::String nested (int depth)
{
    juce::String s;
    for (int i = 0; i < depth; ++i)
        s << "<e" << i << ">";
    for (int i = depth; --i >= 0;)
        s << "</e" << i << ">";
    return s;
}
} // namespace

TEST (StateXmlGuard, AcceptsOrdinaryDocumentsAndRefusesDangerousOnes)
{
    const juce::String bigAttribute = juce::String::repeatedString ("x", (int) QoXmlGuard::maxTextBytes);
    struct Case { juce::String name; juce::String text; bool parsed; };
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
    };

    for (auto& c : cases)
    {
        const auto xml = QoXmlGuard::parse (c.text);
        EXPECT_EQ (xml != nullptr, c.parsed) << c.name;
    }
}

TEST (StateXmlGuard, ExpandsNothingFromADocumentTypeEvenWhenOtherwiseValid)
{
    // Without the guard the parser would expand the entity into the attribute.
    const juce::String text = "<!DOCTYPE QOKTR2FREE [<!ENTITY n \"Expanded\">]><QOKTR2FREE presetName=\"&n;\"/>";
    ASSERT_NE (juce::parseXML (text), nullptr) << "the plain parser accepts it";
    EXPECT_EQ (QoXmlGuard::parse (text), nullptr);
    EXPECT_FALSE (QoXmlGuard::isAcceptable (text));
}
