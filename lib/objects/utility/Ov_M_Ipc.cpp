// Ov_M_Ipc
