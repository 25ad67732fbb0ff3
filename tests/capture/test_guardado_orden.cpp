// Saving an order on the stand-in ERP, read back row by row: the header and
// lines of the ERP, kits with their components, offer records, the shadow
// rows, the folio; a failed save leaves nothing; reopening and re-saving.
#include "captura_prueba.h"

#include "capture/componentes_juego.h"
#include "db/query.h"
#include "shell/sesion.h"

#include <QtTest>

namespace demo = testsupport::demo;

namespace {

double d(const QVariant& v)
{
    return v.canConvert<Money>() && v.userType() == qMetaTypeId<Money>() ? v.value<Money>().toDouble() : v.toDouble();
}

// Reads a column as text with surrounding spaces removed, so fixed-width values compare equal to
// the short literals in the checks.
QString t(const QVariant& v)
{
    return v.toString().trimmed();
}

} // namespace

// Each test builds its own CapturaPrueba, opens a capture, saves it with Guarda(false) and then
// reads the written rows back with p.filas() and p.valor().
class TestGuardadoOrden : public QObject {
    Q_OBJECT

    // Two lines: 2 × 100 with 10 % and a note, 1 × 50 without tax.
    struct Orden {
        // articulo_id of A-1 as read from claves_articulos, used to check the first line's
        // ARTICULO_ID.
        int a = 0;
        int b = 0;
    };
    // articulos() must have run first. Otherwise both lookups find no row and a and b end up 0.
    // Row 0 gets A-1 with its quantity, discount and note. The blank row added after it becomes
    // row 1 for B-2, and Obs is later checked as the header's PERSONA.
    Orden captura(CapturaPrueba& p, Captura& cap)
    {
        Orden o;
        o.a = p.valor(QStringLiteral("select articulo_id from claves_articulos where clave_articulo = 'A-1'")).toInt();
        o.b = p.valor(QStringLiteral("select articulo_id from claves_articulos where clave_articulo = 'B-2'")).toInt();
        cap.ValidaClave(QStringLiteral("A-1"));
        cap.ValidaCantidad(0, QStringLiteral("2"));
        cap.ValidaDescuento(0, QStringLiteral("10"));
        // The CR LF pair is expected back in NOTAS as a single space, "Serie X-1".
        cap.asignaNota(0, QStringLiteral("Serie\r\nX-1"));
        // ValidaClave fills this blank row, so B-2 lands at index 1, which the next ValidaCantidad
        // uses.
        cap.mDetalle().agregaBlanco();
        cap.ValidaClave(QStringLiteral("B-2"));
        cap.ValidaCantidad(1, QStringLiteral("1"));
        cap.encabezado().Obs = QStringLiteral("Obra Juárez");
        return o;
    }
    // Cash register 1 numbers its orders Q7, Q8, ... (the demo's own orders use series A).
    void articulos(CapturaPrueba& p)
    {
        // With series Q and counter 7, the first order saved is stored as Q00000007, shown as Q7,
        // and leaves the counter at 8.
        p.ejecuta(QStringLiteral("update folios_cajas set serie = 'Q', consecutivo = 7 where caja_id = 1 and tipo_docto = 'O'"));
        p.articulo(Money::fromDouble(100), {}, QStringLiteral("A-1"));
        // The trailing 0 gives B-2 no tax. That is why the header's tax is 16 % of A-1's 180 only.
        p.articulo(Money::fromDouble(50), {}, QStringLiteral("B-2"), 0);
    }

private Q_SLOTS:
    void escribeCadaColumna()
    {
        CapturaPrueba p;
        articulos(p);
        // With GenOrdenSinImp at N the header is checked for IMPUESTO_INCLUIDO = N.
        p.ajuste(QStringLiteral("GenOrdenSinImp"), QStringLiteral("N"));
        Captura& cap = p.abre();
        const Orden o = captura(p, cap);
        QVERIFY(cap.Guarda(false));
        // The message shows the short folio Q7, while the FOLIO column holds it zero-padded to
        // nine characters.
        QVERIFY(p.mensajes.textos().contains(QStringLiteral("Se guardó la orden de venta: Q7")));
        // FolioInt is the docto_pv_id under which the header, lines and shadow rows are looked up.
        const int id = cap.encabezado().FolioInt;

        // value(0) yields an empty map when no header was written, so the comparisons below fail
        // instead of indexing past the list.
        const QVariantMap h = p.filas(QStringLiteral("select * from doctos_pv where docto_pv_id = :id"), {{"id", id}}).value(0);
        QCOMPARE(t(h["TIPO_DOCTO"]), QStringLiteral("O"));
        QCOMPARE(t(h["FOLIO"]), QStringLiteral("Q00000007"));
        QCOMPARE(h["CAJA_ID"].toInt(), demo::caja1);
        QCOMPARE(h["CAJERO_ID"].toInt(), demo::cajero1);
        QCOMPARE(h["CLIENTE_ID"].toInt(), p.cliente());
        QCOMPARE(h["ALMACEN_ID"].toInt(), demo::almacenGeneral);
        QCOMPARE(h["SUCURSAL_ID"].toInt(), demo::sucursalMatriz);
        QCOMPARE(t(h["ESTATUS"]), QStringLiteral("P"));
        QCOMPARE(t(h["APLICADO"]), QStringLiteral("S"));
        QCOMPARE(t(h["IMPUESTO_INCLUIDO"]), QStringLiteral("N"));
        QCOMPARE(t(h["TIPO_DSCTO"]), QStringLiteral("P"));
        QCOMPARE(t(h["SISTEMA_ORIGEN"]), QStringLiteral("PV"));
        QCOMPARE(t(h["CARGAR_SUN"]), QStringLiteral("S"));
        QCOMPARE(t(h["UNID_COMPROM"]), QStringLiteral("N"));
        QCOMPARE(t(h["PERSONA"]), QStringLiteral("Obra Juárez"));
        QCOMPARE(t(h["USUARIO_CREADOR"]), QStringLiteral("SYSDBA"));
        QVERIFY(h["VENDEDOR_ID"].isNull());
        QCOMPARE(h["FECHA"].toDate(), QDate::currentDate());
        // The ERP's totals: 2 × 100 less 10 % + 50; tax 16 % of 180.
        QCOMPARE(d(h["IMPORTE_NETO"]), 230.0);
        QCOMPARE(d(h["TOTAL_IMPUESTOS"]), 28.8);
        QCOMPARE(t(h["CLAVE_CLIENTE"]), cap.encabezado().CveCteStr);

        const QList<QVariantMap> lineas = p.filas(
            QStringLiteral("select * from doctos_pv_det where docto_pv_id = :id order by posicion"), {{"id", id}});
        // Exactly two lines, ordered by posicion so that lineas[0] is A-1.
        QCOMPARE(lineas.size(), 2);
        const QVariantMap& l = lineas[0];
        QCOMPARE(l["ARTICULO_ID"].toInt(), o.a);
        QCOMPARE(t(l["CLAVE_ARTICULO"]), QStringLiteral("A-1"));
        QCOMPARE(d(l["UNIDADES"]), 2.0);
        QCOMPARE(d(l["PRECIO_UNITARIO"]), 100.0);
        // 116 = 100 × 1.16, the unit price with A-1's 16 % tax.
        QCOMPARE(d(l["PRECIO_UNITARIO_IMPTO"]), 116.0);
        QCOMPARE(d(l["PCTJE_DSCTO"]), 10.0);
        // 180 = 2 × 100 × 0.9, the line after its discount.
        QCOMPARE(d(l["PRECIO_TOTAL_NETO"]), 180.0);
        QCOMPARE(t(l["PRECIO_MODIFICADO"]), QStringLiteral("D"));
        QCOMPARE(t(l["ROL"]), QStringLiteral("N"));
        QCOMPARE(l["POSICION"].toInt(), 1);
        QCOMPARE(t(l["NOTAS"]), QStringLiteral("Serie X-1"));
        QCOMPARE(t(lineas[1]["PRECIO_MODIFICADO"]), QStringLiteral("N"));
        QCOMPARE(lineas[1]["POSICION"].toInt(), 2);

        // The shadow header in zrt_doctos_pv shares the ERP header's docto_pv_id.
        const QVariantMap s = p.filas(QStringLiteral("select * from zrt_doctos_pv where docto_pv_id = :id"), {{"id", id}}).value(0);
        QCOMPARE(t(s["FOLIO"]), QStringLiteral("Q00000007"));
        QCOMPARE(s["CLIENTE_ID"].toInt(), p.cliente());
        QCOMPARE(s["COND_PAGO_ID"].toInt(), demo::condicionContado);
        // The join keeps only shadow lines whose zrt_docto_pv_det_id equals an ERP line's
        // docto_pv_det_id. Two rows back therefore means both shadow lines point at real lines.
        const QList<QVariantMap> sombras = p.filas(
            QStringLiteral("select z.* from zrt_doctos_pv_det z join doctos_pv_det d on d.docto_pv_det_id = z.zrt_docto_pv_det_id"
                           " where z.zrt_docto_pv_id = :id order by z.posicion"),
            {{"id", id}});
        QCOMPARE(sombras.size(), 2);
        QCOMPARE(d(sombras[0]["PRECIO"]), 100.0);
        // The shadow line stores the tax rate as a fraction, 0.16, not as the percentage 16.
        QCOMPARE(d(sombras[0]["IVA"]), 0.16);
        // DESC_EDITADO follows the typed discount: S for A-1, N for B-2.
        QCOMPARE(t(sombras[0]["DESC_EDITADO"]), QStringLiteral("S"));
        QCOMPARE(t(sombras[1]["DESC_EDITADO"]), QStringLiteral("N"));
        // The counter moved from 7 to 8, one step per saved order.
        QCOMPARE(p.valor(QStringLiteral("select consecutivo from folios_cajas where caja_id = 1 and tipo_docto = 'O'")).toInt(), 8);
    }

