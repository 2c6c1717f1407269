#pragma once
// The error kinds of the class library: every error is an exception that
// carries the text shown to the user.
#include <QString>
#include <exception>

class Exception : public std::exception
{
public:
    explicit Exception(QString message) : m_message(std::move(message)), m_utf8(m_message.toUtf8()) {}
    const QString &Message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// A text that does not convert to a number.
class EConvertError : public Exception
{
public:
    using Exception::Exception;
};

// A stream that ends early, or a file that cannot be opened, read or written.
class EStreamError : public Exception
{
public:
    using Exception::Exception;
};

// A call of an operation that a kind must provide and does not.
class EAbstractError : public Exception
{
public:
    using Exception::Exception;
};
