// Quotes on the stand-in ERP, read back from the quote tables: every column
// of a save with a kit and an unsaved line, reopening and re-saving under the
// same folio, the load's refusals, an order made from a quote retiring it
// once, and an order saved as a quote.
#include "captura_prueba.h"

#include "capture/componentes_juego.h"
#include "db/query.h"
#include "shell/sesion.h"

#include <QtTest>

namespace demo = testsupport::demo;

namespace {

double d(const QVariant& v)
{
    return v.userType() == qMetaTypeId<Money>() ? v.value<Money>().toDouble() : v.toDouble();
}

// Trims surrounding spaces so column text compares with plain literals.
QString t(const QVariant& v)
{
    return v.toString().trimmed();
}

// Copies the fixture's context and switches it to quote mode: not an order, Cotizacion on, module
// set to 31 as given. With nueva false and a folio, muestra() loads that quote instead of starting
// one.
ContextoCaptura cotizacion(const CapturaPrueba& p, bool nueva = true, const QString& folio = {})
{
    ContextoCaptura c = p.contexto();
    c.modulo = 31;
    c.EsOV = false;
    c.Cotizacion = true;
    c.NuevoD = nueva;
    c.vFolio = folio;
    return c;
}

} // namespace

class TestCotizaciones : public QObject {
    Q_OBJECT

    struct Articulos {
        int a = 0;
        int b = 0;
        int kit = 0;
    };
    // A (100, IVA 16 %), B (50, no tax) and a kit of 2 A and 1 B at 22.
    Articulos articulos(CapturaPrueba& p)
    {
        Articulos r;
        r.a = p.articulo(Money::fromDouble(100), Money::fromDouble(110), QStringLiteral("A-1"));
        r.b = p.articulo(Money::fromDouble(50), {}, QStringLiteral("B-2"), 0);
        r.kit = p.erp().juego(QStringLiteral("Kit de prueba"), QStringLiteral("KIT-1"), {{r.a, 2}, {r.b, 1}});
        p.erp().precio(r.kit, demo::listaPrecioLista, Money::fromDouble(22));
        p.ajuste(QStringLiteral("artnoalmacen"), QStringLiteral("S"));
        return r;
    }

    // A: 2 with 10 % and a note; an empty row; the kit: 3; B: 1.
    void captura(Captura& cap)
    {
        cap.ValidaClave(QStringLiteral("A-1"));
        cap.ValidaCantidad(0, QStringLiteral("2"));
        cap.ValidaDescuento(0, QStringLiteral("10"));
        cap.asignaNota(0, QStringLiteral("Entrega en obra"));
        // Two blank rows leave row 1 empty and put the kit at row 2, so the rows are 0 A, 1 empty,
        // 2 kit, 3 B.
        cap.mDetalle().agregaBlanco();
        cap.mDetalle().agregaBlanco();
        cap.ValidaClave(QStringLiteral("KIT-1"));
        cap.ValidaCantidad(2, QStringLiteral("3"));
        cap.mDetalle().agregaBlanco();
        cap.ValidaClave(QStringLiteral("B-2"));
        cap.ValidaCantidad(3, QStringLiteral("1"));
        cap.encabezado().Obs = QStringLiteral("Obra Juárez");
    }

    // Ordered by PARTIDA, so list positions follow the stored line numbers.
    QList<QVariantMap> lineas(CapturaPrueba& p, int folio)
    {
        return p.filas(QStringLiteral("select * from zrt_ov_cotiza_det where folio = :f order by partida"), {{"f", folio}});
    }

