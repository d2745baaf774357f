"""A small LSP client for the tests: starts `vorax --lsp` and exchanges framed JSON-RPC
messages with it, keeping the notifications that arrive between the answers."""
import json
import os
import select
import subprocess


def frame(obj_or_bytes):
    body = obj_or_bytes if isinstance(obj_or_bytes, bytes) else json.dumps(obj_or_bytes).encode()
    return b"Content-Length: %d\r\n\r\n" % len(body) + body


def uri(path):
    return "file://" + os.path.abspath(path)


class Client:
    def __init__(self, binary, cwd, timeout=20):
        self.proc = subprocess.Popen([binary, "--lsp"], cwd=cwd, stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.timeout = timeout
        self.buffer = b""
        self.notifications = []
        self.next_id = 1

    def send_raw(self, data):
        self.proc.stdin.write(data)
        self.proc.stdin.flush()

    def notify(self, method, params):
        self.send_raw(frame({"jsonrpc": "2.0", "method": method, "params": params}))

    def request(self, method, params=None):
        """Sends a request and returns its whole response message."""
        rid = self.next_id
        self.next_id += 1
        message = {"jsonrpc": "2.0", "id": rid, "method": method}
        if params is not None:
            message["params"] = params
        self.send_raw(frame(message))
        return self.wait_for(lambda m: m.get("id") == rid and "method" not in m)

    def read_message(self):
        fd = self.proc.stdout.fileno()
        while True:
            head, sep, rest = self.buffer.partition(b"\r\n\r\n")
            if sep:
                length = int(head.split(b":")[1])
                if len(rest) >= length:
                    self.buffer = rest[length:]
                    return json.loads(rest[:length])
            ready, _, _ = select.select([fd], [], [], self.timeout)
            if not ready:
                raise TimeoutError("no message from the server")
            chunk = os.read(fd, 65536)
            if not chunk:
                raise EOFError("the server closed its output")
            self.buffer += chunk

    def wait_for(self, wanted):
        while True:
            message = self.read_message()
            if wanted(message):
                return message
            self.notifications.append(message)

    def diagnostics(self):
        """The latest diagnostics published per URI so far (the notifications are used up)."""
        latest = {}
        for n in self.notifications:
            if n.get("method") == "textDocument/publishDiagnostics":
                latest[n["params"]["uri"]] = n["params"]
        self.notifications = [n for n in self.notifications
                              if n.get("method") != "textDocument/publishDiagnostics"]
        return latest

    def close(self):
        if self.proc.poll() is None:
            self.proc.kill()
        self.proc.wait()