    // Row one: counter 7 with no folio taken gives Q00000007 / Q7. Row two: Q00000007 and
    // Q00000008 already exist in the ERP, so the save skips to Q00000009 / Q9.
    void folio_data()
    {
        QTest::addColumn<int>("contador");
        QTest::addColumn<QStringList>("tomados");
        QTest::addColumn<QString>("almacenado");
        QTest::addColumn<QString>("mostrado");
        QTest::newRow("contador 7") << 7 << QStringList{} << "Q00000007" << "Q7";
        QTest::newRow("7 y 8 tomados") << 7 << QStringList{"Q00000007", "Q00000008"} << "Q00000009" << "Q9";
    }
    void folio()
    {
        QFETCH(int, contador);
        QFETCH(QStringList, tomados);
        QFETCH(QString, almacenado);
        QFETCH(QString, mostrado);
        CapturaPrueba p;
        articulos(p);
        // Only the number changes here; the series stays the Q that articulos() set.
        p.ejecuta(QStringLiteral("update folios_cajas set consecutivo = :c where caja_id = 1 and tipo_docto = 'O'"),
                  {{"c", contador}}); // series Q, set by articulos()
        // Each taken folio becomes an ERP document carrying it, so the capture has to step past
        // it.
        for (const QString& f : tomados) {
            testsupport::ErpFixture::DocumentoPv doc;
            doc.folio = f;
            p.erp().documentoPv(doc);
        }
        Captura& cap = p.abre();
        // The folio is already shown on opening, and the save must keep that same one.
        QCOMPARE(cap.encabezado().vFolio, mostrado); // shown, not reserved
        captura(p, cap);
        QVERIFY(cap.Guarda(false));
        QCOMPARE(cap.encabezado().vFolio, mostrado);
        QVERIFY(p.mensajes.textos().contains(QStringLiteral("Se guardó la orden de venta: ") + mostrado));
        QCOMPARE(t(p.valor(QStringLiteral("select folio from doctos_pv where docto_pv_id = :id"),
                           {{"id", cap.encabezado().FolioInt}})),
                 almacenado);
        // The counter ends at contador + 1 in both rows. In the second row that is 8, even though
        // folio 9 was used.
        QCOMPARE(p.valor(QStringLiteral("select consecutivo from folios_cajas where caja_id = 1 and tipo_docto = 'O'")).toInt(),
                 contador + 1);
    }

