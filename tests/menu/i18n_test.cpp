// The text table and the localiser: the shipped table answers every key the game shows with the
// texts the game's own tables give, the checks catch what a hand-edited table gets wrong, and a
// label is localised from the key it first held, with live values in its placeholder.
#include <gtest/gtest.h>

#include "combat/perk_catalogue.hpp"
#include "engine/core/embedded.hpp"
#include "engine/core/log.hpp"
#include "engine/scene/world.hpp"
#include "engine/ui/text.hpp"
#include "game/gi.hpp"
#include "game/save/persistent_run_data.hpp"
#include "ui/i18n/i18n.hpp"
#include "ui/i18n/i18n_table.hpp"
#include "ui/i18n/key_names.hpp"

namespace {

using vorlash::GI;
using vorlash::I18N;

// Parses the embedded table afresh on each call and returns it by value, so a test may erase or
// rewrite entries in its copy without touching another's. The result of the lookup is dereferenced
// at once, so the table has to be embedded in the test program.
vorlash::I18nTable shipped() { return vorlash::parse_i18n_table(*engine::embedded_file(vorlash::kI18nTablePath)); }

// Two stages are asked separately: the parser's own errors, then the problems found in the entries
// it produced. Comparing with an empty list prints the offending messages when the test fails.
TEST(TextTable, TheShippedTableReadsCleanlyAndHoldsEveryKeyOfTheGame) {
  vorlash::I18nTable table = shipped();
  EXPECT_EQ(table.errors, std::vector<std::string>{});
  EXPECT_EQ(vorlash::check_i18n_table(table), std::vector<std::string>{});
  // The count is a floor, so adding keys keeps the test green while dropping below 221 fails it.
  EXPECT_GE(table.entries.size(), 221u) << "the game's 221 keys and the desktop's own";
}

TEST(TextTable, TheTextsThePartsQuoteStandAsTheyAre) {
  I18N::init_i18n_data();
  // The comparison is exact, down to the trailing space of "ZONE " and the double space in "You're
  // full". The texts are read raw, so a ^ is still a ^ here and not yet a number.
  const std::pair<const char*, const char*> rows[] = {
      {"[zone]", "ZONE "},
      {"[full]", "FULL"},
      {"[world_1]", "VERILIAN FOREST"},
      {"[world_2]", "STARDUST GRAVEYARD"},
      {"[world_3]", "DUNGEON CITY"},
      {"[world_4]", "CURSED FOREST"},
      {"[better_than]", "You did better than ^% of the players"},
      {"[selected_world]", "World ^"},
      {"[selected_zone]", "Zone ^"},
      {"[lvl]", "Lvl. "},
      {"[notification_ready_to_go]", "READY TO GO!"},
      {"[notification_lets_shoot_monsters]", "You're  full of lives! Let's shoot some monsters!"},
      {"[tutorial_t3_2]", "THE PORTAL ONLY OPENS WHEN\nALL ENEMIES ARE DEFEATED"},
      {"[quit_to_menu_panel]", "Quit to Menu?\nAll progress will be lost"},
      {"[u_name_MORE_DAMAGE]", "ATTACK +"},
      {"[u_hint_MORE_DAMAGE]", "Each upgrade increases your attack damage"},
      {"[u_name_HEAL]", "HEAL"},
      {"[u_hint_HEAL]", "Recover 40% of your maximum HP"},
      {"[u_hint_GUIDED_MISSILES]", "Every 8 shots you cast a Guided Missile"},
      {"[u_name_RESERVED_FOR_PERM_UPDATE_1]", "RESERVED_FOR_PERM_UPDATE_1"},
      {"[u_name_ANGEL_HEAL]", "DIVINE HEAL"},
      {"[u_name_HOLY_ESSENCE]", "HOLYESSENCE"},
      {"[u_name_MORE_DAMAGE_WHEN_CLEAR_ROOM_WITHOUT_TAKING_DAMAGE]",
       "MORE_DAMAGE_WHEN_CLEAR_ROOM_WITHOUT_TAKING_DAMAGE"},
  };
  for (const auto& [key, text] : rows) EXPECT_EQ(*I18N::find_text(key), text) << key;
  // rfind with position 0 can match only at the very start, so this pins the opening sentence and
  // leaves the rest of the declaration free to change.
  const std::string& terms = *I18N::find_text("[terms_of_service_declaration]");
  EXPECT_EQ(terms.rfind("By using software developed by Quenmoor, you agree with our Terms of Service and Privacy "
                        "Policy.",
                        0),
            0u);
  // Perk names are written in capitals.
  for (const vorlash::PerkRow& row : vorlash::Upgrade_System::rows()) {
    // The catalogue's name for a perk is itself a key of the table, so this loop also needs a text
    // for the name of each catalogue row.
    const std::string& name = *I18N::find_text(vorlash::Upgrade_System::name(row.id));
    for (char c : name) EXPECT_FALSE(c >= 'a' && c <= 'z') << name;
  }
}

// Each case spoils an otherwise valid table with one extra entry and looks for one exact message,
// so rewording a message in the parser or the checks means changing it here too.
TEST(TextTable, TheChecksFindWhatAHandEditedTableGetsWrong) {
  struct Case {
    const char* name;
    std::string body;  // entries added to a valid table's "texts"
    const char* found;
  } cases[] = {
      {"a key written twice", R"("[btn_play]": "GO")", "[btn_play] is written twice"},
      {"a placeholder nothing fills", R"("[btn_extra]": "^ more")", "[btn_extra] carries a ^ that nothing fills"},
      {"a text that is not a string", R"("[btn_extra]": 5)", "[btn_extra] holds a number, not a text"},
      {"an empty text", R"("[btn_extra]": "")", "[btn_extra] has an empty text"},
      {"a key without brackets", R"("btn_extra": "X")", "btn_extra is not a word in square brackets"},
  };
  const std::string base(*engine::embedded_file(vorlash::kI18nTablePath));
  for (const Case& c : cases) {
    std::string text = base;
    // The searched text is 10 characters long, so the entry lands right after the opening brace
    // and the added comma parts it from the first shipped entry. The shipped file must keep this
    // exact spelling and spacing of "texts": {.
    text.insert(text.find("\"texts\": {") + 10, c.body + ",");
    vorlash::I18nTable table = vorlash::parse_i18n_table(text);
    // Some mistakes may come to light while parsing and others only in the checks. Both lists are
    // joined, so a case passes whichever stage reports it.
    std::vector<std::string> all = table.errors;
    for (const std::string& p : vorlash::check_i18n_table(table)) all.push_back(p);
    EXPECT_NE(std::find(all.begin(), all.end(), c.found), all.end()) << c.name;
  }
  // A filled key without its placeholder, and keys the game needs.
  vorlash::I18nTable table = shipped();
  // Here entries are taken away instead of added: two keys vanish and, below, a third loses its
  // placeholder. All three problems must come out of a single call, so the checks may not stop at
  // the first one.
  std::erase_if(table.entries, [](const auto& e) { return e.first == "[u_hint_SNEAKY]" || e.first == "[zones]"; });
  for (auto& e : table.entries)
    if (e.first == "[selected_zone]") e.second = "Zone";
  std::vector<std::string> problems = vorlash::check_i18n_table(table);
  for (const char* found :
       {"[selected_zone] needs a ^ for its number", "[u_hint_SNEAKY] is missing", "[zones] is missing"})
    EXPECT_NE(std::find(problems.begin(), problems.end(), found), problems.end()) << found;
  // The text ends before any value, and the failure has to come back as an entry in errors.
  EXPECT_FALSE(vorlash::parse_i18n_table("{\"texts\": ").errors.empty()) << "broken JSON";
}

// Gives each test a world of its own and fresh static game state, since labels live in the current
// world and placeholders take their values from GI.
class LocaliserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The world must be current before label() creates its first object.
    engine::World::set_current(&world);
    GI::reset_static_state();
    I18N::init_i18n_data();
  }
  void TearDown() override {
    // The objects are destroyed while their world is still the current one; only then is the
    // pointer dropped, so no later test finds a world that has gone. The static state is reset
    // again to leave nothing behind.
    world.clear();
    engine::World::set_current(nullptr);
    GI::reset_static_state();
  }
  engine::ui::Text* label(const std::string& text) {
    auto* t = engine::create_object("label")->add_component<engine::ui::Text>();
    t->set_text(text);
    return t;
  }
  engine::World world;
};

