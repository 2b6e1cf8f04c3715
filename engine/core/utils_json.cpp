/*
 * Shortens fractions without parsing the JSON: the text is split at each point, and every piece
 * after a point is written back as its first character, perhaps a second digit, any exponent, and
 * the tail from the next separator on.
 */
#include "engine/core/utils.hpp"

namespace engine {
namespace {

bool is_digit_1_to_9(char c) { return c >= '1' && c <= '9'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The exponent ("e-05") inside the dropped digits of a number, or nothing.
std::string_view exponent_in(std::string_view dropped) {
  size_t e = dropped.find_first_of("eE");
  if (e == std::string_view::npos) return {};
  size_t end = e + 1;
  if (end < dropped.size() && (dropped[end] == '-' || dropped[end] == '+')) ++end;
  size_t digits_start = end;
  while (end < dropped.size() && is_digit(dropped[end])) ++end;
  // An "e" with no digits after it is not an exponent, so it is dropped with the rest.
  if (end == digits_start) return {};
  return dropped.substr(e, end - e);
}

void append_shortened_piece(std::string& out, std::string_view piece) {
  out += '.';
  size_t kept = 0;
  if (!piece.empty()) {
    out += piece[0];
    kept = 1;
    if (piece.size() >= 2 && is_digit_1_to_9(piece[1])) {
      out += piece[1];
      kept = 2;
    }
  }
  size_t rest = piece.find_first_of(",}]");
  size_t dropped_end = rest == std::string_view::npos ? piece.size() : rest;
  // For 0.3456e-05, 34 is kept, 56 goes and e-05 is put back. The test also keeps the unsigned
  // length from wrapping.
  if (dropped_end > kept) out += exponent_in(piece.substr(kept, dropped_end - kept));
  if (rest != std::string_view::npos) out += piece.substr(rest);
}

}  // namespace

std::string Utils::smaller_json_floating_point(std::string_view raw) {
  std::string out;
  out.reserve(raw.size());
  size_t dot = raw.find('.');
  // Without a point, dot is npos: the whole text is copied and the loop is skipped.
  out += raw.substr(0, dot);
  while (dot != std::string_view::npos) {
    size_t next = raw.find('.', dot + 1);
    size_t end = next == std::string_view::npos ? raw.size() : next;
    append_shortened_piece(out, raw.substr(dot + 1, end - dot - 1));
    dot = next;
  }
  return out;
}

}  // namespace engine
