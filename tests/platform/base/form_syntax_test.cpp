// The form description's parser: the tree it builds (order, nesting, every
// kind of value, the lines) and where and why it stops on a faulty text.

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <variant>

#include "platform/base/exceptions.h"
#include "platform/base/form_syntax.h"

namespace {

// Renders one value as the expected trees write it: an integer in decimal whatever base the text
// used, a string in quotes with its escapes already resolved, a name bare, a set as its items in
// brackets, and a resource as its two words.
std::string outline(const TPropertyValue& value) {
    switch (value.Kind) {
    case TPropertyValue::TKind::Integer:
        return std::to_string(value.Integer);
    case TPropertyValue::TKind::String:
        return "\"" + value.Text + "\"";
    case TPropertyValue::TKind::Identifier:
        return value.Text;
    case TPropertyValue::TKind::Set: {
        std::string items;
        for (const std::string& item : value.Items)
            items += (items.empty() ? "" : ",") + item;
        return "[" + items + "]";
    }
    case TPropertyValue::TKind::Resource:
        // The first word comes from Text and the second from the first of Items, so "resource
        // BITMAP BANNER" comes back unchanged.
        return "resource " + value.Text + " " + value.Items.front();
    }
    // Reached only for a Kind that matches none of the cases above, so every path returns a
    // string.
    return "?";
}

// The tree in one line: "Name:Class@line{...}" for an object,
// "Name@line=value" for a property, "@line" after a value on a later line.
std::string outline(const TObjectNode& node) {
    // Entries are joined by single spaces in the order the parser stored them, so a wrong order
    // fails the comparison.
    std::string body;
    for (const auto& entry : node.Body) {
        body += body.empty() ? "" : " ";
        // A body entry holds either a nested object, which is outlined recursively, or a property.
        if (const auto* object = std::get_if<TObjectNode>(&entry)) {
            body += outline(*object);
        } else {
            const auto& property = std::get<TPropertyNode>(entry);
            body +=
                property.Name + "@" + std::to_string(property.Line) + "=" + outline(property.Value);
            if (property.Value.Line != property.Line)
                body += '@' + std::to_string(property.Value.Line);
        }
    }
    return node.Name + ":" + node.ClassName + "@" + std::to_string(node.Line) + "{" + body + "}";
}

// One row of the tree table: Why describes the case and names it, Text is the parser's input and
// Tree is the outline it must produce.
struct Parsed {
    const char* Why;
    const char* Text;
    const char* Tree;
};

// GoogleTest calls this to print a parameter, so a failing case shows its description rather than
// its raw bytes.
void PrintTo(const Parsed& parsed, std::ostream* out) {
    *out << parsed.Why;
}

// Parameter names may hold only letters, digits and underscores, so every other character becomes
// '_': "names, sets and resources" becomes "names__sets_and_resources".
std::string testName(std::string why) {
    for (char& c : why)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return why;
}

class FormSyntaxTrees : public ::testing::TestWithParam<Parsed> {};

TEST_P(FormSyntaxTrees, KeepTheTextsOrderAndLines) {
    const Parsed& parsed = GetParam();
    EXPECT_EQ(outline(ParseFormDescription(parsed.Text)), parsed.Tree);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FormSyntaxTrees,
    ::testing::Values(
        Parsed{"smallest", "object Form1: TForm1\nend", "Form1:TForm1@1{}"},
        Parsed{"comments and blank lines count as lines",
               "// head\n\nobject Form1: TForm1 // here\n  // aside\n"
               "  Caption = \"a // no comment\"\nend // tail",
               "Form1:TForm1@3{Caption@5=\"a // no comment\"}"},
        Parsed{"numbers",
               "object F: T\n Left = -96\n Color = 0x00E1E1\n Mask = 0XFFFFFFFF\n Zero = 0\nend",
               "F:T@1{Left@2=-96 Color@3=57825 Mask@4=4294967295 Zero@5=0}"},
        Parsed{"string escapes", R"(object F: T
                Text = "say \"hi\" \\ end "
              end)",
               R"(F:T@1{Text@2="say "hi" \ end "})"},
        Parsed{"names, sets and resources",
               "object F: T\n Style = bsSingle\n Font.Style = [fsBold]\n Icons = []\n"
               " Kinds = [a, b,]\n Picture = resource BITMAP BANNER\nend",
               "F:T@1{Style@2=bsSingle Font.Style@3=[fsBold] Icons@4=[] Kinds@5=[a,b] "
               "Picture@6=resource BITMAP BANNER}"},
        Parsed{"properties and objects interleaved and nested",
               "object F: TForm1\n Caption = \"a\"\n object Panel1: TPanel\n"
               "  object Button1: TButton\n   Left = 1\n  end\n end\n Width = 2\n"
               " object Timer1: TTimer\n end\nend",
               "F:TForm1@1{Caption@2=\"a\" Panel1:TPanel@3{Button1:TButton@4{Left@5=1}} "
               "Width@8=2 Timer1:TTimer@9{}}"},
        Parsed{"a header and a property over several lines",
               "object F:\n  TForm1\n Width\n =\n\n 5\nend", "F:TForm1@2{Width@3=5@6}"}),
    [](const ::testing::TestParamInfo<Parsed>& info) { return testName(info.param.Why); });

