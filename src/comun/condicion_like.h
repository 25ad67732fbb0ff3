#pragma once

#include <QString>
#include <QVariantHash>

// The search condition that a list sends to the database: the upper-cased
// text is cut at each "%" into words w1..wn, and a row passes when the field
// holds w1 followed by the others in order, or w2 followed by the others, and
// so on: "a%b" gives  UPPER(f) LIKE '%A%B%' OR UPPER(f) LIKE '%B%A%'.
// The words travel as parameters :w0, :w1, ... with "_" and "\" escaped, so a
// typed quote, underscore or backslash only matches itself.
struct CondicionLike {
    QString sql;          // empty when the text has no words
    QVariantHash valores; // parameter name -> pattern
};

// campo is a column name or expression written by the program, never by users.
CondicionLike ConstruyeCondicionLike(const QString& campo, const QString& texto);
