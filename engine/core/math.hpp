#pragma once
// Small value types of the side view: x right, y up, z depth (kept at 0 by gameplay).
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace engine {

struct Vec2 {
  float x = 0, y = 0;
  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  // The divisor is not checked: zero gives infinities or NaN, so the caller has to rule it out.
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  constexpr Vec2& operator-=(Vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  constexpr Vec2& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }
  constexpr bool operator==(const Vec2&) const = default;
  float length() const { return std::sqrt(x * x + y * y); }
  // Skips the square root; compare it with a squared distance, for example 25 for a length of 5.
  constexpr float sqr_length() const { return x * x + y * y; }
  // Unit vector, or zero for a (near) zero vector.
  Vec2 normalized() const {
    float l = length();
    return l > 1e-5f ? Vec2{x / l, y / l} : Vec2{};
  }
};
constexpr Vec2 operator*(float s, Vec2 v) { return v * s; }
constexpr float dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }

struct Vec3 {
  float x = 0, y = 0, z = 0;
  constexpr Vec3() = default;
  constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Explicit, so a 2D vector does not silently gain a depth.
  constexpr explicit Vec3(Vec2 v, float z_ = 0) : x(v.x), y(v.y), z(z_) {}
  constexpr Vec2 xy() const { return {x, y}; }
  constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vec3 operator-() const { return {-x, -y, -z}; }
  constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vec3& operator+=(Vec3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  constexpr Vec3& operator-=(Vec3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  constexpr Vec3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  constexpr bool operator==(const Vec3&) const = default;
  float length() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float sqr_length() const { return x * x + y * y + z * z; }
  // Lengths up to 1e-5 give zero, as dividing by them would blow rounding noise up into a
  // direction. The z part counts towards the length.
  Vec3 normalized() const {
    float l = length();
    return l > 1e-5f ? Vec3{x / l, y / l, z / l} : Vec3{};
  }
};
constexpr Vec3 operator*(float s, Vec3 v) { return v * s; }
constexpr float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Component-wise product (scales).
constexpr Vec3 scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }

struct Vec4 {
  float x = 0, y = 0, z = 0, w = 0;
  constexpr bool operator==(const Vec4&) const = default;
};

// Straight RGBA colour, 0..1 per channel.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
  // Divides by 255 without clamping: rgb(255, 51, 0) gives 1, 0.2, 0 with full alpha.
  static constexpr Color rgb(int r, int g, int b, int a = 255) { return {r / 255.f, g / 255.f, b / 255.f, a / 255.f}; }
  constexpr Color with_alpha(float alpha) const { return {r, g, b, alpha}; }
  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
};
// Blends alpha like the other channels: black to clear at t = 0.25 gives black at alpha 0.75. A t
// outside 0..1 extrapolates.
constexpr Color mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDegToRad = kPi / 180.f;
constexpr float kRadToDeg = 180.f / kPi;

// NaN fails both comparisons and comes back unchanged.
constexpr float clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
// Gives a at t = 0; at t = 1 rounding can leave the result slightly off b.
constexpr float lerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vec3 lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }

// Rotates v by `degrees` counter-clockwise about z (seen from the camera).
inline Vec3 rotate_z(Vec3 v, float degrees) {
  float r = degrees * kDegToRad;
  // Most transforms are not turned: cos(±0) is 1 and sin(±0) is r itself, so this is the same
  // arithmetic, bit for bit, without the trigonometry.
  if (degrees == 0) return {v.x - v.y * r, v.x * r + v.y, v.z};
  // For 90 degrees c is about 0 and s is 1, so (1, 0) turns to about (0, 1); z passes through
  // unchanged.
  float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

// An axis-aligned rectangle in the x-y plane.
struct Rect {
  Vec2 min, max;
  constexpr Vec2 center() const { return (min + max) * 0.5f; }
  constexpr Vec2 size() const { return max - min; }
  constexpr bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  // All four sides compared, then combined: one branch for the caller instead of four that guess
  // badly in the physics' candidate loops.
  constexpr bool overlaps(const Rect& o) const {
    return (min.x <= o.max.x) & (max.x >= o.min.x) & (min.y <= o.max.y) & (max.y >= o.min.y);
  }
};

}  // namespace engine
