#include "controls/forms/CalculatorEngine.h"

#include "objects/ovshared/Ov_M_Format.h"
#include "platform/core/os/Locale.h"
#include "platform/core/vb/Currency.h"
#include "platform/core/vb/Vb.h"

#include <cmath>

namespace OvControls {

using namespace Qt::StringLiterals;

namespace {

const QString kDivideByZero = u"Cannot divide by zero"_s;
const QString kInvalidInput = u"Invalid input for function."_s;
const QString kOverLimit = u"Value is over calculation limit"_s;

} // namespace

double CalculatorEngine::number(const QString &text)
{
    const QVariant v = OvObjects::Ov_M_Format::Fmt_Nu(text);
    if (v.metaType() == QMetaType::fromType<Currency>())
        return v.value<Currency>().toDouble();
    return v.toDouble();
}

QString CalculatorEngine::shown(double value)
{
    // Adding 0 turns -0 into 0, which VB never prints with a sign.
    return vb::CStr(value + 0.0);
}

void CalculatorEngine::beep()
{
    ++m_beeps;
    if (m_beep)
        m_beep();
}

void CalculatorEngine::fail(const QString &text)
{
    setDisplay(text);
    m_error = true;
}

void CalculatorEngine::setDisplay(const QString &text)
{
    QString shownText = text;
    if (shownText.size() > kMaxDisplay) {
        beep();
        shownText.truncate(kMaxDisplay);
    }
    const QChar sep = platform::UserLocale::decimalSeparator();
    if (shownText.startsWith(u'-') && shownText.size() > 1
        && (shownText.at(1) == sep || shownText.at(1) == u'.'))
        shownText.insert(1, u'0');
    else if (shownText.startsWith(sep))
        shownText.prepend(u'0');
    m_display = shownText;
}

void CalculatorEngine::digit(int d)
{
    if (m_error)
        return beep();
    if (m_newEntry || m_afterMemory || m_display == u"0"_s)
        setDisplay({});
    m_operand = 0;
    if (m_resultShown)
        m_accumulator = 0;
    setDisplay(m_display + QString::number(d));
    m_operand = number(m_display);
    m_newEntry = false;
    m_afterMemory = false;
    m_resultShown = false;
}

void CalculatorEngine::decimalPoint()
{
    if (m_error)
        return beep();
    const QChar sep = platform::UserLocale::decimalSeparator();
    if (m_newEntry) {
        setDisplay({});
        m_operand = 0;
    }
    if (m_display.contains(sep))
        beep();
    else if (!m_display.isEmpty())
        setDisplay(m_display + sep);
    else
        setDisplay(u"0"_s + sep);
    m_newEntry = false;
}

void CalculatorEngine::operation(int k)
{
    if (m_error)
        return beep();
    if (m_newEntry && !m_resultShown) {
        m_operation = qint16(k);
        return;
    }
    if (m_newEntry && m_resultShown)
        m_operand = (m_operation == opAdd || m_operation == opSubtract) ? 0 : 1;
    if (m_operation == opNone)
        m_accumulator = number(m_display);
    double result = m_accumulator;
    switch (m_operation) {
    case opAdd:
        result = m_operand + m_accumulator;
        break;
    case opSubtract:
        result = m_accumulator - m_operand;
        break;
    case opMultiply:
        result = m_operand * m_accumulator;
        break;
    case opDivide:
        if (m_operand == 0)
            return fail(kDivideByZero);
        result = m_accumulator / m_operand;
        break;
    default:
        break;
    }
    if (!std::isfinite(result))
        return fail(kOverLimit);
    m_accumulator = result;
    m_operation = qint16(k);
    m_newEntry = true;
    m_resultShown = false;
    setDisplay(shown(m_accumulator));
}

void CalculatorEngine::equals()
{
    if (m_error)
        return beep();
    if (m_newEntry && !m_resultShown)
        m_operand = m_accumulator;
    m_resultShown = true;
    m_newEntry = false;
    operation(m_operation);
    m_resultShown = true;
}

void CalculatorEngine::percent()
{
    if (m_error)
        return beep();
    const double value = number(m_display) / 100 * m_accumulator;
    if (!std::isfinite(value))
        return;
    m_operand = value;
    setDisplay(shown(m_operand));
}

void CalculatorEngine::squareRoot()
{
    if (m_error)
        return beep();
    const double x = number(m_display);
    if (x < 0) {
        fail(kInvalidInput);
        m_operand = 0;
        return;
    }
    m_operand = std::pow(x, 0.5);
    setDisplay(shown(m_operand));
    m_resultShown = true;
    m_newEntry = true;
}

void CalculatorEngine::reciprocal()
{
    if (m_error)
        return beep();
    const double x = number(m_display);
    if (x == 0)
        return fail(kDivideByZero);
    m_operand = 1 / x;
    m_newEntry = true;
    m_resultShown = true;
    setDisplay(shown(m_operand));
    m_operand = number(m_display);
}

void CalculatorEngine::plusMinus()
{
    if (m_error)
        return beep();
    if (!m_newEntry || m_resultShown)
        setDisplay(shown(-1 * number(m_display)));
    else
        setDisplay(u"0"_s);
    m_operand = number(m_display);
}

void CalculatorEngine::backSpace()
{
    if (m_error || m_resultShown || m_afterMemory || m_newEntry)
        return beep();
    const double v = number(m_display);
    const qsizetype n = m_display.size();
    if ((v > 0 && n > 1) || (v < 0 && n > 2)) {
        setDisplay(m_display.left(n - 1));
    } else {
        beep();
        setDisplay(u"0"_s);
    }
    m_operand = number(m_display);
}

void CalculatorEngine::clear()
{
    m_operand = 0;
    m_accumulator = 0;
    m_operation = opNone;
    m_error = false;
    m_newEntry = false;
    m_resultShown = false;
    setDisplay(u"0"_s);
}

bool CalculatorEngine::memory(int key)
{
    if (m_error) {
        beep();
        return false;
    }
    switch (key) {
    case memClear:
        m_memory = 0;
        m_memoryIndicator.clear();
        break;
    case memRecall:
        setDisplay(shown(m_memory));
        break;
    case memStore:
    case memAdd: {
        if (m_newEntry)
            return false;
        const double v = number(m_display);
        if (v != 0) {
            m_memory = key == memStore ? v : v + m_memory;
            m_memoryIndicator = u"M"_s;
        }
        break;
    }
    default:
        return false;
    }
    m_afterMemory = true;
    return true;
}

void CalculatorEngine::plusVat()
{
    addVat(true);
}

void CalculatorEngine::minusVat()
{
    addVat(false);
}

void CalculatorEngine::addVat(bool add)
{
    double v = 0;
    // The workstation's own number reading: a display that is no number is left alone.
    if (!vb::ParseNumber(m_display, &v))
        return;
    const double cents = (add ? v + v / 100 * m_vatRate : v / (m_vatRate / 100 + 1)) * 100;
    if (!std::isfinite(cents))
        return fail(kOverLimit);
    setDisplay(shown(vb::RoundHalfEven(cents) / 100));
}

} // namespace OvControls
