#pragma once
// A source of content texts by key: the built-in texts, or the remote configuration service that
// falls back on them. Start-up phase 3 puts the one in force into GI::remote_config.
#include <memory>
#include <string>

#include "engine/routine/routine.hpp"
#include "engine/scene/object.hpp"
#include "game/records/content_loading.hpp"

namespace vorlash {

class ContentSource : public engine::Component {
 public:
  // Finishes with cont->failed false and cont->result the text for key (or empty).
  virtual engine::Routine get_data(std::string key, std::shared_ptr<Json_Container_For_Corotines> cont) = 0;
};

}  // namespace vorlash
