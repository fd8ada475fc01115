#include "XX_C_Rtf.h"

#include "XX_F_Viewer.h"

#include "AA_M.h"
#include "XX_M_General.h"
#include "XX_M_Message.h"

#include "objects/database/Ov_C_Ado.h"
#include "objects/utility/Ov_C_Universal.h"
#include "platform/core/files/PrivateFiles.h"
#include "platform/core/text/Rtf.h"
#include "platform/core/ui/MsgBox.h"
#include "platform/core/ui/WaitPointer.h"
#include "platform/core/vb/OvError.h"
#include "platform/widgets/print/ReportPrinter.h"
#include "platform/widgets/ui/Bar.h"
#include "platform/widgets/ui/Twips.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTextFragment>

using namespace Qt::StringLiterals;

namespace Kivora {

namespace {

// The program's report preview, unless a test points it elsewhere.
XX_C_Rtf::Preview &preview()
{
    static XX_C_Rtf::Preview p { [] { return &XX_F_Viewer::vp(); },
        [](const QString &exportTypes) {
            XX_F_Viewer &viewer = XX_F_Viewer::instance();
            viewer.sExportTypes = exportTypes;
            viewer.Show();
        } };
    return p;
}

// The tools whose pressed state the tool state step keeps.
const QStringList &stateTools()
{
    static const QStringList tools { u"bnBold"_s, u"bnItalic"_s, u"bnUnderline"_s, u"bnLeft"_s,
        u"bnRight"_s, u"bnJustify"_s };
    return tools;
}

// Whether every character of the selection has the attribute (pictures aside).
bool wholeSelectionHas(
    const QTextCursor &cursor, const std::function<bool(const QTextCharFormat &)> &has)
{
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    const QTextDocument *doc = cursor.document();
    for (QTextBlock b = doc->findBlock(start); b.isValid() && b.position() < end; b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.position() + f.length() <= start || f.position() >= end)
                continue;
            if (!f.charFormat().isImageFormat() && !has(f.charFormat()))
                return false;
        }
    }
    return true;
}

} // namespace

XX_C_Rtf::XX_C_Rtf(QObject *parent)
    : QObject(parent)
{ }

XX_C_Rtf::~XX_C_Rtf() = default;

void XX_C_Rtf::setPreview(Preview p)
{
    preview() = std::move(p);
}

void XX_C_Rtf::Init(QWidget *theForm, QTextEdit *theRichTextBox, QObject *theCommonDialog,
    platform::Bar *theActiveBar3)
{
    m_form = theForm;
    m_box = theRichTextBox;
    m_dialog = theCommonDialog;
    // Tab stops every half inch, as the printed text has them.
    if (m_box)
        m_box->setTabStopDistance(720 / platform::twips::perPixel());
    if (m_bar)
        disconnect(m_bar, nullptr, this, nullptr);
    m_bar = theActiveBar3;
    m_pressed.clear();
    if (!m_bar)
        return;
    connect(m_bar, &platform::Bar::ToolClick, this, &XX_C_Rtf::toolClick);
    // The clipboard is the user's: binding an editor leaves it as it is.
    for (const QString &tool : stateTools()) {
        try {
            QAction *action = m_bar->tools(tool).action();
            if (!action)
                continue;
            action->setCheckable(true);
            m_pressed.insert(tool, action->isChecked());
        } catch (const OvError &) {
            // the window's toolbar has no such tool
        }
    }
}

void XX_C_Rtf::toolClick(const QString &tool)
{
    if (!m_box)
        return;
    QTextCursor cursor = m_box->textCursor();
    if (tool == u"bnNew"_s) {
        if (m_box->isHidden())
            m_box->show();
        else
            m_box->clear();
    } else if (tool == u"bnCut"_s || tool == u"bnCopy"_s) {
        if (!cursor.hasSelection())
            return;
        QApplication::clipboard()->setText(cursor.selection().toPlainText());
        if (tool == u"bnCut"_s) {
            cursor.removeSelectedText();
            m_box->setTextCursor(cursor);
        }
    } else if (tool == u"bnPaste"_s) {
        // The clipboard's plain text in the format where it goes, whatever it was copied with.
        cursor.insertText(QApplication::clipboard()->text());
        m_box->setTextCursor(cursor);
    } else if (tool == u"bnFont"_s) {
        font();
    } else if (tool == u"bnBold"_s || tool == u"bnItalic"_s || tool == u"bnUnderline"_s) {
        toggle(tool);
        toolStateStep(tool);
    } else if (tool == u"bnLeft"_s || tool == u"bnRight"_s || tool == u"bnJustify"_s) {
        align(tool);
        toolStateStep(tool);
    } else if (tool == u"bnSearch"_s) {
        search();
    }
}

void XX_C_Rtf::toggle(const QString &tool)
{
    std::function<bool(const QTextCharFormat &)> has;
    if (tool == u"bnBold"_s)
        has = [](const QTextCharFormat &f) { return f.fontWeight() >= QFont::Bold; };
    else if (tool == u"bnItalic"_s)
        has = [](const QTextCharFormat &f) { return f.fontItalic(); };
    else
        has = [](const QTextCharFormat &f) { return f.fontUnderline(); };
    const QTextCursor cursor = m_box->textCursor();
    // True all over the selection turns it off; false or mixed turns it on.
    const bool on = cursor.hasSelection() ? !wholeSelectionHas(cursor, has)
                                          : !has(m_box->currentCharFormat());
    QTextCharFormat change;
    if (tool == u"bnBold"_s)
        change.setFontWeight(on ? QFont::Bold : QFont::Normal);
    else if (tool == u"bnItalic"_s)
        change.setFontItalic(on);
    else
        change.setFontUnderline(on);
    m_box->mergeCurrentCharFormat(change);
}

