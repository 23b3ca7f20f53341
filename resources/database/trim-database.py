#!/usr/bin/env python3
"""Drops from the database files the prose and links Brixo never reads (descriptions, web
addresses, picture names), so the program embeds only what it looks up. Everything else, the
order of programs that sha1-hashes.json indexes included, stays as the repository has it.
  trim-database.py FILE..."""
import json
import sys

UNUSED = {"description", "urls", "images"}


def trim(value):
    if isinstance(value, dict):
        return {k: trim(v) for k, v in value.items() if k not in UNUSED}
    if isinstance(value, list):
        return [trim(v) for v in value]
    return value


for path in sys.argv[1:]:
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(trim(data), f, indent=2, ensure_ascii=False)
        f.write("\n")
