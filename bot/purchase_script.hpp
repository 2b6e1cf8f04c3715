#pragma once
// --buy ITEM[,ITEM…]: the menu's real buttons pressed for each item in turn once the main screen
// takes input, as a tester's finger would: talent (UPGRADE, its roulette skipped with two taps),
// goldpack1 … goldpack4 (the pack, then BUY on its confirmation), hcpack1 … hcpack6 (the pack,
// then BUY in the store's dialog), refill (the lives screen's refill) and refill-ad (its video,
// closed once it has paid). What cannot be bought (too little gold or crystals, lives full, no
// video) is logged and the next item follows. Call tick() at the start of every tick.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "bot/screen_presser.hpp"
#include "engine/core/math.hpp"

namespace engine::ui {
class Button;
}

namespace vorlash {

struct BuyItem {
  enum class Kind { Talent, GoldPack, CrystalPack, Refill, RefillAd };
  Kind kind = Kind::Talent;
  int pack = 0;  // from 0, for the packs
  bool operator==(const BuyItem&) const = default;
};

// "talent,goldpack2,hcpack1,…"; nothing with `error` naming the first item that is not one.
std::optional<std::vector<BuyItem>> parse_buy_items(const std::string& text, std::string& error);
std::string item_name(const BuyItem& item);

class PurchaseScript {
 public:
  explicit PurchaseScript(std::vector<BuyItem> items);
  void tick();
  bool done() const { return next_ >= items_.size(); }
  // Items bought and items given up, by name, in order.
  const std::vector<std::string>& bought() const { return bought_; }
  const std::vector<std::string>& not_bought() const { return not_bought_; }

 private:
  enum class Step { Open, Press, Confirm, Finish };
  // Brings the item's screen up; true once it is shown.
  bool open_screen(int screen);
  bool press(engine::ui::Button* button);
  bool let_go();
  void step_item(const BuyItem& item);
  void give_up(const std::string& why);
  void finish();

  std::vector<BuyItem> items_;
  size_t next_ = 0;
  Step step_ = Step::Open;
  ScreenPresser ads_;
  bool lift_ = false;
  engine::Vec2 held_at_{};
  int wait_ = 0;
  int32_t before_ = 0;  // what the item changes, when it was pressed
  int taps_ = 0;
  bool started_ = false;
  std::vector<std::string> bought_, not_bought_;
};

}  // namespace vorlash
