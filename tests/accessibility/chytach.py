#!/usr/bin/python3
"""A screen reader's walk through the real application, over AT-SPI and nothing else: it finds
controls by the names and roles a reader hears and works them with the reader's Press action and
the keyboard, never with coordinates.

Guest start, Skip, install the first free collection, open it, a task, the helper's menu, Next,
back to the catalogue, the profile (its update link), settings, the sign-in form filled and
submitted with the demo account, and Close. At every screen it writes what a reader hears, in
reading order, and fails on a showing control without a name or a fitting role, a button without
a Press action, a label of bare numbers or one that says again what its neighbour says, a Press
that changes nothing, and any QML warning. In
both it switches full screen on and off with F11: in English from a window, in Ukrainian from a
start in full screen.

Run by chytach.sh, which sets the stage (display, window manager, sound, service, session bus).
"""
import argparse
import json
import os
import re
import subprocess
import sys
import time
from pathlib import Path

import pyatspi

ROOT = Path(__file__).resolve().parents[2]

ROLES_PRESSED = {pyatspi.ROLE_PUSH_BUTTON, pyatspi.ROLE_TOGGLE_BUTTON, pyatspi.ROLE_CHECK_BOX,
                 pyatspi.ROLE_RADIO_BUTTON, pyatspi.ROLE_LINK, pyatspi.ROLE_LIST_ITEM,
                 pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_COMBO_BOX}
ROLES_TYPED = {pyatspi.ROLE_TEXT, pyatspi.ROLE_PASSWORD_TEXT, pyatspi.ROLE_ENTRY}
ROLES_SHOWING_VALUE = {pyatspi.ROLE_PROGRESS_BAR, pyatspi.ROLE_SLIDER, pyatspi.ROLE_SPIN_BUTTON}
ROLES_CONTROL = ROLES_PRESSED | ROLES_TYPED | ROLES_SHOWING_VALUE
ROLES_TEXT = {pyatspi.ROLE_LABEL, pyatspi.ROLE_STATIC}
ACTIONS_PRESS = {"Press", "Toggle"}

XK_F11 = 0xFFC8


class Failure(Exception):
    pass


def texts(language):
    """The interface texts of one language, from the table the application is built with."""
    source = (ROOT / "src/l10n/l10n.cpp").read_text(encoding="utf-8")
    row = re.compile(r'\{"(\w+)",\s*"((?:[^"\\]|\\.)*)",\s*"((?:[^"\\]|\\.)*)"\}')
    column = 1 if language == "en" else 2
    return {m.group(1): m.group(1 + column) for m in row.finditer(source)}


def wait_for(condition, what, seconds=60):
    """The condition's first true value; fails after `seconds`. Reading the tree while the
    application changes it may fail half-way: that counts as not yet."""
    deadline = time.monotonic() + seconds
    while True:
        try:
            value = condition()
        except Exception:  # noqa: BLE001 - a node that went away while read
            value = None
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure("gave up waiting for " + what)
        time.sleep(0.1)


class Node:
    """What a reader learns of one accessible object, read once."""

    def __init__(self, accessible, depth, parent_role=None):
        self.accessible = accessible
        self.depth = depth
        self.parent_role = parent_role
        self.role = accessible.getRole()
        self.role_name = accessible.getRoleName()
        self.name = (accessible.name or "").strip()
        self.description = (accessible.description or "").strip()
        self.states = accessible.getState()
        try:
            action = accessible.queryAction()
            self.actions = [action.getName(i) for i in range(action.nActions)]
        except NotImplementedError:
            self.actions = []

    def checked(self):
        return self.accessible.getState().contains(pyatspi.STATE_CHECKED)

    def heard(self):
        parts = [self.role_name]
        if self.name:
            parts.append('"%s"' % self.name)
        if self.description:
            parts.append("(%s)" % self.description)
        if self.states.contains(pyatspi.STATE_CHECKED):
            parts.append("checked")
        return " ".join(parts)

    def __repr__(self):
        return self.heard()


