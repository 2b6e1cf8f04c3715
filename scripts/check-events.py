#!/usr/bin/env python3
"""Checks the services' event files against the catalogue of what the game may send.

    scripts/check-events.py FILE...

Each FILE holds JSON lines as the game writes them in its data directory (analytics.jsonl,
attribution.jsonl and their rotated .1 files). Every line must carry its event id, UTC time,
session id, service and kind, and its body must be one the catalogue knows: the event's name,
its parameter keys (attribution values also in their order) and each value's type. Prints one
line per fault and a summary; the exit status is 0 when every line passed, 1 when one did not,
2 when a file could not be read.
"""
import json
import re
import sys

GUID = re.compile(r"^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$")
UTC = re.compile(r"^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z$")

S, I, F, B = "string", "integer", "number", "boolean"

# Analytics packages: every parameter a package may carry. run_started goes out with what the run
# collected before its first pick, so its keys are a subset; the others carry all of theirs.
PACKAGES = {
    "run_started": ({"run_id": S, "run_world_zone": S, "starter_perk": I}, False),
    "run_ended": ({"run_id": S, "run_world_zone": S, "enemies_defeated": I, "overcome_rooms": I,
                   "sc_received": I, "hc_received": I, "time_spent": I, "npc_rewarded": S, "perks_set": S,
                   "room_lost": I, "won_the_run": B, "frost_nova_used": I, "armageddon_used": I,
                   "invincibility_used": I}, True),
    "upgrade_performed": ({"improved_attribute": S, "sc_spent": I, "level_reached": I}, True),
    "tp_ads_impression": ({"timpression_id": S, "tadtype": S, "tadnetwork": S, "tadlocation": S}, True),
    "tp_iap_purchase": ({"tiap_id": S, "product_id": S, "tprice": F, "tpurchase_restore": B,
                         "tpurchase_valid": B, "tpurchase_error": B}, True),
}

SCREENS = {"current_screen", "previous_screen", "previous_screen_2"}
PROPERTIES = {name: (S if name in SCREENS else I) for name in [
    "current_screen", "previous_screen", "previous_screen_2", "cumulative_sessions", "cumulative_purchases",
    "current_level", "max_world_zone_unlocked", "total_runs_completed", "total_runs_won", "current_sc_wallet",
    "current_hc_wallet", "current_lives"]}

TUTORIAL_STEPS = {-2, -1, 0, 1, 2, 3, 4, 5}

# Attribution events: their keys in order, with a check of each value.
CURRENCIES = {"CrystalsHardCurrency", "GoldCoinsSoftCurrency"}
SOURCES = {"ShopScreen", "UpgradeTalent", "RevivePlayer", "RerollChoosePerk"}
ATTRIBUTION = {
    "tp_virtual_transaction": [("transaction_id", lambda v: is_guid(v)), ("tp_virtual_transaction", CURRENCIES.__contains__),
                               ("credit_current", lambda v: is_type(v, F)), ("credit_delta", lambda v: is_type(v, F)),
                               ("transaction_source", SOURCES.__contains__)],
    "tp_session_start": [("device_status", {"online", "offline"}.__contains__),
                         ("load_duration_mili", lambda v: is_type(v, F) and v >= 0),
                         ("resume_app", lambda v: is_type(v, B))],
    "tp_tutorial_step_finished": [("tutorial_name", lambda v: is_type(v, S)), ("step_name", lambda v: is_type(v, S)),
                                  ("step_number", lambda v: is_type(v, S)),
                                  ("onboarding_version", lambda v: is_type(v, S)), ("optional", lambda v: v is True)],
    "tp_iap_purchase": [("tiap_id", lambda v: is_type(v, S)), ("tprice", lambda v: is_type(v, S)),
                        ("tcurrency_code", lambda v: is_type(v, S)), ("product_id", lambda v: is_type(v, S)),
                        ("tpurchase_valid", lambda v: is_type(v, F)), ("tpurchase_restore", lambda v: is_type(v, F)),
                        ("tpurchase_validate_error", {"True", "False"}.__contains__)],
    "tp_ads_impression": [("timpression_id", lambda v: is_type(v, S)), ("tadtype", lambda v: is_type(v, S)),
                          ("tadnetwork", lambda v: is_type(v, S)), ("tadlocation", lambda v: is_type(v, S))],
}
AD_REVENUE = [("ad_platform", S), ("currency", S), ("revenue", F), ("ad_unit_id", S), ("network_name", S),
              ("placement_name", S)]


def is_type(value, kind):
    if kind == S:
        return isinstance(value, str)
    if kind == B:
        return isinstance(value, bool)
    if kind == I:
        return isinstance(value, int) and not isinstance(value, bool)
    return isinstance(value, (int, float)) and not isinstance(value, bool)


