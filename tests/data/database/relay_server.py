#!/usr/bin/env python3
"""A TCP relay to a server's port, for tests that lose a connection on purpose.

relay_server.py TARGET_PORT: listens on a free port of 127.0.0.1, prints "PORT n", and
forwards every connection to 127.0.0.1:TARGET_PORT. A line "CUT" on its input closes every
connection it relays (the client sees the server go away); it ends when its input closes.
"""
import selectors
import socket
import sys


def main():
    target = int(sys.argv[1])
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    listener.bind(("127.0.0.1", 0))
    listener.listen(16)
    sel = selectors.DefaultSelector()
    sel.register(listener, selectors.EVENT_READ, "accept")
    sel.register(sys.stdin, selectors.EVENT_READ, "input")
    peers = {}
    print("PORT %d" % listener.getsockname()[1], flush=True)

    def close(sock):
        other = peers.pop(sock, None)
        for s in (sock, other):
            if s is None:
                continue
            peers.pop(s, None)
            try:
                sel.unregister(s)
            except (KeyError, ValueError):
                pass
            s.close()

    while True:
        for key, _ in sel.select():
            if key.data == "accept":
                client, _ = listener.accept()
                server = socket.create_connection(("127.0.0.1", target))
                peers[client] = server
                peers[server] = client
                sel.register(client, selectors.EVENT_READ, "relay")
                sel.register(server, selectors.EVENT_READ, "relay")
            elif key.data == "input":
                line = sys.stdin.readline()
                if not line:
                    return
                if line.strip() == "CUT":
                    for s in list(peers):
                        close(s)
                    print("CUT", flush=True)
            else:
                sock = key.fileobj
                try:
                    data = sock.recv(65536)
                except OSError:
                    data = b""
                if not data:
                    close(sock)
                elif sock in peers:
                    peers[sock].sendall(data)


if __name__ == "__main__":
    main()
