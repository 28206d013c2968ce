/*
 * Keeps one process-wide identity in a function-local static, empty until SetProgramIdentity
 * replaces it by move.
 */
#include "platform/base/program_identity.h"

#include <utility>

namespace {

TProgramIdentity& identity() {
    static TProgramIdentity current;
    return current;
}

} // namespace

void SetProgramIdentity(TProgramIdentity Identity) {
    identity() = std::move(Identity);
}

const TProgramIdentity& ProgramIdentity() {
    return identity();
}
