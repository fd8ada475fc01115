#!/usr/bin/python3
"""A throw-away https server of update packages for the tests (standard library only).

Usage: update_server.py CERT KEY DIR
It answers GET /<name> with the file DIR/<name>, honouring "Range: bytes=N-" (206), and 404
for anything else. Set through the environment:
  UPDATE_TEST_CUT    bytes of a file's body after which the connection is closed, with the
                     full length promised (the client sees a transfer cut half way)
  UPDATE_TEST_SLOW   seconds to wait between chunks of 4096 bytes
It listens on a free port of 127.0.0.1, prints "PORT <n>" once it accepts connections, and
ends when its standard input is closed or after ten minutes.
"""
import http.server
import os
import ssl
import sys
import threading
import time


def main():
    cert, key, root = sys.argv[1:4]
    cut = int(os.environ.get("UPDATE_TEST_CUT", "0") or 0)
    slow = float(os.environ.get("UPDATE_TEST_SLOW", "0") or 0)

    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, *args):
            pass

        def do_GET(self):
            name = self.path.lstrip("/")
            path = os.path.join(root, name)
            if "/" in name or not name or not os.path.isfile(path):
                self.send_response(404)
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            with open(path, "rb") as f:
                data = f.read()
            start = 0
            rng = self.headers.get("Range", "")
            if rng.startswith("bytes=") and rng.endswith("-"):
                start = int(rng[6:-1])
                if start >= len(data):
                    self.send_response(416)
                    self.send_header("Content-Length", "0")
                    self.end_headers()
                    return
                self.send_response(206)
                self.send_header("Content-Range", "bytes %d-%d/%d" % (start, len(data) - 1,
                                                                       len(data)))
            else:
                self.send_response(200)
            body = data[start:]
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            sent = 0
            for i in range(0, len(body), 4096):
                chunk = body[i:i + 4096]
                if cut and sent + len(chunk) > cut:
                    self.wfile.write(chunk[:cut - sent])
                    self.wfile.flush()
                    self.close_connection = True
                    self.connection.shutdown(2)
                    return
                self.wfile.write(chunk)
                sent += len(chunk)
                if slow:
                    self.wfile.flush()
                    time.sleep(slow)

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(cert, key)
    server.socket = context.wrap_socket(server.socket, server_side=True)
    print("PORT", server.server_address[1], flush=True)

    def stop_when_parent_goes():
        sys.stdin.read()
        os._exit(0)

    threading.Thread(target=stop_when_parent_goes, daemon=True).start()
    threading.Timer(600, os._exit, [0]).start()
    server.serve_forever()


if __name__ == "__main__":
    main()
