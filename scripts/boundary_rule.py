#!/usr/bin/env python3
"""Where Qt calls the program, the call runs inside ui::Guarded (platform/ui/ui_Boundary.h).

  python3 scripts/boundary_rule.py check [ROOT]    lists every place that bypasses it; fails when there is one
  python3 scripts/boundary_rule.py rewrite [ROOT]  turns them into the guarded forms, adding the include

The places: connect( and QObject::connect( (to ui::Connect), QTimer::singleShot( (to ui::SingleShot),
QMetaObject::invokeMethod( (to ui::InvokeMethod), and the body of each eventFilter override (run
inside ui::GuardedEvent). A connect that must stay Qt's own says why on its line with
"// unguarded: <why>".
"""
import os
import re
import sys

# The libraries that link platform/ui; tests, benchmarks and the browser plugin (which links Qt
# alone) are not scanned.
FOLDERS = [
    "platform/ui", "platform/report", "core", "shell", "parties", "catalogue", "billing", "inventory",
    "tasks_comms", "customers", "senddialogs", "custbills", "contracts", "reporting", "monitoring",
    "commsconsole", "billing_documents", "reports", "services", "app",
]
SKIP_DIRS = {"tests"}
# The helper itself calls Qt's forms.
HELPER = "platform/ui/ui_Boundary.h"
SKIP_FILES = {HELPER}
INCLUDE = '#include "platform/ui/ui_Boundary.h"'
MARKER = "// unguarded:"

CALLS = [
    (re.compile(r"(?<![\w:.>])(?:QObject::)?connect\("), "ui::Connect(", "connect( outside ui::Connect"),
    (re.compile(r"\bQTimer::singleShot\("), "ui::SingleShot(", "QTimer::singleShot( outside ui::SingleShot"),
    (re.compile(r"\bQMetaObject::invokeMethod\("), "ui::InvokeMethod(", "QMetaObject::invokeMethod( outside ui::InvokeMethod"),
]
FILTER = re.compile(
    r"\bbool\s+(?:\w+::)*eventFilter\(\s*QObject\s*\*\s*(\w*)\s*,\s*QEvent\s*\*\s*(\w+)\s*\)\s*(?:const\s*)?(?:override\s*)?\{")
GUARDED_BODY = re.compile(r"\s*return\s+ui::GuardedEvent\(")


def source_files(root):
    for folder in FOLDERS:
        top = os.path.join(root, folder)
        for dirpath, dirnames, filenames in os.walk(top):
            rel_dir = os.path.relpath(dirpath, root)
            dirnames[:] = sorted(d for d in dirnames
                                 if d not in SKIP_DIRS and not os.path.exists(os.path.join(dirpath, d, "CMakeLists.txt")))
            for name in sorted(filenames):
                if name.endswith((".cpp", ".h")):
                    rel = os.path.normpath(os.path.join(rel_dir, name))
                    if rel not in SKIP_FILES:
                        yield rel


def code_mask(text):
    """The text with comments, string and character literals blanked (newlines kept)."""
    out = list(text)
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
        elif c == 'R' and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == '_')):
            m = re.match(r'R"([^(\s]*)\(', text[i:])
            if not m:
                i += 1
                continue
            end = text.find(")" + m.group(1) + '"', i)
            j = n if end < 0 else end + len(m.group(1)) + 2
        elif c in "\"'":
            if c == "'" and i > 0 and text[i - 1].isalnum():  # digit separator 1'000
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            j = min(j + 1, n)
        else:
            i += 1
            continue
        for k in range(i, j):
            if out[k] != "\n":
                out[k] = " "
        i = j
    return "".join(out)


def matching_brace(mask, open_at):
    depth = 0
    for i in range(open_at, len(mask)):
        if mask[i] == "{":
            depth += 1
        elif mask[i] == "}":
            depth -= 1
            if depth == 0:
                return i
    return -1


def unguarded_calls(text, mask):
    """(offset, description, pattern index) of each call that bypasses the helper."""
    found = []
    lines = text.split("\n")
    starts = [0]
    for line in lines[:-1]:
        starts.append(starts[-1] + len(line) + 1)
    for idx, (pattern, _, what) in enumerate(CALLS):
        for m in pattern.finditer(mask):
            line_no = text.count("\n", 0, m.start())
            if MARKER in lines[line_no]:
                continue
            found.append((m.start(), what, idx))
    return sorted(found)


def unguarded_filters(mask):
    """(offset of the definition, offset of its opening brace, event parameter) of unguarded bodies."""
    found = []
    for m in FILTER.finditer(mask):
        brace = m.end() - 1
        if not GUARDED_BODY.match(mask, brace + 1):
            found.append((m.start(), brace, m.group(2)))
    return found


def line_of(text, offset):
    return text.count("\n", 0, offset) + 1


