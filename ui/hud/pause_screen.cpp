/*
 * Builds and runs the pause screen: the run's perks as icons, sound switches, settings, resume,
 * and giving up behind a question. pause_game is the gate that keys, buttons and a lost
 * application focus go through; it calls show, which takes the time stop and fills the page, or
 * hide, which gives the stop back and destroys the icons. The component sits on a root object and
 * switches a child page on and off, so its state outlasts the page. Frame numbers noted on
 * showing, hiding and asking keep one key press from acting twice.
 */
#include "ui/hud/pause_screen.hpp"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "combat/perk_catalogue.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/event_trigger.hpp"
#include "engine/ui/navigation.hpp"
#include "engine/ui/rect_transform.hpp"
#include "fx/audio.hpp"
#include "fx/audio_player.hpp"
#include "game/controls.hpp"
#include "game/gi.hpp"
#include "game/pending_death.hpp"
#include "game/save/persistent_run_data.hpp"
#include "game/save/save_system.hpp"
#include "game/tutorial_rooms.hpp"
#include "player/player.hpp"
#include "services/analytics.hpp"
#include "ui/hud/run_screen_bindings.hpp"
#include "ui/hud/run_screens.hpp"
#include "ui/hud/zone_title.hpp"
#include "ui/i18n/i18n.hpp"
#include "ui/menu/settings_screen.hpp"

