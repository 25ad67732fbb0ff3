#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// Words from which the demo builds article names, per article line of the
// seed catalog (lineas_articulos 1 to 22).
struct ArticleLineWords {
    int lineId;
    QString keyPrefix;   // main keys are the prefix and a number: "HM00042"
    QString unit;        // unidad_venta
    QStringList nouns;
    QStringList variants;
    QStringList sizes;
    double minCost;      // cost range in pesos
    double maxCost;
    bool storable;
    int ivaPercent;      // 16 or 0 (agricultural inputs)
};

const std::vector<ArticleLineWords>& articleLines();
const QStringList& articleBrands();

// The name of the n-th article (0-based) of a line: every combination of
// noun, variant, size and brand before a name repeats with a model number.
QString articleName(const ArticleLineWords& line, int n);
