#!/usr/bin/env python3
# Plays the bundled sample game in the real player and writes the README's
# picture of it: the menu, the 2D world and the 3D garden side by side, each
# frame read from the player's window as the X server shows it and halved
# (a window of 960 x 540, on xvfb-run's screen of 1920 x 1080, gives frames of
# 480 x 270). The player runs twice in the sample's folder of the build
# (./play.sh builds it): Left and Space open the world, Right and Space the
# garden, as a player presses them. Its progress is kept in a temporary folder,
# never in yours, and its log goes to standard error when it fails.
# Needs an X display and the X library (libX11, which the build's packages
# bring); standard-library Python otherwise.
#   xvfb-run -a -s "-screen 0 1920x1080x24" python3 scripts/readme-picture.py build docs/sample.png
import ctypes, os, signal, struct, subprocess, sys, tempfile, time, zlib

FRAME_WIDTH = 480        # each frame's width in the picture
GAP = 8                  # transparent columns between two frames
TITLE = b'VX Sample'     # the window's title: the sample's "Application Name"

if len(sys.argv) != 3:
    sys.exit('usage: readme-picture.py BUILD_FOLDER OUTPUT.png')
build, output = sys.argv[1], sys.argv[2]
player = os.path.abspath(os.path.join(build, 'vxplayer'))
game = os.path.abspath(os.path.join(build, 'games', 'sample'))
if not os.path.isfile(os.path.join(game, 'data', 'data.pkg')):
    sys.exit('readme-picture.py: no sample game in %s: build it first (./play.sh)' % game)
if not os.environ.get('DISPLAY'):
    sys.exit('readme-picture.py: no X display: run it under xvfb-run')

# --- The X library, through its exported functions ------------------------
x11 = ctypes.CDLL('libX11.so.6')
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XDefaultRootWindow.restype = ctypes.c_ulong
x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
x11.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_char_p)]
x11.XFree.argtypes = [ctypes.c_void_p]
x11.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                           ctypes.POINTER(ctypes.c_ulong), ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                           ctypes.POINTER(ctypes.c_uint)]
x11.XGetGeometry.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong)] + \
    [ctypes.POINTER(ctypes.c_int)] * 2 + [ctypes.POINTER(ctypes.c_uint)] * 4
x11.XGetImage.restype = ctypes.c_void_p
x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                          ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
x11.XGetPixel.restype = ctypes.c_ulong
x11.XGetPixel.argtypes = [ctypes.c_void_p, ctypes.c_int, ctypes.c_int]
x11.XDestroyImage.argtypes = [ctypes.c_void_p]
x11.XKeysymToKeycode.restype = ctypes.c_ubyte
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.c_void_p]
x11.XFlush.argtypes = [ctypes.c_void_p]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
ERROR_HANDLER = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p)
x11.XSetErrorHandler.argtypes = [ERROR_HANDLER]
x11.XSetErrorHandler.restype = ctypes.c_void_p

KEY_PRESS, KEY_RELEASE = 2, 3
KEY_PRESS_MASK, KEY_RELEASE_MASK = 1, 2
Z_PIXMAP, ALL_PLANES = 2, 0xffffffffffffffff
XK_LEFT, XK_RIGHT, XK_SPACE = 0xff51, 0xff53, 0x20


class KeyEvent(ctypes.Structure):
    _fields_ = [('type', ctypes.c_int), ('serial', ctypes.c_ulong), ('send_event', ctypes.c_int),
                ('display', ctypes.c_void_p), ('window', ctypes.c_ulong), ('root', ctypes.c_ulong),
                ('subwindow', ctypes.c_ulong), ('time', ctypes.c_ulong), ('x', ctypes.c_int), ('y', ctypes.c_int),
                ('x_root', ctypes.c_int), ('y_root', ctypes.c_int), ('state', ctypes.c_uint),
                ('keycode', ctypes.c_uint), ('same_screen', ctypes.c_int)]


class Event(ctypes.Union):
    # An X event is 24 longs, whichever kind it is.
    _fields_ = [('key', KeyEvent), ('pad', ctypes.c_long * 24)]


display = x11.XOpenDisplay(None)
if not display:
    sys.exit('readme-picture.py: cannot open the X display %s' % os.environ['DISPLAY'])
root = x11.XDefaultRootWindow(display)
# Windows come and go while SDL sets up OpenGL: errors about vanished ones
# are ignored.
ignore_errors = ERROR_HANDLER(lambda d, e: 0)
x11.XSetErrorHandler(ignore_errors)


def find_window(parent):
    name = ctypes.c_char_p()
    if x11.XFetchName(display, parent, ctypes.byref(name)) and name.value is not None:
        found = name.value == TITLE
        x11.XFree(name)
        if found:
            return parent
    root_back, parent_back = ctypes.c_ulong(), ctypes.c_ulong()
    children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
    if not x11.XQueryTree(display, parent, ctypes.byref(root_back), ctypes.byref(parent_back),
                          ctypes.byref(children), ctypes.byref(count)):
        return 0
    found = 0
    for i in range(count.value):
        found = found or find_window(children[i])
    if children:
        x11.XFree(children)
    return found


