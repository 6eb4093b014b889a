#pragma once
// A plain cover picture for collections that come without one: a coloured PNG with a light band.
#include <cstdint>
#include <string>

namespace brinzola::service {

std::string makeCoverPng(int width, int height, std::uint32_t rgb);

}  // namespace brinzola::service
