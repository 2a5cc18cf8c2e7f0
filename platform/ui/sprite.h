#pragma once
// A sprite is shared art: images and dropdown entries point at one, clones share it.
#include <memory>
#include <string>

namespace platform {

struct Sprite {
  std::string name;
};

using SpriteRef = std::shared_ptr<const Sprite>;

inline SpriteRef make_sprite(std::string name) { return std::make_shared<const Sprite>(Sprite{std::move(name)}); }

}  // namespace platform
