#pragma once

#include "demo_samples.h"

#include <QString>

#include <vector>

// A component of a kit line: its units in one kit, as the kit lists them.
struct PosKitComponent {
    int articleId;
    QString key;
    double units;
};

// One line of a point-of-sale document, in the form the capture saves it.
struct PosLine {
    SampleArticle article;
    double units = 1;
    double price = 0; // without tax: the list price, or the special price of an offer
    double discount = 0;
    QString note;
    std::vector<PosKitComponent> components; // filled only on a kit line
    QString offer;                           // name of the offer that marked the line; empty when none
    QString offerDiscountType;               // "D" discount, "P" special price, "0" units towards the offer
};
