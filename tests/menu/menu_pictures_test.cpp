// Pictures of the menu's six screens, the results panel and the new-level screen at a wide and a
// squarer screen, drawn off screen by the game's renderer and written to the build folder for
// people to look at, with the terms a new player meets first. Each picture is checked for what a
// player would notice first: every button of the screen inside the frame, no label showing a bare
// localisation key, and no label overflowing its rect.
#include <filesystem>

#include "engine/render/image.hpp"
#include "engine/render/png_io.hpp"
#include "services/purchases/local_store.hpp"
#include "tests/menu/menu_fixture.hpp"
#include "tests/support/service_doubles.hpp"
#include "ui/menu/main_screen.hpp"
#include "ui/menu/menu_screen.hpp"
#include "ui/menu/new_level_screen.hpp"
#include "ui/menu/shop_screen.hpp"
#include "ui/menu/store_dialog.hpp"
#include "ui/menu/talents_screen.hpp"
#include "ui/menu/well_done_screen.hpp"

namespace {

using vorlash::GI;

class MenuPictures : public MenuTest, public ::testing::WithParamInterface<ScreenShape> {
 protected:
  std::string picture(const std::string& name) {
    ScreenShape s = GetParam();
    std::filesystem::path dir = std::filesystem::path(VORLASH_BINARY_DIR) / "screens";
    std::filesystem::create_directories(dir);
    std::string path =
        (dir / ("menu_" + name + "_" + std::to_string(s.width) + "x" + std::to_string(s.height) + ".png")).string();
    EXPECT_TRUE(eng->screenshot(path)) << path;
    check_on_screen(name);
    return path;
  }
  // What is shown keeps inside the frame, says no key, and every label fits its rect as the
  // renderer lays it out with the real font (wrapped or shrunk no further than its floor).
  void check_on_screen(const std::string& name) {
    engine::Rect frame = engine::ui::Canvas::canvas_rect();
    visit(menu().object(), [&](const engine::Object& o) {
      if (!o.active_in_hierarchy()) return;
      if (auto* text = o.get_component<engine::ui::Text>()) {
        EXPECT_FALSE(text->text.size() > 2 && text->text.front() == '[' && text->text.back() == ']')
            << name << ": " << o.name << " shows " << text->text;
        if (!text->text.empty()) {
          EXPECT_TRUE(text->layout(*eng->renderer(), engine::ui::draw_area_of(o)).fits)
              << name << ": " << o.name << " overflows with \"" << text->text << "\"";
        }
      }
      if (o.get_component<engine::ui::Button>()) {
        engine::Rect r = o.get_component<engine::ui::RectTransform>()->rect();
        EXPECT_GE(r.min.x, frame.min.x - 1) << name << ": " << o.name;
        EXPECT_GE(r.min.y, frame.min.y - 1) << name << ": " << o.name;
        EXPECT_LE(r.max.x, frame.max.x + 1) << name << ": " << o.name;
        EXPECT_LE(r.max.y, frame.max.y + 1) << name << ": " << o.name;
      }
    });
  }
};

TEST_P(MenuPictures, EveryScreenAndPanel) {
  write_player_save([] {
    GI::last_unlocked_world = 8;
    GI::world_to_play = 8;
    GI::player_level = 2;
    GI::player_xp = 420;
    GI::gold = 12345;
    GI::crystals = 260;
    GI::lives = 3;
    GI::upgrades[0] = 2;
    GI::upgrades[4] = 1;
    GI::last_life_time = engine::DateTime::utc_now().plus_seconds(-600);
  });
  start(GetParam());
  picture("main_screen");
  for (int i = 1; i < vorlash::kMenuScreenCount; ++i) {
    menu().change_to_screen(i);
    ticks(40);
    picture(std::string(vorlash::kMenuScreenNames[static_cast<size_t>(i)]));
  }
  menu().change_to_screen(0);
  ticks(2);
  GI::persistentRunData.rooms_completed = 7;
  GI::persistentRunData.sc = 184;
  GI::persistentRunData.accumulated_xp = 96;
  GI::current_world_index = 8;
  menu().wellDone->show();
  ticks(2);
  picture("results");
  menu().wellDone->hide();
  GI::TemporaryLevel = 3;
  menu().main_screen->UpdateRewardUI();
  menu().NewLevel->show();
  ticks(2);
  picture("new_level");
}

// A talent bought: the roulette's mark on a tile half way through, then the chosen tile blinking
// with its new level.
TEST_P(MenuPictures, TheTalentRouletteAndItsReveal) {
  write_player_save([] {
    GI::player_level = 3;
    GI::player_xp = 900;
    GI::gold = 4000;
    GI::upgrades[1] = 3;
    GI::upgrades[5] = 1;
  });
  start(GetParam());
  menu().change_to_screen(static_cast<int>(vorlash::MenuScreenIndex::talents));
  ticks(2);
  click(menu().talents_screen->UpgradeButton.get());
  seconds(1.2f);
  ASSERT_GE(menu().talents_screen->highlighted_tile(), 0);
  picture("talents_roulette");
  ASSERT_TRUE(tick_until([] {
    const auto* s = menu().talents_screen.get();
    return s->animation_phase() == vorlash::TalentsScreen::AnimationPhase::Indication &&
           s->VisualIndicators[static_cast<size_t>(s->SelectedTalent)]->active_self();
  }));
  picture("talents_reveal");
}

// The shop with some packs out of reach, a gold pack's confirmation, the local store's dialog over
// the shop, and the lives screen with lives to refill.
TEST_P(MenuPictures, TheShopItsConfirmationsAndTheLivesScreen) {
  vorlash::LocalStore store(data_dir);
  vorlash::StoreDialogs dialogs;
  vorlash::test_support::TestBinding<vorlash::Store> bind_store(store);
  vorlash::test_support::TestBinding<vorlash::PurchaseConfirmation> bind_dialog(dialogs);
  write_player_save([] {
    GI::crystals = 620;
    GI::gold = 480;
    GI::lives = 2;
  });
  start(GetParam());
  menu().change_to_screen(static_cast<int>(vorlash::MenuScreenIndex::shop));
  ticks(2);
  picture("shop_packs");
  click(vorlash::ShopHandler::Sgt->buttonCoins[1].get());
  picture("shop_confirmation");
  click(vorlash::ShopHandler::Sgt->cancel_button.get());
  click(vorlash::ShopHandler::Sgt->IAPButton_hc[3].get());
  ASSERT_NE(vorlash::StoreDialog::asking(), nullptr);
  picture("store_dialog");
  tap_key(engine::Key::Escape);
  menu().change_to_screen(static_cast<int>(vorlash::MenuScreenIndex::refill_lives));
  ticks(2);
  picture("lives_refill");
}

// A new player's first sight: the terms over the menu, their long declaration wrapped in its box.
TEST_P(MenuPictures, TheTermsOnAFirstStart) {
  start(GetParam());  // no save
  ASSERT_TRUE(menu().terms_of_service->active_self());
  picture("terms");
}

INSTANTIATE_TEST_SUITE_P(Shapes, MenuPictures, ::testing::Values(ScreenShape{1920, 1080}, ScreenShape{1440, 1080}),
                         [](const ::testing::TestParamInfo<ScreenShape>& i) {
                           return std::to_string(i.param.width) + "x" + std::to_string(i.param.height);
                         });

}  // namespace
