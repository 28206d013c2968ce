/*
 * Reads a textual form description into an existing root component. The text is parsed into a
 * tree, then bindObject walks it: each nested object is created from a class known to the root's
 * published description, stored in the root's published field of the same name, given its parent,
 * and has its properties set in the order written. Properties that name other components are
 * recorded as fixups and resolved after the whole tree exists, so a property may name a component
 * described further down. Every error throws EReadError naming the form class and the component,
 * property and line held in TState. Loaded then runs on each component in creation order.
 */
#include "platform/components/form_reader.h"

#include <algorithm>
#include <limits>
#include <variant>

#include "platform/components/component_class.h"
#include "platform/resource/resource.h"
#include "platform/resource/translation.h"

namespace {

// One deferred component reference, with the context of the property that named it, so an error
// found later points at that property. Assign returns false when the target does not fit the
// property.
struct TFixup {
    std::string Component;
    std::string Property;
    int Line;
    std::string Target;
    std::function<bool(TComponent*)> Assign;
};

} // namespace

struct TReader::TState {
    TComponent& Root;
    const TPublished& RootClass;
    std::string Component; // for messages: the component and property being read
    std::string Property;
    int Line = 0;
    std::vector<TComponent*> Loading; // creation order, root first
    std::vector<TFixup> Fixups;
};

TReader::TReader(TComponent& Root, const TPublished& RootClass)
    : d(new TState{Root, RootClass, {}, {}, 0, {}, {}}) {}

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