// One row of the fault table: the line, object and property the thrown error must report, and its
// exact reason; an empty Component or Property means the fault lies outside any object or
// property.
struct Faulty {
    const char* Why;
    const char* Text;
    int Line;
    const char* Component; // the object and property the fault lies in
    const char* Property;
    const char* Reason;
};

void PrintTo(const Faulty& faulty, std::ostream* out) {
    *out << faulty.Why;
}

class FormSyntaxErrors : public ::testing::TestWithParam<Faulty> {};

TEST_P(FormSyntaxErrors, NameTheLineAndWhatWasBeingRead) {
    const Faulty& faulty = GetParam();
    try {
        ParseFormDescription(faulty.Text);
        // Reached only when the parse returns; FAIL ends the test here.
        FAIL() << "no error for " << faulty.Why;
    } catch (const EParserError& e) {
        // Streaming what() puts the error's full text beside any mismatch.
        EXPECT_EQ(e.Line(), faulty.Line) << e.what();
        EXPECT_EQ(e.Component(), faulty.Component) << e.what();
        EXPECT_EQ(e.Property(), faulty.Property) << e.what();
        EXPECT_EQ(e.Reason(), faulty.Reason);
        // The message must be exactly "line N: " followed by the reason, with nothing else added.
        EXPECT_EQ(std::string(e.what()),
                  "line " + std::to_string(faulty.Line) + ": " + faulty.Reason);
    }
}

// The rows pin down the line each fault is reported on: text that ends after a newline reports the
// line after it, a missing "=" reports the property's line, and a lexer fault reports the line of
// the bad token. After a nested object's "end", the outer object is named again and no property is
// reported.
INSTANTIATE_TEST_SUITE_P(
    Table, FormSyntaxErrors,
    ::testing::Values(
        // What the parser expects.
        Faulty{"empty text", "", 1, "", "", "\"object\" is expected"},
        Faulty{"only a comment", "// nothing\n", 2, "", "", "\"object\" is expected"},
        Faulty{"no colon", "object F TForm1\nend", 1, "", "", "':' is expected"},
        Faulty{"no class", "object F:\n\n = 1\nend", 3, "", "", "a name is expected"},
        Faulty{"no equals sign", "object F: T\n Width 5\nend", 2, "F", "Width", "'=' is expected"},
        Faulty{"no equals sign: the property's line", "object F: T\n Width\n\nend", 2, "F", "Width",
               "'=' is expected"},
        Faulty{"no value", "object F: T\n Width = =\nend", 2, "F", "Width", "a value is expected"},
        Faulty{"text ends in a value", "object F: T\n Width =", 2, "F", "Width",
               "a value is expected"},
        Faulty{"set without comma", "object F: T\n S = [a b]\nend", 2, "F", "S", "',' is expected"},
        Faulty{"number in a set", "object F: T\n S = [a, 1]\nend", 2, "F", "S",
               "a name is expected"},
        Faulty{"resource without name", "object F: T\n P = resource BITMAP\n 1\nend", 3, "F", "P",
               "a name is expected"},
        Faulty{"dotted name cut short", "object F: T\n Font. = 1\nend", 2, "F", "",
               "a name is expected"},
        Faulty{"nested object without end", "object F: T\n object B: TButton\n  Left = 1\n\nend", 5,
               "F", "", "\"end\" of F is missing"},
        Faulty{"text after the root", "object F: T\nend\nobject G: T\nend", 3, "", "",
               "text after the final \"end\""},
        Faulty{"property after a nested object's end",
               "object F: T\n object B: TButton\n end\n = 1\nend", 4, "F", "",
               "a name is expected"},
        // What the lexer refuses, at the line of the bad token.
        Faulty{"unknown escape", "object F: T\n Text = \"a\\q\"\nend", 2, "F", "Text",
               "unknown escape in string (only \\\" and \\\\)"},
        Faulty{"string left open", "object F: T\n Text = \"open\nend", 2, "F", "Text",
               "string not closed on its line"},
        Faulty{"number running into a name", "object F: T\n N = 12abc\nend", 2, "F", "N",
               "malformed number"},
        Faulty{"minus alone", "object F: T\n N = -\nend", 2, "F", "N", "malformed number"},
        Faulty{"hex prefix alone", "object F: T\n N = 0x\nend", 2, "F", "N", "malformed number"},
        Faulty{"number beyond 64 bits", "object F: T\n N = 99999999999999999999\nend", 2, "F", "N",
               "malformed number"},
        Faulty{"stray character after a value", "object F: T\n N = 1\n\n $\nend", 4, "F", "",
               "unexpected character '$'"},
        Faulty{"stray character after a header", "object F: T\n object B: TButton $\n end\nend", 2,
               "B", "", "unexpected character '$'"},
        Faulty{"stray character after a nested end",
               "object F: T\n object B: TButton\n end\n\n $\nend", 5, "F", "",
               "unexpected character '$'"}),
    [](const ::testing::TestParamInfo<Faulty>& info) { return testName(info.param.Why); });

} // namespace