// Worlds have five zones, so index 7 is the second zone of world 2 and 13 the third of world 3.
// The second update starts from "Zone 2", which is no key, and can work only from the key kept at
// the first.
TEST_F(LocaliserTest, ALabelIsLocalisedFromItsFirstKeyEveryTime) {
  engine::ui::Text* zone = label("[selected_zone]");
  GI::current_world_index = 7;
  I18N::update_text(*zone);
  EXPECT_EQ(zone->text, "Zone 2");
  GI::current_world_index = 13;
  I18N::update_text(*zone);
  EXPECT_EQ(zone->text, "Zone 3") << "its text no longer looks like a key, but it is remembered";

  // The capture must exist before the update, or the message would be missed. A text that is no
  // key stays on the label unchanged.
  engine::LogCapture log;
  engine::ui::Text* number = label("123");
  I18N::update_text(*number);
  EXPECT_EQ(number->text, "123");
  EXPECT_TRUE(log.contains("Unknown i18n key: 123"));
}

// The two lookups treat a missing key differently: the first hands the key back as the text, while
// the second returns false and leaves the caller's string as it was.
TEST_F(LocaliserTest, AMissingKeyShowsItselfAndIsLogged) {
  engine::LogCapture log;
  EXPECT_EQ(I18N::get_localized_string("[no_such_key]"), "[no_such_key]");
  EXPECT_TRUE(log.contains("key ''[no_such_key]'' not found."));
  std::string value = "kept";
  EXPECT_FALSE(I18N::get_localized_string_if_valid("[no_such_key]", value));
  EXPECT_EQ(value, "kept");
  EXPECT_TRUE(I18N::get_localized_string_if_valid("[btn_play]", value));
  EXPECT_EQ(value, "PLAY");
}

