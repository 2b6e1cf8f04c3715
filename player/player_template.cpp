/*
 * Builds the complete hero rig in code: input controllers on the root, then the hero and its
 * figure, camera, touch controls, weapon effects and marker looks. The helpers at the top each
 * make one kind of canvas widget and return the piece the rig has to store. build_player_rig runs
 * top to bottom and keeps pointers from early steps to wire later ones, so the order of creation
 * matters: input first, the weapon before what points at it, Player after the parts it looks up.
 * The asset store gets the builder itself, not a finished rig.
 */
#include "player/player_template.hpp"

#include "combat/flamethrower.hpp"
#include "combat/perk_circle.hpp"
#include "combat/weapon.hpp"
#include "engine/assets/asset_store.hpp"
#include "engine/physics/collider.hpp"
#include "engine/physics/components/collider.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_trigger.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/joystick.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/safe_area.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/touch_controls.hpp"
#include "engine/view/camera.hpp"
#include "player/aim_line.hpp"
#include "player/camera_follow_player.hpp"
#include "player/edge_markers.hpp"
#include "player/hero_look.hpp"
#include "player/player.hpp"
#include "player/player_controller_mobile.hpp"
#include "player/player_controller_pc.hpp"
#include "player/unit_animator.hpp"

namespace vorlash {

namespace {
using engine::Color;
using engine::Vec2;
namespace ui = engine::ui;

// Puts an elliptical image on an existing rect and returns it, so the caller can go on to set the
// outline or let pointers through.
ui::Image* round_image(ui::RectTransform* rt, Color color) {
  auto* img = rt->object().add_component<ui::Image>();
  img->color = color;
  img->shape = ui::ImageShape::Ellipse;
  return img;
}

// A round action area bottom-right; entry 0 fires on press, entry 1 on release.
ui::EventTrigger* action_button(engine::Transform* canvas, const char* name, Vec2 pos, float size, Color color,
                                const char* label) {
  // Anchor {1, 1} is the lower-right corner, so negative offsets in `pos` move the button left and
  // up from it.
  ui::RectTransform* rt = ui::create_ui_object(name, canvas, ui::RectLayout::at({1, 1}, pos, {size, size}));
  ui::Image* img = round_image(rt, color);
  img->outline_color = Color::rgb(255, 255, 255, 160);
  img->outline_thickness = 4;
  auto* trigger = rt->object().add_component<ui::EventTrigger>();
  // Entries are told apart by index alone: swapping these two calls would swap press and release
  // for whoever attaches handlers.
  trigger->add_entry(ui::TriggerEvent::PointerDown);
  trigger->add_entry(ui::TriggerEvent::PointerUp);
  ui::RectTransform* text_rt = ui::create_ui_object("label", &rt->transform(), ui::RectLayout::stretch());
  auto* text = text_rt->object().add_component<ui::Text>();
  text->set_text(label);
  // The label grows with the button: size 200 gives a font of 48, size 140 gives 33.6.
  text->font_size = size * 0.24f;
  text->bold = true;
  return trigger;
}

ui::Joystick* build_joystick(engine::Transform* canvas) {
  // The touch area is the lower-left part of the screen; the stick appears under the finger.
  ui::RectTransform* area = ui::create_ui_object("joystick", canvas, {{0, 0.35f}, {0.45f, 1}, {0, 1}, {}, {0, 0}});
  auto* stick = area->object().add_component<ui::Joystick>();
  // Until the first touch the stick rests in the lower-left corner, fully on screen.
  ui::RectTransform* bg =
      ui::create_ui_object("background", &area->transform(), ui::RectLayout::at({0, 1}, {230, -230}, {240, 240}));
  ui::Image* bg_img = round_image(bg, Color::rgb(255, 255, 255, 50));
  bg_img->outline_color = Color::rgb(255, 255, 255, 140);
  bg_img->outline_thickness = 4;
  // Background and handle are pictures only. They let pointers through, so a touch that lands on
  // them still reaches the touch area, whose object carries the Joystick.
  bg_img->blocks_pointers = false;
  // The handle is a child of the background, centred on it, so it travels along when the
  // background is moved under the finger.
  ui::RectTransform* handle =
      ui::create_ui_object("handle", &bg->transform(), ui::RectLayout::at({0.5f, 0.5f}, {}, {110, 110}));
  round_image(handle, Color::rgb(255, 255, 255, 150))->blocks_pointers = false;
  stick->background = bg;
  stick->handle = handle;
  stick->handle_range = 110;
  stick->hide_when_released = false;
  return stick;
}

engine::Object* arrow(engine::Transform* canvas, const char* name, Vec2 anchor, Vec2 pos) {
  ui::RectTransform* rt = ui::create_ui_object(name, canvas, ui::RectLayout::at(anchor, pos, {70, 70}));
  auto* text = rt->object().add_component<ui::Text>();
  // The letter itself is the arrow: a bold "v" points down at the control below it, and no picture
  // has to be loaded.
  text->set_text("v");
  text->font_size = 64;
  text->bold = true;
  text->color = Color::rgb(255, 220, 80);
  // Starts hidden; the returned object is what the holder switches on to show the hint.
  rt->object().set_active(false);
  return &rt->object();
}
}  // namespace

engine::Object* build_player_rig(engine::Vec3 position, engine::Transform* parent) {
  engine::Object* rig = engine::create_object("player_rig", parent);
  engine::Transform* r = &rig->transform();
  // Input components update before the hero (creation order), so this tick's input moves it.
  auto* pc = rig->add_component<PlayerController_PC>();
  (void)pc;
  // Kept for later: its joystick and button pointers can be filled in only once the canvas and its
  // widgets exist, further down.
  auto* mobile = rig->add_component<PlayerController_Mobile>();

  engine::Object* hero = engine::create_object("Player", r);
  hero->layer = engine::kLayerPlayer;
  hero->tag = "Player";
  hero->transform().set_position(position);
  auto* controller = hero->add_component<engine::CharacterController>(0.3f, 1.2f);
  auto* animator = hero->add_component<UnitAnimator>();
  // The figure has an object of its own, so its transform, handed to Player below, can be changed
  // without turning or scaling the hero and its capsule.
  engine::Object* gfx = engine::create_object("player_gfx", &hero->transform());
  auto* look = gfx->add_component<HeroLook>();
  look->animator = animator;
  look->sorting_order = 10;

  // The camera is the hero's sibling, not its child, so it inherits none of the hero's movement;
  // the follow component gets both transforms instead. It starts 10 above the hero: a position of
  // (3, 2) puts it at (3, 12, -10).
  engine::Object* cam_obj = engine::create_object("camera", r);
  cam_obj->transform().set_position({position.x, position.y + 10, -10});
  auto* cam = cam_obj->add_component<engine::Camera>();
  cam->background = Color::rgb(110, 170, 220);
  auto* follow = cam_obj->add_component<Camera_FollowPlayer>();
  follow->player = &hero->transform();
  follow->my_transform = &cam_obj->transform();
  follow->cam = cam;

  // Bar and icons also hang on the rig, so a turn or scale of the hero does not reach them.
  engine::Object* bar = engine::create_object("health_bar", r);
  bar->add_component<HeroHealthBarLook>()->sorting_order = 20;
  engine::Object* icons = engine::create_object("condition_icons", r);
  icons->add_component<HeroConditionIconsLook>()->sorting_order = 20;

  engine::Object* canvas_obj = engine::create_object("controls", r);
  auto* controls = canvas_obj->add_component<ui::Canvas>();
  controls->sort_order = 5;
  // The joystick and buttons keep to the lower corners at any interface size.
  controls->follows_interface_scale = true;
  controls->keep_room = {1280, 720};
  canvas_obj->add_component<ui::TouchControls>();
  // Everything hangs in the safe area, anchored to its lower corners, whatever the screen's shape.
  ui::RectTransform* safe = ui::create_ui_object("safe_area", &canvas_obj->transform(), ui::RectLayout::stretch());
  // Fitted once right here, before the controls are created under it, without waiting for a later
  // update.
  safe->object().add_component<ui::SafeAreaSetter>()->UpdateSafeArea();
  engine::Transform* c = &safe->transform();
  mobile->joystick = build_joystick(c);
  mobile->jump_button = action_button(c, "jump_button", {-170, -170}, 200, Color::rgb(70, 150, 240, 170), "JUMP");
  mobile->dash_button = action_button(c, "dash_button", {-400, -130}, 140, Color::rgb(240, 150, 70, 170), "DASH");
  mobile->levitate_button =
      action_button(c, "levitate_button", {-170, -400}, 140, Color::rgb(150, 90, 220, 170), "FLY");
  mobile->stomp_button = action_button(c, "stomp_button", {-400, -330}, 140, Color::rgb(220, 80, 80, 170), "STOMP");

  // Has to exist before the flamethrower and the perk circles, which all take a pointer to this
  // one weapon.
  auto* weapon = hero->add_component<Weapon>();
  engine::Object* flame = engine::create_object("flamethrower", r);
  auto* flamethrower = flame->add_component<Flamethrower>();
  flamethrower->weapon = weapon;
  flamethrower->sorting_order = 25;
  flame->set_active(false);
  // Perk circles and shields turn about the hero's middle; each waits for its perk.
  std::array<PerkCircle*, 4> circles{};
  // Runs parallel to `circles`: index i picks the condition, the starting angle and the radius.
  // For i = 2 that is HOLY, angle 90 and orbit 1.4 + 0.7 = 2.1. The growing radius keeps circles
  // apart when several are active at once.
  const std::array<int32_t, 4> elements{BURN, COLD, HOLY, BOLT};
  for (size_t i = 0; i < circles.size(); ++i) {
    engine::Object* o = engine::create_object("perk_circle", &hero->transform());
    // The hero's origin is at its feet, so 0.6, half of the capsule's 1.2 height, is its middle.
    // The shields below use the same offset.
    o->transform().set_local_position({0, 0.6f, 0});
    o->transform().set_local_rotation_z(45.f * static_cast<float>(i));
    circles[i] = o->add_component<PerkCircle>();
    circles[i]->condition = elements[i];
    circles[i]->weapon = weapon;
    circles[i]->orbit = 1.4f + 0.35f * static_cast<float>(i);
    circles[i]->sorting_order = 15;
    o->set_active(false);
  }
  engine::Object* shields = engine::create_object("rotating_shields", &hero->transform());
  shields->transform().set_local_position({0, 0.6f, 0});
  auto* shield_look = shields->add_component<RotatingShields>();
  shield_look->sorting_order = 15;
  shields->set_active(false);
  engine::Object* markers = engine::create_object("edge_markers", r);
  // In front of the hero's health bar, so nothing of the world covers a pointer.
  markers->transform().set_position({0, 0, -6});
  markers->add_component<EdgeMarkers>()->sorting_order = 30;
  engine::Object* aim = engine::create_object("aim_line", r);
  auto* aim_line = aim->add_component<AimLine>();
  aim_line->sorting_order = 5;

  // Player last: its wake-up finds the controller, animator, weapon and the rig.
  auto* player = hero->add_component<Player>();
  // These fields are filled only after add_component has returned, so Player's constructor cannot
  // use them.
  player->line_renderer = aim_line;
  player->flamethrower = flamethrower;
  // Copied in the order of `elements`, so index 0 is the BURN circle and index 3 the BOLT one.
  player->perk_circles = circles;
  player->rotating_shields = shield_look;
  (void)controller;
  player->player_gfx = &gfx->transform();
  // The controller holds the triggers, while Player gets the whole button objects, so switching
  // one off takes its image and label with it.
  player->jump_button = &mobile->jump_button->object();
  player->button_dash = &mobile->dash_button->object();
  player->button_levitate = &mobile->levitate_button->object();
  player->button_stomp = &mobile->stomp_button->object();
  // Stands 70 to the right of the joystick's resting place and 100 above it.
  player->joystick_arrow = arrow(c, "joystick_arrow", {0, 1}, {300, -330});
  // Same x as the jump button and 160 higher, so it points down at it.
  player->button_arrow = arrow(c, "button_arrow", {1, 1}, {-170, -330});
  // Perk buttons stay hidden until their perk is taken; run_start shows those the talents give.
  for (engine::Object* o : {player->button_dash, player->button_levitate, player->button_stomp}) o->set_active(false);
  return rig;
}

// Must run before anything asks the store for "player".
void register_player_template() { engine::AssetStore::instance().register_template("player", build_player_rig); }

}  // namespace vorlash
