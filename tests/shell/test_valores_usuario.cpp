// The per-user cash register, cashier, branch and warehouse: in the settings
// store, or in the workstation's Ordenes.ini; missing values read as the
// readers expect them.
#include "db/query.h"
#include "shell/registro.h"
#include "shell/valores_usuario.h"
#include "support/sesion_demo.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Runs a test in a fresh working folder, where Ordenes.ini is looked for.
class CarpetaDeTrabajo {
public:
    // Saves the current folder before switching to the temporary one; the destructor switches back
    // before the folder is removed.
    CarpetaDeTrabajo() : m_antes(QDir::currentPath()) { QDir::setCurrent(m_dir.path()); }
    ~CarpetaDeTrabajo() { QDir::setCurrent(m_antes); }
    void escribeIni(const QByteArray& contenido) const
    {
        QFile ini(m_dir.filePath(QStringLiteral("Ordenes.ini")));
        // Ends the whole run if the file cannot be opened or is not written in full.
        if (!ini.open(QIODevice::WriteOnly) || ini.write(contenido) != contenido.size())
            qFatal("cannot write Ordenes.ini");
    }
    QByteArray leeIni() const
    {
        QFile ini(m_dir.filePath(QStringLiteral("Ordenes.ini")));
        // A missing file reads as empty.
        return ini.open(QIODevice::ReadOnly) ? ini.readAll() : QByteArray();
    }

private:
    // Declared before m_antes, so it is created first and destroyed last, after the destructor has
    // already left the folder.
    QTemporaryDir m_dir;
    QString m_antes;
};

} // namespace

class TestValoresUsuario : public QObject {
    Q_OBJECT

    std::unique_ptr<SesionDemo> m_demo;

    Sesion& s() { return m_demo->sesion(); }

    int filas(const QString& nombre, int padre) { return m_demo->filasRegistro(nombre, padre); }

    // Puts the four values in the order the expected lists use: caja, cajero, sucursal, almacen.
    static QList<int> lista(const ValoresUsuario& v) { return {v.caja, v.cajero, v.sucursal, v.almacen}; }

private Q_SLOTS:
    void initTestCase() { m_demo = std::make_unique<SesionDemo>(); }
    void cleanupTestCase() { m_demo.reset(); }

    void enLaBaseDeDatos()
    {
        CarpetaDeTrabajo carpeta;
        // The new working folder has no Ordenes.ini, so the values go to the database.
        QVERIFY(!usaOrdenesIni());
        // 0 means there is no record yet for this pair.
        QCOMPARE(registroUsuario(s(), QStringLiteral("7"), QStringLiteral("CAJERO1")), 0);
        // No record: nothing configured.
        QCOMPARE(lista(leeValoresUsuario(s(), QStringLiteral("7"), QStringLiteral("CAJERO1"))), QList<int>({-1, -1, -1, -1}));

        // The first write creates the record that registroUsuario then finds.
        escribeValoresUsuario(s(), QStringLiteral("7"), QStringLiteral("CAJERO1"), {1, 2, 3, 4});
        const int registro = registroUsuario(s(), QStringLiteral("7"), QStringLiteral("CAJERO1"));
        QVERIFY(registro > 0);
        // A second write replaces the values in the same record.
        escribeValoresUsuario(s(), QStringLiteral("7"), QStringLiteral("CAJERO1"), {11, 2, 3, 44});
        QCOMPARE(lista(leeValoresUsuario(s(), QStringLiteral("7"), QStringLiteral("CAJERO1"))), QList<int>({11, 2, 3, 44}));
        // One CajaID row after two writes, so values are updated in place.
        QCOMPARE(filas(QStringLiteral("CajaID"), registro), 1);

        // A record with a value missing or not a number.
        s().registro().EscribeRegistro(QStringLiteral("CajeroID"), QStringLiteral("V"), false, QStringLiteral("x"), registro);
        // Removes AlmacenUsuario from the record, so one value is missing altogether.
        auto q = s().creaQuery(false);
        q->exec(QStringLiteral("delete from zrt_registro where nombre = 'AlmacenUsuario' and padre_id = :p"),
                {{QStringLiteral("p"), registro}});
        // A value that is not a number and a missing value both read as 0, unlike the -1 used when
        // there is no record at all.
        QCOMPARE(lista(leeValoresUsuario(s(), QStringLiteral("7"), QStringLiteral("CAJERO1"))), QList<int>({11, 0, 3, 0}));
    }

    void ordenesIniComoWindows()
    {
        CarpetaDeTrabajo carpeta;
        // Windows line ends, a comment line, keys in mixed case, blanks around '=', a quoted value
        // and no sucursal key.
        carpeta.escribeIni("; estacion 3\r\n[ORDENVTA]\r\nCaja = 5\r\ncajero=1,2\r\nALMACEN=\"8\"\r\n");
        // The file's presence alone switches storage to it.
        QVERIFY(usaOrdenesIni());
        // cajero "1,2" is one text, and not a number; sucursal is missing.
        QCOMPARE(lista(leeValoresUsuario(s(), QStringLiteral("9"), QStringLiteral("VENDEDOR1"))), QList<int>({5, 0, 0, 8}));

        escribeValoresUsuario(s(), QStringLiteral("9"), QStringLiteral("VENDEDOR1"), {50, 60, 70, 80});
        // The rewrite keeps the comment and the key spellings, drops the blanks and quotes, and
        // appends the missing sucursal at the end.
        QCOMPARE(carpeta.leeIni(), QByteArray("; estacion 3\r\n[ORDENVTA]\r\nCaja=50\r\ncajero=60\r\nALMACEN=80\r\n"
                                              "sucursal=70\r\n"));
        // Reading back gives the written values.
        QCOMPARE(lista(leeValoresUsuario(s(), QStringLiteral("9"), QStringLiteral("VENDEDOR1"))), QList<int>({50, 60, 70, 80}));
        // Nothing reached the database.
        QCOMPARE(registroUsuario(s(), QStringLiteral("9"), QStringLiteral("VENDEDOR1")), 0);
    }
};

QTEST_GUILESS_MAIN(TestValoresUsuario)
#include "test_valores_usuario.moc"
