// Ov_M_PrintForm