    // Saves a quote of the lines above; its folio.
    int guardaCotizacion(CapturaPrueba& p)
    {
        Captura& cap = p.abre(cotizacion(p));
        captura(cap);
        // qFatal stops the whole run with the boxes shown, so no test continues without a folio.
        if (!cap.Guarda(false))
            qFatal("the quote was not saved: %s", qPrintable(p.mensajes.textos().join('\n')));
        return cap.encabezado().FolioInt;
    }

private Q_SLOTS:
    // With prices captured with tax: PRECIO without it; the empty row keeps
    // its number; the kit's components follow it.
    void escribeCadaColumna()
    {
        CapturaPrueba p;
        const Articulos art = articulos(p);
        // Both the setting and the context's PrecIVA are set, so prices are entered with tax and
        // PRECIO must come out without it.
        p.ajuste(QStringLiteral("precio captura con iva"), QStringLiteral("S"));
        ContextoCaptura c = cotizacion(p);
        c.PrecIVA = true;
        Captura& cap = p.abre(c);
        captura(cap);
        QVERIFY(cap.Guarda(false));
        QVERIFY2(p.mensajes.mostrados.isEmpty(), qPrintable(p.mensajes.textos().join('\n'))); // no notice for a quote
        const int folio = cap.encabezado().FolioInt;
        // vFolio holds the same folio as text.
        QCOMPARE(cap.encabezado().vFolio, QString::number(folio));
        // gen_id with an increment of 0 reads the generator without advancing it, so the folio
        // must be the generator's last value.
        QCOMPARE(p.valor(QStringLiteral("select gen_id(gen_zrt_cotiza, 0) from rdb$database")).toInt(), folio);

        const QList<QVariantMap> encabezado = p.filas(QStringLiteral("select * from zrt_ov_cotiza where folio = :f"), {{"f", folio}});
        QCOMPARE(encabezado.size(), 1);
        const QVariantMap& e = encabezado[0];
        QCOMPARE(e["FECHA"].toDate(), QDate::currentDate());
        QCOMPARE(e["CLIENTE_ID"].toInt(), p.cliente());
        QCOMPARE(t(e["CLAVE_CLIENTE"]), cap.encabezado().CveCteStr);
        QCOMPARE(e["CAJERO_ID"].toInt(), demo::cajero1);
        QCOMPARE(e["CAJA_ID"].toInt(), demo::caja1);
        QCOMPARE(d(e["SUBTOTAL"]), d(cap.totales().SubTotal));
        QCOMPARE(d(e["IVA"]), d(cap.totales().IVA));
        QCOMPARE(d(e["TOTAL"]), d(cap.totales().Total));
        QVERIFY(d(e["TOTAL"]) > 0);
        QCOMPARE(t(e["ESTATUS"]), QStringLiteral("A"));
        QCOMPARE(t(e["OBSERVACIONES"]), QStringLiteral("Obra Juárez"));
        QCOMPARE(e["TIPO_PRECIO"].toInt(), 1);
        QCOMPARE(e["VENDEDOR_ID"].toInt(), cap.encabezado().VendID);
        QCOMPARE(e["COND_PAGO_ID"].toInt(), cap.encabezado().PlazoCte);
        // The U_CAPTURA column is left null on a new quote.
        QVERIFY(e["U_CAPTURA"].isNull());

        const QList<QVariantMap> det = lineas(p, folio);
        // Traced from the capture: A is 1, the empty row takes 2 but writes nothing, the kit is 3,
        // its two components are 4 and 5, and B is 6.
        const QList<int> partidas = {1, 3, 4, 5, 6};
        QCOMPARE(det.size(), partidas.size());
        for (int i = 0; i < det.size(); ++i)
            QCOMPARE(det[i]["PARTIDA"].toInt(), partidas[i]);
        const LineaDetalle& a = cap.mDetalle().linea(0);
        QCOMPARE(det[0]["ARTICULO_ID"].toInt(), art.a);
        QCOMPARE(d(det[0]["CANTIDAD"]), 2.0);
        QCOMPARE(d(det[0]["DESCUENTO"]), 10.0);
        QCOMPARE(d(det[0]["PRECIO1"]), d(a.Precio1));
        QCOMPARE(d(det[0]["PRECIO2"]), d(a.Precio2));
        // The tax rate is stored as a fraction, 16 % as 0.16.
        QCOMPARE(d(det[0]["IVA"]), 0.16);
        QCOMPARE(t(det[0]["CLAVE_ARTICULO"]), QStringLiteral("A-1"));
        QCOMPARE(d(det[0]["PRECIO"]), 100.0); // 116 captured with tax
        // The window keeps the price as typed: 100 plus 16 % is 116.
        QCOMPARE(d(a.PrecioEdit), 116.0);
        QCOMPARE(t(det[0]["NOTAS"]), QStringLiteral("Entrega en obra"));
        QCOMPARE(t(det[0]["ROL"]), QStringLiteral("N"));
        QCOMPARE(det[1]["ARTICULO_ID"].toInt(), art.kit);
        QCOMPARE(t(det[1]["ROL"]), QStringLiteral("J"));
        QCOMPARE(d(det[1]["CANTIDAD"]), 3.0);
        // The kit's component rows carry no price, list price or tax; only the kit line carries
        // its price.
        for (int i : {2, 3}) {
            QCOMPARE(t(det[i]["ROL"]), QStringLiteral("C"));
            QCOMPARE(d(det[i]["PRECIO"]), 0.0);
            QCOMPARE(d(det[i]["PRECIO1"]), 0.0);
            QCOMPARE(d(det[i]["IVA"]), 0.0);
        }
        QCOMPARE(det[2]["ARTICULO_ID"].toInt(), art.a);
        QCOMPARE(d(det[2]["CANTIDAD"]), 2.0); // units of one kit
        QCOMPARE(det[3]["ARTICULO_ID"].toInt(), art.b);
        // Position 4 is partida 6, the untaxed B line, stored at its list price of 50.
        QCOMPARE(t(det[4]["CLAVE_ARTICULO"]), QStringLiteral("B-2"));
        QCOMPARE(d(det[4]["PRECIO"]), 50.0);
        // Nothing of the ERP's documents is written for a quote.
        QCOMPARE(p.valor(QStringLiteral("select count(*) from doctos_pv where cliente_id = :c"), {{"c", p.cliente()}}).toInt(), 0);
    }

