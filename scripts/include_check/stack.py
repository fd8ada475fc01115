"""The include check of a tree that names its own stack in a file "include-stack" (app/, lib/).

Each line of that file is "FOLDER: NAME ...": a folder of the tree (. for the files at its
top) and the folders it may include from, besides its own; a NAME ending in .h is one header
it may include. What a folder may include, the folders it names may include too. A folder's
subfolders belong to it unless they have a line of their own. A file whose folder has no line
fails: it has no place in the stack.

Within one folder the modules form no circle: a module is a header and the source of the same
name, with its private header (the name with "Private" or "Internal" after it); a source
without a header of its name is a module of its own (nothing includes it). A line
"circle: MODULE ..." names a circle that was there before the check: that one circle, as it
stands, passes; one module more or a new circle fails.
"""

import os
import re
import sys

STACK_FILE = "include-stack"
EXPECTED_FILE = "expected-faults"
SOURCES = (".h", ".cpp")
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def read_stack(root):
    """The folders with what each may include, closed over what those may include."""
    direct = {}
    known = []
    headers = {}
    with open(os.path.join(root, STACK_FILE), encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            folder, _, below = line.partition(":")
            if folder.strip() == "circle":
                known.append(sorted(below.split()))
                continue
            names = below.split()
            direct[folder.strip()] = {n for n in names if not n.endswith(".h")}
            headers[folder.strip()] = {n for n in names if n.endswith(".h")}
    closed = {}

    def reach(folder, seen=()):
        if folder in closed:
            return closed[folder]
        if folder in seen:
            raise ValueError(f"{STACK_FILE}: {folder} reaches itself")
        out = set()
        for low in direct.get(folder, ()):
            if low not in direct:
                raise ValueError(f"{STACK_FILE}: {folder} names {low}, which has no line")
            out |= {low} | reach(low, seen + (folder,))
        closed[folder] = out
        return out

    for folder in direct:
        reach(folder)
    return closed, headers, known


def sources(root):
    for folder, dirs, files in os.walk(root):
        dirs.sort()
        for name in sorted(files):
            if name.endswith(SOURCES):
                rel = os.path.relpath(os.path.join(folder, name), root)
                yield rel.replace(os.sep, "/")


def folder_of(rel, layers):
    """The stack's folder holding a path: the longest that contains it."""
    parts = rel.split("/")[:-1]
    for n in range(len(parts), 0, -1):
        candidate = "/".join(parts[:n])
        if candidate in layers:
            return candidate
    return "." if not parts and "." in layers else None


def module_of(rel, files):
    stem, _ = os.path.splitext(rel)
    for suffix in ("Private", "Internal"):
        if stem.endswith(suffix) and f"{stem[: -len(suffix)]}.h" in files:
            return stem[: -len(suffix)]
    return stem if rel.endswith(".h") or f"{stem}.h" in files else rel


class Resolver:
    """Finds an included file as the compiler does: beside the including file, from the root,
    then in any folder of the tree (each is an include directory of its library)."""

    def __init__(self, root, files):
        self.root = root
        self.files = files
        self.by_name = {}
        for rel in files:
            self.by_name.setdefault(os.path.basename(rel), []).append(rel)

    def __call__(self, rel, name):
        here = os.path.dirname(rel)
        for base in (here, ""):
            candidate = os.path.normpath(os.path.join(base, name)).replace(os.sep, "/")
            if candidate in self.files:
                return candidate
        if "/" not in name and len(self.by_name.get(name, [])) == 1:
            return self.by_name[name][0]
        return None


def circles(edges):
    """The strongly connected groups of more than one module, each sorted (Tarjan)."""
    index, low, stack, on, out = {}, {}, [], set(), []

    def visit(v):
        index[v] = low[v] = len(index)
        stack.append(v)
        on.add(v)
        for w in sorted(edges.get(v, ())):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                out.append(sorted(group))

    for v in sorted(edges):
        if v not in index:
            visit(v)
    return sorted(out)


def check(root):
    """The faults of the tree, one line each, and the number of includes read."""
    layers, allowed_headers, known = read_stack(root)
    files = set(sources(root))
    resolve = Resolver(root, files)
    faults = []
    edges = {}
    count = 0
    for rel in sorted(files):
        own = folder_of(rel, layers)
        if own is None:
            faults.append(f"{rel}: its folder has no line in {STACK_FILE}")
            continue
        with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                count += 1
                target = resolve(rel, m.group(1))
                if target is None:
                    continue
                theirs = folder_of(target, layers)
                if (
                    theirs != own
                    and theirs not in layers[own]
                    and target not in allowed_headers[own]
                ):
                    faults.append(
                        f"{rel}:{number}: includes {target} ({theirs or 'no folder'}), which"
                        f" {own} may not include"
                    )
                if os.path.dirname(target) == os.path.dirname(rel):
                    a, b = module_of(rel, files), module_of(target, files)
                    if a != b:
                        edges.setdefault(a, set()).add(b)
    for group in circles(edges):
        if group not in known:
            faults.append(f"circle: {' -> '.join(group)}")
    return faults, count


def self_test(fixture):
    """The fixture's faults must be exactly those it lists."""
    with open(os.path.join(fixture, EXPECTED_FILE), encoding="utf-8") as f:
        expected = [line.rstrip("\n") for line in f if line.strip()]
    found, _ = check(fixture)
    failures = [f"not caught: {line}" for line in expected if line not in found]
    failures += [f"not expected: {line}" for line in found if line not in expected]
    return failures


def main(root, self_testing):
    if self_testing:
        failures = self_test(root)
        for line in failures:
            print(f"check-includes --self-test: {line}", file=sys.stderr)
        if not failures:
            print("check-includes --self-test: every planted fault was caught")
        return 1 if failures else 0
    faults, count = check(root)
    for line in faults:
        print(line, file=sys.stderr)
    if faults:
        print(f"check-includes: {len(faults)} faults in the includes", file=sys.stderr)
        return 1
    print(f"check-includes: {count} includes, no circle but those listed, the stack holds")
    return 0

