/*
 * Shows the talents as tiles, sells a random one for gold and plays the roulette that reveals it.
 * try_to_purchase_talent does the whole trade at once, with draw, charge, level and save, and only
 * then starts TalentUpgradeAnimation, which changes nothing but the display. The animation locks
 * the buttons, hops over the tiles, refreshes them with update_menu and blinks the new level's
 * mark; finish_animation undoes its state, whether it ran out, was skipped or the screen was left.
 * Tiles are numbered by their place on the screen, and talent_i_to_upgrade turns that number into
 * the index used in GI::upgrades.
 */
#include "ui/menu/talents_screen.hpp"

#include <cmath>
#include <string>

#include "combat/perk_catalogue.hpp"
#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/routine/scheduler.hpp"
#include "engine/ui/navigation.hpp"
#include "game/economy_reports.hpp"
#include "game/gi.hpp"
#include "game/save/save_system.hpp"
#include "game/talents.hpp"
#include "ui/i18n/i18n.hpp"
#include "ui/menu/main_menu.hpp"
#include "ui/menu/menu_kit.hpp"
#include "ui/menu/menu_look.hpp"

namespace vorlash {

namespace ui = engine::ui;

namespace {

// Does nothing for a missing object or one already in the wanted state, so the blinking can call
// it every frame without switching the object again each time.
void set_active(const engine::ObjectRef& ref, bool on) {
  if (engine::Object* o = ref.get(); o && o->active_self() != on) o->set_active(on);
}

// Takes a tile's number, not an upgrade's; the two orders need not agree, so GI::upgrades is not
// to be indexed with a tile directly.
int32_t level_of(int tile) { return GI::upgrades[static_cast<size_t>(TalentsScreen::talent_i_to_upgrade(tile))]; }

}  // namespace

bool TalentsScreen::can_purchase_talent() { return GI::gold >= next_talent_price(); }

// Brings all tiles and the price in line with the saved levels. Exactly one of a tile's two looks
// is on, and the level text is written only for owned tiles, since the badge is part of the owned
// look.
void TalentsScreen::update_menu() {
  for (int i = 0; i < kTalents; ++i) {
    Tile& tile = talents[static_cast<size_t>(i)];
    const int32_t level = level_of(i);
    const bool owned = level > 0;
    set_active(tile.not_owned_look, !owned);
    set_active(tile.owned_look, owned);
    if (owned) tile.level.set(std::to_string(level));
    // Only an owned talent tells what it does; an unowned tile is no stop for the keys.
    if (ui::Button* b = tile.button.get()) b->takes_key_focus = owned;
  }
  set_active(upgrade_btn_icon, true);
  cost_btn_text.set(std::to_string(next_talent_price()));
  update_all_texts();
}

// Any negative tile clears the text, which is how the callers take a description away; a tile that
// is not owned clears it too.
void TalentsScreen::describe(int tile) {
  if (tile < 0 || level_of(tile) <= 0) {
    PerkDescriptionText.set("");
    return;
  }
  PerkDescriptionText.set(I18N::get_localized_string(Upgrade_System::hint(talent_i_to_upgrade(tile))));
}

void TalentsScreen::update() {
  // The keys and the pad show a description by moving the focus onto an owned tile.
  const ui::Button* focus = ui::Navigation::focused();
  // Acts only when the focus moves. Without this the text would be rewritten each frame and wipe a
  // description shown by holding a tile with the pointer.
  if (focus == described_focus_) return;
  described_focus_ = focus;
  // Stays -1 when the focus is on something other than a tile, so moving on to a button clears the
  // description.
  int focused_tile = -1;
  for (int i = 0; i < kTalents; ++i)
    if (focus && talents[static_cast<size_t>(i)].button.get() == focus) focused_tile = i;
  describe(focused_tile);
}

// The order matters: the talent is drawn from the old levels, the gold is taken, the tiles are
// redrawn, and only then does the level rise. Too little gold leads to the shop and changes
// nothing.
void TalentsScreen::try_to_purchase_talent() {
  if (animating()) return;
  // Kept in 64 bits for the comparison, so a price beyond the range of the gold's type still
  // compares correctly and simply cannot be paid.
  const int64_t price = next_talent_price();
  if (GI::gold < price) {
    engine::Log::infof("Talents: {} gold does not buy the next talent at {}; to the shop", GI::gold, price);
    if (MainMenu* menu = MainMenu::Sgt) menu->change_to_screen(static_cast<int>(MenuScreenIndex::shop));
    return;
  }
  // The levels are handed over in tile order, so the draw answers with a tile's number; it is
  // turned into an upgrade's index below before a level is touched.
  std::array<int32_t, kTalents> levels{};
  for (int i = 0; i < kTalents; ++i) levels[static_cast<size_t>(i)] = level_of(i);
  SelectedTalent = draw_talent(levels);
  const int32_t gold_before = GI::gold;
  // The price is at most the gold held, so it fits the balance's type.
  const auto charged = static_cast<int32_t>(price);
  GI::gold -= charged;
  // The tiles still show the old levels: the roulette reveals the new one.
  update_menu();
  const int32_t talent = talent_i_to_upgrade(SelectedTalent);
  GI::upgrades[static_cast<size_t>(talent)] += 1;
  report_talent_bought(talent, charged, gold_before);
  engine::Log::infof("Talents: {} rises to {} for {} gold", upgrade_name(talent),
                     GI::upgrades[static_cast<size_t>(talent)], charged);
  // Saved before the animation starts, so the talent is kept even if the game is closed during the
  // roulette.
  save_save();
  engine::start_routine(this, TalentUpgradeAnimation());
}

// Locking and unlocking are mirror images: the skip control appears and takes the focus when
// locked, and the upgrade button gets the focus back afterwards, so keys and pad are not left on a
// control that is hidden or off.
void TalentsScreen::lock_buttons(bool locked) {
  for (ui::Button* b : {UpgradeButton.get(), SettingsButton.get(), StartButton.get(), BackButton.get()})
    if (b) b->interactable = !locked;
  for (const engine::Ref<ui::Button>& ref : shop_buttons)
    if (ui::Button* b = ref.get()) b->interactable = !locked;
  set_active(blocking_all, locked);
  if (ui::Button* skip = animation_skip.get()) {
    skip->object().set_active(locked);
    if (locked) ui::Navigation::focus(skip);
  }
  if (!locked)
    if (ui::Button* upgrade = UpgradeButton.get()) ui::Navigation::focus(upgrade);
}

// Remembers the lit tile so that finish_animation can put it out when the roulette is cut short. A
// tile out of range is ignored, so passing the -1 that means none is harmless.
void TalentsScreen::mark(int tile, bool on) {
  if (tile < 0 || tile >= kTalents) return;
  set_active(talents[static_cast<size_t>(tile)].highlight, on);
  highlighted_ = on ? tile : -1;
}

// Runs in two phases on one timer, each of which can be skipped. It gives control back once a
// frame, and the screen can be switched off at any of those points, so what it changes must be
// undone in finish_animation too.
engine::Routine TalentsScreen::TalentUpgradeAnimation() {
  lock_buttons(true);
  describe(-1);
  phase_ = AnimationPhase::Roulette;
  constexpr float kRouletteSeconds = kAnimationSeconds - kIndicationSeconds;
  float timer = 0, dwell = 0;
  int current = 1;
  // Hops at random among the first tiles, first every 0.03 s and ever slower, to 0.28 s a tile;
  // they are not steered toward the chosen talent.
  while (timer < kRouletteSeconds && !endAnimationPart1) {
    if (dwell <= 0) {
      mark(current, false);
      // Draws again until the tile differs, so each hop is seen as a move. This needs
      // kRouletteTiles to be at least 2, or the loop would not end.
      int next = current;
      while (next == current) next = engine::Random::range(0, kRouletteTiles);
      current = next;
      // Added to the remainder, not set: a frame that overran the last stay by 0.01 s shortens the
      // next one by as much, which keeps the pace the same at any frame rate. Halfway through, a
      // stay lasts 0.5 * 0.25 + 0.03 = 0.155 s.
      dwell += (1 - (kRouletteSeconds - timer) / kRouletteSeconds) * 0.25f + 0.03f;
      mark(current, true);
    }
    co_await engine::next_frame();
    // Unscaled time, so the animation goes on at its own pace when the game's time is slowed or
    // stopped.
    const float dt = engine::Time::unscaled_delta_time();
    timer += dt;
    dwell -= dt;
  }
  mark(current, false);
  phase_ = AnimationPhase::Indication;
  // The moment of the reveal: the level bought earlier now appears on its tile.
  update_menu();
  // No talent chosen leaves an empty reference, which set_active ignores, so the phase then runs
  // without a mark.
  const engine::ObjectRef indicator =
      SelectedTalent >= 0 ? VisualIndicators[static_cast<size_t>(SelectedTalent)] : engine::ObjectRef{};
  // The timer carries on from the roulette, so skipping that early leaves more time for the
  // blinking. The blink is counted back from the end: with 0.2 s left 0.2 * 1.5 = 0.3 shows the
  // mark, with 0.5 s left 0.75 hides it.
  while (timer < kAnimationSeconds && !endAnimationPart2) {
    // Blinks one and a half times a second.
    set_active(indicator, std::fmod((kAnimationSeconds - timer) * 1.5f, 1.f) <= 0.5f);
    co_await engine::next_frame();
    timer += engine::Time::unscaled_delta_time();
  }
  finish_animation();
}

// Called both at the animation's end and from on_disable; the check makes a second call do
// nothing. The skip flags are cleared here, or the next roulette would end as soon as it began.
void TalentsScreen::finish_animation() {
  if (!animating()) return;
  mark(highlighted_, false);
  if (SelectedTalent >= 0) set_active(VisualIndicators[static_cast<size_t>(SelectedTalent)], false);
  lock_buttons(false);
  endAnimationPart1 = endAnimationPart2 = false;
  phase_ = AnimationPhase::Idle;
}

// The first press ends the roulette, the second the blinking. The test has to come before the flag
// is set, or a single press would skip both phases.
void TalentsScreen::EndAnimation() {
  if (endAnimationPart1) endAnimationPart2 = true;
  endAnimationPart1 = true;
}

// Leaving the screen mid-way stops the roulette with it: the purchase was made and saved before,
// so only the screen's own state is put back.
void TalentsScreen::on_disable() {
  if (!animating()) return;
  finish_animation();
  // Leaving during the roulette means the reveal has not happened, so the tiles still show the old
  // level and are refreshed here.
  update_menu();
}

namespace {

constexpr engine::Vec2 kTileSize{340, 220};

// A tile: the talent's picture and name on a card, grey until the talent is owned, the level on a
// badge once it is; the roulette's frame and the blinking mark of a new level over it.
void build_tile(TalentsScreen& screen, engine::Transform* parent, int i) {
  // Two rows of four, centred: tile 5 is the second in the lower row, at x = (1 - 1.5) * 380 =
  // -190 and y = 125. With kTileSize this leaves 40 between columns and 25 between rows.
  const float x = (static_cast<float>(i % 4) - 1.5f) * 380, y = i < 4 ? -120.f : 125.f;
  const int32_t talent = TalentsScreen::talent_i_to_upgrade(i);
  // The upgrade's name is also the name of its picture, so a new talent needs a sprite called the
  // same.
  const std::string sprite(upgrade_name(talent));
  ui::RectTransform* rt =
      ui::create_ui_object("talent_" + std::to_string(i), parent, ui::RectLayout::at({0.5f, 0.5f}, {x, y}, kTileSize));
  ui::Image* card = hud::panel(rt, menu_look::kCard, 26);
  card->outline_color = menu_look::kPanelOutline;
  card->outline_thickness = 3;
  auto* button = rt->object().add_component<ui::Button>();
  button->target_graphic = card;
  TalentsScreen::Tile& tile = screen.talents[static_cast<size_t>(i)];
  tile.button = button;
  engine::Transform* t = &rt->transform();

  // Both looks are built for each tile and lie on top of each other; update_menu chooses which one
  // is seen.
  ui::RectTransform* dim = ui::create_ui_object("not_owned", t, ui::RectLayout::stretch());
  menu_kit::picture(&dim->transform(), "icon", sprite, {0.5f, 0.5f}, {0, -30}, {110, 110})->color =
      engine::Color{0.45f, 0.47f, 0.55f, 0.55f};
  tile.not_owned_look = &dim->object();

  ui::RectTransform* lit = ui::create_ui_object("owned", t, ui::RectLayout::stretch());
  engine::Transform* l = &lit->transform();
  menu_kit::picture(l, "icon", sprite, {0.5f, 0.5f}, {0, -30}, {120, 120});
  ui::Image* badge = menu_kit::picture(l, "badge", "", {1, 0}, {-40, 40}, {64, 64});
  badge->shape = ui::ImageShape::Ellipse;
  badge->color = menu_look::kGold;
  tile.level = menu_kit::value_label(&badge->transform(), "level", {0, 0}, menu_look::kSmallType,
                                     engine::Color{0.2f, 0.12f, 0.02f, 1}, 64);
  tile.owned_look = &lit->object();

  menu_kit::key_label(screen.texts, t, "name", {0, 62}, menu_look::kSmallType, menu_look::kText,
                      Upgrade_System::name(talent), kTileSize.x - 30);

  // 16 larger than the tile in both directions, so it stands out by 8 on each side. It starts
  // hidden and is switched by mark().
  ui::Image* frame = menu_kit::picture(t, "highlight", "", {0.5f, 0.5f}, {}, kTileSize + engine::Vec2{16, 16});
  frame->color = engine::Color{1, 0.85f, 0.3f, 0.18f};
  frame->outline_color = menu_look::kTitle;
  frame->outline_thickness = 8;
  frame->corner_radius = 32;
  frame->object().set_active(false);
  tile.highlight = &frame->object();

  ui::Image* mark = menu_kit::picture(t, "indicator", "", {0.5f, 0.5f}, {}, kTileSize + engine::Vec2{24, 24});
  mark->color = engine::Color{0.55f, 0.95f, 0.45f, 0.22f};
  mark->outline_color = menu_look::kXp;
  mark->outline_thickness = 10;
  mark->corner_radius = 34;
  menu_kit::value_label(&mark->transform(), "plus_one", {-115, -70}, menu_look::kHeadType, menu_look::kXp, 120)
      .set("+1");
  mark->object().set_active(false);
  // Kept under the tile's number, the same one that SelectedTalent holds when the blinking looks
  // it up.
  screen.VisualIndicators[static_cast<size_t>(i)] = &mark->object();

  engine::Ref<TalentsScreen> owner(&screen);
  // The description shows while the tile is held and goes on release. Presses are ignored during
  // the animation, which would otherwise have its cleared text filled again.
  button->on_press.add([owner, i] {
    if (TalentsScreen* s = owner.get(); s && !s->animating()) s->describe(i);
  });
  button->on_release.add([owner] {
    if (TalentsScreen* s = owner.get()) s->describe(-1);
  });
}

}  // namespace

// Builds the screen and its controls and hands it back switched off, so the caller has to show it.
// The buttons look up the screen and the menu at each press and do nothing if either is gone.
TalentsScreen* build_talents_screen(engine::Transform* parent, MainMenu& menu) {
  ui::RectTransform* root = ui::create_ui_object("talents_screen", parent, ui::RectLayout::stretch());
  auto* screen = root->object().add_component<TalentsScreen>();
  engine::Transform* t = &root->transform();
  engine::Ref<MainMenu> owner(&menu);
  engine::Ref<TalentsScreen> self(screen);
  menu_kit::key_label(screen->texts, t, "title", {0, -370}, menu_look::kTitleType, menu_look::kTitle, "[btn_talents]",
                      1400);
  menu_kit::key_label(screen->texts, t, "subtitle", {0, -295}, menu_look::kBodyType, menu_look::kSoftText,
                      "[upgrades_sub_title]", 1500);
  for (int i = 0; i < TalentsScreen::kTalents; ++i) build_tile(*screen, t, i);
  screen->PerkDescriptionText =
      menu_kit::value_label(t, "PerkDescriptionText", {0, 292}, menu_look::kBodyType, menu_look::kText, 1500);

  ui::Button* upgrade = menu_kit::key_button(screen->texts, t, "upgrade_button", {0.5f, 1}, {0, -105}, {520, 150},
                                             menu_look::kPlayButton, "[btn_upgrade]", 50);
  // Moves the caption up by 30 to make room for the price under it. This has to run before the
  // price is added, since it moves all the button's children.
  for (engine::Transform* child : upgrade->transform().children())
    if (auto* rt = child->object().get_component<ui::RectTransform>()) rt->set_anchored_position({0, -30});
  ui::RectTransform* price =
      ui::create_ui_object("price", &upgrade->transform(), ui::RectLayout::at({0.5f, 0.5f}, {0, 36}, {400, 60}));
  screen->upgrade_btn_icon =
      &menu_kit::picture(&price->transform(), "upgrade_btn_icon", "sc", {0.5f, 0.5f}, {-85, 0}, {52, 52})->object();
  screen->cost_btn_text =
      menu_kit::value_label(&price->transform(), "cost_btn_text", {40, 0}, menu_look::kBodyType, menu_look::kGold, 240);
  upgrade->on_click.add([self] {
    if (TalentsScreen* s = self.get()) s->try_to_purchase_talent();
  });
  screen->UpgradeButton = upgrade;
  menu_kit::focus_when_shown(root->object(), upgrade);

  ui::Button* back = menu_kit::key_button(screen->texts, t, "back_button", {0, 1}, {200, -100}, {300, 110},
                                          menu_look::kQuietButton, "[btn_return]", 44);
  back->on_click.add([owner] {
    if (MainMenu* m = owner.get()) m->go_back();
  });
  screen->BackButton = back;
  ui::Button* start = menu_kit::key_button(screen->texts, t, "start_button", {1, 1}, {-260, -100}, {400, 130},
                                           menu_look::kPlayButton, "[btn_start]", 60);
  start->on_click.add([owner] {
    if (MainMenu* m = owner.get()) m->play_game();
  });
  screen->StartButton = start;

  // Over everything the screen has, under the skip control: no second purchase, no way out.
  ui::RectTransform* blocker = ui::create_ui_object("blocking_all", t, ui::RectLayout::stretch());
  // Has no colour but still takes the pointer, so the screen looks unchanged while its controls
  // cannot be pressed.
  hud::panel(blocker, engine::Color::clear());
  blocker->object().set_active(false);
  screen->blocking_all = &blocker->object();
  // Has the same anchor, offset and size as the upgrade button, so it stands in that button's
  // place while the animation runs.
  ui::Button* skip = menu_kit::key_button(screen->texts, t, "animation_skip", {0.5f, 1}, {0, -105}, {520, 150},
                                          menu_look::kQuietButton, "[btn_skip]", 50);
  skip->on_click.add([self] {
    if (TalentsScreen* s = self.get()) s->EndAnimation();
  });
  skip->object().set_active(false);
  screen->animation_skip = skip;

  root->object().set_active(false);
  return screen;
}

}  // namespace vorlash
