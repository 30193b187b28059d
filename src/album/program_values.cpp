/*
 * Hands out one shared set of values, or that of the innermost live ScopedProgramValues on the
 * calling thread.
 */
#include "album/program_values.h"

namespace {
thread_local ProgramValues* t_values = nullptr;
} // namespace

ProgramValues& Program() {
    static ProgramValues values;
    return t_values ? *t_values : values;
}

ScopedProgramValues::ScopedProgramValues(ProgramValues values)
    : values_(std::move(values)), previous_(t_values) {
    t_values = &values_;
}

ScopedProgramValues::~ScopedProgramValues() {
    t_values = previous_;
}
