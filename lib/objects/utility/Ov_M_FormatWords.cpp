// Ov_M_FormatWords
