// OdbcRecordset
