#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QtTest>

// quilvas-demo run as a user runs it, with the ERP settings files and
// Quilvas's own settings under appData, any further environment given, and what is typed at its prompts.
struct DemoToolRun {
    int exitCode;
    QString output;
    QString errors;
};

inline DemoToolRun runDemoTool(const QStringList& arguments, const QString& appData,
                               const QProcessEnvironment& extra = QProcessEnvironment(),
                               const QByteArray& typed = QByteArray())
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUILVAS_COMMON_APPDATA"), appData + QStringLiteral("/common"));
    env.insert(QStringLiteral("QUILVAS_LOCAL_APPDATA"), appData + QStringLiteral("/local"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), appData + QStringLiteral("/config"));
    env.insert(extra);
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(QUILVAS_DEMO_TOOL), arguments);
    p.write(typed);
    p.closeWriteChannel();
    if (!p.waitForFinished(120000))
        qFatal("quilvas-demo did not finish");
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromLocal8Bit(p.readAllStandardOutput()),
            QString::fromLocal8Bit(p.readAllStandardError())};
}
