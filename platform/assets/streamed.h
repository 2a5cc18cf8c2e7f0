#pragma once
// Streamed assets: loads by an editor-set address that complete on the main thread on a later
// frame, at the frame's delivery phase, never inside the call that asked. Scene builders fill
// the loader's registry (address -> asset); tests set latency in frames and failures per address.
//
//   LoadHandle<const ObjectTemplate> h = loader.load(carreference);
//   h.on_completed(*this, [this](const auto& done) { if (done.status() == LoadStatus::Succeeded) ... });
//   h.release();   // while pending: nothing is ever delivered
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/core/runtime.h"
#include "platform/core/service.h"
#include "platform/core/template.h"

namespace platform {

// A reference set in the editor: the address of an asset of type T.
template <class T>
struct AssetRef {
  std::string address;
  bool empty() const { return address.empty(); }
};

enum class LoadStatus { Pending, Succeeded, Failed };

template <class T>
class LoadHandle;

namespace detail {

// The state of one load, shared by its handles and, while it matters, the loader.
class LoadOp : public std::enable_shared_from_this<LoadOp> {
 public:
  virtual ~LoadOp() = default;
  Runtime* rt = nullptr;
  std::string address;
  LoadStatus status = LoadStatus::Pending;
  std::shared_ptr<void> result;  // decided at the start, handed out once succeeded
  std::string error;
  std::uint64_t due_frame = 0;
  bool released = false;

  virtual void raise_completed() = 0;
  virtual void drop_listeners() = 0;
  void release();
};

template <class T>
class TypedLoadOp final : public LoadOp {
 public:
  Event<const LoadHandle<T>&> completed;
  void raise_completed() override;
  void drop_listeners() override { completed.clear(); }
};

}  // namespace detail

template <class T>
class LoadHandle {
 public:
  LoadHandle() = default;

  // False for an empty handle and once released.
  bool valid() const { return op_ && !op_->released; }
  LoadStatus status() const { return op_ ? op_->status : LoadStatus::Pending; }
  bool is_done() const { return status() != LoadStatus::Pending; }
  // The asset of a succeeded load that was not released; empty otherwise.
  std::shared_ptr<T> result() const {
    return valid() && op_->status == LoadStatus::Succeeded ? std::static_pointer_cast<T>(op_->result) : nullptr;
  }
  // Why a load failed; empty otherwise.
  const std::string& error() const { return status() == LoadStatus::Failed ? op_->error : empty_text(); }
  const std::string& address() const { return op_ ? op_->address : empty_text(); }

  // Runs once, at the delivery phase of a frame after the load completes; a listener added
  // after completion runs at the next frame's delivery. Nothing runs for a released load.
  ListenerId on_completed(std::function<void(const LoadHandle&)> fn) { return subscribe(nullptr, std::move(fn)); }
  // Skipped once `owner` is gone.
  ListenerId on_completed(const Handled& owner, std::function<void(const LoadHandle&)> fn) {
    return subscribe(&owner, std::move(fn));
  }

  // Lets go of the asset; a pending load then delivers nothing. Idempotent.
  void release() {
    if (op_) op_->release();
  }

  friend bool operator==(const LoadHandle& a, const LoadHandle& b) { return a.op_ == b.op_; }

 private:
  friend class AssetLoader;
  friend class detail::TypedLoadOp<T>;
  explicit LoadHandle(std::shared_ptr<detail::TypedLoadOp<T>> op) : op_(std::move(op)) {}

  static const std::string& empty_text() {
    static const std::string empty;
    return empty;
  }

  ListenerId subscribe(const Handled* owner, std::function<void(const LoadHandle&)> fn) {
    if (!valid()) return 0;
    if (!is_done()) return owner ? op_->completed.add(*owner, std::move(fn)) : op_->completed.add(std::move(fn));
    // Already complete: never inside this call.
    std::weak_ptr<detail::TypedLoadOp<T>> weak = op_;
    const bool owned = owner != nullptr;
    const WeakHandle owner_handle = owned ? owner->handle() : WeakHandle{};
    op_->rt->post(1, [weak, owned, owner_handle, fn = std::move(fn)] {
      auto op = weak.lock();
      if (!op || op->released || (owned && !owner_handle.alive())) return;
      fn(LoadHandle(op));
    });
    return 0;
  }

  std::shared_ptr<detail::TypedLoadOp<T>> op_;
};

template <class T>
void detail::TypedLoadOp<T>::raise_completed() {
  auto self = std::static_pointer_cast<TypedLoadOp<T>>(shared_from_this());
  // Listeners run once; clearing them also breaks a listener's hold on its own handle.
  Event<const LoadHandle<T>&> listeners = std::move(completed);
  completed.clear();
  listeners.invoke(LoadHandle<T>(self));
}

using TemplateAsset = AssetRef<const ObjectTemplate>;
using TemplateLoad = LoadHandle<const ObjectTemplate>;

class AssetLoader final : public Service {
 public:
  static constexpr int kDefaultLatencyFrames = 1;

  explicit AssetLoader(Runtime& rt) : Service(rt) {}

  // ---- Registry -----------------------------------------------------------------------------
  // Replaces what the address held. Loads in flight keep what they will deliver.
  template <class T>
  void add(std::string address, std::shared_ptr<T> asset) {
    put(std::move(address), std::type_index(typeid(T)),
        std::const_pointer_cast<void>(std::static_pointer_cast<const void>(std::move(asset))));
  }
  void add_template(std::string address, TemplateRef tpl) { add<const ObjectTemplate>(std::move(address), std::move(tpl)); }
  bool contains(std::string_view address) const { return registry_.count(address) != 0; }

  // ---- Behaviour for tests ------------------------------------------------------------------
  // Frames from the request to the delivery, at least 1.
  void set_default_latency(int frames) { default_latency_ = frames < 1 ? 1 : frames; }
  void set_latency(std::string_view address, int frames);
  // Every later load of the address fails with this error.
  void set_failure(std::string_view address, std::string error = "load failed");
  void clear_failure(std::string_view address);

  // ---- Loads --------------------------------------------------------------------------------
  template <class T>
  LoadHandle<T> load(const AssetRef<T>& ref) {
    auto op = std::make_shared<detail::TypedLoadOp<T>>();
    start(*op, ref.address, std::type_index(typeid(T)));
    pending_.push_back(op);
    return LoadHandle<T>(std::move(op));
  }

  // Loads not yet delivered (released ones excluded).
  std::size_t pending_count() const;
  // Succeeded loads of the address that were not released.
  std::size_t held_count(std::string_view address) const;
  std::size_t held_count() const;

  void deliver() override;

 private:
  struct Entry {
    std::type_index type;
    std::shared_ptr<void> asset;
  };
  void put(std::string address, std::type_index type, std::shared_ptr<void> asset);
  void start(detail::LoadOp& op, const std::string& address, std::type_index type);
  int latency_of(std::string_view address) const;

  std::map<std::string, Entry, std::less<>> registry_;
  std::map<std::string, int, std::less<>> latency_;
  std::map<std::string, std::string, std::less<>> failures_;
  int default_latency_ = kDefaultLatencyFrames;
  std::vector<std::shared_ptr<detail::LoadOp>> pending_;
  // A succeeded load holds its asset until released, as the game expects of a real loader.
  std::vector<std::shared_ptr<detail::LoadOp>> held_;
};

}  // namespace platform
