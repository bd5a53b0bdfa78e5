"""The audio side of a song rendered by Ardour: its input, its place in the session, and
the bit for bit comparison of what Ardour exported with what the renderer made.

  ardour-song.py input SOURCE.wav LEAD CHANNELS OUT_DIR
      OUT_DIR/song.wav: LEAD frames of silence, then SOURCE's first CHANNELS channels as
      32-bit floats; OUT_DIR/channel-N.wav: each channel alone (Ardour keeps one file per
      channel). Prints the song's length in frames.
  ardour-song.py place SESSION_DIR SNAPSHOT FRAMES CHANNEL.wav...
      puts the channel files into the session as one region at sample 0 of the only
      playlist, with the session range 0..FRAMES, region fades off, transport fades off
  ardour-song.py compare ARDOUR.wav INPUT.wav RENDER.wav...
      each render must be the same bits as Ardour's file: a render of one channel equals
      Ardour's left channel and the right is silent (a mono track on the stereo master);
      otherwise every channel equals. And the sound must be the plug-in's: not silent, and
      not the input passed through.
"""

import os
import shutil
import struct
import sys
import xml.etree.ElementTree as ET
from array import array

RATE = 44100
SUPERCLOCK_PER_FRAME = 282240000 // RATE  # Ardour's time unit in its session file


