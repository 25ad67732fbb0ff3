# Shared by ./run and ./test: installs the Debian packages Quilvas needs when
# they are missing, and starts the Firebird server when asked to.

QUILVAS_PAQUETES=(
  build-essential cmake ninja-build
  qt6-base-dev qt6-serialport-dev qt6-declarative-dev qt6-networkauth-dev qt6-translations-l10n
  libvmime-dev libqrencode-dev
  libfbclient2 firebird-dev firebird3.0-server-core firebird3.0-server firebird3.0-utils
  python3-aiosmtpd openssl socat xvfb xauth poppler-utils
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
