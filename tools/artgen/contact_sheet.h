// Contact sheet: every picture enlarged on a checker, labelled in a built-in 3x5 font.
#pragma once

#include <string>
#include <vector>

#include "tools/artgen/art_library.h"

namespace artgen {

// Pictures drawn in light greys for the game to tint (multiplied).
bool IsTintable(const std::string& Name);

Image MakeContactSheet(const std::vector<NamedPicture>& Pictures, int Scale = 3);

// Draws Text (upper-cased) in the 3x5 font, each font pixel Size x Size.
void DrawLabel(Image& Img, int X, int Y, const std::string& Text, Rgba Color, int Size);
int LabelWidth(const std::string& Text, int Size);

}  // namespace artgen
