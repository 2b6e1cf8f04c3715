#include "engine/ui/navigation.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/input/input.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/rect_transform.hpp"

namespace engine::ui {
namespace {

struct Candidate {
  Button* button = nullptr;
  Rect rect;  // canvas units
};

// A screen has a handful of buttons; past this many the rest are not reachable by keys (nothing
// allocates per tick).
constexpr size_t kMaxCandidates = 64;
std::array<Candidate, kMaxCandidates> g_candidates;
size_t g_count = 0;

bool is_within(const Object& o, const Object& root) {
  for (const Object* a = &o; a; a = a->transform().parent() ? &a->transform().parent()->object() : nullptr)
    if (a == &root) return true;
  return false;
}

size_t depth_of(const Transform* t) {
  size_t d = 0;
  for (; t->parent(); t = t->parent()) ++d;
  return d;
}

size_t index_among_siblings(const Transform* t) {
  const auto& siblings = t->parent()->children();
  return static_cast<size_t>(std::find(siblings.begin(), siblings.end(), t) - siblings.begin());
}

// Whether `a` comes before `b` in a depth-first walk of their tree (parents before children,
// siblings in order): the order of the screen.
bool walks_before(const Transform* a, const Transform* b) {
  size_t da = depth_of(a), db = depth_of(b);
  const Transform* ua = a;
  const Transform* ub = b;
  for (; da > db; --da) ua = ua->parent();
  for (; db > da; --db) ub = ub->parent();
  if (ua == ub) return a != b && ua == a;  // one holds the other
  while (ua->parent() != ub->parent()) {
    ua = ua->parent();
    ub = ub->parent();
  }
  if (!ua->parent()) return false;  // different trees
  return index_among_siblings(ua) < index_among_siblings(ub);
}

// The reachable buttons of one screen (the tree of `root`), in the screen's order.
size_t collect(const Object& root) {
  static std::vector<Candidate> found;  // keeps its room, so a step allocates nothing
  found.clear();
  for (Button* b : Navigation::enabled_buttons()) {
    // Enabled buttons sit on objects active all the way up; what was destroyed this tick is not.
    if (b->is_destroyed() || !b->interactable || !b->takes_key_focus || b->object().is_destroyed() ||
        !is_within(b->object(), root))
      continue;
    Rect r = RectTransform::frame_of(b->object()).canvas_rect();
    if (Canvas::press_receiver_at(r.center()) == &b->object()) found.push_back({b, r});
  }
  std::sort(found.begin(), found.end(), [](const Candidate& x, const Candidate& y) {
    return walks_before(&x.button->object().transform(), &y.button->object().transform());
  });
  size_t n = std::min(found.size(), kMaxCandidates);
  std::copy_n(found.begin(), n, g_candidates.begin());
  return n;
}

size_t gather() {
  std::array<Canvas*, 32> roots{};
  size_t count = Canvas::root_canvases_from_top(roots);
  for (size_t i = 0; i < count; ++i) {
    if (!roots[i]->visible) continue;
    if (size_t n = collect(roots[i]->object())) return n;
  }
  return 0;
}

// The candidate nearest to `from` in direction `dir` (unit, canvas y down), or -1. Distance along
// the direction counts once, across it twice, so a button straight ahead beats a closer diagonal.
int nearest_in_direction(size_t n, size_t from, Vec2 dir) {
  Vec2 c = g_candidates[from].rect.center();
  int best = -1;
  float best_score = 0;
  for (size_t i = 0; i < n; ++i) {
    if (i == from) continue;
    Vec2 d = g_candidates[i].rect.center() - c;
    float along = d.x * dir.x + d.y * dir.y;
    if (along <= 1) continue;
    float across = std::fabs(d.x * dir.y - d.y * dir.x);
    float score = along + 2 * across;
    if (best < 0 || score < best_score) {
      best = static_cast<int>(i);
      best_score = score;
    }
  }
  return best;
}

}  // namespace

NavigationInput Navigation::read_input() {
  Vec2 stick{Input::axis(PadAxis::LeftX), Input::axis(PadAxis::LeftY)};
  Vec2 last = last_stick_;
  last_stick_ = stick;
  auto pushed = [](float now, float before, float sign) { return now * sign > 0.5f && before * sign <= 0.5f; };
  NavigationInput in;
  auto key = [](Key arrow, Key letter) { return Input::went_down(arrow) || Input::went_down(letter); };
  if (key(Key::Left, Key::A) || Input::went_down(PadButton::DpadLeft) || pushed(stick.x, last.x, -1))
    in.direction = {-1, 0};
  else if (key(Key::Right, Key::D) || Input::went_down(PadButton::DpadRight) || pushed(stick.x, last.x, 1))
    in.direction = {1, 0};
  // The canvas's y grows downwards, the stick's upwards.
  else if (key(Key::Up, Key::W) || Input::went_down(PadButton::DpadUp) || pushed(stick.y, last.y, 1))
    in.direction = {0, -1};
  else if (key(Key::Down, Key::S) || Input::went_down(PadButton::DpadDown) || pushed(stick.y, last.y, -1))
    in.direction = {0, 1};
  in.next = Input::went_down(Key::Tab);
  in.submit = Input::went_down(Key::Enter) || Input::went_down(Key::Space) || Input::went_down(PadButton::A);
  return in;
}

void Navigation::step() {
  if (suspended_) return;
  size_t n = g_count = gather();
  // Nothing reachable (a loading screen over all): the focus waits where it was, so the button a
  // panel gave it still has it once the cover lifts.
  if (n == 0) return;
  size_t at = n;
  for (size_t i = 0; i < n; ++i)
    if (g_candidates[i].button == focused_.get()) at = i;
  if (at == n) at = 0;
  NavigationInput in = read_input();
  if (in.next) {
    at = (at + 1) % n;
  } else if (in.direction.x != 0 || in.direction.y != 0) {
    Button* here = g_candidates[at].button;
    bool kept = here->on_direction && here->on_direction(in.direction);
    if (int next = kept ? -1 : nearest_in_direction(n, at, in.direction); next >= 0) at = static_cast<size_t>(next);
  }
  focused_ = g_candidates[at].button;
  if (in.submit) g_candidates[at].button->activate();
}

void Navigation::draw(Renderer& renderer) {
  Button* b = focused_.get();
  // A button switched off since the last step (a screen that changed this frame) shows no focus.
  if (!b || b->is_destroyed() || !b->object().active_in_hierarchy()) return;
  for (size_t i = 0; i < g_count; ++i) {
    if (g_candidates[i].button != b) continue;
    Rect r = Canvas::canvas_to_pixels(g_candidates[i].rect);
    float pad = 8 * Canvas::scale();
    float thickness = std::fmax(2.f, 6 * Canvas::scale());
    Rect ring{{r.min.x - pad, r.min.y - pad}, {r.max.x + pad, r.max.y + pad}};
    // The ring follows the button's own outline, a little outside it.
    const Image* shape = b->target_graphic ? b->target_graphic.get() : b->object().get_component<Image>();
    if (shape && shape->shape == ImageShape::Ellipse) {
      renderer.outline_ellipse(ring.center(), ring.size() * 0.5f, Color::white(), thickness);
      return;
    }
    float radius = shape ? shape->corner_radius * Canvas::scale() + pad : 24 * Canvas::scale();
    renderer.outline_rect(ring, Color::white(), thickness, radius);
    return;
  }
}

void Navigation::button_enabled(Button& button) {
  if (std::find(enabled_buttons_.begin(), enabled_buttons_.end(), &button) == enabled_buttons_.end())
    enabled_buttons_.push_back(&button);
}

void Navigation::button_disabled(Button& button) {
  enabled_buttons_.erase(std::remove(enabled_buttons_.begin(), enabled_buttons_.end(), &button),
                         enabled_buttons_.end());
}

void Navigation::reset() {
  focused_ = nullptr;
  suspended_ = false;
  last_stick_ = {};
  g_candidates = {};
  g_count = 0;
}

}  // namespace engine::ui
