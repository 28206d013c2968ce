#pragma once
// Form descriptions: the text that makes a form's components and sets their
// properties, one per form class, embedded as the resource "FORM"/<class>.
// Their syntax is in platform/base/form_syntax.h; the text is parsed whole before
// anything is made, so a description that does not parse makes nothing.
//
// Reading follows the classic order: components are created and their
// properties set in the order of the text; a property that names a component
// is set aside and assigned after the whole text has been read; then Loaded
// runs on the root and every component, in creation order. The caller runs
// OnCreate after that. Any name that does not resolve (class, property,
// field, handler, component) or a handler of the wrong signature is an
// EReadError that names the form, the component and the name; so is a text
// that does not parse, with its line.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/base/exceptions.h"
#include "platform/base/form_syntax.h"
#include "platform/base/set.h"
#include "platform/components/component.h"

class TComponentClass;
class TPublished;

// The reading in progress, handed to property setters: converts values with
// checking and reports errors that name the form, the component and the
// property.
class TReader {
public:
    TReader(TComponent& Root, const TPublished& RootClass);
    ~TReader();

    std::int32_t Integer(const TPropertyValue& Value) const;
    std::string String(const TPropertyValue& Value) const;
    // A string people read (a caption, a hint), in the chosen language: the
    // description's text is the English one and the catalogues' key.
    std::string Text(const TPropertyValue& Value) const;
    bool Boolean(const TPropertyValue& Value) const;
    // The bytes of a resource reference "resource TYPE NAME" of that type.
    std::span<const std::byte> Resource(const TPropertyValue& Value, std::string_view Type) const;

    template <typename E>
    E Enum(const TPropertyValue& Value,
           std::initializer_list<std::pair<std::string_view, E>> Names) const {
        return Names.begin()[enumIndex(Value, namesOf(Names))].second;
    }

    template <typename E>
    TSet<E> Set(const TPropertyValue& Value,
                std::initializer_list<std::pair<std::string_view, E>> Names) const {
        TSet<E> result;
        for (std::size_t index : setIndices(Value, namesOf(Names)))
            result << Names.begin()[index].second;
        return result;
    }

    // A property naming another component of the same root: set aside and
    // assigned after the whole description has been read.
    template <typename T>
    void Reference(const TPropertyValue& Value, std::function<void(T*)> Assign) {
        defer(Value, [Assign = std::move(Assign)](TComponent* found) -> bool {
            T* typed = dynamic_cast<T*>(found);
            if (found != nullptr && typed == nullptr)
                return false;
            Assign(typed);
            return true;
        });
    }

    // An event property: binds the root class's published method of that
    // name, which must have the event's exact signature.
    template <typename Event> void Bind(const TPropertyValue& Value, Event& Slot) {
        bind(Value, std::type_index(typeid(Event)), &Slot);
    }

    // Throws EReadError naming the form, the component and the property.
    [[noreturn]] void Fail(std::string_view What) const;

private:
    friend void ReadComponent(TComponent& Root, const TPublished& RootClass, std::string_view Text);
    // Parses text whole, then makes what it describes in the classic order.
    void read(std::string_view text);
    // Makes node's component (the root itself when parent is null) and sets
    // its properties and makes its objects in the order of the text.
    void bindObject(const TObjectNode& node, TComponent* parent);
    void bindProperty(TComponent& instance, const TComponentClass& cls, const TPropertyNode& node);
    // The references set aside, now that every component exists.
    void resolveReferences();

    template <typename E>
    static std::vector<std::string_view>
    namesOf(std::initializer_list<std::pair<std::string_view, E>> names) {
        std::vector<std::string_view> result;
        for (const auto& entry : names)
            result.push_back(entry.first);
        return result;
    }
    std::size_t enumIndex(const TPropertyValue& value,
                          const std::vector<std::string_view>& names) const;
    std::vector<std::size_t> setIndices(const TPropertyValue& value,
                                        const std::vector<std::string_view>& names) const;
    void defer(const TPropertyValue& value, std::function<bool(TComponent*)> assign);
    void bind(const TPropertyValue& value, std::type_index type, void* slot);

    struct TState;
    std::unique_ptr<TState> d;
};

// Reads Text into Root, an object of the class that RootClass describes.
void ReadComponent(TComponent& Root, const TPublished& RootClass, std::string_view Text);
// Reads the description embedded for RootClass's class name.
void ReadComponentResource(TComponent& Root, const TPublished& RootClass);
