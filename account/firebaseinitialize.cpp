/*
 * On wake, starts a routine that requests the dependency check, waits for its answer and fires
 * `onFirebaseInitialized` only if the status is Available; otherwise it logs an error.
 */
#include "account/firebaseinitialize.h"

#include <fmt/format.h>

#include "platform/cloud/cloud.h"
#include "platform/core/runtime.h"

using namespace platform;

void firebaseinitialize::on_wake() { start_routine(CheckDependencies()); }

Routine firebaseinitialize::CheckDependencies() {
  CloudTask<DependencyStatus> task = rt().service<Cloud>().check_dependencies();
  const std::function<bool()> ready = task.completion();
  co_await wait_until(ready);
  // A check without a result is treated as Unreachable, so the event stays silent.
  const DependencyStatus status = task.result() ? *task.result() : DependencyStatus::Unreachable;
  if (status == DependencyStatus::Available) {
    rt().log().info(fmt::format("Firebase: {} :)", to_string(status)));
    onFirebaseInitialized.invoke();
  } else {
    rt().log().error(fmt::format("Could not resolve all Firebase dependencies: {}", to_string(status)));
  }
}
