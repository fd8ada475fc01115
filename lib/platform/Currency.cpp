// Currency
