#!/usr/bin/env python3
"""Serves the browser build (build/web) over HTTP for a browser on this machine or a phone.

  serve.py DIR [--port N] [--lan]

Listens on 127.0.0.1 (this machine only) unless --lan is given, which listens on every
interface so a phone on the same network can connect. Port 0 or none: the first free port
from 8000. Prints the address to open; stops with Ctrl-C.
"""
import argparse
import functools
import http.server
import socket
import sys

TYPES = {".wasm": "application/wasm", ".data": "application/octet-stream", ".js": "text/javascript",
         ".html": "text/html; charset=utf-8", ".svg": "image/svg+xml", ".png": "image/png"}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}

    def end_headers(self):
        # A rebuilt game must not meet an old cached half of itself.
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, fmt, *args):
        pass


def lan_address():
    # The address this machine would use to reach the network (no packet is sent).
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as s:
        try:
            s.connect(("192.0.2.1", 9))
            return s.getsockname()[0]
        except OSError:
            return None


def main():
    p = argparse.ArgumentParser(description="Serve the browser build of Zorvan.")
    p.add_argument("dir")
    p.add_argument("--port", type=int, default=0)
    p.add_argument("--lan", action="store_true", help="listen on every interface, for a phone on the same network")
    a = p.parse_args()
    host = "0.0.0.0" if a.lan else "127.0.0.1"
    handler = functools.partial(Handler, directory=a.dir)
    ports = [a.port] if a.port else range(8000, 8100)
    server = None
    for port in ports:
        try:
            server = http.server.ThreadingHTTPServer((host, port), handler)
            break
        except OSError as e:
            if a.port:
                sys.exit(f"serve: port {port}: {e.strerror}")
    if server is None:
        sys.exit("serve: no free port between 8000 and 8099; give one with --port")
    port = server.server_address[1]
    print(f"Zorvan is served at http://127.0.0.1:{port}/zorvan.html (Ctrl-C stops it)", flush=True)
    if a.lan:
        ip = lan_address()
        print(f"On a phone on the same network: http://{ip or 'THIS-MACHINE-ADDRESS'}:{port}/zorvan.html", flush=True)
    else:
        print("For a phone on the same network: ./play.sh --web --lan", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
