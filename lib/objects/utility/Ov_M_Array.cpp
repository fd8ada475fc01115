// Ov_M_Array