    // A kit with "artnoalmacen": the kit row, its component rows linked by
    // Sub_Movtos_pv and their shadow rows; reopened it is one line again.
    void juegoConComponentes()
    {
        CapturaPrueba p;
        const int a = p.articulo(Money::fromDouble(10));
        const int b = p.articulo(Money::fromDouble(5));
        // KIT-1 holds 2 of a and 1 of b. Its own price of 22 on the list price list is set on the
        // next line.
        const int kit = p.erp().juego(QStringLiteral("Kit de prueba"), QStringLiteral("KIT-1"), {{a, 2}, {b, 1}});
        p.erp().precio(kit, demo::listaPrecioLista, Money::fromDouble(22));
        // With artnoalmacen at S the kit's components are written as rows of their own.
        p.ajuste(QStringLiteral("artnoalmacen"), QStringLiteral("S"));
        Captura& cap = p.abre();
        cap.ValidaClave(QStringLiteral("KIT-1"));
        cap.ValidaCantidad(0, QStringLiteral("3"));
        QVERIFY(cap.Guarda(false));
        const int id = cap.encabezado().FolioInt;
        // Ordering by rol descending puts the kit row J ahead of its component rows C, and
        // articulo_id then orders the components.
        const QList<QVariantMap> filas = p.filas(
            QStringLiteral("select docto_pv_det_id, articulo_id, rol, unidades, precio_unitario from doctos_pv_det"
                           " where docto_pv_id = :id order by rol desc, articulo_id"),
            {{"id", id}});
        QCOMPARE(filas.size(), 3);
        QCOMPARE(t(filas[0]["ROL"]), QStringLiteral("J"));
        QCOMPARE(filas[0]["ARTICULO_ID"].toInt(), kit);
        QCOMPARE(t(filas[1]["ROL"]), QStringLiteral("C"));
        QCOMPARE(filas[1]["ARTICULO_ID"].toInt(), a);
        // The component row carries 2 units, the count in the kit's definition, at unit price 0,
        // so the price stays on the kit row.
        QCOMPARE(d(filas[1]["UNIDADES"]), 2.0);
        QCOMPARE(d(filas[1]["PRECIO_UNITARIO"]), 0.0);
        // Both component rows hang from the kit's line id in Sub_Movtos_pv.
        QCOMPARE(p.valor(QStringLiteral("select count(*) from Sub_Movtos_pv where docto_pv_det_id = :kit"),
                         {{"kit", filas[0]["DOCTO_PV_DET_ID"]}})
                     .toInt(),
                 2);
        // Each component row also has a shadow row with rol C.
        QCOMPARE(p.valor(QStringLiteral("select count(*) from zrt_doctos_pv_det where zrt_docto_pv_id = :id and rol = 'C'"),
                         {{"id", id}})
                     .toInt(),
                 2);

        // The folio is copied now because cap no longer exists once abre() runs again.
        const QString folio = cap.encabezado().vFolio; // abre() ends cap
        Captura& otra = p.abre();
        QVERIFY(otra.CargaOrden(id, folio));
        // Reloaded, the kit is again a single detail line flagged ES_JGO = S, and its two
        // components sit in mCompo.
        QCOMPARE(otra.mDetalle().filas(), 1);
        QCOMPARE(otra.mDetalle().linea(0).ES_JGO, QStringLiteral("S"));
        QCOMPARE(int(otra.mCompo().filas().size()), 2);
    }

