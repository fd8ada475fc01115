// VbFormat
