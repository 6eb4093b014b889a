// The XML tokenizer: the events of well-formed documents (references, entities of the internal
// subset, CDATA, comments, line ends and attribute white space) and the message of the first fault
// of malformed ones, as the XML reader the parser used before reported them.
#include "svg_test_support.h"

#include "svg/svg_shapes.h"
#include "svg/xml_tokenizer.h"

#include <gtest/gtest.h>

namespace {

// Writes the events as text: <name a=[value]>, </name>, T[text].
class EventLog : public XmlEvents {
public:
    // Passing false makes wantsCharacters() report that text is not needed, and a read then gives
    // a log without T[...] entries.
    explicit EventLog(bool wantsText = true) : wantsText_(wantsText) {}
    QString log;

    // A self-closing tag is logged through endElement(), so "<svg/>" and "<svg></svg>" both read
    // "<svg></svg>". The tokenizer sends no end event of its own for such a tag. If it did, the
    // log would show "</svg>" twice and the first row of the WellFormed table would fail.
    void startElement(const QString& name, const Attributes& attributes, bool selfClosing) override
    {
        log += QLatin1Char('<') + name;
        // The pairs are written in the order they arrive, and the expected strings rely on that
        // being document order. Attribute names keep their prefix ("xlink:href" beside "href"),
        // while an element written "svg:g" arrives as "g".
        for (const auto& [attribute, value] : attributes)
            log += QLatin1Char(' ') + attribute + QStringLiteral("=[") + value + QLatin1Char(']');
        log += QLatin1Char('>');
        if (selfClosing)
            endElement(name);
    }
    void endElement(const QString& name) override { log += QStringLiteral("</") + name + QLatin1Char('>'); }
    void characters(const QString& text) override { log += QStringLiteral("T[") + text + QLatin1Char(']'); }
    bool wantsCharacters() const override { return wantsText_; }

private:
    bool wantsText_;
};

// The events, then " ERROR message" when the document is malformed.
QString tokenized(const QByteArray& document, bool wantsText = true)
{
    // The log lives outside the try block so that the events sent before a fault survive the
    // exception and stand in front of the message. Only ParseError becomes text; another exception
    // type would leave this function and fail the test.
    EventLog events(wantsText);
    try {
        XmlTokenizer(document).read(events);
    } catch (const ParseError& e) {
        events.log += QStringLiteral(" ERROR ") + e.message();
    }
    return events.log;
}

// Both fields are plain C strings, so a document or an event list ends at its first zero byte. The
// struct owns nothing: whatever a field points to must outlive the tests, which string literals
// and the constant kLaughs do.
struct TokenCase {
    const char* document;
    const char* events;
};

class XmlTokens : public testing::TestWithParam<TokenCase> {};

TEST_P(XmlTokens, GiveTheEventsOrTheFirstFault)
{
    // The expected events are decoded as UTF-8, which lets the table spell non-ASCII names and
    // values as byte escapes. The document is printed on failure because the parameter holds only
    // pointers.
    EXPECT_EQ(tokenized(GetParam().document), QString::fromUtf8(GetParam().events)) << GetParam().document;
}

// A small document with a huge expansion. Entity g holds 50 characters and each of f, e, d, c, b
// and a refers ten times to the one before it, so "&a;" stands for 50 * 10^6 = 50,000,000
// characters while the document itself has 361 bytes. The Malformed table expects it to stop at
// the expansion limit.
const QByteArray kLaughs = [] {
    QByteArray doctype("<!DOCTYPE svg [ <!ENTITY g \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\">");
    for (char name = 'f'; name >= 'a'; --name) {
        // The entity refers to the letter after its own, so f uses g, which was declared before
        // the loop, and a ends up at the top of the chain.
        const QByteArray next(1, char(name + 1));
        doctype += "<!ENTITY " + QByteArray(1, name) + " \"" + QByteArray("&" + next + ";").repeated(10) + "\">";
    }
    return doctype + " ]><svg>&a;</svg>";
}();

// Comments, CDATA sections and processing instructions split text into separate T[...] events,
// while entity references join the text around them: "a&red;b" is one event. In attribute values a
// literal tab or line end becomes one space, with "\r\n" counting once, but "&#10;" stays a
// newline. Inside an entity's declaration that reference is resolved early, so "a\n&#10;b" reaches
// an attribute as "a", two spaces, "b". The first declaration of an entity wins, a redeclared "lt"
// keeps its predefined meaning, and external entities in content yield nothing.
INSTANTIATE_TEST_SUITE_P(
    WellFormed, XmlTokens,
    testing::Values(
        TokenCase{"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><svg/>", "<svg></svg>"},
        TokenCase{"\xEF\xBB\xBF<svg a = '1' b\t=\t\"2\"></svg\t>", "<svg a=[1] b=[2]></svg>"},
        TokenCase{"<svg xmlns:xlink=\"u\" xlink:href=\"#a\" href=\"#b\"><svg:g/></svg>",
                  "<svg xmlns:xlink=[u] xlink:href=[#a] href=[#b]><g></g></svg>"},
        TokenCase{"<svg a=\"1&amp;2&lt;&gt;&quot;&apos;&#65;&#x42;&#x1F600;\"/>", "<svg a=[1&2<>\"'AB\xF0\x9F\x98\x80]></svg>"},
        TokenCase{"<svg a=\"x\ny\tz\r\nw\" b=\"x&#10;y\" c=\"]]>\" d=\">\"/>",
                  "<svg a=[x y z w] b=[x\ny] c=[]]>] d=[>]></svg>"},
        TokenCase{"<svg>a\r\nb\rc</svg>", "<svg>T[a\nb\nc]</svg>"},
        TokenCase{"<svg>x<!-- c - d -->y<![CDATA[ <z> ]]]>w&amp;v<?p?>u<!---->></svg>",
                  "<svg>T[x]T[y]T[ <z> ]]T[w&v]T[u]T[>]</svg>"},
        TokenCase{"<!-- c --><?xml-stylesheet href=\"a\"?><svg><g>a</g>b</svg><!-- d --> \n", "<svg><g>T[a]</g>T[b]</svg>"},
        TokenCase{"<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"svg11.dtd\"><svg/>", "<svg></svg>"},
        TokenCase{"<!DOCTYPE svg [ <!ENTITY red \"#ff0000\"> ]><svg fill=\"&red;\">a&red;b</svg>",
                  "<svg fill=[#ff0000]>T[a#ff0000b]</svg>"},
        TokenCase{"<!DOCTYPE svg [ <!ENTITY e \"<rect a='1'/>x\"> ]><svg><g>&e;</g></svg>",
                  "<svg><g><rect a=[1]></rect>T[x]</g></svg>"},
        TokenCase{"<!DOCTYPE svg [ <!ENTITY a \"x&b;\"><!ENTITY b \"y\"> ]><svg a=\"&a;\">&a;</svg>",
                  "<svg a=[xy]>T[xy]</svg>"},
        TokenCase{"<!DOCTYPE svg [ <!ENTITY e \"a\n&#10;b\"> <!ENTITY e \"later\"> ]><svg a=\"&e;\">&e;</svg>",
                  "<svg a=[a  b]>T[a\n\nb]</svg>"},
        TokenCase{"<!DOCTYPE svg SYSTEM \"x.dtd\" [ <!ENTITY % p \"x\"> %p; <!ELEMENT svg ANY> <!-- c --> <?pi?>"
                  "<!ATTLIST svg a CDATA \">\"> <!NOTATION n SYSTEM \"n\"> ]  ><svg/>",
                  "<svg></svg>"},
        TokenCase{"<!DOCTYPE svg [ <!ENTITY ext SYSTEM \"x.txt\"> <!ENTITY u SYSTEM \"u\" NDATA gif> ]>"
                  "<svg>&ext;&u;</svg>",
                  "<svg></svg>"},
        TokenCase{"<!DOCTYPE svg [ <!ENTITY lt \"x\"> ]><svg>&lt;</svg>", "<svg>T[<]</svg>"},
        TokenCase{"<\xC3\xA9 b=\"\xC3\xBC\">\x01</\xC3\xA9>", "<\xC3\xA9 b=[\xC3\xBC]>T[\x01]</\xC3\xA9>"}));

// The column counts the characters read on the line, including the one that revealed the fault:
// "<svg><rect></svg>" fails at 17, after the last '>', and an empty document at 0. A fault inside
// an entity's replacement text is placed after the reference in the document, so the a-b-a cycle
// reports column 62, just past "&a;". A start tag is reported only once it has been read whole,
// which is why faults in the root's attributes come without "<svg>". Messages name letters and
// digits by class, such as '[a-zA-Z]', and other characters as themselves.
INSTANTIATE_TEST_SUITE_P(
    Malformed, XmlTokens,
    testing::Values(
        TokenCase{"<svg><rect></svg>", "<svg><rect> ERROR Opening and ending tag mismatch. at line 1, column 17"},
        TokenCase{"\n<svg>\n<g>\n</svg>",
                  "<svg>T[\n]<g>T[\n] ERROR Opening and ending tag mismatch. at line 4, column 6"},
        TokenCase{"<svg><rect/>", "<svg><rect></rect> ERROR Premature end of document. at line 1, column 12"},
        TokenCase{"", " ERROR Premature end of document. at line 1, column 0"},
        TokenCase{"<!-- only -->", " ERROR Premature end of document. at line 1, column 13"},
        TokenCase{"<svg a=\"1", " ERROR Premature end of document. at line 1, column 9"},
        TokenCase{"<svg><![CDATA[ x", "<svg> ERROR Premature end of document. at line 1, column 16"},
        TokenCase{"<svg><!---></svg>", "<svg> ERROR Premature end of document. at line 1, column 17"},
        TokenCase{"<svg/><g/>", "<svg></svg> ERROR Extra content at end of document. at line 1, column 10"},
        TokenCase{"<svg/>text", "<svg></svg> ERROR Extra content at end of document. at line 1, column 7"},
        TokenCase{"x<svg/>", " ERROR Start tag expected. at line 1, column 1"},
        TokenCase{"</svg>", " ERROR Expected '?', '!', or '[a-zA-Z]', but got '/'. at line 1, column 2"},
        TokenCase{"<svg a=\"1\" a=\"2\"/>", " ERROR Attribute 'a' redefined. at line 1, column 18"},
        TokenCase{"<svg a=\"&foo;\"/>", " ERROR Entity 'foo' not declared. at line 1, column 13"},
        TokenCase{"<svg a=\"x<y\"/>", " ERROR Unexpected '<'. at line 1, column 10"},
        TokenCase{"<svg a=\"&amp\"/>", " ERROR Expected ';', but got '\"'. at line 1, column 13"},
        TokenCase{"<svg>& x</svg>", "<svg> ERROR Expected '#' or '[a-zA-Z]', but got ' '. at line 1, column 7"},
        TokenCase{"<svg>&a.b-c_d:e1;</svg>", "<svg> ERROR Expected ';', but got ':'. at line 1, column 14"},
        TokenCase{"<svg>&#1;</svg>", "<svg> ERROR Invalid character reference. at line 1, column 9"},
        TokenCase{"<svg>&#xD800;</svg>", "<svg> ERROR Invalid character reference. at line 1, column 13"},
        TokenCase{"<svg>&#65x;</svg>", "<svg> ERROR Invalid character reference. at line 1, column 11"},
        TokenCase{"<svg><!-- c -- d --></svg>", "<svg> ERROR Expected '>', but got ' '. at line 1, column 15"},
        TokenCase{"<svg>]]></svg>", "<svg> ERROR Sequence ']]>' not allowed in content. at line 1, column 8"},
        TokenCase{" <?xml version=\"1.0\"?><svg/>", " ERROR XML declaration not at start of document. at line 1, column 22"},
        TokenCase{"<?xml version=\"1.1\"?><svg/>", " ERROR Unsupported XML version. at line 1, column 21"},
        TokenCase{"<?xml version='1.0' foo=\"x\"?><svg/>",
                  " ERROR Invalid attribute in XML declaration. at line 1, column 29"},
        TokenCase{"<?xml?><svg/>", " ERROR Invalid processing instruction name. at line 1, column 7"},
        TokenCase{"<svg><1a/></svg>", "<svg> ERROR Unexpected '[0-9]'. at line 1, column 7"},
        TokenCase{"<svg>< a/></svg>", "<svg> ERROR Unexpected ' '. at line 1, column 7"},
        TokenCase{"<svg><a b></svg>", "<svg> ERROR Expected '=', but got '>'. at line 1, column 10"},
        TokenCase{"<svg><a b=c/></svg>", "<svg> ERROR Expected ''' or '\"', but got '[a-zA-Z]'. at line 1, column 11"},
        TokenCase{"<svg a=\"1\"b=\"2\"/>", " ERROR Expected '>' or '/', but got '[a-zA-Z]'. at line 1, column 11"},
        TokenCase{"<a:b:c/>", " ERROR Expected '>' or '/', but got ':'. at line 1, column 5"},
        TokenCase{"<svg><a/ ></svg>", "<svg> ERROR Expected '>', but got ' '. at line 1, column 9"},
        TokenCase{"<svg></ svg>", "<svg> ERROR Expected '[a-zA-Z]', but got ' '. at line 1, column 8"},
        TokenCase{"<svg><!x></svg>",
                  "<svg> ERROR Expected '-', '[CDATA[', or 'DOCTYPE', but got '[a-zA-Z]'. at line 1, column 8"},
        TokenCase{"<!DOCTYPE svg [ <!ENTITY a \"&b;\"> <!ENTITY b \"&a;\"> ]><svg>&a;</svg>",
                  "<svg> ERROR Self-referencing entity detected. at line 1, column 62"},
        TokenCase{"<!DOCTYPE svg [ <!ENTITY a \"&b;\"> ]><svg>&a;</svg>",
                  "<svg> ERROR Entity 'b' not declared. at line 1, column 44"},
        TokenCase{"<!DOCTYPE svg [ <!ENTITY e \"</g>\"> ]><svg><g>&e;</svg>",
                  "<svg><g> ERROR Invalid entity value. at line 1, column 48"},
        TokenCase{"<!DOCTYPE svg [ <!ENTITY ext SYSTEM \"x.txt\"> ]><svg a=\"&ext;\"/>",
                  " ERROR Reference to external entity 'ext' in attribute value. at line 1, column 60"},
        TokenCase{"<!DOCTYPE svg [ <!ENTITY e x> ]><svg/>", " ERROR Unexpected '[a-zA-Z]'. at line 1, column 28"},
        TokenCase{"<!DOCTYPE svg [ <!FOO> ]><svg/>", " ERROR Unexpected '[a-zA-Z]'. at line 1, column 19"},
        TokenCase{"<!DOCTYPE svg [ <!ENTITY e \"x\"", " ERROR Premature end of document. at line 1, column 30"},
        TokenCase{kLaughs.constData(),
                  "<svg> ERROR Entity expands to more characters than the entity expansion limit. at line 1, column 355"}));

// When wantsCharacters() returns false the tokenizer may skip building text, but it must still
// read it for faults. Otherwise a malformed document would pass or fail depending on who listens.
TEST(XmlTokenizer, CharacterDataNobodyWantsIsCheckedButNotBuilt)
{
    // Plain text, a reference and a CDATA section, at two depths, all vanish from the log, while
    // the elements around them remain.
    EXPECT_EQ(tokenized("<svg>a&amp;<![CDATA[b]]><g>c</g></svg>", false), QStringLiteral("<svg><g></g></svg>"));
    // The undeclared entity is still found, at the position the text-building path would give:
    // "<svg>a&foo;" is 11 characters long.
    EXPECT_EQ(tokenized("<svg>a&foo;</svg>", false), QStringLiteral("<svg> ERROR Entity 'foo' not declared. at line 1, column 11"));
}

TEST(XmlTokenizer, DocumentEntitiesReachTheParser)
{
    // The entities carry what the parser depends on: "ns" supplies the namespace of the root
    // element and "shape" supplies a whole element with its id. Finding "r" below therefore shows
    // that markup from an entity is parsed into nodes and not kept as text. The "\r\n" line ends
    // also run through the declaration and the internal subset.
    ParsedSvg svg(QStringLiteral("<?xml version=\"1.0\"?>\r\n<!DOCTYPE svg [\r\n <!ENTITY ns \"http://www.w3.org/2000/svg\">\r\n"
                                 " <!ENTITY shape \"<rect id='r' fill='#00f'/>\">\r\n]>\r\n"
                                 "<svg xmlns=\"&ns;\" width=\"100\" height=\"100\">&shape;"
                                 "<text id=\"t\"><![CDATA[a < b]]> &amp; c</text></svg>"));
    // The cast is unchecked and relies on the fill being a plain colour. "#00f" doubles each digit
    // to 0000ff and gets full alpha, hence 0xff0000ff.
    EXPECT_EQ(static_cast<SvgValueColor&>(*svg.node<SvgRect>(QStringLiteral("r"))->paint().fillColor).argb, 0xff0000ffu);
    const auto text = svg.node<SvgText>(QStringLiteral("t"));
    // This has to be an ASSERT because the next lines index both parts and would read past the end
    // of a shorter list. Two parts are expected since the CDATA section and the text after it
    // arrive as separate character events.
    ASSERT_EQ(text->root->parts.size(), 2u);
    EXPECT_EQ(static_cast<SvgTextSpanStringComponent&>(*text->root->parts[0]).text, QStringLiteral("a < b"));
    // The space between the CDATA section and "&amp;" belongs to the second part and must not be
    // trimmed, or the words would run together.
    EXPECT_EQ(static_cast<SvgTextSpanStringComponent&>(*text->root->parts[1]).text, QStringLiteral(" & c"));
    EXPECT_TRUE(svg.warnings.isEmpty()) << svg.warnings.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
