// The application's font and Qt's own texts in the program's language.
#include "platform/widgets/ui/AppLook.h"
#include "platform/widgets/ui/WidgetDialogs.h"

#include "platform/core/ui/MsgBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QFontInfo>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

namespace ui = platform::ui;

using namespace Qt::StringLiterals;

class TstAppLook final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();
    void fontIsLiberationSansOfArialWidths();
    void spanishYesNoBox();
    void portugueseFileDialog();
    void englishNeedsNoCatalogue();
};

void TstAppLook::initTestCase()
{
    ui::TestHook::disable();
    ui::setConsoleMode(false);
    ui::installWidgetDialogs();
}

void TstAppLook::cleanup()
{
    ui::installQtTranslations(u"en"_s);
}

void TstAppLook::fontIsLiberationSansOfArialWidths()
{
    ui::setApplicationFont();
    const QFont font = QApplication::font();
    QCOMPARE(font.family(), u"Liberation Sans"_s);
    QCOMPARE(font.pointSize(), 8);
    // What the font database really gives, not only what was asked.
    QCOMPARE(QFontInfo(font).family(), u"Liberation Sans"_s);
    QCOMPARE(QFontInfo(QFont(u"Arial Narrow"_s, 8)).family(), u"Liberation Sans Narrow"_s);
    QCOMPARE(QFontInfo(QFont(u"Arial"_s, 8)).family(), u"Liberation Sans"_s);
}

void TstAppLook::spanishYesNoBox()
{
    QVERIFY(ui::installQtTranslations(u"es"_s));
    QStringList shown;
    QTimer::singleShot(0, this, [&shown] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        for (QAbstractButton *b : box->buttons())
            shown << b->text().remove(u'&');
        box->button(QMessageBox::No)->click();
    });
    QCOMPARE(ui::MsgBox(u"¿Borrar el registro?"_s, ui::vbYesNo | ui::vbQuestion), int(ui::vbNo));
    shown.sort();
    QCOMPARE(shown, (QStringList { u"No"_s, u"Sí"_s }));
}

void TstAppLook::portugueseFileDialog()
{
    QVERIFY(ui::installQtTranslations(u"pt"_s));
    QFileDialog dialog(nullptr, u"Abrir"_s, QDir::tempPath());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    QStringList labels;
    for (const QLabel *l : dialog.findChildren<QLabel *>())
        labels << l->text();
    QVERIFY2(labels.contains(u"Procurar em:"_s), qPrintable(labels.join(u" | "_s)));
    QVERIFY(!labels.contains(u"Look in:"_s));
}

void TstAppLook::englishNeedsNoCatalogue()
{
    QVERIFY(ui::installQtTranslations(u"es"_s));
    // Back to English: the Spanish catalogue goes.
    QVERIFY(!ui::installQtTranslations(u"en"_s));
    QCOMPARE(QCoreApplication::translate("QPlatformTheme", "&Yes"), u"&Yes"_s);
    QVERIFY(!ui::installQtTranslations(u"xx"_s));
}

QTEST_MAIN(TstAppLook)
#include "tst_applook.moc"
