#pragma once
// Clips what the object's children draw to the object's rect, and keeps presses outside that rect
// from reaching them (a scrolling list shows only the part inside its viewport).
#include "engine/scene/object.hpp"

namespace engine::ui {

class Mask : public Component {};

}  // namespace engine::ui
