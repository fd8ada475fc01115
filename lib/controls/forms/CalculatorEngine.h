#pragma once

#include "controls/OvControlsExport.h"

#include <QString>

#include <functional>

namespace OvControls {

// What the calculator pop-up computes: its display, the pending operation, the memory and
// the VAT keys, with no window. Each key method is what the key of that name does; a key
// refused while an error is shown (or that cannot act) beeps and changes nothing.
class OVCONTROLS_EXPORT CalculatorEngine final
{
public:
    enum Operation : qint16 { opNone = 0, opAdd = 1, opSubtract = 2, opMultiply = 3, opDivide = 4 };
    enum MemoryKey : int { memClear = 0, memRecall = 1, memStore = 2, memAdd = 3 };

    // The longest display; a longer one beeps and keeps its start.
    static constexpr int kMaxDisplay = 36;

    CalculatorEngine() = default;

    QString display() const { return m_display; }
    // Shows a text as every display change does: cut to kMaxDisplay, a bare leading
    // separator given its "0".
    void setDisplay(const QString &text);
    // "M" while the memory holds a stored number, else empty.
    QString memoryIndicator() const { return m_memoryIndicator; }
    bool error() const { return m_error; }

    double vatRate() const { return m_vatRate; }
    void setVatRate(double rate) { m_vatRate = rate; }

    void digit(int d);
    void decimalPoint();
    void operation(int k);
    void equals();
    void percent();
    void squareRoot();
    void reciprocal();
    void plusMinus();
    void backSpace();
    void clear();
    // False when the key stopped before acting (store and add right after an operator).
    bool memory(int key);
    void plusVat();
    void minusVat();

    // Called for every beep; the count is kept whether or not one is set.
    void setBeep(std::function<void()> beep) { m_beep = std::move(beep); }
    int beeps() const { return m_beeps; }

    // The display read as a number: empty or no number is 0, "." is a decimal point on a
    // comma workstation too, four decimals kept.
    static double number(const QString &text);
    // A number as the display shows it: the workstation's separator, no fixed decimals.
    static QString shown(double value);

private:
    void beep();
    void fail(const QString &text);
    void addVat(bool add);

    QString m_display = QStringLiteral("0");
    QString m_memoryIndicator;
    double m_operand = 0;
    double m_accumulator = 0;
    qint16 m_operation = opNone;
    double m_memory = 0;
    double m_vatRate = 16;
    bool m_newEntry = false;
    bool m_resultShown = false;
    bool m_afterMemory = false;
    bool m_error = false;
    int m_beeps = 0;
    std::function<void()> m_beep;
};

} // namespace OvControls
