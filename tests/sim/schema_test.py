#!/usr/bin/python3
"""The JSON Schemas that `tovra-sim schema` writes, checked with an independent validator
(Debian's python3-jsonschema): they accept the playground, the tour, the worked example of
sim/RECORDING.md and the scene a run dumps at its end, and they reject broken files that
`tovra-sim check --strict` rejects too (among them numbers written as "NaN" or "Infinity").

Usage: schema_test.py TOVRA_SIM SOURCE_DIR PLAYGROUND_JSON
"""

import copy
import json
import pathlib
import subprocess
import sys
import tempfile

import jsonschema

from jsonc import load_jsonc, worked_example


def schema(tovra_sim, kind):
    text = subprocess.run([tovra_sim, "schema", kind], check=True, capture_output=True,
                          text=True).stdout
    document = json.loads(text)
    jsonschema.Draft7Validator.check_schema(document)
    return jsonschema.Draft7Validator(document)


def errors_of(validator, document):
    return sorted(validator.iter_errors(document), key=lambda error: list(error.path))


def check_accepts(tovra_sim, path):
    # --strict: a recorded action that the run would not apply is a warning.
    result = subprocess.run([tovra_sim, "check", "--strict", str(path)], capture_output=True,
                            text=True)
    return result.returncode == 0, result.stderr


def main():
    tovra_sim, source, playground_path = sys.argv[1], pathlib.Path(sys.argv[2]), sys.argv[3]
    scene_schema = schema(tovra_sim, "scene")
    recording_schema = schema(tovra_sim, "recording")
    failures = []

    playground = load_jsonc(pathlib.Path(playground_path).read_text())
    tour = load_jsonc((source / "scenes" / "tour.json").read_text())
    example = load_jsonc(worked_example(source / "sim" / "RECORDING.md"))
    with tempfile.TemporaryDirectory() as folder:
        dump_path = pathlib.Path(folder) / "end.json"
        subprocess.run([tovra_sim, "--quiet", "--out", str(pathlib.Path(folder) / "run"),
                        "--dump-scene", str(dump_path)], check=True, capture_output=True)
        dump = load_jsonc(dump_path.read_text())
    for name, validator, document in [("playground", scene_schema, playground),
                                      ("tour", recording_schema, tour),
                                      ("worked example", recording_schema, example),
                                      ("the tour's --dump-scene", scene_schema, dump)]:
        for error in errors_of(validator, document):
            failures.append(f"{name}: {list(error.path)}: {error.message[:300]}")

    # Broken files: the schema and `check --strict` both refuse each.
    def broken_scene(change):
        document = copy.deepcopy(playground)
        change(document)
        return document

    def floor(document):
        return document["objects"][0]["children"][0]

    def player(document):
        return next(o for o in document["objects"] if o["name"] == "Player")

    broken = [
        ("scene: a size as text", scene_schema,
         broken_scene(lambda d: floor(d)["components"][0].update(size="big"))),
        ("scene: a misspelt setting", scene_schema,
         broken_scene(lambda d: floor(d)["components"][0].update(isTriger=True))),
        ("scene: an unknown component type", scene_schema,
         broken_scene(lambda d: floor(d)["components"].append({"type": "BoxColider"}))),
        ("scene: a unit of the wrong kind in a slot", scene_schema,
         broken_scene(lambda d: next(c for c in player(d)["components"]
                                     if c["type"] == "XRCharacter").update(
             player={"type": "UnitFacingXRSnapTurn"}))),
        ("scene: a layer out of range", scene_schema,
         broken_scene(lambda d: floor(d).update(layer=32))),
        # The strings the writer gives values that are not finite; the reader refuses them.
        ("scene: a size of \"NaN\"", scene_schema,
         broken_scene(lambda d: floor(d)["components"][0].update(size=["NaN", 1, 1]))),
        ("scene: a sphere's radius of \"Infinity\"", scene_schema,
         broken_scene(lambda d: floor(d)["components"].append(
             {"type": "SphereCollider", "radius": "Infinity"}))),
        ("scene: a position of \"-Infinity\"", scene_schema,
         broken_scene(lambda d: floor(d)["transform"].update(position=[0, "-Infinity", 0]))),
        ("recording: a misspelt button", recording_schema,
         {"duration": 5, "devices": {"right": {"inputs": {"triggerButon": []}}}}),
        ("recording: a stick value out of range", recording_schema,
         {"duration": 5, "devices": {"left": {"inputs": {
             "primary2DAxis": [{"time": 1, "value": [0, 2]}]}}}}),
        ("recording: a unit of the wrong kind for its slot", recording_schema,
         {"duration": 5, "actions": [{"time": 1, "action": "setUnit", "object": "Player",
                                      "slot": "facing",
                                      "unit": {"type": "UnitPlayerXRStandardMovement"}}]}),
        ("recording: an unknown action", recording_schema,
         {"duration": 5, "actions": [{"time": 1, "action": "teleport"}]}),
        ("recording: a unit's setting of \"NaN\"", recording_schema,
         {"duration": 5, "actions": [{"time": 1, "action": "setUnit", "object": "Player",
                                      "slot": "motion",
                                      "unit": {"type": "UnitMotionControllerXR",
                                               "m_GravityDownwards": "NaN"}}]}),
    ]
    with tempfile.TemporaryDirectory() as folder:
        for name, validator, document in broken:
            if not errors_of(validator, document):
                failures.append(f"{name}: the schema accepts it")
            path = pathlib.Path(folder) / "broken.json"
            path.write_text(json.dumps(document))
            accepted, _ = check_accepts(tovra_sim, path)
            if accepted:
                failures.append(f"{name}: tovra-sim check accepts it")

    for failure in failures:
        print(failure)
    print(f"{len(broken)} broken files refused; {len(failures)} problems")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
