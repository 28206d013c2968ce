#pragma once
// The syntax of form descriptions: the text read into a tree of objects and
// property values, with the line each came from, before any component is
// made. Standard library only, so it is tested without the toolkit.
//
//   // comments run to the end of the line
//   object Form1: TForm1
//     Caption = "Ovrin Tarvek Presents Quadrel 4"   // \" and \\ escape
//     ClientWidth = 750                               // decimal, -96, 0x00E1E1
//     BorderStyle = bsSingle                          // identifiers: enums, true,
//     OnCreate = FormCreate                           //   components, handlers
//     BorderIcons = [biSystemMenu, biMinimize]        // sets
//     Font.Height = -96                               // dotted property names
//     object Image1: TImage                           // nested components
//       Picture = resource BITMAP BANNER              // an embedded resource
//     end
//   end
//
// Names are not checked here: whether a class, property or handler exists is
// the reader's business (platform/components/form_reader.h).

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// One value of a form description, as parsed.
struct TPropertyValue {
    enum class TKind { Integer, String, Identifier, Set, Resource };
    TKind Kind = TKind::Integer;
    std::int64_t Integer = 0;
    std::string Text;               // String, Identifier; Resource: the type
    std::vector<std::string> Items; // Set: the members; Resource: the name
    int Line = 0;
};

// "Name = value"; Name may be dotted ("Font.Height").
struct TPropertyNode {
    std::string Name;
    int Line = 0; // of the name
    TPropertyValue Value;
};

// "object Name: ClassName ... end".
struct TObjectNode {
    std::string Name;
    std::string ClassName;
    int Line = 0; // of the class name
    // Properties and nested objects in the order of the text: the reader sets
    // a property after the objects written above it have been made.
    std::vector<std::variant<TPropertyNode, TObjectNode>> Body;
};

// The one root object of Text. Throws EParserError (platform/base/exceptions.h)
// at the first token that does not fit, naming its line and, as far as the
// parser got, the object and the property being read.
TObjectNode ParseFormDescription(std::string_view Text);
