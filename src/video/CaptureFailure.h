#pragma once

#include <QString>

// The error of both capture modes (the press screenshots and the demo video).
namespace RavozEzode {

// A failed capture, with its whole message.
struct Failure
{
    QString description;
};

} // namespace RavozEzode
