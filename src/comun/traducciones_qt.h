#pragma once

// Installs Qt's own Spanish texts in the running application: the standard
// dialogs' buttons and the context menus of text fields. False when the
// translation files are not installed (the texts then stay in English).
bool CargaTraduccionesQt();
