#pragma once
// The picture of a house ad, drawn in the widget's rect from the creative alone: a sky and
// hills in the world's colours, with the world's skyline, the boss in person, or the perk's icon
// in a halo. `time` moves what is alive (the boss breathes, the halo turns).
#include "engine/ui/widget.hpp"
#include "ui/ads/ad_creatives.hpp"

namespace vorlash {

class AdArtwork : public engine::ui::Widget {
 public:
  const AdCreative* creative = nullptr;
  float time = 0;

  void draw(engine::Renderer& renderer, const engine::ui::DrawArea& area) override;
};

}  // namespace vorlash