    // Reopened and saved again without changes: the same rows and totals
    // under the same id and folio.
    void reabrirYGuardarDeNuevo()
    {
        CapturaPrueba p;
        articulos(p);
        Captura& cap = p.abre();
        captura(p, cap);
        QVERIFY(cap.Guarda(false));
        const int id = cap.encabezado().FolioInt;
        // The query selects no row ids, so the before/after comparison holds whatever ids the
        // re-save gives the lines.
        const QString consulta = QStringLiteral(
            "select articulo_id, unidades, precio_unitario, precio_unitario_impto, pctje_dscto, precio_total_neto, notas,"
            " posicion from doctos_pv_det where docto_pv_id = :id order by posicion");
        const QList<QVariantMap> antes = p.filas(consulta, {{"id", id}});
        const QVariantMap encabezado = p.filas(
            QStringLiteral("select folio, importe_neto, total_impuestos, persona from doctos_pv where docto_pv_id = :id"),
            {{"id", id}}).value(0);

        // The total is read before abre() ends cap.
        const Money total = cap.totales().Total; // abre() ends cap
        // NuevoD false with ID and vFolio opens the saved order instead of a new one, as in
        // falloDejaTodoComoEstaba.
        ContextoCaptura c = p.contexto();
        c.NuevoD = false;
        c.ID = id;
        c.vFolio = QStringLiteral("Q7");
        Captura& otra = p.abre(c, p.cliente());
        // An existing order opens in Consulta and not in edit mode. pulsaEditar() below switches
        // it before the second save.
        QVERIFY(otra.Consulta);
        QVERIFY(!otra.modoEdicion());
        // FolioFact holds the stored, zero-padded folio for the shown Q7.
        QCOMPARE(otra.encabezado().FolioFact, QStringLiteral("Q00000007"));
        QCOMPARE(otra.mDetalle().filas(), 2);
        QCOMPARE(otra.totales().Total, total);
        QVERIFY(otra.pulsaEditar());
        QVERIFY(otra.Guarda(false));
        // The re-save keeps the id, and the last check confirms no second Q00000007 order was
        // written.
        QCOMPARE(otra.encabezado().FolioInt, id);
        QCOMPARE(p.filas(consulta, {{"id", id}}), antes);
        QCOMPARE(p.filas(QStringLiteral("select folio, importe_neto, total_impuestos, persona from doctos_pv"
                                        " where docto_pv_id = :id"),
                         {{"id", id}}).value(0),
                 encabezado);
        QCOMPARE(p.valor(QStringLiteral("select count(*) from doctos_pv where tipo_docto = 'O' and folio = 'Q00000007'")).toInt(), 1);
    }

