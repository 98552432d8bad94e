"""JSON with // and /* */ comments, as the room files allow (Python 3, standard library)."""
import json


def strip_comments(text):
    """The text with its comments taken out; strings are left alone."""
    out, i, n, in_str = [], 0, len(text), False
    while i < n:
        c = text[i]
        if in_str:
            out.append(c)
            if c == "\\" and i + 1 < n:
                out.append(text[i + 1])
                i += 1
            elif c == '"':
                in_str = False
        elif c == '"':
            in_str = True
            out.append(c)
        elif text.startswith("//", i):
            while i < n and text[i] != "\n":
                i += 1
            continue
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            i = n if end < 0 else end + 2
            continue
        else:
            out.append(c)
        i += 1
    return "".join(out)


def load(path):
    """Reads a file of JSON with comments (OSError or ValueError when it cannot)."""
    with open(path, encoding="utf-8") as f:
        return json.loads(strip_comments(f.read()))
