/*
 * Prepares and runs one SQL statement with named parameters on an Attachment and a Transaction,
 * and reads its result row by row from one output buffer. prepare rewrites :name parameters to
 * positions, prepares the statement on the server and records each output column's type, offset
 * and null offset. setParam stores values by upper-case name. execute rebuilds the input message
 * from those values each time, preparing again if the connection was remade, and then either opens
 * a cursor or runs the statement once; next walks the rows, and the typed getters decode the
 * current buffer, converting when the column's type differs from the one asked for.
 */
#include "db/query.h"

#include "db/attachment.h"
#include "db/firebird.h"
#include "db/named_parameters.h"
#include "db/transaction.h"

#include <atomic>
#include <cmath>
#include <cstring>

namespace db {

namespace {

using Firebird::ThrowStatusWrapper;

// Counts the calls of execute that got past its checks, across all Query objects and threads;
// executedStatements reads it.
std::atomic<quint64> executedCount{0};

// Character set ids given to text parameters: NONE for strings and OCTETS for byte arrays. value()
// also returns OCTETS columns as QByteArray.
constexpr unsigned charsetNone = 0;
constexpr unsigned charsetOctets = 1;

// Computes powers of ten by repeated multiplication; an n of zero or less gives 1.
qint64 pow10(int n)
{
    qint64 r = 1;
    while (n-- > 0)
        r *= 10;
    return r;
}

// Writes a scaled integer as decimal text. Value 12345 at scale -2 gives "123.45", -5 at scale -2
// gives "-0.05", and 7 at scale 1 gives "70". The sign is handled apart, so the fraction digits
// come from the absolute value.
QString scaledToString(qint64 value, int scale)
{
    if (scale >= 0)
        return QString::number(value * pow10(scale));
    const qint64 unit = pow10(-scale);
    const qint64 absValue = value < 0 ? -value : value;
    QString s = QString::number(absValue / unit) + QLatin1Char('.')
        + QString::number(absValue % unit).rightJustified(-scale, QLatin1Char('0'));
    return value < 0 ? QLatin1Char('-') + s : s;
}

template <typename T>
T readAs(const unsigned char* p)
{
    // memcpy copes with any alignment of p and avoids reading the byte buffer through a pointer of
    // another type.
    T v;
    std::memcpy(&v, p, sizeof(T));
    return v;
}

template <typename T>
void writeAs(unsigned char* p, T v)
{
    std::memcpy(p, &v, sizeof(T));
}

QDate decodeDate(ISC_DATE d)
{
    unsigned y = 0, m = 0, day = 0;
    fb::util()->decodeDate(d, &y, &m, &day);
    return QDate(int(y), int(m), int(day));
}

QTime decodeTime(ISC_TIME t)
{
    unsigned h = 0, m = 0, s = 0, fractions = 0;
    fb::util()->decodeTime(t, &h, &m, &s, &fractions);
    // Firebird time fractions are ten-thousandths of a second. Dividing by 10 gives milliseconds,
    // and encodeTime multiplies by 10 on the way back.
    return QTime(int(h), int(m), int(s), int(fractions / 10));
}

ISC_DATE encodeDate(const QDate& d)
{
    return fb::util()->encodeDate(unsigned(d.year()), unsigned(d.month()), unsigned(d.day()));
}

ISC_TIME encodeTime(const QTime& t)
{
    return fb::util()->encodeTime(unsigned(t.hour()), unsigned(t.minute()), unsigned(t.second()),
                                  unsigned(t.msec()) * 10);
}

// Every integer type counts, signed or unsigned, so a parameter of any of them is sent as a 64-bit
// integer.
bool isIntegerVariant(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

// Text values travel as Latin-1: a character the database cannot hold is
// refused rather than stored as "?".
QByteArray parameterText(const QString& name, const QString& value)
{
    const QString outside = fb::outsideLatin1(value);
    if (!outside.isEmpty())
        throw Error(codes::transliterationFailed,
                    QStringLiteral("El valor del parámetro :%1 tiene caracteres que la base de datos no admite: %2")
                        .arg(name, outside));
    return fb::encodeText(value);
}

} // namespace

// Only references are kept: the attachment and the transaction must outlive the query.
// setTransaction can swap the transaction.
Query::Query(Attachment& attachment, Transaction& transaction)
    : m_attachment(attachment)
    , m_transaction(&transaction)
{
}

Query::~Query()
{
    unprepare();
}

void Query::setTransaction(Transaction& transaction)
{
    // An open cursor belongs to the old transaction, so it is closed before switching.
    close();
    m_transaction = &transaction;
}

// Leaves the query with no statement, and execute throws until prepare is called again. Parameter
// values survive; prepare is what clears them.
void Query::unprepare()
{
    close();
    fb::endQuietly(m_statement, [](Firebird::CheckStatusWrapper* st, Firebird::IStatement* s) { s->free(st); });
    m_inputDeclared.reset();
    m_output.reset();
    m_columns.clear();
    m_columnIndex.clear();
    m_outBuffer.clear();
    m_paramNames.clear();
}

void Query::prepare(const QString& sql)
{
    unprepare();
    // Values of the previous statement are dropped; reprepare restores them after this call.
    m_values.clear();
    m_sql = sql;
    // A lost connection is remade first, so the statement is prepared on the live one and the
    // generation recorded below matches it.
    m_attachment.ensureUsable();
    if (!m_attachment.isConnected())
        throw Error(codes::networkError, QStringLiteral("La conexión no está abierta"));
    m_transaction->ensureStarted();
    // The rewritten text is checked for characters outside Latin-1. If that check throws, the
    // query is already left unprepared, because unprepare ran above.
    PositionalStatement positional = toPositional(sql);
    const QByteArray text = fb::encodeStatement(positional.sql);
    try {
        prepareStatement(text);
    } catch (...) {
        unprepare(); // nothing half-prepared stays behind
        throw;
    }
    // Names and generation are set only after success, so a failed prepare leaves no parameter
    // names and setParam refuses every name.
    m_paramNames = positional.names;
    m_generation = m_attachment.generation();
}

// Prepares the same text again on the current connection, keeping the parameter values that
// prepare would clear.
void Query::reprepare()
{
    const QHash<QString, QVariant> values = m_values;
    prepare(QString(m_sql));
    m_values = values;
}

void Query::prepareStatement(const QByteArray& text)
{
    fb::callOn(m_attachment, [&](ThrowStatusWrapper* st) {
        m_statement.reset(m_attachment.handle()->prepare(st, m_transaction->handle(), text.size(), text.constData(),
                                                         SQL_DIALECT_V6, Firebird::IStatement::PREPARE_PREFETCH_METADATA));
        m_inputDeclared.reset(m_statement->getInputMetadata(st));
        m_output.reset(m_statement->getOutputMetadata(st));
        const unsigned count = m_output->getCount(st);
        m_columns.resize(count);
        for (unsigned i = 0; i < count; ++i) {
            Column& c = m_columns[i];
            // Column names are upper-cased aliases; when two columns share a name, fieldIndex
            // finds the first one.
            c.name = fb::decodeText(m_output->getAlias(st, i), -1).toUpper();
            // The low bit of a Firebird type only says the column may be null, so it is masked
            // off; nulls are read from the null offset instead.
            c.type = m_output->getType(st, i) & ~1u;
            c.scale = m_output->getScale(st, i);
            c.subType = m_output->getSubType(st, i);
            c.charset = m_output->getCharSet(st, i);
            c.length = m_output->getLength(st, i);
            c.offset = m_output->getOffset(st, i);
            c.nullOffset = m_output->getNullOffset(st, i);
            if (!m_columnIndex.contains(c.name))
                m_columnIndex.insert(c.name, int(i));
        }
        // One zeroed buffer holds a whole output row. Each fetch overwrites it, and every getter
        // reads from it.
        m_outBuffer.assign(m_output->getMessageLength(st), 0);
        return 0;
    });
}

// Names are matched without regard to case, so ":Id" and "ID" are the same parameter. A name the
// statement lacks throws, and a name used at several positions takes one value.
void Query::setParam(const QString& name, const QVariant& value)
{
    const QString key = name.toUpper();
    if (!m_paramNames.contains(key))
        throw Error(0, QStringLiteral("La sentencia no tiene el parámetro :%1").arg(name));
    m_values.insert(key, value);
}

// Builds the input message from the declared input metadata, replacing each parameter's type with
// one that fits its QVariant, so the server converts it to the declared type. Every name must have
// a value, even a null one.
fb::Owned<Firebird::IMessageMetadata> Query::buildInput(std::vector<unsigned char>& buffer)
{
    const unsigned count = unsigned(m_paramNames.size());
    for (const QString& name : std::as_const(m_paramNames)) {
        if (!m_values.contains(name))
            throw Error(0, QStringLiteral("Falta el valor del parámetro :%1").arg(name));
    }
    return fb::callOn(m_attachment, [&](ThrowStatusWrapper* st) {
        const fb::Owned<Firebird::IMetadataBuilder> builder(m_inputDeclared->getBuilder(st));
        std::vector<QByteArray> texts(count);
        for (unsigned i = 0; i < count; ++i) {
            const QVariant& v = m_values[m_paramNames[int(i)]];
            const unsigned declared = m_inputDeclared->getType(st, i) & ~1u;
            // Null values and blob parameters keep the declared type; blob contents are written
            // into new blobs below and passed by id.
            if (v.isNull() || declared == SQL_BLOB)
                continue; // the declared type carries nulls and blob ids
            if (v.metaType() == QMetaType::fromType<Money>()) {
                // Money goes as a 64-bit integer with scale -4 holding the raw value; that same
                // scale identifies it when the buffer is filled.
                builder->setType(st, i, SQL_INT64 | 1);
                builder->setLength(st, i, sizeof(ISC_INT64));
                builder->setScale(st, i, -4);
            } else if (isIntegerVariant(v)) {
                builder->setType(st, i, SQL_INT64 | 1);
                builder->setLength(st, i, sizeof(ISC_INT64));
                builder->setScale(st, i, 0);
            } else if (v.typeId() == QMetaType::Bool) {
                builder->setType(st, i, SQL_BOOLEAN | 1);
                builder->setLength(st, i, 1);
            } else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
                builder->setType(st, i, SQL_DOUBLE | 1);
                builder->setLength(st, i, sizeof(double));
                builder->setScale(st, i, 0);
            } else if (v.typeId() == QMetaType::QDate) {
                builder->setType(st, i, SQL_TYPE_DATE | 1);
                builder->setLength(st, i, sizeof(ISC_DATE));
            } else if (v.typeId() == QMetaType::QTime) {
                builder->setType(st, i, SQL_TYPE_TIME | 1);
                builder->setLength(st, i, sizeof(ISC_TIME));
            } else if (v.typeId() == QMetaType::QDateTime) {
                builder->setType(st, i, SQL_TIMESTAMP | 1);
                builder->setLength(st, i, sizeof(ISC_TIMESTAMP));
            } else {
                const bool bytes = v.typeId() == QMetaType::QByteArray;
                texts[i] = bytes ? v.toByteArray() : parameterText(m_paramNames[int(i)], v.toString());
                // Longer texts are refused, since a VARCHAR holds at most 32765 bytes.
                if (texts[i].size() > 32765)
                    throw Error(0, QStringLiteral("El valor del parámetro :%1 es demasiado largo").arg(m_paramNames[int(i)]));
                builder->setType(st, i, SQL_VARYING | 1);
                // The declared length is at least 1, while the value's real length, 0 for an empty
                // value, goes in the two-byte prefix.
                builder->setLength(st, i, unsigned(qMax<qsizetype>(1, texts[i].size())));
                builder->setCharSet(st, i, bytes ? charsetOctets : charsetNone);
                builder->setScale(st, i, 0);
            }
        }
        fb::Owned<Firebird::IMessageMetadata> meta(builder->getMetadata(st));
        buffer.assign(meta->getMessageLength(st), 0);
        for (unsigned i = 0; i < count; ++i) {
            const QVariant& v = m_values[m_paramNames[int(i)]];
            unsigned char* p = buffer.data() + meta->getOffset(st, i);
            // A null indicator of -1 marks NULL, and 0 marks a value.
            writeAs<short>(buffer.data() + meta->getNullOffset(st, i), v.isNull() ? -1 : 0);
            if (v.isNull())
                continue;
            switch (meta->getType(st, i) & ~1u) {
            case SQL_BLOB: {
                const QByteArray data = v.typeId() == QMetaType::QByteArray
                    ? v.toByteArray()
                    : parameterText(m_paramNames[int(i)], v.toString());
                ISC_QUAD id{};
                fb::Owned<Firebird::IBlob> blob(
                    m_attachment.handle()->createBlob(st, m_transaction->handle(), &id, 0, nullptr));
                // The blob is written in segments of at most 32768 bytes; a 70000-byte value takes
                // three segments of 32768, 32768 and 4464 bytes.
                for (qsizetype at = 0; at < data.size(); at += 32768) {
                    const qsizetype n = qMin<qsizetype>(32768, data.size() - at);
                    blob->putSegment(st, unsigned(n), data.constData() + at);
                }
                blob->close(st);
                // A successful close has already released the blob, so the owner must forget it
                // rather than release it again.
                blob.forget();
                writeAs(p, id);
                break;
            }
            case SQL_INT64:
                // Scale -4 comes only from the Money branch above, so other integers are written
                // as plain toLongLong.
                writeAs<ISC_INT64>(p, meta->getScale(st, i) == -4 ? v.value<Money>().raw() : v.toLongLong());
                break;
            case SQL_BOOLEAN:
                *p = v.toBool() ? 1 : 0;
                break;
            case SQL_DOUBLE:
                writeAs<double>(p, v.toDouble());
                break;
            case SQL_TYPE_DATE:
                writeAs<ISC_DATE>(p, encodeDate(v.toDate()));
                break;
            case SQL_TYPE_TIME:
                writeAs<ISC_TIME>(p, encodeTime(v.toTime()));
                break;
            case SQL_TIMESTAMP: {
                const QDateTime dt = v.toDateTime();
                ISC_TIMESTAMP ts{encodeDate(dt.date()), encodeTime(dt.time())};
                writeAs(p, ts);
                break;
            }
            case SQL_VARYING:
                writeAs<unsigned short>(p, static_cast<unsigned short>(texts[i].size()));
                std::memcpy(p + 2, texts[i].constData(), size_t(texts[i].size()));
                break;
            default:
                break;
            }
        }
        return meta;
    });
}

void Query::execute()
{
    if (!m_statement)
        throw Error(0, QStringLiteral("La sentencia no está preparada"));
    // Any cursor left open by a previous execution is closed first.
    close();
    m_attachment.ensureUsable();
    // A statement prepared on an earlier connection no longer exists on the server, so it is
    // prepared again, keeping its values.
    if (m_generation != m_attachment.generation())
        reprepare();
    if (m_autoStart)
        m_transaction->ensureStarted();
    if (!m_transaction->isActive())
        throw Error(0, QStringLiteral("La transacción no está activa"));
    ++executedCount;
    std::vector<unsigned char> input;
    // The input is rebuilt on every execution, so values changed with setParam between executions
    // take effect.
    const fb::Owned<Firebird::IMessageMetadata> inputMeta = buildInput(input);
    const bool hasCursor = fb::callOn(m_attachment, [&](ThrowStatusWrapper* st) {
        return (m_statement->getFlags(st) & Firebird::IStatement::FLAG_HAS_CURSOR) != 0;
    });
    // Statements with a cursor return here without a commit, even when autoCommit is set; their
    // rows come from next().
    if (hasCursor) {
        m_cursor = fb::callOn(m_attachment, [&](ThrowStatusWrapper* st) {
            return fb::Owned<Firebird::IResultSet>(
                m_statement->openCursor(st, m_transaction->handle(), inputMeta.get(), input.data(), m_output.get(), 0));
        });
        m_state = State::Cursor;
        return;
    }
    fb::callOn(m_attachment, [&](ThrowStatusWrapper* st) {
        // A statement with output columns but no cursor returns its one row straight into the
        // output buffer, and next() then exposes that row once.
        const bool output = !m_columns.empty();
        m_statement->execute(st, m_transaction->handle(), inputMeta.get(), input.data(),
                             output ? m_output.get() : nullptr, output ? m_outBuffer.data() : nullptr);
        return 0;
    });
    m_state = m_columns.empty() ? State::Idle : State::Singleton;
    if (m_autoCommit)
        m_transaction->commit();
}

quint64 Query::executedStatements()
{
    return executedCount.load();
}

bool Query::next()
{
    switch (m_state) {
    case State::Singleton:
        m_state = State::SingletonRead;
        return true;
    case State::Cursor: {
        // The fetch status is made once and reused for every row, so no new status vector is
        // needed per fetch.
        if (!m_fetchStatus)
            m_fetchStatus.reset(fb::master()->getStatus());
        const int result = fb::callOn(m_attachment, m_fetchStatus.get(), [&](ThrowStatusWrapper* st) {
            return m_cursor->fetchNext(st, m_outBuffer.data());
        });
        // Any result other than RESULT_OK means no more rows. The cursor is closed, so the next
        // call returns false from the Idle state.
        if (result == Firebird::IStatus::RESULT_OK)
            return true;
        close();
        return false;
    }
    // After the single row was read, or when there is no result, next returns false and the state
    // becomes Idle.
    default:
        m_state = State::Idle;
        return false;
    }
}

void Query::close()
{
    fb::endQuietly(m_cursor, [](Firebird::CheckStatusWrapper* st, Firebird::IResultSet* c) { c->close(st); });
    // A singleton row stays readable after close; only the cursor state is reset.
    if (m_state == State::Cursor)
        m_state = State::Idle;
}

void Query::setParams(const QVariantHash& params)
{
    for (auto it = params.begin(); it != params.end(); ++it)
        setParam(it.key(), it.value());
}

void Query::exec(const QString& sql, const QVariantHash& params)
{
    prepare(sql);
    setParams(params);
    execute();
}

QVariant Query::scalar(const QString& sql, const QVariantHash& params)
{
    exec(sql, params);
    // Only the first column of the first row is taken; no row gives a null QVariant.
    QVariant v = next() ? value(0) : QVariant();
    close();
    return v;
}

int Query::rowsAffected() const
{
    if (!m_statement)
        return 0;
    // The count comes from the server for the statement's last execution.
    return int(fb::callOn(m_attachment, [&](ThrowStatusWrapper* st) { return m_statement->getAffectedRecords(st); }));
}

QString Query::fieldName(int index) const
{
    return m_columns.at(size_t(index)).name;
}

int Query::fieldIndex(const QString& name) const
{
    // The lookup ignores case because names were upper-cased at prepare; an unknown name throws
    // rather than returning -1.
    const auto it = m_columnIndex.constFind(name.toUpper());
    if (it == m_columnIndex.constEnd())
        throw Error(0, QStringLiteral("La consulta no tiene la columna %1").arg(name));
    return *it;
}

// Checks only the column index, not that a row was fetched.
void Query::requireRow(int index) const
{
    if (index < 0 || size_t(index) >= m_columns.size())
        throw Error(0, QStringLiteral("Columna %1 fuera de rango").arg(index));
}

bool Query::isNull(int index) const
{
    requireRow(index);
    // A nonzero null indicator means NULL; before any fetch, the zeroed buffer reads as not null.
    return readAs<short>(m_outBuffer.data() + m_columns[size_t(index)].nullOffset) != 0;
}

qint64 Query::scaledInteger(int index) const
{
    const unsigned char* p = cell(index);
    // Returns the raw stored integer with no scale applied; non-integer columns give 0.
    switch (m_columns[size_t(index)].type) {
    case SQL_SHORT:
        return readAs<short>(p);
    case SQL_LONG:
        return readAs<ISC_LONG>(p);
    case SQL_INT64:
        return readAs<ISC_INT64>(p);
    default:
        return 0;
    }
}

QVariant Query::value(int index) const
{
    if (isNull(index))
        return {};
    const Column& c = m_columns[size_t(index)];
    const unsigned char* p = cell(index);
    switch (c.type) {
    case SQL_TEXT:
    case SQL_VARYING:
        if (c.charset == charsetOctets) {
            if (c.type == SQL_VARYING)
                return QByteArray(reinterpret_cast<const char*>(p + 2), readAs<unsigned short>(p));
            return QByteArray(reinterpret_cast<const char*>(p), int(c.length));
        }
        return string(index);
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        if (c.scale == 0)
            return c.type == SQL_INT64 ? QVariant(scaledInteger(index)) : QVariant(int(scaledInteger(index)));
        return QVariant::fromValue(toMoney(index));
    case SQL_FLOAT:
    case SQL_DOUBLE:
        return toDouble(index);
    case SQL_TYPE_DATE:
        return date(index);
    case SQL_TYPE_TIME:
        return time(index);
    case SQL_TIMESTAMP:
        return dateTime(index);
    case SQL_BOOLEAN:
        return *p != 0;
    case SQL_BLOB:
        // Subtype 1 is text and comes back as QString; other blobs come back as raw bytes.
        if (c.subType == 1)
            return string(index);
        return blob(index);
    default:
        return {};
    }
}

// Mirrors the types value() returns for the same column, without reading the row.
QMetaType Query::valueType(int index) const
{
    requireRow(index);
    const Column& c = m_columns[size_t(index)];
    switch (c.type) {
    case SQL_TEXT:
    case SQL_VARYING:
        return c.charset == charsetOctets ? QMetaType::fromType<QByteArray>() : QMetaType::fromType<QString>();
    case SQL_SHORT:
    case SQL_LONG:
        return c.scale == 0 ? QMetaType::fromType<int>() : QMetaType::fromType<Money>();
    case SQL_INT64:
        return c.scale == 0 ? QMetaType::fromType<qint64>() : QMetaType::fromType<Money>();
    case SQL_FLOAT:
    case SQL_DOUBLE:
        return QMetaType::fromType<double>();
    case SQL_TYPE_DATE:
        return QMetaType::fromType<QDate>();
    case SQL_TYPE_TIME:
        return QMetaType::fromType<QTime>();
    case SQL_TIMESTAMP:
        return QMetaType::fromType<QDateTime>();
    case SQL_BOOLEAN:
        return QMetaType::fromType<bool>();
    case SQL_BLOB:
        return c.subType == 1 ? QMetaType::fromType<QString>() : QMetaType::fromType<QByteArray>();
    default:
        return {};
    }
}

QString Query::string(int index) const
{
    if (isNull(index))
        return {};
    const Column& c = m_columns[size_t(index)];
    const unsigned char* p = cell(index);
    QString s;
    switch (c.type) {
    case SQL_TEXT: // blank padded to the column length
        s = fb::decodeText(reinterpret_cast<const char*>(p), int(c.length));
        break;
    case SQL_VARYING:
        s = fb::decodeText(reinterpret_cast<const char*>(p + 2), readAs<unsigned short>(p));
        break;
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        return scaledToString(scaledInteger(index), c.scale);
    case SQL_FLOAT:
    case SQL_DOUBLE:
        return QString::number(toDouble(index), 'g', 15);
    case SQL_TYPE_DATE:
        return date(index).toString(Qt::ISODate);
    case SQL_TYPE_TIME:
        return time(index).toString(Qt::ISODateWithMs);
    case SQL_TIMESTAMP:
        return dateTime(index).toString(Qt::ISODateWithMs);
    case SQL_BOOLEAN:
        return *p ? QStringLiteral("true") : QStringLiteral("false");
    case SQL_BLOB: {
        const QByteArray data = blob(index);
        s = fb::decodeText(data.constData(), int(data.size()));
        break;
    }
    default:
        return {};
    }
    // With m_trimText set, trailing spaces are cut from every non-blob result that reaches here,
    // so a CHAR(10) holding "AB" gives "AB". Numbers and dates returned earlier are untouched.
    if (m_trimText && c.type != SQL_BLOB) {
        qsizetype end = s.size();
        while (end > 0 && s.at(end - 1) == QLatin1Char(' '))
            --end;
        s.truncate(end);
    }
    return s;
}

qint64 Query::toInt64(int index) const
{
    if (isNull(index))
        return 0;
    const Column& c = m_columns[size_t(index)];
    switch (c.type) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        // A positive scale multiplies: 12 at scale 2 gives 1200. A negative scale rounds to the
        // nearest integer: 12345 at scale -2 is 123.45 and gives 123, while 12350 gives 124.
        if (c.scale >= 0)
            return scaledInteger(index) * pow10(c.scale);
        return qint64(std::llround(toDouble(index)));
    case SQL_FLOAT:
    case SQL_DOUBLE:
        return qint64(std::llround(toDouble(index)));
    case SQL_BOOLEAN:
        return *cell(index) ? 1 : 0;
    default:
        // Text and other types are parsed; text that is not a whole number gives 0.
        return string(index).trimmed().toLongLong();
    }
}