    // A failure at any step of the save: nothing of the order stays, the
    // folio counter is where it was, the lines are still on the screen, and
    // a reopened order gets its deleted rows back.
    void falloDejaTodoComoEstaba_data()
    {
        QTest::addColumn<QString>("tabla");
        QTest::addColumn<bool>("reabierta");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("mensaje");
        // Text a failing trigger's message is expected to start with, for every table except
        // Sub_Movtos_pv.
        const QString error = QStringLiteral("Error 335544517\r");
        const QStringList tablas{"doctos_pv", "zrt_doctos_pv", "doctos_pv_det", "Sub_Movtos_pv", "zrt_doctos_pv_det"};
        for (const QString& tabla : tablas) {
            // Sub_Movtos_pv expects the kError title with "Error al guardar:". The other tables
            // expect kErrorDatos with the error text.
            const bool componentes = tabla == QLatin1String("Sub_Movtos_pv");
            // Each table runs once on a new order and once on a reopened one: ten rows, plus the
            // lock row below.
            for (const bool reabierta : {false, true})
                QTest::addRow("%s, %s", qPrintable(tabla), reabierta ? "reabierta" : "nueva")
                    << tabla << reabierta << (componentes ? kError : kErrorDatos)
                    << (componentes ? QStringLiteral("Error al guardar: \r") : error);
        }
        // In the lock row, id refers to a saved order because reabierta is true, so the other
        // session's update touches real lines.
        QTest::newRow("bloqueo de la orden al guardarla de nuevo")
            << "bloqueo" << true << kErrorDatos << "Bloqueo de datos, vuelva a guardar en un momento\r";
    }
    void falloDejaTodoComoEstaba()
    {
        QFETCH(QString, tabla);
        QFETCH(bool, reabierta);
        QFETCH(QString, titulo);
        QFETCH(QString, mensaje);
        CapturaPrueba p;
        articulos(p);
        // The kit added as a third line, at index 2, makes the save write Sub_Movtos_pv rows, so a
        // trigger on that table is reached.
        const int a = p.articulo(Money::fromDouble(10));
        const int kit = p.erp().juego(QStringLiteral("Kit de prueba"), QStringLiteral("KIT-1"), {{a, 2}});
        p.erp().precio(kit, demo::listaPrecioLista, Money::fromDouble(22));
        p.ajuste(QStringLiteral("artnoalmacen"), QStringLiteral("S"));
        Captura* cap = &p.abre();
        captura(p, *cap);
        cap->mDetalle().agregaBlanco();
        cap->ValidaClave(QStringLiteral("KIT-1"));
        cap->ValidaCantidad(2, QStringLiteral("1"));
        int id = 0;
        // A reopened order is saved once and opened again for editing, so the failing save below
        // is a re-save of existing rows.
        if (reabierta) {
            QVERIFY(cap->Guarda(false));
            id = cap->encabezado().FolioInt;
            ContextoCaptura c = p.contexto();
            c.NuevoD = false;
            c.ID = id;
            c.vFolio = cap->encabezado().vFolio;
            // The pointer is moved because abre() ends the previous capture.
            cap = &p.abre(c, p.cliente());
            cap->pulsaEditar();
        }
        // Both live until the test returns, so the other session's transaction still holds the
        // lines while Guarda runs.
        std::unique_ptr<Sesion> otra;
        std::unique_ptr<db::Transaction> bloqueo;
        if (tabla == QLatin1String("bloqueo")) {
            // Another workstation's save holds the order's lines.
            otra = p.otraSesion();
            bloqueo = std::make_unique<db::Transaction>(otra->fbDatabase, db::TransactionKind::ReadCommitted);
            db::Query q(otra->fbDatabase, *bloqueo);
            // An update that changes nothing still takes the lines in that open transaction, which
            // the save then collides with.
            q.exec(QStringLiteral("update doctos_pv_det set notas = notas where docto_pv_id = :id"), {{"id", id}});
        } else {
            // The exception is committed before the trigger that raises it is created, and the
            // trigger is committed before the save.
            p.ejecuta(QStringLiteral("create exception prueba_falla 'Falla de prueba'"));
            p.confirma();
            // The trigger fails every insert or update on the chosen table, stopping the save at
            // that step.
            p.ejecuta(QStringLiteral("create trigger prueba_falla for %1 before insert or update as\n"
                                     "begin\n"
                                     "  exception prueba_falla;\n"
                                     "end").arg(tabla));
            p.confirma();
        }
        // Snapshot of every table the save writes plus the folio counter. If it is equal before
        // and after, nothing stayed and no folio was consumed.
        const auto estado = [&] {
            QVariantList v;
            for (const char* t : {"doctos_pv", "doctos_pv_det", "zrt_doctos_pv", "zrt_doctos_pv_det", "Sub_Movtos_pv",
                                  "doctos_pv_ofertas_mm"})
                v << p.valor(QStringLiteral("select count(*) from %1").arg(QLatin1String(t)));
            v << p.valor(QStringLiteral("select consecutivo from folios_cajas where caja_id = 1 and tipo_docto = 'O'"));
            return v;
        };
        const QVariantList antes = estado();
        // The header is copied so its folio fields can be compared after the failure.
        const EncabezadoCaptura encabezado = cap->encabezado();
        // Only this save's messages are counted, so exactly one dialog is expected.
        p.mensajes.mostrados.clear();
        QVERIFY(!cap->Guarda(false));
        QCOMPARE(estado(), antes);
        QCOMPARE(p.mensajes.mostrados.size(), 1);
        QCOMPARE(p.mensajes.mostrados[0].titulo, titulo);
        QVERIFY2(p.mensajes.mostrados[0].texto.startsWith(mensaje), qPrintable(p.mensajes.mostrados[0].texto));
        QVERIFY(cap->modoEdicion());
        // All three lines, including the kit, are still on the screen after the failure.
        QCOMPARE(cap->mDetalle().partidas(), 3);
        QCOMPARE(cap->encabezado().FolioInt, encabezado.FolioInt);
        QCOMPARE(cap->encabezado().FolioFact, encabezado.FolioFact);
        // A reopened order is still flagged Consulta after the failure, and a new one is not.
        QCOMPARE(cap->Consulta, reabierta);
    }

