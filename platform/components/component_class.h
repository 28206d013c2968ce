#pragma once
// What the form reader knows of a class: its name, how to make one, and its
// published properties; and, for a form class, its published fields and
// handler methods.
//
// Every component class has a static StaticClass() that returns its entry:
//
//   const TComponentClass& TTimer::StaticClass() {
//       static const TComponentClass cls =
//           TComponentClass::Of<TTimer>("TTimer", TComponent::StaticClass())
//               .Property("Interval", [](TTimer& t, const TPropertyValue& v, TReader& r) {
//                   t.SetInterval(r.Integer(v));
//               })
//               .Event("OnTimer", &TTimer::OnTimer);
//       return cls;
//   }
//
// A form class publishes its fields and handlers in one table, by name:
//
//   const TPublished& TForm1::Published() {
//       static const TPublished table = TPublished::Of<TForm1>("TForm1")
//           .Field("Image1", &TForm1::Image1)
//           .Method("FormCreate", &TForm1::FormCreate);
//       return table;
//   }
//
// The reader finds a component's class among the types of the form's
// published fields, as the classic reader does, so no global registry is
// needed.

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/base/set.h"
#include "platform/components/component.h"
#include "platform/components/form_reader.h"

// A class as the reader sees it.
class TComponentClass {
public:
    using TFactory = TComponent* (*)(TComponent* AOwner);
    using TSetter = std::function<void(TComponent&, const TPropertyValue&, TReader&)>;

    template <typename T> class TBuilder;
    // The entry of class T, named Name, whose properties extend Parent's.
    template <typename T> static TBuilder<T> Of(std::string Name, const TComponentClass& Parent);
    // The root entry (TComponent itself).
    TComponentClass(std::string Name, const TComponentClass* Parent, TFactory Factory);

    const std::string& ClassName() const { return className; }
    const TComponentClass* Parent() const { return parent; }
    bool InheritsFrom(const TComponentClass& Other) const;
    // A new instance owned by AOwner; nullptr for an abstract class.
    TComponent* Create(TComponent* AOwner) const {
        return factory != nullptr ? factory(AOwner) : nullptr;
    }
    // The setter of a property of this class or an ancestor, or nullptr.
    const TSetter* FindProperty(std::string_view Name) const;

private:
    std::string className;
    const TComponentClass* parent;
    TFactory factory;
    std::vector<std::pair<std::string, TSetter>> properties;
};

template <typename T> class TComponentClass::TBuilder {
public:
    TBuilder(std::string name, const TComponentClass& parent)
        : cls(std::move(name), &parent, factory()) {}

    template <typename F> TBuilder&& Property(std::string Name, F Setter) && {
        cls.properties.emplace_back(std::move(Name),
                                    [Setter = std::move(Setter)](TComponent& instance,
                                                                 const TPropertyValue& value,
                                                                 TReader& reader) {
                                        Setter(static_cast<T&>(instance), value, reader);
                                    });
        return std::move(*this);
    }

    template <typename C, typename E> TBuilder&& Event(std::string Name, E C::*Slot) && {
        static_assert(std::is_base_of_v<C, T>);
        return std::move(*this).Property(
            std::move(Name), [Slot](T& instance, const TPropertyValue& value, TReader& reader) {
                reader.Bind(value, instance.*Slot);
            });
    }

    operator TComponentClass() && { return std::move(cls); }

private:
    static TFactory factory() {
        if constexpr (std::is_abstract_v<T> || !std::is_constructible_v<T, TComponent*>)
            return nullptr;
        else
            return [](TComponent* owner) -> TComponent* { return new T(owner); };
    }
    TComponentClass cls;
};

template <typename T>
TComponentClass::TBuilder<T> TComponentClass::Of(std::string Name, const TComponentClass& Parent) {
    return TBuilder<T>(std::move(Name), Parent);
}

// A form class's published fields and handler methods, one table per class.
class TPublished {
public:
    struct TField {
        std::string Name;
        const TComponentClass* Class;
        // Stores the component in the root's field; false if it is not of
        // the field's type.
        std::function<bool(TComponent& Root, TComponent* Value)> Assign;
    };
    struct TMethod {
        std::string Name;
        std::type_index Type;
        // Stores a handler calling this method on Root into *Slot, which is
        // an event of type Type.
        std::function<void(TComponent& Root, void* Slot)> Bind;
    };

    template <typename F> class TBuilder;
    template <typename F> static TBuilder<F> Of(std::string ClassName);

    const std::string& ClassName() const { return className; }
    // The entry of the root itself, for the root's own properties.
    const TComponentClass& RootClass() const { return *rootClass; }
    const TField* FindField(std::string_view Name) const;
    const TMethod* FindMethod(std::string_view Name) const;
    // A class named by one of the published fields' types (or an ancestor
    // of one), or nullptr.
    const TComponentClass* FindClass(std::string_view Name) const;

private:
    std::string className;
    const TComponentClass* rootClass = nullptr;
    std::vector<TField> fields;
    std::vector<TMethod> methods;
};

template <typename F> class TPublished::TBuilder {
public:
    explicit TBuilder(std::string name) {
        table.className = std::move(name);
        table.rootClass = &F::StaticClass();
    }

    template <typename C, typename T> TBuilder&& Field(std::string Name, T* C::*Member) && {
        static_assert(std::is_base_of_v<C, F> && std::is_base_of_v<TComponent, T>);
        table.fields.push_back(
            {std::move(Name), &T::StaticClass(), [Member](TComponent& root, TComponent* value) {
                 T* typed = dynamic_cast<T*>(value);
                 if (value != nullptr && typed == nullptr)
                     return false;
                 static_cast<F&>(root).*Member = typed;
                 return true;
             }});
        return std::move(*this);
    }

    template <typename C, typename... Args>
    TBuilder&& Method(std::string Name, void (C::*Handler)(Args...)) && {
        static_assert(std::is_base_of_v<C, F>);
        using Event = std::function<void(Args...)>;
        table.methods.push_back({std::move(Name), std::type_index(typeid(Event)),
                                 [Handler](TComponent& root, void* slot) {
                                     F* form = &static_cast<F&>(root);
                                     *static_cast<Event*>(slot) = [form, Handler](Args... args) {
                                         (form->*Handler)(std::forward<Args>(args)...);
                                     };
                                 }});
        return std::move(*this);
    }

    operator TPublished() && { return std::move(table); }

private:
    TPublished table;
};

template <typename F> TPublished::TBuilder<F> TPublished::Of(std::string ClassName) {
    return TBuilder<F>(std::move(ClassName));
}
