#!/usr/bin/python3
"""A local SMTP server for trying and testing the e-mail of Quilvas.

Listens on 127.0.0.1 only. Every message it accepts is kept in the folder as
N.eml (the message as received) and N.json (sender, recipients and user of
the envelope). Prints "PUERTO <n>" once it is ready, then runs until stopped.
"""
import argparse
import asyncio
import itertools
import json
import os
import signal
import socket
import ssl

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult


def puerto_libre():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Buzon:
    def __init__(self, carpeta, rechazados):
        self.carpeta = carpeta
        self.rechazados = {r.lower() for r in rechazados}
        self.numero = itertools.count(1)

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.lower() in self.rechazados:
            return "550 5.1.1 Destinatario rechazado"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        n = next(self.numero)
        base = os.path.join(self.carpeta, str(n))
        with open(base + ".eml", "wb") as f:
            f.write(envelope.original_content or envelope.content)
        usuario = session.auth_data.login.decode() if session.auth_data else None
        with open(base + ".json", "w", encoding="utf-8") as f:
            json.dump({"de": envelope.mail_from, "para": envelope.rcpt_tos, "usuario": usuario}, f)
        return "250 Mensaje recibido"


def main():
    p = argparse.ArgumentParser(description=__doc__)
    p.add_argument("--puerto", type=int, default=2525, help="0 = a free port")
    p.add_argument("--carpeta", required=True, help="folder for the received messages")
    p.add_argument("--cert", help="certificate (PEM) for STARTTLS; without it the server offers no STARTTLS")
    p.add_argument("--llave", help="private key (PEM) of the certificate")
    p.add_argument("--usuario", help="require AUTH with this user")
    p.add_argument("--clave", help="password of --usuario")
    p.add_argument("--rechaza", action="append", default=[], help="recipient refused with 550")
    a = p.parse_args()

    os.makedirs(a.carpeta, exist_ok=True)
    parametros = {}
    if a.cert:
        tls = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        tls.load_cert_chain(a.cert, a.llave)
        parametros.update(tls_context=tls, require_starttls=True)
    if a.usuario:
        def autentica(server, session, envelope, mechanism, auth_data):
            ok = auth_data.login.decode() == a.usuario and auth_data.password.decode() == a.clave
            # handled=False: the server itself answers 535 to a wrong password.
            return AuthResult(success=ok, handled=False, auth_data=auth_data)
        parametros.update(authenticator=autentica, auth_required=True, auth_require_tls=bool(a.cert))
    else:
        parametros.update(auth_require_tls=False)

    puerto = a.puerto or puerto_libre()
    servidor = Controller(Buzon(a.carpeta, a.rechaza), hostname="127.0.0.1", port=puerto, **parametros)
    # Blocked before the server's thread starts, so that only sigwait takes them.
    signal.pthread_sigmask(signal.SIG_BLOCK, {signal.SIGINT, signal.SIGTERM})
    servidor.start()
    print("PUERTO", puerto, flush=True)
    try:
        signal.sigwait({signal.SIGINT, signal.SIGTERM})
    finally:
        servidor.stop()


if __name__ == "__main__":
    main()
