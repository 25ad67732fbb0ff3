/*
 * Builds a test session on a fresh copy of the demo ERP. The constructor copies the template into
 * its DatabaseFolder, connects the configuration, metadata and demo databases, sets the user
 * fields, and installs the schema unless SinInstalar is asked for. otraSesion opens a second
 * Sesion on the same files; instala runs the schema installation and collects its log lines.
 */
#include "support/sesion_demo.h"

#include "db/query.h"
#include "shell/instalacion.h"

#include <QtTest>

SesionDemo::SesionDemo(Esquema esquema, bool servidor)
    : m_carpeta(servidor)
    , m_sesion(std::make_unique<Sesion>())
{
    // The copy has to come first: conecta opens files that must already be in the folder.
    m_carpeta.copyDemoErp();
    conecta(*m_sesion);
    m_sesion->Usuario = QStringLiteral("SYSDBA");
    m_sesion->Usuario_Id = QStringLiteral("0");
    if (esquema == Esquema::Instalado)
        instala(*m_sesion);
}

SesionDemo::~SesionDemo()
{
    // The session and its connections go before the folder, whose destructor may remove the files.
    m_sesion.reset();
}

void SesionDemo::conecta(Sesion& s) const
{
    s.fbConfig.setParams(m_carpeta.params(QStringLiteral("System/Config.fdb")));
    s.fbMetadatos.setParams(m_carpeta.params(QStringLiteral("System/Metadatos.fdb")));
    s.fbDatabase.setParams(m_carpeta.params(QStringLiteral("DEMO.fdb")));
    s.fbConfig.connect();
    s.fbMetadatos.connect();
    s.fbDatabase.connect();
}

std::unique_ptr<Sesion> SesionDemo::otraSesion() const
{
    auto s = std::make_unique<Sesion>();
    conecta(*s);
    return s;
}

int SesionDemo::filasRegistro(const QString& nombre, int padre)
{
    auto q = m_sesion->creaQuery(true);
    return q->scalar(QStringLiteral("select count(*) from zrt_registro where nombre = :n and padre_id = :p"),
                     {{QStringLiteral("n"), nombre}, {QStringLiteral("p"), padre}})
        .toInt();
}

QStringList SesionDemo::instala(Sesion& sesion)
{
    QStringList bitacora;
    const auto resultado = InstalacionEsquema::ejecuta(sesion, [&](const QString& linea) { bitacora << linea; });
    // Any result other than Completa stops the whole test run, printing the collected log.
    if (resultado != InstalacionEsquema::Resultado::Completa)
        qFatal("the schema installation did not complete:\n%s", qPrintable(bitacora.join(QLatin1Char('\n'))));
    return bitacora;
}