double Query::toDouble(int index) const
{
    if (isNull(index))
        return 0.0;
    const Column& c = m_columns[size_t(index)];
    const unsigned char* p = cell(index);
    switch (c.type) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        if (c.scale >= 0)
            return double(scaledInteger(index) * pow10(c.scale));
        // For example, 12345 at scale -2 gives 12345 / 100 = 123.45.
        return double(scaledInteger(index)) / double(pow10(-c.scale));
    case SQL_FLOAT:
        return double(readAs<float>(p));
    case SQL_DOUBLE:
        return readAs<double>(p);
    default:
        return string(index).trimmed().toDouble();
    }
}

Money Query::toMoney(int index) const
{
    if (isNull(index))
        return {};
    const Column& c = m_columns[size_t(index)];
    switch (c.type) {
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64:
        // Integer columns pass their raw value with the scale negated, so scale -2 is passed as 2.
        // Floating columns go through fromDouble, and other types go through their text.
        return Money::fromScaled(scaledInteger(index), -c.scale);
    case SQL_FLOAT:
    case SQL_DOUBLE:
        return Money::fromDouble(toDouble(index));
    default: {
        Money m;
        Money::parse(string(index), &m);
        return m;
    }
    }
}

QDate Query::date(int index) const
{
    if (isNull(index))
        return {};
    const Column& c = m_columns[size_t(index)];
    if (c.type == SQL_TYPE_DATE)
        return decodeDate(readAs<ISC_DATE>(cell(index)));
    if (c.type == SQL_TIMESTAMP) // decoded apart: a QDateTime costs a local-time conversion
        return decodeDate(readAs<ISC_TIMESTAMP>(cell(index)).timestamp_date);
    // Other types go through their text, which must be an ISO date; anything else gives an invalid
    // QDate.
    return QDate::fromString(string(index).trimmed(), Qt::ISODate);
}

