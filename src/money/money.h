#pragma once

#include <QMetaType>
#include <QString>
#include <QtGlobal>

#include <compare>

// An exact amount of money: a count of ten-thousandths (4 decimals).
// Money is never accumulated in double; conversions from double round to
// 4 decimals, and capture rounds to cents with ties to even.
class Money {
public:
    static constexpr qint64 Scale = 10000;

    constexpr Money() = default;

    static constexpr Money fromRaw(qint64 tenThousandths) { return Money(tenThousandths); }
    static Money fromDouble(double value);
    // A scaled integer as Firebird stores numerics: value / 10^scale.
    // Exact for scale <= 4; more decimals are rounded half away from zero.
    static Money fromScaled(qint64 value, int scale);
    // Parses "1234.5", "-0.25", "$1,234.50"; returns false on anything else.
    static bool parse(const QString& text, Money* out);

    constexpr qint64 raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / Scale; }
    // The amount as a scaled integer with the given number of decimals,
    // rounded half away from zero when decimals < 4.
    qint64 toScaled(int decimals) const;

    Money roundedToCents() const;  // ties to even
    bool isZero() const { return m_raw == 0; }

    // Plain decimal text with the given number of decimals: "-1234.50".
    QString toString(int decimals = 2) const;

    Money operator-() const { return Money(-m_raw); }
    Money operator+(Money o) const { return Money(m_raw + o.m_raw); }
    Money operator-(Money o) const { return Money(m_raw - o.m_raw); }
    Money& operator+=(Money o) { m_raw += o.m_raw; return *this; }
    Money& operator-=(Money o) { m_raw -= o.m_raw; return *this; }
    // Multiplying by a quantity or a fraction rounds to 4 decimals.
    Money operator*(double factor) const;
    Money operator/(double divisor) const;

    constexpr auto operator<=>(const Money&) const = default;

private:
    constexpr explicit Money(qint64 raw) : m_raw(raw) {}
    qint64 m_raw = 0;
};

Q_DECLARE_METATYPE(Money)
