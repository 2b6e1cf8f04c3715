#pragma once
// The title's picture behind the main screen: the hero on a hilltop at dusk beside a torch, looking
// back over the valley, a pine or two on the crest. It shows while the main screen does, in few
// shapes, as the backdrop under it does: the menu stays cheaper to draw than a room.
#include "engine/scene/object.hpp"
#include "engine/ui/widget.hpp"

namespace vorlash {

class TitleScene : public engine::ui::Widget {
 public:
  // Drawn while this object (the main screen) is active.
  engine::ObjectRef shown_with;

  void draw(engine::Renderer& renderer, const engine::ui::DrawArea& area) override;
};

// Over the whole of `parent`, behind what is built after it.
TitleScene* build_title_scene(engine::Transform* parent);

}  // namespace vorlash
