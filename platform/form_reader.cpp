/*
 * Fills an existing root component from a text description made of nested "object Name: Class ...
 * end" blocks holding "Property = value" lines. TLexer turns the text into tokens, and
 * TReader::read parses them by recursive descent with one token of lookahead. Each child is
 * created through a class found in the root's published data, stored in a published field, and
 * given its properties through class setters, which call back into the TReader conversion helpers.
 * Component references are queued as fixups and resolved only after the whole text is parsed, so
 * they may name components declared later. Then Loaded runs on every component in creation order.
 */
#include "platform/form_reader.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>

#include "platform/resource.h"

namespace {

// Compares ASCII text without regard to case, so "True" matches "true"; texts of different lengths
// never match.
bool sameText(std::string_view a, std::string_view b) {
    return std::ranges::equal(
        a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// Line is the line where the token starts. Integer is set only for Integer tokens, and a default
// token is the End marker.
struct TToken {
    enum class TKind { Identifier, Integer, String, Symbol, End };
    TKind Kind = TKind::End;
    std::string Text; // identifier, string contents, or the symbol
    std::int64_t Integer = 0;
    int Line = 0;
};

// Splits a description into tokens; comments run from // to the end of a line.
class TLexer {
public:
    // Only a view is kept, so the caller's text must outlive the lexer.
    explicit TLexer(std::string_view text) : text(text) {}

    // Throws std::string with the reason; the reader adds the context.
    TToken Next() {
        // Blanks and comments are skipped before the line is recorded, so a token reports the line
        // it starts on.
        skipBlanks();
        TToken token;
        token.Line = line;
        // Once the text is used up, every further call returns an End token.
        if (at >= text.size())
            return token;
        const char c = text[at];
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            token.Kind = TToken::TKind::Identifier;
            std::size_t start = at;
            while (at < text.size() &&
                   (std::isalnum(static_cast<unsigned char>(text[at])) || text[at] == '_'))
                ++at;
            token.Text = text.substr(start, at - start);
        } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '-') {
            token.Kind = TToken::TKind::Integer;
            token.Integer = integer();
        } else if (c == '"') {
            token.Kind = TToken::TKind::String;
            token.Text = string();
        } else if (std::string_view("=:[],.").find(c) != std::string_view::npos) {
            token.Kind = TToken::TKind::Symbol;
            token.Text = std::string(1, c);
            ++at;
        } else {
            throw std::string("unexpected character '") + c + "'";
        }
        return token;
    }

private:
    void skipBlanks() {
        while (at < text.size()) {
            if (text[at] == '\n') {
                ++line;
                ++at;
            } else if (std::isspace(static_cast<unsigned char>(text[at]))) {
                ++at;
            } else if (text.substr(at, 2) == "//") {
                while (at < text.size() && text[at] != '\n')
                    ++at;
            } else {
                break;
            }
        }
    }

    // Reads an optional minus and then a decimal or "0x" hex number. The sign and prefix are
    // handled here because from_chars accepts neither in base 16. Example: "-0x10" gives base 16,
    // value 16, and returns -16. The digits without the sign must fit in int64, or from_chars
    // reports an error.
    std::int64_t integer() {
        const bool negative = text[at] == '-';
        if (negative)
            ++at;
        int base = 10;
        if (text.substr(at, 2) == "0x" || text.substr(at, 2) == "0X") {
            base = 16;
            at += 2;
        }
        std::int64_t value = 0;
        const char* first = text.data() + at;
        auto [end, error] = std::from_chars(first, text.data() + text.size(), value, base);
        if (error != std::errc() || end == first)
            throw std::string("malformed number");
        at += static_cast<std::size_t>(end - first);
        // Rejects a number that runs straight into a name character, such as "12px", instead of
        // splitting it into two tokens.
        if (at < text.size() &&
            (std::isalnum(static_cast<unsigned char>(text[at])) || text[at] == '_'))
            throw std::string("malformed number");
        return negative ? -value : value;
    }

    // Starts on the opening quote, which the loop's first ++at skips. Example: the text "a\"b"
    // yields a"b.
    std::string string() {
        std::string result;
        for (++at;; ++at) {
            if (at >= text.size() || text[at] == '\n')
                throw std::string("string not closed on its line");
            if (text[at] == '"') {
                ++at;
                return result;
            }
            if (text[at] == '\\') {
                ++at;
                if (at >= text.size() || (text[at] != '"' && text[at] != '\\'))
                    throw std::string("unknown escape in string (only \\\" and \\\\)");
            }
            // After an escape, at points at the escaped character, which is appended as it is.
            result += text[at];
        }
    }

    std::string_view text;
    std::size_t at = 0;
    int line = 1;
};

// A component reference waiting to be resolved. The component, property and line are kept so that
// an error found during resolution still points at the assignment. Assign returns false when the
// target is not of the property's class.
struct TFixup {
    std::string Component;
    std::string Property;
    int Line;
    std::string Target;
    std::function<bool(TComponent*)> Assign;
};

} // namespace

