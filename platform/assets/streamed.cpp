/*
 * Decides what each streamed load will yield when it is asked for, and hands that out in a later
 * delivery phase. The header's load() calls start() and queues the operation in pending_;
 * deliver() takes the due ones, sets their status, keeps the succeeded ones in held_ and then
 * raises their listeners. Releasing only marks an operation, so the counts skip marked ones until
 * deliver() sweeps them out.
 */
#include "platform/assets/streamed.h"

#include <algorithm>

#include <fmt/format.h>

namespace platform {

// The handles of one load share this state, so a release through one copy ends it for the others
// too.
void detail::LoadOp::release() {
  if (released) return;
  released = true;
  result.reset();
  drop_listeners();
}

void AssetLoader::put(std::string address, std::type_index type, std::shared_ptr<void> asset) {
  registry_.insert_or_assign(std::move(address), Entry{type, std::move(asset)});
}

void AssetLoader::set_latency(std::string_view address, int frames) {
  latency_[std::string(address)] = frames < 1 ? 1 : frames;
}

void AssetLoader::set_failure(std::string_view address, std::string error) {
  failures_[std::string(address)] = std::move(error);
}

void AssetLoader::clear_failure(std::string_view address) {
  auto it = failures_.find(address);
  if (it != failures_.end()) failures_.erase(it);
}

int AssetLoader::latency_of(std::string_view address) const {
  auto it = latency_.find(address);
  return it == latency_.end() ? default_latency_ : it->second;
}

// The outcome is decided when the load starts, so a later change to the registry or the test
// settings does not reach a load in flight.
void AssetLoader::start(detail::LoadOp& op, const std::string& address, std::type_index type) {
  op.rt = &rt();
  op.address = address;
  // Latency is at least 1, so a load asked for in frame 10 is due in frame 11 at the earliest.
  op.due_frame = rt().frame_count() + static_cast<std::uint64_t>(latency_of(address));
  auto failure = failures_.find(address);
  auto entry = registry_.find(address);
  // The first match wins: a failure set for an address hides even a registered asset.
  if (address.empty()) {
    op.error = "no asset reference is set";
  } else if (failure != failures_.end()) {
    op.error = failure->second;
  } else if (entry == registry_.end()) {
    op.error = fmt::format("no asset at address \"{}\"", address);
  } else if (entry->second.type != type) {
    op.error = fmt::format("the asset at address \"{}\" is of another type", address);
  } else {
    op.result = entry->second.asset;
  }
}

void AssetLoader::deliver() {
  std::erase_if(held_, [](const auto& op) { return op->released; });
  if (pending_.empty()) return;
  const std::uint64_t now = rt().frame_count();
  std::vector<std::shared_ptr<detail::LoadOp>> due;
  std::vector<std::shared_ptr<detail::LoadOp>> later;
  for (auto& op : pending_) {
    if (op->released) continue;
    (op->due_frame <= now ? due : later).push_back(std::move(op));
  }
  // Replaced before listeners run, so a load started by a listener joins the new queue and waits
  // for a later delivery.
  pending_ = std::move(later);
  // Every due load completes before any listener runs, so a listener sees the others' state.
  for (auto& op : due) {
    op->status = op->result ? LoadStatus::Succeeded : LoadStatus::Failed;
    if (op->status == LoadStatus::Succeeded) held_.push_back(op);
  }
  // Checked again because an earlier listener in this loop may have released this load.
  for (auto& op : due)
    if (!op->released) op->raise_completed();
}

std::size_t AssetLoader::pending_count() const {
  return static_cast<std::size_t>(
      std::count_if(pending_.begin(), pending_.end(), [](const auto& op) { return !op->released; }));
}

std::size_t AssetLoader::held_count(std::string_view address) const {
  return static_cast<std::size_t>(std::count_if(held_.begin(), held_.end(), [&](const auto& op) {
    return !op->released && op->address == address;
  }));
}

std::size_t AssetLoader::held_count() const {
  return static_cast<std::size_t>(
      std::count_if(held_.begin(), held_.end(), [](const auto& op) { return !op->released; }));
}

}  // namespace platform
