#pragma once

#include "capture/documento_captura.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <memory>
#include <optional>
#include <vector>

class Captura;
class QLockFile;

// The journal of a document under capture: a file of this workstation that
// holds the document as the window has it, so that a crash, a killed
// process or a power cut loses none of it. It is written after every change
// (at the end of the event that made it: a file replaced whole, which a
// kill cannot leave half written), flushed to the disk at most once a
// second, and removed when the document is saved, discarded or has nothing
// unsaved. It names its user, company and database: it is offered back
// only to them, and never while the window that writes it is open (a lock
// file beside it, which a process that ended no longer holds).
class DiarioCaptura : public QObject {
    Q_OBJECT

public:
    struct Dueno {
        QString usuario;
        QString empresa;
        QString base; // the company database as connected
    };

    DiarioCaptura(Captura& captura, Dueno dueno, QString carpeta = carpetaPredeterminada());
    ~DiarioCaptura() override;

    // "diario" in the application's local data folder.
    static QString carpetaPredeterminada();

    // What is pending is written now (the window writes on its own).
    void escribe();
    QString archivo() const;
    // Bytes of the last write and writes made: for the benchmark.
    qint64 bytesEscritos() const { return m_ultimo.size(); }
    int escrituras() const { return m_escrituras; }
    int sincronizaciones() const { return m_sincronizaciones; }

    // A journal left behind by a run that ended without saving.
    struct Pendiente {
        QString archivo;
        QDateTime escrito;
        DocumentoCaptura documento;
    };
    struct Revision {
        std::vector<Pendiente> pendientes; // this owner's, oldest first
        QStringList apartados;             // damaged files set aside (their new names)
    };
    // The journals of this owner in the folder; one that cannot be read is
    // renamed aside (never read again, never lost) and named in apartados.
    static Revision revisa(const Dueno& dueno, const QString& carpeta = carpetaPredeterminada());
    // A journal offered back and not taken: kept aside, not offered again.
    static void aparta(const QString& archivo, const QString& motivo);
    static void elimina(const QString& archivo);
    // The document a journal file holds; none when it cannot be read.
    static std::optional<DocumentoCaptura> lee(const QString& archivo);

private:
    void cambio();
    void sincroniza();
    void tomaArchivo(const QString& token);
    void sueltaArchivo();

    Captura& m_captura;
    Dueno m_dueno;
    QString m_carpeta;
    QString m_archivo;
    std::unique_ptr<QLockFile> m_cerrojo; // held while m_archivo is this window's
    QByteArray m_ultimo;
    // Each line's JSON as last written; empty: changed since (only those are written again).
    std::vector<QByteArray> m_lineasJson;
    bool m_pendiente = false;
    bool m_sinSincronizar = false;
    int m_escrituras = 0;
    int m_sincronizaciones = 0;
    QTimer m_disco;
};
