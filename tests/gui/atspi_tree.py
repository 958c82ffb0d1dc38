# Reads the program's two windows over AT-SPI, as a screen reader does, and prints:
#   island-text: <every text of the island's document, joined>
#   panel-controls: <how many controls the panel exposes>
#   unnamed: <role> (one line per panel control without a name)
import sys

import pyatspi

CONTROLS = {
    "push button", "toggle button", "check box", "radio button", "combo box", "slider",
    "spin button", "entry", "link", "menu item",
}


def walk(acc, depth=0):
    yield acc
    if depth > 60:
        return
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is not None:
            yield from walk(child, depth + 1)


def text_of(acc):
    try:
        t = acc.queryText()
        return t.getText(0, t.characterCount).replace("\ufffc", "").strip()
    except NotImplementedError:
        return ""


def frames():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is None or app.name != "tidewell":
            continue
        for j in range(app.childCount):
            yield app.getChildAtIndex(j)


def main():
    island, panel = None, None
    for frame in frames():
        if frame.name == "TWL Widget":
            island = frame
        elif frame.name in ("TWL 控制台", "TWL Console"):
            panel = frame
    if island is not None:
        texts = [text_of(a) for a in walk(island)]
        print("island-text: " + " | ".join(t for t in texts if t))
    if panel is not None:
        controls = [a for a in walk(panel) if a.getRoleName() in CONTROLS]
        # A combo box's options are menu items named by their own text; count the rest.
        print(f"panel-controls: {len(controls)}")
        for a in controls:
            if not a.name.strip():
                print(f"unnamed: {a.getRoleName()}")
    return 0


sys.exit(main())
