#include "platform/base/form_syntax.h"

#include <cctype>
#include <charconv>
#include <utility>

#include "platform/base/exceptions.h"

namespace {

bool isNameStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}

bool isNamePart(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

struct TToken {
    enum class TKind { Identifier, Integer, String, Symbol, End };
    TKind Kind = TKind::End;
    std::string Text; // identifier, string contents, or the symbol
    std::int64_t Integer = 0;
    int Line = 0;
};

// Splits a description into tokens; comments run from // to the end of a line.
// Throws EParserError with the line the bad token starts on.
class TLexer {
public:
    explicit TLexer(std::string_view text) : text(text) {}

    TToken Next() {
        skipBlanks();
        TToken token;
        token.Line = line;
        if (at >= text.size())
            return token;
        const char c = text[at];
        if (isNameStart(c)) {
            token.Kind = TToken::TKind::Identifier;
            const std::size_t start = at;
            while (at < text.size() && isNamePart(text[at]))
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
            fail(std::string("unexpected character '") + c + "'");
        }
        return token;
    }

private:
    [[noreturn]] void fail(std::string reason) const {
        throw EParserError(line, std::move(reason));
    }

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

    // Decimal or 0x hexadecimal, optionally negative; it must not run into a
    // name ("12abc").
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
            fail("malformed number");
        at += static_cast<std::size_t>(end - first);
        if (at < text.size() && isNamePart(text[at]))
            fail("malformed number");
        return negative ? -value : value;
    }

    // The contents of a string in double quotes that ends on its line.
    std::string string() {
        std::string result;
        for (++at;; ++at) {
            if (at >= text.size() || text[at] == '\n')
                fail("string not closed on its line");
            if (text[at] == '"') {
                ++at;
                return result;
            }
            if (text[at] == '\\') {
                ++at;
                if (at >= text.size() || (text[at] != '"' && text[at] != '\\'))
                    fail("unknown escape in string (only \\\" and \\\\)");
            }
            result += text[at];
        }
    }

    std::string_view text;
    std::size_t at = 0;
    int line = 1;
};

// Reads tokens by recursive descent, one token ahead. An error is at the line
// of the token that does not fit (a missing '=' at its property's line), and
// names the object and the property that token lies in: each construct's
// context ends before the token after it is read.
class TParser {
public:
    explicit TParser(std::string_view text) : lexer(text) { advance(); }

    TObjectNode Description() {
        TObjectNode root = object();
        if (token.Kind != TToken::TKind::End)
            fail("text after the final \"end\"");
        return root;
    }

private:
    [[noreturn]] void failAt(int line, std::string reason) const {
        throw EParserError(line, std::move(reason), objectName, propertyName);
    }
    [[noreturn]] void fail(std::string reason) const { failAt(token.Line, std::move(reason)); }

    void advance() {
        try {
            token = lexer.Next();
        } catch (const EParserError& e) {
            failAt(e.Line(), e.Reason());
        }
    }

    bool isSymbol(char c) const {
        return token.Kind == TToken::TKind::Symbol && token.Text[0] == c;
    }
    bool isWord(std::string_view word) const {
        return token.Kind == TToken::TKind::Identifier && token.Text == word;
    }

    void expectSymbol(char c) {
        if (!isSymbol(c))
            fail(std::string("'") + c + "' is expected");
        advance();
    }

    // The name at the current token, which stays current.
    const std::string& name() const {
        if (token.Kind != TToken::TKind::Identifier)
            fail("a name is expected");
        return token.Text;
    }

    std::string identifier() {
        std::string result = name();
        advance();
        return result;
    }

    // "object Name: ClassName", then properties and objects up to "end".
    TObjectNode object() {
        if (!isWord("object"))
            fail("\"object\" is expected");
        advance();
        TObjectNode node;
        node.Name = identifier();
        expectSymbol(':');
        node.Line = token.Line;
        node.ClassName = name();
        const std::string enclosing = std::exchange(objectName, node.Name);
        advance();
        while (!isWord("end")) {
            if (token.Kind == TToken::TKind::End)
                fail("\"end\" of " + node.Name + " is missing");
            if (isWord("object"))
                node.Body.emplace_back(object());
            else
                node.Body.emplace_back(property());
        }
        objectName = enclosing;
        advance();
        return node;
    }

    // "Name = value" or "Name.Part = value".
    TPropertyNode property() {
        TPropertyNode node;
        node.Line = token.Line;
        node.Name = identifier();
        while (isSymbol('.')) {
            advance();
            node.Name += '.';
            node.Name += identifier();
        }
        propertyName = node.Name;
        if (!isSymbol('='))
            failAt(node.Line, "'=' is expected");
        advance();
        node.Value = value();
        return node;
    }

    // The value, then the token after it, which belongs to the property no more.
    TPropertyValue value() {
        TPropertyValue result;
        result.Line = token.Line;
        switch (token.Kind) {
        case TToken::TKind::Integer:
            result.Kind = TPropertyValue::TKind::Integer;
            result.Integer = token.Integer;
            break;
        case TToken::TKind::String:
            result.Kind = TPropertyValue::TKind::String;
            result.Text = token.Text;
            break;
        case TToken::TKind::Identifier:
            if (isWord("resource")) {
                advance();
                result.Kind = TPropertyValue::TKind::Resource;
                result.Text = identifier();
                result.Items.push_back(name());
            } else {
                result.Kind = TPropertyValue::TKind::Identifier;
                result.Text = token.Text;
            }
            break;
        case TToken::TKind::Symbol:
            if (!isSymbol('['))
                fail("a value is expected");
            advance();
            result.Kind = TPropertyValue::TKind::Set;
            while (!isSymbol(']')) {
                result.Items.push_back(identifier());
                if (!isSymbol(']'))
                    expectSymbol(',');
            }
            break;
        case TToken::TKind::End:
            fail("a value is expected");
        }
        propertyName.clear();
        advance();
        return result;
    }

    TLexer lexer;
    TToken token;
    std::string objectName; // for errors: the object and the property being read
    std::string propertyName;
};

} // namespace

TObjectNode ParseFormDescription(std::string_view Text) {
    return TParser(Text).Description();
}
