#pragma once

// What the general page's tests share: the page opened from the list for a new consultation
// or a stored one, and the editor's text as a document of known content.

#include "cns_test_support.h"

#include "CN_F_Datos.h"
#include "CN_F_TGeneral.h"
#include "XX_M_Message.h"

#include "objects/utility/Ov_C_Universal.h"

#include "platform/core/text/Rtf.h"
#include "platform/widgets/ui/Bar.h"

#include <QLabel>
#include <QLineEdit>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>

namespace gentest {

using namespace Qt::StringLiterals;

inline bool selectRow(Kivora::CN_F *w, qint64 id)
{
    QVariant col = u"Id"_s;
    return w->gd->FFO_Find(col, QString::number(id), true, false) > 0 && w->gd->nId() == id;
}

// op: rop_Insert opens a new general consultation of Bruno (911); rop_Edit and rop_Consult
// open the stored general consultation 1001.
inline Kivora::CN_F_TGeneral *openPage(Kivora::CN_F *w, int op, qint64 stored = 1001)
{
    if (op == OvControls::rop_Insert) {
        w->lblIdPaciente->setText(u"911"_s);
        w->lblIdCliente->setText(u"901"_s);
        w->txtNombrePaciente_XX->setText(u"Bruno"_s);
        w->reload();
        w->ab->click(u"bnNew"_s);
        cnstest::settle();
        auto *header = cnstest::loaded<Kivora::CN_F_Datos>();
        if (!header)
            return nullptr;
        header->opEsp[0]->click();
        header->cmdOK_Click();
    } else {
        if (!selectRow(w, stored))
            return nullptr;
        w->gd->DoAction(op == OvControls::rop_Edit ? OvControls::ga_edit : OvControls::ga_consult);
    }
    cnstest::settle();
    auto *page = cnstest::loaded<Kivora::CN_F_TGeneral>();
    if (page && page->frm()->FormCurrentState() != OvControls::fcs_Activated)
        return nullptr;
    return page;
}

// What our writer makes of an RTF text.
inline QString normalised(const QByteArray &rtf)
{
    QTextDocument doc;
    platform::rtf::read(rtf, doc);
    return QString::fromLatin1(platform::rtf::write(doc));
}

inline QString editorRtf(const Kivora::CN_F_TGeneral *page)
{
    return QString::fromLatin1(platform::rtf::write(*page->txtDetalle_NR->document()));
}

inline void setEditorRtf(Kivora::CN_F_TGeneral *page, const QByteArray &rtf)
{
    platform::rtf::read(rtf, *page->txtDetalle_NR->document());
}

} // namespace gentest