    // Reopened by its folio: the kit is one line again, prices as captured;
    // a line removed and saved again: same folio, lines numbered anew.
    void reabrirYGuardarDeNuevo()
    {
        CapturaPrueba p;
        articulos(p);
        const int folio = guardaCotizacion(p);

        // Built directly instead of through abre(), so loading happens in muestra() with the folio
        // from the context.
        Captura cap(p.sesion(), cotizacion(p, false, QString::number(folio)));
        cap.muestra();
        QVERIFY2(p.mensajes.mostrados.isEmpty(), qPrintable(p.mensajes.textos().join('\n')));
        QVERIFY(cap.contexto().Cotizacion);
        // A loaded quote opens for viewing only, not in edit mode.
        QVERIFY(cap.Consulta);
        QVERIFY(!cap.modoEdicion());
        QCOMPARE(cap.encabezado().Obs, QStringLiteral("Obra Juárez"));
        QCOMPARE(cap.encabezado().CveCte, p.cliente());
        // Three rows: the empty row is not stored, and the kit's components come back in mCompo
        // rather than as detail rows.
        QCOMPARE(cap.mDetalle().filas(), 3);
        QCOMPARE(cap.mDetalle().linea(0).Nota, QStringLiteral("Entrega en obra"));
        QCOMPARE(cap.mDetalle().linea(1).Clave, QStringLiteral("KIT-1"));
        QCOMPARE(cap.mDetalle().linea(1).ES_JGO, QStringLiteral("S"));
        QCOMPARE(int(cap.mCompo().filas().size()), 2);
        // The 10 % discount loaded back is flagged as a modified discount on that line.
        QVERIFY(cap.mDetalle().linea(0).Desc_Modificado);
        const Money total = cap.totales().Total;

        // Edit mode must be entered before removing a line or saving.
        QVERIFY(cap.pulsaEditar());
        cap.EliminaLinea(0);
        QVERIFY(cap.Guarda(false));
        QCOMPARE(cap.encabezado().FolioInt, folio);
        const QList<QVariantMap> det = lineas(p, folio);
        // With A removed, the stored lines are renumbered 1 to 4: the kit, its two components,
        // then B.
        QCOMPARE(det.size(), 4);
        QCOMPARE(det[0]["PARTIDA"].toInt(), 1);
        QCOMPARE(t(det[0]["ROL"]), QStringLiteral("J"));
        QCOMPARE(det[3]["PARTIDA"].toInt(), 4);
        QVERIFY(d(p.valor(QStringLiteral("select total from zrt_ov_cotiza where folio = :f"), {{"f", folio}})) < d(total));
        // Still one quote in the table: the same folio was rewritten, not saved again as a new
        // quote.
        QCOMPARE(p.valor(QStringLiteral("select count(*) from zrt_ov_cotiza")).toInt(), 1);
    }