std::int32_t TReader::Integer(const TPropertyValue& Value) const {
    if (Value.Kind != TPropertyValue::TKind::Integer)
        Fail("a number is expected");
    // Accepted values run from the int32 minimum to the uint32 maximum; 4294967296 is rejected.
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

std::string TReader::Text(const TPropertyValue& Value) const {
    // The checked string is passed through Tr.
    return Tr(String(Value).c_str());
}

bool TReader::Boolean(const TPropertyValue& Value) const {
    if (Value.Kind == TPropertyValue::TKind::Identifier) {
        if (SameText(Value.Text, "true"))
            return true;
        if (SameText(Value.Text, "false"))
            return false;
    }
    Fail("true or false is expected");
}

std::span<const std::byte> TReader::Resource(const TPropertyValue& Value,
                                             std::string_view Type) const {
    // For a resource value, Text holds the resource type and the first item its name; the type
    // must be the one the property asks for.
    if (Value.Kind != TPropertyValue::TKind::Resource || Value.Text != Type)
        Fail("a resource reference \"resource " + std::string(Type) + " NAME\" is expected");
    auto data = FindResourceData(Value.Text, Value.Items.front());
    // Empty data counts as a missing resource.
    if (data.empty())
        Fail("there is no resource " + Value.Text + " " + Value.Items.front());
    return data;
}

std::size_t TReader::enumIndex(const TPropertyValue& value,
                               const std::vector<std::string_view>& names) const {
    // Names are compared without regard to case; the index is the position in names.
    if (value.Kind == TPropertyValue::TKind::Identifier)
        for (std::size_t i = 0; i < names.size(); ++i)
            if (SameText(names[i], value.Text))
                return i;
    std::string known;
    for (auto name : names)
        known += (known.empty() ? "" : ", ") + std::string(name);
    // The message lists every allowed name, e.g. "unknown value bsFoo (one of bsNone, bsSingle,
    // ...)".
    Fail((value.Kind == TPropertyValue::TKind::Identifier ? "unknown value " + value.Text
                                                          : std::string("a name is expected")) +
         " (one of " + known + ")");
}

std::vector<std::size_t> TReader::setIndices(const TPropertyValue& value,
                                             const std::vector<std::string_view>& names) const {
    if (value.Kind != TPropertyValue::TKind::Set)
        Fail("a set like [a, b] is expected");
    std::vector<std::size_t> result;
    // Each item is wrapped as an identifier so enumIndex checks it and reports bad members; an
    // empty set gives an empty result, and a repeated item gives a repeated index.
    for (const std::string& item : value.Items) {
        TPropertyValue member;
        member.Kind = TPropertyValue::TKind::Identifier;
        member.Text = item;
        result.push_back(enumIndex(member, names));
    }
    return result;
}

void TReader::defer(const TPropertyValue& value, std::function<bool(TComponent*)> assign) {
    if (value.Kind != TPropertyValue::TKind::Identifier)
        Fail("a component name is expected");
    // The current component, property and line are captured now, because they will have changed by
    // the time references are resolved.
    d->Fixups.push_back({d->Component, d->Property, d->Line, value.Text, std::move(assign)});
}

void TReader::bind(const TPropertyValue& value, std::type_index type, void* slot) {
    if (value.Kind != TPropertyValue::TKind::Identifier)
        Fail("a handler name is expected");
    // Handlers are found only among the root class's published methods, and the method's type must
    // match the event type exactly.
    const TPublished::TMethod* method = d->RootClass.FindMethod(value.Text);
    if (method == nullptr)
        Fail("there is no published method " + value.Text);
    if (method->Type != type)
        Fail("the handler " + value.Text + " does not have this event's signature");
    method->Bind(d->Root, slot);
}

void TReader::read(std::string_view text) {
    TObjectNode root;
    try {
        // A parse error is turned into a read error carrying the parser's component, property and
        // line.
        root = ParseFormDescription(text);
    } catch (const EParserError& e) {
        d->Component = e.Component();
        d->Property = e.Property();
        d->Line = e.Line();
        Fail(e.Reason());
    }
    // The root is marked loading before any property is set, and it is the first entry in Loading.
    d->Root.state << csLoading;
    d->Loading.push_back(&d->Root);
    bindObject(root, nullptr);
    // Runs after every component exists, so forward references resolve.
    resolveReferences();
    // The context is cleared so that nothing after reading carries the last property's location.
    d->Component.clear();
    d->Property.clear();
    d->Line = 0;
    for (TComponent* component : d->Loading)
        component->Loaded();
}

// Sets the error context, finds or creates the component for one object, then handles its body
// entries in order, recursing into nested objects.
void TReader::bindObject(const TObjectNode& node, TComponent* parent) {
    d->Component = node.Name;
    d->Property.clear();
    d->Line = node.Line;
    TComponent* instance = nullptr;
    const TComponentClass* cls = nullptr;
    if (parent == nullptr) {
        // The outermost object must name exactly the root's class; the comparison is
        // case-sensitive.
        if (node.ClassName != d->RootClass.ClassName())
            Fail("the description is of class " + node.ClassName + ", not " +
                 d->RootClass.ClassName());
        instance = &d->Root;
        instance->SetName(node.Name);
        cls = &d->RootClass.RootClass();
    } else {
        cls = d->RootClass.FindClass(node.ClassName);
        if (cls == nullptr)
            Fail("unknown class " + node.ClassName + " (no published field has that class)");
        // The field and duplicate checks come before Create, so these errors fail before any
        // component is made.
        const TPublished::TField* field = d->RootClass.FindField(node.Name);
        if (field == nullptr)
            Fail("the form class has no published field " + node.Name);
        if (d->Root.FindComponent(node.Name) != nullptr)
            Fail("a component named " + node.Name + " exists already");
        // New components are owned by the root, not by the object they are nested in; nesting only
        // sets the parent component below.
        instance = cls->Create(&d->Root);
        if (instance == nullptr)
            Fail("class " + node.ClassName + " is abstract");
        // The component is marked loading and listed before its field is assigned and its parent
        // is set, so those steps already see it loading and Loaded will reach it.
        instance->state << csLoading;
        d->Loading.push_back(instance);
        instance->SetName(node.Name);
        if (!field->Assign(d->Root, instance))
            Fail("the field " + node.Name + " cannot hold a " + node.ClassName);
        instance->SetParentComponent(parent);
    }
    for (const auto& entry : node.Body) {
        if (const auto* object = std::get_if<TObjectNode>(&entry)) {
            bindObject(*object, instance);
            // The nested call changed the context; the component name is restored for the entries
            // that follow.
            d->Component = node.Name;
        } else {
            bindProperty(*instance, *cls, std::get<TPropertyNode>(entry));
        }
    }
}

void TReader::bindProperty(TComponent& instance, const TComponentClass& cls,
                           const TPropertyNode& node) {
    d->Property = node.Name;
    d->Line = node.Line;
    // Properties are looked up on the class of the component being read; the setter receives the
    // reader to convert and check the value.
    const TComponentClass::TSetter* setter = cls.FindProperty(node.Name);
    if (setter == nullptr)
        Fail("class " + cls.ClassName() + " has no property " + node.Name);
    (*setter)(instance, node.Value, *this);
    d->Property.clear();
}

void TReader::resolveReferences() {
    for (TFixup& fixup : d->Fixups) {
        d->Component = fixup.Component;
        d->Property = fixup.Property;
        d->Line = fixup.Line;
        TComponent* target = nullptr;
        // "nil" in any case gives a null target. The root is matched by its own name without
        // regard to case; any other name is looked up among the root's components.
        if (!SameText(fixup.Target, "nil")) {
            target = SameText(fixup.Target, d->Root.Name()) ? &d->Root
                                                            : d->Root.FindComponent(fixup.Target);
            if (target == nullptr)
                Fail("there is no component named " + fixup.Target);
        }
        if (!fixup.Assign(target))
            Fail("the component " + fixup.Target + " is not of the property's class");
    }
}

void ReadComponent(TComponent& Root, const TPublished& RootClass, std::string_view Text) {
    TReader reader(Root, RootClass);
    reader.read(Text);
}

void ReadComponentResource(TComponent& Root, const TPublished& RootClass) {
    // The description is the resource of type FORM named after the root class; empty data counts
    // as missing.
    auto data = FindResourceData("FORM", RootClass.ClassName());
    if (data.empty())
        throw EReadError("Form " + RootClass.ClassName() + ": there is no form description " +
                         "FORM " + RootClass.ClassName());
    // The resource bytes are read as the description text.
    ReadComponent(Root, RootClass,
                  std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}
