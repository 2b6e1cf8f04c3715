// Every label of the in-run screens keeps to the box it sits in, laid out by the game's renderer
// with the real font at a wide and a squarer screen: each perk's name on a level-up card and in
// the chosen-perk popup, each hint under the cards, in the popup and on the pause screen, and
// every text on a button or panel (captions, prices, badges), with a little air inside the
// box's border.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "combat/perk_catalogue.hpp"
#include "engine/render/sdl_renderer.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/text.hpp"
#include "tests/hud/run_screens_fixture.hpp"
#include "ui/hud/hud.hpp"
#include "ui/hud/level_up_screen.hpp"
#include "ui/hud/run_screen_bindings.hpp"
#include "ui/hud/run_ui.hpp"
#include "ui/i18n/i18n.hpp"

namespace vorlash {
namespace {

namespace ui = engine::ui;

struct Shape {
  int width;
  int height;
};

constexpr float kAir = 4;  // canvas units between a text and its box's border

// The nearest box a text is drawn on: the first plain, visible shape at or above it.
const ui::Image* box_of(const engine::Object& text_object) {
  for (const engine::Transform* t = &text_object.transform(); t; t = t->parent()) {
    const auto* image = t->object().get_component<ui::Image>();
    if (image && image->sprite.empty() && !image->veil && (image->color.a > 0 || image->outline_thickness > 0))
      return image;
  }
  return nullptr;
}

std::string name_of(const engine::Object& o) {
  std::string path = o.name;
  for (const engine::Transform* t = o.transform().parent(); t; t = t->parent()) path = t->object().name + "/" + path;
  return path;
}

class LabelsFitTest : public RunScreensTest, public ::testing::WithParamInterface<Shape> {
 protected:
  void SetUp() override {
    RunScreensTest::SetUp();
    register_player_with_run_ui();
    I18N::init_i18n_data();
    start_zone(1);
    Shape s = GetParam();
    renderer = engine::SdlRenderer::create_offscreen(s.width, s.height);
    ASSERT_NE(renderer, nullptr);
    ui::Canvas::set_output_size({static_cast<float>(s.width), static_cast<float>(s.height)});
  }
  void TearDown() override {
    forget_run_ui();
    RunScreensTest::TearDown();
  }

  // The label laid out as it would be drawn now; failures name it and the text.
  void expect_fits(ui::Text& label) {
    ui::DrawArea area = ui::draw_area_of(label.object());
    const ui::FittedText& f = label.layout(*renderer, area);
    SCOPED_TRACE(name_of(label.object()) + ": \"" + label.text + "\"");
    EXPECT_TRUE(f.fits) << "overflows its rect at the smallest size";
    engine::Rect drawn = label.laid_out_rect(area);
    // A line's height holds room above the capitals and below the baseline that no letter fills.
    const float lines = static_cast<float>(1 + std::count(label.laid_out().begin(), label.laid_out().end(), '\n'));
    const float unused = 0.15f * drawn.size().y / lines;
    drawn.min.y += unused;
    drawn.max.y -= unused;
    const ui::Image* box = box_of(label.object());
    if (!box) return;
    ui::DrawArea box_area = ui::draw_area_of(box->object());
    const bool round = box->shape == ui::ImageShape::Ellipse;
    // In a round box the text's corners keep clear of the ring; its sides have air to spare there.
    float air = (box->outline_thickness + (round ? 0 : kAir)) * box_area.pixel_scale.x;
    engine::Rect inner{box_area.pixels.min + engine::Vec2{air, air}, box_area.pixels.max - engine::Vec2{air, air}};
    if (round) {
      engine::Vec2 c = inner.center(), r = inner.size() * 0.5f;
      for (engine::Vec2 p :
           {drawn.min, drawn.max, engine::Vec2{drawn.min.x, drawn.max.y}, engine::Vec2{drawn.max.x, drawn.min.y}}) {
        float dx = (p.x - c.x) / r.x, dy = (p.y - c.y) / r.y;
        EXPECT_LE(dx * dx + dy * dy, 1.0f) << "a corner leaves the round box " << name_of(box->object());
      }
      return;
    }
    EXPECT_GE(drawn.min.x, inner.min.x - 0.5f) << "too near the left edge of " << name_of(box->object());
    EXPECT_LE(drawn.max.x, inner.max.x + 0.5f) << "too near the right edge of " << name_of(box->object());
    EXPECT_GE(drawn.min.y, inner.min.y - 0.5f) << "too near the top edge of " << name_of(box->object());
    EXPECT_LE(drawn.max.y, inner.max.y + 0.5f) << "too near the bottom edge of " << name_of(box->object());
  }

