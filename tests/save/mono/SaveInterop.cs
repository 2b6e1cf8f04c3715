// Runs the real .NET binary serialiser (under Mono) against our save files.
//   write <scenario> <file>  serialise a scenario, then print its canonical field lines
//   read <file>              deserialise a file and print its canonical field lines
//   bench <iterations>       time serialise and deserialise of a mid-run record (ns per op)
// Compile as Assembly-CSharp.exe so the library record matches the game's.
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.Globalization;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

[Serializable]
public struct Level_Sequence {
  public string env;
  public int first;
  public int last;
  public float difficulty;
  public string[] levels;
}

[Serializable]
public class Save_Data {
  public int version = 1;
  public bool is_premium;
  public string accountGUID;
  public int lives;
  public int crystals;
  public int gold;
  public int SucessfullPurchases;
  public float total_played_time;
  public int total_sessions;
  public int today_sessions;
  public int total_won_runs;
  public int total_runs_completed;
  public int player_level;
  public int player_xp;
  public int last_unlocked_level;
  public int world_to_play;
  public int[] upgrades = new int[73];
  public int[] powerUsesLeft = new int[3];
  public bool[] unlocked_powers = new bool[3];
  public bool[] power_tutorials_shown = new bool[3];
  public DateTime last_session_date;
  public DateTime last_life_time;
  public DateTime last_recorded_time;
  public DateTime last_interstitial_time;
  public DateTime last_ad_revive_time;
  public DateTime last_ad_merchant_time;
  public DateTime last_ad_reroll_time;
  public float current_health;
  public int xp;
  public int sc;
  public int accumulated_xp;
  public int xp_not_leveled_up;
  public int[] run_upgrades;
  public string world;
  public int current_world_index;
  public int current_level;
  public int level_in_sequence;
  public Level_Sequence[] level_Sequence;
  public string angel_perk_save;
  public string perk_chosen_save;
  public Level_Sequence[] level_sequences;
  public int current_level_sequence;
  public string level_name;
  public int rooms_cleared_without_taking_damage;
  public int run_level;
  public int rooms_completed;
  public int reroll_count;
  public int revives_this_run;
  public float SFXVolume;
  public float MusicVolume;
  public int[] xp_to_level_up;
  public bool room_zero_completed;
}

public static class SaveInterop {
  static DateTime Utc(long ticks) { return new DateTime(ticks, DateTimeKind.Utc); }

  static int[] Counting(int n, int start) {
    var a = new int[n];
    for (int i = 0; i < n; ++i) a[i] = start + i;
    return a;
  }

  static Save_Data Fresh() {
    var d = new Save_Data();
    string empty = "";
    d.accountGUID = empty;
    d.lives = 5;
    d.crystals = 150;
    d.gold = 500;
    d.today_sessions = 1;
    d.total_sessions = 1;
    d.last_session_date = Utc(638400000000000000L);
    d.last_life_time = Utc(638399999000000000L);
    d.last_recorded_time = d.last_life_time;
    d.run_upgrades = new int[73];
    d.current_world_index = 1;
    d.angel_perk_save = empty;
    d.perk_chosen_save = empty;
    d.level_name = "1_1";
    d.SFXVolume = 1f;
    d.MusicVolume = 0.8f;
    d.xp_to_level_up = new int[] { 100, 250, 500, 900 };
    return d;
  }

  static Level_Sequence Seq(string env, int first, int last, float difficulty, params string[] levels) {
    var s = new Level_Sequence();
    s.env = env;
    s.first = first;
    s.last = last;
    s.difficulty = difficulty;
    s.levels = levels;
    return s;
  }

  static Save_Data InProgress() {
    var d = Fresh();
    d.accountGUID = "3f2b8c1e-9d4a-4e2f-8b61-0c5d7e9a1b23";
    d.lives = 3;
    d.crystals = 420;
    d.gold = 12345;
    d.total_played_time = 3601.25f;
    d.player_level = 7;
    d.player_xp = 830;
    d.last_unlocked_level = 4;
    d.world_to_play = 3;
    d.upgrades = Counting(73, 0);
    d.powerUsesLeft = new int[] { 2, 0, 1 };
    d.unlocked_powers = new bool[] { true, true, false };
    d.power_tutorials_shown = new bool[] { true, false, false };
    d.last_ad_revive_time = Utc(638401234567890123L);
    d.current_health = 57.5f;
    d.xp = 140;
    d.sc = 310;
    d.accumulated_xp = 90;
    d.xp_not_leveled_up = 12;
    d.run_upgrades = Counting(73, 100);
    d.current_world_index = 3;
    d.current_level = 6;
    d.level_in_sequence = 2;
    d.angel_perk_save = "MORE_DAMAGE";
    d.perk_chosen_save = "MORE_DAMAGE,FIRE_SHOT";
    d.level_sequences = new Level_Sequence[] {
      Seq("forest", 1, 4, 1f, "3_2", "3_4"),
      Seq("forest", 5, 5, 1.5f, "3_merchant"),
      Seq("cave", 6, 9, 2f, "3_6", "3_7", "3_8"),
      Seq("cave", 10, 10, 3f, "3_boss"),
    };
    d.current_level_sequence = 2;
    d.level_name = "3_7";
    d.rooms_cleared_without_taking_damage = 2;
    d.run_level = 4;
    d.rooms_completed = 5;
    d.reroll_count = 1;
    d.revives_this_run = 1;
    d.room_zero_completed = true;
    return d;
  }

  static Save_Data Nulls() {
    var d = new Save_Data();
    d.upgrades = null;
    d.powerUsesLeft = null;
    d.unlocked_powers = null;
    d.power_tutorials_shown = null;
    return d;
  }

