#pragma once

#include <QString>
#include <QVariantHash>

// The search condition that a list sends to the database: the text is cut
// at each "%" into words w1..wn, and a row passes when the field holds w1
// followed by the others in order, or w2 followed by the others, and so on:
// "a%b" gives  f LIKE '%a%b%' OR f LIKE '%b%a%'.
// The field is compared as text in the Spanish collation that ignores case
// and accents (the ERP's databases are ISO8859_1), so "maria" finds "María".
// Field and patterns are read as long texts, so that a search longer than
// the column finds nothing instead of overflowing the parameter.
// The words travel as parameters :w0, :w1, ... with "_" and "\" escaped, so a
// typed quote, underscore or backslash only matches itself. A text with a
// character the databases cannot hold (outside Latin-1) matches nothing.
struct CondicionLike {
    QString sql;          // empty when the text has no words
    QVariantHash valores; // parameter name -> pattern
};

// campo is a column name or expression written by the program, never by users.
CondicionLike ConstruyeCondicionLike(const QString& campo, const QString& texto);
