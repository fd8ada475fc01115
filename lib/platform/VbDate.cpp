// VbDate