    // An ERP without the branch column: the header is written without it.
    void sinColumnaDeSucursal()
    {
        CapturaPrueba p;
        articulos(p);
        // Pending work is committed before each schema change, and each change is committed before
        // the next.
        p.confirma();
        // The foreign key on SUCURSAL_ID is looked up by name in the system tables, because it has
        // to be dropped before the column can be.
        const QString fk = p.valor(QStringLiteral(
            "select rc.rdb$constraint_name from rdb$relation_constraints rc"
            " join rdb$index_segments s on s.rdb$index_name = rc.rdb$index_name"
            " where rc.rdb$relation_name = 'DOCTOS_PV' and rc.rdb$constraint_type = 'FOREIGN KEY'"
            " and s.rdb$field_name = 'SUCURSAL_ID'")).toString().trimmed();
        QVERIFY(!fk.isEmpty());
        p.ejecuta(QStringLiteral("alter table doctos_pv drop constraint %1").arg(fk));
        p.confirma();
        p.ejecuta(QStringLiteral("alter table doctos_pv drop sucursal_id"));
        p.confirma();
        Captura& cap = p.abre();
        captura(p, cap);
        QVERIFY(cap.Guarda(false));
        const int id = cap.encabezado().FolioInt;
        // Both lines are written, and the order reloads with both.
        QCOMPARE(p.valor(QStringLiteral("select count(*) from doctos_pv_det where docto_pv_id = :id"), {{"id", id}}).toInt(), 2);
        const QString folio = cap.encabezado().vFolio; // abre() ends cap
        Captura& otra = p.abre();
        QVERIFY(otra.CargaOrden(id, folio));
        QCOMPARE(otra.mDetalle().filas(), 2);
    }

