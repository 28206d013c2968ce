/*
 * Implements the ownership tree of components. A component made with an owner appends itself to
 * the owner's list. Its destructor first frees its own components, then removes itself from the
 * owner's list and calls the owner's ComponentRemoved. Free marks the component csDestroying
 * through BeforeDestruction before it deletes the object.
 */
#include "platform/components/component.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "platform/components/component_class.h"

void TObject::Free() {
    BeforeDestruction();
    delete this;
}

TComponent::TComponent(TComponent* AOwner) : owner(AOwner) {
    if (owner != nullptr)
        owner->components.push_back(this);
}

TComponent::~TComponent() {
    DestroyComponents();
    if (owner != nullptr) {
        std::erase(owner->components, this);
        owner->ComponentRemoved(this);
    }
}

void TComponent::BeforeDestruction() {
    state << csDestroying;
}

void TComponent::SetName(std::string AName) {
    name = std::move(AName);
}

// Throws std::out_of_range for any index outside 0 to ComponentCount() - 1, so a negative index
// never reaches the vector.
TComponent* TComponent::Components(int Index) const {
    if (Index < 0 || Index >= ComponentCount())
        throw std::out_of_range("component index out of range");
    return components[static_cast<std::size_t>(Index)];
}

// Strings of different lengths are unequal. Each byte is folded with std::tolower, so only
// single-byte letters compare without regard to case.
bool SameText(std::string_view A, std::string_view B) {
    return std::ranges::equal(
        A, B, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// An empty name matches nothing, not even a component whose name is empty. Otherwise the first
// match in creation order wins, so of two same-named components the older one is found.
TComponent* TComponent::FindComponent(std::string_view AName) const {
    if (AName.empty())
        return nullptr;
    auto found = std::ranges::find_if(
        components, [&](const TComponent* c) { return SameText(c->name, AName); });
    return found != components.end() ? *found : nullptr;
}

void TComponent::Loaded() {
    state >> csLoading;
}

void TComponent::SetDesigning(bool Value) {
    if (Value)
        state << csDesigning;
    else
        state >> csDesigning;
}

void TComponent::DestroyComponents() {
    // Newest first; each one takes itself out of the list as it goes.
    while (!components.empty())
        components.back()->Free();
}

const TComponentClass& TComponent::StaticClass() {
    static const TComponentClass cls("TComponent", nullptr, nullptr);
    return cls;
}
