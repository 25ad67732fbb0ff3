#pragma once

#include <QString>

// Every message box of the system goes through Mensaje. The options and
// answers follow the classic message-box flags so that callers read like the
// texts they show: Mensaje(texto, "Aviso del sistema", MB_OK | MB_ICONINFORMATION).
namespace mb {
enum Opcion : unsigned {
    Ok = 0x0000,
    OkCancel = 0x0001,
    YesNoCancel = 0x0003,
    YesNo = 0x0004,
    IconError = 0x0010,
    IconQuestion = 0x0020,
    IconWarning = 0x0030,
    IconInformation = 0x0040,
    DefButton2 = 0x0100,
};
enum Respuesta : int {
    IdOk = 1,
    IdCancel = 2,
    IdYes = 6,
    IdNo = 7,
};
constexpr unsigned botones(unsigned opciones) { return opciones & 0x000F; }
constexpr unsigned icono(unsigned opciones) { return opciones & 0x00F0; }
} // namespace mb

// Shows a message and returns the answer. The application installs a
// presenter with windows; tests install a scripted one.
class MensajePresenter {
public:
    virtual ~MensajePresenter() = default;
    virtual int mostrar(const QString& texto, const QString& titulo, unsigned opciones) = 0;
};

// Restores the default cursor, then asks the presenter. Without a presenter
// the message goes to the log and the answer is the default button.
int Mensaje(const QString& texto, const QString& titulo, unsigned opciones = mb::Ok | mb::IconInformation);

// Installs the presenter (not owned); returns the previous one.
MensajePresenter* instalaPresentadorMensajes(MensajePresenter* presentador);

// Common captions.
inline const QString kAvisoSistema = QStringLiteral("Aviso del sistema");
inline const QString kError = QStringLiteral("Error");
inline const QString kErrorDatos = QStringLiteral("Error de datos");
