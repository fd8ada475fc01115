#!/usr/bin/python3
"""A throw-away SMTP server for the tests (aiosmtpd).

Usage: smtp_server.py MODE CERT KEY USER RECORD_DIR [smtputf8]
MODE is one of
  starttls  plain SMTP offering STARTTLS; AUTH only once the connection is encrypted
  plain     plain SMTP without STARTTLS that offers AUTH in the clear (a client must refuse it)
  tls       TLS from the first byte (as on port 465), offering AUTH
With "smtputf8" the server offers SMTPUTF8 (RFC 6531); without it, it offers no such thing and
takes commands in ASCII only, as most servers do.
The password of USER comes from the environment variable SMTP_TEST_PASSWORD, so it never
appears on a command line. The server listens on a free port of 127.0.0.1 and prints
"PORT <n>" once it accepts connections. It writes to RECORD_DIR:
  commands.log   one line per event: CONNECT, each command (AUTH with its mechanism only),
                 AUTH-OK <user> or AUTH-FAILED, CLOSE
  messages.jsonl one JSON object per accepted message
A recipient whose address starts with "rechazado@" is refused with 550.
It ends when its standard input is closed (the test ended or died) or after ten minutes.
"""
import asyncio
import email
import email.policy
import json
import os
import ssl
import sys
import threading

from aiosmtpd.smtp import SMTP, AuthResult


def main():
    mode, cert, key, user, record_dir = sys.argv[1:6]
    smtputf8 = sys.argv[6:7] == ["smtputf8"]
    password = os.environ["SMTP_TEST_PASSWORD"]
    command_log = open(os.path.join(record_dir, "commands.log"), "a", buffering=1,
                       encoding="utf-8")
    messages = open(os.path.join(record_dir, "messages.jsonl"), "a", buffering=1,
                    encoding="utf-8")

    context = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    context.load_cert_chain(cert, key)

    def authenticate(server, session, envelope, mechanism, auth_data):
        ok = (auth_data.login.decode("utf-8", "replace") == user
              and auth_data.password.decode("utf-8", "replace") == password)
        command_log.write(("AUTH-OK " + user if ok else "AUTH-FAILED") + "\n")
        return AuthResult(success=ok, handled=False, auth_data=auth_data if ok else None)

    def raw_disposition(raw, index):
        """The index-th attachment's Content-Disposition as it came, folded lines and all."""
        parts = [p for p in raw.walk()
                 if not p.is_multipart() and p.get("Content-Disposition") is not None]
        return parts[index]["Content-Disposition"] if index < len(parts) else None

    class Handler:
        async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
            if address.startswith("rechazado@"):
                return "550 5.1.1 Mailbox unavailable"
            envelope.rcpt_tos.append(address)
            return "250 OK"

        async def handle_DATA(self, server, session, envelope):
            content = envelope.content
            if envelope.smtp_utf8:
                # Headers in UTF-8 (RFC 6532): read as text, not as 8-bit bytes.
                text = content.decode("utf-8")
                parsed = email.message_from_string(text, policy=email.policy.default)
                raw = email.message_from_string(text)
            else:
                parsed = email.message_from_bytes(content, policy=email.policy.default)
                raw = email.message_from_bytes(content)
            body = None
            attachments = []
            for part in parsed.walk():
                if part.is_multipart():
                    continue
                if part.get_filename():
                    data = part.get_payload(decode=True) or b""
                    attachments.append({"filename": part.get_filename(),
                                        "disposition_raw": raw_disposition(raw, len(attachments)),
                                        "content_type": part.get_content_type(),
                                        "data": data.decode("latin-1")})
                elif body is None and part.get_content_type() == "text/plain":
                    body = part.get_content()
                    charset = part.get_content_charset()
            auth = session.auth_data
            record = {
                "mail_from": envelope.mail_from,
                "rcpt_tos": envelope.rcpt_tos,
                "from": str(parsed["From"]),
                "to": str(parsed["To"]),
                "subject": str(parsed["Subject"]),
                "subject_raw": raw["Subject"],
                "from_raw": raw["From"],
                "to_raw": raw["To"],
                "smtp_utf8": bool(envelope.smtp_utf8),
                "date": str(parsed["Date"]),
                "message_id": str(parsed["Message-ID"]),
                "body": body,
                "charset": charset if body is not None else None,
                "attachments": attachments,
                "tls": mode == "tls" or session.ssl is not None,
                "user": auth.login.decode("utf-8", "replace") if auth else None,
            }
            messages.write(json.dumps(record) + "\n")
            return "250 OK"

    class RecordingSMTP(SMTP):
        def __init__(self, *args, **kwargs):
            super().__init__(*args, **kwargs)
            self._closed = False
            for name, method in list(self._smtp_methods.items()):
                self._smtp_methods[name] = self._logged(name, method)

        @staticmethod
        def _logged(name, method):
            async def call(arg):
                shown = name
                if name == "AUTH" and arg:
                    shown += " " + arg.split()[0].upper()  # never the credentials
                command_log.write(shown + "\n")
                return await method(arg)
            return call

        def connection_made(self, transport):
            if self._original_transport is None:
                command_log.write("CONNECT\n")
            super().connection_made(transport)

        def connection_lost(self, error):
            if not self._closed:
                self._closed = True
                command_log.write("CLOSE\n")
            super().connection_lost(error)

    def factory():
        return RecordingSMTP(
            Handler(),
            hostname="localhost",
            tls_context=context if mode == "starttls" else None,
            auth_require_tls=(mode == "starttls"),
            authenticator=authenticate,
            enable_SMTPUTF8=smtputf8,
            timeout=60,
        )

    loop = asyncio.new_event_loop()
    asyncio.set_event_loop(loop)
    server = loop.run_until_complete(loop.create_server(
        factory, host="127.0.0.1", port=0, ssl=context if mode == "tls" else None))
    print("PORT", server.sockets[0].getsockname()[1], flush=True)

    def stop_when_parent_goes():
        sys.stdin.read()
        os._exit(0)

    threading.Thread(target=stop_when_parent_goes, daemon=True).start()
    threading.Timer(600, os._exit, [0]).start()
    loop.run_forever()


if __name__ == "__main__":
    main()
