#include "ui/menu/shop_screen.hpp"

#include <string>

#include "engine/assets/asset_store.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/gi.hpp"
#include "ui/i18n/i18n.hpp"
#include "ui/menu/main_menu.hpp"
#include "ui/menu/menu_kit.hpp"
#include "ui/menu/menu_look.hpp"

namespace vorlash {

namespace ui = engine::ui;

void ShopPanel::on_enable() {
  crystals.set(std::to_string(GI::crystals));
  gold.set(std::to_string(GI::gold));
  if (auto* texts = object().get_component<LocalizedTextsUpdater>()) texts->update_all_texts();
}

namespace {

engine::Object* build_shop(engine::Vec3 position, engine::Transform* parent) {
  ui::RectTransform* root = ui::create_ui_object("Shop", parent, ui::RectLayout::stretch());
  root->transform().set_local_position(position);
  auto* texts = root->object().add_component<LocalizedTextsUpdater>();
  auto* shop = root->object().add_component<ShopPanel>();
  engine::Transform* t = &root->transform();
  menu_kit::key_label(texts->texts, t, "title", {0, -360}, menu_look::kTitleType, menu_look::kTitle, "[shop]", 1400);
  struct Section {
    const char* key;
    const char* sprite;
    float x;
    engine::Color color;
    hud::ShadowText ShopPanel::*label;
  };
  for (const Section& s : {Section{"[diamonds]", "hc", -420, menu_look::kCrystal, &ShopPanel::crystals},
                           Section{"[coins]", "sc", 420, menu_look::kGold, &ShopPanel::gold}}) {
    ui::RectTransform* card = ui::create_ui_object(std::string(s.sprite) + "_section", t,
                                                   ui::RectLayout::at({0.5f, 0.5f}, {s.x, 20}, {700, 520}));
    hud::panel(card, menu_look::kCard, 30)->blocks_pointers = false;
    engine::Transform* c = &card->transform();
    menu_kit::key_label(texts->texts, c, "heading", {0, -200}, menu_look::kHeadType, s.color, s.key, 660);
    menu_kit::picture(c, "icon", s.sprite, {0.5f, 0.5f}, {0, -20}, {200, 200});
    shop->*s.label = menu_kit::value_label(c, "amount", {0, 150}, menu_look::kTitleType, menu_look::kText, 600);
  }
  engine::Ref<ui::RectTransform> self(root);
  ui::Button* back = menu_kit::key_button(texts->texts, t, "back_button", {0, 1}, {200, -100}, {300, 110},
                                          menu_look::kQuietButton, "[btn_return]", 44);
  back->on_click.add([self] {
    if (MainMenu* menu = MainMenu::Sgt)
      menu->go_back();
    else if (ui::RectTransform* panel = self.get())
      panel->object().set_active(false);
  });
  return &root->object();
}

}  // namespace

void register_shop_template() { engine::AssetStore::instance().register_template("Shop", build_shop); }

}  // namespace vorlash