  // Every label under `root`, shown or not, as it stands.
  void expect_all_fit(const engine::Object& root) {
    std::vector<const engine::Object*> stack{&root};
    while (!stack.empty()) {
      const engine::Object* o = stack.back();
      stack.pop_back();
      if (auto* label = o->get_component<ui::Text>(); label && !label->text.empty()) expect_fits(*label);
      for (const engine::Transform* child : o->transform().children()) stack.push_back(&child->object());
    }
  }

  // Perks a player can meet: whatever an offer or the angel may hold, and all the pause screen lists.
  static std::vector<int32_t> shown_perks() {
    std::vector<int32_t> perks;
    for (const PerkRow& row : Upgrade_System::rows())
      if (row.offer != OfferRule::Never ||
          (row.id >= Upgrade_System::kFirstOffered && row.id <= Upgrade_System::kLastOffered))
        perks.push_back(row.id);
    return perks;
  }

  std::unique_ptr<engine::SdlRenderer> renderer;
  // The rig's real screens over the recorders.
  engine::ScopedBinding<OfferScreens> real_offers{run_screen_bindings().offers};
  engine::ScopedBinding<RunHud> real_hud{run_screen_bindings().hud};
};

TEST_P(LabelsFitTest, EveryPerkNameAndHintFitsWhereItIsShown) {
  LevelUpScreen& menu = *run_ui().level_up_menu;
  HUD& hud = *run_ui().hud;
  std::vector<int32_t> perks = shown_perks();
  ASSERT_GT(perks.size(), 50u);
  for (int32_t perk : perks) {
    std::string name = I18N::get_localized_string(Upgrade_System::name(perk));
    std::string hint = I18N::get_localized_string(Upgrade_System::hint(perk));
    for (LevelUpScreen::Slot& slot : menu.slots) {
      slot.text->set_text(name);
      expect_fits(*slot.text);
    }
    menu.hint->set_text(hint);
    expect_fits(*menu.hint);
    hud.StartAnimationSelectedPerk(perk);
    expect_fits(*hud.SelectedPerkTitle.text);
    expect_fits(*hud.SelectedPerkDescription.text);
    pause().AddPerk(perk, 1);
    pause().PerkIcons_list.back().button->on_press.invoke();
  }
  // The pause screen's hint names the perk and says what it does.
  for (int32_t perk : perks) {
    std::string line = I18N::get_localized_string(Upgrade_System::name(perk)) + ": " +
                       I18N::get_localized_string(Upgrade_System::hint(perk));
    pause().PerkDescription_text->set_text(line);
    expect_fits(*pause().PerkDescription_text);
  }
}

TEST_P(LabelsFitTest, EveryButtonAndPanelTextFitsItsBox) {
  // The crystal counts and prices at the longest a run may reach.
  GI::crystals = 999999;
  GI::revives_this_run = 40;
  GI::persistentRunData.reroll_count = 40;
  engine::Bound<OfferScreens>::get().open_level_ups(1);
  ASSERT_TRUE(tick_until([] { return run_ui().level_up_menu->state() == LevelUpScreen::State::Rolling; }, 60));
  RunScreens::power_menu()->open_power_shop(0);
  engine::Bound<RunStops>::get().open_revive(true);
  ticks(2);
  for (engine::Object* root : {&run_ui().hud->object(), &run_ui().level_up_menu->object(),
                               &run_ui().merchant_menu->object(), &RunScreens::pause_screen()->object(),
                               &RunScreens::revive_screen()->object(), &RunScreens::power_menu()->object()})
    expect_all_fit(*root);
}

INSTANTIATE_TEST_SUITE_P(Shapes, LabelsFitTest, ::testing::Values(Shape{1920, 1080}, Shape{1440, 1080}),
                         [](const ::testing::TestParamInfo<Shape>& i) {
                           return std::to_string(i.param.width) + "x" + std::to_string(i.param.height);
                         });

}  // namespace
}  // namespace vorlash
