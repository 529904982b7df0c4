"""Helpers for the simulator's script tests: JSON with // and /* */ comments, as scene and
recording files are written, and the fenced blocks of the project's Markdown guides."""

import json
import re


def strip_comments(text):
    """The text with its comments blanked out; strings are left alone."""
    out = []
    i = 0
    in_string = False
    while i < len(text):
        c = text[i]
        if in_string:
            out.append(c)
            if c == "\\":
                out.append(text[i + 1])
                i += 1
            elif c == '"':
                in_string = False
        elif c == '"':
            in_string = True
            out.append(c)
        elif text.startswith("//", i):
            end = text.find("\n", i)
            i = len(text) if end < 0 else end
            continue
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            i = len(text) if end < 0 else end + 2
            out.append(" ")
            continue
        else:
            out.append(c)
        i += 1
    return "".join(out)


def load_jsonc(text):
    return json.loads(strip_comments(text))


def fenced_blocks(markdown, after_heading=None):
    """The fenced code blocks of a Markdown text as (language, text), those under the given
    heading (up to the next heading of the same or a higher level) when one is named."""
    if after_heading is not None:
        lines = markdown.splitlines(keepends=True)
        start = next(i for i, line in enumerate(lines) if line.strip() == after_heading)
        level = len(after_heading) - len(after_heading.lstrip("#"))
        end = len(lines)
        in_fence = False
        for i in range(start + 1, len(lines)):
            stripped = lines[i].lstrip()
            if stripped.startswith("```"):
                in_fence = not in_fence
            elif (not in_fence and stripped.startswith("#")
                  and not stripped.startswith("#" * (level + 1))):
                end = i
                break
        markdown = "".join(lines[start:end])
    return [(match.group(1), match.group(2))
            for match in re.finditer(r"^```(\w*)\n(.*?)^```", markdown, re.M | re.S)]


def worked_example(recording_guide):
    """The worked example recording of sim/RECORDING.md."""
    blocks = fenced_blocks(recording_guide.read_text(), "## Worked example")
    return next(text for language, text in blocks if language == "jsonc")