def type_key(window, keysym):
    for kind, mask in ((KEY_PRESS, KEY_PRESS_MASK), (KEY_RELEASE, KEY_RELEASE_MASK)):
        event = Event()
        event.key.type, event.key.display, event.key.window, event.key.root = kind, display, window, root
        event.key.keycode = x11.XKeysymToKeycode(display, keysym)
        event.key.same_screen = 1
        x11.XSendEvent(display, window, 0, mask, ctypes.byref(event))
        x11.XFlush(display)
        time.sleep(0.1)


def grab(window):
    # The window's pixels as rows of (r, g, b), from the top.
    x11.XSync(display, 0)
    values = [ctypes.c_ulong()] + [ctypes.c_int(), ctypes.c_int()] + [ctypes.c_uint() for _ in range(4)]
    if not x11.XGetGeometry(display, window, *[ctypes.byref(v) for v in values]):
        sys.exit('readme-picture.py: the player\'s window is gone')
    width, height = values[3].value, values[4].value
    image = x11.XGetImage(display, window, 0, 0, width, height, ALL_PLANES, Z_PIXMAP)
    if not image:
        sys.exit('readme-picture.py: cannot read the window\'s pixels')
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            pixel = x11.XGetPixel(image, x, y)
            row.append(((pixel >> 16) & 0xff, (pixel >> 8) & 0xff, pixel & 0xff))
        rows.append(row)
    x11.XDestroyImage(image)
    return rows


def shrink(rows):
    # Averages blocks of n x n pixels, n making the frame FRAME_WIDTH wide.
    n = max(1, len(rows[0]) // FRAME_WIDTH)
    out = []
    for y in range(0, len(rows) - n + 1, n):
        row = []
        for x in range(0, len(rows[0]) - n + 1, n):
            block = [rows[y + j][x + i] for j in range(n) for i in range(n)]
            row.append(tuple((sum(p[c] for p in block) + len(block) // 2) // len(block) for c in range(3)))
        out.append(row)
    return out


def filtered_size(data):
    # How well a filtered row packs: the smaller its bytes taken as signed,
    # the better.
    return sum(v if v < 128 else 256 - v for v in data)


def write_png(path, frames):
    height = min(len(f) for f in frames)
    width = sum(len(f[0]) for f in frames) + GAP * (len(frames) - 1)
    raw = bytearray()
    previous = bytes(width * 4)
    for y in range(height):
        line = bytearray()
        for i, frame in enumerate(frames):
            if i:
                line += bytes(GAP * 4)
            for r, g, b in frame[y]:
                line += bytes((r, g, b, 255))
        # Each row filtered as it packs best: by its left or its upper
        # neighbours.
        sub = bytes((line[i] - (line[i - 4] if i >= 4 else 0)) & 0xff for i in range(len(line)))
        up = bytes((line[i] - previous[i]) & 0xff for i in range(len(line)))
        raw += b'\x01' + sub if filtered_size(sub) <= filtered_size(up) else b'\x02' + up
        previous = bytes(line)

    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body) & 0xffffffff)
    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(bytes(raw), 9)) + chunk(b'IEND', b'')
    with open(path, 'wb') as f:
        f.write(png)


class Player:
    # The player in the sample's folder, its log in a file of the temporary
    # folder.
    def __init__(self, folder):
        self.log_path = os.path.join(folder, 'log.txt')
        environment = dict(os.environ, XDG_DATA_HOME=folder)
        environment.setdefault('SDL_AUDIODRIVER', 'dummy')
        with open(self.log_path, 'w') as log:
            self.process = subprocess.Popen([player], cwd=game, env=environment, stdout=subprocess.DEVNULL,
                                            stderr=log)

    def log(self):
        with open(self.log_path, errors='replace') as log:
            return log.read()

    def wait_for(self, line, seconds=60):
        deadline = time.time() + seconds
        while time.time() < deadline:
            if line in self.log().splitlines():
                return
            if self.process.poll() is not None:
                break
            time.sleep(0.05)
        self.fail('no log line "%s"' % line)

    def window(self):
        deadline = time.time() + 30
        while time.time() < deadline:
            window = find_window(root)
            if window:
                return window
            time.sleep(0.05)
        self.fail('no window titled %s' % TITLE.decode())

    def fail(self, why):
        sys.stderr.write(self.log())
        self.end()
        sys.exit('readme-picture.py: %s' % why)

    def end(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            self.process.wait(timeout=10)


with tempfile.TemporaryDirectory() as folder:
    frames = []
    # The menu, then the world its Play button opens (Left picks it).
    run = Player(folder)
    run.wait_for('[VxServices] Screen On Enter: Menu')
    window = run.window()
    time.sleep(1.0)
    frames.append(shrink(grab(window)))
    type_key(window, XK_LEFT)
    type_key(window, XK_SPACE)
    run.wait_for('[VxServices] Screen On Enter: HUD')
    time.sleep(1.5)      # the hero lands on the grass
    world = shrink(grab(window))
    run.end()
    # The garden, its crates settled (Right picks its button).
    run = Player(folder)
    run.wait_for('[VxServices] Screen On Enter: Menu')
    window = run.window()
    time.sleep(1.0)
    type_key(window, XK_RIGHT)
    type_key(window, XK_SPACE)
    run.wait_for('[VxServices] Screen On Enter: Garden HUD')
    time.sleep(3.0)
    garden = shrink(grab(window))
    run.end()
    write_png(output, frames + [world, garden])
print('readme-picture.py: wrote %s' % output)
