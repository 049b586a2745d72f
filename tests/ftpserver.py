"""The FTP server of the tests, on loopback.

    /usr/bin/python3 tests/ftpserver.py HOME PORT_FILE USER PASSWORD [COMMAND_LOG]

Serves HOME to one user, listens on a free port of 127.0.0.1 and writes that port into PORT_FILE
once it listens. Every command a client sends goes into COMMAND_LOG, one line each, as
"<session> <COMMAND> <argument>", the password masked; a log-on adds "<session> LOGIN <user>", a
refused one "<session> LOGIN-FAILED". A folder named "nowrite" (at any depth) may be listed and
read but not written, so the tests can meet a server that refuses an upload.
"""

import itertools
import os
import sys
import threading

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer

WRITE_PERMS = set("adfmwMT")


class TestAuthorizer(DummyAuthorizer):
    def has_perm(self, username, perm, path=None):
        if path is not None and perm in WRITE_PERMS:
            parts = os.path.normpath(path).split(os.sep)
            if "nowrite" in parts:
                return False
        return super().has_perm(username, perm, path)


def make_handler(log_path):
    lock = threading.Lock()
    sessions = itertools.count(1)
    log = open(log_path, "a", buffering=1, encoding="utf-8") if log_path else None

    def write(line):
        if log is None:
            return
        with lock:
            log.write(line + "\n")
            log.flush()

    class LoggingHandler(FTPHandler):
        # No pause after a wrong password: the tests try one on purpose.
        auth_failed_timeout = 0

        def on_connect(self):
            self.session_number = next(sessions)

        def pre_process_command(self, line, cmd, arg):
            shown = "******" if cmd == "PASS" else (arg or "")
            write("%d %s %s" % (self.session_number, cmd, shown))
            return super().pre_process_command(line, cmd, arg)

        def on_login(self, username):
            write("%d LOGIN %s" % (self.session_number, username))

        def on_login_failed(self, username, password):
            write("%d LOGIN-FAILED %s" % (self.session_number, username))

    return LoggingHandler


def main():
    if len(sys.argv) not in (5, 6):
        sys.stderr.write(__doc__)
        return 2
    home, port_file, user, password = sys.argv[1:5]
    log_path = sys.argv[5] if len(sys.argv) == 6 else None
    os.makedirs(home, exist_ok=True)
    authorizer = TestAuthorizer()
    authorizer.add_user(user, password, home, perm="elradfmwMT")
    handler = make_handler(log_path)
    handler.authorizer = authorizer
    server = FTPServer(("127.0.0.1", 0), handler)
    port = server.socket.getsockname()[1]
    tmp = port_file + ".tmp"
    with open(tmp, "w") as f:
        f.write(str(port))
    os.replace(tmp, port_file)
    server.serve_forever()
    return 0


if __name__ == "__main__":
    sys.exit(main())
