#!/usr/bin/env python3
"""Checks that every asset name the game's code uses is in the built asset folder.

It reads the source files under app/, scenes/ and host/ and takes every string literal that
ends in an asset extension (.png .plist .ttf .mp3 .wav, in any case). Comments are not code,
so names in comments are not checked.

A literal with a printf number in it ("Level_Thumb_%d.png", also %i, %2d, %02d) is a
pattern. A comment on its own line or on the line above says which numbers it takes:

    // assets: %d=1..12
    sprite("Level_Thumb_%d.png", k);

one range per number in the pattern, in order ("DrawingBook_Img_%d_%d.png" takes
"assets: %d=1..19 %d=1..2"); a range is FIRST..LAST, a single number, or a comma list of
both ("1..4,7"). A name that is not a shipped asset, such as a file the game writes, is
marked "assets: ignore". A pattern without such a comment is an error.

A name pieced together at run time ("Level_" + std::to_string(k) + ".png") shows only its
end in the code, so its comment writes the whole pattern out:

    // assets: "Level_%d.png" %d=1..12
"""

import argparse
import itertools
import os
import re
import sys
from dataclasses import dataclass

SOURCE_DIRS = ("app", "scenes", "host")
SOURCE_EXTENSIONS = set(".h .hh .hpp .hxx .c .cc .cpp .cxx .inl .ipp .m .mm .java .kt".split())
# The end of an asset name; a literal that is nothing but this is a fragment of a name.
ASSET_NAME = re.compile(r"\.(png|plist|ttf|mp3|wav)$", re.IGNORECASE)
# A pattern written in the annotation itself, quoted when it has spaces.
ANNOTATED_PATTERN = re.compile(
    r'"([^"]+\.(?:png|plist|ttf|mp3|wav))"|(\S+\.(?:png|plist|ttf|mp3|wav))\b', re.I
)
NUMBER_CONVERSION = re.compile(r"%(\d*)[di]")
ANY_CONVERSION = re.compile(r"%[-+ #0-9.]*[a-zA-Z]")
ANNOTATION = re.compile(r"\bassets:\s*(.*)")
RANGE_PATTERN = re.compile(r"%d\s*=\s*(-?\d+(?:\.\.-?\d+)?(?:\s*,\s*-?\d+(?:\.\.-?\d+)?)*)")
ESCAPES = {"n": "\n", "t": "\t", "r": "\r", "0": "\0", "\\": "\\", '"': '"', "'": "'", "?": "?"}


@dataclass
class Literal:
    line: int
    value: str


@dataclass
class Finding:
    where: str  # "file:line"
    message: str

    def __str__(self):
        return f"{self.where}: {self.message}"


def unescape(body):
    return re.sub(r"\\(.)", lambda m: ESCAPES.get(m.group(1), m.group(1)), body)


def skip_quoted(text, i, quote):
    """Index just past the literal that starts with the quote at i (ends at a newline too)."""
    j = i + 1
    while j < len(text) and text[j] not in (quote, "\n"):
        j += 2 if text[j] == "\\" else 1
    return j + 1


def scan(text):
    """Splits C-like source into string literals and comments.

    Returns (literals, comments): literals as [Literal], adjacent literals joined the way the
    compiler joins them; comments as {line: [comment text]} with one entry per source line
    a comment covers.
    """
    literals, comments = [], {}
    i, line, n = 0, 1, len(text)
    joinable = False  # the last token was a literal: a next literal continues it

    def add_comment(start_line, body):
        for offset, part in enumerate(body.split("\n")):
            comments.setdefault(start_line + offset, []).append(part)

    while i < n:
        c = text[i]
        if c.isspace():
            line += c == "\n"
            i += 1
        elif text.startswith("//", i):
            end = text.find("\n", i)
            end = n if end < 0 else end
            add_comment(line, text[i + 2 : end])
            i = end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end
            body = text[i + 2 : end]
            add_comment(line, body)
            line += body.count("\n")
            i = end + 2
        elif c == '"' or text.startswith('R"', i):
            if c == "R":  # raw string R"delim(...)delim"
                open_paren = text.find("(", i + 2)
                delimiter = ")" + text[i + 2 : open_paren] + '"'
                end = text.find(delimiter, open_paren)
                end = n if end < 0 else end
                value = text[open_paren + 1 : end]
                i = end + len(delimiter)
            else:
                j = skip_quoted(text, i, '"')
                value = unescape(text[i + 1 : j - 1])
                i = j
            if joinable:
                literals[-1].value += value
            else:
                literals.append(Literal(line, value))
            line += value.count("\n") if c == "R" else 0
            joinable = True
        elif c == "'" and not (i > 0 and text[i - 1].isalnum()):
            # a character literal; after a digit it is a digit separator (1'000)
            i = skip_quoted(text, i, "'")
            joinable = False
        else:
            i += 1
            joinable = False
    return literals, comments


