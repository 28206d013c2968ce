/*
 * Loads SDL at run time and fills the table of its calls by name.
 */
#include "sdl_p.h"

#include <dlfcn.h>

#include <type_traits>

const TSDL* LoadSDL() {
    // Runs once, thread-safe; the result is kept.
    static const TSDL* const loaded = []() -> const TSDL* {
        void* library = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr)
            return nullptr;
        // Static, so the returned pointer stays valid.
        static TSDL sdl;
        bool complete = true;
        const auto bind = [&](auto& call, const char* name) {
            call = reinterpret_cast<std::remove_reference_t<decltype(call)>>(dlsym(library, name));
            // Any call that is missing voids the whole table.
            complete = complete && call != nullptr;
        };
#define Q4_SDL_BIND(name) bind(sdl.name, "SDL_" #name);
        Q4_SDL_CALLS(Q4_SDL_BIND)
#undef Q4_SDL_BIND
        return complete ? &sdl : nullptr;
    }();
    return loaded;
}
