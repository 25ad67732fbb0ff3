#pragma once

#include "money/money.h"

#include <QDateTime>
#include <QString>

// The header of the document under capture.
struct EncabezadoCaptura {
    int CveCte = -1;           // -1 none; 0 the last choice was refused
    QString CveCteStr;         // principal key
    QString NombreCte;
    QString CteCalle;
    QString EmailCte;
    QString RFC;
    int VendID = 0;
    QString NombreVend;
    QString TipoComisionVend;  // "A": commission per article
    double ComisVend = 0;
    int PlazoCte = -1;         // payment condition; -1 none
    int DiasPlazo = 0;         // 0: cash
    bool Dcontado = true;      // the condition is a cash one
    bool SoloContado = false;
    Money LimiteCred;
    int FolioInt = 0;
    QString FolioFact;
    QString vFolio;            // the folio as shown (not reserved while capturing)
    QDateTime FechaFact;
    QString Obs;               // "Referencia" (50)
    int Partida = 0;           // last line number given out
};
