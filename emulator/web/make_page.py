#!/usr/bin/python3
"""Puts the page together in one folder that opens from file://, where a page may fetch
nothing: the module with its WebAssembly inside, the page's own files, its scripts joined into
page.js, the two faces inside fonts.css, and data.js with the bundled scenarios and the faces' ascents. The same inputs give
the same bytes.

    make_page.py OUT_DIR MODULE_JS PAGE_DIR SCENARIO... --licence FILE

Font 0 is DejaVu Sans (fonts-dejavu-core), cut down to printable ASCII, which is every
character the plug-in draws; font 1 is Dancing Script (fonts-dancingscript), whole and
unchanged, as its licence reserves its name for the font as it is. Runs on Debian's python3,
whose fontTools (package fonttools) and brotli (python3-brotli) make the WOFF2.
"""

import base64
import io
import json
import logging
import os
import shutil
import sys
import tempfile

from fontTools import subset
from fontTools.ttLib import TTFont

SANS = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
SCRIPT = "/usr/share/fonts/opentype/dancingscript/DancingScript-Regular.otf"
FONT_LICENCES = [
    ("DejaVu Sans", "/usr/share/doc/fonts-dejavu-core/copyright"),
    ("Dancing Script", "/usr/share/doc/fonts-dancingscript/copyright"),
]
PAGE_FILES = ["index.html", "page.css"]
# The page's script, by job, joined in this order into page.js, one function around them all: a
# browser loads no ES module from file://, so the files share that function's scope instead. A
# file's statements run as the page loads, in this order; its functions may call any file's.
PAGE_SCRIPTS = ["limits.js", "screen.js", "panel.js", "keys.js", "trace.js", "module.js",
                "session.js", "work.js", "debugger.js", "marks.js", "find.js", "link.js",
                "face.js"]


def sans_woff2():
    # the subsetter drops a table of the font editor's it doesn't know, and says so
    logging.getLogger("fontTools.subset").setLevel(logging.ERROR)
    options = subset.Options()
    options.flavor = "woff2"
    options.hinting = False
    options.recalc_timestamp = False
    font = TTFont(SANS, recalcTimestamp=False)  # the same bytes on every build
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=range(0x20, 0x7F))
    subsetter.subset(font)
    out = io.BytesIO()
    subset.save_font(font, out, options)
    return out.getvalue()


def ascent(font_bytes):
    """The face's ascent as a fraction of its em, from its hhea table, as cairo takes it."""
    font = TTFont(io.BytesIO(font_bytes))
    return font["hhea"].ascent / font["head"].unitsPerEm


def data_url(mime, font_bytes):
    return "data:%s;base64,%s" % (mime, base64.b64encode(font_bytes).decode("ascii"))


def joined_script(page_dir):
    """The page's scripts as one: page.js."""
    out = ["// The page: the module's session on a canvas, the keyboard and the on-screen keypad as\n"
           "// the game's keys, the frame's calls and the world beside it, replays and downloads, and\n"
           "// a debugger's verbs. Joined by make_page.py from emulator/web/page/: %s.\n"
           "'use strict';\n\n(() => {\n" % ", ".join(PAGE_SCRIPTS)]
    for name in PAGE_SCRIPTS:
        with open(os.path.join(page_dir, name), encoding="utf-8") as f:
            out.append("\n// ==== %s\n\n%s" % (name, f.read()))
    out.append("})();\n")
    return "".join(out)


def main(argv):
    if len(argv) < 5 or "--licence" not in argv:
        sys.exit("usage: make_page.py OUT_DIR MODULE_JS PAGE_DIR SCENARIO... --licence FILE")
    at = argv.index("--licence")
    licence = argv[at + 1]
    out_dir, module, page_dir, *scenarios = argv[1:at]

    sans = sans_woff2()
    with open(SCRIPT, "rb") as f:
        script = f.read()

    os.makedirs(os.path.dirname(os.path.abspath(out_dir)), exist_ok=True)
    stage = tempfile.mkdtemp(prefix=".web-", dir=os.path.dirname(os.path.abspath(out_dir)))
    try:
        for name in PAGE_FILES:
            shutil.copyfile(os.path.join(page_dir, name), os.path.join(stage, name))
        with open(os.path.join(stage, "page.js"), "w") as f:
            f.write(joined_script(page_dir))
        shutil.copyfile(module, os.path.join(stage, "retinue.js"))

        with open(os.path.join(stage, "fonts.css"), "w") as f:
            f.write("/* The faces the game screen draws in: DejaVu Sans, its printable ASCII, and\n"
                    "   Dancing Script; their licences are in LICENSE-fonts.txt. */\n")
            f.write('@font-face { font-family: "retinue sans"; src: url(%s) format("woff2"); }\n'
                    % data_url("font/woff2", sans))
            f.write('@font-face { font-family: "retinue script"; src: url(%s) format("opentype"); }\n'
                    % data_url("font/otf", script))

        bundled = {}
        for path in scenarios:
            with open(path, encoding="utf-8") as f:
                bundled[os.path.basename(path)] = f.read()
        data = {
            "scenarios": dict(sorted(bundled.items())),
            "ascent": {"sans": ascent(sans), "script": ascent(script)},
        }
        with open(os.path.join(stage, "data.js"), "w") as f:
            f.write("// The scenarios bundled with the page, and each face's ascent as a fraction\n"
                    "// of its em. Made by make_page.py.\n")
            f.write("window.retinueData = %s;\n" % json.dumps(data, indent=1, sort_keys=True))

        with open(os.path.join(stage, "LICENSE-fonts.txt"), "w") as f:
            for name, path in FONT_LICENCES:
                f.write("==== %s, as the page carries it (fonts.css)\n\n" % name)
                with open(path, encoding="utf-8") as src:
                    f.write(src.read())
                f.write("\n")
        shutil.copyfile(licence, os.path.join(stage, "LICENSE.txt"))

        for name in os.listdir(stage):
            os.chmod(os.path.join(stage, name), 0o644)
        os.chmod(stage, 0o755)
        if os.path.isdir(out_dir):
            shutil.rmtree(out_dir)
        os.rename(stage, out_dir)
    finally:
        if os.path.isdir(stage):
            shutil.rmtree(stage)


if __name__ == "__main__":
    main(sys.argv)
