/*
 * Sets up capture tests on a demo database with every module allowed. One read-committed
 * transaction, restarted by confirma, carries the fixture's inserts, starting with a customer made
 * in the constructor. abre and reabre commit that work, then replace any previous Captura with a
 * fresh one. filas and valor read through a transaction of their own, so they see only committed
 * data.
 */
#include "captura_prueba.h"

#include "db/query.h"
#include "shell/registro.h"

namespace demo = testsupport::demo;

CapturaPrueba::CapturaPrueba()
    : m_transaccion(m_demo.sesion().fbDatabase, db::TransactionKind::ReadCommitted)
{
    m_demo.sesion().AccesoModulos.fill(kTodosLosPermisos);
    m_transaccion.start();
    m_erp = std::make_unique<testsupport::ErpFixture>(m_demo.sesion().fbDatabase, m_transaccion);
    testsupport::ErpFixture::Cliente c;
    c.nombre = QStringLiteral("Ferretería La Prueba");
    m_cliente = m_erp->cliente(c);
}

CapturaPrueba::~CapturaPrueba()
{
    // The capture is destroyed here, before any member such as the transaction or the demo
    // session.
    m_captura.reset();
}

void CapturaPrueba::confirma()
{
    // Commits only when a transaction is open, then always starts one, so ejecuta and the fixture
    // always have a transaction to write in.
    if (m_transaccion.isActive())
        m_transaccion.commit();
    m_transaccion.start();
}

void CapturaPrueba::ajuste(const QString& clave, const QString& valor)
{
    sesion().registro().escribe(clave, valor);
}

void CapturaPrueba::ejecuta(const QString& sql, const QVariantHash& parametros)
{
    db::Query q(sesion().fbDatabase, m_transaccion);
    q.exec(sql, parametros);
}

int CapturaPrueba::nuevoId()
{
    db::Query q(sesion().fbDatabase, m_transaccion);
    // Each call advances the ID_CATALOGOS generator by one and returns the new value.
    return q.scalar(QStringLiteral("select gen_id(ID_CATALOGOS, 1) from rdb$database")).toInt();
}

QList<QVariantMap> CapturaPrueba::filas(const QString& sql, const QVariantHash& parametros)
{
    db::Transaction lectura(sesion().fbDatabase, db::TransactionKind::ReadCommitted);
    db::Query q(sesion().fbDatabase, lectura);
    q.setTrimText(true);
    q.exec(sql, parametros);
    QList<QVariantMap> resultado;
    while (q.next()) {
        QVariantMap fila;
        for (int i = 0; i < q.fieldCount(); ++i)
            fila.insert(q.fieldName(i).toUpper(), q.value(i));
        resultado.append(fila);
    }
    q.close();
    lectura.commit();
    return resultado;
}

QVariant CapturaPrueba::valor(const QString& sql, const QVariantHash& parametros)
{
    const QList<QVariantMap> f = filas(sql, parametros);
    // An empty result gives a null QVariant. QVariantMap is ordered by key, so with several
    // columns this returns the one whose upper-cased name sorts first.
    return f.isEmpty() ? QVariant() : f.first().first();
}

int CapturaPrueba::articulo(Money contado, Money credito, const QString& clave, int impuesto)
{
    testsupport::ErpFixture::Articulo a;
    a.clave = clave;
    a.impuesto = impuesto;
    const int id = m_erp->articulo(a);
    m_erp->precio(id, demo::listaPrecioLista, contado);
    // A zero credit price writes no price in the credit list.
    if (!credito.isZero())
        m_erp->precio(id, demo::listaCredito, credito);
    return id;
}

ContextoCaptura contextoCaja1()
{
    ContextoCaptura c;
    c.CajaID = demo::caja1;
    c.CajeroID = demo::cajero1;
    c.AlmID = demo::almacenGeneral;
    c.IDAlmacen = demo::almacenGeneral;
    c.suc_id = demo::sucursalMatriz;
    c.Precio1 = demo::listaPrecioLista;
    c.Precio2 = demo::listaCredito;
    c.PrecioLista = demo::listaPrecioLista;
    return c;
}

ContextoCaptura CapturaPrueba::contexto() const
{
    ContextoCaptura c = contextoCaja1();
    c.columnaDescuento = true;
    c.modificarDescuento = true;
    return c;
}

Captura& CapturaPrueba::abre(const ContextoCaptura& contexto, int cliente)
{
    confirma();
    m_captura.reset();
    m_captura = std::make_unique<Captura>(sesion(), contexto);
    m_captura->muestra();
    // A cliente of 0 or less selects the customer made in the constructor.
    m_captura->SeleccionaCliente(cliente > 0 ? cliente : m_cliente);
    mensajes.mostrados.clear(); // the customer's address, shown on every choice
    return *m_captura;
}

Captura& CapturaPrueba::reabre(ContextoCaptura c, int id, const QString& folio)
{
    confirma();
    // Opens the existing document with this id and folio instead of a new one, and selects no
    // customer.
    c.NuevoD = false;
    c.ID = id;
    c.vFolio = folio;
    m_captura.reset();
    m_captura = std::make_unique<Captura>(sesion(), c);
    m_captura->muestra();
    return *m_captura;
}
