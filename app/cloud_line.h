#pragma once
// The play script's `cloud ok|fail` line, kept apart so the runner needs no cloud headers.
namespace platform {
class Runtime;
}

namespace cargame {

// Whether the local cloud's next database writes and reads fail.
void set_cloud_failing(platform::Runtime& rt, bool fail);

}  // namespace cargame
