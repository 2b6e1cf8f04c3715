#pragma once
// The hero's animator wrapper: named triggers, booleans and floats that looks read when they
// draw. Triggers stay set until a look consumes them (or until reset). Names are short strings
// ("grounded", "run", "jump", "aim"); an unknown name reads as false / 0.
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/object.hpp"

namespace vorlash {

class UnitAnimator : public engine::Component {
 public:
  void set_trigger(std::string_view name);
  // True once per set_trigger: reading clears it.
  bool consume_trigger(std::string_view name);
  bool trigger_pending(std::string_view name) const;
  void reset_trigger(std::string_view name);

  void set_bool(std::string_view name, bool value);
  bool get_bool(std::string_view name) const;
  void set_float(std::string_view name, float value);
  float get_float(std::string_view name) const;

  // Tick count of the last time the named trigger was set (-1 never): looks time poses from it.
  double trigger_time(std::string_view name) const;

 private:
  struct Param {
    std::string name;
    float value = 0;
    bool pending = false;
    double time = -1;
  };
  Param& slot(std::string_view name);
  const Param* find(std::string_view name) const;
  std::vector<Param> params_;  // a handful of entries; linear search is cheapest
};

}  // namespace vorlash
