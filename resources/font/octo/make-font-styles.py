#!/usr/bin/env python3
"""Writes core/FontStyles.cpp from fonts.json (Octo's font styles, MIT): python3 make-font-styles.py"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", "..", ".."))
styles = json.load(open(os.path.join(HERE, "fonts.json")))


def rows(values, per_line=20):
    lines = []
    for i in range(0, len(values), per_line):
        lines.append("         " + ", ".join("0x%02X" % v for v in values[i:i + per_line]) + ",")
    return "\n".join(lines)


out = ["// Generated from resources/font/octo/fonts.json (Octo's font styles, MIT) by",
       "// resources/font/octo/make-font-styles.py; do not edit.",
       '#include "core/FontStyles.h"', "", "namespace {", "",
       "const FontStyle styles[] = {"]
for name in sorted(styles):
    small, big = styles[name]["small"], styles[name]["big"]
    assert len(small) == 80 and len(big) == 160, name
    out.append('    {"%s",\n        {\n%s\n        },\n        {\n%s\n        }},' % (name, rows(small), rows(big)))
out += ["};", "", "} // namespace", "",
        "const FontStyle* findFontStyle(const std::string& name)", "{",
        "    for (const FontStyle& style : styles)",
        "        if (name == style.name)",
        "            return &style;",
        "    return nullptr;", "}", "",
        "std::vector<std::string> fontStyleNames()", "{",
        "    std::vector<std::string> names;",
        "    for (const FontStyle& style : styles)",
        "        names.push_back(style.name);",
        "    return names;", "}", ""]
open(os.path.join(ROOT, "core", "FontStyles.cpp"), "w").write("\n".join(out))
