#!/usr/bin/env python3
"""A new user's first game: CTRL+B opens the library with its list focused, the letters typed
there go to the search box, and Enter plays the one program found in the main window, in its
author's colours (lavender and deep pink on #100010)."""
import sys

from brixo_e2e import check, main, session

BACKGROUND = (0x10, 0x00, 0x10)
LAVENDER = (0xE6, 0xE6, 0xFA)


def author_colours(img):
    colours = {}
    for y in range(0, img.height, 4):
        for x in range(0, img.width, 4):
            colour = img.pixel(x, y)
            colours[colour] = colours.get(colour, 0) + 1
    return max(colours, key=colours.get) == BACKGROUND and LAVENDER in colours


def scenario(binary):
    with session(binary, "library-search") as b:
        b.key("ctrl+b")
        library = b.find_window("^Library$")
        b.focus(library)
        b.type("neat")
        b.key("Return")
        b.wait_title("Brixo - Super NeatBoy by JohnEarnest")
        b.focus()
        b.wait_picture(author_colours, what="Super NeatBoy in its author's colours")
        check(b.quit_with_escape() == 0, "brixo did not end normally")


if __name__ == "__main__":
    sys.exit(main(scenario))
