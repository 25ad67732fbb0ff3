/*
 * Lists the formats stored in one folder of the configuration database and picks the one to print:
 * the user's last choice, or in quick printing the configured name. It then fetches the chosen
 * template and generates it. CargaFormas must run first, since it fills the sorted list and
 * m_actual that setActual, PreparaReporte and genera read.
 */
#include "printing/seleccion_forma.h"

#include "comun/mensaje.h"
#include "db/query.h"
#include "shell/registro.h"
#include "shell/sesion.h"

#include <algorithm>

SeleccionForma::SeleccionForma(Sesion& sesion)
    : m_sesion(sesion)
    , m_motor(sesion)
{
}

void SeleccionForma::CargaFormas(int folderId)
{
    // Every call starts from an empty list and no selection, so a reload never keeps an old index.
    bNom = false;
    Sistema = QStringLiteral("Quilvas");
    Ventana = QStringLiteral("Órdenes Quilvas");
    FolderID = folderId;
    m_formas.clear();
    m_encontrado.clear();
    m_actual = -1;

    Registro& registro = m_sesion.registro();
    // Quick printing takes the name from the "nombre reporte" setting; otherwise it takes the
    // user's "Forma" value under this system and window.
    m_rapida = registro.leeSN(QStringLiteral("impresion rapida"));
    QString buscado;
    if (m_rapida)
        buscado = registro.lee(QStringLiteral("nombre reporte"));
    else
        registro.ValorRegistro(Sistema, Ventana, m_sesion.Usuario, QStringLiteral("Forma"), buscado, true);

    m_sesion.IniciaConfig();
    auto q = m_sesion.creaQuery(true, &m_sesion.fbConfig);
    q->exec(QStringLiteral("select item_id, name\n"
                           "from rb_item\n"
                           "where folder_id=:id"),
            {{QStringLiteral("id"), folderId}});
    while (q->next())
        m_formas.push_back({q->string(1), q->toInt(0)});
    q->close();
    // stable_sort keeps the query's order among equal names, so the first of any duplicates is the
    // one matched.
    std::stable_sort(m_formas.begin(), m_formas.end(),
                     [](const Forma& a, const Forma& b) { return a.Nombre < b.Nombre; });
    for (int i = 0; i < int(m_formas.size()); ++i)
        if (!buscado.isEmpty() && m_formas[size_t(i)].Nombre == buscado) {
            bNom = true;
            m_encontrado = buscado;
            m_actual = i;
            break;
        }
    // With no match the first form is selected, but bNom stays false.
    if (m_actual < 0 && !m_formas.empty())
        m_actual = 0;
    if (m_rapida && !bNom)
        Mensaje(QStringLiteral("El nombre del reporte no es valido, revisar en configuración"), kAvisoSistema);
}

void SeleccionForma::setActual(int fila)
{
    // Any row outside the list clears the selection.
    m_actual = fila >= 0 && fila < int(m_formas.size()) ? fila : -1;
}

void SeleccionForma::GuardaForma(const QString& forma)
{
    QString valor = forma;
    // Stored under the same system, window, user and key that CargaFormas reads.
    m_sesion.registro().ValorRegistro(Sistema, Ventana, m_sesion.Usuario, QStringLiteral("Forma"), valor, false);
}

std::optional<QByteArray> SeleccionForma::PreparaReporte()
{
    // Empty when nothing is selected or when the row was deleted after the list was loaded; the
    // warning covers both cases.
    std::optional<QByteArray> plantilla;
    if (m_actual >= 0) {
        m_sesion.IniciaConfig();
        auto q = m_sesion.creaQuery(true, &m_sesion.fbConfig);
        q->exec(QStringLiteral("select template\n"
                               "from rb_item\n"
                               "where item_id=:id"),
                {{QStringLiteral("id"), m_formas[size_t(m_actual)].id}});
        if (q->next())
            plantilla = q->blob(0);
        q->close();
    }
    if (!plantilla)
        Mensaje(QStringLiteral("La forma seleccionada fue eliminada, seleccione una diferente"), kAvisoSistema);
    return plantilla;
}

DocumentoReporte SeleccionForma::genera(const QByteArray& plantilla, db::Transaction& transaccion,
                                        const std::atomic_bool* cancelado)
{
    // With no selection, an empty name is passed.
    const QString nombre = m_actual >= 0 ? m_formas[size_t(m_actual)].Nombre : QString();
    return m_motor.genera(nombre, plantilla, transaccion, ID, cancelado);
}
