#pragma once

// The ERP of a whole flow on the Firebird server: a server copy of the demo
// ERP registered as the workstation's connection "demo", with CAJERO1 given
// a password the server checks; and the keyboard path through the login.
#include "db/attachment.h"
#include "db/transaction.h"
#include "shell/conexiones_erp.h"
#include "shell/tfconecta.h"
#include "support/test_databases.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

const QString kClaveCajero = QStringLiteral("cajero1-e2e");

class ErpServidor {
public:
    ErpServidor()
    {
        qputenv("QUILVAS_COMMON_APPDATA", m_comun.path().toUtf8());
        qputenv("QUILVAS_LOCAL_APPDATA", m_local.path().toUtf8());
        m_erp = std::make_unique<testsupport::DatabaseFolder>(true);
        m_erp->copyDemoErp();
        m_erp->grantServerAccess();
        registraConexionErp(QStringLiteral("demo"), QStringLiteral("localhost"), m_erp->path() + QLatin1Char('/'), 0,
                            QStringLiteral("SYSDBA"), true);
        db::Attachment config(m_erp->params(QStringLiteral("System/Config.fdb")));
        config.connect();
        db::Transaction tr(config);
        config.executeImmediate(tr, QStringLiteral("create or alter user CAJERO1 password '%1'").arg(kClaveCajero));
        tr.commit();
    }

    testsupport::DatabaseFolder& carpeta() { return *m_erp; }

private:
    QTemporaryDir m_comun;
    QTemporaryDir m_local;
    std::unique_ptr<testsupport::DatabaseFolder> m_erp;
};

// Name, Enter, connection, Enter, password, Enter, Enter.
inline void entra(TfConecta* conecta, const QString& usuario, const QString& clave)
{
    conecta->vUsuario->clear();
    QTest::keyClicks(conecta->vUsuario, usuario);
    QTest::keyClick(conecta->vUsuario, Qt::Key_Return);
    QTest::keyClick(conecta->vConexiones, Qt::Key_Return);
    QTest::keyClicks(conecta->vPass, clave);
    QTest::keyClick(conecta->vPass, Qt::Key_Return);
    QTest::keyClick(conecta->bOk, Qt::Key_Return);
}