    // Reopened with prices with tax and saved again unchanged: the same
    // header and lines, subtotal and tax included, and the window shows the
    // total that was stored.
    void reguardadaSinCambiosGuardaLoMismo()
    {
        CapturaPrueba p;
        articulos(p);
        p.ajuste(QStringLiteral("precio captura con iva"), QStringLiteral("S"));
        ContextoCaptura c = cotizacion(p);
        c.PrecIVA = true;
        Captura& cap = p.abre(c);
        captura(cap);
        // Row 3 is B. Its price of 10.01 and its quantity of 1.125 give amounts that must
        // round-trip exactly through the save and reload.
        QVERIFY(cap.ValidaPrecio(3, QStringLiteral("10.01")) == ResultadoCelda::Aceptada);
        cap.ValidaCantidad(3, QStringLiteral("1.125"));
        QCOMPARE(cap.mDetalle().linea(3).Cantidad, 1.125);
        QVERIFY(cap.Guarda(false));
        const int folio = cap.encabezado().FolioInt;
        const QString encabezado = QStringLiteral("select subtotal, iva, total, estatus from zrt_ov_cotiza where folio = :f");
        // The header snapshot taken right after the first save. The second save must leave it
        // identical.
        const QVariantMap antes = p.filas(encabezado, {{"f", folio}}).value(0);
        // Line numbers count the empty rows of the capture, which a reopened quote has not.
        const auto sinNumeros = [&] {
            QList<QVariantMap> det = lineas(p, folio);
            for (QVariantMap& l : det)
                l.remove(QStringLiteral("PARTIDA"));
            return det;
        };
        const QList<QVariantMap> det = sinNumeros();
        QVERIFY(d(antes["SUBTOTAL"]) > 0 && d(antes["IVA"]) > 0);

        ContextoCaptura reabierta = cotizacion(p, false, QString::number(folio));
        reabierta.PrecIVA = true;
        Captura otra(p.sesion(), reabierta);
        otra.muestra();
        // Loading must not mark the window as modified.
        QVERIFY(!otra.Modificado);
        QCOMPARE(otra.totales().Total.toDouble(), d(antes["TOTAL"]));
        // B is now row 2, because the reopened quote has no empty row.
        QCOMPARE(otra.mDetalle().linea(2).PrecioEdit, Money::fromDouble(10.01));
        QCOMPARE(otra.mDetalle().linea(2).Cantidad, 1.125); // four decimals kept
        QVERIFY(otra.pulsaEditar());
        QVERIFY(otra.Guarda(false));
        // Header and lines, with PARTIDA removed, must match the first save field for field.
        QCOMPARE(p.filas(encabezado, {{"f", folio}}).value(0), antes);
        QCOMPARE(sinNumeros(), det);
    }

