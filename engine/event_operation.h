#pragma once
// The search's way to let pending window events run after each trial
// placement, supplied by its caller (the window hands in
// Application->ProcessMessages). A non-owning reference to any callable:
// two pointers, copied freely down the search, so calling it never
// allocates. The callable must outlive every call made through it.

#include <concepts>
#include <memory>
#include <type_traits>

class TEventOperation;

template <typename F>
concept TEventCallable = !std::same_as<std::remove_cvref_t<F>, TEventOperation> &&
                         std::is_object_v<std::remove_reference_t<F>> && std::invocable<F&>;

class TEventOperation {
public:
    // Copies are made by the implicit constructors; TEventCallable keeps this
    // one out of their way.
    template <TEventCallable F>
    // NOLINTNEXTLINE(bugprone-forwarding-reference-overload)
    TEventOperation(F&& operation) noexcept
        : target(const_cast<void*>(static_cast<const void*>(std::addressof(operation)))),
          invoke([](void* callable) { (*static_cast<std::remove_reference_t<F>*>(callable))(); }) {}

    void operator()() const { invoke(target); }

private:
    void* target;
    void (*invoke)(void*);
};
