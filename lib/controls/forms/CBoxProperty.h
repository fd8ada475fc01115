#pragma once

namespace OvControls {

// The properties of a typed field that a window sets and reads through its form manager.
enum eCBoxProperty : int {
    bAccentsOut = 0,
    bFirstToUCase = 1,
    bUCase = 2,
    nDigSCta = 3,
    nTbLines = 4,
    bSelText = 5,
    bArrowIsTabInTb = 6,
    nMaxLength = 7,
    sSearch = 8,
    sCboItemToSelect = 9,
    sCboItemToAdd = 10,
    nCboGetItemData = 11,
    nCboSetHeight = 12,
    nCboSetWidth = 13,
    nCboSetTextLength = 14,
    sLsTabStops = 15,
    nLsHorScrollbar = 16,
    bTxtChangedByUsr = 17,
    nPbDrawColor = 18,
    nPbDrawWidth = 19,
    bCboAutoDropdown = 20,
    nTbMaxNumber = 21,
    nTbMinNumber = 22,
};

} // namespace OvControls
