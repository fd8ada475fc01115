#!/usr/bin/python3
"""A throw-away FTP server for the tests.

Usage: ftp_server.py HOME USER [COMMAND_LOG]
The password comes from the environment variable FTP_TEST_PASSWORD, so it never appears
on a command line. The server listens on a free port of 127.0.0.1 and prints "PORT <n>"
once it accepts connections. With FTP_TEST_NO_MLSD set it lacks MLSD and MLST, as
older servers do. It ends when its standard input is closed (the test ended or
died) or after ten minutes at the latest.
"""
import logging
import os
import sys
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    home, user = sys.argv[1], sys.argv[2]
    log_path = sys.argv[3] if len(sys.argv) > 3 else None
    password = os.environ["FTP_TEST_PASSWORD"]
    command_log = open(log_path, "a", buffering=1, encoding="utf-8") if log_path else None

    authorizer = DummyAuthorizer()
    authorizer.add_user(user, password, home, perm="elradfmwMT")

    class Handler(FTPHandler):
        def pre_process_command(self, line, cmd, arg):
            # One line per command, so tests can see what the client asked for.
            if command_log is not None:
                shown = arg if arg and cmd != "PASS" else ""
                command_log.write((cmd + " " + shown).rstrip() + "\n")
            super().pre_process_command(line, cmd, arg)

    Handler.authorizer = authorizer
    Handler.auth_failed_timeout = 0.1  # answer a refused login at once
    if os.environ.get("FTP_TEST_NO_MLSD"):
        Handler.proto_cmds = {name: value for name, value in FTPHandler.proto_cmds.items()
                              if name not in ("MLSD", "MLST")}
    logging.basicConfig(level=logging.ERROR, stream=sys.stderr)
    logging.getLogger("pyftpdlib").setLevel(logging.ERROR)

    server = FTPServer(("127.0.0.1", 0), Handler)
    print("PORT", server.address[1], flush=True)

    def stop_when_parent_goes():
        sys.stdin.read()
        os._exit(0)

    threading.Thread(target=stop_when_parent_goes, daemon=True).start()
    threading.Timer(600, os._exit, [0]).start()
    server.serve_forever()


if __name__ == "__main__":
    main()