def read_wav(path):
    """(channels, samples interleaved as floats) of a float or 24-bit integer WAV file."""
    data = open(path, "rb").read()
    if data[:4] != b"RIFF" or data[8:12] != b"WAVE":
        sys.exit("%s: not a WAV file" % path)
    pos, fmt, body = 12, None, None
    while pos + 8 <= len(data):
        tag, size = struct.unpack_from("<4sI", data, pos)
        chunk = data[pos + 8:pos + 8 + size]
        if tag == b"fmt ":
            fmt = struct.unpack_from("<HHIIHH", chunk)
            if fmt[0] == 0xFFFE:  # extensible: the sub-format's first word is the format
                fmt = (struct.unpack_from("<H", chunk, 24)[0],) + fmt[1:]
        elif tag == b"data":
            body = chunk
        pos += 8 + size + (size & 1)
    if fmt is None or body is None:
        sys.exit("%s: no format or no data" % path)
    kind, channels, rate, bits = fmt[0], fmt[1], fmt[2], fmt[5]
    if rate != RATE:
        sys.exit("%s: %d Hz, not %d" % (path, rate, RATE))
    if kind == 3 and bits == 32:
        samples = array("f")
        samples.frombytes(body[:len(body) // 4 * 4])
    elif kind == 1 and bits == 24:
        samples = array("f", (int.from_bytes(body[i:i + 3], "little", signed=True) / 8388608.0
                              for i in range(0, len(body) - 2, 3)))
    else:
        sys.exit("%s: format %d with %d bits is not read here" % (path, kind, bits))
    return channels, samples


def write_wav(path, channels, samples):
    body = samples.tobytes()
    header = b"RIFF" + struct.pack("<I", 36 + len(body)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 3, channels, RATE, RATE * 4 * channels,
                                    4 * channels, 32)
    open(path, "wb").write(header + b"data" + struct.pack("<I", len(body)) + body)


def make_input(source, lead, channels, out_dir):
    have, samples = read_wav(source)
    if have < channels:
        sys.exit("%s has %d channels, not %d" % (source, have, channels))
    frames = len(samples) // have
    song = array("f", bytes(4 * lead * channels))
    for i in range(frames):
        song.extend(samples[i * have:i * have + channels])
    write_wav(os.path.join(out_dir, "song.wav"), channels, song)
    for c in range(channels):
        write_wav(os.path.join(out_dir, "channel-%d.wav" % c), 1, song[c::channels])
    print(lead + frames)


def place(session_dir, snapshot, frames, files):
    path = os.path.join(session_dir, snapshot + ".ardour")
    tree = ET.parse(path)
    root = tree.getroot()
    # Ardour keeps a session's own audio in interchange/<the session folder's name>.
    audio_dir = os.path.join(session_dir, "interchange",
                             os.path.basename(os.path.abspath(session_dir)), "audiofiles")
    os.makedirs(audio_dir, exist_ok=True)
    counter = [int(root.get("id-counter"))]

    def new_id():
        counter[0] += 1
        return str(counter[0])

    end = "a%d" % (frames * SUPERCLOCK_PER_FRAME)
    sources = {}
    for c, f in enumerate(files):
        name = "song-%d.wav" % c
        shutil.copy(f, os.path.join(audio_dir, name))
        sources["source-%d" % c] = new_id()
        ET.SubElement(root.find("Sources"), "Source", {
            "name": name, "type": "audio", "flags": "", "id": sources["source-%d" % c],
            "natural-position": "a0", "channel": "0", "origin": "", "gain": "1"})

    def region(parent, whole_file):
        attrs = {"name": "song", "muted": "0", "opaque": "1", "locked": "0",
                 "whole-file": whole_file, "start": "a0", "length": end + "@a0",
                 "position": "a0", "sync-position": "a0", "layering-index": "0",
                 "envelope-active": "0", "default-fade-in": "0", "default-fade-out": "0",
                 "fade-in-active": "0", "fade-out-active": "0", "scale-amplitude": "1",
                 "stretch": "1", "shift": "1", "id": new_id(), "type": "audio",
                 "channels": str(len(files))}
        for key, source in sources.items():
            attrs[key] = source
            attrs["master-" + key] = source
        ET.SubElement(parent, "Region", attrs)

    region(root.find("Regions"), "1")
    playlists = list(root.find("Playlists"))
    if len(playlists) != 1:
        sys.exit("%s: %d playlists, not 1" % (path, len(playlists)))
    region(playlists[0], "0")
    ET.SubElement(root.find("Locations"), "Location", {
        "id": new_id(), "name": "session", "start": "a0", "end": end,
        "flags": "IsSessionRange", "locked": "0", "timestamp": "0"})
    # Fades Ardour would lay over the region's ends and over the transport's start and stop.
    for option in root.find("Config"):
        if option.get("name") in ("use-region-fades", "use-transport-fades"):
            option.set("value", "0")
    root.set("id-counter", str(counter[0] + 1))
    tree.write(path, encoding="UTF-8", xml_declaration=True)


def bits(value):
    return struct.pack("<f", value)


def first_difference(a, b):
    for i, (x, y) in enumerate(zip(a, b)):
        if bits(x) != bits(y):
            return i
    return None


def compare(ardour_path, input_path, renders):
    ardour_channels, ardour = read_wav(ardour_path)
    input_channels, song = read_wav(input_path)
    frames = len(song) // input_channels
    failed = False
    if ardour_channels != 2 or len(ardour) // 2 != frames:
        sys.exit("Ardour's file: %d channels of %d frames, not 2 of %d" %
                 (ardour_channels, len(ardour) // ardour_channels, frames))
    wet = [ardour[c::2] for c in range(input_channels)]
    for c in range(input_channels):
        peak = max(abs(v) for v in wet[c])
        changed = sum(1 for x, y in zip(wet[c], song[c::input_channels]) if x != y)
        print("Ardour channel %d: peak %.4f, %d of %d samples unlike the input" %
              (c, peak, changed, frames))
        if peak < 0.01 or changed < frames // 2:
            print("FAIL: Ardour's channel %d is not the plug-in's sound" % c)
            failed = True
    if input_channels == 1 and any(bits(v) != bits(0.0) for v in ardour[1::2]):
        print("FAIL: the mono track reached the master's right channel")
        failed = True
    for path in renders:
        channels, render = read_wav(path)
        if channels != input_channels or len(render) // channels != frames:
            print("FAIL: %s has %d channels of %d frames" % (path, channels,
                                                             len(render) // channels))
            failed = True
            continue
        for c in range(channels):
            at = first_difference(wet[c], render[c::channels])
            if at is None:
                print("%s channel %d: the same %d samples as Ardour's" % (path, c, frames))
                continue
            count = sum(1 for x, y in zip(wet[c], render[c::channels]) if bits(x) != bits(y))
            print("FAIL: %s channel %d: %d samples differ from Ardour's, the first at %d "
                  "(Ardour %r, render %r)" % (path, c, count, at, wet[c][at],
                                              render[c::channels][at]))
            failed = True
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    command = sys.argv[1] if len(sys.argv) > 1 else ""
    if command == "input" and len(sys.argv) == 6:
        make_input(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), sys.argv[5])
    elif command == "place" and len(sys.argv) >= 6:
        place(sys.argv[2], sys.argv[3], int(sys.argv[4]), sys.argv[5:])
    elif command == "compare" and len(sys.argv) >= 5:
        compare(sys.argv[2], sys.argv[3], sys.argv[4:])
    else:
        sys.exit(__doc__)
