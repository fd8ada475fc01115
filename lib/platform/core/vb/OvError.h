#pragma once

#include <QString>

#include <exception>

namespace platform {

// A VB run-time error: number, description and source. "Raise again" is a rethrow.
struct OvError : public std::exception
{
    long number = 0;
    QString description;
    QString source;

    OvError() = default;
    OvError(long num, QString desc, QString src = {});
    const char *what() const noexcept override;

private:
    mutable QByteArray m_what;
};

// Common VB error numbers.
enum VbErr : long {
    errOverflow = 6,
    errOutOfMemory = 7,
    errSubscriptOutOfRange = 9,
    errDivisionByZero = 11,
    errTypeMismatch = 13,
    errBadFileNameOrNumber = 52,
    errFileNotFound = 53,
    errPermissionDenied = 70,
    errPathNotFound = 76,
    errInvalidProcedureCall = 5,
};

// The error the calling thread is handling (VB's Err object). A handler sets it when it
// catches, so that the error reporter can read number, description and source.
class Err final
{
public:
    static void set(const OvError &e);
    static void set(long number, const QString &description, const QString &source = {});
    static void clear();
    static long number();
    static QString description();
    static QString source();
    static OvError current();
    // Raise: throw an OvError with these values.
    [[noreturn]] static void raise(
        long number, const QString &description = {}, const QString &source = {});
};

} // namespace platform

// VB code names the error as it always has.
using platform::OvError;