// Component, Property and Line are the context that Fail reports. Token is the current lookahead
// token. Loading lists the components that get Loaded at the end.
struct TReader::TState {
    TComponent& Root;
    const TPublished& RootClass;
    std::string Component; // for messages: the component and property being read
    std::string Property;
    int Line = 0;
    std::vector<TComponent*> Loading; // creation order, root first
    std::vector<TFixup> Fixups;
    TToken Token;
};

TReader::TReader(TComponent& Root, const TPublished& RootClass)
    : d(new TState{Root, RootClass, {}, {}, 0, {}, {}, {}}) {}

TReader::~TReader() = default;

void TReader::Fail(std::string_view What) const {
    std::string message = "Form " + d->RootClass.ClassName();
    if (!d->Component.empty())
        message += ", component " + d->Component;
    if (!d->Property.empty())
        message += ", property " + d->Property;
    if (d->Line > 0)
        message += ", line " + std::to_string(d->Line);
    message += ": ";
    message += What;
    throw EReadError(message);
}

// Accepts values from the int32 minimum up to the uint32 maximum. Example: 0xFFFFFFFF (4294967295)
// becomes -1, -5 stays -5, and 0x100000000 is out of range.
std::int32_t TReader::Integer(const TPropertyValue& Value) const {
    if (Value.Kind != TPropertyValue::TKind::Integer)
        Fail("a number is expected");
    if (Value.Integer < std::numeric_limits<std::int32_t>::min() ||
        Value.Integer > std::numeric_limits<std::uint32_t>::max())
        Fail("the number is out of range");
    // Colours and flags are written in hex up to 0xFFFFFFFF; they wrap into
    // the 32 bits as the classic reader does.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(Value.Integer));
}

std::string TReader::String(const TPropertyValue& Value) const {
    if (Value.Kind != TPropertyValue::TKind::String)
        Fail("a string in double quotes is expected");
    return Value.Text;
}

bool TReader::Boolean(const TPropertyValue& Value) const {
    if (Value.Kind == TPropertyValue::TKind::Identifier) {
        if (sameText(Value.Text, "true"))
            return true;
        if (sameText(Value.Text, "false"))
            return false;
    }
    Fail("true or false is expected");
}

// Type must equal the written resource type exactly, with case counting. Items.front() is the name
// that value() always stores for resource values. An empty lookup result is reported as a missing
// resource.
std::span<const std::byte> TReader::Resource(const TPropertyValue& Value,
                                             std::string_view Type) const {
    if (Value.Kind != TPropertyValue::TKind::Resource || Value.Text != Type)
        Fail("a resource reference \"resource " + std::string(Type) + " NAME\" is expected");
    auto data = FindResourceData(Value.Text, Value.Items.front());
    if (data.empty())
        Fail("there is no resource " + Value.Text + " " + Value.Items.front());
    return data;
}

// Returns the position of the matching name in names, ignoring case. On failure the message lists
// every allowed name, joined by commas.
std::size_t TReader::enumIndex(const TPropertyValue& value,
                               const std::vector<std::string_view>& names) const {
    if (value.Kind == TPropertyValue::TKind::Identifier)
        for (std::size_t i = 0; i < names.size(); ++i)
            if (sameText(names[i], value.Text))
                return i;
    std::string known;
    for (auto name : names)
        known += (known.empty() ? "" : ", ") + std::string(name);
    Fail((value.Kind == TPropertyValue::TKind::Identifier ? "unknown value " + value.Text
                                                          : std::string("a name is expected")) +
         " (one of " + known + ")");
}

// Each item is checked as a single enum name. Duplicates are kept, so [a, a] gives {0, 0}, and []
// gives an empty vector.
std::vector<std::size_t> TReader::setIndices(const TPropertyValue& value,
                                             const std::vector<std::string_view>& names) const {
    if (value.Kind != TPropertyValue::TKind::Set)
        Fail("a set like [a, b] is expected");
    std::vector<std::size_t> result;
    for (const std::string& item : value.Items) {
        TPropertyValue member;
        member.Kind = TPropertyValue::TKind::Identifier;
        member.Text = item;
        result.push_back(enumIndex(member, names));
    }
    return result;
}

