// A window's tool bar built from its table: the tools in order, the separators where the
// table puts them, the caption and tip each row gives or shares, the pictures, and the clicks.
#include "kit/Toolbar.h"

#include "platform/widgets/ui/Bar.h"

#include <QAction>
#include <QTest>
#include <QToolBar>
#include <QWidget>

using namespace Qt::StringLiterals;

class TstKitToolbar final : public QObject
{
    Q_OBJECT

private slots:
    void buildsTheTableInOrder();
    void addsToABandOfItsOwn();
};

void TstKitToolbar::buildsTheTableInOrder()
{
    static const Kivora::kit::Tool tools[] = {
        { "bnHelp", "Ayuda" },
        { "bnOptions", "Opciones", "Opciones de despliegue" },
        { "bnNew", nullptr, "Nuevo" },
        { "bnSave", "Guardar datos", "", {}, true },
        { "bnDelete", "", "Eliminar plantilla", QStyle::SP_TrashIcon },
        { "bnLeft", "Izquierda", nullptr, {}, true },
    };
    QWidget window;
    QStringList clicked;
    platform::Bar *bar = Kivora::kit::toolbar(
        &window, u"ab"_s, u"tbBasic"_s, tools, [&clicked](const QString &tool) { clicked << tool; },
        u"Basic"_s);
    QCOMPARE(bar->parent(), &window);
    QCOMPARE(bar->objectName(), u"ab"_s);
    const platform::BarBand band = bar->bands(u"tbBasic"_s);
    QCOMPARE(band.caption(), u"Basic"_s);
    QCOMPARE(band.toolNames(),
        (QStringList {
            u"bnHelp"_s, u"bnOptions"_s, u"bnNew"_s, u"bnSave"_s, u"bnDelete"_s, u"bnLeft"_s }));

    struct Texts
    {
        QString caption;
        QString tip;
        bool picture;
    };
    const Texts expected[] = {
        { u"Ayuda"_s, u"Ayuda"_s, false },
        { u"Opciones"_s, u"Opciones de despliegue"_s, false },
        { u"Nuevo"_s, u"Nuevo"_s, false },
        { u"Guardar datos"_s, {}, false },
        { {}, u"Eliminar plantilla"_s, true },
        { u"Izquierda"_s, u"Izquierda"_s, false },
    };
    for (int i = 0; i < band.count(); ++i) {
        const platform::BarTool tool = band.tools(i);
        QCOMPARE(tool.caption(), expected[i].caption);
        QCOMPARE(tool.toolTipText(), expected[i].tip);
        QCOMPARE(!tool.picture().isNull(), expected[i].picture);
    }

    // The separators stand before the rows that ask for one, and nowhere else.
    auto *toolbar = qobject_cast<QToolBar *>(band.widget());
    QVERIFY(toolbar);
    QStringList layout;
    for (const QAction *action : toolbar->actions())
        layout << (action->isSeparator() ? u"|"_s : action->objectName());
    QCOMPARE(layout,
        (QStringList { u"bnHelp"_s, u"bnOptions"_s, u"bnNew"_s, u"|"_s, u"bnSave"_s, u"bnDelete"_s,
            u"|"_s, u"bnLeft"_s }));

    bar->click(u"bnNew"_s);
    bar->click(u"bnLeft"_s);
    QCOMPARE(clicked, (QStringList { u"bnNew"_s, u"bnLeft"_s }));
}

void TstKitToolbar::addsToABandOfItsOwn()
{
    static const Kivora::kit::Tool tools[] = { { "bnVideoTut", "Video-Tutorial" } };
    static const Kivora::kit::Tool videos[] = {
        { "bnVidSearch", "Búsqueda" },
        { "bnVidNewClient", "Alta de Cliente" },
    };
    QWidget window;
    QStringList clicked;
    platform::Bar *bar = Kivora::kit::toolbar(&window, u"ab"_s, u"tbDetail"_s, tools,
        [&clicked](const QString &tool) { clicked << tool; });
    bar->addBand(u"puVideoTutorial"_s, platform::BandKind::Popup);
    bar->tools(u"bnVideoTut"_s).setSubBand(u"puVideoTutorial"_s);
    Kivora::kit::addTools(*bar, u"puVideoTutorial"_s, videos);
    QCOMPARE(bar->bands(u"tbDetail"_s).caption(), QString());
    QCOMPARE(bar->bands(u"puVideoTutorial"_s).toolNames(),
        (QStringList { u"bnVidSearch"_s, u"bnVidNewClient"_s }));
    QCOMPARE(bar->tools(u"bnVidSearch"_s).toolTipText(), u"Búsqueda"_s);
    bar->click(u"bnVidNewClient"_s);
    QCOMPARE(clicked, QStringList { u"bnVidNewClient"_s });
}

QTEST_MAIN(TstKitToolbar)
#include "tst_kit_toolbar.moc"
