// The typed-field properties a window sets and reads through its form manager.

#include "controls/forms/Frm.h"

#include "controls/forms/Ov_C_Box.h"
#include "controls/forms/Ov_M.h"
#include "controls/forms/Ov_M_Form.h"
#include "controls/forms/Ov_M_Form_Combo.h"
#include "platform/core/vb/Vb.h"
#include "platform/widgets/ui/Controls.h"
#include "platform/widgets/ui/Form.h"

namespace OvControls {

using namespace Qt::StringLiterals;
using platform::Control;
using platform::Err;

namespace {

void setBoxProperty(Ov_C_Box &box, eCBoxProperty prop, const QVariant &v)
{
    switch (prop) {
    case bAccentsOut:
        box.bAccentsOut = vb::CBool(v);
        break;
    case bFirstToUCase:
        box.bFirstToUCase = vb::CBool(v);
        break;
    case bUCase:
        box.bUCase = vb::CBool(v);
        break;
    case nDigSCta:
        box.nDigSCta = vb::CInt(v);
        break;
    case nTbLines:
        box.nTbLines = vb::CInt(v);
        break;
    case bSelText:
        box.bSelText = vb::CBool(v);
        break;
    case bArrowIsTabInTb:
        box.setArrowUpDownIsTabInTextbox(vb::CBool(v));
        break;
    case nMaxLength:
        box.nMaxLength = vb::CInt(v);
        break;
    case sCboItemToAdd:
        box.setCb_NewItem(vb::CStr(v));
        break;
    case nCboSetHeight:
        box.setCb_SetHeight(vb::CLng(v));
        break;
    case nCboSetWidth:
        box.setCb_SetWidth(vb::CLng(v));
        break;
    case nCboSetTextLength:
        box.nMaxLength = vb::CInt(vb::CLng(v));
        break;
    case sLsTabStops:
        box.setLb_TabStops(vb::CStr(v));
        break;
    case nLsHorScrollbar:
        box.setLb_HorizontalScrollBar(vb::CLng(v));
        break;
    case nPbDrawColor:
        box.nPbDrawColor = vb::CLng(v);
        break;
    case nPbDrawWidth:
        box.nPbDrawWidth = vb::CInt(vb::Val(vb::CStr(v)));
        break;
    case bCboAutoDropdown:
        box.bCboAutoDropdown = vb::CBool(v);
        break;
    case nTbMaxNumber:
        box.nTbMaxNumber = vb::CDbl(v);
        break;
    case nTbMinNumber:
        box.nTbMinNumber = vb::CDbl(v);
        break;
    case sSearch:
    case sCboItemToSelect:
    case nCboGetItemData:
    case bTxtChangedByUsr:
        break;
    }
}

QVariant boxProperty(const Ov_C_Box &box, eCBoxProperty prop)
{
    switch (prop) {
    case bAccentsOut:
        return box.bAccentsOut;
    case bFirstToUCase:
        return box.bFirstToUCase;
    case bUCase:
        return box.bUCase;
    case nDigSCta:
        return box.nDigSCta;
    case nTbLines:
        return box.nTbLines;
    case bSelText:
        return box.bSelText;
    case bArrowIsTabInTb:
        return box.ArrowUpDownIsTabInTextbox();
    case nMaxLength:
        return box.nMaxLength;
    case nCboGetItemData:
        return box.Cb_GetItemData();
    case bTxtChangedByUsr:
        return box.bTxtChangedByUsr;
    case nPbDrawColor:
        return box.nPbDrawColor;
    case nPbDrawWidth:
        return box.nPbDrawWidth;
    case bCboAutoDropdown:
        return box.bCboAutoDropdown;
    case nTbMaxNumber:
        return box.nTbMaxNumber;
    case nTbMinNumber:
        return box.nTbMinNumber;
    default:
        return {};
    }
}

} // namespace

QVariant Frm::CBoxProperty_Set(QWidget *Ctl, eCBoxProperty Prop, const QVariant &vValue)
{
    Ov_M::CallScope scope;
    try {
        if (!Ctl)
            Err::raise(91, u"Object variable or With block variable not set"_s);
        if (Prop == sSearch)
            return Ov_M_Form::Ctl_FindNext(Control(Ctl), vb::CStr(vValue));
        if (Prop == sCboItemToSelect)
            return Ov_M_Form::Cb_SelectItem(Control(Ctl), vb::CStr(vValue));
        platform::Form *form = host();
        const bool wholeWindow = form && Ctl->objectName() == form->objectName();
        for (const auto &box : m_fields) {
            if (wholeWindow
                || box->sControlName().compare(Ctl->objectName(), Qt::CaseInsensitive) == 0)
                setBoxProperty(*box, Prop, vValue);
        }
        return {};
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Frm::CBoxProperty_Set"_s, {});
    }
}

QVariant Frm::CBoxProperty_Get(QWidget *Ctl, eCBoxProperty Prop)
{
    Ov_M::CallScope scope;
    try {
        if (!Ctl)
            Err::raise(91, u"Object variable or With block variable not set"_s);
        QVariant result;
        for (const auto &box : m_fields) {
            if (box->sControlName().compare(Ctl->objectName(), Qt::CaseInsensitive) == 0)
                result = boxProperty(*box, Prop);
        }
        return result;
    } catch (const OvError &e) {
        Ov_M::Err_Raise(e, u"Frm::CBoxProperty_Get"_s, {});
    }
}

} // namespace OvControls