def check(root):
    problems = []
    for rel in source_files(root):
        with open(os.path.join(root, rel), encoding="utf-8") as f:
            text = f.read()
        mask = code_mask(text)
        for offset, what, _ in unguarded_calls(text, mask):
            problems.append(f"{rel}:{line_of(text, offset)}: {what}")
        for offset, _, _ in unguarded_filters(mask):
            problems.append(f"{rel}:{line_of(text, offset)}: eventFilter body outside ui::GuardedEvent")
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} place(s) where Qt would call the program outside ui::Guarded "
              f"(python3 scripts/boundary_rule.py rewrite turns them)")
        return 1
    print("boundary rule: every connect, timer, queued call and event filter goes through ui::Guarded")
    return 0


def wrap_filter(text, mask, brace, event):
    close = matching_brace(mask, brace)
    if close < 0:
        raise ValueError("unbalanced eventFilter body")
    line_start = text.rfind("\n", 0, brace) + 1
    indent = re.match(r"[ \t]*", text[line_start:brace]).group(0)
    inner = indent + "    "
    body = text[brace + 1:close]
    # The body's lines move one level in; a body on the brace's own line starts a line of its own.
    body_lines = body.split("\n") if body.strip() else []
    while body_lines and not body_lines[0].strip():
        body_lines.pop(0)
    while body_lines and not body_lines[-1].strip():
        body_lines.pop()
    moved = "\n".join(("    " + l) if l.strip() else "" for l in body_lines)
    new_body = (f"{{\n{inner}return ui::GuardedEvent({event}, [&]() -> bool {{\n{moved}\n{inner}}});\n{indent}}}")
    return text[:brace] + new_body + text[close + 1:]


def add_include(text, include):
    """The helper's include after the last quoted include at the top of the file."""
    if include in text:
        return text
    lines = text.split("\n")
    mask_lines = code_mask(text).split("\n")
    last_quoted = last_any = -1
    for i, (line, ml) in enumerate(zip(lines, mask_lines)):
        s = line.strip()
        if s.startswith("#include"):
            if s.endswith('.moc"') or "moc_" in s:
                break
            last_any = i
            if '"' in s:
                last_quoted = i
        elif s.startswith("#") or not ml.strip():
            continue
        else:
            break
    at = last_quoted if last_quoted >= 0 else last_any
    if at < 0:
        at = next((i for i, l in enumerate(lines) if l.strip() == "#pragma once"), -1)
    lines.insert(at + 1, include)
    return "\n".join(lines)


def realign(text, mask, start, open_end, delta):
    """Moves the call's continuation lines that were aligned to its arguments by delta columns."""
    depth, close = 0, -1
    for i in range(open_end - 1, len(mask)):
        if mask[i] == "(":
            depth += 1
        elif mask[i] == ")":
            depth -= 1
            if depth == 0:
                close = i
                break
    if close < 0 or delta == 0 or 'R"' in text[start:close]:
        return text
    column = open_end - (text.rfind("\n", 0, start) + 1)
    # Only a call whose next line starts under its first argument was aligned.
    following = [l for l in text[open_end:close].split("\n")[1:] if l.strip()]
    if not following or len(following[0]) - len(following[0].lstrip(" ")) != column:
        return text
    out, i = [], open_end
    out.append(text[:open_end])
    while True:
        nl = text.find("\n", i, close)
        if nl < 0:
            out.append(text[i:])
            break
        out.append(text[i:nl + 1])
        line_end = text.find("\n", nl + 1)
        line = text[nl + 1:line_end if line_end >= 0 else len(text)]
        indent = len(line) - len(line.lstrip(" "))
        if line.strip() and indent >= column:
            out.append(" " * (indent + delta))
            i = nl + 1 + indent
        else:
            i = nl + 1
    return "".join(out)


def rewrite(root):
    changed = 0
    for rel in source_files(root):
        path = os.path.join(root, rel)
        with open(path, encoding="utf-8") as f:
            text = f.read()
        original = text
        # Event filters first, last one first, so that earlier offsets stay valid.
        for _, brace, event in reversed(unguarded_filters(code_mask(text))):
            text = wrap_filter(text, code_mask(text), brace, event)
        mask = code_mask(text)
        for offset, _, idx in reversed(unguarded_calls(text, mask)):
            m = CALLS[idx][0].match(text, offset)
            text = realign(text, mask, offset, m.end(), len(CALLS[idx][1]) - (m.end() - offset))
            text = text[:offset] + CALLS[idx][1] + text[m.end():]
            mask = mask[:offset] + CALLS[idx][1] + mask[m.end():]
        if text != original:
            # A file of the helper's own folder names it bare.
            own = os.path.dirname(rel) == os.path.dirname(HELPER)
            text = add_include(text, '#include "ui_Boundary.h"' if own else INCLUDE)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
            changed += 1
            print(f"rewritten: {rel}")
    print(f"{changed} file(s) rewritten; re-run clang-format on them if the lines grew too long")
    return 0


def main(argv):
    if len(argv) < 2 or argv[1] not in ("check", "rewrite"):
        print(__doc__)
        return 2
    root = argv[2] if len(argv) > 2 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    return check(root) if argv[1] == "check" else rewrite(root)


if __name__ == "__main__":
    sys.exit(main(sys.argv))
