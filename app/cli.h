#pragma once
// The `cargame` command line: play, prefs and tree.
#include <iosfwd>

namespace cargame {

// Returns the exit status. `in` feeds `play -`; with `in_is_terminal` a person is typing, so
// a bad line is reported and play goes on.
int run_cli(int argc, const char* const* argv, std::istream& in, std::ostream& out, std::ostream& err,
            bool in_is_terminal = false);

}  // namespace cargame