def parse_ranges(ranges_text):
    """'1..4,7' -> [1, 2, 3, 4, 7]"""
    values = []
    for part in ranges_text.split(","):
        m = re.fullmatch(r"(-?\d+)(?:\.\.(-?\d+))?", part.strip())
        if not m:
            raise ValueError(f"bad range {part!r}")
        first = int(m.group(1))
        last = int(m.group(2)) if m.group(2) is not None else first
        if last < first:
            raise ValueError(f"empty range {part!r}")
        values.extend(range(first, last + 1))
    return values


def annotation_for(comments, line):
    """The annotation text of the line itself, else of the line above, else None."""
    for candidate in (line, line - 1):
        for comment in comments.get(candidate, []):
            m = ANNOTATION.search(comment)
            if m:
                return m.group(1).strip()
    return None


def expand(value, annotation):
    """Names a pattern stands for; raises ValueError when the annotation does not fit."""
    numbers = NUMBER_CONVERSION.findall(value.replace("%%", ""))
    if annotation is None:
        raise ValueError(
            f'pattern "{value}" needs a comment "assets: %d=FIRST..LAST" '
            "on its line or the line above"
        )
    range_texts = RANGE_PATTERN.findall(annotation)
    if len(range_texts) != len(numbers):
        raise ValueError(
            f'pattern "{value}" has {len(numbers)} number(s) but the comment gives '
            f"{len(range_texts)} range(s): {annotation!r}"
        )
    ranges = [parse_ranges(text) for text in range_texts]
    python_format = NUMBER_CONVERSION.sub(lambda m: f"%{m.group(1)}d", value)
    return [python_format % combo for combo in itertools.product(*ranges)]


def names_in_file(path, display):
    """Yields (where, name, pattern or None) and Findings for the problems."""
    with open(path, encoding="utf-8", errors="replace") as f:
        literals, comments = scan(f.read())
    for literal in literals:
        value = literal.value
        if not ASSET_NAME.search(value):
            continue
        where = f"{display}:{literal.line}"
        annotation = annotation_for(comments, literal.line)
        if annotation and annotation.split()[0] == "ignore":
            continue
        if ASSET_NAME.fullmatch(value):
            named = ANNOTATED_PATTERN.search(annotation or "")
            if not named:
                yield Finding(
                    where,
                    f'a name pieced together at run time ("...{value}") needs its pattern in '
                    'the comment: assets: "Name_%d.png" %d=FIRST..LAST',
                )
                continue
            value = named.group(1) or named.group(2)
        plain = value.replace("%%", "")
        if not ANY_CONVERSION.search(plain):
            yield where, value, None
            continue
        others = [c for c in ANY_CONVERSION.findall(plain) if not NUMBER_CONVERSION.fullmatch(c)]
        if others:
            yield Finding(
                where, f'pattern "{value}" uses {others[0]}; only %d numbers can be checked'
            )
            continue
        try:
            for name in expand(value, annotation):
                yield where, name, value
        except ValueError as e:
            yield Finding(where, str(e))


def source_files(root, dirs):
    for folder in dirs:
        base = os.path.join(root, folder)
        for directory, subdirs, files in os.walk(base):
            subdirs.sort()
            for name in sorted(files):
                if os.path.splitext(name)[1] in SOURCE_EXTENSIONS:
                    path = os.path.join(directory, name)
                    yield path, os.path.relpath(path, root)


def check(root, asset_dir, dirs=SOURCE_DIRS):
    """Returns (number of names checked, [Finding]) for the missing names and bad patterns."""
    present = set(os.listdir(asset_dir)) if os.path.isdir(asset_dir) else set()
    findings, checked = [], 0
    for path, display in source_files(root, dirs):
        for item in names_in_file(path, display):
            if isinstance(item, Finding):
                findings.append(item)
                continue
            where, name, pattern = item
            checked += 1
            if name not in present:
                source = f' (from "{pattern}")' if pattern else ""
                findings.append(Finding(where, f'missing asset "{name}"{source}'))
    return checked, findings


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--root", required=True, help="the repository root")
    parser.add_argument("--assets", required=True, help="the built asset folder")
    parser.add_argument(
        "--dirs", nargs="+", default=list(SOURCE_DIRS), help="folders of the root to read"
    )
    args = parser.parse_args(argv)
    if not os.path.isdir(args.assets):
        print(f"error: no asset folder {args.assets}; build the 'assets' target first")
        return 1
    checked, findings = check(args.root, args.assets, args.dirs)
    for finding in findings:
        print(finding)
    print(f"asset names: {checked} checked, {len(findings)} problem(s)")
    return 1 if findings else 0


if __name__ == "__main__":
    sys.exit(main())
