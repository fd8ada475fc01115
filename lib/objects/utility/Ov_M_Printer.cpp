// Ov_M_Printer
