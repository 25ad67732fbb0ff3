/*
 * Runs the random two-workstation model on a throwaway copy of the ERP and reports steps per
 * second. leeOpciones reads the location, step count and seed, and Copias makes each copy beside
 * the ERP and deletes the one before it. corrida::aleatoria runs once on a copy. On a violation,
 * corrida::informe replays on fresh copies from the same NuevaCopia to shorten the failing steps.
 * The 200 steps/s target is checked only on the embedded engine; on a server the rate is just
 * printed. Exit is 2 for bad arguments, and 1 for a violation or a missed target.
 */
#include "bench_soak.h"

#include "figuras.h"
#include "ubicacion_erp.h"

#include "corrida.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>

#include <cstdio>

namespace {

// Steps per second of the embedded engine.
constexpr double kPasosPorSegundo = 200;
// Replays on fresh copies to shorten a failing list.
constexpr int kIntentosReduccion = 60;

struct Opciones {
    QString ubicacion;
    int pasos = 1000;
    quint32 semilla = 1;
};

// Accepts one positional location plus --pasos and --semilla in any order. A flag given last with
// no value reads an empty string, whose conversion fails, so "dir --pasos" is rejected. "--pasos
// 0", an unknown dash option or a second location also return false.
bool leeOpciones(const QStringList& args, Opciones& o)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        bool ok = true;
        if (a == QLatin1String("--pasos")) {
            o.pasos = args.value(++i).toInt(&ok);
            ok = ok && o.pasos > 0;
        } else if (a == QLatin1String("--semilla")) {
            o.semilla = args.value(++i).toUInt(&ok);
        } else if (a.startsWith(QLatin1Char('-')) || !o.ubicacion.isEmpty()) {
            ok = false;
        } else {
            o.ubicacion = a;
        }
        if (!ok)
            return false;
    }
    return !o.ubicacion.isEmpty();
}

// The run works on copies next to the ERP (where its server reads files
// too), one per run or replay, so the ERP given stays as it was.
class Copias {
public:
    explicit Copias(const UbicacionErp& ubicacion) : m_ubicacion(ubicacion) {}
    ~Copias() { borra(); }

    // Deleting the previous copy first keeps at most one copy on disk. The name is the ERP folder
    // plus "-soak-" plus the first 8 characters of a fresh UUID, so repeated replays do not
    // collide.
    CarpetaErp nueva()
    {
        borra();
        m_actual = m_ubicacion.carpeta() + QStringLiteral("-soak-") + QUuid::createUuid().toString(QUuid::Id128).left(8);
        copiaErp(m_ubicacion.carpeta(), m_actual);
        return CarpetaErp{m_ubicacion.host(), m_actual, m_ubicacion.clave()};
    }

private:
    void borra()
    {
        if (!m_actual.isEmpty())
            QDir(m_actual).removeRecursively();
        m_actual.clear();
    }

    // A reference, so a Copias must not outlive the UbicacionErp it was built from; in benchSoak
    // both are locals and the location is declared first.
    const UbicacionErp& m_ubicacion;
    QString m_actual;
};

} // namespace

int benchSoak(const QStringList& argumentos)
{
    Opciones o;
    if (!leeOpciones(argumentos, o)) {
        std::fprintf(stderr, "Uso: quilvas-bench soak DIR|HOST:DIR [--pasos N] [--semilla S]\n");
        return 2;
    }
    const UbicacionErp ubicacion(o.ubicacion);
    Copias copias(ubicacion);
    // Every call replaces the copy before it, so a folder handed out earlier no longer exists once
    // the lambda is called again.
    const NuevaCopia copia = [&] { return copias.nueva(); };
    Figuras::imprime(QStringLiteral("Modelo de dos estaciones en %1 (una copia), semilla %2, %3 pasos")
                         .arg(ubicacion.texto())
                         .arg(o.semilla)
                         .arg(o.pasos));
    const ResultadoCorrida r = corrida::aleatoria(copia(), o.semilla, o.pasos);
    // Zero elapsed seconds gives a rate of 0 instead of dividing by zero.
    const double porSegundo = r.segundos > 0 ? double(r.pasos.size()) / r.segundos : 0;
    Figuras figuras;
    const QString texto = QStringLiteral("Pasos por segundo (%1 pasos)").arg(r.pasos.size());
    if (ubicacion.servidor())
        Figuras::imprime(QStringLiteral("%1: %2 (servidor; el objetivo es del motor embebido)")
                             .arg(texto, QString::number(porSegundo, 'f', 1)));
    else
        figuras.alMenos(texto, porSegundo, kPasosPorSegundo, QStringLiteral("pasos/s"), 1);
    if (r.violacion) {
        // Exits with 1 on a violation even when the rate met its target, so the rate check is
        // never reached.
        std::fputs(qPrintable(corrida::informe(o.semilla, r, copia, kIntentosReduccion)), stderr);
        return 1;
    }
    Figuras::imprime(QStringLiteral("Ningún invariante violado"));
    return figuras.cumplen() ? 0 : 1;
}