def is_guid(value):
    return isinstance(value, str) and GUID.match(value) is not None


def check_package(line, faults):
    name = line.get("name")
    if name not in PACKAGES:
        return faults.append(f"unknown analytics event {name!r}")
    expected, complete = PACKAGES[name]
    params = line.get("parameters")
    if not isinstance(params, dict) or not params:
        return faults.append(f"{name}: no parameters")
    for key, value in params.items():
        if key not in expected:
            faults.append(f"{name}: unknown parameter {key!r}")
        elif not is_type(value, expected[key]):
            faults.append(f"{name}: {key} should be a {expected[key]}, not {value!r}")
    missing = sorted(set(expected) - set(params)) if complete else []
    if missing:
        faults.append(f"{name}: missing {', '.join(missing)}")


def check_analytics(line, faults):
    kind = line.get("kind")
    if kind == "event":
        check_package(line, faults)
    elif kind == "user_property":
        name = line.get("name")
        if name not in PROPERTIES:
            faults.append(f"unknown user property {name!r}")
        elif not is_type(line.get("value"), PROPERTIES[name]):
            faults.append(f"user property {name} should be a {PROPERTIES[name]}, not {line.get('value')!r}")
    elif kind == "level_up":
        if not is_type(line.get("level"), I) or line["level"] < 1:
            faults.append(f"level_up: level {line.get('level')!r}")
    elif kind == "tutorial_step":
        if line.get("step") not in TUTORIAL_STEPS:
            faults.append(f"tutorial_step: step {line.get('step')!r}")
    elif kind == "payment":
        for key, kind_of in (("order_id", S), ("price", F), ("product_id", S), ("currency", S)):
            if not is_type(line.get(key), kind_of):
                faults.append(f"payment: {key} should be a {kind_of}")
    else:
        faults.append(f"unknown analytics kind {kind!r}")


def check_attribution(line, faults):
    kind = line.get("kind")
    if kind == "ad_revenue":
        keys = [k for k in line if k not in COMMON]
        if keys != [k for k, _ in AD_REVENUE]:
            faults.append(f"ad_revenue: keys {keys}")
        for key, kind_of in AD_REVENUE:
            if not is_type(line.get(key), kind_of):
                faults.append(f"ad_revenue: {key} should be a {kind_of}")
        if line.get("currency") != "USD":
            faults.append("ad_revenue: currency should be USD")
        return
    if kind != "event":
        return faults.append(f"unknown attribution kind {kind!r}")
    name = line.get("name")
    if name not in ATTRIBUTION:
        return faults.append(f"unknown attribution event {name!r}")
    values = line.get("values")
    if not isinstance(values, dict):
        return faults.append(f"{name}: no values")
    expected = ATTRIBUTION[name]
    if list(values) != [k for k, _ in expected]:
        faults.append(f"{name}: keys {list(values)}, expected {[k for k, _ in expected]}")
    for key, ok in expected:
        if key in values and not ok(values[key]):
            faults.append(f"{name}: {key} = {values[key]!r}")


COMMON = ["event_id", "time", "session_id", "service", "kind"]
CHECKS = {"analytics": check_analytics, "attribution": check_attribution}


def check_line(text):
    faults = []
    try:
        line = json.loads(text)
    except ValueError as e:
        return [f"not JSON ({e})"]
    if not isinstance(line, dict):
        return ["not a JSON object"]
    if list(line)[:len(COMMON)] != COMMON:
        faults.append(f"the line should start with {', '.join(COMMON)}")
    if not is_guid(line.get("event_id")):
        faults.append("event_id is not a GUID")
    if not is_guid(line.get("session_id")):
        faults.append("session_id is not a GUID")
    if not isinstance(line.get("time"), str) or not UTC.match(line["time"]):
        faults.append(f"time {line.get('time')!r} is not a UTC time")
    check = CHECKS.get(line.get("service"))
    if check is None:
        faults.append(f"unknown service {line.get('service')!r}")
    else:
        check(line, faults)
    return faults


def main(paths):
    if not paths:
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    lines = bad = 0
    ids = set()
    for path in paths:
        try:
            with open(path, encoding="utf-8") as f:
                for number, text in enumerate(f, 1):
                    lines += 1
                    faults = check_line(text)
                    event_id = None
                    try:
                        event_id = json.loads(text).get("event_id")
                    except (ValueError, AttributeError):
                        pass
                    if event_id in ids:
                        faults.append(f"event id {event_id} is used twice")
                    ids.add(event_id)
                    for fault in faults:
                        print(f"{path}:{number}: {fault}")
                    bad += 1 if faults else 0
        except OSError as e:
            print(f"{path}: {e.strerror}", file=sys.stderr)
            return 2
    print(f"{lines} lines checked, {bad} with faults")
    return 0 if bad == 0 else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
