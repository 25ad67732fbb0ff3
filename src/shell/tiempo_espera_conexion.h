#pragma once

// Seconds that connecting to a database may take before it is given up: the
// workstation's setting "conexion/tiempo_espera" of the application's local
// settings (shared by the program and its tools); 10 when it is missing or is
// not a whole number of seconds above zero.
int TiempoEsperaConexion();
