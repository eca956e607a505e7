# Tells whether the game with process id ARGV[1] shows its spoken table, as
# the accessibility tree has it: "showing", "hidden" or "absent". Only asks;
# it registers for no event, so the game does not take it for a screen
# reader.
import sys

import pyatspi

pid = int(sys.argv[1])


def descendants(node, depth=0):
    if depth > 12:
        return
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is None:
            continue
        yield child
        yield from descendants(child, depth + 1)


for app in pyatspi.Registry.getDesktop(0):
    if app is None or app.get_process_id() != pid:
        continue
    for node in descendants(app):
        if node.getRole() == pyatspi.ROLE_LIST and node.name == 'Playing table':
            print('showing' if node.getState().contains(pyatspi.STATE_SHOWING) else 'hidden')
            sys.exit(0)
    print('absent')
    sys.exit(0)
print('no such application')
sys.exit(1)
