#pragma once

// The values the data grid and its hosts exchange.
namespace OvControls {

enum eGridType : int { gt_Simple = 0, gt_Editable = 1 };
enum eSqlPart : int { sp_Select = 0, sp_From = 1, sp_Where = 2, sp_Order = 3, sp_Group = 4 };
enum eBorder : int { bs_none = 0, bs_3d = 1 };
enum eGridAction : int {
    ga_none = 0,
    ga_add = 1,
    ga_delete = 2,
    ga_edit = 3,
    ga_consult = 4,
    ga_scrollup = 5,
    ga_scrolldown = 6,
    ga_scrollleft = 7,
    ga_scrollright = 8,
    ga_cancel = 9,
    ga_refresh = 10,
    ga_options = 11,
};
enum eRecPos : int {
    rp_Current = 0,
    rp_FirstInPage = 1,
    rp_LastInPage = 2,
    rp_FirstInRs = 3,
    rp_LastInRs = 4,
    rp_MaxInRs = 5,
    rp_MinInRs = 6,
};
enum eGoTo : int {
    go_Selected = 0,
    go_NextRecord = 1,
    go_PrevRecord = 2,
    go_NextPage = 3,
    go_PrevPage = 4,
    go_FirstInPage = 5,
    go_LastInPage = 6,
    go_FirstInRs = 7,
    go_LastInRs = 8,
};
enum eColStats : int { cs_Max = 0, cs_Min = 1, cs_Sum = 2, cs_Count = 3 };
enum eRecOperation : int { rop_Insert = 0, rop_Delete = 1, rop_Edit = 2, rop_Consult = 3 };

} // namespace OvControls
