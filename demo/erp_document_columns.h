#pragma once

#include <QStringList>

// The columns the demo writes in the ERP's document tables, one list per table
// for every generator that fills it.
const QStringList& salesLineColumns(); // doctos_ve_det
const QStringList& purchaseLineColumns(); // doctos_cm_det
const QStringList& inventoryDocumentColumns(); // doctos_in
const QStringList& inventoryMovementColumns(); // doctos_in_det
const QStringList& physicalCountColumns(); // doctos_invfis
const QStringList& countedArticleColumns(); // doctos_invfis_det
