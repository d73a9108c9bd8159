# Opened by kritarunner: loads Krita documents through Krita's scripting API
# and records what Krita made of them, for tst_kritaproof to check.
#
#   kritarunner -s kritaproof -f describe OUTPUT_FOLDER DOCUMENT...
#
# For every DOCUMENT, OUTPUT_FOLDER receives NAME.json (image, layer tree
# from top to bottom) and NAME.gray (the rendered projection, one grey byte
# per pixel, row by row). Krita tends to crash while shutting down, so the
# script leaves with os._exit.

import hashlib
import json
import os
import sys
import time
import traceback

from krita import Krita
from PyQt5.QtCore import QCoreApplication


def settle(document):
    """Waits until the asynchronously drawn vector layers are in the projection.

    Drawing may start late (on a first run Krita is still busy with its
    resources), so one unchanged look proves nothing: the projection must
    show the paper, which covers the whole canvas, and then stay the same
    for a second.
    """
    previous = None
    unchanged = 0
    for _ in range(600):
        QCoreApplication.processEvents()
        document.waitForDone()
        pixels = bytes(document.pixelData(0, 0, document.width(), document.height()))
        digest = hashlib.sha1(pixels).digest()
        alpha = pixels[1::2]
        drawn = alpha.count(0) < len(alpha)
        unchanged = unchanged + 1 if drawn and digest == previous else 0
        if unchanged == 10:
            return
        previous = digest
        time.sleep(0.1)
    raise RuntimeError("the projection did not settle")


def pixel_digest(node, document):
    data = node.projectionPixelData(0, 0, document.width(), document.height())
    return hashlib.sha1(bytes(data)).hexdigest()


def describe_node(node, document):
    description = {
        "name": node.name(),
        "type": node.type(),
        "uuid": node.uniqueId().toString(),
        "locked": node.locked(),
        "collapsed": node.collapsed(),
        "visible": node.visible(),
        "blending": node.blendingMode(),
        "pixels": pixel_digest(node, document),
        # Krita lists children from the bottom up; the document lists them top down.
        "children": [describe_node(child, document) for child in reversed(node.childNodes())],
    }
    if node.type() == "vectorlayer":
        description["shapes"] = len(node.shapes())
    return description


def describe_document(path, output):
    document = Krita.instance().openDocument(path)
    if document is None:
        raise RuntimeError("Krita could not open " + path)
    settle(document)
    width, height = document.width(), document.height()
    projection = bytes(document.pixelData(0, 0, width, height))
    description = {
        "width": width,
        "height": height,
        "xRes": document.xRes(),
        "yRes": document.yRes(),
        "colorModel": document.colorModel(),
        "colorDepth": document.colorDepth(),
        "name": document.name(),
        "layers": [describe_node(node, document) for node in reversed(document.topLevelNodes())],
    }
    # Named in UTF-8 bytes, as the test names them: Krita's Python takes the
    # file system for ASCII when the locale it is given is not installed.
    name = os.path.splitext(os.path.basename(path))[0]
    base = os.path.join(output, name).encode("utf-8")
    with open(base + b".gray", "wb") as gray:
        gray.write(projection[0::2])
    with open(base + b".json", "w") as text:
        json.dump(description, text, indent=1)
    document.close()


def describe(arguments):
    status = 0
    try:
        output = arguments[0]
        for path in arguments[1:]:
            describe_document(path, output)
    except Exception:
        traceback.print_exc()
        status = 1
    sys.stdout.flush()
    sys.stderr.flush()
    os._exit(status)
