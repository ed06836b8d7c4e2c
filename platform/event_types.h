// Private to the platform layer: SDL event numbers of our own messages.
#pragma once

#include <cstdint>

namespace plat::detail {

std::uint32_t QuitEventType();   // the quit message (code in event.user.code)
std::uint32_t RaiseEventType();  // another copy asked us to come to the front

}  // namespace plat::detail
