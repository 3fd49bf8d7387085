#!/usr/bin/env python3
"""Checks the editor files against the lesson compiler.

usage: check_editors.py REPO_DIR TESSARIN_LESSONS

- Vim: the ftdetect and syntax files load with `vim -Nu NONE -es` on every
  bundled lesson without an error; every directive that `tessarin-lessons
  reference` names is highlighted as a directive, and an unknown one as an
  error.
- VS Code: the manifest and the grammar are valid JSON, the manifest points
  at the grammar, and the grammar's scopes cover the same directives.
"""
import json
import pathlib
import re
import shutil
import subprocess
import sys
import tempfile

SKIP = 77


def directives(tool):
    text = subprocess.run([tool, "reference"], check=True, capture_output=True, text=True).stdout
    names = re.findall(r"^\| `(@[^ `]+)", text, re.MULTILINE)
    if not names:
        sys.exit("no directives in the reference")
    return names


def sample_line(name):
    """A line that uses the directive as a teacher would write it."""
    return {"@--": "@-- a comment", "@@TEXT": "@@text"}.get(name, name + " 1")


def check_vim(repo, names, faults):
    vim = shutil.which("vim")
    if vim is None:
        return False
    rtp = repo / "editors" / "vim"
    base = [vim, "-Nu", "NONE", "-es", "-c", f"set rtp^={rtp}", "-c", "filetype on", "-c", "syntax on"]
    for lesson in sorted((repo / "lessons").glob("*.lesson")):
        run = subprocess.run(base + ["-c", f"e {lesson}", "-c", 'if &ft !=# "lesson" | cquit | endif',
                                     "-c", "qa!"], capture_output=True, text=True, timeout=60)
        if run.returncode != 0:
            faults.append(f"vim: {lesson.name} does not load cleanly: {run.stdout}{run.stderr}")
    with tempfile.TemporaryDirectory() as tmp:
        sample = pathlib.Path(tmp) / "sample.lesson"
        lines = [sample_line(n) for n in names] + ["@pgae Misspelt"]
        sample.write_text("\n".join(lines) + "\n", encoding="utf-8")
        out = pathlib.Path(tmp) / "groups.txt"
        script = pathlib.Path(tmp) / "groups.vim"
        script.write_text(
            f"e {sample}\n"
            f"redir! > {out}\n"
            "for l in range(1, line('$'))\n"
            "  silent echo synIDattr(synID(l, 1, 1), 'name') synIDattr(synIDtrans(synID(l, 1, 1)), 'name')\n"
            "endfor\n"
            "redir END\n"
            "qa!\n", encoding="utf-8")
        subprocess.run(base + ["-S", str(script)], check=True, timeout=60)
        groups = [l.split() for l in out.read_text().splitlines() if l.strip()]
    expected = {"@--": "lessonComment", "@@TEXT": "lessonAtLine"}
    for name, got in zip(names, groups):
        want = expected.get(name, "lessonDirective")
        if got[0] != want:
            faults.append(f"vim: {name} is highlighted as {got[0]}, not {want}")
    if len(groups) != len(names) + 1 or groups[-1][1] != "Error":
        faults.append(f"vim: an unknown directive is not an error: {groups[-1] if groups else None}")
    return True


def check_vscode(repo, names, faults):
    root = repo / "editors" / "vscode"
    manifest = json.loads((root / "package.json").read_text(encoding="utf-8"))
    grammars = manifest["contributes"]["grammars"]
    grammar_path = root / grammars[0]["path"]
    grammar = json.loads(grammar_path.read_text(encoding="utf-8"))
    if grammar["scopeName"] != grammars[0]["scopeName"]:
        faults.append("vscode: the manifest and the grammar name different scopes")
    json.loads((root / manifest["contributes"]["languages"][0]["configuration"]).read_text())
    repo_rules = grammar["repository"]

    def scope_of(line):
        """The scope the first matching top-level rule gives the line's start."""
        for pattern in grammar["patterns"]:
            rule = repo_rules[pattern["include"].lstrip("#")]
            regex = rule.get("match") or rule.get("begin")
            if regex is None:
                continue
            if re.match(regex, line):
                captures = rule.get("beginCaptures", {}).get("1", {})
                return captures.get("name") or rule.get("name")
        return None

    expected = {"@--": "comment.line.lesson", "@@TEXT": "string.unquoted.lesson"}
    for name in names:
        want = expected.get(name, "keyword.control.directive.lesson")
        got = scope_of(sample_line(name))
        if got != want:
            faults.append(f"vscode: {name} gets scope {got}, not {want}")
    if not (scope_of("@pgae Misspelt") or "").startswith("invalid.illegal"):
        faults.append("vscode: an unknown directive is not invalid.illegal")


def main():
    repo, tool = pathlib.Path(sys.argv[1]), sys.argv[2]
    names = directives(tool)
    faults = []
    check_vscode(repo, names, faults)
    vim_checked = check_vim(repo, names, faults)
    for fault in faults:
        print(fault)
    if faults:
        return 1
    if not vim_checked:
        print("vim is not installed: the grammar was checked, the Vim files were not")
        return SKIP
    print(f"{len(names)} directives: the Vim files and the grammar cover them all")
    return 0


if __name__ == "__main__":
    sys.exit(main())
