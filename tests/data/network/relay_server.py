#!/usr/bin/env python3
"""A relay that makes a session of this machine look like another PC's to a server.

Listens on 127.0.0.1, prints "PORT n", and carries each connection on to
127.0.0.2:<target> from a socket bound to 127.0.0.2, so the server sees 127.0.0.2 as the
peer (the system would otherwise pick 127.0.0.1). Ends when its input closes.
usage: relay_server.py TARGET_PORT
"""
import selectors
import socket
import sys
import threading


def pipe(a, b):
    sel = selectors.DefaultSelector()
    sel.register(a, selectors.EVENT_READ, b)
    sel.register(b, selectors.EVENT_READ, a)
    try:
        while True:
            for key, _ in sel.select():
                data = key.fileobj.recv(65536)
                if not data:
                    return
                key.data.sendall(data)
    except OSError:
        pass
    finally:
        a.close()
        b.close()


def serve(listener, target):
    while True:
        try:
            client, _ = listener.accept()
        except OSError:
            return
        upstream = socket.socket()
        try:
            upstream.bind(("127.0.0.2", 0))
            upstream.connect(("127.0.0.2", target))
        except OSError:
            client.close()
            upstream.close()
            continue
        threading.Thread(target=pipe, args=(client, upstream), daemon=True).start()


def main():
    target = int(sys.argv[1])
    listener = socket.socket()
    listener.bind(("127.0.0.1", 0))
    listener.listen(16)
    print("PORT %d" % listener.getsockname()[1], flush=True)
    threading.Thread(target=serve, args=(listener, target), daemon=True).start()
    sys.stdin.read()


if __name__ == "__main__":
    main()
