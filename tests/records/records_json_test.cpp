/*
 * Covers the JSON form of the world, level and enemy records and the cache entry that holds them
 * once loaded. Sample records are written and read back, then exact texts pin key order and number
 * spelling, and damaged texts show how much of a record is lost to one bad value. Zone lists are
 * handled by value, the other records through pointers, and the cache test at the end relies on
 * that difference.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "game/records/content_loading.hpp"
#include "game/records/record_json.hpp"

namespace vorlash {
namespace {

World sample_world() {
  World w;
  w.level_sequences = {{"env_forest_1", 1, 4, 1.2f, {"1_1", "1_2"}}, {"env_forest_2", 5, 5, 0.f, {"1_5"}}};
  return w;
}

// Uses decimals such as -7.44 that have no exact binary form, so the exact-text test also shows
// that floats are written in short form.
Level sample_level() {
  Level l;
  l.entr = {-7.44f, 0.1f};
  l.exit = {4.84f, 0.55f};
  l.plat = {{1.5f, 2.f, 3.25f}};
  l.grounds = {{0.74f, -3.17f, 39.08f, 6.57f}, {-14.08f, 6.38f, 9.27f, 12.55f}};
  l.ice = {0};
  l.e = {{"e_bat", {{1, 2}, {3, 4}}}, {"angel", {{0, 0}}}};
  l.sc = 15;
  l.xp = 16;
  l.run_xp = 50;
  return l;
}

TEST(WorldRecord, CopyHasItsOwnArraysWithTheSameNames) {
  World original = sample_world();
  World copy(original);
  EXPECT_EQ(copy, original);
  // The edits reach three depths: a name list inside a sequence, a string, and the outer list. The
  // env change has to come before pop_back, which removes that same sequence.
  copy.level_sequences[0].levels.erase(copy.level_sequences[0].levels.begin());
  copy.level_sequences[1].env = "changed";
  copy.level_sequences.pop_back();
  EXPECT_EQ(original, sample_world());
  EXPECT_EQ(copy.level_sequences[0].levels, std::vector<std::string>{"1_2"});
}

TEST(RecordJson, RecordsSurviveWriteThenRead) {
  engine::LogCapture log;
  Worlds worlds{{"wt", "w1-1"}};
  EXPECT_EQ(parse_worlds(to_json_text(worlds)), worlds);
  EXPECT_EQ(*parse_world(to_json_text(sample_world())), sample_world());
  EXPECT_EQ(*parse_level(to_json_text(sample_level())), sample_level());
  // The values stand in the order mult, hp, crit, dmg, fr.
  Remote_Enemy enemy{1, 850, 0.05f, 70, 0.5f};
  EXPECT_EQ(*parse_remote_enemy(to_json_text(enemy)), enemy);
  EXPECT_TRUE(log.messages().empty());
}

TEST(RecordJson, LevelTextUsesFieldNamesAndVectorObjects) {
  std::string text = to_json_text(sample_level());
  // Searching backwards from position 0 can only match at the start, so this is a prefix test:
  // entr, exit and plat must be the first keys.
  EXPECT_EQ(
      text.rfind(R"({"entr":{"x":-7.44,"y":0.1},"exit":{"x":4.84,"y":0.55},"plat":[{"x":1.5,"y":2.0,"z":3.25}])", 0),
      0u)
      << text;
  EXPECT_NE(text.find(R"("e":[{"n":"e_bat","p":[{"x":1.0,"y":2.0},{"x":3.0,"y":4.0}]})"), std::string::npos);
  EXPECT_NE(text.find(R"("sc":15,"xp":16,"run_xp":50})"), std::string::npos);
  EXPECT_NE(text.find(R"({"x":0.74,"y":-3.17,"z":39.08,"w":6.57})"), std::string::npos);
}

TEST(RecordJson, WorldTextUsesSequenceFieldOrder) {
  EXPECT_EQ(to_json_text(sample_world()),
            R"({"level_sequences":[{"env":"env_forest_1","first":1,"last":4,"difficulty":1.2,"levels":["1_1","1_2"]},)"
            R"({"env":"env_forest_2","first":5,"last":5,"difficulty":0.0,"levels":["1_5"]}]})");
}

// Enemy texts may hold numbers as strings, with a leading dot, a plus sign or surrounding spaces,
// or as plain JSON numbers. Keys the record does not use are ignored, and mult, missing from the
// second text, comes out as 1.
TEST(RemoteEnemyJson, NumbersWrittenAsStringsReadAsNumbers) {
  auto e = parse_remote_enemy(R"({"mult":"1","hp":"850","crit":".05","dmg":"70","fr":".5","run_xp":0})");
  EXPECT_FLOAT_EQ(e->hp, 850.f);
  EXPECT_FLOAT_EQ(e->crit, 0.05f);
  EXPECT_FLOAT_EQ(e->dmg, 70.f);
  EXPECT_FLOAT_EQ(e->fr, 0.5f);
  EXPECT_FLOAT_EQ(e->mult, 1.f);
  auto plain = parse_remote_enemy(R"({"hp":850,"crit":0.1,"fr":" 2 ","dmg":"+3","extra":{"a":[1]}})");
  EXPECT_EQ(*plain, (Remote_Enemy{1, 850, 0.1f, 3, 2}));
}

// A string must be a finite number from end to end: "850x" is not read as 850, and "1e99" is
// refused because it exceeds the float range. A null field is logged here too, although the key is
// present.
TEST(RemoteEnemyJson, BadNumbersKeepDefaultsAndAreLogged) {
  const std::vector<std::pair<const char*, const char*>> cases = {
      {R"({"hp":"lots"})", "hp"},  {R"({"hp":"850x"})", "hp"}, {R"({"hp":""})", "hp"},
      {R"({"hp":"nan"})", "hp"},   {R"({"hp":"inf"})", "hp"},  {R"({"hp":"1e99"})", "hp"},
      {R"({"hp":{"v":1}})", "hp"}, {R"({"hp":[850]})", "hp"},  {R"({"hp":null})", "hp"},
      {R"({"hp":true})", "hp"},    {R"({"fr":"--1"})", "fr"},  {R"(["hp","850"])", "not a JSON object"},
  };
  for (const auto& [text, logged] : cases) {
    SCOPED_TRACE(text);
    engine::LogCapture log;
    EXPECT_EQ(*parse_remote_enemy(text), Remote_Enemy());
    EXPECT_TRUE(log.contains(logged));
  }
}

// The writer drops the zero before the dot and the fraction of whole numbers: 0.5 becomes ".5",
// -0.5 becomes "-.5" and 2 becomes "2". Zero is the exception and is written ".0".
TEST(RemoteEnemyJson, NumberSpellingOfTheTexts) {
  const std::vector<std::pair<float, const char*>> cases = {
      {0.f, ".0"},    {0.05f, ".05"},     {0.5f, ".5"},      {2.f, "2"},    {850.f, "850"}, {1.f, "1"},
      {999.f, "999"}, {10000.f, "10000"}, {1e6f, "1000000"}, {2.5f, "2.5"}, {-0.5f, "-.5"}, {-3.f, "-3"},
  };
  for (const auto& [value, spelled] : cases) EXPECT_EQ(enemy_number_text(value), spelled) << value;
}

// How far a bad value spreads depends on where it sits. A bad coordinate resets the whole vector,
// so entr loses its valid y of 2, while a missing one just counts as 0. One bad element empties
// the plat list, but an entry in e with a bad name keeps its positions. Unlike in enemy texts, the
// string "15" is no number here; 1e3 is whole and reads as 1000.
TEST(RecordJson, MistypedFieldsKeepDefaultsOthersStillRead) {
  engine::LogCapture log;
  auto level = parse_level(R"({"entr":{"x":"a","y":2},"exit":{"x":3},"plat":[{"x":1},7],"grounds":{"x":1},
                               "e":[{"n":5,"p":[{"x":1,"y":1}]}],"sc":"15","xp":16,"run_xp":1e3})");
  EXPECT_EQ(level->entr, engine::Vec2());
  EXPECT_EQ(level->exit, engine::Vec2(3, 0));
  EXPECT_TRUE(level->plat.empty());
  EXPECT_TRUE(level->grounds.empty());
  ASSERT_EQ(level->e.size(), 1u);
  EXPECT_EQ(level->e[0].n, "");
  EXPECT_EQ(level->e[0].p, std::vector<engine::Vec2>{engine::Vec2(1, 1)});
  EXPECT_EQ(level->sc, 0);
  EXPECT_EQ(level->xp, 16);
  EXPECT_EQ(level->run_xp, 1000);
  for (const char* field : {"entr", "plat", "grounds", "\"n\"", "sc"}) EXPECT_TRUE(log.contains(field)) << field;

  auto world = parse_world(R"({"level_sequences":[{"env":1,"first":"1","last":4,"difficulty":"x","levels":[1]}]})");
  ASSERT_EQ(world->level_sequences.size(), 1u);
  // Only last had the right type, so it alone survives; the sequence stays in the list with its
  // other fields at their defaults.
  EXPECT_EQ(world->level_sequences[0], (Level_Sequence{"", 0, 4, 0.f, {}}));
  auto not_objects = parse_world(R"({"level_sequences":[1,2]})");
  EXPECT_TRUE(not_objects->level_sequences.empty());
  EXPECT_TRUE(parse_worlds(R"({"w":["wt",3]})").w.empty());
}

// Runs the same unusable texts through each record type. The pointer results must be non-null even
// then, because a bad text yields a default record and not a missing one. The null checks are
// assertions so that a failure stops the test before the dereference.
TEST(RecordJson, EmptyNullAndBrokenTextGiveDefaultRecords) {
  for (const char* text : {"", "null", "{", "[]", "42", "\"w\""}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(parse_record<Worlds>(text), Worlds());
    auto world = parse_record<World>(text);
    ASSERT_NE(world, nullptr);
    EXPECT_TRUE(world->level_sequences.empty());
    auto level = parse_record<Level>(text);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(*level, Level());
    auto config = parse_record<Player_Config>(text);
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(*config, Player_Config());
    auto enemy = parse_record<Remote_Enemy>(text);
    ASSERT_NE(enemy, nullptr);
    EXPECT_EQ(*enemy, Remote_Enemy());
  }
}

TEST(RecordJson, ParseRecordReadsEachType) {
  EXPECT_EQ(parse_record<Worlds>(R"({"w":["wt","w1-1"]})").w.size(), 2u);
  EXPECT_EQ(parse_record<World>(to_json_text(sample_world()))->level_sequences.size(), 2u);
  EXPECT_EQ(parse_record<Level>(R"({"sc":3})")->sc, 3);
  EXPECT_EQ(parse_record<Player_Config>(R"({"starting_sc":3})")->starting_sc, 3);
}

TEST(ContentLoading, CacheEntryHandsOutSharedRecordsAndCopiesOfValues) {
  Object_To_Load zone_entry;
  EXPECT_EQ(zone_entry.loading_state, Loading_State::UNLOADED);
  EXPECT_EQ(loaded_record<World>(zone_entry), nullptr);
  auto world = std::make_shared<World>(sample_world());
  store_loaded_record<World>(zone_entry, world);
  EXPECT_EQ(zone_entry.loading_state, Loading_State::LOADED);
  // Compares pointers, not contents: the cache must hand back the very object that was stored.
  EXPECT_EQ(loaded_record<World>(zone_entry), world);
  EXPECT_EQ(loaded_record<Level>(zone_entry), nullptr) << "a key read as another type gives nothing";

  Object_To_Load list_entry;
  store_loaded_record<Worlds>(list_entry, Worlds{{"wt"}});
  Worlds first = loaded_record<Worlds>(list_entry);
  // Zone lists come out of the cache as copies, so adding a zone to this one must leave the stored
  // list with its single entry.
  first.w.emplace_back("w1-1");
  EXPECT_EQ(loaded_record<Worlds>(list_entry).w, std::vector<std::string>{"wt"});

  auto holder = std::make_shared<Loaded_Object<World>>();
  EXPECT_EQ(holder->obj, nullptr);
  // A fresh slot shows neither failure nor a result, so it cannot be mistaken for a finished one.
  Json_Container_For_Corotines slot;
  EXPECT_FALSE(slot.failed);
  EXPECT_FALSE(slot.result.has_value());
  // Pins the numeric value, so inserting or reordering states before LOADED fails here.
  EXPECT_EQ(static_cast<int>(Loading_State::LOADED), 2);
}

}  // namespace
}  // namespace vorlash
