#pragma once

// One visitor from several lambdas, for std::visit: a variant alternative without its lambda
// does not compile.
template <class... Ts>
struct Overloaded : Ts...
{
    using Ts::operator()...;
};

template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;