QTime Query::time(int index) const
{
    if (isNull(index))
        return {};
    const Column& c = m_columns[size_t(index)];
    if (c.type == SQL_TYPE_TIME)
        return decodeTime(readAs<ISC_TIME>(cell(index)));
    if (c.type == SQL_TIMESTAMP)
        return decodeTime(readAs<ISC_TIMESTAMP>(cell(index)).timestamp_time);
    return QTime::fromString(string(index).trimmed(), Qt::ISODateWithMs);
}

QDateTime Query::dateTime(int index) const
{
    if (isNull(index))
        return {};
    const Column& c = m_columns[size_t(index)];
    if (c.type == SQL_TIMESTAMP) {
        const auto ts = readAs<ISC_TIMESTAMP>(cell(index));
        return QDateTime(decodeDate(ts.timestamp_date), decodeTime(ts.timestamp_time));
    }
    if (c.type == SQL_TYPE_DATE)
        return QDateTime(date(index), QTime(0, 0));
    return QDateTime::fromString(string(index).trimmed(), Qt::ISODateWithMs);
}

QByteArray Query::blob(int index) const
{
    if (isNull(index))
        return {};
    const Column& c = m_columns[size_t(index)];
    // A non-blob column gives its value() as bytes.
    if (c.type != SQL_BLOB)
        return value(index).toByteArray();
    // The cell holds only the blob id; the contents are read from the server within the query's
    // transaction.
    ISC_QUAD id = readAs<ISC_QUAD>(cell(index));
    return fb::callOn(m_attachment, [&](ThrowStatusWrapper* st) {
        QByteArray data;
        fb::Owned<Firebird::IBlob> blob(m_attachment.handle()->openBlob(st, m_transaction->handle(), &id, 0, nullptr));
        char buffer[32768];
        for (;;) {
            unsigned length = 0;
            // Each call reads up to 32768 bytes, so a longer segment arrives over several calls;
            // the loop ends only at RESULT_NO_DATA.
            const int r = blob->getSegment(st, sizeof(buffer), buffer, &length);
            if (r == Firebird::IStatus::RESULT_NO_DATA)
                break;
            data.append(buffer, length);
        }
        blob->close(st);
        blob.forget();
        return data;
    });
}

} // namespace db