    // A quote served by an order stays served when it is saved again; while
    // a till shows a quote, printing it does not let another till take it,
    // and moving onto a quote another till holds leaves the window on its
    // own quote, still held.
    void unaCotizacionSeSirveUnaVez()
    {
        CapturaPrueba p;
        articulos(p);
        const int primera = guardaCotizacion(p);
        const int segunda = guardaCotizacion(p);
        // Marks the first quote as served ('S') before any till opens it.
        p.ejecuta(QStringLiteral("update zrt_ov_cotiza set estatus = 'S' where folio = :f"), {{"f", primera}});
        p.confirma();
        const auto estatus = [&](int folio) {
            return t(p.valor(QStringLiteral("select estatus from zrt_ov_cotiza where folio = :f"), {{"f", folio}}));
        };

        ContextoCaptura c = cotizacion(p, false, QString::number(primera));
        QList<FilaLista> filas{FilaLista{0, QString::number(primera)}, FilaLista{0, QString::number(segunda)}};
        int fila = 0;
        // Steps through the two folios in the list. A move that would leave the list returns
        // nullopt and does not change the current row.
        c.navegaLista = [&](int desplazamiento) -> std::optional<FilaLista> {
            if (fila + desplazamiento < 0 || fila + desplazamiento >= filas.size())
                return std::nullopt;
            fila += desplazamiento;
            return filas.at(fila);
        };
        Captura cap(p.sesion(), c);
        cap.muestra();
        // A no-op print hook, so Imprime() succeeds without opening anything.
        cap.abreImpresion = [](int, bool) {};
        QVERIFY(cap.Imprime());

        std::unique_ptr<Sesion> otraCaja = p.otraSesion();
        // The first till still shows the quote after printing, so the second till is refused with
        // the in-use message.
        Captura otra(*otraCaja, cotizacion(p, false, QString::number(primera)));
        p.mensajes.mostrados.clear();
        otra.muestra();
        QCOMPARE(p.mensajes.textos(),
                 QStringList{QStringLiteral("Otro usuario está haciendo uso de la cotización, inténtelo más tarde")});

        QVERIFY(cap.pulsaEditar());
        QVERIFY(cap.Guarda(false));
        // Saving the served quote again keeps its 'S' status.
        QCOMPARE(estatus(primera), QStringLiteral("S"));

        // The second till now holds the second quote.
        Captura laSegunda(*otraCaja, cotizacion(p, false, QString::number(segunda)));
        laSegunda.muestra();
        QVERIFY(laSegunda.Consulta);
        Captura vuelta(p.sesion(), c);
        // Resets the list position to the first folio, the one this context opens.
        fila = 0;
        vuelta.muestra();
        p.mensajes.mostrados.clear();
        // Moving to the second quote, held at the other till, shows the in-use message. The window
        // stays on the first quote, with its folio and three rows.
        vuelta.navega(1);
        QCOMPARE(p.mensajes.textos(),
                 QStringList{QStringLiteral("Otro usuario está haciendo uso de la cotización, inténtelo más tarde")});
        QCOMPARE(vuelta.encabezado().FolioInt, primera);
        QCOMPARE(vuelta.encabezado().vFolio, QString::number(primera));
        QCOMPARE(vuelta.mDetalle().filas(), 3);
        // After the failed move, the first quote is still held by this window, so another attempt
        // from the second till is refused.
        Captura tercera(*otraCaja, cotizacion(p, false, QString::number(primera)));
        p.mensajes.mostrados.clear();
        tercera.muestra();
        QCOMPARE(p.mensajes.textos(),
                 QStringList{QStringLiteral("Otro usuario está haciendo uso de la cotización, inténtelo más tarde")});
    }

    void cargaRechazada_data()
    {
        QTest::addColumn<QString>("folio");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<bool>("nuevo"); // a new document is started
        // Rows: a folio with a letter, a number with leading zeros, and a folio with spaces around
        // it. The spaces are trimmed in the not-found message, and only that case starts a new
        // document.
        QTest::newRow("folio de orden") << "A12" << "El folio no es válido para una cotización" << false;
        QTest::newRow("ceros a la izquierda") << "007" << "El folio no es válido para una cotización" << false;
        QTest::newRow("inexistente") << " 987654 " << "No se encontró el folio 987654" << true;
    }
    void cargaRechazada()
    {
        QFETCH(QString, folio);
        QFETCH(QString, mensaje);
        QFETCH(bool, nuevo);
        CapturaPrueba p;
        // Commits before opening, so the load reads the committed data.
        p.confirma();
        Captura cap(p.sesion(), cotizacion(p, false, folio));
        cap.muestra();
        QCOMPARE(p.mensajes.textos(), QStringList{mensaje});
        QCOMPARE(cap.mDetalle().partidas(), 0);
        // Only the not-found folio leaves the window editing a new document. The invalid folios
        // leave it not in edit mode.
        QCOMPARE(cap.modoEdicion(), nuevo);
    }

