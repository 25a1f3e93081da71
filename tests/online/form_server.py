#!/usr/bin/python3
"""A loopback stand-in for the maker's web server, for the form-post tests.

form_server.py make-ca DIR
    Makes a test certificate authority and a certificate for 127.0.0.1 signed by it:
    DIR/ca.pem, DIR/server.pem, DIR/server.key.
form_server.py serve LOG MODE [REPLY] [--tls DIR]
    Listens on 127.0.0.1, port chosen by the system, and prints the port on a line of its own.
    Appends one JSON line per connection to LOG: {"handshake": false} when a secure handshake
    failed or a plain server was greeted with one, else {"method", "path", "headers", "body"} of
    the request (body as Latin-1 text of its bytes). MODE reply: answers 200 with REPLY as the
    body; big: answers a body of 1 MiB + 1 bytes; silent: holds every connection open and never
    reads or answers ({"held": true}); trickle: answers a body of 1000 bytes, one byte every
    0.4 s, so that no wait between two bytes is long. Serves at most 32 connections, then exits.
"""
import json
import socket
import ssl
import subprocess
import sys
import threading
import time


def make_ca(folder):
    def run(*args):
        subprocess.run(["openssl", *args], check=True, cwd=folder,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    run("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=Test CA",
        "-keyout", "ca.key", "-out", "ca.pem")
    run("req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1",
        "-keyout", "server.key", "-out", "server.csr")
    with open(f"{folder}/san.ext", "w") as ext:
        ext.write("subjectAltName=IP:127.0.0.1\n")
    run("x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key",
        "-CAcreateserial", "-days", "2", "-extfile", "san.ext", "-out", "server.pem")


def read_request(conn):
    data = b""
    while b"\r\n\r\n" not in data:
        chunk = conn.recv(4096)
        if not chunk:
            return None
        data += chunk
    head, body = data.split(b"\r\n\r\n", 1)
    lines = head.decode("latin-1").split("\r\n")
    headers = {}
    for line in lines[1:]:
        name, _, value = line.partition(":")
        headers[name.strip().lower()] = value.strip()
    length = int(headers.get("content-length", "0"))
    while len(body) < length:
        chunk = conn.recv(4096)
        if not chunk:
            break
        body += chunk
    parts = lines[0].split(" ")
    return {"method": parts[0], "path": parts[1] if len(parts) > 1 else "",
            "headers": headers, "body": body.decode("latin-1")}


def serve(log_path, mode, reply, tls_folder):
    context = None
    if tls_folder:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(f"{tls_folder}/server.pem", f"{tls_folder}/server.key")
    listener = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    listener.bind(("127.0.0.1", 0))
    listener.listen(8)
    print(listener.getsockname()[1], flush=True)
    lock = threading.Lock()
    held = []

    def log(entry):
        with lock, open(log_path, "a") as out:
            out.write(json.dumps(entry) + "\n")

    def handle(conn):
        try:
            if mode == "silent":
                log({"held": True})
                held.append(conn)
                return
            if not context and conn.recv(1, socket.MSG_PEEK) == b"\x16":
                log({"handshake": False})
                conn.close()
                return
            if context:
                try:
                    conn = context.wrap_socket(conn, server_side=True)
                except (ssl.SSLError, OSError):
                    log({"handshake": False})
                    conn.close()
                    return
            request = read_request(conn)
            if request is None:
                conn.close()
                return
            log(request)
            if mode == "trickle":
                conn.sendall(b"HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n"
                             b"Content-Length: 1000\r\nConnection: close\r\n\r\n")
                for _ in range(1000):
                    time.sleep(0.4)
                    conn.sendall(b"x")
                conn.close()
                return
            body = b"x" * (1024 * 1024 + 1) if mode == "big" else reply.encode("utf-8")
            conn.sendall(b"HTTP/1.1 200 OK\r\nContent-Type: text/plain; charset=utf-8\r\n"
                         + b"Content-Length: " + str(len(body)).encode() + b"\r\n"
                         + b"Connection: close\r\n\r\n" + body)
            conn.close()
        except OSError:
            conn.close()

    for _ in range(32):
        conn, _ = listener.accept()
        threading.Thread(target=handle, args=(conn,), daemon=True).start()


def main():
    if sys.argv[1] == "make-ca":
        make_ca(sys.argv[2])
        return
    args = sys.argv[2:]
    tls_folder = None
    if "--tls" in args:
        index = args.index("--tls")
        tls_folder = args[index + 1]
        del args[index:index + 2]
    serve(args[0], args[1], args[2] if len(args) > 2 else "", tls_folder)


if __name__ == "__main__":
    main()
