// MsgBox
