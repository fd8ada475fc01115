// OdbcConnection