void XX_C_Rtf::align(const QString &tool)
{
    // The centre tool is the one named for justifying: the box's alignment value 2 centres.
    m_box->setAlignment(tool == u"bnLeft"_s ? Qt::AlignLeft
            : tool == u"bnRight"_s          ? Qt::AlignRight
                                            : Qt::AlignHCenter);
}

void XX_C_Rtf::toolStateStep(const QString &tool)
{
    if (!m_bar || !m_pressed.contains(tool))
        return;
    bool &pressed = m_pressed[tool];
    if (!m_box->textCursor().hasSelection())
        pressed = !pressed;
    try {
        if (QAction *action = m_bar->tools(tool).action())
            action->setChecked(pressed); // whatever the click itself did to it
    } catch (const OvError &) { }
}

void XX_C_Rtf::font()
{
    const QTextCharFormat current = m_box->currentCharFormat();
    QFont initial = current.font();
    QObject *owner = qobject_cast<QWidget *>(m_dialog.data()) ? m_dialog.data()
                                                              : static_cast<QObject *>(m_form);
    const std::optional<QFont> chosen = platform::ui::ChooseFont(initial, owner);
    if (!chosen)
        return; // a cancel changes nothing
    QTextCharFormat change;
    change.setFontFamilies(QStringList { chosen->family() });
    if (chosen->pointSizeF() > 0)
        change.setFontPointSize(chosen->pointSizeF());
    change.setFontWeight(chosen->bold() ? QFont::Bold : QFont::Normal);
    change.setFontItalic(chosen->italic());
    m_box->mergeCurrentCharFormat(change);
}

void XX_C_Rtf::search()
{
    const QString word
        = platform::ui::InputBox(XX_M_Message::messageText(282), XX_M_Message::messageText(283));
    if (word.isEmpty())
        return;
    // Positions of the plain text are positions of the document: a paragraph end and a
    // picture are one character in both.
    const qsizetype at = m_box->document()->toPlainText().indexOf(word, 0, Qt::CaseInsensitive);
    if (at < 0)
        return;
    m_box->setFocus();
    QTextCursor cursor(m_box->document());
    cursor.setPosition(int(at));
    cursor.setPosition(int(at + word.size()), QTextCursor::KeepAnchor);
    m_box->setTextCursor(cursor);
}

void XX_C_Rtf::printContent()
{
    if (!m_box || !preview().printer)
        return;
    platform::ReportPrinter *vp = preview().printer();
    if (!vp)
        return;
    vp->StartDoc();
    vp->setMarginLeft(820);
    vp->setMarginTop(860);
    vp->setFontName(u"Times New Roman"_s);
    vp->setFontSize(11);
    vp->setZoom(75);
    vp->setTextRTF(getContent());
    vp->EndDoc();
    if (preview().show)
        preview().show(u"P"_s);
}

QString XX_C_Rtf::getContent() const
{
    if (!m_box)
        return {};
    return QString::fromLatin1(platform::rtf::write(*m_box->document()));
}

QString XX_C_Rtf::workFile(std::unique_ptr<QTemporaryFile> &temporary) const
{
    if (!FileName.isEmpty())
        return FileName;
    const QString folder = AA_M::g().sPathTemp.isEmpty() ? QDir::tempPath() : AA_M::g().sPathTemp;
    temporary = std::make_unique<QTemporaryFile>(folder + u"/rtf_XXXXXX"_s);
    if (!temporary->open())
        throw OvError(75, u"Path/File access error"_s, u"XX_C_Rtf"_s);
    temporary->close();
    return temporary->fileName();
}

void XX_C_Rtf::load()
{
    if (!m_box)
        return;
    try {
        platform::ui::WaitPointer wait;
        QCoreApplication::processEvents();
        std::unique_ptr<QTemporaryFile> temporary;
        const QString path = workFile(temporary);
        // Nothing stored for the id: the editor keeps its content, and a file left at the
        // path by an earlier failed save is not taken for it.
        if (!AA_M::oAdo().Blob(OvObjects::blb_Load, Blob_table, Blob_id, QString(), path))
            return;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return;
        const QByteArray bytes = file.readAll();
        file.close();
        platform::rtf::read(bytes, *m_box->document());
        AA_M::oUniversal().File_Kill(path);
    } catch (const OvError &e) {
        platform::Err::set(e);
        XX_M_General::errorReport(u"XX_C_Rtf::Load"_s, FileName);
        AA_M::endAfterError();
    }
}

bool XX_C_Rtf::save()
{
    if (!m_box)
        return false;
    std::unique_ptr<QTemporaryFile> temporary;
    try {
        platform::ui::WaitPointer wait;
        QCoreApplication::processEvents();
        const QString path = workFile(temporary);
        QSaveFile file(path);
        if (!file.open(QIODevice::WriteOnly) || !platform::files::makePrivate(file)
            || file.write(platform::rtf::write(*m_box->document())) < 0 || !file.commit())
            throw OvError(75, u"Path/File access error: "_s + path, u"XX_C_Rtf"_s);
        // Until it is stored the file is the only copy of the text: it stays, as a named one
        // does.
        if (temporary)
            temporary->setAutoRemove(false);
        if (!AA_M::oAdo().Blob(OvObjects::blb_Save, Blob_table, Blob_id, QString(), path))
            return false;
        AA_M::oUniversal().File_Kill(path);
        return true;
    } catch (const OvError &e) {
        // The editor keeps its text; the stored content is the one before.
        XX_M_General::tellFailure(e, u"XX_C_Rtf::Save"_s, FileName);
        return false;
    }
}

} // namespace Kivora