// Only records the reference, taking the current context so that a later resolution error names
// this property and line.
void TReader::defer(const TPropertyValue& value, std::function<bool(TComponent*)> assign) {
    if (value.Kind != TPropertyValue::TKind::Identifier)
        Fail("a component name is expected");
    d->Fixups.push_back({d->Component, d->Property, d->Line, value.Text, std::move(assign)});
}

// The handler must be a published method of the root class whose type_index matches the event's
// exactly. It is then bound with the root as its object.
void TReader::bind(const TPropertyValue& value, std::type_index type, void* slot) {
    if (value.Kind != TPropertyValue::TKind::Identifier)
        Fail("a handler name is expected");
    const TPublished::TMethod* method = d->RootClass.FindMethod(value.Text);
    if (method == nullptr)
        Fail("there is no published method " + value.Text);
    if (method->Type != type)
        Fail("the handler " + value.Text + " does not have this event's signature");
    method->Bind(d->Root, slot);
}

void TReader::read(std::string_view text) {
    TLexer lexer(text);
    auto next = [&] {
        try {
            d->Token = lexer.Next();
        } catch (const std::string& reason) {
            // The failed call did not replace Token, so the line reported is that of the previous
            // token.
            d->Line = d->Token.Line;
            Fail(reason);
        }
        d->Line = d->Token.Line;
    };
    auto isSymbol = [&](char c) {
        return d->Token.Kind == TToken::TKind::Symbol && d->Token.Text[0] == c;
    };
    auto isWord = [&](std::string_view word) {
        // Comparison is case-sensitive, so the keywords object, end and resource must be written
        // in lower case.
        return d->Token.Kind == TToken::TKind::Identifier && d->Token.Text == word;
    };
    auto expectSymbol = [&](char c) {
        if (!isSymbol(c))
            Fail(std::string("'") + c + "' is expected");
        next();
    };
    auto identifier = [&]() {
        if (d->Token.Kind != TToken::TKind::Identifier)
            Fail("a name is expected");
        std::string name = d->Token.Text;
        next();
        return name;
    };

    // Parses one value and moves past it. The forms are a number, a string, "resource TYPE NAME",
    // a bare name, or a set of names in brackets. In a set, a trailing comma such as "[a, b,]" is
    // accepted, because the loop checks for ']' again after each comma.
    auto value = [&]() {
        TPropertyValue result;
        result.Line = d->Token.Line;
        switch (d->Token.Kind) {
        case TToken::TKind::Integer:
            result.Kind = TPropertyValue::TKind::Integer;
            result.Integer = d->Token.Integer;
            next();
            break;
        case TToken::TKind::String:
            result.Kind = TPropertyValue::TKind::String;
            result.Text = d->Token.Text;
            next();
            break;
        case TToken::TKind::Identifier:
            if (isWord("resource")) {
                next();
                result.Kind = TPropertyValue::TKind::Resource;
                result.Text = identifier();
                result.Items.push_back(identifier());
            } else {
                result.Kind = TPropertyValue::TKind::Identifier;
                result.Text = identifier();
            }
            break;
        case TToken::TKind::Symbol:
            if (!isSymbol('['))
                Fail("a value is expected");
            next();
            result.Kind = TPropertyValue::TKind::Set;
            while (!isSymbol(']')) {
                result.Items.push_back(identifier());
                if (!isSymbol(']'))
                    expectSymbol(',');
            }
            next();
            break;
        case TToken::TKind::End:
            Fail("a value is expected");
        }
        return result;
    };

    // One "object Name: Class ... end", the root when parent is null.
    auto object = [&](auto& self, TComponent* parent) -> void {
        if (!isWord("object"))
            Fail("\"object\" is expected");
        next();
        const std::string name = identifier();
        expectSymbol(':');
        // The class name's line is used as the context line for errors about creating this
        // component.
        const int line = d->Token.Line;
        const std::string className = identifier();
        d->Component = name;
        d->Property.clear();
        d->Line = line;

        TComponent* instance = nullptr;
        // The root is never created. Its class name must match exactly, with case counting, and
        // only its name is set from the text.
        if (parent == nullptr) {
            if (className != d->RootClass.ClassName())
                Fail("the description is of class " + className + ", not " +
                     d->RootClass.ClassName());
            instance = &d->Root;
            instance->SetName(name);
        } else {
            // A child needs a known class, a published field with its name, and a name not already
            // found by FindComponent. It is marked loading and listed before the field is
            // assigned, and its parent is set last.
            const TComponentClass* cls = d->RootClass.FindClass(className);
            if (cls == nullptr)
                Fail("unknown class " + className + " (no published field has that class)");
            const TPublished::TField* field = d->RootClass.FindField(name);
            if (field == nullptr)
                Fail("the form class has no published field " + name);
            if (d->Root.FindComponent(name) != nullptr)
                Fail("a component named " + name + " exists already");
            instance = cls->Create(&d->Root);
            if (instance == nullptr)
                Fail("class " + className + " is abstract");
            instance->state << csLoading;
            d->Loading.push_back(instance);
            instance->SetName(name);
            if (!field->Assign(d->Root, instance))
                Fail("the field " + name + " cannot hold a " + className);
            instance->SetParentComponent(parent);
        }
        // The class was found non-null above, so dereferencing it again is valid here. The root
        // uses RootClass() for its property setters.
        const TComponentClass& cls =
            parent == nullptr ? d->RootClass.RootClass() : *d->RootClass.FindClass(className);

        while (!isWord("end")) {
            if (d->Token.Kind == TToken::TKind::End)
                Fail("\"end\" of " + name + " is missing");
            if (isWord("object")) {
                self(self, instance);
                // The nested object changed Component, so it is set back before reading more of
                // this object's properties.
                d->Component = name;
                continue;
            }
            const int propertyLine = d->Token.Line;
            // A dotted path such as Font.Size is joined into one string and looked up whole by
            // FindProperty.
            std::string property = identifier();
            while (isSymbol('.')) {
                next();
                property += '.';
                property += identifier();
            }
            d->Property = property;
            d->Line = propertyLine;
            expectSymbol('=');
            const TPropertyValue parsed = value();
            // value() moved Line on to the token after the value, so Line is reset for any setter
            // error.
            d->Line = propertyLine;
            const TComponentClass::TSetter* setter = cls.FindProperty(property);
            if (setter == nullptr)
                Fail("class " + cls.ClassName() + " has no property " + property);
            (*setter)(*instance, parsed, *this);
            // Cleared so that an error between properties does not name the previous one.
            d->Property.clear();
        }
        d->Property.clear();
        // Consumes "end" so that the caller sees the token after this object.
        next();
    };

    // The root is put first in Loading so that it gets Loaded before its children.
    d->Root.state << csLoading;
    d->Loading.push_back(&d->Root);
    next();
    object(object, nullptr);
    // Only blanks and comments may follow the root's "end".
    if (d->Token.Kind != TToken::TKind::End)
        Fail("text after the final \"end\"");

    // Resolved in the order they were recorded. "nil", in any case, gives a null target, and the
    // root's own name resolves to the root. Resolution runs only after parsing, so forward
    // references work.
    for (TFixup& fixup : d->Fixups) {
        d->Component = fixup.Component;
        d->Property = fixup.Property;
        d->Line = fixup.Line;
        TComponent* target = nullptr;
        if (!sameText(fixup.Target, "nil")) {
            target = sameText(fixup.Target, d->Root.Name()) ? &d->Root
                                                            : d->Root.FindComponent(fixup.Target);
            if (target == nullptr)
                Fail("there is no component named " + fixup.Target);
        }
        if (!fixup.Assign(target))
            Fail("the component " + fixup.Target + " is not of the property's class");
    }
    d->Component.clear();
    d->Property.clear();
    d->Line = 0;
    // Reached only when parsing and all fixups succeed. Loaded then runs in creation order.
    for (TComponent* component : d->Loading)
        component->Loaded();
}

// Each call uses a fresh reader, so no fixups or loading list carry over from one read to the
// next.
void ReadComponent(TComponent& Root, const TPublished& RootClass, std::string_view Text) {
    TReader reader(Root, RootClass);
    reader.read(Text);
}

// Looks for a resource of type FORM named after the class, and reads its bytes as the description
// text without any encoding conversion.
void ReadComponentResource(TComponent& Root, const TPublished& RootClass) {
    auto data = FindResourceData("FORM", RootClass.ClassName());
    if (data.empty())
        throw EReadError("Form " + RootClass.ClassName() + ": there is no form description " +
                         "FORM " + RootClass.ClassName());
    ReadComponent(Root, RootClass,
                  std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}
