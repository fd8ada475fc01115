#include "controls/grid/GridFind.h"

#include "objects/ovshared/Ov_M_Format.h"
#include "platform/core/vb/Vb.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;
namespace vb = platform::vb;

namespace OvControls::GridFind {

namespace {

// A number written with a point or a comma, nothing else around it.
bool plainNumber(const QString &text, double *out)
{
    static const QRegularExpression re(u"^\\s*[+-]?(\\d+(\\.\\d*)?|\\.\\d+)\\s*$"_s);
    QString t = text;
    t.replace(u',', u'.');
    if (!re.match(t).hasMatch())
        return false;
    bool ok = false;
    *out = t.trimmed().toDouble(&ok);
    return ok;
}

// The stored value as a number; the usual kinds read straight from the variant, since a find
// reads every record of the result.
bool numberOf(const QVariant &value, double *out)
{
    const void *data = value.constData();
    switch (value.metaType().id()) {
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        return false;
    case QMetaType::Int:
        *out = *static_cast<const int *>(data);
        return true;
    case QMetaType::UInt:
        *out = *static_cast<const uint *>(data);
        return true;
    case QMetaType::LongLong:
        *out = double(*static_cast<const qlonglong *>(data));
        return true;
    case QMetaType::ULongLong:
        *out = double(*static_cast<const qulonglong *>(data));
        return true;
    case QMetaType::Double:
        *out = *static_cast<const double *>(data);
        return true;
    case QMetaType::Bool:
        *out = *static_cast<const bool *>(data) ? 1 : 0;
        return true;
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return plainNumber(value.toString(), out);
    default:
        break;
    }
    bool ok = false;
    *out = value.toDouble(&ok);
    return ok;
}

} // namespace

Criterion::Criterion(int typeCode, const QString &text, bool completeWord, bool internalWords)
    : m_mode(Mode::Number)
    , m_text(text.toUpper())
{
    switch (typeCode) {
    case 0:
    case 1:
    case 3:
        m_mode = completeWord ? Mode::Equals : internalWords ? Mode::Contains : Mode::Begins;
        break;
    case 2:
        m_number = m_text == u"0"_s || m_text == u"NO"_s ? 0 : 1;
        break;
    case 4:
    case 5:
        m_number = vb::Val(vb::CStr(OvObjects::Ov_M_Format::Fmt_DateTime(
            OvObjects::Ov_M_Format::efd_Date_StrToNum, m_text)));
        break;
    case 6:
        m_number = vb::Val(vb::CStr(OvObjects::Ov_M_Format::Fmt_DateTime(
            OvObjects::Ov_M_Format::efd_Time_StrToNum, m_text)));
        break;
    default:
        if (!plainNumber(m_text, &m_number))
            m_number = 0;
        break;
    }
}

bool Criterion::matches(const QVariant &value) const
{
    if (m_mode == Mode::Number) {
        double n = 0;
        return numberOf(value, &n) && n == m_number;
    }
    const int type = value.metaType().id();
    if (type == QMetaType::UnknownType || type == QMetaType::Nullptr)
        return false;
    const QString v = type == QMetaType::QString ? *static_cast<const QString *>(value.constData())
                                                 : vb::CStr(value);
    switch (m_mode) {
    case Mode::Begins:
        return v.startsWith(m_text, Qt::CaseInsensitive);
    case Mode::Contains:
        return v.contains(m_text, Qt::CaseInsensitive);
    case Mode::Equals:
        return v.compare(m_text, Qt::CaseInsensitive) == 0;
    case Mode::Number:
        break;
    }
    return false;
}

QString Criterion::describe() const
{
    switch (m_mode) {
    case Mode::Begins:
        return u"begins with \""_s + m_text + u'"';
    case Mode::Contains:
        return u"contains \""_s + m_text + u'"';
    case Mode::Equals:
        return u"equals \""_s + m_text + u'"';
    case Mode::Number:
        break;
    }
    return u"= "_s + QString::number(m_number, 'g', 17);
}

} // namespace OvControls::GridFind
