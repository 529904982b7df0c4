#!/usr/bin/python3
"""The README's "Write your own scene", followed literally: its commands run as written (with
the built tovra-sim first on PATH) in an empty folder, its edit applied as its diff shows, the
worked example of sim/RECORDING.md saved as my-walk.json where the README says so; then the
outputs are checked against what the README says they show.

Usage: readme_walkthrough_test.py TOVRA_SIM SOURCE_DIR
"""

import csv
import json
import math
import os
import pathlib
import shlex
import shutil
import subprocess
import sys
import tempfile

from jsonc import fenced_blocks, worked_example


def run(command, folder, environment):
    result = subprocess.run(shlex.split(command), cwd=folder, env=environment,
                            capture_output=True, text=True)
    if result.returncode != 0:
        raise AssertionError(f"`{command}` exited {result.returncode}:\n{result.stdout}"
                             f"{result.stderr}")
    return result.stdout


def apply_diff(diff, folder):
    lines = diff.splitlines()
    target = folder / lines[0].removeprefix("--- ").strip()
    removed = [line[1:] for line in lines[2:] if line.startswith("-")]
    added = [line[1:] for line in lines[2:] if line.startswith("+")]
    text = target.read_text()
    old, new = "\n".join(removed) + "\n", "\n".join(added) + "\n"
    if text.count(old) != 1:
        raise AssertionError(f"the README's edit expects {old!r} once in {target.name}, "
                             f"found it {text.count(old)} times")
    target.write_text(text.replace(old, new))


def events_of(folder):
    return [json.loads(line) for line in (folder / "events.jsonl").read_text().splitlines()]


def walked_between(trace, start, end):
    """The horizontal distance the root covered from the first row at or after start to the
    last row at or before end."""
    rows = list(csv.DictReader(trace.read_text().splitlines()))
    inside = [row for row in rows if start <= float(row["time"]) <= end]
    first, last = inside[0], inside[-1]
    return math.hypot(float(last["root_x"]) - float(first["root_x"]),
                      float(last["root_z"]) - float(first["root_z"]))


def main():
    tovra_sim, source = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    readme = (source / "README.md").read_text()
    blocks = fenced_blocks(readme, "## Write your own scene")
    assert [language for language, _ in blocks] == ["sh", "diff", "sh"], blocks
    environment = dict(os.environ, PATH=f"{tovra_sim.parent}{os.pathsep}{os.environ['PATH']}")

    with tempfile.TemporaryDirectory() as name:
        folder = pathlib.Path(name)
        for language, text in blocks:
            if language == "diff":
                shutil.copy(folder / "my-scene.json", folder / "unedited.json")
                apply_diff(text, folder)
                continue
            for command in text.splitlines():
                if "my-walk.json" in command and not (folder / "my-walk.json").exists():
                    # "Save the worked example at the end of sim/RECORDING.md as my-walk.json"
                    (folder / "my-walk.json").write_text(
                        worked_example(source / "sim" / "RECORDING.md"))
                run(command, folder, environment)

        out = folder / "my-run"
        summary = json.loads((out / "summary.json").read_text())
        failures = []
        for key, expected in [("teleports", 1), ("interact_events", 1), ("haptic_impulses", 2)]:
            if summary[key] != expected:
                failures.append(f"summary {key} is {summary[key]}, the README says {expected}")
        events = events_of(out)
        for kind, where in [("focus", "Cube"), ("interact", "Cube"), ("haptic", None),
                            ("teleport", None), ("snapStep", None)]:
            if not any(e["event"] == kind and where in (None, e.get("object")) for e in events):
                failures.append(f"no {kind} event" + (f" for {where}" if where else ""))
        rows = (out / "trace.csv").read_text().count("\n") - 1
        if rows != 1080:
            failures.append(f"trace.csv has {rows} rows, the README says 1,080")
        if not (out / "map.png").stat().st_size > 0:
            failures.append("no map.png")
        # "3-3.2 s: the right trigger ... the character height goes 1.7 -> 1.8 m"
        if not any(e["event"] == "text" and e["object"].endswith("Character Height") and
                   e["text"].startswith("1.8") and 3 <= e["time"] <= 3.5 for e in events):
            failures.append("the panel's IncreaseHeight press did not make the height 1.8")
        # "8.5-9.5 s: the left stick forward walks about 4 m"
        walked = walked_between(out / "trace.csv", 8.5, 10.0)
        if not 3.0 <= walked <= 5.0:
            failures.append(f"the walk covered {walked:.2f} m, the README says about 4 m")

        # "Without the edit the hand misses the cube: no interact, no haptics."
        run("tovra-sim run --quiet --scene unedited.json --input my-walk.json --out unedited",
            folder, environment)
        unedited = json.loads((folder / "unedited" / "summary.json").read_text())
        if unedited["interact_events"] != 0 or unedited["haptic_impulses"] != 0:
            failures.append(f"without the edit: {unedited['interact_events']} interact events "
                            f"and {unedited['haptic_impulses']} haptic impulses")

    for failure in failures:
        print(failure)
    print(f"{len(failures)} problems")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