    // A customer that capture refuses (cancelled, customers checked) stops the load.
    void clienteRechazadoDetieneLaCarga()
    {
        CapturaPrueba p;
        articulos(p);
        // Customer verification is on when the quote is saved. The customer is given status B only
        // afterwards, so the refusal comes from the load.
        p.ajuste(QStringLiteral("verificar cliente"), QStringLiteral("S"));
        const int folio = guardaCotizacion(p);
        p.ejecuta(QStringLiteral("update clientes set estatus = 'B' where cliente_id = :c"), {{"c", p.cliente()}});
        p.confirma();
        p.mensajes.mostrados.clear();
        Captura cap(p.sesion(), cotizacion(p, false, QString::number(folio)));
        cap.muestra();
        QCOMPARE(p.mensajes.textos(), QStringList{QStringLiteral("El cliente está dado de baja")});
        QCOMPARE(cap.mDetalle().partidas(), 0);
    }

    // An order made from a quote takes its customer, reference and lines;
    // saving it retires the quote (deleted with its lines, or marked "S"),
    // once: a second order from the same quote is refused, and saving it
    // again keeps it without the quote.
    void ordenDesdeCotizacion_data()
    {
        QTest::addColumn<bool>("elimina");
        QTest::newRow("marcada surtida") << false;
        QTest::newRow("eliminada") << true;
    }
    void ordenDesdeCotizacion()
    {
        QFETCH(bool, elimina);
        CapturaPrueba p;
        articulos(p);
        // The "elimina cotizacion" setting picks between deleting the quote and marking it served.
        p.ajuste(QStringLiteral("elimina cotizacion"), elimina ? QStringLiteral("S") : QStringLiteral("N"));
        const int folio = guardaCotizacion(p);

        ContextoCaptura c = p.contexto();
        int ofrecido = -1;
        // The chooser counts its calls and always offers the saved folio. ofrecido starts at -1,
        // so 0 means exactly one call.
        c.eligeCotizacion = [&] {
            ++ofrecido;
            return std::optional<int>(folio);
        };
        Captura& orden = p.abre(c, p.erp().cliente());
        QVERIFY(orden.puedeCargarCotizacion());
        QVERIFY(orden.Cotizar());
        QCOMPARE(ofrecido, 0);
        // Loading a quote into an order keeps the window an order, editable, and remembers which
        // quote it came from.
        QVERIFY(orden.contexto().EsOV && !orden.contexto().Cotizacion);
        QVERIFY(!orden.Consulta);
        QCOMPARE(orden.cotizacionCargada(), folio);
        QCOMPARE(orden.encabezado().CveCte, p.cliente());
        QCOMPARE(orden.encabezado().Obs, QStringLiteral("Obra Juárez"));
        QCOMPARE(orden.mDetalle().filas(), 3);
        QCOMPARE(orden.totales().SubTotal.toDouble(),
                 d(p.valor(QStringLiteral("select subtotal from zrt_ov_cotiza where folio = :f"), {{"f", folio}})));
        QVERIFY(orden.Guarda(false));
        const int id = orden.encabezado().FolioInt;
        // The order gets its own numbering: its id or its printed folio must differ from the
        // quote's folio.
        QVERIFY(id != folio || orden.encabezado().FolioFact != QString::number(folio));
        // Rows with role C are kit components. Excluding them leaves A, the kit and B: 3 lines.
        QCOMPARE(p.valor(QStringLiteral("select count(*) from doctos_pv_det where docto_pv_id = :id and rol <> 'C'"),
                         {{"id", id}})
                     .toInt(),
                 3);
        if (elimina) {
            QCOMPARE(p.valor(QStringLiteral("select count(*) from zrt_ov_cotiza where folio = :f"), {{"f", folio}}).toInt(), 0);
            QCOMPARE(lineas(p, folio).size(), 0);
        } else {
            QCOMPARE(t(p.valor(QStringLiteral("select estatus from zrt_ov_cotiza where folio = :f"), {{"f", folio}})),
                     QStringLiteral("S"));
            // When marked served, all five stored lines of the quote remain.
            QCOMPARE(lineas(p, folio).size(), 5);
        }

        // The same quote once more (loaded before the first order was saved, at another till).
        p.mensajes.mostrados.clear();
        // Reuses the same context, so the chooser offers the same folio again.
        Captura& segunda = p.abre(c, p.erp().cliente());
        const int ordenes = p.valor(QStringLiteral("select count(*) from doctos_pv where tipo_docto = 'O'")).toInt();
        if (elimina) {
            // A deleted quote cannot be loaded, and the refusal names its folio.
            QVERIFY(!segunda.Cotizar());
            QCOMPARE(p.mensajes.textos(), QStringList{QStringLiteral("No se encontró el folio %1").arg(folio)});
            return;
        }
        QVERIFY(segunda.Cotizar());
        p.mensajes.mostrados.clear();
        // A served quote still loads, but the save is refused with one box, and no order is
        // written.
        QVERIFY(!segunda.Guarda(false));
        QCOMPARE(p.mensajes.mostrados.size(), 1);
        QVERIFY(p.mensajes.mostrados[0].texto.startsWith(QStringLiteral("La cotización %1 ya fue surtida").arg(folio)));
        QCOMPARE(p.valor(QStringLiteral("select count(*) from doctos_pv where tipo_docto = 'O'")).toInt(), ordenes);
        // After the refusal the window forgets the quote, so the next save goes through as a plain
        // order and adds exactly one.
        QCOMPARE(segunda.cotizacionCargada(), 0);
        QVERIFY(segunda.Guarda(false));
        QCOMPARE(p.valor(QStringLiteral("select count(*) from doctos_pv where tipo_docto = 'O'")).toInt(), ordenes + 1);
    }