    // Checks before saving: the first failing line stops with its message.
    void validaciones_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("mensaje");
        // Each row names the case that the test sets up and the exact first message Guarda must
        // show.
        QTest::newRow("cantidad 0") << "cantidad" << "Debe escribir una cantidad válida para el artículo: \rArtículo de prueba";
        QTest::newRow("precio 0") << "precio" << "Debe escribir un precio válido para el artículo: \rArtículo de prueba";
        QTest::newRow("bajo el mínimo") << "minimo" << "El precio no debe ser menor al mínimo en el artículo: \rArtículo de prueba";
        QTest::newRow("no almacenable") << "servicio" << "No se permiten artículos no almacenables: \rServicio de prueba";
        QTest::newRow("sin existencia") << "existencia" << "No hay existencia suficiente para el artículo: \rArtículo de prueba";
        QTest::newRow("ya cobrada") << "cobrada" << "La orden de venta ya fue cobrada, no se puede guardar";
    }
    void validaciones()
    {
        QFETCH(QString, caso);
        QFETCH(QString, mensaje);
        CapturaPrueba p;
        // A-1 at 100 serves every case except the non-stockable one, which uses S-1.
        const int art = p.articulo(Money::fromDouble(100), {}, QStringLiteral("A-1"));
        testsupport::ErpFixture::Articulo servicio;
        servicio.nombre = QStringLiteral("Servicio de prueba");
        servicio.clave = QStringLiteral("S-1");
        servicio.almacenable = false;
        p.erp().precio(p.erp().articulo(servicio), demo::listaPrecioLista, Money::fromDouble(30));
        if (caso == QLatin1String("minimo"))
            p.erp().precio(art, demo::listaMinimo, Money::fromDouble(90));
        if (caso == QLatin1String("existencia"))
            p.ajuste(QStringLiteral("Existencias"), QStringLiteral("S"));
        p.ajuste(QStringLiteral("preciomin"), QStringLiteral("N"));
        Captura& cap = p.abre();
        cap.ValidaClave(caso == QLatin1String("servicio") ? QStringLiteral("S-1") : QStringLiteral("A-1"));
        // In the cantidad case the quantity is never entered, so the line has none.
        if (caso != QLatin1String("cantidad"))
            cap.ValidaCantidad(0, QStringLiteral("1"));
        if (caso == QLatin1String("precio"))
            cap.ValidaPrecio(0, QStringLiteral("0"));
        if (caso == QLatin1String("minimo"))
            cap.mDetalle().modifica(0, [](LineaDetalle& l) { l.PrecioEdit = Money::fromDouble(70); });
        // The order is saved, then a sale V is linked to it and written as its destination in the
        // shadow header, and committed. Reopening for editing must then refuse.
        if (caso == QLatin1String("cobrada")) {
            QVERIFY(cap.Guarda(false));
            const int id = cap.encabezado().FolioInt;
            const int venta = p.erp().documentoPv({QStringLiteral("V"), QStringLiteral("N")});
            p.erp().liga(id, venta);
            p.ejecuta(QStringLiteral("update zrt_doctos_pv set doctos_pv_id_dest = :v where docto_pv_id = :id"),
                      {{"v", venta}, {"id", id}});
            p.confirma();
            cap.pulsaEditar();
        }
        // Orders are counted before the failing save, to show it added none.
        const int ordenes = p.valor(QStringLiteral("select count(*) from doctos_pv where tipo_docto = 'O'")).toInt();
        p.mensajes.mostrados.clear();
        QVERIFY(!cap.Guarda(false));
        // Only the first message is compared, since the first failing check stops the save.
        QCOMPARE(p.mensajes.textos().value(0), mensaje);
        QCOMPARE(p.valor(QStringLiteral("select count(*) from doctos_pv where tipo_docto = 'O'")).toInt(), ordenes);
    }
};

// Runs the tests without a GUI application.
QTEST_GUILESS_MAIN(TestGuardadoOrden)
#include "test_guardado_orden.moc"
