/*
 * Looks up shared edge maps by an exact, bit for bit key of room and motion rules. Pages sit in
 * one list for the whole process, the most recently used first, and a miss adds an empty map for
 * the caller to fill.
 */
#include "bot/edge_book.hpp"

#include <bit>
#include <cstdint>
#include <list>
#include <utility>

namespace vorlash {
namespace {

// key_of names the motion fields by hand, so a struct that grows stops the build here until the
// key takes the new field in.
static_assert(sizeof(HeroMotion) == 60, "every field of MotionRules belongs in the book's key");

// Everything the edges depend on, as bits: the boxes, the stretches and the rules.
std::vector<uint32_t> key_of(const NavRoom& room, const HeroMotion& m) {
  std::vector<uint32_t> k;
  auto put = [&k](float v) { k.push_back(std::bit_cast<uint32_t>(v)); };
  auto boxes = [&](const std::vector<NavBox>& list) {
    // The count keeps lists apart: without it, two solids and one platform could give the same key
    // as one solid and two platforms.
    k.push_back(static_cast<uint32_t>(list.size()));
    for (const NavBox& b : list) {
      for (float v : {b.x0, b.y0, b.x1, b.y1}) put(v);
      k.push_back(b.ice);
    }
  };
  boxes(room.solids);
  boxes(room.platforms);
  k.push_back(static_cast<uint32_t>(room.stands.size()));
  for (const NavStand& s : room.stands) {
    for (float v : {s.y, s.x0, s.x1}) put(v);
    // Platform 3 with ice, not cramped, packs to 12 + 2 = 14.
    k.push_back(static_cast<uint32_t>(s.platform) << 2 | uint32_t{s.ice} << 1 | uint32_t{s.cramped});
  }
  put(room.lowest);
  for (float v : {m.dt, m.gravity, m.jump_velocity, m.grounded_gravity, m.jump_buffer_time, m.acceleration,
                  m.ice_acceleration, m.friction, m.ice_friction, m.slow_factor, m.height, m.radius})
    put(v);
  k.push_back(static_cast<uint32_t>(m.extra_jumps));
  k.push_back(uint32_t{m.wall_jump} | uint32_t{m.dash_ready} << 1 | uint32_t{m.frozen} << 2 | uint32_t{m.rooted} << 3 |
              uint32_t{m.stunned} << 4);
  return k;
}

struct Page {
  std::vector<uint32_t> key;
  std::shared_ptr<EdgeBook::Edges> edges;
};

std::list<Page>& pages() {
  static std::list<Page> p;
  return p;
}

}  // namespace

std::shared_ptr<EdgeBook::Edges> EdgeBook::of(const NavRoom& room, const HeroMotion& motion) {
  std::vector<uint32_t> key = key_of(room, motion);
  std::list<Page>& book = pages();
  for (auto it = book.begin(); it != book.end(); ++it)
    if (it->key == key) {
      book.splice(book.begin(), book, it);  // most recently used first
      return book.front().edges;
    }
  book.push_front({std::move(key), std::make_shared<Edges>()});
  // Drops the least recently used page; a planner still holding its edges keeps them alive through
  // the shared pointer.
  if (book.size() > kRooms) book.pop_back();
  return book.front().edges;
}

}  // namespace vorlash
