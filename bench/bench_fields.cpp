#include "bench_fields.h"

#include "bench_support.h"

#include "controls/forms/Frm.h"
#include "platform/widgets/ui/Form.h"
#include "platform/widgets/ui/Twips.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace bench {

namespace {

class FieldWindow final : public platform::Form
{
public:
    FieldWindow(bool withFrm, const QList<QString> &names, bool combo = false)
    {
        setObjectName(u"frmFields"_s);
        setCaption(u"Clientes"_s);
        setMDIChild(true);
        if (withFrm)
            new OvControls::Frm(this);
        int i = 0;
        for (const QString &name : names) {
            QWidget *w = nullptr;
            if (combo) {
                auto *c = new QComboBox(this);
                c->setEditable(true);
                c->setCompleter(nullptr);
                for (int n = 0; n < 2000; ++n)
                    c->addItem(u"Raza %1"_s.arg(n, 4, 10, QLatin1Char('0')));
                w = c;
            } else {
                w = new QLineEdit(this);
            }
            w->setObjectName(name);
            w->setGeometry(twips::rect(120 + (i % 4) * 2300, 120 + (i / 4) * 330, 2200, 300));
            ++i;
        }
    }
};

// Milliseconds to type the keys into the window's first field, the fastest of a few runs.
double typeInto(bool withFrm, const QString &name, const QString &keys, bool combo = false)
{
    auto *w = new FieldWindow(withFrm, { name, u"txtOther"_s }, combo);
    w->Show();
    QWidget *field = w->findChild<QWidget *>(name);
    field->setFocus();
    QWidget *target = combo ? static_cast<QComboBox *>(field)->lineEdit() : field;
    const double ms = bestOf([&] {
        for (int i = 0; i < 10000 / int(keys.size()); ++i) {
            if (auto *e = qobject_cast<QLineEdit *>(target))
                e->clear();
            QTest::keyClicks(target, keys);
        }
    });
    w->Unload();
    QCoreApplication::processEvents();
    return ms;
}

double openFieldWindow(bool withFrm)
{
    QList<QString> names;
    const char *suffixes[] = { "_TX", "_LD", "_NU", "_MN" };
    for (int i = 0; i < 200; ++i)
        names << u"txtField%1"_s.arg(i) + QString::fromLatin1(suffixes[i % 4]);
    return bestOf([&] {
        for (int i = 0; i < 5; ++i) {
            auto *w = new FieldWindow(withFrm, names);
            w->Show();
            w->Unload();
        }
        QCoreApplication::processEvents();
    });
}

} // namespace

void benchFields(void (*report)(const char *what, double with, double without, double aim))
{
    report("10,000 keys into an LD field", typeInto(true, u"txtFecha_LD"_s, u"12052012"_s),
        typeInto(false, u"txtFecha_LD"_s, u"12052012"_s), 1.5);
    report("10,000 keys into an MN field", typeInto(true, u"txtImporte_MN"_s, u"1234,56"_s),
        typeInto(false, u"txtImporte_MN"_s, u"1234,56"_s), 1.5);
    report("10,000 keys into an SR combo of 2,000 items",
        typeInto(true, u"cboRaza_SR"_s, u"Raza 1999"_s, true),
        typeInto(false, u"cboRaza_SR"_s, u"Raza 1999"_s, true), 2.0);
    report("window of 200 typed fields opened, 5 times", openFieldWindow(true),
        openFieldWindow(false), 2.0);
}

} // namespace bench