  static Save_Data Odd() {
    var d = InProgress();
    d.lives = int.MinValue;
    d.crystals = -1;
    d.gold = int.MaxValue;
    d.total_played_time = float.MaxValue;
    d.current_health = -float.Epsilon;
    d.SFXVolume = float.Epsilon;
    d.MusicVolume = -0.0f;
    d.accountGUID = "h\u00e9llo \u2713 \u65e5\u672c \U0001F409 \"q\" \\ \n\t";
    d.upgrades = new int[0];
    d.powerUsesLeft = new int[0];
    d.unlocked_powers = new bool[0];
    d.run_upgrades = new int[200];
    d.xp_to_level_up = new int[] { int.MinValue, -5, 0 };
    d.last_life_time = new DateTime(0L, DateTimeKind.Unspecified);
    d.last_recorded_time = DateTime.MaxValue;
    d.last_interstitial_time = new DateTime(638400000000000000L, DateTimeKind.Local);
    d.level_name = d.accountGUID;
    d.level_Sequence = new Level_Sequence[0];
    var nulls = new string[300];
    nulls[1] = "a";
    d.level_sequences = new Level_Sequence[] {
      Seq(null, -1, int.MaxValue, float.MinValue),
      Seq("\u00fc", 0, 0, 0f, null, null, "x", null),
      new Level_Sequence(),
      Seq("long", 1, 2, 3f, nulls),
    };
    return d;
  }

  static Save_Data Scenario(string name) {
    switch (name) {
      case "fresh": return Fresh();
      case "in_progress": return InProgress();
      case "nulls": return Nulls();
      case "odd": return Odd();
    }
    throw new ArgumentException("unknown scenario " + name);
  }

  static string Hex(string s) {
    if (s == null) return "null";
    var sb = new StringBuilder("s:");
    foreach (byte b in Encoding.UTF8.GetBytes(s)) sb.Append(b.ToString("x2"));
    return sb.ToString();
  }

  static string FloatBits(float f) {
    return "f:" + BitConverter.ToInt32(BitConverter.GetBytes(f), 0).ToString("x8");
  }

  static string Join<T>(T[] a, Func<T, string> f) {
    if (a == null) return "null";
    var parts = new List<string>();
    foreach (var x in a) parts.Add(f(x));
    return "[" + string.Join(",", parts.ToArray()) + "]";
  }

  static string Canonical(object v) {
    if (v == null) return "null";
    if (v is int) return ((int)v).ToString(CultureInfo.InvariantCulture);
    if (v is bool) return (bool)v ? "true" : "false";
    if (v is float) return FloatBits((float)v);
    if (v is string) return Hex((string)v);
    if (v is DateTime) {
      var t = (DateTime)v;
      return t.Ticks.ToString(CultureInfo.InvariantCulture) + ":" + (int)t.Kind;
    }
    if (v is int[]) return Join((int[])v, x => x.ToString(CultureInfo.InvariantCulture));
    if (v is bool[]) return Join((bool[])v, x => x ? "true" : "false");
    if (v is Level_Sequence[]) {
      return Join((Level_Sequence[])v, s => "{" + Hex(s.env) + ";" + s.first + ";" + s.last + ";" +
                                            FloatBits(s.difficulty) + ";" + Join(s.levels, Hex) + "}");
    }
    throw new ArgumentException("no canonical form for " + v.GetType());
  }

  static void Print(Save_Data d) {
    foreach (FieldInfo f in typeof(Save_Data).GetFields(BindingFlags.Public | BindingFlags.Instance)) {
      Console.WriteLine(f.Name + "=" + Canonical(f.GetValue(d)));
    }
  }

  static void Bench(int iterations) {
    var d = InProgress();
    var formatter = new BinaryFormatter();
    var stream = new MemoryStream();
    formatter.Serialize(stream, d);
    for (int i = 0; i < 200; ++i) {  // warm the JIT and the type caches
      stream.SetLength(0);
      formatter.Serialize(stream, d);
      stream.Position = 0;
      formatter.Deserialize(stream);
    }
    var watch = Stopwatch.StartNew();
    for (int i = 0; i < iterations; ++i) {
      stream.SetLength(0);
      formatter.Serialize(stream, d);
    }
    double write_ns = watch.Elapsed.TotalMilliseconds * 1e6 / iterations;
    byte[] bytes = stream.ToArray();
    watch = Stopwatch.StartNew();
    for (int i = 0; i < iterations; ++i) {
      formatter.Deserialize(new MemoryStream(bytes));
    }
    double read_ns = watch.Elapsed.TotalMilliseconds * 1e6 / iterations;
    Console.WriteLine("bytes=" + bytes.Length);
    Console.WriteLine("write_ns=" + write_ns.ToString("F0", CultureInfo.InvariantCulture));
    Console.WriteLine("read_ns=" + read_ns.ToString("F0", CultureInfo.InvariantCulture));
  }

  public static int Main(string[] args) {
    try {
      if (args.Length == 3 && args[0] == "write") {
        var d = Scenario(args[1]);
        using (var f = File.Create(args[2])) new BinaryFormatter().Serialize(f, d);
        Print(d);
        return 0;
      }
      if (args.Length == 2 && args[0] == "read") {
        using (var f = File.OpenRead(args[1])) Print((Save_Data)new BinaryFormatter().Deserialize(f));
        return 0;
      }
      if (args.Length == 2 && args[0] == "bench") {
        Bench(int.Parse(args[1], CultureInfo.InvariantCulture));
        return 0;
      }
    } catch (Exception e) {
      Console.Error.WriteLine(e);
      return 2;
    }
    Console.Error.WriteLine("usage: write <scenario> <file> | read <file> | bench <iterations>");
    return 1;
  }
}
