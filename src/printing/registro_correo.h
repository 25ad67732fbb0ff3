#pragma once

#include <QDateTime>
#include <QString>

// The e-mail log: one file a day, "EmailLog_dd-MM-yyyy.txt", in the logs
// folder under the application's data folder, appended to. Nothing secret
// is ever written to it.

QString CarpetaRegistroCorreo();

// Appends "dd/MM/yyyy hh:mm AM  texto". A log that cannot be written does
// not stop the send.
void RegistraCorreo(const QString& texto, const QDateTime& momento = QDateTime::currentDateTime());
