#!/usr/bin/python3
"""A throw-away SMS gateway for the tests (http.server and ssl of the standard library).

Usage: sms_gateway.py CERT KEY USER RECORD_FILE [plain]
It speaks the format of lib/platform/core/mail/SMS-GATEWAY.md under the path /api/1: POST
/api/1/messages and POST /api/1/credits, HTTP/1.1 with keep-alive, over TLS with CERT and
KEY (over plain HTTP with "plain"). The account's password comes from SMS_TEST_PASSWORD, so it
never appears on a command line. A request without the account's Basic credentials gets
401 Unauthorized.

Set through the environment:
  SMS_TEST_CREDITS   the credits the account starts with (default "100"); "none" makes the
                     credits query answer status "0"; an accepted message takes one
  SMS_TEST_REFUSED   numbers, separated by commas, that are answered with status "0"
  SMS_TEST_DELAY     seconds to wait before each answer (default 0)
  SMS_TEST_STATUS    an HTTP status to answer every request with (e.g. 503)
  SMS_TEST_DROP_AFTER  messages answered before every later one has its connection closed
                     without an answer (a gateway lost in the middle of a run)

It writes one JSON line per request to RECORD_FILE: method, path, query, the headers
without the Authorization value, whether the credentials were right, and the body. It
listens on a free port of 127.0.0.1, prints "PORT <n>" once it accepts connections, and
ends when its standard input is closed or after ten minutes.
"""
import base64
import http.server
import json
import os
import socket
import ssl
import sys
import threading
import time
import urllib.parse


def main():
    cert, key, user, record_path = sys.argv[1:5]
    plain = len(sys.argv) > 5 and sys.argv[5] == "plain"
    password = os.environ["SMS_TEST_PASSWORD"]
    credits_env = os.environ.get("SMS_TEST_CREDITS", "100")
    state = {"credits": None if credits_env == "none" else credits_env}
    refused = {n.strip() for n in os.environ.get("SMS_TEST_REFUSED", "").split(",") if n.strip()}
    delay = float(os.environ.get("SMS_TEST_DELAY", "0") or 0)
    forced_status = int(os.environ.get("SMS_TEST_STATUS", "0") or 0)
    drop_after = int(os.environ.get("SMS_TEST_DROP_AFTER", "-1") or -1)
    answered = {"messages": 0}
    record = open(record_path, "a", buffering=1, encoding="utf-8")
    lock = threading.Lock()
    expected = "Basic " + base64.b64encode((user + ":" + password).encode("utf-8")).decode()

    class Handler(http.server.BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"
        # One write per answer, sent at once: headers and body apart would meet the client's
        # delayed acknowledgement on every request.
        wbufsize = -1
        disable_nagle_algorithm = True

        def log_message(self, *args):
            pass

        def answer(self, status, obj=None, reason=None):
            data = json.dumps(obj if obj is not None else {}).encode("utf-8")
            self.send_response(status, reason)
            self.send_header("Content-Type", "application/json; charset=utf-8")
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data)

        def do_POST(self):
            length = int(self.headers.get("Content-Length", "0") or 0)
            raw = self.rfile.read(length) if length else b""
            parsed = urllib.parse.urlsplit(self.path)
            authorized = self.headers.get("Authorization") == expected
            try:
                body = json.loads(raw.decode("utf-8")) if raw else None
            except ValueError:
                body = raw.decode("utf-8", "replace")
            headers = {k: v for k, v in self.headers.items() if k.lower() != "authorization"}
            headers["Authorization"] = "present" if "Authorization" in self.headers else "absent"
            with lock:
                record.write(json.dumps({"method": "POST", "path": parsed.path,
                                         "query": parsed.query, "headers": headers,
                                         "authorized": authorized, "body": body}) + "\n")
            if delay:
                time.sleep(delay)
            if drop_after >= 0 and parsed.path == "/api/1/messages":
                with lock:
                    answered["messages"] += 1
                    drop = answered["messages"] > drop_after
                if drop:
                    self.close_connection = True
                    self.connection.shutdown(socket.SHUT_RDWR)
                    return
            if forced_status:
                self.answer(forced_status, {"status": "0"})
                return
            if not authorized:
                self.answer(401, {"status": "0", "error": "unauthorized"})
                return
            with lock:
                if parsed.path == "/api/1/credits":
                    if state["credits"] is None:
                        self.answer(200, {"status": "0", "error": "no account"})
                    else:
                        self.answer(200, {"status": "1", "credits": state["credits"],
                                          "error": ""})
                elif parsed.path == "/api/1/messages" and isinstance(body, dict):
                    if body.get("to") in refused:
                        self.answer(200, {"status": "0", "error": "number refused"})
                    else:
                        left = state["credits"]
                        if left is not None and left.isdigit() and int(left) > 0:
                            state["credits"] = str(int(left) - 1)
                        self.answer(200, {"status": "1", "credits": state["credits"] or "",
                                          "error": ""})
                else:
                    self.answer(404, {"status": "0"}, "Not Found")

    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    if not plain:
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
