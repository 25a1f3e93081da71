#!/usr/bin/env python3
"""What a screen reader sees of a running program, through the accessibility bus (AT-SPI).

  accessibility_probe.py tree APP
      Every object of the application's windows, one a line, indented by depth:
      role|name|description|states (states: the ones a reader speaks of, comma-separated).
  accessibility_probe.py watch APP SECONDS
      The events the application sends for SECONDS, one a line, each with its time from the
      start: seconds|event|role|name|description.
  accessibility_probe.py press APP ROLE NAME
      The first object with that role and name does its first action, as a reader's "press".
"""
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402

SPOKEN_STATES = [
    ("focused", Atspi.StateType.FOCUSED),
    ("focusable", Atspi.StateType.FOCUSABLE),
    ("enabled", Atspi.StateType.ENABLED),
    ("checked", Atspi.StateType.CHECKED),
    ("selected", Atspi.StateType.SELECTED),
    ("showing", Atspi.StateType.SHOWING),
    ("editable", Atspi.StateType.EDITABLE),
]


def application(name, seconds=20):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            if app is not None and app.get_name() == name:
                return app
        time.sleep(0.2)
    sys.exit(f"no application {name} on the accessibility bus")


def text_of(value):
    return (value or "").replace("\n", " ").replace("|", "/")


def line(node):
    states = node.get_state_set()
    spoken = [word for word, state in SPOKEN_STATES if states.contains(state)]
    return "|".join([node.get_role_name(), text_of(node.get_name()),
                     text_of(node.get_description()), ",".join(spoken)])


def walk(node, depth, visit):
    visit(node, depth)
    for i in range(node.get_child_count()):
        child = node.get_child_at_index(i)
        if child is not None:
            walk(child, depth + 1, visit)


def tree(app_name):
    app = application(app_name)
    walk(app, 0, lambda node, depth: print("  " * depth + line(node)))


def watch(app_name, seconds):
    app = application(app_name)
    pid = app.get_process_id()
    start = time.monotonic()
    loop = GLib.MainLoop()

    def heard(event):
        source = event.source
        try:
            if source is None or source.get_process_id() != pid:
                return
            print(f"{time.monotonic() - start:.1f}|{event.type}|{source.get_role_name()}|"
                  f"{text_of(source.get_name())}|{text_of(source.get_description())}", flush=True)
        except GLib.Error:
            pass

    listener = Atspi.EventListener.new(heard)
    for kind in ("object:property-change:accessible-name",
                 "object:property-change:accessible-description",
                 "object:state-changed:showing", "object:state-changed:enabled",
                 "object:state-changed:sensitive", "window:create", "window:activate",
                 "object:announcement"):
        listener.register(kind)
    print("listening", flush=True)
    GLib.timeout_add(int(seconds * 1000), loop.quit)
    loop.run()


def press(app_name, role, name):
    found = []

    def visit(node, _depth):
        if not found and node.get_role_name() == role and node.get_name() == name:
            found.append(node)

    walk(application(app_name), 0, visit)
    if not found:
        sys.exit(f"no {role} named {name}")
    action = found[0].get_action_iface()
    if action is None or action.get_n_actions() == 0:
        sys.exit(f"the {role} named {name} offers no action")
    action.do_action(0)


def main():
    Atspi.init()
    # Every question goes to the program: what it reads now, not what it read before.
    Atspi.set_main_context(GLib.MainContext.default())
    command = sys.argv[1]
    if command == "tree":
        tree(sys.argv[2])
    elif command == "watch":
        watch(sys.argv[2], float(sys.argv[3]))
    elif command == "press":
        press(sys.argv[2], sys.argv[3], sys.argv[4])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