namespace vorlash {

namespace ui = engine::ui;
using engine::Color;
using engine::Vec2;

namespace {

constexpr int32_t kFirstListedPerk = RICOCHET;  // the stat perks below it are not listed
constexpr int32_t kLastListedPerk = HOLY_ESSENCE;
// Up to 22 perks sit in two rows of large icons; more go in up to five rows of small ones.
constexpr int kLargeColumns = 11;
// Icons of 110 at this step leave gaps of 14. A full row of 11 is 10 * 124 + 110 = 1350 wide,
// inside the panel's 1500.
constexpr float kLargeSpacing = 124;
constexpr float kLargeSize = 110;
constexpr int kSmallColumns = 14;
// Gaps of 10 between icons of 86; a full row of 14 is 13 * 96 + 86 = 1334 wide.
constexpr float kSmallSpacing = 96;
constexpr float kSmallSize = 86;
// Measured from the panel's centre to the middle of the first row of large icons. y grows
// downwards, so further rows have larger values.
constexpr float kFirstRowY = -200;

// A button's caption and its shadow.
void set_caption(ui::Button& button, std::string_view text) {
  // Goes through the button's direct children and writes to those that carry a text, which reaches
  // the caption and its shadow without knowing their names.
  for (engine::Transform* child : button.transform().children())
    if (auto* label = child->object().get_component<ui::Text>()) label->set_text(text);
}

// The switch's ON and OFF, localised as the screen opens.
void localise_switch(const ui::Button& button) {
  auto write = [](const engine::Transform& parent, std::string_view name, const std::string& text) {
    for (engine::Transform* child : parent.children()) {
      const std::string& n = child->object().name;
      // rfind from position 0 is a starts-with test, so a name that merely contains the word
      // further on does not match.
      if (n.rfind(name, 0) != 0) continue;  // the label and its shadow
      if (auto* t = child->object().get_component<ui::Text>()) t->set_text(text);
    }
  };
  // The ON texts are direct children of the switch, while the OFF texts sit one level down under
  // the "off" mark, so the two are written from different parents.
  write(button.transform(), "on_text", I18N::get_localized_string("[on]"));
  if (const engine::Transform* off = button.transform().find_child("off"))
    write(*off, "off_text", I18N::get_localized_string("[off]"));
}

// The pause key (the player's) closes it as it opened it; Escape always does, as on every screen.
bool pause_key_went_down() {
  return Controls::went_down(Action::Pause) || engine::Input::went_down(engine::Key::Escape) ||
         engine::Input::went_down(engine::PadButton::Start);
}

}  // namespace

// Common, and any rarity not named here, gets the gray box.
Color PauseScreen::box_color(Rarity rarity) {
  switch (rarity) {
    case Rarity::Legendary: return Box_yellow;
    case Rarity::Epic: return Box_purple;
    case Rarity::Rare: return Box_blue;
    default: return Box_gray;
  }
}

void PauseScreen::PerkIcon::SetCount(int32_t qt) {
  perk_Count = qt;
  std::string count = std::to_string(qt);
  if (Level_text) Level_text->set_text(count);
  if (Level_text_shadow) Level_text_shadow->set_text(count);
}

// Destroys the icon's object and drops the reference. The text and button pointers in this entry
// are dead afterwards, which is why hide empties the list right after calling this.
void PauseScreen::PerkIcon::RemoveIcon() {
  if (engine::Object* o = PerkInstance.get()) engine::destroy(o);
  PerkInstance = {};
}

bool PauseScreen::is_shown() const {
  // The page's own switch tells whether the screen is up; the object that carries this component
  // is a different one and is not switched here.
  engine::Object* s = screen.get();
  return s && s->active_self();
}

void PauseScreen::show() {
  // Held until hide gives it back.
  stop_.take();
  const int32_t zone_index = GI::current_world_index;
  World_text.set(zone_title(zone_index));
  returnButton->object().set_active(zone_index != 0);  // the tutorial is not given up
  Room_text.set(I18N::get_localized_string("[room]") + std::to_string(GI::room_in_play()));
  // The icons are built from the hero's perks at each opening, so perks gained since the last
  // pause appear. A perk with a count of 0 gets no icon, and without a hero the list stays empty.
  if (Player* hero = Player::current())
    for (int32_t i = kFirstListedPerk; i <= kLastListedPerk; ++i)
      if (int32_t count = hero->run_upgrades[static_cast<size_t>(i)]; count > 0) AddPerk(i, count);
  lay_out_icons();
  // The player object's volume counts when there is one; otherwise the stored value is used. The
  // OFF marks below are set from these, so a change made elsewhere shows at the next opening.
  float sfx = Audio::audioPlayer ? Audio::audioPlayer->GetSFXVolume() : Audio::SFXVolume;
  float music = Audio::audioPlayer ? Audio::audioPlayer->GetMusicVolume() : Audio::MusicVolume;
  localise_switch(*sfxButton);
  localise_switch(*musicButton);
  if (engine::Object* off = SFXButtonOff.get()) off->set_active(sfx == 0);
  if (engine::Object* off = MusicButtonOff.get()) off->set_active(music == 0);
  PerkDescription_text->set_text("");
  // No perk is taken as hinted, so update writes the description as soon as the focus is on an
  // icon.
  hinted_by_focus_ = -1;
  // Arms the give-up button again for this opening.
  gave_up_ = false;
  close_confirmation();
  // update compares against this frame, so the key press that opened the screen does not close it
  // in the same one.
  shown_frame_ = engine::Time::frame_count();
  if (engine::Object* s = screen.get()) s->set_active(true);
  engine::Log::info("Pause: shown");
}

bool PauseScreen::hidden_this_tick() const { return hidden_frame_ == engine::Time::frame_count(); }

// Can be called on a screen that is already hidden, as pause_game(false) does without asking
// first.
void PauseScreen::hide() {
  stop_.give_back();  // an open level-up or shop keeps its own stop
  if (engine::Object* s = screen.get(); s && s->active_self()) {
    s->set_active(false);
    // Noted only when the page was really up. Otherwise hiding a closed screen would make
    // pause_game refuse a pause in the same frame.
    hidden_frame_ = engine::Time::frame_count();
  }
  close_confirmation();
  // The objects go before the list does; clearing the list alone would leave them under
  // PerkLayoutGroup, where the next opening would add a second set.
  for (PerkIcon& icon : PerkIcons_list) icon.RemoveIcon();
  PerkIcons_list.clear();
  PerkDescription_text->set_text("");
}

// Adds an icon, or updates the count when the perk already has one, so a perk is listed once. The
// new icon is a coloured box that carries the button, with a picture and a count badge on top.
void PauseScreen::AddPerk(int32_t newupgrade, int32_t Qt) {
  for (PerkIcon& icon : PerkIcons_list)
    if (icon.upgrade == newupgrade) return icon.SetCount(Qt);
  PerkIcon icon;
  icon.upgrade = static_cast<Upgrade>(newupgrade);
  ui::RectTransform* rt = ui::create_ui_object(std::string(upgrade_name(newupgrade)), PerkLayoutGroup,
                                               ui::RectLayout::at({0.5f, 0.5f}, {}, {kLargeSize, kLargeSize}));
  ui::Image* box = hud::panel(rt, box_color(Upgrade_System::rarity(newupgrade)), 14);
  box->outline_color = Color::rgb(255, 255, 255, 200);
  box->outline_thickness = 3;
  ui::RectTransform* picture = ui::create_ui_object("Icon", &rt->transform(), ui::RectLayout::stretch(10));
  icon.Icon = picture->object().add_component<ui::Image>();
  icon.Icon->sprite = std::string(upgrade_name(newupgrade));
  // The picture and the badge let presses through to the box beneath, which carries the button and
  // the trigger.
  icon.Icon->blocks_pointers = false;
  ui::RectTransform* badge =
      ui::create_ui_object("count", &rt->transform(), ui::RectLayout::at({1, 1}, {-4, -4}, {40, 40}, {1, 1}));
  ui::Image* badge_image = hud::panel(badge, Color::rgb(20, 24, 32, 230), 20);
  badge_image->blocks_pointers = false;
  hud::ShadowText count = hud::shadow_label(&badge->transform(), "level", {0, 0}, 30, Color::white(), "", 40);
  icon.Level_text = count.text;
  icon.Level_text_shadow = count.shadow;
  icon.button = rt->object().add_component<ui::Button>();
  icon.button->target_graphic = box;
  auto* trigger = rt->object().add_component<ui::EventTrigger>();
  const int32_t perk = newupgrade;
  // The callbacks keep a Ref and not the bare pointer, and check it before each use.
  engine::Ref<PauseScreen> self(this);
  // The description stands while the icon is held down, and letting go clears it.
  trigger->add_entry(ui::TriggerEvent::PointerDown).callback.add([self, perk](const ui::PointerData&) {
    if (PauseScreen* s = self.get()) s->show_hint(perk);
  });
  trigger->add_entry(ui::TriggerEvent::PointerUp).callback.add([self](const ui::PointerData&) {
    if (PauseScreen* s = self.get()) s->PerkDescription_text->set_text("");
  });
  icon.PerkInstance = &rt->object();
  // Before the entry is copied into the list, so the copy holds the count as well as the texts.
  icon.SetCount(Qt);
  PerkIcons_list.push_back(icon);
  // One more icon can change the row's centring or the icon size for the whole list, so all are
  // placed again.
  lay_out_icons();
}

// Fills rows from the left and centres each one on its own. With 23 icons the small layout
// applies: 14 in the first row, starting at x = -6.5 * 96 = -624, and 9 in the second, starting at
// -4 * 96 = -384.
void PauseScreen::lay_out_icons() {
  const int n = static_cast<int>(PerkIcons_list.size());
  const bool large = n <= 2 * kLargeColumns;
  const int columns = large ? kLargeColumns : kSmallColumns;
  const float spacing = large ? kLargeSpacing : kSmallSpacing;
  const float size = large ? kLargeSize : kSmallSize;
  // Keeps the top edge in place when the icons shrink. Large ones reach from -200 up to -255;
  // small ones are centred at -212 and reach up 43, to -255 again.
  const float first_row = kFirstRowY + (size - kLargeSize) / 2;
  for (int i = 0; i < n; ++i) {
    int row = i / columns;
    // The last row may be short: with 23 icons in rows of 14 it has min(14, 23 - 14) = 9.
    int in_row = std::min(columns, n - row * columns);
    int col = i % columns;
    float x = (static_cast<float>(col) - static_cast<float>(in_row - 1) / 2) * spacing;
    float y = first_row + static_cast<float>(row) * spacing;
    engine::Object* o = PerkIcons_list[static_cast<size_t>(i)].PerkInstance.get();
    // An icon whose object is gone keeps its place in the grid, so the others do not shift.
    if (!o) continue;
    o->transform().set_local_position({x, y, 0});
    o->get_component<ui::RectTransform>()->size_delta = {size, size};
  }
}

void PauseScreen::show_hint(int32_t upgrade) {
  // A number without a catalogue row leaves the description as it is.
  if (!Upgrade_System::row(upgrade)) return;
  std::string title = I18N::get_localized_string(Upgrade_System::name(upgrade));
  std::string hint = I18N::get_localized_string(Upgrade_System::hint(upgrade));
  // A perk whose hint reads the same as its title is written once, not as "title: title".
  PerkDescription_text->set_text(hint == title ? title : title + ": " + hint);
}

void PauseScreen::ask_to_give_up() {
  engine::Object* panel = confirmPanel.get();
  // Asking again while the question is up would move the focus back to the resume button, so it is
  // ignored.
  if (!panel || !is_shown() || confirming()) return;
  // Localised as it opens, like every screen's texts.
  confirmText.set(I18N::get_localized_string("[quit_to_menu_panel]"));
  // The two buttons are built with bare localisation keys as captions; the readable words are put
  // in here, before the panel appears.
  set_caption(*quitToMenuButton, I18N::get_localized_string("[btn_quit_to_menu]"));
  set_caption(*resumeGameButton, I18N::get_localized_string("[btn_resume_game]"));
  panel->set_active(true);
  // Lets update ignore a closing key that goes down in the same frame as the question opens.
  confirm_frame_ = engine::Time::frame_count();
  engine::Log::info("Pause: asked whether to give the run up");
  // Going on is the choice that loses nothing.
  ui::Navigation::focus(resumeGameButton);
}

void PauseScreen::close_confirmation() {
  if (engine::Object* panel = confirmPanel.get()) panel->set_active(false);
}

bool PauseScreen::confirming() const {
  engine::Object* panel = confirmPanel.get();
  // The panel's own switch says nothing about the page around it, so both are asked.
  return panel && panel->active_self() && is_shown();
}

void PauseScreen::on_return_to_menu_button_pressed() {
  // A double press (or a click and the key on the focused button) gives up once.
  if (gave_up_ || !is_shown()) return;
  // Set before anything else happens, because the steps below cost a life and end the run.
  gave_up_ = true;
  if (is_in_tutorial()) {
    Analytics::SendTutorialStep(0);
    engine::Log::info("Skipped the tutorial");
  }
  GI::lose_life(1);
  // Hidden before on_run_end, so this screen's time stop and icons are gone by the time the run
  // ends.
  hide();
  GI::on_run_end(false);
}

// Sets the volume everywhere it is kept: the stored value, the player when there is one, the OFF
// mark and the save.
void PauseScreen::set_SFXVolume(float value) {
  // Remembers the last audible level for the switch. Set to 0.7 and then switched off, the volume
  // becomes 0 while sfx_on_ stays 0.7, and the next press brings 0.7 back.
  if (value > 0) sfx_on_ = value;
  Audio::SFXVolume = value;
  if (Audio::audioPlayer) Audio::audioPlayer->SetSFXVolume(value);
  if (engine::Object* off = SFXButtonOff.get()) off->set_active(value == 0);
  save_save();
}

void PauseScreen::set_MusicVolume(float value) {
  // As with the effects: zero is not remembered, so the switch has a level to return to.
  if (value > 0) music_on_ = value;
  Audio::MusicVolume = value;
  if (Audio::audioPlayer) Audio::audioPlayer->SetMusicVolume(value);
  if (engine::Object* off = MusicButtonOff.get()) off->set_active(value == 0);
  save_save();
}

void PauseScreen::update() {
  // While the settings lie over this screen, the keys are theirs; without this check, one Escape
  // could also resume the game.
  if (!is_shown() || RunScreens::settings_open()) return;
  // Escape, Start or the pad's B over the question go back to the pause screen.
  if (confirming()) {
    if (engine::Time::frame_count() != confirm_frame_ &&
        (pause_key_went_down() || engine::Input::went_down(engine::PadButton::B))) {
      close_confirmation();
      // Puts the focus back on the button that opened the question, so keys and pad go on from
      // there.
      ui::Navigation::focus(returnButton);
    }
    // Returns whether or not the question was closed, so the same press cannot go on to resume the
    // run below.
    return;
  }
  // Escape or Start again goes back to the room; the press that opened the screen does not.
  if (engine::Time::frame_count() != shown_frame_ && pause_key_went_down()) {
    pause_game(false);
    return;
  }
  // Finds the icon that the keys or pad stand on; -1 means that the focus is elsewhere.
  ui::Button* focused = RunScreens::key_focus();
  int32_t perk = -1;
  for (const PerkIcon& icon : PerkIcons_list)
    if (icon.button == focused) perk = icon.upgrade;
  // Written on a change of focus only. Otherwise this would blank, frame after frame, a
  // description shown by holding an icon with the pointer.
  if (perk == hinted_by_focus_) return;
  hinted_by_focus_ = perk;
  if (perk >= 0)
    show_hint(perk);
  else
    PerkDescription_text->set_text("");
}

// Pauses when the player leaves the application. It does nothing without a living hero, during
// loading, or when the pause, revive or level-up screen is already up.
void PauseScreen::pause_on_leaving() {
  Player* hero = Player::current();
  if (!hero || !hero->is_alive() || GI::is_loading || is_shown()) return;
  if (RunScreens::revive_screen_open() || run_screen_bindings().offers.level_up_open()) return;
  pause_game(true);
}

void PauseScreen::on_application_focus(bool focused) {
  // A platform may report one departure both as lost focus and as a pause. Whichever comes second
  // finds the screen shown and does nothing.
  if (!focused) pause_on_leaving();
}

void PauseScreen::on_application_pause(bool paused) {
  if (paused) pause_on_leaving();
}

// The way in and out of the pause for keys, buttons and leaving the application. Pausing can be
// refused or turned into the revive screen; resuming just hides the page.
void pause_game(bool pause) {
  PauseScreen* screen = RunScreens::pause_screen();
  if (pause) {
    // The Escape that just resumed reaches the hero's controls later in the same tick.
    if (screen && screen->hidden_this_tick()) return;
    // A run resumed after the game was left on the revive screen: the hero is still dead. No
    // advertisement this time, so leaving cannot buy a second draw.
    Player* hero = Player::current();
    if (hero && RunScreens::first_pause) {
      // Cleared before the check for a pending death, so the question is put once; later pauses go
      // straight to the screen.
      RunScreens::first_pause = false;
      if (pending_death_in_this_room() && !RunScreens::revive_screen_open()) {
        hero->health = 0;
        run_screen_bindings().stops.open_revive(false);
        return;
      }
    }
    // Showing a screen that is already up would take the time stop again and close an open
    // question, so it is skipped.
    if (screen && !screen->is_shown()) screen->show();
    return;
  }
  if (screen) screen->hide();
}

namespace {

// A switch that says where it stands: its caption over a green ON, or, under the "off" mark, the
// whole switch greyed with a red OFF where the ON was.
ui::Button* sound_switch(engine::Transform* parent, const char* name, float x, const std::string& caption,
                         engine::ObjectRef& off_mark) {
  // Offsets from the button's middle with y downwards: the state stands 34 below it and the
  // caption 24 above.
  constexpr float kStateY = 34, kCaptionY = -24;
  ui::Button* b =
      hud::caption_button(parent, name, {0.5f, 0.5f}, {x, 380}, {170, 140}, Color::rgb(60, 90, 130), caption, 38);
  // Done while the caption and its shadow are the only labels. Were the ON texts added first, this
  // loop would shift them as well.
  for (engine::Transform* child : b->transform().children())
    if (auto* rt = child->object().get_component<ui::RectTransform>())
      rt->set_anchored_position(rt->anchored_position() + engine::Vec2{0, kCaptionY});
  hud::shadow_label(&b->transform(), "on_text", {0, kStateY}, 32, Color::rgb(120, 235, 130), "", 150);
  ui::RectTransform* off = ui::create_ui_object("off", &b->transform(), ui::RectLayout::stretch());
  // The mark covers the whole switch, so it must let presses through; otherwise a sound that was
  // switched off could not be switched on again.
  hud::panel(off, Color::rgb(16, 18, 26, 210), 22)->blocks_pointers = false;
  hud::shadow_label(&off->transform(), "off_text", {0, kStateY}, 32, Color::rgb(255, 100, 90), "", 150);
  off_mark = &off->object();
  // Off the page until show reads the real volume and sets the mark.
  off->object().set_active(false);
  return b;
}

}  // namespace

// Builds the page once, hidden, and returns the component. Zone, room, perks, switch states and
// the question's words are filled in later, by show and ask_to_give_up.
PauseScreen* build_pause_screen(engine::Transform* canvas) {
  ui::RectTransform* root = ui::create_ui_object("pause_screen", canvas, ui::RectLayout::stretch());
  auto* pause = root->object().add_component<PauseScreen>();

  ui::RectTransform* page = ui::create_ui_object("screen", &root->transform(), ui::RectLayout::stretch());
  hud::panel(page, Color::rgb(0, 0, 0, 170))->veil = true;  // the room shows dimly and takes no presses
  ui::RectTransform* box =
      ui::create_ui_object("panel", &page->transform(), ui::RectLayout::at({0.5f, 0.5f}, {}, {1500, 960}));
  ui::Image* box_image = hud::panel(box, Color::rgb(26, 34, 52, 240), 36);
  box_image->outline_color = Color::rgb(120, 150, 200);
  box_image->outline_thickness = 4;
  engine::Transform* b = &box->transform();

  pause->World_text =
      hud::heading(hud::shadow_label(b, "World_text", {0, -400}, 72, Color::rgb(250, 200, 90), "", 1400));
  pause->Room_text = hud::shadow_label(b, "Room_text", {0, -322}, 50, Color::white(), "", 1400);
  // Stretched over the panel, so its centre is the panel's and lay_out_icons can place icons by
  // their distance from the middle.
  pause->PerkLayoutGroup = &ui::create_ui_object("PerkLayoutGroup", b, ui::RectLayout::stretch())->transform();
  pause->PerkDescription_text =
      ui::create_label(b, "PerkDescription_text", {0, 255}, 40, Color::rgb(210, 225, 255), "", 1400);

  engine::Ref<PauseScreen> self(pause);
  pause->sfxButton = sound_switch(b, "sfx_switch", -590, I18N::get_localized_string("[btn_sfx]"), pause->SFXButtonOff);
  // A press compares the current volume with 0: silent goes back to the remembered level, anything
  // else goes to 0.
  pause->sfxButton->on_click.add([self] {
    if (PauseScreen* p = self.get())
      p->set_SFXVolume((Audio::audioPlayer ? Audio::audioPlayer->GetSFXVolume() : Audio::SFXVolume) == 0 ? p->sfx_on()
                                                                                                         : 0);
  });
  pause->musicButton =
      sound_switch(b, "music_switch", -375, I18N::get_localized_string("[btn_music]"), pause->MusicButtonOff);
  pause->musicButton->on_click.add([self] {
    if (PauseScreen* p = self.get())
      p->set_MusicVolume(
          (Audio::audioPlayer ? Audio::audioPlayer->GetMusicVolume() : Audio::MusicVolume) == 0 ? p->music_on() : 0);
  });
  pause->resumeButton = hud::caption_button(b, "resume_button", {0.5f, 0.5f}, {80, 380}, {380, 130},
                                            Color::rgb(70, 170, 90), I18N::get_localized_string("[btn_resume]"));
  pause->resumeButton->on_click.add([] { pause_game(false); });
  pause->returnButton = hud::caption_button(b, "returnButton", {0.5f, 0.5f}, {500, 380}, {380, 130},
                                            Color::rgb(190, 70, 60), I18N::get_localized_string("[btn_give_up]"));
  pause->returnButton->on_click.add([self] {
    if (PauseScreen* p = self.get()) p->ask_to_give_up();
  });

  // The question over the whole screen: nothing of the pause screen answers while it is up.
  ui::RectTransform* ask = ui::create_ui_object("quit_to_menu_panel", &page->transform(), ui::RectLayout::stretch());
  // A child of the page that fills it, so it disappears with the page and lies over all the pause
  // screen's buttons.
  hud::panel(ask, Color::rgb(0, 0, 0, 140));
  ui::RectTransform* ask_box =
      ui::create_ui_object("panel", &ask->transform(), ui::RectLayout::at({0.5f, 0.5f}, {}, {1000, 520}));
  ui::Image* ask_image = hud::panel(ask_box, Color::rgb(34, 30, 46, 250), 36);
  ask_image->outline_color = Color::rgb(220, 120, 100);
  ask_image->outline_thickness = 4;
  engine::Transform* q = &ask_box->transform();
  pause->confirmText = hud::shadow_label(q, "quit_to_menu_text", {0, -90}, 60, Color::white(), "", 900);
  // The text and its shadow get the same box; with different sizes they would wrap at different
  // places and come apart.
  for (ui::Text* t : {pause->confirmText.text, pause->confirmText.shadow})
    t->object().get_component<ui::RectTransform>()->size_delta = {900, 200};  // two lines
  pause->quitToMenuButton = hud::caption_button(q, "quit_to_menu_button", {0.5f, 0.5f}, {-230, 150}, {400, 130},
                                                Color::rgb(190, 70, 60), "[btn_quit_to_menu]", 48);
  pause->quitToMenuButton->on_click.add([self] {
    if (PauseScreen* p = self.get()) p->on_return_to_menu_button_pressed();
  });
  pause->resumeGameButton = hud::caption_button(q, "resume_game_button", {0.5f, 0.5f}, {230, 150}, {400, 130},
                                                Color::rgb(70, 170, 90), "[btn_resume_game]", 48);
  // Resumes the run outright: hide closes the question together with the page.
  pause->resumeGameButton->on_click.add([] { pause_game(false); });
  pause->confirmPanel = &ask->object();
  ask->object().set_active(false);
  // The settings open over the pause screen and come back to it; the gear sits in the row of the
  // sound switches, so the keys pass it on the way between them and RESUME.
  pause->settingsButton =
      hud::caption_button(b, "settings_button", {0.5f, 0.5f}, {-205, 380}, {130, 130}, Color::rgb(60, 70, 95), "");
  ui::RectTransform* gear =
      ui::create_ui_object("gear", &pause->settingsButton->transform(), ui::RectLayout::stretch(16));
  auto* gear_image = gear->object().add_component<ui::Image>();
  gear_image->sprite = "gear";
  // The gear fills most of its button, so it passes presses on to it.
  gear_image->blocks_pointers = false;
  pause->settingsButton->on_click.add([] {
    if (SettingsScreen* s = RunScreens::settings_screen()) s->show();
  });

  // From here on is_shown, show and hide work on this page.
  pause->screen = &page->object();
  page->object().set_active(false);
  return pause;
}

}  // namespace vorlash
