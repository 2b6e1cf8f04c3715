#pragma once
// The root of a UI tree. Every canvas lays out in the 1920×1080 reference canvas scaled
// uniformly to fit the output: scale = min(width / 1920, height / 1080), the reference box
// centred, exactly as window pixels are mapped to pointer positions. A canvas's own rect is the
// whole output seen in canvas units, so on a wider screen it reaches past 0..1920 on both sides
// (2560×1080: x from -320 to 2240) and things anchored to its edges sit at the screen's edges.
//
// Canvases draw in ascending sort_order (equal orders in creation order), so an overlay with a
// higher order (the loading screen) covers the HUD; pointers try the highest order first.
// A canvas inside another canvas's tree is drawn as part of that tree.
// The output size is global: the frame loop sets it every tick from the renderer (headless: the
// off-screen frame), and draw_all takes it from the renderer it draws with.
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/input/input.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/object.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine::ui {

class Image;

class Widget;

constexpr Vec2 kReferenceCanvas{1920, 1080};

class Canvas : public Component {
 public:
  static constexpr int kMaxPointers = 11;          // pointer ids 0 (mouse) to 10
  static constexpr int kMaxHandlersPerObject = 4;  // widgets on one object that share a press

  int sort_order = 0;
  // Canvases that follow the player's interface size draw everything that much larger, as far as
  // `keep_room` (the canvas units their layout needs) still fits the output.
  bool follows_interface_scale = false;
  Vec2 keep_room = kReferenceCanvas;
  // A hidden canvas is not drawn but its widgets still take presses (touch controls while the
  // keyboard plays).
  bool visible = true;

  void on_enable() override;
  void on_disable() override;
  void on_destroy() override;

  // Output (pixels) and the mapping between canvas units and output pixels.
  static Vec2 output_size() { return output_size_; }
  static void set_output_size(Vec2 pixels);
  static float scale();  // output pixels per canvas unit
  static Vec2 canvas_to_pixels(Vec2 p);
  static Rect canvas_to_pixels(const Rect& r);
  static Vec2 pixels_to_canvas(Vec2 p);
  // The whole output in canvas units: the rect every canvas lays its children out in.
  static Rect canvas_rect();
  static UiFrame root_frame() { return {canvas_rect(), {}, {1, 1}}; }
  // The player's interface size, 0.75 to 1.5 (1: as laid out).
  static void set_interface_scale(float scale);
  static float interface_scale() { return interface_scale_; }
  // This canvas's scale now and the frame its children lay out in.
  float effective_scale() const;
  UiFrame frame() const;

  // Draws every active root canvas in sort order, after setting the output size to the renderer's.
  // Draws every visible root canvas, lowest sort order first. `between`, when given, is called
  // with `context` just before the first canvas of order `between_order` or more (or after all):
  // world pictures that lie over some of the interface and under the rest.
  using Between = void (*)(void* context, Renderer& renderer);
  static void draw_all(Renderer& renderer, int between_order = 0, Between between = nullptr, void* context = nullptr);
  // Before the frame is begun: when a veil image (Image::veil) lies over the whole output, the
  // renderer mixes the topmost one into all drawn before it (Renderer::begin_veil) and that image
  // draws nothing; draw_all ends it.
  static void fold_veil(Renderer& renderer);
  static Image* top_veil();
  static const Image* folded_veil() { return folded_veil_; }
  // Routes this tick's pointer events (canvas coordinates) to the widgets.
  static void dispatch_pointers(std::span<const PointerEvent> events);
  // The object that would take a press at this canvas point (null: nothing, the press falls
  // through to the game).
  static Object* pointer_target_at(Vec2 canvas_point);
  // The object whose widgets would receive a press at this point (the target's nearest ancestor
  // that handles pointers), or null.
  static Object* press_receiver_at(Vec2 canvas_point);
  // Fills `out` with the root canvases from the top (highest sort order) down; returns how many.
  static size_t root_canvases_from_top(std::span<Canvas*> out);
  static bool is_pointer_captured(int pointer_id);
  // Takes every pointer held by widgets of `object` away from them (their on_pointer_cancel runs).
  static void release_pointers_of(const Object& object);
  // Drops every capture (scene loads, tests).
  static void reset_pointers();
  static size_t active_canvas_count() { return canvases_.size(); }

  // Called by Widget::on_disable.
  static void forget_widget(Widget& widget);

 private:
  struct Capture {
    bool active = false;
    ObjectRef target;
    std::array<Ref<Widget>, kMaxHandlersPerObject> widgets{};
    int widget_count = 0;
    Vec2 press_position{};
    Vec2 last_position{};
    bool inside = false;
  };

  static void sort_canvases();
  static bool is_root(const Canvas& canvas);
  static void press(const PointerEvent& event);
  static void move(Capture& capture, const PointerEvent& event);
  static void lift(Capture& capture, const PointerEvent& event);
  static bool still_held(Capture& capture);

  static inline Vec2 output_size_ = kReferenceCanvas;
  static inline float interface_scale_ = 1;
  static inline std::vector<Canvas*> canvases_;
  static inline bool sorted_ = true;
  static inline const Image* folded_veil_ = nullptr;
  static std::array<Capture, kMaxPointers> captures_;
  static inline bool warned_pointer_id_ = false;
  static inline bool warned_handlers_ = false;
};

}  // namespace engine::ui
