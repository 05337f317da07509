#pragma once
// The silent cancel: stops the operation in progress after the user has
// already been told why. The error hook swallows it without a message.

#include <exception>

namespace data {

class Abort : public std::exception {
public:
    const char *what() const noexcept override { return "Operation aborted"; }
};

} // namespace data