class Reader:
    def __init__(self, process, log_path, language, report):
        self.process = process
        self.log_path = log_path
        self.log_read = 0
        self.t = texts(language)
        self.report = report
        self.problems = []
        self.app = wait_for(self.find_app, "the application on the accessibility bus", 120)

    def find_app(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            app = desktop.getChildAtIndex(i)
            if app is not None and app.get_process_id() == self.process.pid:
                return app
        return None

    # What shows.
    def showing(self):
        """The showing objects of the application, depth first: the order a reader reads them."""
        self.app.clear_cache()
        found = []

        def walk(accessible, depth, parent_role):
            try:
                node = Node(accessible, depth, parent_role)
                children = [accessible.getChildAtIndex(i) for i in range(accessible.childCount)]
            except Exception:  # noqa: BLE001 - it went away while read: it shows no more
                return
            if depth > 0 and not node.states.contains(pyatspi.STATE_SHOWING):
                return
            found.append(node)
            for child in children:
                if child is not None:
                    walk(child, depth + 1, node.role)

        walk(self.app, 0, None)
        return found

    def find(self, role, name=None, starts=None, description=None, seconds=60):
        """The first showing object of this role and name (or name start, or description part)."""
        def match():
            for node in self.showing():
                if node.role != role:
                    continue
                if name is not None and node.name != name:
                    continue
                if starts is not None and not node.name.startswith(starts):
                    continue
                if description is not None and description not in node.description:
                    continue
                return node
            return None
        return wait_for(match, "%s %r" % (role, name or starts or description), seconds)

    def button(self, name, **kw):
        return self.find(pyatspi.ROLE_PUSH_BUTTON, name, **kw)

    def hidden(self, node):
        """Whether an object found before shows no more (or is gone)."""
        try:
            return not node.accessible.getState().contains(pyatspi.STATE_SHOWING)
        except Exception:  # noqa: BLE001 - destroyed
            return True

    def find_named(self, name):
        return any(node.name == name for node in self.showing())

    # Acting as a reader does.
    def press(self, node, effect, what, seconds=60):
        """The reader's Press on `node`; `effect()` must then come true: a Press that changes
        nothing is a failure."""
        if "Press" not in node.actions:
            raise Failure("no Press action on " + node.heard())
        try:
            node.accessible.queryAction().doAction(node.actions.index("Press"))
        except Exception as error:  # noqa: BLE001 - the answer comes once what the press does is done
            if "Did not receive a reply" not in str(error):
                raise Failure("the Press on %s failed: %s" % (node.heard(), error)) from None
        try:
            return wait_for(effect, what, seconds)
        except Failure as failure:
            raise Failure("Press on %s did nothing: %s" % (node.heard(), failure)) from None

    def type_into(self, field, text):
        field.accessible.queryComponent().grabFocus()
        wait_for(lambda: field.accessible.getState().contains(pyatspi.STATE_FOCUSED), "focus in " + field.heard())
        pyatspi.Registry.generateKeyboardEvent(0, text, pyatspi.KEY_STRING)
        wait_for(lambda: field.accessible.queryText().characterCount == len(text), "the typed text in " + field.heard())

    def key(self, keysym):
        pyatspi.Registry.generateKeyboardEvent(keysym, None, pyatspi.KEY_SYM)

    # Checks at every screen.
    def screen(self, title):
        """Writes what a reader hears on the screen and records what is wrong there."""
        nodes = self.showing()
        self.report.write("\n== %s\n" % title)
        for node in nodes:
            if node.name or node.description:
                self.report.write("  " * min(node.depth, 12) + node.heard() + "\n")
        problems = []
        for node in nodes:
            presses = bool(ACTIONS_PRESS & set(node.actions))
            if presses and node.role not in ROLES_PRESSED:
                problems.append("answers Press but is no button: " + node.heard())
            if node.role in ROLES_CONTROL and not self.named(node):
                problems.append("no name: " + node.heard())
            if node.role in ROLES_PRESSED and "Press" not in node.actions:
                problems.append("no Press action: " + node.heard())
            if node.role in ROLES_TEXT and node.name and not re.search(r"\w", re.sub(r"[\d_]", "", node.name)):
                problems.append("numbers without words: " + node.heard())
        heard = [node for node in nodes if node.name]
        for before, after in zip(heard, heard[1:]):
            if before.name == after.name and ROLES_TEXT & {before.role, after.role}:
                problems.append("read twice: %s, then %s" % (before.heard(), after.heard()))
        self.problems += ["%s: %s" % (title, p) for p in problems]
        self.qml_warnings(title)
        self.report.flush()

    @staticmethod
    def named(node):
        """Whether a reader hears what the control is for. A combo box shows its text in a text
        field of its own, which the box names. Qt 6.4 withholds the name of a password field
        (whatever Accessible.name says): its description, the field's hint, has to tell."""
        if node.parent_role == pyatspi.ROLE_COMBO_BOX and node.role in ROLES_TYPED:
            return True
        return bool(node.name or (node.role == pyatspi.ROLE_PASSWORD_TEXT and node.description))

    def qml_warnings(self, title):
        with open(self.log_path, encoding="utf-8", errors="replace") as log:
            log.seek(self.log_read)
            lines = log.read().splitlines()
            self.log_read = log.tell()
        for line in lines:
            if qml_warning(line) or "AddressSanitizer" in line or "runtime error:" in line:
                self.problems.append("%s: %s" % (title, line))


def qml_warning(line):
    """Whether a line of the application's log (QT_MESSAGE_PATTERN below) is a warning of QML or
    Qt Quick: the rule of tests/support/qml_warnings.cpp."""
    match = re.match(r"(warning|critical|fatal) ([\w.]*): (.*)", line)
    if not match:
        return False
    category, text = match.group(2), match.group(3)
    if category in ("qml", "js") or category.startswith("qt.qml") or category.startswith("qt.quick"):
        return True
    return any(mark in text for mark in (".qml:", "qrc:/", "QML ", "Binding loop", "StackView:", "Cannot open:"))


# The window, as the window manager sees it.
def window_of(pid):
    listing = subprocess.run(["xprop", "-root", "_NET_CLIENT_LIST"], capture_output=True, text=True).stdout
    for window in re.findall(r"0x[0-9a-f]+", listing):
        owner = subprocess.run(["xprop", "-id", window, "_NET_WM_PID"], capture_output=True, text=True).stdout
        if re.search(r"= %d$" % pid, owner.strip()):
            return window
    return None


def geometry(window):
    info = subprocess.run(["xwininfo", "-id", window], capture_output=True, text=True).stdout
    value = lambda label: int(re.search(label + r":\s+(-?\d+)", info).group(1))  # noqa: E731
    full = "_NET_WM_STATE_FULLSCREEN" in subprocess.run(["xprop", "-id", window, "_NET_WM_STATE"],
                                                         capture_output=True, text=True).stdout
    return (value("Absolute upper-left X"), value("Absolute upper-left Y"), value("Width"), value("Height"), full)


def full_screen_and_back(reader, pid, full_screen):
    """F11 twice: a window fills the screen and comes back at its size and place; a start in
    full screen leaves it for a window of the default size and comes back."""
    window = wait_for(lambda: window_of(pid), "the window in the window manager's list")
    screen = subprocess.run(["xwininfo", "-root"], capture_output=True, text=True).stdout
    width, height = (int(re.search(label + r":\s+(\d+)", screen).group(1)) for label in ("Width", "Height"))
    whole = (0, 0, width, height, True)
    if full_screen:
        wait_for(lambda: geometry(window) == whole, "the start in full screen")
        reader.key(XK_F11)
        wait_for(lambda: geometry(window)[2:] == (1366, 768, False), "F11 to leave full screen for a 1366 x 768 window")
        reader.key(XK_F11)
        wait_for(lambda: geometry(window) == whole, "F11 to fill the screen again")
        return
    before = wait_for(lambda: geometry(window), "the window's geometry")
    if before[4]:
        raise Failure("the window started full screen though --windowed: %s" % (before,))
    reader.key(XK_F11)
    wait_for(lambda: geometry(window) == whole, "F11 to fill the screen")
    reader.key(XK_F11)
    wait_for(lambda: geometry(window) == before, "F11 to bring the window back to %s" % (before,))


def walk(reader, args, t):
    """The walk; every step presses and waits for what the press must show."""
    skip = reader.button(t["skip"], seconds=180)
    reader.screen("catalogue under the sign-in dialog")
    reader.press(skip, lambda: reader.hidden(skip), "the sign-in dialog to close")
    reader.screen("catalogue")
    grades = reader.find(pyatspi.ROLE_COMBO_BOX, starts=t["class"] + ": ")
    entries = lambda: [n for n in reader.showing() if n.role == pyatspi.ROLE_MENU_ITEM]  # noqa: E731
    first = reader.press(grades, entries, "the grades' list to open")[0]
    reader.screen("catalogue: the grades' list")
    reader.press(first, lambda: not entries(), "the grades' list to close on a choice")

    full_screen_and_back(reader, reader.process.pid, args.full_screen)

    card = reader.button(None, description=t["notInstalled"])
    name = card.name
    installing = lambda: reader.find(pyatspi.ROLE_PROGRESS_BAR, t["pleaseWait"], seconds=0.1)  # noqa: E731
    bar = reader.press(card, installing, "the download's progress bar")
    if not re.search(r"\d", bar.description):
        raise Failure("the download's progress bar tells no amount: " + bar.heard())
    reader.screen("catalogue, downloading")
    card = reader.button(name, description=t["installed"], seconds=300)

    task = lambda: reader.find(pyatspi.ROLE_PUSH_BUTTON, starts=t["task"] + " ", seconds=0.1)  # noqa: E731
    first_task = reader.press(card, task, "the collection's topics", 180)
    reader.screen("collection: topics and tasks")

    helper = lambda: reader.button(t["helperMenu"], seconds=0.1)  # noqa: E731
    helper_button = reader.press(first_task, helper, "the task screen")
    reader.screen("task")

    menu_next = lambda: [n for n in reader.showing()  # noqa: E731
                         if n.role == pyatspi.ROLE_PUSH_BUTTON and n.name == t["next"]
                         and n.states.contains(pyatspi.STATE_SENSITIVE)]
    next_button = reader.press(helper_button, menu_next, "the helper's menu")[0]
    reader.screen("task: the helper's menu")

    current = lambda: [n.name for n in reader.showing() if t["currentTask"] in n.description]  # noqa: E731
    was = current()
    reader.press(next_button, lambda: current() and current() != was, "the next task")
    reader.screen("the next task")

    back = reader.button(t["back"])
    topics = lambda: reader.find(pyatspi.ROLE_PUSH_BUTTON, starts=t["topic"] + " ", seconds=0.1)  # noqa: E731
    reader.press(back, lambda: not reader.find_named(t["helperMenu"]) and topics(), "the topics again")
    back = reader.button(t["back"])
    profile_button = lambda: reader.button(t["profile"], seconds=0.1)  # noqa: E731
    profile = reader.press(back, lambda: not reader.find_named(t["topic"] + " 1") and profile_button(),
                           "the catalogue again")

    settings = lambda: reader.button(t["settings"], seconds=0.1)  # noqa: E731
    reader.press(profile, settings, "the profile page")
    reader.screen("profile")

    # The progress page: the collection played, its figures in the description, the chart named.
    done = re.compile(re.escape(t["tasksDoneOf"]).replace("%1", r"\d+").replace("%2", r"\d+"))
    collection = lambda: [n for n in reader.showing()  # noqa: E731
                          if n.role == pyatspi.ROLE_RADIO_BUTTON and done.match(n.description)]
    heard = reader.press(reader.button(t["progressPage"]), collection, "the progress page with the collection's figures")[0]
    if heard.name != name or not heard.checked():
        raise Failure("the progress page does not show the collection played as chosen: " + heard.heard())
    reader.find(pyatspi.ROLE_IMAGE, t["lastDays"])
    reader.screen("progress")
    reader.press(reader.button(t["back"]), lambda: settings() and not collection(), "the profile page from progress")

    update = reader.button(t["updateApp"])
    opened = lambda: args.update_link in Path(args.opened).read_text().split()  # noqa: E731
    try:
        reader.press(update, opened, "the update link %s to be opened" % args.update_link)
    except Failure as failure:
        raise Failure("%s; opened instead: %r" % (failure, Path(args.opened).read_text())) from None

    theme_radio = lambda: reader.find(pyatspi.ROLE_RADIO_BUTTON, t["system"], seconds=0.1)  # noqa: E731
    reader.press(settings(), theme_radio, "the settings page")
    reader.screen("settings")
    subtitles = reader.find(pyatspi.ROLE_CHECK_BOX, t["subtitles"])
    was_on = subtitles.checked()
    reader.press(subtitles, lambda: subtitles.checked() != was_on, "the subtitles switch to flip")
    dark = [n for n in reader.showing() if n.role == pyatspi.ROLE_RADIO_BUTTON and not n.checked()][0]
    reader.press(dark, dark.checked, "the theme %r to be chosen" % dark.name)
    reader.screen("settings, changed")

    back = reader.button(t["back"])
    sign_in = lambda: reader.button(t["signin"], seconds=0.1)  # noqa: E731
    reader.press(back, lambda: not reader.find_named(t["subtitles"]) and sign_in(), "the profile page again")
    login = lambda: reader.find(pyatspi.ROLE_TEXT, t["login"], seconds=0.1)  # noqa: E731
    reader.press(sign_in(), login, "the sign-in form")
    reader.screen("sign-in form")
    reader.type_into(login(), args.login)
    reader.type_into(reader.find(pyatspi.ROLE_PASSWORD_TEXT), args.password)
    submit = [n for n in reader.showing() if n.role == pyatspi.ROLE_PUSH_BUTTON and n.name == t["signin"]][-1]
    ok = lambda: reader.button("OK", seconds=0.1)  # noqa: E731
    ok_button = reader.press(submit, ok, "the message that the sign-in succeeded", 120)
    reader.screen("signed in: the message")
    exit_button = lambda: reader.button(t["exit"], seconds=0.1)  # noqa: E731
    reader.press(ok_button, lambda: not reader.find_named("OK") and exit_button(), "the profile of the signed-in child")
    reader.screen("profile, signed in")

    close = reader.button(t["close"])
    reader.press(close, lambda: reader.process.poll() is not None, "the application to close")
    if reader.process.returncode != 0:
        raise Failure("the application closed with %d" % reader.process.returncode)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--app", required=True)
    parser.add_argument("--service", required=True)
    parser.add_argument("--language", choices=["en", "uk"], required=True)
    parser.add_argument("--home", required=True)
    parser.add_argument("--opened", required=True, help="the file the desktop's stand-in handlers write to")
    parser.add_argument("--update-link", required=True)
    parser.add_argument("--full-screen", action="store_true", help="start in full screen rather than in a window")
    parser.add_argument("--login", default="demo@brinzola.local")
    parser.add_argument("--password", default="brinzola-demo")
    args = parser.parse_args()
    t = texts(args.language)

    home = Path(args.home)
    config = home / ".config"
    (config / "brinzola").mkdir(parents=True, exist_ok=True)
    (config / "brinzola/opcii.json").write_text(json.dumps({"opcii_uiMova": args.language}))
    env = dict(os.environ, HOME=str(home), XDG_CONFIG_HOME=str(config), XDG_CACHE_HOME=str(home / ".cache"),
               XDG_DATA_HOME=str(home / ".local/share"), QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
               QT_QPA_PLATFORM="xcb", QT_MESSAGE_PATTERN="%{type} %{category}: %{message}")
    log_path = home / "brinzola.log"
    report = sys.stdout
    report.write("\n######## %s: what a reader hears, screen by screen\n" % args.language)
    with open(log_path, "w") as log:
        window = [] if args.full_screen else ["--windowed", "--size", "1200x700"]
        process = subprocess.Popen([args.app, *window, "--service", args.service],
                                   env=env, cwd=home, stdout=log, stderr=subprocess.STDOUT)
    reader = None
    try:
        reader = Reader(process, log_path, args.language, report)
        walk(reader, args, t)
        reader.qml_warnings("after the walk")
    except Failure as failure:
        if reader:
            reader.problems.append(str(failure))
        else:
            print("chytach: %s" % failure, file=sys.stderr)
            return 1
    finally:
        if process.poll() is None:
            process.terminate()
            try:
                process.wait(60)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
    if reader.problems:
        print("\nchytach (%s): %d problem(s):" % (args.language, len(reader.problems)), file=sys.stderr)
        for problem in reader.problems:
            print("  " + problem, file=sys.stderr)
        print("--- the application's log:\n" + log_path.read_text(errors="replace")[-8000:], file=sys.stderr)
        return 1
    print("chytach (%s): the walk passed" % args.language)
    return 0


if __name__ == "__main__":
    sys.exit(main())
