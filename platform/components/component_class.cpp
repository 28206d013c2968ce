/*
 * Answers the form reader's questions by walking parent links. InheritsFrom and FindProperty climb
 * from this class to the root, so a property defined in both a class and an ancestor resolves to
 * the nearer class's setter. TPublished finds fields and methods by exact name, in the order they
 * were declared. FindClass searches each field's class chain in turn.
 */
#include "platform/components/component_class.h"

#include <algorithm>

TComponentClass::TComponentClass(std::string Name, const TComponentClass* Parent, TFactory Factory)
    : className(std::move(Name)), parent(Parent), factory(Factory) {}

bool TComponentClass::InheritsFrom(const TComponentClass& Other) const {
    for (const TComponentClass* cls = this; cls != nullptr; cls = cls->parent)
        if (cls == &Other)
            return true;
    return false;
}

// Property names compare exactly, case included, unlike component names, which use SameText.
const TComponentClass::TSetter* TComponentClass::FindProperty(std::string_view Name) const {
    for (const TComponentClass* cls = this; cls != nullptr; cls = cls->parent)
        for (const auto& [name, setter] : cls->properties)
            if (name == Name)
                return &setter;
    return nullptr;
}

const TPublished::TField* TPublished::FindField(std::string_view Name) const {
    auto found = std::ranges::find(fields, Name, &TField::Name);
    return found != fields.end() ? &*found : nullptr;
}

const TPublished::TMethod* TPublished::FindMethod(std::string_view Name) const {
    auto found = std::ranges::find(methods, Name, &TMethod::Name);
    return found != methods.end() ? &*found : nullptr;
}

// Fields are tried in declaration order, each through its whole ancestor chain, so the first field
// whose chain holds the name decides. A class that is neither a field's type nor an ancestor of
// one is not found.
const TComponentClass* TPublished::FindClass(std::string_view Name) const {
    for (const TField& field : fields)
        for (const TComponentClass* cls = field.Class; cls != nullptr; cls = cls->Parent())
            if (cls->ClassName() == Name)
                return cls;
    return nullptr;
}
