# Shared by ./run and ./test: installs the Debian packages Quilvas needs when
# they are missing, and starts the Firebird server when asked to.

QUILVAS_PAQUETES=(
  build-essential cmake ninja-build ccache
  qt6-base-dev qt6-serialport-dev qt6-declarative-dev qt6-networkauth-dev qt6-translations-l10n
  libvmime-dev libqrencode-dev
  libfbclient2 firebird-dev firebird3.0-server-core firebird3.0-server firebird3.0-utils
  python3-aiosmtpd openssl socat xvfb xauth poppler-utils
  cups printer-driver-cups-pdf
)

como_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

instala_dependencias() {
  local faltan=()
  for p in "${QUILVAS_PAQUETES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || faltan+=("$p")
  done
  if [ ${#faltan[@]} -gt 0 ]; then
    echo "Instalando paquetes de Debian: ${faltan[*]}"
    como_root apt-get update -qq
    como_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${faltan[@]}"
  fi
}

# The SYSDBA password of the Debian server package.
clave_sysdba_servidor() {
  como_root sh -c '. /etc/firebird/3.0/SYSDBA.password && printf %s "$ISC_PASSWORD"'
}

# Starts the Firebird server on loopback unless it already listens.
inicia_servidor_firebird() {
  if (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null; then return 0; fi
  echo "Iniciando el servidor Firebird en localhost"
  como_root mkdir -p /run/firebird3.0
  como_root chown firebird:firebird /run/firebird3.0
  como_root su -s /bin/sh firebird -c '/usr/sbin/fbguard -daemon -forever'
  for _ in $(seq 1 50); do
    if (exec 3<>/dev/tcp/127.0.0.1/3050) 2>/dev/null; then return 0; fi
    sleep 0.2
  done
  echo "El servidor Firebird no respondió en el puerto 3050" >&2
  return 1
}

# A printer queue on this machine for the printing tests: the CUPS scheduler
# (listening on localhost and its socket only, as Debian configures it) with
# the queue QuilvasPDF, whose jobs cups-pdf writes as PDF files into
# QUILVAS_IMPRESORA_DIR.
QUILVAS_IMPRESORA=QuilvasPDF
QUILVAS_IMPRESORA_DIR=/tmp/quilvas-impresora

planificador_cups_activo() {
  [ "$(lpstat -r 2>/dev/null)" = "scheduler is running" ]
}

inicia_impresora_pdf() {
  como_root mkdir -p "$QUILVAS_IMPRESORA_DIR"
  como_root chmod 1777 "$QUILVAS_IMPRESORA_DIR"
  como_root sed -i -E "s|^#?Out .*|Out $QUILVAS_IMPRESORA_DIR|; s|^#?AnonDirName .*|AnonDirName $QUILVAS_IMPRESORA_DIR|" \
    /etc/cups/cups-pdf.conf
  if ! planificador_cups_activo; then
    echo "Iniciando CUPS en localhost"
    como_root mkdir -p /run/cups
    como_root cupsd
    for _ in $(seq 1 50); do
      planificador_cups_activo && break
      sleep 0.2
    done
    planificador_cups_activo || { echo "CUPS no respondió" >&2; return 1; }
  fi
  if ! lpstat -p "$QUILVAS_IMPRESORA" >/dev/null 2>&1; then
    como_root lpadmin -p "$QUILVAS_IMPRESORA" -E -v cups-pdf:/ -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd \
      -D "PDF de las pruebas" -L "$QUILVAS_IMPRESORA_DIR"
  fi
  # Quick printing goes to the system's current printer.
  como_root lpadmin -d "$QUILVAS_IMPRESORA"
}