TEST_F(LocaliserTest, PlaceholdersTakeLiveValues) {
  // Zone 12 lies in the third group of five, 11 to 15, hence world 3.
  GI::current_world_index = 12;
  EXPECT_EQ(I18N::get_localized_string("[selected_world]"), "World 3");
  GI::persistentRunData.rooms_cleared_without_taking_damage = 4;
  // The percentage is checked as a range and not as one value, over twenty reads, so a number that
  // differs from read to read still passes within 24 to 33.
  for (int i = 0; i < 20; ++i) {
    std::string line = I18N::get_localized_string("[better_than]");
    // The fixed opening words are cut off so that the number comes first; stoi then stops at the
    // percent sign.
    int n = std::stoi(line.substr(std::string("You did better than ").size()));
    EXPECT_GE(n, 24);
    EXPECT_LE(n, 33);
  }
  // TryReplace is given the text as well as the key, and the key alone decides what fills the ^.
  // That lets the test try a placeholder where the shipped hint has its number written out.
  EXPECT_EQ(I18N::TryReplace("[u_hint_HEAL]", "Recover ^% of your maximum HP"), "Recover 40% of your maximum HP");
  // The value is read from the live config: the shipped hint says 8 shots, and setting 6 here must
  // show 6.
  GI::config.upgrade_missiles_number = 6;
  EXPECT_EQ(I18N::TryReplace("[u_hint_GUIDED_MISSILES]", "Every ^ shots"), "Every 6 shots");
  EXPECT_EQ(I18N::TryReplace("[btn_play]", "^"), "^") << "keys without a placeholder keep their text";
}

// Nothing calls the updater directly. Switching the panel off and on is what triggers it, and the
// second round shows that it works each time and not just on the first showing.
TEST_F(LocaliserTest, AnUpdaterRelocalisesItsLabelsWhenItsObjectIsShownAgain) {
  engine::Object* panel = engine::create_object("panel");
  auto* updater = panel->add_component<vorlash::LocalizedTextsUpdater>();
  engine::ui::Text* line = engine::create_object("line", &panel->transform())->add_component<engine::ui::Text>();
  line->set_text("[selected_zone]");
  // The updater is handed its label through this list; the test registers it by hand although the
  // line is already a child of the panel.
  updater->texts.emplace_back(line);
  GI::current_world_index = 1;
  panel->set_active(false);
  panel->set_active(true);
  EXPECT_EQ(line->text, "Zone 1");
  GI::current_world_index = 4;
  panel->set_active(false);
  panel->set_active(true);
  EXPECT_EQ(line->text, "Zone 4");
}

TEST_F(LocaliserTest, KeysAreCalledByTheirNamesOnScreen) {
  using engine::Key;
  const std::pair<Key, const char*> keys[] = {{Key::K, "K"},        {Key::Three, "3"},         {Key::Space, "SPACE"},
                                              {Key::Escape, "ESC"}, {Key::LeftShift, "SHIFT"}, {Key::Left, "LEFT"}};
  for (auto [key, caption] : keys) EXPECT_EQ(vorlash::key_caption(key), caption);
  // An action with no key bound is passed as an empty optional and gets a dash, so a caption is
  // never blank.
  EXPECT_EQ(vorlash::key_caption(std::optional<Key>{}), "-");
}

}  // namespace
