/*
 * Fixed-point amounts in ten-thousandths held in a qint64, converted from doubles, database
 * integers and text, and back to scaled integers and text. pow10 and divideRounded handle every
 * change of decimals, rounding half away from zero; only roundedToCents rounds ties to even.
 */
#include "money/money.h"

#include <QRegularExpression>

#include <cmath>

namespace {

qint64 pow10(int n)
{
    qint64 r = 1;
    while (n-- > 0)
        r *= 10;
    return r;
}

// Divides rounding half away from zero.
qint64 divideRounded(qint64 value, qint64 divisor)
{
    // Division truncates toward zero and r takes value's sign, so the size of r is compared with
    // half the divisor, which must be positive: 12345/10 gives 1235, -12345/10 gives -1235.
    const qint64 q = value / divisor;
    const qint64 r = value % divisor;
    if (2 * (r < 0 ? -r : r) >= divisor)
        return q + (value < 0 ? -1 : 1);
    return q;
}

// A Money inside a QVariant (a value read from the database) converts as
// the number it is, not to 0 and empty text.
const bool convertidoresRegistrados = [] {
    // Registered once, when this file's statics are initialised.
    QMetaType::registerConverter<Money, double>(&Money::toDouble);
    QMetaType::registerConverter<Money, QString>([](const Money& m) { return m.toString(4); });
    return true;
}();

qint64 roundLongDouble(long double v)
{
    return qint64(std::llround(v));
}

} // namespace

Money Money::fromDouble(double value)
{
    return Money(roundLongDouble(static_cast<long double>(value) * Scale));
}

Money Money::fromScaled(qint64 value, int scale)
{
    // Scale 2 and value 12345 give raw 1234500; scale 6 and value 1234567 give 12346.
    if (scale <= 4)
        return Money(value * pow10(4 - scale));
    return Money(divideRounded(value, pow10(scale - 4)));
}

bool Money::parse(const QString& text, Money* out)
{
    static const QRegularExpression re(QStringLiteral(R"(^\s*(-)?\s*\$?\s*(-)?([0-9][0-9,]*)?(?:\.([0-9]*))?\s*$)"));
    const auto m = re.match(text);
    if (!m.hasMatch() || (m.captured(3).isEmpty() && m.captured(4).isEmpty()))
        return false;
    const bool negative = !m.captured(1).isEmpty() || !m.captured(2).isEmpty();
    QString whole = m.captured(3);
    whole.remove(QLatin1Char(','));
    QString fraction = m.captured(4);
    // Counted after the commas go; 14 digits times Scale stay within qint64.
    if (whole.size() > 14)
        return false;
    qint64 raw = whole.isEmpty() ? 0 : whole.toLongLong() * Scale;
    // Keep 5 digits to round the 4th.
    fraction = fraction.left(5).leftJustified(5, QLatin1Char('0'));
    // "$1,234.50" gives 12340000 plus 5000; digits past the fifth are dropped without rounding.
    raw += divideRounded(fraction.toLongLong(), 10);
    *out = Money(negative ? -raw : raw);
    return true;
}

qint64 Money::toScaled(int decimals) const
{
    if (decimals >= 4)
        return m_raw * pow10(decimals - 4);
    return divideRounded(m_raw, pow10(4 - decimals));
}

Money Money::roundedToCents() const
{
    const qint64 q = m_raw / 100;
    const qint64 r = m_raw % 100;
    const qint64 absR = r < 0 ? -r : r;
    qint64 cents = q;
    // Raw 12350 gives 12400, 12250 gives 12200, and -12350 gives -12400.
    if (absR > 50 || (absR == 50 && (q % 2 != 0)))
        cents += (m_raw < 0 ? -1 : 1);
    return Money(cents * 100);
}

QString Money::toString(int decimals) const
{
    const qint64 scaled = toScaled(decimals);
    const qint64 unit = pow10(decimals);
    // The sign comes from the rounded value, so raw -40 at 2 decimals prints "0.00".
    const qint64 absScaled = scaled < 0 ? -scaled : scaled;
    QString s = QString::number(absScaled / unit);
    if (decimals > 0)
        s += QLatin1Char('.') + QString::number(absScaled % unit).rightJustified(decimals, QLatin1Char('0'));
    return scaled < 0 ? QLatin1Char('-') + s : s;
}

Money Money::operator*(double factor) const
{
    return Money(roundLongDouble(static_cast<long double>(m_raw) * factor));
}

Money Money::operator/(double divisor) const
{
    return Money(roundLongDouble(static_cast<long double>(m_raw) / divisor));
}