    // "Cotización" on an order under capture: a quote with a folio of its
    // own, no order written, and the window goes on with a new quote.
    void ordenGuardadaComoCotizacion()
    {
        CapturaPrueba p;
        articulos(p);
        Captura& orden = p.abre();
        QVERIFY(!orden.contexto().Cotizacion);
        orden.ValidaClave(QStringLiteral("A-1"));
        orden.ValidaCantidad(0, QStringLiteral("1"));
        // Counts documents before, so the check below shows nothing was written to doctos_pv.
        const int antes = p.valor(QStringLiteral("select count(*) from doctos_pv")).toInt();
        QVERIFY(orden.GuardaComoCotizacion());
        QCOMPARE(p.valor(QStringLiteral("select count(*) from doctos_pv")).toInt(), antes);
        const QList<QVariantMap> cotizaciones = p.filas(QStringLiteral("select folio, estatus from zrt_ov_cotiza"));
        // The table holds exactly one quote, with status A and the single captured line.
        QCOMPARE(cotizaciones.size(), 1);
        QCOMPARE(t(cotizaciones[0]["ESTATUS"]), QStringLiteral("A"));
        QCOMPARE(lineas(p, cotizaciones[0]["FOLIO"].toInt()).size(), 1);
        // After saving, the window has switched to quote mode on an empty, editable new document.
        QVERIFY(orden.contexto().Cotizacion);
        QVERIFY(!orden.contexto().EsOV);
        QVERIFY(!orden.Consulta);
        QCOMPARE(orden.mDetalle().partidas(), 0);
        QVERIFY(orden.modoEdicion());
    }
};

QTEST_MAIN(TestCotizaciones)
#include "test_cotizaciones.moc"
