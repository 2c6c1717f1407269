#pragma once
// What the three text kinds share: the colour of the text, the background
// colour and whether it is filled, and the font. A new text takes them from
// the defaults of new texts.
#include "objects/font_descr.h"

#include <cstdint>
#include <memory>

struct TTextLook
{
    TTextLook();

    uint32_t TextColor = 0;
    uint32_t BackColor = 0;
    bool BackColored = false;
    std::unique_ptr<TFontDescr> FontDescr;
};
