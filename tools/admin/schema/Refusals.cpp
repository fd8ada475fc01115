#include "schema/Refusals.h"

#include <QFile>
#include <QMap>

namespace Admin::Refusals {

using namespace Qt::StringLiterals;

namespace {

QStringList wordsOf(const QString &text)
{
    return text.simplified().toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

} // namespace

const QList<Expected> &expected()
{
    static const QList<Expected> list = [] {
        QList<Expected> out;
        QFile file(u":/schema/refusals.kvr"_s);
        if (!file.open(QIODevice::ReadOnly))
            return out;
        for (const QString &raw : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
            const QString line = raw.trimmed();
            if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
                continue;
            const QStringList parts = line.split(QLatin1Char('|'));
            if (parts.size() < 5)
                continue;
            out.append({ parts.at(0).toLong(), parts.at(1).toInt(), parts.at(2).toLong(),
                wordsOf(parts.at(3)), parts.mid(4).join(QLatin1Char('|')).trimmed() });
        }
        return out;
    }();
    return list;
}

int match(const L_Ado::Refusal &refusal)
{
    const QStringList words = wordsOf(refusal.sql);
    const QList<Expected> &list = expected();
    for (int i = 0; i < list.size(); ++i) {
        const Expected &e = list.at(i);
        if (e.step == refusal.step && e.native == refusal.native
            && words.mid(0, e.words.size()) == e.words)
            return i;
    }
    return -1;
}

Check check(const QList<L_Ado::Refusal> &refusals)
{
    Check out;
    QMap<int, int> counts;
    for (const L_Ado::Refusal &r : refusals) {
        const int i = match(r);
        if (i >= 0)
            ++counts[i];
        else
            out.unexpected << u"version "_s + QString::number(r.step) + u": "_s + r.sql
                    + u" (error "_s + QString::number(r.native) + u": "_s + r.text + u")"_s;
    }
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const Expected &e = expected().at(it.key());
        out.met << u"version "_s + QString::number(e.step) + u", "_s + QString::number(it.value())
                + u" x \""_s + e.words.join(QLatin1Char(' ')) + u" ...\", error "_s
                + QString::number(e.native) + u": "_s + e.reason;
    }
    return out;
}

} // namespace Admin::Refusals
