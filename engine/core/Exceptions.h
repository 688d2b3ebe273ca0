/*
 * Defines a small family of exceptions rooted in Exception, itself a std::runtime_error, so one
 * handler can catch them all and read the text through what(). Some carry a default message and
 * the others need one from the thrower.
 */
#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// Game code throws these with the exact texts its callers and logs expect.
class Exception : public std::runtime_error {
public:
    explicit Exception(const std::string& message) : std::runtime_error(message) {}
};

class NullReferenceException : public Exception {
public:
    explicit NullReferenceException(const std::string& message = "Object reference not set to an instance of an object.")
        : Exception(message) {}
};

class InvalidOperationException : public Exception {
public:
    using Exception::Exception;
};

class ArgumentException : public Exception {
public:
    using Exception::Exception;
};

// A handler for ArgumentException catches this too, so a handler for this type must come first.
class ArgumentNullException : public ArgumentException {
public:
    using ArgumentException::ArgumentException;
};

class IndexOutOfRangeException : public Exception {
public:
    explicit IndexOutOfRangeException(const std::string& message = "Index was outside the bounds of the array.")
        : Exception(message) {}
};

class InvalidCastException : public Exception {
public:
    explicit InvalidCastException(const std::string& message = "Specified cast is not valid.") : Exception(message) {}
};

}  // namespace engine
